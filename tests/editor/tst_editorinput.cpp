/*
 * Checks the editor's input rules as plain functions, without widgets. It covers the action a key
 * takes in the title and tags fields, where tags are committed, and which completions a trigger
 * word gets. It also covers how pasted text is cleaned, how long text is cut into pieces, and what
 * the list and recurrence menus offer. init pins the environment and gives the shared parsers the
 * lists Work, Workshop and Home and the tags phone and photos, which the completion rows rely on.
 */
#include "EditorEnvironment.h"
#include "EditorFixtures.h"
#include "NvlTest.h"
#include "editor/CalendarParser.h"
#include "editor/EditorInput.h"
#include "editor/EditorMenus.h"
#include "editor/TagParser.h"

using namespace editorinput;

// The enums must be metatypes to be stored in QTest data columns and compared by QCOMPARE.
Q_DECLARE_METATYPE(editorinput::KeyAction)
Q_DECLARE_METATYPE(editorinput::TagKeyAction)

class EditorInputTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The parsers are shared by the process, so their lists and tags are set again before every
    // test rather than once.
    void init()
    {
        QVERIFY(m_env.reset());
        CalendarParser::updateShared(makeCalendars({u"Work"_qs, u"Workshop"_qs, u"Home"_qs}));
        TagParser::shared().knownTags = {Tag::fromName(u"phone"_qs), Tag::fromName(u"photos"_qs)};
    }

    void shouldDecideTitleFieldKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("allowsLineBreaks");
        QTest::addColumn<KeyAction>("action");
        const auto none = Qt::KeyboardModifiers();
        // Return and keypad Enter submit when no other modifier is held; the keypad modifier that
        // Enter carries is allowed.
        QTest::newRow("return submits") << int(Qt::Key_Return) << none << false << KeyAction::submit;
        QTest::newRow("keypad enter submits") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                              << false << KeyAction::submit;
        // Shift-Return breaks a line only where line breaks are allowed, as in the notes. In the
        // title it is swallowed rather than passed on, so the field gets no line break.
        QTest::newRow("shift-return breaks the notes' line")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true << KeyAction::insertLineBreak;
        QTest::newRow("shift-return in the title does nothing")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << KeyAction::swallow;
        // Any modifier beside Shift, such as Control or Alt, turns Return into nothing at all.
        QTest::newRow("ctrl-shift-return does nothing")
            << int(Qt::Key_Return) << (Qt::ShiftModifier | Qt::ControlModifier) << true << KeyAction::swallow;
        QTest::newRow("alt-return does nothing")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << false << KeyAction::swallow;
        // Tab and Shift-Tab move the focus. With Control they are swallowed, so no tab character
        // reaches the text.
        QTest::newRow("tab moves on") << int(Qt::Key_Tab) << none << false << KeyAction::moveFocusForward;
        QTest::newRow("ctrl-tab inserts no tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                                 << false << KeyAction::swallow;
        QTest::newRow("shift-tab moves back") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                              << false << KeyAction::moveFocusBackward;
        QTest::newRow("ctrl-shift-tab does nothing")
            << int(Qt::Key_Backtab) << (Qt::ShiftModifier | Qt::ControlModifier) << false << KeyAction::swallow;
        // A key with no rule of its own goes on to the field unchanged.
        QTest::newRow("a letter is typed") << int(Qt::Key_A) << none << false << KeyAction::passOn;
    }
    void shouldDecideTitleFieldKeys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, allowsLineBreaks);
        QFETCH(KeyAction, action);
        // titleFieldKey decides from three things alone: the key, the modifiers and whether the
        // field allows line breaks.
        QCOMPARE(titleFieldKey(key, modifiers, allowsLineBreaks), action);
    }

    void shouldDecideTagFieldKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<TagKeyAction>("action");
        const auto none = Qt::KeyboardModifiers();
        const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
        // In the tags field the result depends on whether the input is empty. With text, Return
        // and Tab commit it; when empty, Return saves the form and Tab moves on.
        QTest::newRow("return commits") << int(Qt::Key_Return) << none << false << TagKeyAction::commit;
        QTest::newRow("return on empty saves") << int(Qt::Key_Return) << none << true << TagKeyAction::submitForm;
        QTest::newRow("tab commits") << int(Qt::Key_Tab) << none << false << TagKeyAction::commit;
        QTest::newRow("tab on empty moves on") << int(Qt::Key_Tab) << none << true << TagKeyAction::moveFocusForward;
        QTest::newRow("shift-tab on empty moves back")
            << int(Qt::Key_Backtab) << shift << true << TagKeyAction::moveFocusBackward;
        // Tab with Control or Alt is left to others (passOn), unlike the title field, which
        // swallows Ctrl-Tab.
        QTest::newRow("ctrl-tab is not ours") << int(Qt::Key_Tab) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                              << true << TagKeyAction::passOn;
        QTest::newRow("alt-shift-tab is not ours")
            << int(Qt::Key_Backtab) << (Qt::ShiftModifier | Qt::AltModifier) << true << TagKeyAction::passOn;
        // Backspace deletes a letter while there is text, and removes the last tag once the input
        // is empty.
        QTest::newRow("backspace deletes a letter") << int(Qt::Key_Backspace) << none << false
                                                    << TagKeyAction::passOn;
        QTest::newRow("backspace on empty removes the last tag")
            << int(Qt::Key_Backspace) << none << true << TagKeyAction::removeLastTag;
    }
    void shouldDecideTagFieldKeys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, empty);
        QFETCH(TagKeyAction, action);
        QCOMPARE(tagFieldKey(key, modifiers, empty), action);
    }

    void shouldCommitTagsAtSeparators_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("commitsNow");
        QTest::addColumn<QStringList>("names");
        // A comma or a space at the end commits what comes before it at once.
        QTest::newRow("word and comma") << u"home,"_qs << true << QStringList{u"home"_qs};
        QTest::newRow("word and space") << u"home "_qs << true << QStringList{u"home"_qs};
        // A pasted list gives each name in order, and the spaces after the commas make no empty
        // names.
        QTest::newRow("pasted list") << u"home, work,"_qs << true << QStringList{u"home"_qs, u"work"_qs};
        // A separator with nothing before it commits no name.
        QTest::newRow("separator alone") << u","_qs << true << QStringList{};
        // A separator inside the text but not at its end commits nothing yet, though
        // tagNamesToCommit would still split the text there.
        QTest::newRow("comma inside") << u"ho,me"_qs << false << QStringList{u"ho"_qs, u"me"_qs};
        QTest::newRow("two words pasted") << u"red green"_qs << false << QStringList{u"red"_qs, u"green"_qs};
    }
    void shouldCommitTagsAtSeparators()
    {
        QFETCH(QString, text);
        QFETCH(bool, commitsNow);
        QFETCH(QStringList, names);
        // endsWithTagSeparator says whether to commit now; tagNamesToCommit says which names that
        // would be.
        QCOMPARE(endsWithTagSeparator(text), commitsNow);
        QCOMPARE(tagNamesToCommit(text), names);
    }

    void shouldCompleteAfterATriggerOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("completions");
        // "@wo" completes to both lists that start with "work", shortest first.
        QTest::newRow("list at the start") << u"@wo"_qs << QStringList{u"work"_qs, u"workshop"_qs};
        QTest::newRow("slash after a space") << u"call /ho"_qs << QStringList{u"home"_qs};
        QTest::newRow("tag after a space") << u"call #ph"_qs << QStringList{u"phone"_qs, u"photos"_qs};
        // As in the parsers, a trigger counts only at the start or after a plain space. Inside a
        // word, after a tab or after a line feed it offers nothing.
        QTest::newRow("trigger inside a word") << u"buy@wo"_qs << QStringList{};
        QTest::newRow("trigger after a tab") << u"buy\t@wo"_qs << QStringList{};
        QTest::newRow("trigger after a line feed") << u"buy\n#ph"_qs << QStringList{};
        // A trigger with no letters after it offers nothing, and neither does a word with no
        // trigger.
        QTest::newRow("trigger alone") << u"call @"_qs << QStringList{};
        QTest::newRow("no trigger") << u"work"_qs << QStringList{};
        // A name typed in full is not offered again.
        QTest::newRow("whole name typed") << u"#phone"_qs << QStringList{};
    }
    void shouldCompleteAfterATriggerOnly()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, completions);
        // The caret is put at the end of the text, where the user has just typed.
        QCOMPARE(completionsAt(text, text.size()), completions);
    }

    void shouldFindThePartialWordBeforeTheCaret()
    {
        // The caret at 9 stands right after "pho". The word starts at 6, behind the "#" at 5, so
        // the trigger is not part of it.
        const PartialWord w = partialWordBefore(u"call #pho now"_qs, 9);
        QCOMPARE(w.location, 6);
        QCOMPARE(w.word, u"pho"_qs);
        // With the caret at 10 after "phon", only "phone" still matches; "photos" does not.
        QCOMPARE(completionsAt(u"call #phon now"_qs, 10), QStringList{u"phone"_qs});
    }

    void shouldKeepOneParagraphAndDropControlCharacters()
    {
        // Each break, whether CR LF, LF or a paragraph separator, becomes one space, and CR LF
        // counts as a single break.
        QCOMPARE(singleParagraph(u"a\r\nb\nc\u2029d"_qs), u"a b c d"_qs);
        // Only tab and line feed stay; the carriage return and the other control characters are
        // removed.
        QCOMPARE(withoutControlCharacters(u"a\tb\nc\rd\u0000e\u001bf\u007fg\u0085h"_qs), u"a\tb\ncdefgh"_qs);
    }

    void shouldCutLongTextIntoPiecesThatMakeItWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("breaksOnlyAtLines");
        QTest::addColumn<bool>("endsAfterSpace");
        QTest::newRow("short") << u"Bring the receipts"_qs << true << false;
        QTest::newRow("empty") << QString() << true << false;
        // Forty copies of a sentence with spaces are cut at spaces, so each piece that the next
        // one continues ends with a space.
        QTest::newRow("words") << u"call the bank about the mortgage "_qs.repeated(40) << false << true;
        // One long word has no space to cut at, so it is cut inside the word.
        QTest::newRow("one long word") << QString(1000, u'w') << false << false;
        // Text made only of short lines is cut at its line breaks and nowhere else.
        QTest::newRow("short lines") << u"item 12\n"_qs.repeated(200) << true << false;
        QTest::newRow("empty lines") << QString(700, u'\n') << true << false;
        QTest::newRow("a long word after lines") << u"one\ntwo\n"_qs + QString(900, u'x') << false << false;
        // Each pictograph is a surrogate pair, and each accented letter is a letter followed by a
        // combining mark; neither may be split between two pieces.
        QTest::newRow("pictographs, two halves each") << u"\U0001F600"_qs.repeated(400) << false << false;
        QTest::newRow("letters with accents above") << u"e\u0301"_qs.repeated(400) << false << false;
    }
    void shouldCutLongTextIntoPiecesThatMakeItWhole()
    {
        QFETCH(QString, text);
        QFETCH(bool, breaksOnlyAtLines);
        QFETCH(bool, endsAfterSpace);
        // Each piece may be at most 100 UTF-16 units long.
        constexpr qsizetype length = 100;
        const QList<TextPiece> pieces = textPieces(text, length);
        QString whole;
        // Rebuilds the text from the pieces. A piece that goes on is appended directly, and one
        // that does not starts a new line, so line breaks are never part of a piece.
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const TextPiece &piece = pieces[i];
            QVERIFY(piece.text.size() <= length);
            // The first piece cannot continue anything.
            QVERIFY(i > 0 || !piece.goesOn);
            if (i > 0 && !piece.goesOn)
                whole += u'\n';
            whole += piece.text;
            // Checks the cut between this piece and the next one when the next continues the same
            // line.
            if (i + 1 < pieces.size() && pieces[i + 1].goesOn) {
                QVERIFY(!breaksOnlyAtLines);
                QVERIFY(!endsAfterSpace || piece.text.endsWith(u' '));
                // No character is cut in two: no half of a pair, no accent without its letter.
                QVERIFY(!pieces[i + 1].text.front().isLowSurrogate() && !pieces[i + 1].text.front().isMark());
            }
        }
        // Joined again, the pieces must give back the text exactly, so nothing is lost or added at
        // the cuts.
        QCOMPARE(whole, text);
    }

    void shouldOfferTheListsAndRecurrencesOfTheMenus()
    {
        const QList<EKCalendarPtr> lists = makeCalendars({u"Work"_qs, u"Home"_qs});
        // There is one menu item per list, in the order given, carrying the list's title.
        const QList<editormenus::ListItem> items = editormenus::listItems(lists);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[1].title, u"Home"_qs);
        // The index is that of the list among those given; a list that is not among them, or a
        // null one, gives -1.
        QCOMPARE(editormenus::selectedListIndex(lists, lists[1]), 1);
        QCOMPARE(editormenus::selectedListIndex(lists, makeCalendar(u"Gone"_qs)), -1);
        QCOMPARE(editormenus::selectedListIndex(lists, nullptr), -1);

        // The recurrence menu has five options with none first and never custom; a custom rule
        // shows in a row of its own instead.
        const QList<NvlRecurrenceOption> options = editormenus::recurrenceMenuOptions();
        QCOMPARE(options.size(), 5);
        QCOMPARE(options.first(), NvlRecurrenceOption::none);
        QVERIFY(!options.contains(NvlRecurrenceOption::custom));
        QVERIFY(editormenus::showsCustomRecurrenceRow(NvlRecurrenceOption::custom));
        QVERIFY(!editormenus::showsCustomRecurrenceRow(NvlRecurrenceOption::daily));
    }

private:
    EditorEnvironment m_env;
};

NVL_TEST_MAIN(EditorInputTest)
#include "tst_editorinput.moc"
