/*
 * Tests the popover's content model: which main content wins (a store problem, no lists, search,
 * recent, lists or nothing selected), how PopoverListInputs become one flat list of headers, rows,
 * notes and placeholders, the localized messages for folder problems and unreadable files, paging,
 * and entry keys. The helpers make store-less calendars and reminder items, and describe() turns
 * each built entry into a short word, so a whole list is checked with one QStringList comparison.
 * Tests that depend on the language set it first and put it back with a scope guard.
 */
#include "NvlTest.h"
#include "ReminderFixtures.h"
#include "data/Localization.h"
#include "platform/locale/Locale.h"
#include "popover/PopoverContentModel.h"

#include <QScopeGuard>

namespace {

// A store-less list with a title and a colour, for section headers.
EKCalendarPtr makeCalendar(const QString &id, const QString &title, const QColor &color = QColor(Qt::blue))
{
    // The empty weak_ptr leaves the calendar without an index behind it; the tests only need the
    // id, title and colour given here.
    auto calendar = std::make_shared<EKCalendar>(id, std::weak_ptr<nvl::calendarstore::VdirIndex>());
    calendar->update(title, color, std::nullopt);
    return calendar;
}

// The uid doubles as the title, and the given children go in as the reminder's subtasks, so a
// parent row in the expected lists is followed by its children.
ReminderItem item(const QString &uid, const EKCalendarPtr &calendar, const QList<ReminderItem> &children = {})
{
    nvl::calendarstore::ReminderRecord record;
    record.uid = uid;
    record.title = uid;
    return ReminderItem(makeReminder(record, calendar), children);
}

// Same as item() except that it has no children and passes true as the third ReminderItem
// argument; the expected lists show these rows indented, the way describe() prints isChild
// entries.
ReminderItem child(const QString &uid, const EKCalendarPtr &calendar)
{
    nvl::calendarstore::ReminderRecord record;
    record.uid = uid;
    record.title = uid;
    return ReminderItem(makeReminder(record, calendar), {}, true);
}

// Ids run r0, r1 and so on up to count - 1, all in one calendar, so paging tests get distinct rows
// without caring about their content.
QList<ReminderItem> many(int count, const EKCalendarPtr &calendar)
{
    QList<ReminderItem> items;
    for (int i = 0; i < count; ++i)
        items << item(u"r%1"_qs.arg(i), calendar);
    return items;
}

// Entries as short words: "h:<title>", "<id>" for rows ("  <id>" for subtasks, "<id>@" with the list name shown),
// "e:<kind>", "loading", "more".
QStringList describe(const QList<ListEntry> &entries)
{
    // Every entry kind maps to exactly one string, so a missing, extra or reordered entry changes
    // the list and fails the comparison.
    QStringList result;
    for (const ListEntry &entry : entries) {
        switch (entry.kind) {
        case ListEntry::Kind::header:
            // The filter mark comes before the symbol; for example a due upcoming header filtered
            // by list gives "h:<due title>+filter", and the recent header gives "h:<title>+<symbol
            // name>".
            result << u"h:"_qs + entry.header.title + (entry.header.showsFilterIcon ? u"+filter"_qs : QString())
                          + (entry.header.symbol ? u"+"_qs + systemName(*entry.header.symbol) : QString());
            break;
        case ListEntry::Kind::row:
            // The indent and the "@" combine, so "  x@" would be a subtask that also shows its
            // list name.
            result << (entry.item->isChild ? u"  "_qs : QString()) + entry.item->id
                          + (entry.showCalendarTitle ? u"@"_qs : QString());
            break;
        case ListEntry::Kind::empty:
            // The empty kind is printed as its number, which is why the expected strings are built
            // with u"e:%1" and int(EmptyListType::...).
            result << u"e:"_qs + QString::number(int(entry.emptyList));
            break;
        case ListEntry::Kind::loading: result << u"loading"_qs; break;
        case ListEntry::Kind::showMore: result << u"more"_qs; break;
        case ListEntry::Kind::problem: result << u"problem:"_qs + entry.message; break;
        case ListEntry::Kind::unreadable: result << u"unreadable:"_qs + entry.message; break;
        case ListEntry::Kind::noListChosen: result << u"no list"_qs; break;
        }
    }
    return result;
}

} // namespace

class PopoverContentModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pins one step of the precedence: missing lists beat a search, a search beats
    // recent, recent shows when no filter is set, and nothing set at all gives noFilter.
    void shouldChooseMainContentInOrder_data()
    {
        QTest::addColumn<bool>("hasCalendars");
        QTest::addColumn<bool>("search");
        QTest::addColumn<bool>("recent");
        QTest::addColumn<bool>("filter");
        QTest::addColumn<MainContent>("expected");
        QTest::newRow("no lists beats search") << false << true << false << true << MainContent::noLists;
        QTest::newRow("search") << true << true << false << false << MainContent::search;
        QTest::newRow("recent without any filter") << true << false << true << false << MainContent::recent;
        QTest::newRow("lists") << true << false << false << true << MainContent::lists;
        QTest::newRow("nothing selected") << true << false << false << false << MainContent::noFilter;
    }

    void shouldChooseMainContentInOrder()
    {
        QFETCH(bool, hasCalendars);
        QFETCH(bool, search);
        QFETCH(bool, recent);
        QFETCH(bool, filter);
        QFETCH(MainContent, expected);
        // The four flags go in the order hasCalendars, search, recent, filter, matching the data
        // columns.
        QCOMPARE(chooseMainContent(hasCalendars, search, recent, filter), expected);
    }

    // A store folder that cannot be used comes before everything else, "no lists" included.
    void shouldPutAStoreProblemFirst()
    {
        // The detail is left empty; the kind alone is enough to choose the content.
        const FolderProblem gone{u"/media/usb/reminders"_qs, FolderProblem::Kind::missing, {}};
        // With search, recent and filter all true, a store problem still wins, with or without
        // lists.
        for (const bool hasCalendars : {false, true})
            QCOMPARE(chooseMainContent(gone, hasCalendars, true, true, true), MainContent::storeProblem);
        // Without a problem the overload falls back to the plain order: no lists beats the search
        // asked for here.
        QCOMPARE(chooseMainContent(std::nullopt, false, true, false, true), MainContent::noLists);
        // Lists present and a filter set, with no search or recent, gives the lists view.
        QCOMPARE(chooseMainContent(std::nullopt, true, false, false, true), MainContent::lists);
    }

    // Each problem says which folder and what is wrong, in the user's language.
    void shouldNameTheFolderAndTheCause_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        const QString folder = u"/home/ann/.local/share/nuvolet/reminders"_qs;
        QTest::newRow("missing") << u"en"_qs << int(FolderProblem::Kind::missing)
                                 << u"The folder %1 is missing. If it is on a drive or a network share, connect it."_qs.arg(folder);
        QTest::newRow("a file") << u"en"_qs << int(FolderProblem::Kind::notAFolder) << folder + u" is not a folder."_qs;
        QTest::newRow("unreadable") << u"en"_qs << int(FolderProblem::Kind::notReadable)
                                    << u"You have no permission to read the folder %1."_qs.arg(folder);
        QTest::newRow("read-only") << u"en"_qs << int(FolderProblem::Kind::notWritable)
                                   << u"The folder %1 is read-only, so no reminder can be saved in it."_qs.arg(folder);
        QTest::newRow("other") << u"en"_qs << int(FolderProblem::Kind::other)
                               << u"The folder %1 cannot be used: Input/output error"_qs.arg(folder);
        QTest::newRow("German") << u"de"_qs << int(FolderProblem::Kind::notWritable)
                                << u"Der Ordner %1 ist schreibgeschützt, daher kann darin keine Erinnerung gespeichert werden."_qs.arg(folder);
    }
    void shouldNameTheFolderAndTheCause()
    {
        QFETCH(QString, language);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        // Setting the language before the call makes folderProblemMessage() translate; the guard
        // resets it on every exit, a failed QCOMPARE included, so later tests run in the default
        // language.
        Locale::setCurrentForTesting(language);
        const auto restore = qScopeGuard([] { Locale::setCurrentForTesting({}); });
        // The system's detail text only shows up in the "other" message; the expected strings for
        // the other kinds do not contain it.
        const FolderProblem problem{u"/home/ann/.local/share/nuvolet/reminders"_qs, FolderProblem::Kind(kind),
                                    u"Input/output error"_qs};
        QCOMPARE(folderProblemMessage(problem), expected);
    }

    void shouldBuildSections_data()
    {
        QTest::addColumn<PopoverListInputs>("inputs");
        QTest::addColumn<QStringList>("expected");

        const EKCalendarPtr work = makeCalendar(u"work"_qs, u"Work"_qs);
        const EKCalendarPtr home = makeCalendar(u"home"_qs, u"Home"_qs);
        // Header titles come from the same localization keys the model uses, so these expectations
        // hold in whatever language the test runs.
        const QString today = nvlLocalized(LocalizedKey::upcomingRemindersTodaySectionTitle);
        const QString due = nvlLocalized(LocalizedKey::upcomingRemindersDueSectionTitle);
        const QString recent = nvlLocalized(LocalizedKey::recentRemindersSectionTitle) + u"+"_qs
                               + systemName(NvlSymbol::recentReminders);
        // Placeholder entries are compared by their numeric kind, as describe() prints them.
        const QString noUpcoming = u"e:%1"_qs.arg(int(EmptyListType::noUpcomingReminders));
        const QString allDone = u"e:%1"_qs.arg(int(EmptyListType::allItemsCompleted));

        // Two lists and a tag: the subtask follows its parent, the empty list gets the
        // all-completed placeholder, and a tag's header reads "# Phone".
        PopoverListInputs lists;
        lists.sections = {CalendarReminderList{u"work"_qs, work, {item(u"a"_qs, work, {child(u"a1"_qs, work)})}},
                          CalendarReminderList{u"home"_qs, home, {}},
                          TagReminderList{Tag::fromName(u"Phone"_qs), {item(u"b"_qs, home)}}};
        QTest::newRow("lists and a tag; subtasks follow; empty list says all done")
            << lists << QStringList{u"h:Work"_qs, u"a"_qs, u"  a1"_qs, u"h:Home"_qs, allDone, u"h:# Phone"_qs, u"b"_qs};

        // Only the first section is kept; the due interval picks the due title, the calendar
        // filter adds "+filter" and the list-name flag adds "@" to the upcoming row, and that
        // section comes before the lists.
        PopoverListInputs upcoming = lists;
        upcoming.sections = {lists.sections.first()};
        upcoming.showUpcomingReminders = true;
        upcoming.upcomingInterval = ReminderInterval::due;
        upcoming.filterUpcomingByCalendar = true;
        upcoming.showUpcomingReminderListName = true;
        upcoming.upcomingReminders = {item(u"u"_qs, work)};
        QTest::newRow("upcoming first, filtered, with list names")
            << upcoming << QStringList{u"h:"_qs + due + u"+filter"_qs, u"u@"_qs, u"h:Work"_qs, u"a"_qs, u"  a1"_qs};

        // Only showUpcomingReminders is set, and the expected header uses the today title with the
        // no-upcoming placeholder.
        PopoverListInputs noneDue;
        noneDue.showUpcomingReminders = true;
        QTest::newRow("upcoming without reminders") << noneDue << QStringList{u"h:"_qs + today, noUpcoming};

        PopoverListInputs orphan;
        // The first reminder has a null calendar; the expected list drops it together with its
        // subtask while its sibling stays.
        orphan.sections = {CalendarReminderList{u"work"_qs, work, {item(u"lost"_qs, nullptr, {child(u"c"_qs, work)}),
                                                                   item(u"kept"_qs, work)}}};
        QTest::newRow("a reminder without a list draws nothing, subtasks included")
            << orphan << QStringList{u"h:Work"_qs, u"kept"_qs};

        // A list whose folder cannot be read says so and which folder, instead of "all completed".
        const EKCalendarPtr locked = makeCalendar(u"locked"_qs, u"Locked"_qs);
        // A folder problem on the calendar replaces the all-completed placeholder with a problem
        // entry carrying the same message folderProblemMessage() builds.
        locked->setFolderProblem(FolderProblem{u"/store/locked"_qs, FolderProblem::Kind::notReadable, u"denied"_qs});
        PopoverListInputs unreadable;
        unreadable.sections = {CalendarReminderList{u"locked"_qs, locked, {}}, CalendarReminderList{u"home"_qs, home, {}}};
        QTest::newRow("a list that cannot be read")
            << unreadable
            << QStringList{u"h:Locked"_qs, u"problem:"_qs + folderProblemMessage(*locked->folderProblem()),
                           u"h:Home"_qs, allDone};

        // Files a list cannot read are named in place of "all completed", and beside the rows it can read.
        const QList<UnreadableItem> twoFiles{{u"big.ics"_qs, UnreadableItem::Reason::tooLarge, {}},
                                             {u"two.ics"_qs, UnreadableItem::Reason::severalReminders, {}}};
        // Both lists share one note; in the list that has a readable row the note comes before
        // that row.
        const QString notRead = u"unreadable:"_qs + unreadableItemsMessage(twoFiles);
        PopoverListInputs skipped;
        skipped.sections = {CalendarReminderList{u"home"_qs, home, {}, twoFiles},
                            CalendarReminderList{u"work"_qs, work, {item(u"a"_qs, work)}, twoFiles}};
        QTest::newRow("files that cannot be read")
            << skipped << QStringList{u"h:Home"_qs, notRead, u"h:Work"_qs, notRead, u"a"_qs};

        // A read-only list among others says so above its rows; a read-only store says it once, above everything.
        const EKCalendarPtr shared = makeCalendar(u"shared"_qs, u"Shared"_qs);
        // A per-list write problem gives a note under every header of that calendar, before its
        // rows or before the all-completed placeholder.
        shared->setWriteProblem(FolderProblem{u"/store/shared"_qs, FolderProblem::Kind::notWritable, u"denied"_qs});
        const QString sharedReadOnly = u"problem:"_qs + folderProblemMessage(*shared->writeProblem());
        PopoverListInputs oneReadOnly;
        oneReadOnly.sections = {CalendarReminderList{u"shared"_qs, shared, {item(u"s"_qs, shared)}},
                                CalendarReminderList{u"empty"_qs, shared, {}}};
        QTest::newRow("a read-only list")
            << oneReadOnly << QStringList{u"h:Shared"_qs, sharedReadOnly, u"s"_qs, u"h:Shared"_qs, sharedReadOnly, allDone};
        const FolderProblem store{u"/store"_qs, FolderProblem::Kind::notWritable, u"denied"_qs};
        const QString storeReadOnly = u"problem:"_qs + folderProblemMessage(store);
        PopoverListInputs readOnly = oneReadOnly;
        // With the store read-only, one note leads everything and the per-list notes no longer
        // appear under the headers.
        readOnly.storeWriteProblem = store;
        QTest::newRow("a read-only store")
            << readOnly << QStringList{storeReadOnly, u"h:Shared"_qs, u"s"_qs, u"h:Shared"_qs, allDone};
        PopoverListInputs readOnlySearch = readOnly;
        // The store note still leads in search, above the search prompt.
        readOnlySearch.content = MainContent::search;
        QTest::newRow("a read-only store, searching")
            << readOnlySearch << QStringList{storeReadOnly, u"e:%1"_qs.arg(int(EmptyListType::noSearchQuery))};

        // Folders whose names are not UTF-8 hold no list: they are named above everything, with what to do.
        PopoverListInputs badNames = lists;
        badNames.sections = {lists.sections.first()};
        // U+FFFD stands in the names where the bytes were not UTF-8; the note naming them is
        // placed above everything, in the lists view and, below, in recent.
        badNames.listFoldersNotUtf8 = {u"/store/caf\ufffd"_qs, u"/store/\ufffd\ufffd"_qs};
        const QString namedFolders = u"problem:"_qs + listFoldersNotUtf8Message(badNames.listFoldersNotUtf8);
        QTest::newRow("list folders whose names are not UTF-8")
            << badNames << QStringList{namedFolders, u"h:Work"_qs, u"a"_qs, u"  a1"_qs};
        PopoverListInputs badNamesRecent = badNames;
        badNamesRecent.content = MainContent::recent;
        badNamesRecent.recentReminders = QList<ReminderItem>{item(u"r"_qs, work)};
        QTest::newRow("list folders whose names are not UTF-8, recent")
            << badNamesRecent << QStringList{namedFolders, u"h:"_qs + recent, u"r@"_qs};

        // No list chosen: said where the lists' sections would start, after the upcoming section and before a tag.
        PopoverListInputs noList = noneDue;
        // Built on noneDue, so the upcoming section with its placeholder comes first, then the
        // no-list entry, then the tag section.
        noList.noListChosen = true;
        noList.sections = {TagReminderList{Tag::fromName(u"Phone"_qs), {item(u"b"_qs, home)}}};
        QTest::newRow("no list chosen")
            << noList << QStringList{u"h:"_qs + today, noUpcoming, u"no list"_qs, u"h:# Phone"_qs, u"b"_qs};

        PopoverListInputs loadingRecent;
        // Recent reminders are left unset here, which gives the loading entry under the recent
        // header.
        loadingRecent.content = MainContent::recent;
        QTest::newRow("recent while loading") << loadingRecent << QStringList{u"h:"_qs + recent, u"loading"_qs};

        PopoverListInputs noRecent = loadingRecent;
        // An empty list, unlike an unset one, means loading is done and gives the no-recent
        // placeholder.
        noRecent.recentReminders = QList<ReminderItem>();
        QTest::newRow("no recent reminders")
            << noRecent << QStringList{u"h:"_qs + recent, u"e:%1"_qs.arg(int(EmptyListType::noRecentReminders))};

        PopoverListInputs noQuery;
        noQuery.content = MainContent::search;
        // With the query empty the prompt is shown and the stale results are ignored.
        noQuery.searchResults = QList<ReminderItem>{item(u"x"_qs, work)};
        QTest::newRow("empty query: the prompt, even with old results")
            << noQuery << QStringList{u"e:%1"_qs.arg(int(EmptyListType::noSearchQuery))};

        PopoverListInputs searching = noQuery;
        searching.searchText = u"x"_qs;
        // Query text with results reset means the search is still running, so only a loading entry
        // appears, with no header.
        searching.searchResults.reset();
        QTest::newRow("query without results yet") << searching << QStringList{u"loading"_qs};

        PopoverListInputs noMatch = searching;
        // Finished with nothing found gives the no-results placeholder.
        noMatch.searchResults = QList<ReminderItem>();
        QTest::newRow("no match") << noMatch << QStringList{u"e:%1"_qs.arg(int(EmptyListType::noSearchResults))};

        PopoverListInputs fullPopover;
        fullPopover.content = MainContent::noFilter;
        fullPopover.sections = lists.sections;
        // The noFilter view builds no entries at all, even with sections supplied.
        QTest::newRow("the empty-filter view has no list") << fullPopover << QStringList();
    }

    void shouldBuildSections()
    {
        QFETCH(PopoverListInputs, inputs);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(buildListEntries(inputs)), expected);
    }

    // The note of a list's unreadable files: how many, the first three by name and why, then how many more.
    void shouldNameTheFilesThatCannotBeRead_data()
    {
        using Reason = UnreadableItem::Reason;
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<UnreadableItem>>("items");
        QTest::addColumn<QString>("expected");
        // Whole-list expectations for unreadable files: the count line, up to three named files
        // each with its reason, then how many more.
        const QList<UnreadableItem> one{{u"a.ics"_qs, Reason::notReadable, u"Permission denied"_qs}};
        const QList<UnreadableItem> five{{u"a.ics"_qs, Reason::tooLarge, {}},
                                         {u"b.ics"_qs, Reason::severalReminders, {}},
                                         {u"c.ics"_qs, Reason::invalid, {}},
                                         {u"d.ics"_qs, Reason::invalid, {}},
                                         {u"e.ics"_qs, Reason::invalid, {}}};
        // Each reason ends its sentence before the next file's name, also one in the system's words.
        const QList<UnreadableItem> loopThenInvalid{
            {u"loop.ics"_qs, Reason::notReadable, u"Too many levels of symbolic links"_qs},
            {u"malformed.ics"_qs, Reason::invalid, {}}};
        QTest::newRow("one") << u"en"_qs << one
                             << u"1 reminder could not be read:\na.ics cannot be opened: Permission denied."_qs;
        QTest::newRow("a reason in the system's words, then another")
            << u"en"_qs << loopThenInvalid
            << u"2 reminders could not be read:\nloop.ics cannot be opened: Too many levels of symbolic links.\n"
               "malformed.ics is not a valid iCalendar file."_qs;
        QTest::newRow("a reason in the system's words, then another, German")
            << u"de"_qs << loopThenInvalid
            << u"2 Erinnerungen konnten nicht gelesen werden:\nloop.ics kann nicht geöffnet werden: Too many levels of "
               "symbolic links.\nmalformed.ics ist keine gültige iCalendar-Datei."_qs;
        // A reason from the system that already ends in a full stop does not get a second one.
        QTest::newRow("the system's words with their own full stop")
            << u"en"_qs << QList<UnreadableItem>{{u"a.ics"_qs, Reason::notReadable, u"Permission denied."_qs}}
            << u"1 reminder could not be read:\na.ics cannot be opened: Permission denied."_qs;
        // Five files: three are named and the other two are summed up as "and 2 more files".
        QTest::newRow("five") << u"en"_qs << five
                              << u"5 reminders could not be read:\na.ics is larger than 1 MiB.\n"
                                 "b.ics holds more than one reminder.\nc.ics is not a valid iCalendar file.\n"
                                 "and 2 more files."_qs;
        QTest::newRow("German") << u"de"_qs << five.mid(0, 4)
                                << u"4 Erinnerungen konnten nicht gelesen werden:\na.ics ist größer als 1 MiB.\n"
                                   "b.ics enthält mehr als eine Erinnerung.\nc.ics ist keine gültige iCalendar-Datei.\n"
                                   "und 1 weitere Datei."_qs;
    }
    void shouldNameTheFilesThatCannotBeRead()
    {
        QFETCH(QString, language);
        QFETCH(QList<UnreadableItem>, items);
        QFETCH(QString, expected);
        // Same language setup and guarded reset as in shouldNameTheFolderAndTheCause().
        Locale::setCurrentForTesting(language);
        const auto restore = qScopeGuard([] { Locale::setCurrentForTesting({}); });
        QString message = unreadableItemsMessage(items);
        // File names are set apart from the sentence around them.
        QCOMPARE(message.count(QChar(0x2068)), std::min<qsizetype>(items.size(), 3));
        // Both isolate marks, U+2068 and its closing U+2069, are stripped so the rest can be
        // compared as plain text.
        QCOMPARE(message.remove(QChar(0x2068)).remove(QChar(0x2069)), expected);
    }

    void shouldPageLongLists_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("displayCount");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("showMore");
        // displayCount is the row limit, starting at 50 and 100 after one "show more" click; 51
        // items at 50 give 50 rows and a more entry, 120 at 100 give 100 rows and a more entry.
        QTest::newRow("49") << 49 << 50 << 49 << false;
        QTest::newRow("exactly 50") << 50 << 50 << 50 << false;
        QTest::newRow("51") << 51 << 50 << 50 << true;
        QTest::newRow("51 after one click") << 51 << 100 << 51 << false;
        QTest::newRow("120 after one click") << 120 << 100 << 100 << true;
    }

    void shouldPageLongLists()
    {
        QFETCH(int, count);
        QFETCH(int, displayCount);
        QFETCH(int, rows);
        QFETCH(bool, showMore);
        const QList<ReminderItem> items = many(count, makeCalendar(u"l"_qs, u"L"_qs));
        // Paging is checked the same way in recent and search; the query text is non-empty so
        // search shows the results instead of the prompt.
        for (const MainContent content : {MainContent::recent, MainContent::search}) {
            PopoverListInputs inputs;
            inputs.content = content;
            inputs.searchText = u"r"_qs;
            inputs.recentReminders = items;
            inputs.searchResults = items;
            inputs.displayCount = displayCount;
            const QList<ListEntry> entries = buildListEntries(inputs);
            const auto rowCount = std::count_if(entries.cbegin(), entries.cend(),
                                                [](const ListEntry &e) { return e.kind == ListEntry::Kind::row; });
            QCOMPARE(rowCount, rows);
            QCOMPARE(entries.last().kind == ListEntry::Kind::showMore, showMore);
            // The last row, just before the more entry when there is one, shows its list name, as
            // rows in these views do.
            QVERIFY(entries.at(entries.size() - (showMore ? 2 : 1)).showCalendarTitle);
        }
    }

    void shouldKeepEntryKeysAcrossRebuilds()
    {
        const EKCalendarPtr work = makeCalendar(u"work"_qs, u"Work"_qs);
        PopoverListInputs inputs;
        inputs.showUpcomingReminders = true;
        inputs.upcomingReminders = {item(u"a"_qs, work)};
        inputs.sections = {CalendarReminderList{u"work"_qs, work, {item(u"a"_qs, work)}}};
        // The second build gets freshly made section values that are equal to the first, and every
        // key must match position by position.
        const QList<ListEntry> first = buildListEntries(inputs);
        inputs.sections = {CalendarReminderList{u"work"_qs, work, {item(u"a"_qs, work)}}};
        const QList<ListEntry> second = buildListEntries(inputs);
        QStringList keys;
        for (qsizetype i = 0; i < first.size(); ++i) {
            QCOMPARE(first.at(i).key(), second.at(i).key());
            keys << first.at(i).key();
        }
        // The same reminder in the upcoming section and in its list is two rows.
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());

        // One UID in files of two lists (a sync leaves them so) is two rows in every section, search results too.
        const EKCalendarPtr home = makeCalendar(u"home"_qs, u"Home"_qs);
        // Two reminders with the same uid in different calendars must still get distinct row keys,
        // both in upcoming plus tag sections and in search results.
        const QList<ReminderItem> twins{item(u"twin"_qs, work), item(u"twin"_qs, home)};
        inputs.upcomingReminders = twins;
        inputs.sections = {TagReminderList{Tag::fromName(u"errand"_qs), twins}};
        PopoverListInputs search;
        search.content = MainContent::search;
        search.searchText = u"twin"_qs;
        search.searchResults = twins;
        for (const PopoverListInputs &shown : {inputs, search}) {
            QStringList rowKeys;
            for (const ListEntry &entry : buildListEntries(shown))
                if (entry.kind == ListEntry::Kind::row)
                    rowKeys << entry.key();
            QCOMPARE(QSet<QString>(rowKeys.cbegin(), rowKeys.cend()).size(), rowKeys.size());
        }
    }
};

NVL_TEST_MAIN(PopoverContentModelTest)
#include "tst_popovercontentmodel.moc"
