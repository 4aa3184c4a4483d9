/*
 * Decides which view fills the popover and flattens the search, recent or lists view into
 * ListEntry lines for the scrolling list. chooseMainContent picks the view by a fixed priority.
 * buildListEntries then emits any store-wide problems first, then each section's header, its
 * messages and its reminder rows. Rows are added recursively, so subtasks follow their parent. The
 * search and recent lists are cut to the displayCount of the inputs. The remaining helpers turn
 * enum cases and folder paths into localized text.
 */
#include "popover/PopoverContentModel.h"

#include "data/Localization.h"
#include "data/TextUtilities.h"

namespace {

// Title colours of the upcoming and recent sections and of the tag sections.
const QColor sectionRed(0xff, 0x3b, 0x30);
const QColor tagPurple(0xaf, 0x52, 0xde);

// Each builder fills only the fields its kind uses; the rest keep ListEntry's defaults.
ListEntry header(const QString &sectionId, SectionHeader value)
{
    ListEntry entry;
    entry.kind = ListEntry::Kind::header;
    entry.sectionId = sectionId;
    entry.header = std::move(value);
    return entry;
}

ListEntry empty(const QString &sectionId, EmptyListType type)
{
    ListEntry entry;
    entry.kind = ListEntry::Kind::empty;
    entry.sectionId = sectionId;
    entry.emptyList = type;
    return entry;
}

ListEntry withMessage(ListEntry::Kind kind, const QString &sectionId, const QString &message)
{
    ListEntry entry;
    entry.kind = kind;
    entry.sectionId = sectionId;
    entry.message = message;
    return entry;
}

// A reminder without a list draws nothing, its subtasks included.
void appendRows(QList<ListEntry> &entries, const QString &sectionId, const ReminderItem &item, bool showCalendarTitle)
{
    if (!item.reminder || !item.reminder->calendar())
        return;
    ListEntry entry;
    entry.kind = ListEntry::Kind::row;
    entry.sectionId = sectionId;
    entry.item = item;
    entry.showCalendarTitle = showCalendarTitle;
    entries << entry;
    // Children reuse the parent's section id and never show the list title. The recursion follows
    // subtasks to any depth.
    for (const ReminderItem &child : item.childReminders)
        appendRows(entries, sectionId, child, false);
}

void appendPaged(QList<ListEntry> &entries, const QString &sectionId, const QList<ReminderItem> &items,
                 int displayCount, EmptyListType whenEmpty)
{
    if (items.isEmpty())
        entries << empty(sectionId, whenEmpty);
    // A negative displayCount counts as 0, and one larger than the list counts as its size. Only
    // top-level items count toward the page; their subtasks come on top. Example: 120 items with
    // displayCount 50 show items 0 to 49 plus a show-more entry, and with 150 they show all 120
    // and no button.
    const qsizetype shown = std::min<qsizetype>(std::max(displayCount, 0), items.size());
    for (qsizetype i = 0; i < shown; ++i)
        appendRows(entries, sectionId, items.at(i), true);
    if (displayCount < items.size()) {
        ListEntry more;
        more.kind = ListEntry::Kind::showMore;
        more.sectionId = sectionId;
        entries << more;
    }
}

} // namespace

// Each test returns at once, so the order of the ifs is the priority. Example: no calendars with
// search open gives noLists. Calendars, no search, no recent and no filter give noFilter.
MainContent chooseMainContent(bool hasCalendars, bool showingSearch, bool showingRecent, bool atLeastOneFilter)
{
    if (!hasCalendars)
        return MainContent::noLists;
    if (showingSearch)
        return MainContent::search;
    if (showingRecent)
        return MainContent::recent;
    return atLeastOneFilter ? MainContent::lists : MainContent::noFilter;
}

MainContent chooseMainContent(const std::optional<FolderProblem> &storeProblem, bool hasCalendars, bool showingSearch,
                              bool showingRecent, bool atLeastOneFilter)
{
    if (storeProblem)
        return MainContent::storeProblem;
    return chooseMainContent(hasCalendars, showingSearch, showingRecent, atLeastOneFilter);
}

QString emptyListMessage(EmptyListType type)
{
    switch (type) {
    case EmptyListType::allItemsCompleted: return nvlLocalized(LocalizedKey::emptyListAllItemsCompletedMessage);
    case EmptyListType::noUpcomingReminders: return nvlLocalized(LocalizedKey::emptyListNoUpcomingRemindersMessage);
    case EmptyListType::noRecentReminders: return nvlLocalized(LocalizedKey::emptyListNoRecentRemindersMessage);
    case EmptyListType::noSearchQuery: return nvlLocalized(LocalizedKey::emptyListSearchNoQueryMessage);
    case EmptyListType::noSearchResults: return nvlLocalized(LocalizedKey::emptyListSearchNoResultsMessage);
    }
    return {};
}

QString ListEntry::key() const
{
    // Each kind has its own prefix, so a header and the empty line of the same section never share
    // a key. A row adds its item's rowKey, and a row without an item ends in an empty part.
    switch (kind) {
    case Kind::header: return u"h:"_qs + sectionId;
    case Kind::row: return u"r:"_qs + sectionId + u':' + (item ? item->rowKey() : QString());
    case Kind::empty: return u"e:"_qs + sectionId;
    case Kind::loading: return u"l:"_qs + sectionId;
    case Kind::problem: return u"p:"_qs + sectionId;
    case Kind::unreadable: return u"u:"_qs + sectionId;
    case Kind::noListChosen: return u"n:"_qs + sectionId;
    case Kind::showMore: return u"m:"_qs + sectionId;
    }
    return {};
}

QString upcomingSectionTitle(ReminderInterval interval)
{
    switch (interval) {
    case ReminderInterval::due: return nvlLocalized(LocalizedKey::upcomingRemindersDueSectionTitle);
    case ReminderInterval::today: return nvlLocalized(LocalizedKey::upcomingRemindersTodaySectionTitle);
    case ReminderInterval::week: return nvlLocalized(LocalizedKey::upcomingRemindersInAWeekSectionTitle);
    case ReminderInterval::month: return nvlLocalized(LocalizedKey::upcomingRemindersInAMonthSectionTitle);
    case ReminderInterval::all: return nvlLocalized(LocalizedKey::upcomingRemindersScheduledSectionTitle);
    }
    return {};
}

QString listFoldersNotUtf8Message(const QStringList &paths)
{
    // Each path goes through isolatedUserText before it is placed in the localized sentence, one
    // line per path.
    QStringList lines;
    for (const QString &path : paths)
        lines << nvlLocalized(LocalizedKey::listFolderNameNotUtf8Message, {isolatedUserText(path)});
    return lines.join(u'\n');
}

QString savedOutOfSightMessage(const QString &listTitle)
{
    return nvlLocalized(LocalizedKey::newReminderSavedOutOfSightMessage, {isolatedUserText(withoutNul(listTitle))});
}

QList<ListEntry> buildListEntries(const PopoverListInputs &in)
{
    QList<ListEntry> entries;
    // Store-wide notices appear only in the three list views. The other views add nothing here, so
    // their list comes back empty.
    const bool listed = in.content == MainContent::search || in.content == MainContent::recent
                        || in.content == MainContent::lists;
    // The store write problem and the non-UTF-8 folders each become one problem entry, with fixed
    // section ids, ahead of every section.
    if (listed && in.storeWriteProblem)
        entries << withMessage(ListEntry::Kind::problem, u"store"_qs, folderProblemMessage(*in.storeWriteProblem));
    if (listed && !in.listFoldersNotUtf8.isEmpty())
        entries << withMessage(ListEntry::Kind::problem, u"folders"_qs, listFoldersNotUtf8Message(in.listFoldersNotUtf8));
    switch (in.content) {
    case MainContent::storeProblem:
    case MainContent::noLists:
    case MainContent::noFilter:
        break;
    case MainContent::search: {
        const QString id = u"search"_qs;
        // An empty query shows the prompt. No result list yet means the search is still loading.
        // An empty result list goes through appendPaged, which shows noSearchResults.
        if (in.searchText.isEmpty())
            entries << empty(id, EmptyListType::noSearchQuery);
        else if (!in.searchResults)
            entries << withMessage(ListEntry::Kind::loading, id, nvlLocalized(LocalizedKey::searchRemindersLoadingMessage));
        else
            appendPaged(entries, id, *in.searchResults, in.displayCount, EmptyListType::noSearchResults);
        break;
    }
    case MainContent::recent: {
        const QString id = u"recent"_qs;
        // The recent header comes first even while loading, and it is the only header built with a
        // symbol here.
        entries << header(id, {nvlLocalized(LocalizedKey::recentRemindersSectionTitle), sectionRed, false, {},
                               NvlSymbol::recentReminders});
        if (!in.recentReminders)
            entries << withMessage(ListEntry::Kind::loading, id, nvlLocalized(LocalizedKey::recentRemindersLoadingMessage));
        else
            appendPaged(entries, id, *in.recentReminders, in.displayCount, EmptyListType::noRecentReminders);
        break;
    }
    case MainContent::lists: {
        // Upcoming rows are not paged: every item is appended, with the list name shown only when
        // that setting is on.
        if (in.showUpcomingReminders) {
            const QString id = u"upcoming"_qs;
            // The help text is filled only when the filter icon shows, so an unfiltered header
            // carries an empty help.
            SectionHeader title{upcomingSectionTitle(in.upcomingInterval), sectionRed, in.filterUpcomingByCalendar, {}};
            if (title.showsFilterIcon)
                title.filterHelp = nvlLocalized(LocalizedKey::upcomingRemindersFilterByCalendarEnabledHelp);
            entries << header(id, title);
            if (in.upcomingReminders.isEmpty())
                entries << empty(id, EmptyListType::noUpcomingReminders);
            for (const ReminderItem &item : in.upcomingReminders)
                appendRows(entries, id, item, in.showUpcomingReminderListName);
        }
        // The no-list-chosen line goes after the upcoming section and before the list sections.
        if (in.noListChosen)
            entries << withMessage(ListEntry::Kind::noListChosen, u"filter"_qs,
                                   nvlLocalized(LocalizedKey::noListChosenMessage));
        for (const ReminderListSection &section : in.sections) {
            const QString id = section.id();
            SectionHeader title;
            // A section that is neither a tag nor a calendar keeps a default header with an empty
            // title.
            if (const TagReminderList *tag = section.tag()) {
                title = {u"# "_qs + tag->tag.name, tagPurple, in.filterTagsByCalendar, {}};
                if (title.showsFilterIcon)
                    title.filterHelp = nvlLocalized(LocalizedKey::tagRemindersFilterByCalendarEnabledHelp);
            } else if (const CalendarReminderList *list = section.calendar()) {
                const QColor color = list->calendar ? list->calendar->color() : QColor();
                // A calendar without a valid colour falls back to EKCalendar::defaultColor, and a
                // missing calendar gives an empty title.
                title = {list->calendar ? list->calendar->title() : QString(),
                         color.isValid() ? color : EKCalendar::defaultColor(), false, {}};
            }
            entries << header(id, title);
            const CalendarReminderList *list = section.calendar();
            const EKCalendar *calendar = list ? list->calendar.get() : nullptr;
            // A list whose folder cannot be read has nothing more to say; one read-only list among others says it
            // is (a read-only store says so once, above); files that cannot be read are named in place of "all
            // completed".
            if (calendar && calendar->folderProblem()) {
                entries << withMessage(ListEntry::Kind::problem, id, folderProblemMessage(*calendar->folderProblem()));
            } else {
                if (calendar && calendar->writeProblem() && !in.storeWriteProblem)
                    entries << withMessage(ListEntry::Kind::problem, id,
                                           folderProblemMessage(*calendar->writeProblem()));
                if (list && !list->unreadable.isEmpty()) {
                    entries << withMessage(ListEntry::Kind::unreadable, id, unreadableItemsMessage(list->unreadable));
                    // withMessage fills only the message, so the item list is set afterwards on
                    // the entry just appended.
                    entries.last().unreadable = list->unreadable;
                } else if (section.reminders().isEmpty())
                    entries << empty(id, EmptyListType::allItemsCompleted);
            }
            // Rows are appended even after a problem or unreadable line. They pass false for the
            // list title, since the header already names the list.
            for (const ReminderItem &item : section.reminders())
                appendRows(entries, id, item, false);
        }
        break;
    }
    }
    return entries;
}
