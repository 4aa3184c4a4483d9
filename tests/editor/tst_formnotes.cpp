// The form's notes field: notes of any length read, edited, copied, undone and saved whole.
#include "EditorFormFixture.h"
#include "NvlTest.h"
#include "app/StyleKit.h"
#include "editor/views/HighlightingTextField.h"

#include <QClipboard>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>

namespace {

// Where index `at` of the notes stands in the field's document. At the mark between two pieces the index is both the
// end of one piece and the start of the next; `later` takes the start of the next.
int documentPosition(const QTextDocument *document, qsizetype at, bool later = false)
{
    qsizetype start = 0; // the notes' index of the block's first character
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const qsizetype end = start + block.length() - 1;
        const bool markAfter = HighlightingTextField::goesOn(block.next());
        if (at < end || (at == end && !(later && markAfter)))
            return block.position() + int(at - start);
        start = end + (markAfter ? 0 : 1);
    }
    return document->characterCount() - 1;
}

// The index in the notes of a position of the field's document: the marks between pieces count for nothing.
qsizetype notesIndex(const QTextDocument *document, int position)
{
    qsizetype marks = 0;
    for (QTextBlock block = document->begin().next(); block.isValid() && block.position() <= position;
         block = block.next())
        marks += HighlightingTextField::goesOn(block);
    return position - marks;
}

QByteArray descriptionLine(const QString &notes)
{
    return "DESCRIPTION:" + QString(notes).replace(u'\n', u"\\n"_qs).toUtf8() + "\r\n";
}

// Where two texts first differ, with a little of the second around it, line breaks shown as '|'.
QString firstDifference(const QString &text, const QString &other)
{
    qsizetype at = 0;
    while (at < text.size() && at < other.size() && text.at(at) == other.at(at))
        ++at;
    const qsizetype from = std::max<qsizetype>(at - 10, 0);
    return u"at %1: \"%2\" for \"%3\""_qs.arg(at).arg(text.mid(from, 30).replace(u'\n', u'|'),
                                                     other.mid(from, 30).replace(u'\n', u'|'));
}

} // namespace

class FormNotesTest : public QObject, private EditorFormFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(reset()); }

    // Long notes are held in blocks of at most a piece's length, so the field lays out only what it shows and, after
    // a key, the block the key changed. The notes stay whole: read back, edited over the marks between pieces,
    // copied, undone, pasted into and saved.
    void shouldHoldLongNotesInPiecesAndKeepThemWhole()
    {
        const QString notes = u"call the bank about the mortgage "_qs.repeated(200) + u'\n' + QString(5000, u'w')
                              + u"\nno\u00a0break\n"_qs + u"item\n"_qs.repeated(1000) + u"end"_qs;
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, vtodo("stored", descriptionLine(notes)));
        ReminderEditView form(ReminderEditModel::Mode::edit(stored(), false), services());
        showActive(form);
        HighlightingTextField *field = form.notesField();
        QCOMPARE(field->text(), notes);
        QCOMPARE(field->textCursor().position(), 0);   // the notes show from their start
        QCOMPARE(field->verticalScrollBar()->value(), 0);
        QTextDocument *document = field->document();
        QVERIFY(document->blockCount() > 8);
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            QVERIFY2(block.length() <= HighlightingTextField::pieceLength + 1, qPrintable(QString::number(block.length())));

        // The first paragraph's pieces: Delete at the end of the first, Backspace at the start of the third remove
        // the character beyond the mark between them.
        const qsizetype first = document->findBlockByNumber(0).text().size();
        const qsizetype second = document->findBlockByNumber(1).text().size();
        QVERIFY(first + second < notes.indexOf(u'\n'));
        field->setFocus();
        QTextCursor cursor(document->findBlockByNumber(0));
        cursor.movePosition(QTextCursor::EndOfBlock);
        field->setTextCursor(cursor);
        QTest::keyClick(field, Qt::Key_Delete);
        QString expected = QString(notes).remove(first, 1);
        QCOMPARE(field->text(), expected);
        field->setTextCursor(QTextCursor(document->findBlockByNumber(1)));
        QTest::keyClick(field, Qt::Key_Backspace);
        expected.remove(first + second - 2, 1);
        QCOMPARE(field->text(), expected);
        QCOMPARE(form.model().reminder().notes(), expected);

        // Shift-Return inside a piece breaks the line there, and only there.
        cursor = QTextCursor(document->findBlockByNumber(0));
        cursor.setPosition(cursor.position() + 10);
        field->setTextCursor(cursor);
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
        expected.insert(10, u'\n');
        QCOMPARE(field->text(), expected);

        // A selection over the marks between the pieces is copied without line breaks of its own.
        cursor.setPosition(5);
        cursor.setPosition(document->findBlockByNumber(3).position() + 5, QTextCursor::KeepAnchor);
        field->setTextCursor(cursor);
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        QVERIFY(copied.size() > 2 * HighlightingTextField::pieceLength);
        QCOMPARE(copied, expected.mid(5, copied.size()));

        // Undo gives the notes back as they were, marks included.
        for (int i = 0; i < 3; ++i)
            field->undo();
        QCOMPARE(field->text(), notes);

        // A long text pasted at the end comes in pieces too, its line breaks whole.
        const QString pasted = u"\r\npasted "_qs + QString(3000, u'p') + u"\r\nlast"_qs;
        QApplication::clipboard()->setText(pasted);
        field->moveCursor(QTextCursor::End);
        field->paste();
        expected = notes + QString(pasted).replace(u"\r\n"_qs, u"\n"_qs);
        QCOMPARE(field->text(), expected);
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            QVERIFY(block.length() <= HighlightingTextField::pieceLength + 1);

        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QCOMPARE(m_service->saves, 1);
        EKEventStore reread(m_root);
        const QList<EKReminderPtr> all = fetchAll(reread);
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.at(0)->notes(), expected);
    }

    // A key typed into long notes reaches the working copy as the character it typed, not as the whole notes; after
    // every kind of edit the working copy holds what the field shows, and the links listed are those of the whole
    // notes.
    void shouldGiveTheWorkingCopyEachEditOfLongNotes()
    {
        // Four paragraphs of three pieces each, named by their first word, then short lines.
        QString notes;
        for (const QString &word : {u"alpha"_qs, u"bravo"_qs, u"charlie"_qs, u"delta"_qs})
            notes += u"%1 pays https://bank.example.com/loan by friday "_qs.arg(word).repeated(100) + u'\n';
        notes += u"item\n"_qs.repeated(500) + u"last line"_qs;
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, vtodo("stored", descriptionLine(notes)));
        ReminderEditView form(ReminderEditModel::Mode::edit(stored(), false), services());
        showActive(form);
        HighlightingTextField *field = form.notesField();
        QTextDocument *document = field->document();
        // The `nth` block holding `word`: the pieces of one paragraph follow each other.
        const auto piece = [document](const QString &word, int nth) {
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                if (block.text().contains(word) && nth-- == 0)
                    return block;
            }
            return QTextBlock();
        };
        QVERIFY(piece(u"delta"_qs, 2).isValid() && !piece(u"delta"_qs, 3).isValid());
        const auto caretAt = [field](const QTextBlock &block, int offset, const QTextBlock &to = {}, int toOffset = 0) {
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + offset);
            if (to.isValid())
                cursor.setPosition(to.position() + toOffset, QTextCursor::KeepAnchor);
            field->setTextCursor(cursor);
        };
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        const NvlReminder &copy = form.model().reminder();
        QSignalSpy replaced(&copy, &NvlReminder::notesReplaced);

        caretAt(piece(u"bravo"_qs, 0), 100);
        QTest::keyClick(field, Qt::Key_X);
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(replaced.first(), (QVariantList{notes.indexOf(u"bravo"_qs) + 100, 0, 1}));

        const struct
        {
            const char *name;
            std::function<void()> edit;
        } edits[] = {
            {"a key at the end", [&] {
                 field->moveCursor(QTextCursor::End);
                 QTest::keyClick(field, Qt::Key_Z);
             }},
            {"Delete over a mark", [&] {
                 caretAt(piece(u"alpha"_qs, 0), piece(u"alpha"_qs, 0).length() - 1);
                 QTest::keyClick(field, Qt::Key_Delete);
             }},
            {"Backspace over a mark", [&] {
                 caretAt(piece(u"bravo"_qs, 1), 0);
                 QTest::keyClick(field, Qt::Key_Backspace);
             }},
            {"Backspace joining two lines", [&] {
                 caretAt(piece(u"charlie"_qs, 0), 0);
                 QTest::keyClick(field, Qt::Key_Backspace);
             }},
            {"Shift-Return in a piece", [&] {
                 caretAt(piece(u"alpha"_qs, 0), 20);
                 QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
             }},
            {"a space splitting a link", [&] {
                 caretAt(piece(u"alpha"_qs, 0), 14);
                 QTest::keyClick(field, Qt::Key_Space);
             }},
            {"a key over a selection across pieces", [&] {
                 caretAt(piece(u"charlie"_qs, 1), 30, piece(u"charlie"_qs, 2), 2);
                 QTest::keyClick(field, Qt::Key_Q);
             }},
            {"cut across pieces", [&] {
                 caretAt(piece(u"delta"_qs, 0), 40, piece(u"delta"_qs, 2), 5);
                 QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
             }},
            {"the cut text pasted into a piece", [&] {
                 caretAt(piece(u"alpha"_qs, 1), 10);
                 QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
             }},
            {"undo", [&] { QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier); }},
            {"undo again", [&] { QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier); }},
            {"redo", [&] { QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }},
        };
        for (const auto &[name, edit] : edits) {
            const QString before = field->text();
            edit();
            QVERIFY2(field->text() != before, name);
            QVERIFY2(copy.notes() == field->text(), name);
            const ReminderExternalLinks whole = ReminderExternalLinks::collectLinks(
                form.model().storedReminder().get(), copy.title(), std::optional(copy.notes()));
            QCOMPARE(form.model().externalLinks().links, whole.links);
        }

        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QCOMPARE(m_service->saves, 1);
        EKEventStore reread(m_root);
        QCOMPARE(fetchAll(reread).at(0)->notes(), field->text());
    }

    // A selection that starts where a block starts and ends in a later block joins the two: the block left keeps the
    // kind of break before it (a mark between pieces stays nothing, a line break stays a line break), and the
    // working copy gets the same edit.
    void shouldShowAndSaveWhatWasTypedOverPiecesJoined_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<qsizetype>("lineBreakAt"); // Shift-Return there first, unless negative
        QTest::addColumn<qsizetype>("from");        // the start of a block
        QTest::addColumn<QString>("to");            // the selection ends before this text, or at the end if empty
        QTest::addColumn<QString>("edit");          // a key typed, "Delete" or "paste"

        const QString words = u"word "_qs.repeated(600) + u"\nlast line"_qs;
        QTest::newRow("second piece to the end, typed") << words << qsizetype(2500) << qsizetype(2000) << QString()
                                                        << u"x"_qs;
        QTest::newRow("second piece to the end, Delete") << words << qsizetype(2500) << qsizetype(2000) << QString()
                                                         << u"Delete"_qs;
        QTest::newRow("second piece into the next line, typed")
            << words << qsizetype(2500) << qsizetype(2000) << u"st line"_qs << u"x"_qs;
        QTest::newRow("second piece into the next line, pasted")
            << words << qsizetype(2500) << qsizetype(2000) << u"st line"_qs << u"paste"_qs;
        QTest::newRow("a line into the piece going on with it")
            << u"intro "_qs.repeated(300) + u'\n' + u"word "_qs.repeated(500) + u"more "_qs.repeated(100)
            << qsizetype(-1) << qsizetype(1801) << u"ore more"_qs << u"x"_qs;
    }

    void shouldShowAndSaveWhatWasTypedOverPiecesJoined()
    {
        QFETCH(QString, notes);
        QFETCH(qsizetype, lineBreakAt);
        QFETCH(qsizetype, from);
        QFETCH(QString, to);
        QFETCH(QString, edit);
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, vtodo("stored", descriptionLine(notes)));
        ReminderEditView form(ReminderEditModel::Mode::edit(stored(), false), services());
        showActive(form);
        HighlightingTextField *field = form.notesField();
        QTextDocument *document = field->document();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QString expected = notes;

        if (lineBreakAt >= 0) {
            QTextCursor cursor(document);
            cursor.setPosition(documentPosition(document, lineBreakAt));
            field->setTextCursor(cursor);
            QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
            expected.insert(lineBreakAt, u'\n');
            QCOMPARE(field->text(), expected);
        }
        QTextCursor cursor(document);
        cursor.setPosition(documentPosition(document, from, true));
        QVERIFY(cursor.atBlockStart());
        field->setTextCursor(cursor);
        qsizetype end = expected.size();
        if (to.isEmpty()) {
            QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            end = expected.indexOf(to, from);
            cursor.setPosition(documentPosition(document, end), QTextCursor::KeepAnchor);
            field->setTextCursor(cursor);
        }
        if (edit == u"Delete"_qs) {
            QTest::keyClick(field, Qt::Key_Delete);
            expected.remove(from, end - from);
        } else if (edit == u"paste"_qs) {
            QApplication::clipboard()->setText(u"pasted"_qs);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            expected.replace(from, end - from, u"pasted"_qs);
        } else {
            QTest::keyClicks(field, edit);
            expected.replace(from, end - from, edit);
        }

        QCOMPARE(field->text(), expected);
        QCOMPARE(form.model().reminder().notes(), expected);
        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QCOMPARE(m_service->saves, 1);
        EKEventStore reread(m_root);
        QCOMPARE(fetchAll(reread).at(0)->notes(), expected);
    }

    // Random edits of long notes through the field: after each one the field shows what a plain model of the same
    // edits holds, and the working copy holds what the field shows.
    void shouldKeepTheNotesAsTypedThroughRandomEdits_data()
    {
        QTest::addColumn<quint32>("seed");
        for (const quint32 seed : {1u, 2u, 3u})
            QTest::addRow("seed %u", seed) << seed;
    }

    void shouldKeepTheNotesAsTypedThroughRandomEdits()
    {
        QFETCH(quint32, seed);
        constexpr int edits = 1000;
        // Paragraphs cut into pieces after white space, between characters, and at line breaks.
        const QString notes = u"word "_qs.repeated(700) + u'\n' + QString(4500, u'w') + u'\n'
                              + u"line\n"_qs.repeated(600) + u"end"_qs;
        writeReminderFile(m_root, u"work"_qs, u"stored.ics"_qs, vtodo("stored", descriptionLine(notes)));
        ReminderEditView form(ReminderEditModel::Mode::edit(stored(), false), services());
        showActive(form);
        HighlightingTextField *field = form.notesField();
        const QTextDocument *document = field->document();
        const NvlReminder &copy = form.model().reminder();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QClipboard *clipboard = QApplication::clipboard();
        clipboard->setText(u"clip"_qs);

        QRandomGenerator random(seed);
        // The notes after each edit, for undo and redo to go back and forth in.
        QStringList history{notes};
        qsizetype current = 0;
        // An index of the notes, often one where a block starts or ends, and its side of a mark.
        const auto somewhere = [&](const QString &text) {
            if (random.bounded(3) == 0) {
                const QTextBlock block = document->findBlockByNumber(random.bounded(document->blockCount()));
                const qsizetype edge = notesIndex(document, block.position()) + random.bounded(-1, 2);
                return documentPosition(document, std::clamp<qsizetype>(edge, 0, text.size()), random.bounded(2));
            }
            return documentPosition(document, random.bounded(text.size() + 1), random.bounded(2));
        };
        const struct
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } moves[] = {{Qt::Key_Left, {}},      {Qt::Key_Right, Qt::ShiftModifier},
                     {Qt::Key_Up, {}},        {Qt::Key_Down, Qt::ShiftModifier},
                     {Qt::Key_Home, {}},      {Qt::Key_End, Qt::ShiftModifier},
                     {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier},
                     {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier},
                     {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier}};

        for (int step = 0; step < edits; ++step) {
            const QString text = history.at(current);
            const QTextCursor before = field->textCursor();
            const qsizetype start = notesIndex(document, before.selectionStart());
            const qsizetype end = notesIndex(document, before.selectionEnd());
            // A selection of the mark between two pieces alone holds no character of the notes.
            const bool selection = before.hasSelection();
            QString expected = text;
            QString action;
            bool travelled = false; // undo or redo
            const int roll = int(random.bounded(100));
            if (roll < 12) {
                action = u"click"_qs;
                QTextCursor cursor(field->document());
                cursor.setPosition(somewhere(text));
                field->setTextCursor(cursor);
            } else if (roll < 24) {
                action = u"select"_qs;
                QTextCursor cursor(field->document());
                cursor.setPosition(somewhere(text));
                cursor.setPosition(somewhere(text), QTextCursor::KeepAnchor);
                field->setTextCursor(cursor);
            } else if (roll < 36) {
                const auto &move = moves[random.bounded(int(std::size(moves)))];
                action = u"move %1"_qs.arg(QKeySequence(move.key | move.modifiers).toString());
                QTest::keyClick(field, move.key, move.modifiers);
            } else if (roll < 54) {
                const char typed = "ab "[random.bounded(3)];
                action = u"type '%1'"_qs.arg(typed);
                QTest::keyClick(field, typed);
                expected.replace(start, end - start, QLatin1Char(typed));
            } else if (roll < 59) {
                action = u"Shift-Return"_qs;
                QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
                expected.replace(start, end - start, u'\n');
            } else if (roll < 67) {
                action = u"Backspace"_qs;
                QTest::keyClick(field, Qt::Key_Backspace);
                if (selection)
                    expected.remove(start, end - start);
                else if (start > 0)
                    expected.remove(start - 1, 1);
            } else if (roll < 75) {
                action = u"Delete"_qs;
                QTest::keyClick(field, Qt::Key_Delete);
                expected.remove(start, selection ? end - start : 1);
            } else if (roll < 82) {
                const bool cut = roll < 79;
                action = cut ? u"cut"_qs : u"copy"_qs;
                const QString clipped = clipboard->text();
                QTest::keyClick(field, cut ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
                const QString selected = text.mid(start, end - start);
                QCOMPARE(clipboard->text(), selection ? selected : clipped);
                if (cut)
                    expected.remove(start, end - start);
            } else if (roll < 90) {
                action = u"paste"_qs;
                if (random.bounded(4) == 0) {
                    QString pasted;
                    for (int i = int(random.bounded(1, 700)); i > 0; --i)
                        pasted += random.bounded(8) == 0 ? u"line\n"_qs : u"pasted "_qs;
                    clipboard->setText(pasted);
                }
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
                expected.replace(start, end - start, clipboard->text());
            } else {
                const bool undo = roll < 96;
                action = undo ? u"undo"_qs : u"redo"_qs;
                travelled = true;
                QTest::keyClick(field, Qt::Key_Z, undo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
                // Typing runs are undone together: the notes go back or forth to some state they were in.
                const QString now = field->text();
                qsizetype found = current;
                if (undo) {
                    while (found >= 0 && history.at(found) != now)
                        --found;
                } else {
                    while (found < history.size() && history.at(found) != now)
                        ++found;
                }
                QVERIFY2(found >= 0 && found < history.size(), qPrintable(u"step %1: %2 went to notes never shown"_qs
                                                                                   .arg(step)
                                                                                   .arg(action)));
                current = found;
                expected = now;
            }
            if (!travelled && expected != text) {
                history.resize(current + 1);
                history.append(expected);
                current = history.size() - 1;
            }
            const QString shown = field->text();
            if (shown != expected || copy.notes() != shown) {
                QFAIL(qPrintable(u"step %1, %2 over %3-%4: the field shows %5, the working copy holds %6"_qs.arg(step)
                                     .arg(action)
                                     .arg(start)
                                     .arg(end)
                                     .arg(firstDifference(shown, expected), firstDifference(copy.notes(), shown))));
            }
        }

        QTest::mouseClick(form.saveButton(), Qt::LeftButton);
        QCOMPARE(m_service->saves, 1);
        EKEventStore reread(m_root);
        QCOMPARE(fetchAll(reread).at(0)->notes(), history.at(current));
    }
};

NVL_TEST_MAIN_WITH(QApplication, FormNotesTest)
#include "tst_formnotes.moc"
