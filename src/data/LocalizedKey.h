/*
 * Declares every interface text key once, in an X-macro list, and expands that list twice. The
 * first expansion makes the LocalizedKey enumerators and the second a parallel array of their
 * names as UTF-16 string views. Both expansions walk the same list in the same order, so a key's
 * underlying value is also the index of its name. keyName relies on that index, and Localization
 * turns the name into the message identifier it looks up in the translation tables.
 * localizedKeyCount comes from the name array, and a compile-time check keeps it within what the
 * one-byte underlying type can hold.
 */
#pragma once

#include <QString>
#include <QtGlobal>

#include <iterator>
#include <string_view>

// Every text of the interface, by key. A key's string is its case name; the texts live in the translation
// tables (resources/translations), one message per key.
#define NVL_LOCALIZED_KEYS(X) \
    X(newReminderSettingsLabel) \
    X(newReminderAutoSuggestTodayOption) \
    X(newReminderClosePopoverOption) \
    X(newReminderClosePopoverNote) \
    X(remindersOptionsButtonHelp) \
    X(editReminderButton) \
    X(editReminderTitleTextFieldPlaceholder) \
    X(editReminderExternalLinksEmptyMessage) \
    X(editReminderExternalLinksViewOnlyLabel) \
    X(editReminderNotesTextFieldPlaceholder) \
    X(editReminderTagsTextFieldPlaceholder) \
    X(newReminderAddDateButton) \
    X(newReminderAddTimeButton) \
    X(changeReminderListMenuOption) \
    X(changeReminderDueDateMenuOption) \
    X(editReminderDueDateTodayOption) \
    X(editReminderDueDateTomorrowOption) \
    X(editReminderDueDateThisWeekendOption) \
    X(editReminderDueDateNextWeekOption) \
    X(editReminderDueDateNoneOption) \
    X(changeReminderPriorityMenuOption) \
    X(editReminderPriorityLowOption) \
    X(editReminderPriorityMediumOption) \
    X(editReminderPriorityHighOption) \
    X(editReminderPriorityNoneOption) \
    X(editReminderFlaggedOption) \
    X(editReminderUrgentOption) \
    X(removeReminderButton) \
    X(removeReminderAlertTitle) \
    X(removeReminderAlertMessage) \
    X(removeReminderAlertConfirmButton) \
    X(removeReminderAlertCancelButton) \
    X(removeReminderWithSubtasksAlertMessage) \
    X(reminderSaveFailedAlertTitle) \
    X(reminderRemoveFailedAlertTitle) \
    X(emptyListNoCalendarsTitle) \
    X(emptyListNoCalendarsMessage) \
    X(emptyListAllItemsCompletedMessage) \
    X(emptyListNoRemindersFilterTitle) \
    X(emptyListNoRemindersFilterMessage) \
    X(emptyListNoUpcomingRemindersMessage) \
    X(emptyListNoRecentRemindersMessage) \
    X(upcomingRemindersButton) \
    X(upcomingRemindersSettingsLabel) \
    X(remindersFilterSelectionHelp) \
    X(recentRemindersButtonHelp) \
    X(recentRemindersSectionTitle) \
    X(showMoreRemindersButton) \
    X(recentRemindersLoadingMessage) \
    X(updateAvailableNoticeButton) \
    X(launchAtLoginOption) \
    X(launchAtLoginApprovalRequiredNote) \
    X(launchAtLoginUnavailableNote) \
    X(openLoginItemsSettingsButton) \
    X(appAppearanceReduceTransparencyOption) \
    X(appColorSchemeSettingsLabel) \
    X(appAppearanceColorSystemModeOption) \
    X(appAppearanceColorLightModeOption) \
    X(appAppearanceColorDarkModeOption) \
    X(menuBarIconSettingsLabel) \
    X(menuBarCounterSettingsLabel) \
    X(filterMenuBarContentByCalendarOption) \
    X(hideMenuBarIconWhenContentIsShownOption) \
    X(showMenuBarDueCountOption) \
    X(showMenuBarTodayCountOption) \
    X(showMenuBarAllRemindersCountOption) \
    X(showMenuBarNoCountOption) \
    X(reloadRemindersDataButton) \
    X(appAboutButton) \
    X(appQuitButton) \
    X(appSettingsButton) \
    X(settingsButtonHelp) \
    X(appVersionDescription) \
    X(nuvoletAppAboutDescription) \
    X(seeMoreOnGitHubButton) \
    X(checkForUpdatesButton) \
    X(updateAvailableAlertTitle) \
    X(updateAvailableAlertMessage) \
    X(upToDateAlertTitle) \
    X(upToDateAlertMessage) \
    X(openAppStoreButton) \
    X(updateLaterButton) \
    X(keyboardShortcutEnableOpenShortcutOption) \
    X(keyboardShortcutRestoreDefaultButton) \
    X(keyboardSmartTypingSettingsLabel) \
    X(keyboardSmartTypingNote) \
    X(keyboardSmartTypingDateDescription) \
    X(keyboardSmartTypingListDescription) \
    X(keyboardSmartTypingPriorityDescription) \
    X(keyboardSmartTypingFlagDescription) \
    X(keyboardSmartTypingUrgentDescription) \
    X(keyboardSmartTypingTagDescription) \
    X(upcomingRemindersDueFilterOption) \
    X(upcomingRemindersTodayFilterOption) \
    X(upcomingRemindersInAWeekFilterOption) \
    X(upcomingRemindersInAMonthFilterOption) \
    X(upcomingRemindersAllFilterOption) \
    X(upcomingRemindersNoneFilterOption) \
    X(upcomingRemindersDueSectionTitle) \
    X(upcomingRemindersTodaySectionTitle) \
    X(upcomingRemindersInAWeekSectionTitle) \
    X(upcomingRemindersInAMonthSectionTitle) \
    X(upcomingRemindersScheduledSectionTitle) \
    X(upcomingRemindersFilterByCalendarEnabledHelp) \
    X(filterUpcomingRemindersByCalendarOption) \
    X(appNoRemindersAccessAlertMessage) \
    X(appNoRemindersAccessAlertReasonDescription) \
    X(appNoRemindersAccessAlertActionDescription) \
    X(openSystemPreferencesButton) \
    X(openAppleRemindersButton) \
    X(okButton) \
    X(preferredLanguageSettingsLabel) \
    X(preferredLanguageSystemSettingsOption) \
    X(reminderRecurrenceDailyLabel) \
    X(reminderRecurrenceWeeklyLabel) \
    X(reminderRecurrenceMonthlyLabel) \
    X(reminderRecurrenceYearlyLabel) \
    X(reminderRecurrenceNoneLabel) \
    X(reminderRecurrenceCustomLabel) \
    X(reminderRecurrenceCustomNote) \
    X(copyReminderButton) \
    X(copiedToastMessage) \
    X(nothingToCopyToastMessage) \
    X(reminderEditPopoverSaveButton) \
    X(newReminderButtonHelp) \
    X(copyPreviewSettingsLabel) \
    X(copyPropertiesSettingsLabel) \
    X(copyPropertiesSettingsNote) \
    X(copyIncludePropertyNamesOption) \
    X(copyNoPropertiesSelectedNote) \
    X(copyPropertyTitle) \
    X(copyPropertyNotes) \
    X(copyPropertyDate) \
    X(copyPropertyPriority) \
    X(copyPropertyList) \
    X(copyPropertyUrl) \
    X(copyPropertyTags) \
    X(copyPropertyEnabledAccessibilityValue) \
    X(copyPropertyDisabledAccessibilityValue) \
    X(movePropertyUpAccessibilityLabel) \
    X(movePropertyDownAccessibilityLabel) \
    X(copySampleTitle) \
    X(copySampleNotes) \
    X(copySampleList) \
    X(copySampleTags) \
    X(showUpcomingRemindersSettingsOption) \
    X(reminderDisplaySettingsLabel) \
    X(showExternalLinksInReminderItemOption) \
    X(showExternalLinksInReminderItemNote) \
    X(showNotesInReminderItemOption) \
    X(showNotesInReminderItemNote) \
    X(completionSettingsLabel) \
    X(completionAnimationSettingsOption) \
    X(completionAnimationSettingsNote) \
    X(showUpcomingReminderListNameOption) \
    X(dragToResizeHelp) \
    X(popoverSizeSettingsLabel) \
    X(popoverSizeResetToDefaultButton) \
    X(reminderSortingSettingsLabel) \
    X(reminderSortingDueDateOnTopOption) \
    X(reminderSortingDueDateOnTopNote) \
    X(reminderSortingByFlagAndPriorityOption) \
    X(reminderSortingDefaultOrderOption) \
    X(reminderSortingDefaultOrderNote) \
    X(reminderSortingNewestFirstOption) \
    X(reminderSortingNewestFirstNote) \
    X(reminderSortingOldestFirstOption) \
    X(reminderSortingOldestFirstNote) \
    X(timeFormatSettingsLabel) \
    X(timeFormat12HourOption) \
    X(timeFormat24HourOption) \
    X(generalSettingsTab) \
    X(menuBarSettingsTab) \
    X(sectionsSettingsTab) \
    X(remindersSettingsTab) \
    X(copySettingsTab) \
    X(keyboardSettingsTab) \
    X(aboutSettingsTab) \
    X(searchRemindersButtonHelp) \
    X(searchRemindersPlaceholder) \
    X(searchRemindersLoadingMessage) \
    X(emptyListSearchNoQueryMessage) \
    X(emptyListSearchNoResultsMessage) \
    X(menuBarPreviewSettingsLabel) \
    X(menuBarPreviewEnableOption) \
    X(menuBarPreviewTimeAheadLabel) \
    X(menuBarPreviewTimeAheadAtTimeOption) \
    X(menuBarPreviewTimeAheadMinOption) \
    X(menuBarPreviewTimeAheadHourOption) \
    X(menuBarPreviewMaxLengthLabel) \
    X(hideCounterWhenPreviewShownOption) \
    X(menuBarPreviewGracePeriodNote) \
    X(menuBarPreviewNowPrefix) \
    X(menuBarPreviewShowTodayOption) \
    X(menuBarPreviewTodayPrefix) \
    X(tagRemindersSettingsLabel) \
    X(showTagsBeforeCalendarsOption) \
    X(filterTagRemindersByCalendarOption) \
    X(tagRemindersFilterByCalendarEnabledHelp)

// The enumerators take the values 0, 1, 2 and so on in list order. Example:
// newReminderSettingsLabel is 0, newReminderAutoSuggestTodayOption is 1, and each later line is
// one more.
enum class LocalizedKey : quint8 {
// Each X(name) becomes the enumerator "name,". The helper macro is undefined right after, so its
// name does not leak into files that include this header.
#define NVL_LOCALIZED_KEY_CASE(name) name,
    // Renaming a key renames its message identifier too. Translation entries filed under the old
    // name then stop matching, and the lookup falls back to the raw key name until the tables
    // follow. Inserting a key mid-list shifts the numeric value of every key after it.
    NVL_LOCALIZED_KEYS(NVL_LOCALIZED_KEY_CASE)
#undef NVL_LOCALIZED_KEY_CASE
};

// The name expansion pastes the u prefix onto the stringized case name, so X(okButton) becomes
// u"okButton", a char16_t literal the view refers to. Entry i names the enumerator whose value is
// i. Both lists come from the same macro, so they cannot fall out of step.
inline constexpr std::u16string_view localizedKeyNames[] = {
#define NVL_LOCALIZED_KEY_NAME(name) u## #name,
    NVL_LOCALIZED_KEYS(NVL_LOCALIZED_KEY_NAME)
#undef NVL_LOCALIZED_KEY_NAME
};

// The count is taken from the name array, so it equals the number of X(...) lines in the list.
// keyName compares against it to turn away a value with no name, such as one cast from an
// arbitrary byte.
inline constexpr int localizedKeyCount = static_cast<int>(std::size(localizedKeyNames));
// A quint8 enum can only hold the values 0 to 255. An enumerator beyond that does not fit the
// fixed underlying type, and this assertion reports it with a plain message.
static_assert(localizedKeyCount <= 256, "a key is stored in one byte");

// Returns the case name, the same text Localization turns into the message identifier of the
// translation tables. A value at or beyond localizedKeyCount gives an empty string. nvlLocalized
// shows this name when no table has the text, so a missing translation appears as the raw key.
QString keyName(LocalizedKey key);
