<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>LocalizedKey</name>
    <message>
        <source>newReminderSettingsLabel</source>
        <translation>New Reminders</translation>
    </message>
    <message>
        <source>newReminderAutoSuggestTodayOption</source>
        <translation>Suggest today as the due date</translation>
    </message>
    <message>
        <source>newReminderClosePopoverOption</source>
        <translation>Close the popup after adding a reminder</translation>
    </message>
    <message>
        <source>newReminderClosePopoverNote</source>
        <translation>When off, the popup stays open so that you can add several reminders in a row.</translation>
    </message>
    <message>
        <source>remindersOptionsButtonHelp</source>
        <translation>More actions</translation>
    </message>
    <message>
        <source>editReminderButton</source>
        <translation>Edit…</translation>
    </message>
    <message>
        <source>editReminderTitleTextFieldPlaceholder</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>editReminderExternalLinksEmptyMessage</source>
        <translation>No links</translation>
    </message>
    <message>
        <source>editReminderExternalLinksViewOnlyLabel</source>
        <translation>Links (view only)</translation>
    </message>
    <message>
        <source>editReminderNotesTextFieldPlaceholder</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>editReminderTagsTextFieldPlaceholder</source>
        <translation>Add tags</translation>
    </message>
    <message>
        <source>newReminderAddDateButton</source>
        <translation>Add Date</translation>
    </message>
    <message>
        <source>newReminderAddTimeButton</source>
        <translation>Add Time</translation>
    </message>
    <message>
        <source>changeReminderListMenuOption</source>
        <translation>List</translation>
    </message>
    <message>
        <source>changeReminderDueDateMenuOption</source>
        <translation>Due Date</translation>
    </message>
    <message>
        <source>editReminderDueDateTodayOption</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>editReminderDueDateTomorrowOption</source>
        <translation>Tomorrow</translation>
    </message>
    <message>
        <source>editReminderDueDateThisWeekendOption</source>
        <translation>This Weekend</translation>
    </message>
    <message>
        <source>editReminderDueDateNextWeekOption</source>
        <translation>Next Week</translation>
    </message>
    <message>
        <source>editReminderDueDateNoneOption</source>
        <translation>No Due Date</translation>
    </message>
    <message>
        <source>changeReminderPriorityMenuOption</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>editReminderPriorityLowOption</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>editReminderPriorityMediumOption</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>editReminderPriorityHighOption</source>
        <translation>High</translation>
    </message>
    <message>
        <source>editReminderPriorityNoneOption</source>
        <translation>None</translation>
    </message>
    <message>
        <source>editReminderOptionChosenAccessibilityValue</source>
        <translation>selected</translation>
    </message>
    <message>
        <source>editReminderFlaggedOption</source>
        <translation>Flagged</translation>
    </message>
    <message>
        <source>editReminderUrgentOption</source>
        <translation>Urgent</translation>
    </message>
    <message>
        <source>removeReminderButton</source>
        <translation>Delete…</translation>
    </message>
    <message>
        <source>removeReminderAlertTitle</source>
        <translation>Delete this reminder?</translation>
    </message>
    <message>
        <source>removeReminderAlertMessage</source>
        <extracomment>%@: the reminder's title</extracomment>
        <translation>“%@” will be deleted. This cannot be undone.</translation>
    </message>
    <message>
        <source>removeReminderAlertConfirmButton</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>removeReminderAlertCancelButton</source>
        <translation>Cancel</translation>
    </message>
    <message numerus="yes">
        <source>removeReminderWithSubtasksAlertMessage</source>
        <extracomment>%1$d: how many subtasks go with the reminder, at any depth; it also chooses the plural form. %2$@: the reminder's title</extracomment>
        <translation>
            <numerusform>“%2$@” and its %1$d subtask will be deleted. This cannot be undone.</numerusform>
            <numerusform>“%2$@” and its %1$d subtasks will be deleted. This cannot be undone.</numerusform>
        </translation>
    </message>
    <message>
        <source>reminderSaveFailedAlertTitle</source>
        <translation>The reminder could not be saved.</translation>
    </message>
    <message>
        <source>reminderRemoveFailedAlertTitle</source>
        <translation>The reminder could not be deleted.</translation>
    </message>
    <message>
        <source>emptyListNoCalendarsTitle</source>
        <translation>No reminder lists</translation>
    </message>
    <message>
        <source>emptyListNoCalendarsMessage</source>
        <translation>To make a list, create a folder in the reminders folder with a file named “displayname” that holds the list’s name.</translation>
    </message>
    <message>
        <source>openRemindersFolderFailedMessage</source>
        <extracomment>%@: the folder</extracomment>
        <translation>The folder %@ could not be opened: no program to show folders was found.</translation>
    </message>
    <message>
        <source>emptyListAllItemsCompletedMessage</source>
        <translation>All reminders completed</translation>
    </message>
    <message>
        <source>emptyListNoRemindersFilterTitle</source>
        <translation>Nothing selected</translation>
    </message>
    <message>
        <source>emptyListNoRemindersFilterMessage</source>
        <translation>Use the filter button to choose the lists and tags to show.</translation>
    </message>
    <message>
        <source>emptyListNoUpcomingRemindersMessage</source>
        <translation>No upcoming reminders</translation>
    </message>
    <message>
        <source>emptyListNoRecentRemindersMessage</source>
        <translation>No recently changed reminders</translation>
    </message>
    <message>
        <source>upcomingRemindersButton</source>
        <translation>Upcoming</translation>
    </message>
    <message>
        <source>upcomingRemindersSettingsLabel</source>
        <translation>Upcoming Reminders</translation>
    </message>
    <message>
        <source>remindersFilterSelectionHelp</source>
        <translation>Choose lists and tags</translation>
    </message>
    <message>
        <source>recentRemindersButtonHelp</source>
        <translation>Show recently changed reminders</translation>
    </message>
    <message>
        <source>recentRemindersSectionTitle</source>
        <translation>Recently Changed</translation>
    </message>
    <message>
        <source>showMoreRemindersButton</source>
        <translation>Show More</translation>
    </message>
    <message>
        <source>recentRemindersLoadingMessage</source>
        <translation>Loading recent reminders…</translation>
    </message>
    <message>
        <source>updateAvailableNoticeButton</source>
        <translation>New Version Available…</translation>
    </message>
    <message>
        <source>launchAtLoginOption</source>
        <translation>Start at login</translation>
    </message>
    <message>
        <source>launchAtLoginApprovalRequiredNote</source>
        <translation>The autostart entry is switched off in your desktop's settings. Switch it on there to start at login.</translation>
    </message>
    <message>
        <source>launchAtLoginUnavailableNote</source>
        <translation>Starting at login is not available: the autostart folder cannot be written.</translation>
    </message>
    <message>
        <source>launchAtLoginLauncherMissingNote</source>
        <translation>Starting at login needs the program nuvolet-launcher, which was found neither beside nuvolet nor on the PATH. Install both programs together to switch this on.</translation>
    </message>
    <message>
        <source>openLoginItemsSettingsButton</source>
        <translation>Open Autostart Folder</translation>
    </message>
    <message>
        <source>appAppearanceReduceTransparencyOption</source>
        <translation>Reduce transparency</translation>
    </message>
    <message>
        <source>appColorSchemeSettingsLabel</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>appAppearanceColorSystemModeOption</source>
        <translation>System</translation>
    </message>
    <message>
        <source>appAppearanceColorLightModeOption</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>appAppearanceColorDarkModeOption</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>menuBarIconSettingsLabel</source>
        <translation>Tray icon</translation>
    </message>
    <message>
        <source>menuBarIconNoteName</source>
        <extracomment>%d: which of the note icons</extracomment>
        <translation>Note %d</translation>
    </message>
    <message>
        <source>menuBarIconBellName</source>
        <extracomment>%d: which of the bell icons</extracomment>
        <translation>Bell %d</translation>
    </message>
    <message>
        <source>menuBarIconReminderName</source>
        <extracomment>%d: which of the reminder icons</extracomment>
        <translation>Reminder %d</translation>
    </message>
    <message>
        <source>menuBarIconChecklistName</source>
        <translation>Checklist</translation>
    </message>
    <message>
        <source>menuBarIconCircleName</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>menuBarIconSmallDotName</source>
        <translation>Small Dot</translation>
    </message>
    <message>
        <source>menuBarCounterSettingsLabel</source>
        <translation>Counter</translation>
    </message>
    <message>
        <source>filterMenuBarContentByCalendarOption</source>
        <translation>Count and preview only the selected lists</translation>
    </message>
    <message>
        <source>hideMenuBarIconWhenContentIsShownOption</source>
        <translation>Hide the icon while a counter or preview is shown</translation>
    </message>
    <message>
        <source>showMenuBarDueCountOption</source>
        <translation>Due reminders</translation>
    </message>
    <message>
        <source>showMenuBarTodayCountOption</source>
        <translation>Due today</translation>
    </message>
    <message>
        <source>showMenuBarAllRemindersCountOption</source>
        <translation>All open reminders</translation>
    </message>
    <message>
        <source>showMenuBarNoCountOption</source>
        <translation>No counter</translation>
    </message>
    <message numerus="yes">
        <source>menuBarDueCountDescription</source>
        <extracomment>%d: the counter in the tray; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>%d due reminder</numerusform>
            <numerusform>%d due reminders</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>menuBarTodayCountDescription</source>
        <extracomment>%d: the counter in the tray; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>%d reminder due today</numerusform>
            <numerusform>%d reminders due today</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>menuBarAllRemindersCountDescription</source>
        <extracomment>%d: the counter in the tray; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>%d open reminder</numerusform>
            <numerusform>%d open reminders</numerusform>
        </translation>
    </message>
    <message>
        <source>reloadRemindersDataButton</source>
        <translation>Reload Reminders</translation>
    </message>
    <message>
        <source>appAboutButton</source>
        <translation>About Nuvolet</translation>
    </message>
    <message>
        <source>appQuitButton</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>appSettingsButton</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>settingsButtonHelp</source>
        <translation>Open settings</translation>
    </message>
    <message>
        <source>appVersionDescription</source>
        <extracomment>%@: the version label, such as v1.2.0</extracomment>
        <translation>Installed version: %@</translation>
    </message>
    <message>
        <source>nuvoletAppAboutDescription</source>
        <extracomment>first %@: the program's name; second %@: the licence name</extracomment>
        <translation>%@ keeps your reminders one click away in the system tray. Free software under %@.</translation>
    </message>
    <message>
        <source>seeMoreOnGitHubButton</source>
        <translation>Project Page</translation>
    </message>
    <message>
        <source>checkForUpdatesButton</source>
        <translation>Check for Updates…</translation>
    </message>
    <message>
        <source>updateAvailableAlertTitle</source>
        <translation>A new version is available</translation>
    </message>
    <message>
        <source>updateAvailableAlertMessage</source>
        <translation>A newer version of Nuvolet is ready to download.</translation>
    </message>
    <message>
        <source>upToDateAlertTitle</source>
        <translation>Nuvolet is up to date</translation>
    </message>
    <message>
        <source>upToDateAlertMessage</source>
        <translation>You are using the newest version.</translation>
    </message>
    <message>
        <source>openAppStoreButton</source>
        <translation>Open Download Page</translation>
    </message>
    <message>
        <source>updateLaterButton</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>keyboardShortcutEnableOpenShortcutOption</source>
        <extracomment>%@: the program's name</extracomment>
        <translation>Open %@ with a keyboard shortcut</translation>
    </message>
    <message>
        <source>keyboardShortcutRestoreDefaultButton</source>
        <translation>Restore Default</translation>
    </message>
    <message>
        <source>shortcutKeyCtrl</source>
        <extracomment>A key or modifier as named in a shortcut such as Ctrl+Alt+R</extracomment>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>shortcutKeyShift</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>shortcutKeyAlt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>shortcutKeyMeta</source>
        <translation>Meta</translation>
    </message>
    <message>
        <source>shortcutKeyReturn</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>shortcutKeyTab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>shortcutKeySpace</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>shortcutKeyBackspace</source>
        <translation>Backspace</translation>
    </message>
    <message>
        <source>shortcutKeyEsc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>shortcutKeyIns</source>
        <translation>Ins</translation>
    </message>
    <message>
        <source>shortcutKeyDel</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>shortcutKeyHome</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>shortcutKeyEnd</source>
        <translation>End</translation>
    </message>
    <message>
        <source>shortcutKeyPgUp</source>
        <translation>PgUp</translation>
    </message>
    <message>
        <source>shortcutKeyPgDown</source>
        <translation>PgDown</translation>
    </message>
    <message>
        <source>shortcutKeyLeft</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>shortcutKeyRight</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>shortcutKeyUp</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>shortcutKeyDown</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>keyboardSmartTypingSettingsLabel</source>
        <translation>Smart Typing</translation>
    </message>
    <message>
        <source>keyboardSmartTypingNote</source>
        <translation>When you type a new reminder, these words in its title set its details:</translation>
    </message>
    <message>
        <source>keyboardSmartTypingDateDescription</source>
        <translation>Due date and time</translation>
    </message>
    <message>
        <source>keyboardSmartTypingListDescription</source>
        <translation>List</translation>
    </message>
    <message>
        <source>keyboardSmartTypingPriorityDescription</source>
        <translation>Priority: low, medium, high</translation>
    </message>
    <message>
        <source>keyboardSmartTypingFlagDescription</source>
        <translation>Flag</translation>
    </message>
    <message>
        <source>keyboardSmartTypingUrgentDescription</source>
        <translation>Urgent</translation>
    </message>
    <message>
        <source>keyboardSmartTypingTagDescription</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>upcomingRemindersDueFilterOption</source>
        <translation>Due Now</translation>
    </message>
    <message>
        <source>upcomingRemindersTodayFilterOption</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>upcomingRemindersInAWeekFilterOption</source>
        <translation>Within a Week</translation>
    </message>
    <message>
        <source>upcomingRemindersInAMonthFilterOption</source>
        <translation>Within a Month</translation>
    </message>
    <message>
        <source>upcomingRemindersAllFilterOption</source>
        <translation>All Scheduled</translation>
    </message>
    <message>
        <source>upcomingRemindersNoneFilterOption</source>
        <translation>Don't Show</translation>
    </message>
    <message>
        <source>upcomingRemindersDueSectionTitle</source>
        <translation>Due</translation>
    </message>
    <message>
        <source>upcomingRemindersTodaySectionTitle</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>upcomingRemindersInAWeekSectionTitle</source>
        <translation>Within a Week</translation>
    </message>
    <message>
        <source>upcomingRemindersInAMonthSectionTitle</source>
        <translation>Within a Month</translation>
    </message>
    <message>
        <source>upcomingRemindersScheduledSectionTitle</source>
        <translation>Scheduled</translation>
    </message>
    <message>
        <source>upcomingRemindersFilterByCalendarEnabledHelp</source>
        <translation>Only reminders of the selected lists</translation>
    </message>
    <message>
        <source>filterUpcomingRemindersByCalendarOption</source>
        <translation>Show only reminders of the selected lists</translation>
    </message>
    <message>
        <source>appNoRemindersAccessAlertMessage</source>
        <extracomment>%@: the program's name</extracomment>
        <translation>%@ cannot access your reminders</translation>
    </message>
    <message>
        <source>appNoRemindersAccessAlertReasonDescription</source>
        <extracomment>%@: the program's name</extracomment>
        <translation>%@ needs to read and write your reminders folder to show and change your reminders.</translation>
    </message>
    <message>
        <source>appNoRemindersAccessAlertActionDescription</source>
        <extracomment>%@: the program's name</extracomment>
        <translation>Allow access to the folder, then start %@ again.</translation>
    </message>
    <message>
        <source>openSystemPreferencesButton</source>
        <translation>Open Reminders Folder</translation>
    </message>
    <message>
        <source>openAppleRemindersButton</source>
        <translation>Open Reminders Folder</translation>
    </message>
    <message>
        <source>okButton</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>preferredLanguageSettingsLabel</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>preferredLanguageSystemSettingsOption</source>
        <translation>System language</translation>
    </message>
    <message numerus="yes">
        <source>reminderRecurrenceDailyLabel</source>
        <extracomment>%d: the repeat interval; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>Daily</numerusform>
            <numerusform>Every %d days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>reminderRecurrenceWeeklyLabel</source>
        <extracomment>%d: the repeat interval; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>Weekly</numerusform>
            <numerusform>Every %d weeks</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>reminderRecurrenceMonthlyLabel</source>
        <extracomment>%d: the repeat interval; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>Monthly</numerusform>
            <numerusform>Every %d months</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>reminderRecurrenceYearlyLabel</source>
        <extracomment>%d: the repeat interval; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>Yearly</numerusform>
            <numerusform>Every %d years</numerusform>
        </translation>
    </message>
    <message>
        <source>reminderRecurrenceNoneLabel</source>
        <translation>Never</translation>
    </message>
    <message>
        <source>reminderRecurrenceCustomLabel</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>reminderRecurrenceCustomNote</source>
        <translation>This repeat rule cannot be edited here. Clear it to choose another one.</translation>
    </message>
    <message>
        <source>copyReminderButton</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>copiedToastMessage</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>nothingToCopyToastMessage</source>
        <translation>Nothing to copy</translation>
    </message>
    <message>
        <source>reminderEditPopoverSaveButton</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>newReminderButtonHelp</source>
        <translation>New reminder</translation>
    </message>
    <message>
        <source>editReminderConflictAlertTitle</source>
        <translation>Another program changed this reminder while you were editing it.</translation>
    </message>
    <message>
        <source>editReminderConflictAlertMessage</source>
        <extracomment>%@: the names of the changed parts, such as Notes, Date</extracomment>
        <translation>You both changed: %@. Keep your changes there, or take the other program’s?</translation>
    </message>
    <message>
        <source>editReminderConflictKeepMineButton</source>
        <translation>Keep Mine</translation>
    </message>
    <message>
        <source>editReminderConflictTakeTheirsButton</source>
        <translation>Take Theirs</translation>
    </message>
    <message>
        <source>editReminderConflictBackButton</source>
        <translation>Back to Editing</translation>
    </message>
    <message>
        <source>editReminderDeletedAlertTitle</source>
        <translation>Another program deleted this reminder while you were editing it.</translation>
    </message>
    <message>
        <source>editReminderDeletedAlertMessage</source>
        <translation>Keep yours and save it again with what the form shows, or take the other program’s deletion and close the form?</translation>
    </message>
    <message>
        <source>editReminderRepeatPartName</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>editReminderNoListMessage</source>
        <translation>Choose a list to save the reminder in.</translation>
    </message>
    <message>
        <source>editReminderCancelButton</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>editReminderRemoveTimeButton</source>
        <translation>Remove Time</translation>
    </message>
    <message>
        <source>editReminderRemoveTagButton</source>
        <translation>Remove Tag %@</translation>
    </message>
    <message>
        <source>editReminderDeletedElsewhereMessage</source>
        <translation>Another program deleted this reminder. Save makes it again with what the form shows; Cancel leaves it deleted.</translation>
    </message>
    <message>
        <source>editReminderListGoneMessage</source>
        <extracomment>%@: the name of the list</extracomment>
        <translation>The list “%@” no longer exists. Choose another list and save again.</translation>
    </message>
    <message>
        <source>editReminderSaveFailedNotice</source>
        <translation>The reminder could not be saved. What you typed is still here; try again.</translation>
    </message>
    <message>
        <source>editReminderRemoveFailedNotice</source>
        <translation>The reminder could not be removed. Try again.</translation>
    </message>
    <message>
        <source>editReminderUnreadableTimeMessage</source>
        <extracomment>%@: the text typed into the time field</extracomment>
        <translation>“%@” is not a time Nuvolet can read; the time stays as it was.</translation>
    </message>
    <message>
        <source>copyPreviewSettingsLabel</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>copyPropertiesSettingsLabel</source>
        <translation>Copied Fields</translation>
    </message>
    <message>
        <source>copyPropertiesSettingsNote</source>
        <translation>Choose which fields a copied reminder includes, and in which order.</translation>
    </message>
    <message>
        <source>copyIncludePropertyNamesOption</source>
        <translation>Include field names</translation>
    </message>
    <message>
        <source>copyNoPropertiesSelectedNote</source>
        <translation>Select at least one field to copy.</translation>
    </message>
    <message>
        <source>copyPropertyTitle</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>copyPropertyNotes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>copyPropertyDate</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>copyPropertyPriority</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>copyPropertyList</source>
        <translation>List</translation>
    </message>
    <message>
        <source>copyPropertyUrl</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>copyPropertyTags</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>copyPropertyEnabledAccessibilityValue</source>
        <translation>Included</translation>
    </message>
    <message>
        <source>copyPropertyDisabledAccessibilityValue</source>
        <translation>Not included</translation>
    </message>
    <message>
        <source>movePropertyUpAccessibilityLabel</source>
        <extracomment>%@: the field's name</extracomment>
        <translation>Move %@ up</translation>
    </message>
    <message>
        <source>movePropertyDownAccessibilityLabel</source>
        <extracomment>%@: the field's name</extracomment>
        <translation>Move %@ down</translation>
    </message>
    <message>
        <source>copySampleTitle</source>
        <translation>Call the dentist</translation>
    </message>
    <message>
        <source>copySampleNotes</source>
        <translation>Ask for an appointment next month</translation>
    </message>
    <message>
        <source>copySampleList</source>
        <translation>Personal</translation>
    </message>
    <message>
        <source>copySampleTags</source>
        <translation>#health #calls</translation>
    </message>
    <message>
        <source>showUpcomingRemindersSettingsOption</source>
        <translation>Show upcoming reminders</translation>
    </message>
    <message>
        <source>reminderDisplaySettingsLabel</source>
        <translation>Reminder Display</translation>
    </message>
    <message>
        <source>showExternalLinksInReminderItemOption</source>
        <translation>Show links</translation>
    </message>
    <message>
        <source>showExternalLinksInReminderItemNote</source>
        <translation>Links attached to a reminder or written in its title or notes appear below it.</translation>
    </message>
    <message>
        <source>showNotesInReminderItemOption</source>
        <translation>Show notes</translation>
    </message>
    <message>
        <source>showNotesInReminderItemNote</source>
        <translation>The first two lines of a reminder's notes appear below its title.</translation>
    </message>
    <message>
        <source>completionSettingsLabel</source>
        <translation>Completing</translation>
    </message>
    <message>
        <source>completionAnimationSettingsOption</source>
        <translation>Complete after a short delay</translation>
    </message>
    <message>
        <source>completionAnimationSettingsNote</source>
        <translation>A completed reminder stays in the list for a moment; click its circle again to undo.</translation>
    </message>
    <message>
        <source>showUpcomingReminderListNameOption</source>
        <translation>Show list names</translation>
    </message>
    <message>
        <source>dragToResizeHelp</source>
        <translation>Drag to resize</translation>
    </message>
    <message>
        <source>popoverSizeSettingsLabel</source>
        <translation>Popup size</translation>
    </message>
    <message>
        <source>popoverSizeResetToDefaultButton</source>
        <translation>Reset to Default</translation>
    </message>
    <message>
        <source>reminderSortingSettingsLabel</source>
        <translation>Sorting</translation>
    </message>
    <message>
        <source>reminderSortingDueDateOnTopOption</source>
        <translation>Reminders with a due date first</translation>
    </message>
    <message>
        <source>reminderSortingDueDateOnTopNote</source>
        <translation>They are sorted by due date, earliest first.</translation>
    </message>
    <message>
        <source>reminderSortingByFlagAndPriorityOption</source>
        <translation>Flagged reminders first, then by priority</translation>
    </message>
    <message>
        <source>reminderSortingDefaultOrderOption</source>
        <translation>List order</translation>
    </message>
    <message>
        <source>reminderSortingDefaultOrderNote</source>
        <translation>Reminders keep the order of their list.</translation>
    </message>
    <message>
        <source>reminderSortingNewestFirstOption</source>
        <translation>Newest first</translation>
    </message>
    <message>
        <source>reminderSortingNewestFirstNote</source>
        <translation>The most recently created reminders come first; completed ones by completion date.</translation>
    </message>
    <message>
        <source>reminderSortingOldestFirstOption</source>
        <translation>Oldest first</translation>
    </message>
    <message>
        <source>reminderSortingOldestFirstNote</source>
        <translation>The earliest created reminders come first; completed ones by completion date.</translation>
    </message>
    <message>
        <source>timeFormatSettingsLabel</source>
        <translation>Time format</translation>
    </message>
    <message>
        <source>timeFormat12HourOption</source>
        <translation>12-hour</translation>
    </message>
    <message>
        <source>timeFormat24HourOption</source>
        <translation>24-hour</translation>
    </message>
    <message>
        <source>generalSettingsTab</source>
        <translation>General</translation>
    </message>
    <message>
        <source>menuBarSettingsTab</source>
        <translation>Tray</translation>
    </message>
    <message>
        <source>sectionsSettingsTab</source>
        <translation>Sections</translation>
    </message>
    <message>
        <source>remindersSettingsTab</source>
        <translation>Reminders</translation>
    </message>
    <message>
        <source>copySettingsTab</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>keyboardSettingsTab</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>aboutSettingsTab</source>
        <translation>About</translation>
    </message>
    <message>
        <source>searchRemindersButtonHelp</source>
        <translation>Search reminders</translation>
    </message>
    <message>
        <source>searchRemindersPlaceholder</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>searchRemindersLoadingMessage</source>
        <translation>Searching…</translation>
    </message>
    <message>
        <source>emptyListSearchNoQueryMessage</source>
        <translation>Type to search your reminders</translation>
    </message>
    <message>
        <source>emptyListSearchNoResultsMessage</source>
        <translation>No matching reminders</translation>
    </message>
    <message>
        <source>menuBarPreviewSettingsLabel</source>
        <translation>Reminder preview</translation>
    </message>
    <message>
        <source>menuBarPreviewEnableOption</source>
        <translation>Show the next reminder in the tray</translation>
    </message>
    <message>
        <source>menuBarPreviewTimeAheadLabel</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>menuBarPreviewTimeAheadAtTimeOption</source>
        <translation>At the due time</translation>
    </message>
    <message>
        <source>menuBarPreviewTimeAheadMinOption</source>
        <extracomment>%d: the minutes</extracomment>
        <translation>%d min before</translation>
    </message>
    <message>
        <source>menuBarPreviewTimeAheadHourOption</source>
        <extracomment>%d: the hours</extracomment>
        <translation>%d h before</translation>
    </message>
    <message>
        <source>menuBarPreviewMaxLengthLabel</source>
        <translation>Maximum length</translation>
    </message>
    <message>
        <source>hideCounterWhenPreviewShownOption</source>
        <translation>Hide the counter while a preview is shown</translation>
    </message>
    <message>
        <source>menuBarPreviewGracePeriodNote</source>
        <translation>A reminder stays in the preview for 5 minutes after its due time.</translation>
    </message>
    <message>
        <source>menuBarPreviewNowPrefix</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>menuBarPreviewMinutesLeft</source>
        <extracomment>%d: minutes until the reminder is due</extracomment>
        <translation>%dm</translation>
    </message>
    <message>
        <source>menuBarPreviewHoursLeft</source>
        <extracomment>%d: whole hours until the reminder is due</extracomment>
        <translation>%dh</translation>
    </message>
    <message>
        <source>menuBarPreviewShowTodayOption</source>
        <translation>Also show today's reminders without a time</translation>
    </message>
    <message>
        <source>menuBarPreviewTodayPrefix</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>tagRemindersSettingsLabel</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>showTagsBeforeCalendarsOption</source>
        <translation>Show tags before lists</translation>
    </message>
    <message>
        <source>filterTagRemindersByCalendarOption</source>
        <translation>Show only reminders of the selected lists</translation>
    </message>
    <message>
        <source>tagRemindersFilterByCalendarEnabledHelp</source>
        <translation>Only reminders of the selected lists</translation>
    </message>
    <message>
        <source>globalShortcutTakenNote</source>
        <extracomment>%@: the shortcut, such as Ctrl+Alt+R</extracomment>
        <translation>%@ is taken by another program</translation>
    </message>
    <message>
        <source>appRemindersFolderDescription</source>
        <extracomment>%@: the folder path</extracomment>
        <translation>Reminders folder: %@</translation>
    </message>
    <message>
        <source>appAuthorizationErrorDescription</source>
        <extracomment>%@: the error text</extracomment>
        <translation>Authorization error: %@</translation>
    </message>
    <message>
        <source>storeFolderUnavailableTitle</source>
        <translation>Reminders folder unavailable</translation>
    </message>
    <message>
        <source>storeFolderMissingMessage</source>
        <extracomment>%@: the folder path</extracomment>
        <translation>The folder %@ is missing. If it is on a drive or a network share, connect it.</translation>
    </message>
    <message>
        <source>storeFolderNotAFolderMessage</source>
        <extracomment>%@: the path</extracomment>
        <translation>%@ is not a folder.</translation>
    </message>
    <message>
        <source>storeFolderNotReadableMessage</source>
        <extracomment>%@: the folder path</extracomment>
        <translation>You have no permission to read the folder %@.</translation>
    </message>
    <message>
        <source>storeFolderReadOnlyMessage</source>
        <extracomment>%@: the folder path</extracomment>
        <translation>The folder %@ is read-only, so no reminder can be saved in it.</translation>
    </message>
    <message>
        <source>storeFolderErrorMessage</source>
        <extracomment>%@: the folder path, then the system&apos;s error text</extracomment>
        <translation>The folder %@ cannot be used: %@</translation>
    </message>
    <message>
        <source>removeReminderReadOnlyFolderMessage</source>
        <extracomment>%@: the folder of the reminder that was to be deleted</extracomment>
        <translation>The folder %@ is read-only, so no reminder can be deleted from it.</translation>
    </message>
    <message>
        <source>removeReminderSubtaskReadOnlyMessage</source>
        <extracomment>%@: the title of a subtask of the reminder that was to be deleted, then its folder</extracomment>
        <translation>The subtask “%@” is in the read-only folder %@ and cannot be deleted with it.</translation>
    </message>
    <message numerus="yes">
        <source>unreadableRemindersMessage</source>
        <extracomment>%d: the number of files of the list that cannot be read; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>1 reminder could not be read:</numerusform>
            <numerusform>%d reminders could not be read:</numerusform>
        </translation>
    </message>
    <message>
        <source>unreadableReminderTooLargeLine</source>
        <extracomment>%@: the file name</extracomment>
        <translation>%@ is larger than 1 MiB.</translation>
    </message>
    <message>
        <source>unreadableReminderSeveralLine</source>
        <extracomment>%@: the file name</extracomment>
        <translation>%@ holds more than one reminder.</translation>
    </message>
    <message>
        <source>unreadableReminderInvalidLine</source>
        <extracomment>%@: the file name</extracomment>
        <translation>%@ is not a valid iCalendar file.</translation>
    </message>
    <message>
        <source>unreadableReminderNotReadableLine</source>
        <extracomment>%@: the file name, then the system&apos;s error text</extracomment>
        <translation>%@ cannot be opened: %@.</translation>
    </message>
    <message>
        <source>unreadableReminderNotAFileLine</source>
        <extracomment>%@: the name of an item that is a folder, a pipe or another special file</extracomment>
        <translation>%@ is not a file.</translation>
    </message>
    <message numerus="yes">
        <source>unreadableRemindersMoreLine</source>
        <extracomment>%d: the number of files not named; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>and 1 more file.</numerusform>
            <numerusform>and %d more files.</numerusform>
        </translation>
    </message>
    <message>
        <source>editReminderMoreTagsButton</source>
        <extracomment>%d: the number of tags not shown; the button shows them</extracomment>
        <translation>+%d more</translation>
    </message>
    <message>
        <source>appSettingsWindowTitle</source>
        <translation>Nuvolet Settings</translation>
    </message>
    <message>
        <source>settingsFileResetNote</source>
        <extracomment>%@: the settings file&apos;s path</extracomment>
        <translation>The settings file %@ could not be read, so the default settings are in use. It is set aside, not overwritten, when a setting changes.</translation>
    </message>
    <message>
        <source>settingsFileKeptAsideNote</source>
        <extracomment>%@: the path the unreadable file was renamed to</extracomment>
        <translation>The settings file could not be read, so the default settings are in use. The unreadable file is kept as %@.</translation>
    </message>
    <message>
        <source>settingsFileNotSavedNote</source>
        <extracomment>%@: the settings file&apos;s path</extracomment>
        <translation>Settings cannot be saved to %@: changes last only until Nuvolet quits.</translation>
    </message>
    <message>
        <source>completeReminderAccessibilityLabel</source>
        <translation>Mark as completed</translation>
    </message>
    <message>
        <source>reopenReminderAccessibilityLabel</source>
        <translation>Mark as not completed</translation>
    </message>
    <message>
        <source>completeReminderFailedMessage</source>
        <extracomment>%@: the reminder's title</extracomment>
        <translation>“%@” could not be saved and was left as it was.</translation>
    </message>
    <message>
        <source>updateNoFeedError</source>
        <translation>This build of Nuvolet has no update feed.</translation>
    </message>
    <message>
        <source>updateFeedTooLargeError</source>
        <translation>The update feed is larger than expected.</translation>
    </message>
    <message>
        <source>updateCheckFailedMessage</source>
        <translation>Nuvolet could not check for updates.</translation>
    </message>
    <message>
        <source>shortcutRecorderPrompt</source>
        <translation>Press shortcut</translation>
    </message>
    <message>
        <source>unreadableReminderNameNotUtf8Line</source>
        <extracomment>%@: the file name, with the characters that cannot be shown replaced</extracomment>
        <translation>%@ has a name that is not UTF-8; rename the file to read it.</translation>
    </message>
    <message>
        <source>listFolderNameNotUtf8Message</source>
        <extracomment>%@: the folder path, with the characters that cannot be shown replaced</extracomment>
        <translation>The folder %@ is not shown as a list: its name is not UTF-8. Rename the folder to show its reminders.</translation>
    </message>
    <message>
        <source>noListChosenMessage</source>
        <translation>No list is chosen. Use the filter button to choose the lists to show.</translation>
    </message>
    <message>
        <source>newReminderSavedOutOfSightMessage</source>
        <extracomment>%@: the list&apos;s name</extracomment>
        <translation>Saved in “%@”, which the lists shown leave out.</translation>
    </message>
    <message>
        <source>editReminderTooLargeMessage</source>
        <translation>Too large to save: the reminder’s file would pass 1 MiB, more than Nuvolet reads. Shorten the notes; what you typed is still here.</translation>
    </message>
    <message>
        <source>newReminderNeedsListMessage</source>
        <translation>A new reminder needs a list. Make one as described above, then add the reminder.</translation>
    </message>
    <message>
        <source>unreadableRemindersShowFewerButton</source>
        <translation>Show fewer</translation>
    </message>
    <message>
        <source>linkNotOpenedMessage</source>
        <extracomment>%@: the link</extracomment>
        <translation>%@ is not opened from here: only web and mail links are.</translation>
    </message>
    <message>
        <source>linkOpenFailedMessage</source>
        <extracomment>%@: the link</extracomment>
        <translation>%@ could not be opened: no program for such links was found.</translation>
    </message>
    <message>
        <source>repeatCannotMoveOnMessage</source>
        <translation>The repeat cannot move on to its next date without changing its other dates.</translation>
    </message>
</context>
</TS>
