/*
 * Exercises NvlReminder, the editable reminder whose title is parsed while it is typed into a due
 * date, a time, priority, flag, urgency, list and tags, beside the values chosen by hand. Before
 * each test, init resets the editor environment, registers a green Home and a Work calendar with
 * the shared calendar parser, and empties the shared parser's known tags. The helpers feed the
 * title through setTitle one character at a time, so every rule runs on each prefix as the title
 * field would report it. Later tests cover the words cut from the title for saving, the colouring
 * of recognised words, which signals fire and when, partial note replacement, and how a reminder
 * read from the store reports what changed.
 */
#include "EditorEnvironment.h"
#include "EditorFixtures.h"
#include "NvlTest.h"
#include "ReminderFixtures.h"
#include "editor/NvlReminder.h"

#include <QSignalSpy>

namespace {

// A wall time in June 2025.
QDateTime june(int day, int hour, int minute = 0)
{
    // Only the day, hour and minute vary; the year 2025 and month 6 are fixed, so june(11, 15)
    // reads as 11 June 2025 at 15:00.
    return at(2025, 6, day, hour, minute);
}

// Types `text` at the end of the title one character at a time, as the title field reports it.
void type(NvlReminder &r, const QString &text)
{
    // Each pass sets the whole title with one more character, so "tomorrow" is parsed as "t",
    // "to", "tom" and so on; rules that depend on the previous state, such as restoring a hand
    // choice when a phrase goes, run at every step.
    for (const QChar c : text)
        r.setTitle(r.title() + c);
}

// Deletes the last `count` characters one at a time.
void backspace(NvlReminder &r, qsizetype count)
{
    // count must not exceed the title's length, since QString::chopped is undefined for a count
    // larger than size(); each step is a separate setTitle, like a backspace key.
    for (qsizetype i = 0; i < count; ++i)
        r.setTitle(r.title().chopped(1));
}

// Keeps the order in which the reminder holds its tags, so the comparisons below check that order
// as well as the names.
QStringList tagNames(const QList<Tag> &tags)
{
    QStringList result;
    for (const Tag &tag : tags)
        result << tag.name;
    return result;
}

} // namespace

class NvlReminderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // QVERIFY fails the whole test function if the environment cannot be reset, so no test
        // runs on the previous test's state.
        QVERIFY(m_env.reset());
        // The green colour is read back in shouldColourTheRecognisedWords as the colour of a typed
        // list word.
        m_home = makeCalendar(u"Home"_qs, u"home"_qs, QColor(Qt::green));
        m_work = makeCalendar(u"Work"_qs, u"work"_qs);
        CalendarParser::updateShared({m_home, m_work});
        // With no known tags, a typed tag keeps the spelling it was typed in, unless a test sets
        // knownTags itself.
        TagParser::shared().knownTags.clear();
    }

    void shouldStartANewReminderWithoutADueDate()
    {
        NvlReminder r;
        QVERIFY(!r.hasDueDate() && !r.hasTime());
        // Even without a due date the reminder carries a date: 11 June at 15:00, the day the later
        // tests treat as today and the time they treat as the default.
        QCOMPARE(r.date(), june(11, 15));
        QCOMPARE(r.recurrence(), NvlRecurrenceOption::none);
        QVERIFY(!r.calendar() && !r.originalReminder());
    }

    void shouldFollowADatePhraseAndForgetItWhenDeleted()
    {
        NvlReminder r;
        // The recurrence chosen before typing is dropped together with the date once the phrase is
        // gone.
        r.setRecurrence(NvlRecurrenceOption::weekly);
        type(r, u"call mom tomorrow"_qs);
        QVERIFY(r.hasDueDate() && !r.hasTime());
        QCOMPARE(r.date().date(), QDate(2025, 6, 12));
        // textDateResult holds the matched words of the title, here the day phrase alone.
        QCOMPARE(r.fields().textDateResult.string, u"tomorrow"_qs);

        type(r, u" at 5pm"_qs);
        QVERIFY(r.hasTime());
        QCOMPARE(r.date(), june(12, 17));

        // Setting the whole shorter title in one step, not by backspacing, removes the phrase just
        // the same.
        r.setTitle(u"call mom"_qs);
        // The phrase set a date without a hand choice, so removing it clears due date, time and
        // urgency and returns the date to today's default.
        QVERIFY(!r.hasDueDate() && !r.hasTime() && !r.isUrgent());
        QCOMPARE(r.date(), june(11, 15));
        QCOMPARE(r.recurrence(), NvlRecurrenceOption::none);
        QVERIFY(!r.fields().textDateResult.isSet());
    }

    void shouldKeepTheTimeChosenByHandForADayPhrase()
    {
        NvlReminder r;
        // Turning the time on by hand also keeps the default date of 11 June at 15:00.
        r.setHasTimeByHand(true);
        QCOMPARE(r.date(), june(11, 15));
        type(r, u"pay rent friday"_qs);
        QVERIFY(r.hasDueDate() && r.hasTime());
        // 13 June is the first Friday after 11 June; the phrase names no time, so the hour 15
        // chosen by hand stays.
        QCOMPARE(r.date(), june(13, 15));

        // deleting the phrase brings back what was chosen by hand
        r.setTitle(u"pay rent"_qs);
        QVERIFY(r.hasDueDate() && r.hasTime());
        QCOMPARE(r.date(), june(11, 15));
    }

    void shouldKeepTheDayChosenByHandForATimePhrase()
    {
        NvlReminder r;
        r.setHasDueDateByHand(true);
        r.setDateByHand(june(20, 12));
        type(r, u"call at 5pm"_qs);
        QVERIFY(r.hasDueDate() && r.hasTime());
        // The phrase names only a time, so the day 20 June set by hand stays and 12:00 becomes
        // 17:00.
        QCOMPARE(r.date(), june(20, 17));
    }

    // Midnight ends a day: today's, or the one chosen by hand, never the start of it.
    void shouldEndTheDayAtMidnight()
    {
        NvlReminder typed;
        type(typed, u"Party until midnight"_qs);
        QVERIFY(typed.hasDueDate() && typed.hasTime());
        // Midnight of the typed phrase is 0:00 on 12 June, the end of today, not the start of 11
        // June.
        QCOMPARE(typed.date(), june(12, 0));

        NvlReminder byHand;
        byHand.setHasDueDateByHand(true);
        byHand.setDateByHand(june(20, 12));
        type(byHand, u"Schlafen vor Mitternacht"_qs);
        // The day chosen by hand is 20 June, so its midnight is 0:00 on 21 June.
        QCOMPARE(byHand.date(), june(21, 0));
        // The German phrase goes with "vor", the word before it, as English "by" or "before" does
        // in the saving table.
        QCOMPARE(byHand.titleWithoutParsedTokens(), u"Schlafen"_qs);
    }

    void shouldLandATimePhraseOnTodayWithoutAFallback()
    {
        NvlReminder r;
        type(r, u"standup at 9:15"_qs);
        QVERIFY(r.hasDueDate() && r.hasTime());
        // No day was chosen by hand and none was typed, so the time lands on 11 June.
        QCOMPARE(r.date(), june(11, 9, 15));
    }

    void shouldLetADayPhraseTurnUrgencyOff()
    {
        NvlReminder r;
        r.setUrgentByHand(true);
        // Choosing urgency by hand also turns on a time.
        QVERIFY(r.hasTime());
        r.setHasTimeByHand(false); // urgency needs a time
        QVERIFY(!r.isUrgent());
        r.setUrgentByHand(true);
        // Dropping the due date takes the time and the urgency with it.
        r.setHasDueDateByHand(false);
        QVERIFY(!r.isUrgent() && !r.hasTime());
        r.setUrgentByHand(true);
        type(r, u"x tomorrow"_qs); // urgent by hand, the time was set with it: the fallback keeps it
        QVERIFY(r.isUrgent() && r.hasTime());
    }

    void shouldMakeTheUrgentWordSetATime()
    {
        NvlReminder r;
        // The urgent word alone gives a due date and the default time today.
        type(r, u"pay !u"_qs);
        QVERIFY(r.isUrgent() && r.hasDueDate() && r.hasTime());
        QCOMPARE(r.date(), june(11, 15));

        // Deletes " !u", leaving "pay".
        backspace(r, 3);
        QVERIFY(!r.isUrgent());
        QVERIFY(r.hasDueDate() && r.hasTime()); // date and time stay
        QCOMPARE(r.date(), june(11, 15));

        // the urgent rule runs after the date rule and puts the default time on the typed day
        r.setTitle(u"pay tomorrow !u"_qs);
        QVERIFY(r.isUrgent() && r.hasTime());
        QCOMPARE(r.date(), june(12, 15));
    }

    void shouldLeaveTheUrgentWordAsTextOnOlderSystems()
    {
        // On system version 15 the urgent word is not recognised at all.
        SystemVersion::setForTesting(15);
        NvlReminder r;
        type(r, u"pay !u"_qs);
        QVERIFY(!r.isUrgent() && !r.hasDueDate());
        // The fourth highlight is the urgency slot; it has an empty range because no urgent word
        // was found.
        QCOMPARE(r.highlightedTexts().at(3).range, TextRange{});
        QCOMPARE(r.titleWithoutParsedTokens(), u"pay !u"_qs);
    }

    void shouldLetAPriorityChosenByHandWin()
    {
        NvlReminder r;
        // The priority is set by hand before any priority word is typed.
        r.setPriority(1);
        type(r, u"x !!"_qs);
        // The hand choice wins: "!!" is not applied, not recorded as a typed result, and stays in
        // the saved title.
        QCOMPARE(r.priority(), 1);
        QVERIFY(!r.fields().textPriorityResult.isSet());
        QCOMPARE(r.titleWithoutParsedTokens(), u"x !!"_qs);
    }

    void shouldApplyATypedPriorityAgainAfterAHandChoice()
    {
        NvlReminder r;
        type(r, u"x !"_qs);
        // One "!" gives priority 9.
        QCOMPARE(r.priority(), 9);
        r.setPriority(5);
        type(r, u" y"_qs);
        // A priority chosen by hand after the word was typed is replaced again at the next title
        // change while "!" stands.
        QCOMPARE(r.priority(), 9);
        r.setTitle(u"x y"_qs);
        // Once the word is gone the priority becomes 0, not the 5 chosen by hand.
        QCOMPARE(r.priority(), 0);
    }

    void shouldFlagAgainWhileTheFlagWordStands()
    {
        NvlReminder r;
        type(r, u"x !f"_qs);
        QVERIFY(r.isFlagged());
        r.setFlaggedByHand(false);
        QVERIFY(!r.isFlagged());
        // Any title change while "!f" stands flags the reminder again.
        type(r, u" y"_qs);
        QVERIFY(r.isFlagged());

        NvlReminder byHand;
        byHand.setFlaggedByHand(true);
        type(byHand, u"no word"_qs);
        // A flag chosen by hand stays when the title has no flag word.
        QVERIFY(byHand.isFlagged());
    }

    void shouldFollowTheListWordAndRestoreTheListChosenByHand()
    {
        NvlReminder typed;
        type(typed, u"x @work"_qs);
        QCOMPARE(typed.calendar(), m_work);
        // Leaves "x ".
        backspace(typed, 5);
        QCOMPARE(typed.calendar(), m_work); // no list chosen by hand: the typed one stays

        NvlReminder r;
        r.setCalendar(m_home);
        type(r, u"x @work"_qs);
        QCOMPARE(r.calendar(), m_work);
        // With a list chosen by hand before the word, deleting the word returns to that list.
        r.setTitle(u"x"_qs);
        QCOMPARE(r.calendar(), m_home);
    }

    void shouldKeepTheListWordWhenTheSameListIsChosen()
    {
        NvlReminder r;
        type(r, u"x @work"_qs);
        // A calendar object made anew with the same title and identifier counts as the list
        // already typed, so the word stays recognised and is still cut.
        r.setCalendar(makeCalendar(u"Work"_qs, u"work"_qs));
        QVERIFY(r.fields().textCalendarResult.isSet());
        QCOMPARE(r.titleWithoutParsedTokens(), u"x"_qs);

        // Choosing another list drops the typed result and leaves "@work" as plain text.
        r.setCalendar(m_home);
        QVERIFY(!r.fields().textCalendarResult.isSet());
        QCOMPARE(r.calendar(), m_home);
        QCOMPARE(r.titleWithoutParsedTokens(), u"x @work"_qs);
    }

    void shouldReplaceATagInPlaceWhileItIsTyped()
    {
        NvlReminder r;
        r.addTag(u"first"_qs);
        type(r, u"x #h"_qs);
        // The tag added by hand goes after the typed "h".
        r.addTag(u"last"_qs);
        type(r, u"ome"_qs);
        // Typing "ome" turns the tag "h" into "home" in its own place, between the two tags added
        // by hand.
        QCOMPARE(tagNames(r.tags()), (QStringList{u"first"_qs, u"home"_qs, u"last"_qs}));

        // Deletes "#home", leaving "x ", which takes the typed tag away while the hand tags
        // remain.
        backspace(r, 5);
        QCOMPARE(tagNames(r.tags()), (QStringList{u"first"_qs, u"last"_qs}));
    }

    void shouldCountATagTypedTwiceOnce()
    {
        TagParser::shared().knownTags = {Tag::fromName(u"Home"_qs)};
        NvlReminder r;
        type(r, u"a #home b #HOME"_qs);
        // Both words name the known tag "Home" in any letter case, so it is counted once in the
        // known spelling.
        QCOMPARE(tagNames(r.tags()), QStringList{u"Home"_qs});
        // Five fixed highlight slots plus one for each of the two tag words.
        QCOMPARE(r.highlightedTexts().size(), 7);
        QCOMPARE(r.titleWithoutParsedTokens(), u"a b"_qs);

        // Deletes " #HOME"; "#home" still stands, so the tag stays.
        backspace(r, 6);
        QCOMPARE(tagNames(r.tags()), QStringList{u"Home"_qs});
    }

    void shouldDropAStoredTagWhenItsTypedWordIsDeleted()
    {
        nvl::calendarstore::ReminderRecord record;
        record.uid = u"r"_qs;
        record.title = u"r"_qs;
        record.tags = {u"home"_qs, u"work"_qs};
        const auto r = NvlReminder::makeFromReminder(makeReminder(record));
        // The typed word names a tag the stored reminder already has, so no second one is added.
        type(*r, u" #home"_qs);
        QCOMPARE(tagNames(r->tags()), (QStringList{u"home"_qs, u"work"_qs}));
        // Deleting the word drops the stored tag it named, while "work" stays.
        backspace(*r, 6);
        QCOMPARE(tagNames(r->tags()), QStringList{u"work"_qs});
    }

    void shouldLeaveARemovedTagsWordAsPlainTextUntilTheNextChange()
    {
        NvlReminder r;
        type(r, u"x #home"_qs);
        // The dot is removed from the name, so the tag appears as "bc".
        r.addTag(u"b.c"_qs);
        // The name matches the typed "home" in any letter case.
        r.removeTag(u"HOME"_qs);
        QCOMPARE(tagNames(r.tags()), QStringList{u"bc"_qs});
        QCOMPARE(r.titleWithoutParsedTokens(), u"x #home"_qs);
        // The next title change parses the word again and appends the tag after "bc".
        type(r, u" "_qs);
        QCOMPARE(tagNames(r.tags()), (QStringList{u"bc"_qs, u"home"_qs}));
    }

    void shouldAddATagByNameOnceInTheKnownSpelling()
    {
        // The known tag is spelled with a precomposed accented letter.
        TagParser::shared().knownTags = {Tag::fromName(u"Caf\u00e9"_qs)};
        NvlReminder r;
        r.addTag(u"cafe\u0301!"_qs);
        r.addTag(u"CAF\u00c9"_qs);
        // The decomposed spelling with a trailing "!" and the capitalised one both match the known
        // tag; the dots-only name adds nothing.
        r.addTag(u"..."_qs);
        QCOMPARE(tagNames(r.tags()), QStringList{u"Caf\u00e9"_qs});
    }

    void shouldCutTheRecognisedWordsForSaving_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("saved");
        // Every kind of recognised word in one title: due date, priority, list, tag, flag and
        // urgency are all cut.
        QTest::newRow("all kinds") << u"buy milk tomorrow !! @work #home !f !u"_qs << u"buy milk"_qs;
        QTest::newRow("a token between words leaves one space") << u"buy !! milk"_qs << u"buy milk"_qs;
        QTest::newRow("so do the blanks around it") << u"buy  !! \tmilk"_qs << u"buy milk"_qs;
        QTest::newRow("two tokens side by side") << u"buy !! tomorrow milk"_qs << u"buy milk"_qs;
        QTest::newRow("spaces typed elsewhere stay") << u"buy  milk !!"_qs << u"buy  milk"_qs;
        // brackets that held only what is cut go with it
        QTest::newRow("brackets around a token") << u"buy milk (tomorrow)"_qs << u"buy milk"_qs;
        QTest::newRow("then more words") << u"Call mom (tomorrow) please"_qs << u"Call mom please"_qs;
        QTest::newRow("square, with blanks") << u"buy milk [ tomorrow at 5pm ]"_qs << u"buy milk"_qs;
        QTest::newRow("two tokens in a pair") << u"pay rent ( !! tomorrow) now"_qs << u"pay rent now"_qs;
        QTest::newRow("nested") << u"buy milk ([tomorrow])"_qs << u"buy milk"_qs;
        QTest::newRow("German") << u"Zahnarzt (morgen um 17 Uhr) anrufen"_qs << u"Zahnarzt anrufen"_qs;
        QTest::newRow("glued to the word before") << u"Call mom(tomorrow)"_qs << u"Call mom"_qs;
        QTest::newRow("other words keep them") << u"Call mom (due tomorrow)"_qs << u"Call mom (due)"_qs;
        QTest::newRow("a word after the token") << u"Call mom (tomorrow latest)"_qs << u"Call mom (latest)"_qs;
        QTest::newRow("brackets typed empty stay") << u"buy () milk !!"_qs << u"buy () milk"_qs;
        QTest::newRow("no pair") << u"buy milk (tomorrow]"_qs << u"buy milk (]"_qs;
        QTest::newRow("ends trimmed, tabs too") << u"\t buy milk !! \t"_qs << u"buy milk"_qs;
        // Leading whitespace is trimmed, yet the "!!" stays, so a tab before the priority word
        // does not make it a recognised word.
        QTest::newRow("a tab joins words") << u"\t!! buy"_qs << u"!! buy"_qs;
        QTest::newRow("line break stays") << u"buy\nmilk !!"_qs << u"buy\nmilk"_qs;
        // The tag "#friday" is cut whole even though "friday" inside it is also a day name.
        QTest::newRow("date word in a tag") << u"call #friday about the plan"_qs << u"call about the plan"_qs;
        QTest::newRow("nothing recognised") << u"  plain  "_qs << u"plain"_qs;
        // the whole date phrase goes, and only it
        QTest::newRow("time after a date") << u"tomorrow at 5 call Bob"_qs << u"call Bob"_qs;
        QTest::newRow("weekday of next week") << u"call Bob friday next week"_qs << u"call Bob"_qs;
        QTest::newRow("last week's weekday") << u"invoice from last friday"_qs << u"invoice from"_qs;
        QTest::newRow("@ before a time, then a list") << u"meet Ann @ 3pm @work"_qs << u"meet Ann"_qs;
        // An ordinal with no month or weekday after it is not read as a date.
        QTest::newRow("ordinal before a noun") << u"room on the 3rd floor"_qs << u"room on the 3rd floor"_qs;
        QTest::newRow("a date inside") << u"Prepare slides for Monday 9am meeting"_qs
                                       << u"Prepare slides for meeting"_qs;
        // a word that says by when goes with the date; a repeat is no date and stays
        QTest::newRow("by") << u"Send invoice to ACME by Friday"_qs << u"Send invoice to ACME"_qs;
        QTest::newRow("before") << u"Cancel gym trial before Jan 5"_qs << u"Cancel gym trial"_qs;
        QTest::newRow("bis zum") << u"Steuer bis zum 31. Juli abgeben"_qs << u"Steuer abgeben"_qs;
        // A repeat phrase is no due date, so it stays in the title.
        QTest::newRow("every") << u"Water the plants every Sunday"_qs << u"Water the plants every Sunday"_qs;
        QTest::newRow("every with a time") << u"Take vitamins every day at 9am"_qs
                                           << u"Take vitamins every day at 9am"_qs;
        QTest::newRow("jeden with a time") << u"Tabletten jeden Tag um 9"_qs << u"Tabletten jeden Tag um 9"_qs;
        QTest::newRow("a half hour opens the title") << u"halb acht Zahnarzt"_qs << u"Zahnarzt"_qs;
    }
    void shouldCutTheRecognisedWordsForSaving()
    {
        QFETCH(QString, title);
        QFETCH(QString, saved);
        NvlReminder r;
        r.setTitle(title);
        // The cut title is computed before saving, while the parsed results are still held.
        QCOMPARE(r.titleWithoutParsedTokens(), saved);

        // prepareToSave writes the cut title into the title, after which the typed priority and
        // tag results are empty, as the last check shows.
        r.prepareToSave();
        QCOMPARE(r.title(), saved);
        QVERIFY(r.isPreparingToSave());
        QVERIFY(!r.fields().textPriorityResult.isSet() && r.fields().textTagResults.isEmpty());
    }

    void shouldCutEachCharacterAtMostOnceWhereRangesOverlap()
    {
        // A date phrase inside a tag word: cutting one range after the other would take "abou" with it.
        NvlReminderFields f;
        f.title = u"call #friday about the plan"_qs;
        // The tag range covers "#friday", from index 5, seven characters long.
        f.textTagResults = {{{5, 7}, Tag::fromName(u"friday"_qs)}};
        // The date range covers only "friday", from index 6, six characters, inside the tag range.
        f.textDateResult = {{6, 6}, u"friday"_qs};
        // The title has 27 characters, so a range starting at index 40 lies past its end.
        f.textPriorityResult = {{40, 2}, u"!!"_qs, 5}; // beyond the title: skipped
        QCOMPARE(reminderrules::titleWithoutParsedTokens(f), u"call about the plan"_qs);
    }

    void shouldColourTheRecognisedWords()
    {
        NvlReminder r;
        r.setTitle(u"x tomorrow @home #a !! !f #b"_qs);
        const QList<HighlightedText> texts = r.highlightedTexts();
        // Entries come in a fixed order: date, list, priority, urgency, flag, then one per tag in
        // title order.
        QCOMPARE(texts.size(), 7);
        // "tomorrow" at 2, "@home" at 11, "!!" at 20, no urgent word, "!f" at 23, "#a" at 17 and
        // "#b" at 26, each counted from 0.
        const QList<TextRange> ranges{{2, 8}, {11, 5}, {20, 2}, {}, {23, 2}, {17, 2}, {26, 2}};
        for (qsizetype i = 0; i < texts.size(); ++i)
            QCOMPARE(texts[i].range, ranges[i]);
        // The list entry takes the colour of the Home calendar.
        QCOMPARE(texts[1].color, QColor(Qt::green));
        QCOMPARE(texts[5].color, texts[3].color);

        NvlReminder plain;
        // With no list, the list entry is white.
        QCOMPARE(plain.highlightedTexts().at(1).color, QColor(Qt::white));

        r.setTitle(u"invoice by Friday"_qs); // the word that says by when with its date
        // The range starts at "by", index 8, and spans "by Friday", nine characters.
        QCOMPARE(r.highlightedTexts().at(0).range, (TextRange{8, 9}));
    }

    void shouldSignalOnlyRealChangesOnceTheyAreComplete()
    {
        NvlReminder r;
        QSignalSpy title(&r, &NvlReminder::titleChanged);
        QSignalSpy highlights(&r, &NvlReminder::highlightedTextsChanged);
        QSignalSpy dueDate(&r, &NvlReminder::hasDueDateChanged);
        QSignalSpy priority(&r, &NvlReminder::priorityChanged);
        bool timeSetWhenDueDateSignalled = false;
        // The lambda runs when the signal arrives and records whether the time was already set at
        // that moment.
        connect(&r, &NvlReminder::hasDueDateChanged, this, [&] { timeSetWhenDueDateSignalled = r.hasTime(); });

        r.setTitle(u"x tomorrow at 5pm"_qs);
        // The same title again is no change and must not signal.
        r.setTitle(u"x tomorrow at 5pm"_qs);
        // A new reminder already has priority 0, so setting 0 emits nothing.
        r.setPriority(0);
        QCOMPARE(title.size(), 1);
        QCOMPARE(highlights.size(), 1);
        QCOMPARE(dueDate.size(), 1);
        QCOMPARE(priority.size(), 0);
        // The due-date signal comes only after the whole parse, once the time from "at 5pm" is set
        // as well.
        QVERIFY(timeSetWhenDueDateSignalled);
    }

    // A part of the notes replaced says which part it was, before the notes say they changed; notes set whole name
    // all of them; a replacement by the same characters is no change.
    void shouldReplaceAPartOfTheNotes()
    {
        NvlReminder r;
        r.setNotes(u"Gate code 4711"_qs);
        QSignalSpy replaced(&r, &NvlReminder::notesReplaced);
        QSignalSpy changed(&r, &NvlReminder::notesChanged);
        bool replacedFirst = false;
        // true only if notesReplaced had already fired as many times as notesChanged when
        // notesChanged arrives.
        connect(&r, &NvlReminder::notesChanged, this, [&] { replacedFirst = replaced.size() == changed.size(); });

        r.replaceNotes(10, 4, u"0815, floor 3"_qs);
        QCOMPARE(r.notes(), u"Gate code 0815, floor 3"_qs);
        // The arguments are start, removed length and inserted length: 10, 4 for "4711", and 13
        // for "0815, floor 3".
        QCOMPARE(replaced.takeFirst(), (QVariantList{10, 4, 13}));
        QVERIFY(replacedFirst);
        // Replacing "code" by "code" changes nothing.
        r.replaceNotes(5, 4, u"code"_qs);
        // An empty insertion past the end changes nothing either.
        r.replaceNotes(99, 0, QString());
        QCOMPARE(changed.size(), 1);
        QVERIFY(replaced.isEmpty());

        r.setNotes(u"Bring ID"_qs);
        // The whole old text, 23 characters, is replaced by the 8 of "Bring ID".
        QCOMPARE(replaced.takeFirst(), (QVariantList{0, 23, 8}));
        QCOMPARE(changed.size(), 2);
    }

    void shouldReadAStoredReminder()
    {
        // On system version 15 a stored urgency is not read.
        SystemVersion::setForTesting(15);
        nvl::calendarstore::ReminderRecord record;
        record.uid = u"r"_qs;
        record.notes = u"n"_qs;
        record.priority = 5;
        record.flagged = true;
        record.urgent = true;
        record.tags = {u"b"_qs, u"A"_qs};
        // The false argument stores the due date as a day without a time.
        record.due = DateComponents::fromDateTime(june(20, 0), false);
        // A weekly rule with interval 1 maps to the weekly option.
        record.rules = {EKRecurrenceRule(EKRecurrenceFrequency::Weekly, 1)};
        const EKReminderPtr stored = makeReminder(record, m_work);

        const auto r = NvlReminder::makeFromReminder(stored);

        QCOMPARE(r->title(), QString()); // no title stored: read as empty
        QCOMPARE(r->notes(), u"n"_qs);
        QCOMPARE(r->date(), june(20, 0));
        QVERIFY(r->hasDueDate() && !r->hasTime());
        QCOMPARE(r->recurrence(), NvlRecurrenceOption::weekly);
        QCOMPARE(r->priority(), 5);
        QVERIFY(r->isFlagged());
        QVERIFY(!r->isUrgent()); // older systems have no urgency
        // The tags come back as "A", "b", not in the stored order "b", "A".
        QCOMPARE(tagNames(r->tags()), (QStringList{u"A"_qs, u"b"_qs}));
        QCOMPARE(r->calendar(), m_work);
        // A reminder just read differs from nothing it was read from.
        QVERIFY(!r->dateChanged() && !r->recurrenceChanged() && !r->needsPrivateSave());

        // a deleted date phrase brings back the stored due date
        type(*r, u"x tomorrow"_qs);
        r->setTitle(u"x"_qs);
        QCOMPARE(r->date(), june(20, 0));
        QVERIFY(r->hasDueDate() && !r->hasTime());
    }

    // A new reminder counts its date as changed.
    void shouldTellWhetherTheDateChanged()
    {
        QVERIFY(NvlReminder().dateChanged());

        const auto undated = NvlReminder::makeFromReminder(makeReminder(u"u"_qs));
        undated->setTitle(u"renamed"_qs);
        QVERIFY(!undated->dateChanged()); // neither side has a due date: alarms are left alone

        // Stored with a due time of 20 June at 9:00.
        const auto dated = NvlReminder::makeFromReminder(makeReminder(u"d"_qs, 0, false, june(20, 9)));
        dated->setTitle(u"renamed"_qs);
        QVERIFY(!dated->dateChanged());
        dated->setDateByHand(june(20, 10));
        QVERIFY(dated->dateChanged());
        // Back to 9:00, but with the time turned off, which still differs from the stored due
        // time.
        dated->setDateByHand(june(20, 9));
        dated->setHasTimeByHand(false);
        QVERIFY(dated->dateChanged());
    }

    void shouldTellWhetherTheRecurrenceChanged()
    {
        NvlReminder fresh;
        QVERIFY(!fresh.recurrenceChanged());
        fresh.setRecurrence(NvlRecurrenceOption::daily);
        QVERIFY(fresh.recurrenceChanged());

        nvl::calendarstore::ReminderRecord record;
        record.uid = u"c"_qs;
        // An interval of 2 fits none of the plain options, so it reads as custom.
        record.rules = {EKRecurrenceRule(EKRecurrenceFrequency::Weekly, 2)};
        const auto custom = NvlReminder::makeFromReminder(makeReminder(record));
        QCOMPARE(custom->recurrence(), NvlRecurrenceOption::custom);
        QVERIFY(!custom->recurrenceChanged());
        // Choosing none over a custom rule counts as a change.
        custom->setRecurrence(NvlRecurrenceOption::none);
        QVERIFY(custom->recurrenceChanged());
    }

    void shouldTellWhetherThePrivateFieldsNeedSaving()
    {
        NvlReminder fresh;
        QVERIFY(!fresh.needsPrivateSave());
        // The flag is one of the private fields, so flagging a new reminder needs a private save.
        fresh.setFlaggedByHand(true);
        QVERIFY(fresh.needsPrivateSave());

        nvl::calendarstore::ReminderRecord record;
        record.uid = u"t"_qs;
        record.tags = {u"Home"_qs};
        record.urgent = true;
        const auto stored = NvlReminder::makeFromReminder(makeReminder(record));
        QVERIFY(!stored->needsPrivateSave());
        stored->removeTag(u"home"_qs);
        stored->addTag(u"HOME"_qs);
        // Removing "Home" and adding "HOME" differs only in letter case, which counts as no
        // change.
        QVERIFY(!stored->needsPrivateSave()); // only the letter case changed
        stored->setUrgentByHand(false);
        // Stored urgent; turning it off by hand is a change.
        QVERIFY(stored->needsPrivateSave());
    }

private:
    // Reset before every test in init.
    EditorEnvironment m_env;
    EKCalendarPtr m_home;
    EKCalendarPtr m_work;
};

NVL_TEST_MAIN(NvlReminderTest)
#include "tst_nvlreminder.moc"
