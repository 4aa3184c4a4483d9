/*
 * Builds two settings pages, each as sections of rows that read and write the one UserPreferences
 * object they are given. Every row is added with a key and a pair of lambdas: one reads the
 * current value from the preferences, the other writes a changed value back. Pickers list every
 * enum case in the order of RawValues<...>::cases, store the case as its int, and cast the int
 * back on write. The two anonymous helpers turn an enum case into the localized keys for its
 * picker title and, for sorting, its explanatory note. Each constructor adds its rows first and
 * calls refreshOnAnySignal on the preferences last.
 */
#include "settings/tabs/SectionsSettingsTab.h"

#include "data/Localization.h"
#include "data/UserPreferences.h"

#include <QCheckBox>

namespace {

// ReminderInterval::all, and any value the switch does not list (for example, an int cast back by
// the picker that matches no case), falls through to the "all" title.
LocalizedKey intervalTitle(ReminderInterval interval)
{
    switch (interval) {
    case ReminderInterval::due: return LocalizedKey::upcomingRemindersDueFilterOption;
    case ReminderInterval::today: return LocalizedKey::upcomingRemindersTodayFilterOption;
    case ReminderInterval::week: return LocalizedKey::upcomingRemindersInAWeekFilterOption;
    case ReminderInterval::month: return LocalizedKey::upcomingRemindersInAMonthFilterOption;
    case ReminderInterval::all: break;
    }
    return LocalizedKey::upcomingRemindersAllFilterOption;
}

// Returns the title for the picker entry as first and the explanatory note as second. oldestFirst,
// and any unlisted value, gets the oldest-first pair.
std::pair<LocalizedKey, LocalizedKey> sortingTitleAndNote(NvlSortingOrder order)
{
    switch (order) {
    case NvlSortingOrder::defaultOrder:
        return {LocalizedKey::reminderSortingDefaultOrderOption, LocalizedKey::reminderSortingDefaultOrderNote};
    case NvlSortingOrder::newestFirst:
        return {LocalizedKey::reminderSortingNewestFirstOption, LocalizedKey::reminderSortingNewestFirstNote};
    case NvlSortingOrder::oldestFirst: break;
    }
    return {LocalizedKey::reminderSortingOldestFirstOption, LocalizedKey::reminderSortingOldestFirstNote};
}

} // namespace

SectionsSettingsTab::SectionsSettingsTab(UserPreferences &preferences, QWidget *parent)
    : SettingsPage(parent)
{
    // The lambdas capture this raw pointer rather than the reference, so the preferences object
    // must outlive the page and every lambda it holds.
    UserPreferences *p = &preferences;

    SettingsSection *upcoming = addSection(text(LocalizedKey::upcomingRemindersSettingsLabel));
    addPicker(
        upcoming, u"upcomingInterval"_qs,
        [] {
            QList<PickerEntry> entries;
            // Only the enum value is used; the raw value in each pair is ignored. Each entry's
            // data is int(interval), which the setter below turns back with
            // ReminderInterval(v.toInt()).
            for (const auto &[interval, raw] : RawValues<ReminderInterval>::cases) {
                Q_UNUSED(raw)
                entries.append({nvlLocalized(intervalTitle(interval)), int(interval)});
            }
            return entries;
        },
        [p] { return int(p->upcomingRemindersInterval()); },
        [p](const QVariant &v) { p->setUpcomingRemindersInterval(ReminderInterval(v.toInt())); });
    addToggle(upcoming, u"showUpcoming"_qs, text(LocalizedKey::showUpcomingRemindersSettingsOption),
              [p] { return p->showUpcomingReminders(); }, [p](bool on) { p->setShowUpcomingReminders(on); });
    addToggle(upcoming, u"showUpcomingListName"_qs, text(LocalizedKey::showUpcomingReminderListNameOption),
              [p] { return p->showUpcomingReminderListName(); },
              [p](bool on) { p->setShowUpcomingReminderListName(on); });
    // The checkbox pointer is kept so the refresh below can set its icon after the row exists.
    QCheckBox *filterUpcoming =
        addToggle(upcoming, u"filterUpcoming"_qs, text(LocalizedKey::filterUpcomingRemindersByCalendarOption),
                  [p] { return p->filterUpcomingRemindersByCalendar(); },
                  [p](bool on) { p->setFilterUpcomingRemindersByCalendar(on); });
    addDivider();

    SettingsSection *tags = addSection(text(LocalizedKey::tagRemindersSettingsLabel));
    addToggle(tags, u"showTagsBeforeLists"_qs, text(LocalizedKey::showTagsBeforeCalendarsOption),
              [p] { return p->showTagsBeforeCalendars(); }, [p](bool on) { p->setShowTagsBeforeCalendars(on); });
    QCheckBox *filterTags =
        addToggle(tags, u"filterTagReminders"_qs, text(LocalizedKey::filterTagRemindersByCalendarOption),
                  [p] { return p->filterTagRemindersByCalendar(); },
                  [p](bool on) { p->setFilterTagRemindersByCalendar(on); });
    // Beside the toggles that follow the list filter, the filter button's own symbol.
    onRefresh([this, filterUpcoming, filterTags] {
        // The symbol is tinted inside the refresh, not once in the constructor, so it takes
        // whatever WindowText colour the palette has each time the refresh runs. One icon is
        // shared by both checkboxes.
        const QIcon symbol = tintedIcon(symbolIcon(NvlSymbol::filterCircle), palette().color(QPalette::WindowText));
        filterUpcoming->setIcon(symbol);
        filterTags->setIcon(symbol);
    });
    addDivider();

    SettingsSection *sorting = addSection(text(LocalizedKey::reminderSortingSettingsLabel));
    addPicker(
        sorting, u"sortingOrder"_qs,
        [] {
            QList<PickerEntry> entries;
            // Same scheme as the interval picker: the entry shows the first key of
            // sortingTitleAndNote and stores int(order).
            for (const auto &[order, raw] : RawValues<NvlSortingOrder>::cases) {
                Q_UNUSED(raw)
                entries.append({nvlLocalized(sortingTitleAndNote(order).first), int(order)});
            }
            return entries;
        },
        [p] { return int(p->reminderSortingOrder()); },
        [p](const QVariant &v) { p->setReminderSortingOrder(NvlSortingOrder(v.toInt())); });
    // The note's text is read through a lambda that asks for the current sorting order each time,
    // so it shows the note for whichever order is selected; for newestFirst it shows
    // reminderSortingNewestFirstNote.
    addNote(sorting, u"sortingOrderNote"_qs,
            [p] { return nvlLocalized(sortingTitleAndNote(p->reminderSortingOrder()).second); });
    addToggle(sorting, u"dueDateOnTop"_qs, text(LocalizedKey::reminderSortingDueDateOnTopOption),
              [p] { return p->showRemindersWithDueDateOnTop(); },
              [p](bool on) { p->setShowRemindersWithDueDateOnTop(on); });
    addNote(sorting, u"dueDateOnTopNote"_qs, text(LocalizedKey::reminderSortingDueDateOnTopNote), 20);
    addToggle(sorting, u"sortByFlagAndPriority"_qs, text(LocalizedKey::reminderSortingByFlagAndPriorityOption),
              [p] { return p->sortRemindersByFlagAndPriority(); },
              [p](bool on) { p->setSortRemindersByFlagAndPriority(on); });
    form()->addStretch();

    // Called after every row has been added, with the same preferences object the lambdas read.
    refreshOnAnySignal(&preferences);
}

// Built the same way as SectionsSettingsTab: three sections of toggles and fixed notes, each
// toggle bound through a read lambda and a write lambda on the captured pointer.
ReminderSettingsTab::ReminderSettingsTab(UserPreferences &preferences, QWidget *parent)
    : SettingsPage(parent)
{
    UserPreferences *p = &preferences;

    SettingsSection *newReminder = addSection(text(LocalizedKey::newReminderSettingsLabel));
    addToggle(newReminder, u"autoSuggestToday"_qs, text(LocalizedKey::newReminderAutoSuggestTodayOption),
              [p] { return p->autoSuggestToday(); }, [p](bool on) { p->setAutoSuggestToday(on); });
    addToggle(newReminder, u"closePopoverAfterCreating"_qs, text(LocalizedKey::newReminderClosePopoverOption),
              [p] { return p->closePopoverAfterCreatingReminder(); },
              [p](bool on) { p->setClosePopoverAfterCreatingReminder(on); });
    addNote(newReminder, u"closePopoverNote"_qs, text(LocalizedKey::newReminderClosePopoverNote), 20);
    addDivider();

    SettingsSection *display = addSection(text(LocalizedKey::reminderDisplaySettingsLabel));
    addToggle(display, u"showNotes"_qs, text(LocalizedKey::showNotesInReminderItemOption),
              [p] { return p->showNotesInReminderItem(); }, [p](bool on) { p->setShowNotesInReminderItem(on); });
    addNote(display, u"showNotesNote"_qs, text(LocalizedKey::showNotesInReminderItemNote), 20);
    addToggle(display, u"showLinks"_qs, text(LocalizedKey::showExternalLinksInReminderItemOption),
              [p] { return p->showExternalLinksInReminderItem(); },
              [p](bool on) { p->setShowExternalLinksInReminderItem(on); });
    addNote(display, u"showLinksNote"_qs, text(LocalizedKey::showExternalLinksInReminderItemNote), 20);
    addDivider();

    SettingsSection *completion = addSection(text(LocalizedKey::completionSettingsLabel));
    addToggle(completion, u"completionAnimation"_qs, text(LocalizedKey::completionAnimationSettingsOption),
              [p] { return p->completionAnimationEnabled(); }, [p](bool on) { p->setCompletionAnimationEnabled(on); });
    addNote(completion, u"completionAnimationNote"_qs, text(LocalizedKey::completionAnimationSettingsNote), 20);
    form()->addStretch();

    // Again called last, once all rows are in place.
    refreshOnAnySignal(&preferences);
}
