<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>LocalizedKey</name>
    <message>
        <source>newReminderSettingsLabel</source>
        <translation>Neue Erinnerungen</translation>
    </message>
    <message>
        <source>newReminderAutoSuggestTodayOption</source>
        <translation>Heute als Fälligkeitsdatum vorschlagen</translation>
    </message>
    <message>
        <source>newReminderClosePopoverOption</source>
        <translation>Popup nach dem Hinzufügen einer Erinnerung schließen</translation>
    </message>
    <message>
        <source>newReminderClosePopoverNote</source>
        <translation>Wenn ausgeschaltet, bleibt das Popup offen, damit Sie mehrere Erinnerungen nacheinander hinzufügen können.</translation>
    </message>
    <message>
        <source>remindersOptionsButtonHelp</source>
        <translation>Weitere Aktionen</translation>
    </message>
    <message>
        <source>editReminderButton</source>
        <translation>Bearbeiten…</translation>
    </message>
    <message>
        <source>editReminderTitleTextFieldPlaceholder</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>editReminderExternalLinksEmptyMessage</source>
        <translation>Keine Links</translation>
    </message>
    <message>
        <source>editReminderExternalLinksViewOnlyLabel</source>
        <translation>Links (nur Ansicht)</translation>
    </message>
    <message>
        <source>editReminderNotesTextFieldPlaceholder</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>editReminderTagsTextFieldPlaceholder</source>
        <translation>Tags hinzufügen</translation>
    </message>
    <message>
        <source>newReminderAddDateButton</source>
        <translation>Datum hinzufügen</translation>
    </message>
    <message>
        <source>newReminderAddTimeButton</source>
        <translation>Uhrzeit hinzufügen</translation>
    </message>
    <message>
        <source>changeReminderListMenuOption</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>changeReminderDueDateMenuOption</source>
        <translation>Fälligkeitsdatum</translation>
    </message>
    <message>
        <source>editReminderDueDateTodayOption</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>editReminderDueDateTomorrowOption</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>editReminderDueDateThisWeekendOption</source>
        <translation>Dieses Wochenende</translation>
    </message>
    <message>
        <source>editReminderDueDateNextWeekOption</source>
        <translation>Nächste Woche</translation>
    </message>
    <message>
        <source>editReminderDueDateNoneOption</source>
        <translation>Kein Fälligkeitsdatum</translation>
    </message>
    <message>
        <source>changeReminderPriorityMenuOption</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>editReminderPriorityLowOption</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>editReminderPriorityMediumOption</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>editReminderPriorityHighOption</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>editReminderPriorityNoneOption</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>editReminderOptionChosenAccessibilityValue</source>
        <translation>ausgewählt</translation>
    </message>
    <message>
        <source>editReminderFlaggedOption</source>
        <translation>Markiert</translation>
    </message>
    <message>
        <source>editReminderUrgentOption</source>
        <translation>Dringend</translation>
    </message>
    <message>
        <source>removeReminderButton</source>
        <translation>Löschen…</translation>
    </message>
    <message>
        <source>removeReminderAlertTitle</source>
        <translation>Diese Erinnerung löschen?</translation>
    </message>
    <message>
        <source>removeReminderAlertMessage</source>
        <extracomment>%@: the reminder's title</extracomment>
        <translation>„%@“ wird gelöscht. Das kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>removeReminderAlertConfirmButton</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>removeReminderAlertCancelButton</source>
        <translation>Abbrechen</translation>
    </message>
    <message numerus="yes">
        <source>removeReminderWithSubtasksAlertMessage</source>
        <extracomment>%1$d: how many subtasks go with the reminder, at any depth; it also chooses the plural form. %2$@: the reminder's title</extracomment>
        <translation>
            <numerusform>„%2$@“ wird mit %1$d Unteraufgabe gelöscht. Das kann nicht rückgängig gemacht werden.</numerusform>
            <numerusform>„%2$@“ wird mit %1$d Unteraufgaben gelöscht. Das kann nicht rückgängig gemacht werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>reminderSaveFailedAlertTitle</source>
        <translation>Die Erinnerung konnte nicht gesichert werden.</translation>
    </message>
    <message>
        <source>reminderRemoveFailedAlertTitle</source>
        <translation>Die Erinnerung konnte nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>emptyListNoCalendarsTitle</source>
        <translation>Keine Erinnerungslisten</translation>
    </message>
    <message>
        <source>emptyListNoCalendarsMessage</source>
        <translation>Für eine Liste legen Sie im Erinnerungsordner einen Ordner an, mit einer Datei „displayname“, die den Namen der Liste enthält.</translation>
    </message>
    <message>
        <source>openRemindersFolderFailedMessage</source>
        <extracomment>%@: the folder</extracomment>
        <translation>Der Ordner %@ konnte nicht geöffnet werden: Es wurde kein Programm gefunden, das Ordner anzeigt.</translation>
    </message>
    <message>
        <source>emptyListAllItemsCompletedMessage</source>
        <translation>Alle Erinnerungen erledigt</translation>
    </message>
    <message>
        <source>emptyListNoRemindersFilterTitle</source>
        <translation>Nichts ausgewählt</translation>
    </message>
    <message>
        <source>emptyListNoRemindersFilterMessage</source>
        <translation>Wählen Sie über die Filter-Schaltfläche aus, welche Listen und Tags angezeigt werden.</translation>
    </message>
    <message>
        <source>emptyListNoUpcomingRemindersMessage</source>
        <translation>Keine anstehenden Erinnerungen</translation>
    </message>
    <message>
        <source>emptyListNoRecentRemindersMessage</source>
        <translation>Keine kürzlich geänderten Erinnerungen</translation>
    </message>
    <message>
        <source>upcomingRemindersButton</source>
        <translation>Anstehend</translation>
    </message>
    <message>
        <source>upcomingRemindersSettingsLabel</source>
        <translation>Anstehende Erinnerungen</translation>
    </message>
    <message>
        <source>remindersFilterSelectionHelp</source>
        <translation>Listen und Tags auswählen</translation>
    </message>
    <message>
        <source>recentRemindersButtonHelp</source>
        <translation>Kürzlich geänderte Erinnerungen anzeigen</translation>
    </message>
    <message>
        <source>recentRemindersSectionTitle</source>
        <translation>Kürzlich geändert</translation>
    </message>
    <message>
        <source>showMoreRemindersButton</source>
        <translation>Mehr anzeigen</translation>
    </message>
    <message>
        <source>recentRemindersLoadingMessage</source>
        <translation>Kürzlich geänderte Erinnerungen werden geladen…</translation>
    </message>
    <message>
        <source>updateAvailableNoticeButton</source>
        <translation>Neue Version verfügbar…</translation>
    </message>
    <message>
        <source>launchAtLoginOption</source>
        <translation>Beim Anmelden starten</translation>
    </message>
    <message>
        <source>launchAtLoginApprovalRequiredNote</source>
        <translation>Der Autostart-Eintrag ist in den Einstellungen Ihrer Arbeitsumgebung ausgeschaltet. Schalten Sie ihn dort ein, um beim Anmelden zu starten.</translation>
    </message>
    <message>
        <source>launchAtLoginUnavailableNote</source>
        <translation>Das Starten beim Anmelden ist nicht verfügbar: Der Autostart-Ordner ist nicht beschreibbar.</translation>
    </message>
    <message>
        <source>launchAtLoginLauncherMissingNote</source>
        <translation>Das Starten beim Anmelden braucht das Programm nuvolet-launcher, das weder neben nuvolet noch im PATH gefunden wurde. Installieren Sie beide Programme zusammen, um es einzuschalten.</translation>
    </message>
    <message>
        <source>openLoginItemsSettingsButton</source>
        <translation>Autostart-Ordner öffnen</translation>
    </message>
    <message>
        <source>appAppearanceReduceTransparencyOption</source>
        <translation>Transparenz reduzieren</translation>
    </message>
    <message>
        <source>appColorSchemeSettingsLabel</source>
        <translation>Erscheinungsbild</translation>
    </message>
    <message>
        <source>appAppearanceColorSystemModeOption</source>
        <translation>System</translation>
    </message>
    <message>
        <source>appAppearanceColorLightModeOption</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>appAppearanceColorDarkModeOption</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>menuBarIconSettingsLabel</source>
        <translation>Symbol im Infobereich</translation>
    </message>
    <message>
        <source>menuBarIconNoteName</source>
        <extracomment>%d: which of the note icons</extracomment>
        <translation>Notiz %d</translation>
    </message>
    <message>
        <source>menuBarIconBellName</source>
        <extracomment>%d: which of the bell icons</extracomment>
        <translation>Glocke %d</translation>
    </message>
    <message>
        <source>menuBarIconReminderName</source>
        <extracomment>%d: which of the reminder icons</extracomment>
        <translation>Erinnerung %d</translation>
    </message>
    <message>
        <source>menuBarIconChecklistName</source>
        <translation>Checkliste</translation>
    </message>
    <message>
        <source>menuBarIconCircleName</source>
        <translation>Kreis</translation>
    </message>
    <message>
        <source>menuBarIconSmallDotName</source>
        <translation>Punkt</translation>
    </message>
    <message>
        <source>menuBarCounterSettingsLabel</source>
        <translation>Zähler</translation>
    </message>
    <message>
        <source>filterMenuBarContentByCalendarOption</source>
        <translation>Nur die ausgewählten Listen zählen und vorschauen</translation>
    </message>
    <message>
        <source>hideMenuBarIconWhenContentIsShownOption</source>
        <translation>Symbol ausblenden, solange ein Zähler oder eine Vorschau angezeigt wird</translation>
    </message>
    <message>
        <source>showMenuBarDueCountOption</source>
        <translation>Fällige Erinnerungen</translation>
    </message>
    <message>
        <source>showMenuBarTodayCountOption</source>
        <translation>Heute fällig</translation>
    </message>
    <message>
        <source>showMenuBarAllRemindersCountOption</source>
        <translation>Alle offenen Erinnerungen</translation>
    </message>
    <message>
        <source>showMenuBarNoCountOption</source>
        <translation>Kein Zähler</translation>
    </message>
    <message numerus="yes">
        <source>menuBarDueCountDescription</source>
        <extracomment>%d: the counter in the tray; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>%d fällige Erinnerung</numerusform>
            <numerusform>%d fällige Erinnerungen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>menuBarTodayCountDescription</source>
        <extracomment>%d: the counter in the tray; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>%d Erinnerung heute fällig</numerusform>
            <numerusform>%d Erinnerungen heute fällig</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>menuBarAllRemindersCountDescription</source>
        <extracomment>%d: the counter in the tray; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>%d offene Erinnerung</numerusform>
            <numerusform>%d offene Erinnerungen</numerusform>
        </translation>
    </message>
    <message>
        <source>reloadRemindersDataButton</source>
        <translation>Erinnerungen neu laden</translation>
    </message>
    <message>
        <source>appAboutButton</source>
        <translation>Über Nuvolet</translation>
    </message>
    <message>
        <source>appQuitButton</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>appSettingsButton</source>
        <translation>Einstellungen…</translation>
    </message>
    <message>
        <source>settingsButtonHelp</source>
        <translation>Einstellungen öffnen</translation>
    </message>
    <message>
        <source>appVersionDescription</source>
        <extracomment>%@: the version label, such as v1.2.0</extracomment>
        <translation>Installierte Version: %@</translation>
    </message>
    <message>
        <source>nuvoletAppAboutDescription</source>
        <extracomment>first %@: the program's name; second %@: the licence name</extracomment>
        <translation>%@ hält Ihre Erinnerungen im Infobereich nur einen Klick entfernt bereit. Freie Software unter %@.</translation>
    </message>
    <message>
        <source>seeMoreOnGitHubButton</source>
        <translation>Projektseite</translation>
    </message>
    <message>
        <source>checkForUpdatesButton</source>
        <translation>Nach Updates suchen…</translation>
    </message>
    <message>
        <source>updateAvailableAlertTitle</source>
        <translation>Eine neue Version ist verfügbar</translation>
    </message>
    <message>
        <source>updateAvailableAlertMessage</source>
        <translation>Eine neuere Version von Nuvolet steht zum Herunterladen bereit.</translation>
    </message>
    <message>
        <source>upToDateAlertTitle</source>
        <translation>Nuvolet ist auf dem neuesten Stand</translation>
    </message>
    <message>
        <source>upToDateAlertMessage</source>
        <translation>Sie verwenden die neueste Version.</translation>
    </message>
    <message>
        <source>openAppStoreButton</source>
        <translation>Download-Seite öffnen</translation>
    </message>
    <message>
        <source>updateLaterButton</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>keyboardShortcutEnableOpenShortcutOption</source>
        <extracomment>%@: the program's name</extracomment>
        <translation>%@ mit einem Tastenkürzel öffnen</translation>
    </message>
    <message>
        <source>keyboardShortcutRestoreDefaultButton</source>
        <translation>Standard wiederherstellen</translation>
    </message>
    <message>
        <source>shortcutKeyCtrl</source>
        <extracomment>A key or modifier as named in a shortcut such as Ctrl+Alt+R</extracomment>
        <translation>Strg</translation>
    </message>
    <message>
        <source>shortcutKeyShift</source>
        <translation>Umschalt</translation>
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
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>shortcutKeyTab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>shortcutKeySpace</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>shortcutKeyBackspace</source>
        <translation>Rücktaste</translation>
    </message>
    <message>
        <source>shortcutKeyEsc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>shortcutKeyIns</source>
        <translation>Einfg</translation>
    </message>
    <message>
        <source>shortcutKeyDel</source>
        <translation>Entf</translation>
    </message>
    <message>
        <source>shortcutKeyHome</source>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>shortcutKeyEnd</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>shortcutKeyPgUp</source>
        <translation>Bild auf</translation>
    </message>
    <message>
        <source>shortcutKeyPgDown</source>
        <translation>Bild ab</translation>
    </message>
    <message>
        <source>shortcutKeyLeft</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>shortcutKeyRight</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>shortcutKeyUp</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>shortcutKeyDown</source>
        <translation>Runter</translation>
    </message>
    <message>
        <source>keyboardSmartTypingSettingsLabel</source>
        <translation>Intelligente Eingabe</translation>
    </message>
    <message>
        <source>keyboardSmartTypingNote</source>
        <translation>Wenn Sie eine neue Erinnerung eingeben, legen diese Wörter im Titel ihre Details fest:</translation>
    </message>
    <message>
        <source>keyboardSmartTypingDateDescription</source>
        <translation>Fälligkeitsdatum und Uhrzeit</translation>
    </message>
    <message>
        <source>keyboardSmartTypingListDescription</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>keyboardSmartTypingPriorityDescription</source>
        <translation>Priorität: niedrig, mittel, hoch</translation>
    </message>
    <message>
        <source>keyboardSmartTypingFlagDescription</source>
        <translation>Markierung</translation>
    </message>
    <message>
        <source>keyboardSmartTypingUrgentDescription</source>
        <translation>Dringend</translation>
    </message>
    <message>
        <source>keyboardSmartTypingTagDescription</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>upcomingRemindersDueFilterOption</source>
        <translation>Jetzt fällig</translation>
    </message>
    <message>
        <source>upcomingRemindersTodayFilterOption</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>upcomingRemindersInAWeekFilterOption</source>
        <translation>Innerhalb einer Woche</translation>
    </message>
    <message>
        <source>upcomingRemindersInAMonthFilterOption</source>
        <translation>Innerhalb eines Monats</translation>
    </message>
    <message>
        <source>upcomingRemindersAllFilterOption</source>
        <translation>Alle geplanten</translation>
    </message>
    <message>
        <source>upcomingRemindersNoneFilterOption</source>
        <translation>Nicht anzeigen</translation>
    </message>
    <message>
        <source>upcomingRemindersDueSectionTitle</source>
        <translation>Fällig</translation>
    </message>
    <message>
        <source>upcomingRemindersTodaySectionTitle</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>upcomingRemindersInAWeekSectionTitle</source>
        <translation>Innerhalb einer Woche</translation>
    </message>
    <message>
        <source>upcomingRemindersInAMonthSectionTitle</source>
        <translation>Innerhalb eines Monats</translation>
    </message>
    <message>
        <source>upcomingRemindersScheduledSectionTitle</source>
        <translation>Geplant</translation>
    </message>
    <message>
        <source>upcomingRemindersFilterByCalendarEnabledHelp</source>
        <translation>Nur Erinnerungen aus den ausgewählten Listen</translation>
    </message>
    <message>
        <source>filterUpcomingRemindersByCalendarOption</source>
        <translation>Nur Erinnerungen aus den ausgewählten Listen anzeigen</translation>
    </message>
    <message>
        <source>appNoRemindersAccessAlertMessage</source>
        <extracomment>%@: the program's name</extracomment>
        <translation>%@ kann nicht auf Ihre Erinnerungen zugreifen</translation>
    </message>
    <message>
        <source>appNoRemindersAccessAlertReasonDescription</source>
        <extracomment>%@: the program's name</extracomment>
        <translation>%@ muss Ihren Erinnerungsordner lesen und schreiben können, um Ihre Erinnerungen anzuzeigen und zu ändern.</translation>
    </message>
    <message>
        <source>appNoRemindersAccessAlertActionDescription</source>
        <extracomment>%@: the program's name</extracomment>
        <translation>Erlauben Sie den Zugriff auf den Ordner und starten Sie %@ dann neu.</translation>
    </message>
    <message>
        <source>openSystemPreferencesButton</source>
        <translation>Erinnerungsordner öffnen</translation>
    </message>
    <message>
        <source>openAppleRemindersButton</source>
        <translation>Erinnerungsordner öffnen</translation>
    </message>
    <message>
        <source>okButton</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>preferredLanguageSettingsLabel</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>preferredLanguageSystemSettingsOption</source>
        <translation>Systemsprache</translation>
    </message>
    <message numerus="yes">
        <source>reminderRecurrenceDailyLabel</source>
        <extracomment>%d: the repeat interval; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>Täglich</numerusform>
            <numerusform>Alle %d Tage</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>reminderRecurrenceWeeklyLabel</source>
        <extracomment>%d: the repeat interval; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>Wöchentlich</numerusform>
            <numerusform>Alle %d Wochen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>reminderRecurrenceMonthlyLabel</source>
        <extracomment>%d: the repeat interval; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>Monatlich</numerusform>
            <numerusform>Alle %d Monate</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>reminderRecurrenceYearlyLabel</source>
        <extracomment>%d: the repeat interval; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>Jährlich</numerusform>
            <numerusform>Alle %d Jahre</numerusform>
        </translation>
    </message>
    <message>
        <source>reminderRecurrenceNoneLabel</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>reminderRecurrenceCustomLabel</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>reminderRecurrenceCustomNote</source>
        <translation>Diese Wiederholung kann hier nicht bearbeitet werden. Entfernen Sie sie, um eine andere zu wählen.</translation>
    </message>
    <message>
        <source>copyReminderButton</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>copiedToastMessage</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>nothingToCopyToastMessage</source>
        <translation>Nichts zu kopieren</translation>
    </message>
    <message>
        <source>reminderEditPopoverSaveButton</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>newReminderButtonHelp</source>
        <translation>Neue Erinnerung</translation>
    </message>
    <message>
        <source>editReminderConflictAlertTitle</source>
        <translation>Ein anderes Programm hat diese Erinnerung geändert, während Sie sie bearbeitet haben.</translation>
    </message>
    <message>
        <source>editReminderConflictAlertMessage</source>
        <extracomment>%@: the names of the changed parts, such as Notes, Date</extracomment>
        <translation>Sie haben beide geändert: %@. Ihre Änderungen dort behalten oder die des anderen Programms übernehmen?</translation>
    </message>
    <message>
        <source>editReminderConflictKeepMineButton</source>
        <translation>Meine behalten</translation>
    </message>
    <message>
        <source>editReminderConflictTakeTheirsButton</source>
        <translation>Andere übernehmen</translation>
    </message>
    <message>
        <source>editReminderConflictBackButton</source>
        <translation>Zurück zur Bearbeitung</translation>
    </message>
    <message>
        <source>editReminderDeletedAlertTitle</source>
        <translation>Ein anderes Programm hat diese Erinnerung gelöscht, während Sie sie bearbeitet haben.</translation>
    </message>
    <message>
        <source>editReminderDeletedAlertMessage</source>
        <translation>Ihre Fassung behalten und mit den Angaben im Formular wieder speichern, oder die Löschung des anderen Programms übernehmen und das Formular schließen?</translation>
    </message>
    <message>
        <source>editReminderRepeatPartName</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>editReminderNoListMessage</source>
        <translation>Wählen Sie eine Liste, in der die Erinnerung gespeichert wird.</translation>
    </message>
    <message>
        <source>editReminderCancelButton</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>editReminderRemoveTimeButton</source>
        <translation>Uhrzeit entfernen</translation>
    </message>
    <message>
        <source>editReminderRemoveTagButton</source>
        <translation>Tag %@ entfernen</translation>
    </message>
    <message>
        <source>editReminderDeletedElsewhereMessage</source>
        <translation>Ein anderes Programm hat diese Erinnerung gelöscht. „Speichern“ legt sie mit den Angaben im Formular neu an; „Abbrechen“ lässt sie gelöscht.</translation>
    </message>
    <message>
        <source>editReminderListGoneMessage</source>
        <extracomment>%@: the name of the list</extracomment>
        <translation>Die Liste „%@“ gibt es nicht mehr. Wählen Sie eine andere Liste und speichern Sie erneut.</translation>
    </message>
    <message>
        <source>editReminderSaveFailedNotice</source>
        <translation>Die Erinnerung konnte nicht gespeichert werden. Ihre Eingaben sind noch da; versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>editReminderRemoveFailedNotice</source>
        <translation>Die Erinnerung konnte nicht entfernt werden. Versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>editReminderUnreadableTimeMessage</source>
        <extracomment>%@: the text typed into the time field</extracomment>
        <translation>„%@“ ist keine Uhrzeit, die Nuvolet lesen kann; die Uhrzeit bleibt, wie sie war.</translation>
    </message>
    <message>
        <source>copyPreviewSettingsLabel</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>copyPropertiesSettingsLabel</source>
        <translation>Kopierte Felder</translation>
    </message>
    <message>
        <source>copyPropertiesSettingsNote</source>
        <translation>Wählen Sie, welche Felder eine kopierte Erinnerung enthält und in welcher Reihenfolge.</translation>
    </message>
    <message>
        <source>copyIncludePropertyNamesOption</source>
        <translation>Feldnamen mitkopieren</translation>
    </message>
    <message>
        <source>copyNoPropertiesSelectedNote</source>
        <translation>Wählen Sie mindestens ein Feld zum Kopieren aus.</translation>
    </message>
    <message>
        <source>copyPropertyTitle</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>copyPropertyNotes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>copyPropertyDate</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>copyPropertyPriority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>copyPropertyList</source>
        <translation>Liste</translation>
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
        <translation>Enthalten</translation>
    </message>
    <message>
        <source>copyPropertyDisabledAccessibilityValue</source>
        <translation>Nicht enthalten</translation>
    </message>
    <message>
        <source>movePropertyUpAccessibilityLabel</source>
        <extracomment>%@: the field's name</extracomment>
        <translation>%@ nach oben verschieben</translation>
    </message>
    <message>
        <source>movePropertyDownAccessibilityLabel</source>
        <extracomment>%@: the field's name</extracomment>
        <translation>%@ nach unten verschieben</translation>
    </message>
    <message>
        <source>copySampleTitle</source>
        <translation>Zahnarzt anrufen</translation>
    </message>
    <message>
        <source>copySampleNotes</source>
        <translation>Nach einem Termin im nächsten Monat fragen</translation>
    </message>
    <message>
        <source>copySampleList</source>
        <translation>Privat</translation>
    </message>
    <message>
        <source>copySampleTags</source>
        <translation>#gesundheit #anrufe</translation>
    </message>
    <message>
        <source>showUpcomingRemindersSettingsOption</source>
        <translation>Anstehende Erinnerungen anzeigen</translation>
    </message>
    <message>
        <source>reminderDisplaySettingsLabel</source>
        <translation>Darstellung der Erinnerungen</translation>
    </message>
    <message>
        <source>showExternalLinksInReminderItemOption</source>
        <translation>Links anzeigen</translation>
    </message>
    <message>
        <source>showExternalLinksInReminderItemNote</source>
        <translation>Links, die an einer Erinnerung hängen oder in ihrem Titel oder ihren Notizen stehen, erscheinen darunter.</translation>
    </message>
    <message>
        <source>showNotesInReminderItemOption</source>
        <translation>Notizen anzeigen</translation>
    </message>
    <message>
        <source>showNotesInReminderItemNote</source>
        <translation>Die ersten zwei Zeilen der Notizen erscheinen unter dem Titel der Erinnerung.</translation>
    </message>
    <message>
        <source>completionSettingsLabel</source>
        <translation>Erledigen</translation>
    </message>
    <message>
        <source>completionAnimationSettingsOption</source>
        <translation>Mit kurzer Verzögerung erledigen</translation>
    </message>
    <message>
        <source>completionAnimationSettingsNote</source>
        <translation>Eine erledigte Erinnerung bleibt kurz in der Liste; ein erneuter Klick auf ihren Kreis macht es rückgängig.</translation>
    </message>
    <message>
        <source>showUpcomingReminderListNameOption</source>
        <translation>Listennamen anzeigen</translation>
    </message>
    <message>
        <source>dragToResizeHelp</source>
        <translation>Ziehen, um die Größe zu ändern</translation>
    </message>
    <message>
        <source>popoverSizeSettingsLabel</source>
        <translation>Größe des Popups</translation>
    </message>
    <message>
        <source>popoverSizeResetToDefaultButton</source>
        <translation>Auf Standard zurücksetzen</translation>
    </message>
    <message>
        <source>reminderSortingSettingsLabel</source>
        <translation>Sortierung</translation>
    </message>
    <message>
        <source>reminderSortingDueDateOnTopOption</source>
        <translation>Erinnerungen mit Fälligkeitsdatum zuerst</translation>
    </message>
    <message>
        <source>reminderSortingDueDateOnTopNote</source>
        <translation>Sie werden nach Fälligkeit sortiert, die früheste zuerst.</translation>
    </message>
    <message>
        <source>reminderSortingByFlagAndPriorityOption</source>
        <translation>Markierte Erinnerungen zuerst, dann nach Priorität</translation>
    </message>
    <message>
        <source>reminderSortingDefaultOrderOption</source>
        <translation>Reihenfolge der Liste</translation>
    </message>
    <message>
        <source>reminderSortingDefaultOrderNote</source>
        <translation>Erinnerungen behalten die Reihenfolge ihrer Liste.</translation>
    </message>
    <message>
        <source>reminderSortingNewestFirstOption</source>
        <translation>Neueste zuerst</translation>
    </message>
    <message>
        <source>reminderSortingNewestFirstNote</source>
        <translation>Die zuletzt erstellten Erinnerungen kommen zuerst; erledigte nach dem Erledigungsdatum.</translation>
    </message>
    <message>
        <source>reminderSortingOldestFirstOption</source>
        <translation>Älteste zuerst</translation>
    </message>
    <message>
        <source>reminderSortingOldestFirstNote</source>
        <translation>Die am frühesten erstellten Erinnerungen kommen zuerst; erledigte nach dem Erledigungsdatum.</translation>
    </message>
    <message>
        <source>timeFormatSettingsLabel</source>
        <translation>Zeitformat</translation>
    </message>
    <message>
        <source>timeFormat12HourOption</source>
        <translation>12 Stunden</translation>
    </message>
    <message>
        <source>timeFormat24HourOption</source>
        <translation>24 Stunden</translation>
    </message>
    <message>
        <source>generalSettingsTab</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>menuBarSettingsTab</source>
        <translation>Infobereich</translation>
    </message>
    <message>
        <source>sectionsSettingsTab</source>
        <translation>Bereiche</translation>
    </message>
    <message>
        <source>remindersSettingsTab</source>
        <translation>Erinnerungen</translation>
    </message>
    <message>
        <source>copySettingsTab</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>keyboardSettingsTab</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <source>aboutSettingsTab</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>searchRemindersButtonHelp</source>
        <translation>Erinnerungen durchsuchen</translation>
    </message>
    <message>
        <source>searchRemindersPlaceholder</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>searchRemindersLoadingMessage</source>
        <translation>Suche läuft…</translation>
    </message>
    <message>
        <source>emptyListSearchNoQueryMessage</source>
        <translation>Tippen Sie, um Ihre Erinnerungen zu durchsuchen</translation>
    </message>
    <message>
        <source>emptyListSearchNoResultsMessage</source>
        <translation>Keine passenden Erinnerungen</translation>
    </message>
    <message>
        <source>menuBarPreviewSettingsLabel</source>
        <translation>Erinnerungsvorschau</translation>
    </message>
    <message>
        <source>menuBarPreviewEnableOption</source>
        <translation>Nächste Erinnerung im Infobereich anzeigen</translation>
    </message>
    <message>
        <source>menuBarPreviewTimeAheadLabel</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>menuBarPreviewTimeAheadAtTimeOption</source>
        <translation>Zur Fälligkeit</translation>
    </message>
    <message>
        <source>menuBarPreviewTimeAheadMinOption</source>
        <extracomment>%d: the minutes</extracomment>
        <translation>%d Min. vorher</translation>
    </message>
    <message>
        <source>menuBarPreviewTimeAheadHourOption</source>
        <extracomment>%d: the hours</extracomment>
        <translation>%d Std. vorher</translation>
    </message>
    <message>
        <source>menuBarPreviewMaxLengthLabel</source>
        <translation>Maximale Länge</translation>
    </message>
    <message>
        <source>hideCounterWhenPreviewShownOption</source>
        <translation>Zähler ausblenden, solange eine Vorschau angezeigt wird</translation>
    </message>
    <message>
        <source>menuBarPreviewGracePeriodNote</source>
        <translation>Eine Erinnerung bleibt nach ihrer Fälligkeit noch 5 Minuten in der Vorschau.</translation>
    </message>
    <message>
        <source>menuBarPreviewNowPrefix</source>
        <translation>Jetzt</translation>
    </message>
    <message>
        <source>menuBarPreviewMinutesLeft</source>
        <extracomment>%d: minutes until the reminder is due</extracomment>
        <translation>%d Min.</translation>
    </message>
    <message>
        <source>menuBarPreviewHoursLeft</source>
        <extracomment>%d: whole hours until the reminder is due</extracomment>
        <translation>%d Std.</translation>
    </message>
    <message>
        <source>menuBarPreviewShowTodayOption</source>
        <translation>Auch heutige Erinnerungen ohne Uhrzeit anzeigen</translation>
    </message>
    <message>
        <source>menuBarPreviewTodayPrefix</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>tagRemindersSettingsLabel</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>showTagsBeforeCalendarsOption</source>
        <translation>Tags vor Listen anzeigen</translation>
    </message>
    <message>
        <source>filterTagRemindersByCalendarOption</source>
        <translation>Nur Erinnerungen aus den ausgewählten Listen anzeigen</translation>
    </message>
    <message>
        <source>tagRemindersFilterByCalendarEnabledHelp</source>
        <translation>Nur Erinnerungen aus den ausgewählten Listen</translation>
    </message>
    <message>
        <source>globalShortcutTakenNote</source>
        <extracomment>%@: the shortcut, such as Ctrl+Alt+R</extracomment>
        <translation>%@ wird von einem anderen Programm verwendet</translation>
    </message>
    <message>
        <source>appRemindersFolderDescription</source>
        <extracomment>%@: the folder path</extracomment>
        <translation>Erinnerungsordner: %@</translation>
    </message>
    <message>
        <source>appAuthorizationErrorDescription</source>
        <extracomment>%@: the error text</extracomment>
        <translation>Autorisierungsfehler: %@</translation>
    </message>
    <message>
        <source>storeFolderUnavailableTitle</source>
        <translation>Erinnerungsordner nicht verfügbar</translation>
    </message>
    <message>
        <source>storeFolderMissingMessage</source>
        <extracomment>%@: the folder path</extracomment>
        <translation>Der Ordner %@ fehlt. Liegt er auf einem Laufwerk oder einer Netzwerkfreigabe, verbinden Sie diese.</translation>
    </message>
    <message>
        <source>storeFolderNotAFolderMessage</source>
        <extracomment>%@: the path</extracomment>
        <translation>%@ ist kein Ordner.</translation>
    </message>
    <message>
        <source>storeFolderNotReadableMessage</source>
        <extracomment>%@: the folder path</extracomment>
        <translation>Sie haben keine Berechtigung, den Ordner %@ zu lesen.</translation>
    </message>
    <message>
        <source>storeFolderReadOnlyMessage</source>
        <extracomment>%@: the folder path</extracomment>
        <translation>Der Ordner %@ ist schreibgeschützt, daher kann darin keine Erinnerung gespeichert werden.</translation>
    </message>
    <message>
        <source>storeFolderErrorMessage</source>
        <extracomment>%@: the folder path, then the system&apos;s error text</extracomment>
        <translation>Der Ordner %@ kann nicht verwendet werden: %@</translation>
    </message>
    <message>
        <source>removeReminderReadOnlyFolderMessage</source>
        <extracomment>%@: the folder of the reminder that was to be deleted</extracomment>
        <translation>Der Ordner %@ ist schreibgeschützt, daher kann daraus keine Erinnerung gelöscht werden.</translation>
    </message>
    <message>
        <source>removeReminderSubtaskReadOnlyMessage</source>
        <extracomment>%@: the title of a subtask of the reminder that was to be deleted, then its folder</extracomment>
        <translation>Die Unteraufgabe „%@“ liegt im schreibgeschützten Ordner %@ und kann nicht mit ihr gelöscht werden.</translation>
    </message>
    <message numerus="yes">
        <source>unreadableRemindersMessage</source>
        <extracomment>%d: the number of files of the list that cannot be read; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>1 Erinnerung konnte nicht gelesen werden:</numerusform>
            <numerusform>%d Erinnerungen konnten nicht gelesen werden:</numerusform>
        </translation>
    </message>
    <message>
        <source>unreadableReminderTooLargeLine</source>
        <extracomment>%@: the file name</extracomment>
        <translation>%@ ist größer als 1 MiB.</translation>
    </message>
    <message>
        <source>unreadableReminderSeveralLine</source>
        <extracomment>%@: the file name</extracomment>
        <translation>%@ enthält mehr als eine Erinnerung.</translation>
    </message>
    <message>
        <source>unreadableReminderInvalidLine</source>
        <extracomment>%@: the file name</extracomment>
        <translation>%@ ist keine gültige iCalendar-Datei.</translation>
    </message>
    <message>
        <source>unreadableReminderNotReadableLine</source>
        <extracomment>%@: the file name, then the system&apos;s error text</extracomment>
        <translation>%@ kann nicht geöffnet werden: %@.</translation>
    </message>
    <message>
        <source>unreadableReminderNotAFileLine</source>
        <extracomment>%@: the name of an item that is a folder, a pipe or another special file</extracomment>
        <translation>%@ ist keine Datei.</translation>
    </message>
    <message numerus="yes">
        <source>unreadableRemindersMoreLine</source>
        <extracomment>%d: the number of files not named; it also chooses the plural form</extracomment>
        <translation>
            <numerusform>und 1 weitere Datei.</numerusform>
            <numerusform>und %d weitere Dateien.</numerusform>
        </translation>
    </message>
    <message>
        <source>editReminderMoreTagsButton</source>
        <extracomment>%d: the number of tags not shown; the button shows them</extracomment>
        <translation>+%d weitere</translation>
    </message>
    <message>
        <source>appSettingsWindowTitle</source>
        <translation>Nuvolet-Einstellungen</translation>
    </message>
    <message>
        <source>settingsFileResetNote</source>
        <extracomment>%@: the settings file&apos;s path</extracomment>
        <translation>Die Einstellungsdatei %@ konnte nicht gelesen werden, daher gelten die Standardeinstellungen. Sie wird beim Ändern einer Einstellung beiseitegelegt, nicht überschrieben.</translation>
    </message>
    <message>
        <source>settingsFileKeptAsideNote</source>
        <extracomment>%@: the path the unreadable file was renamed to</extracomment>
        <translation>Die Einstellungsdatei konnte nicht gelesen werden, daher gelten die Standardeinstellungen. Die unlesbare Datei ist als %@ erhalten.</translation>
    </message>
    <message>
        <source>settingsFileNotSavedNote</source>
        <extracomment>%@: the settings file&apos;s path</extracomment>
        <translation>Einstellungen können nicht in %@ gespeichert werden: Änderungen gelten nur, bis Nuvolet beendet wird.</translation>
    </message>
    <message>
        <source>completeReminderAccessibilityLabel</source>
        <translation>Als erledigt markieren</translation>
    </message>
    <message>
        <source>reopenReminderAccessibilityLabel</source>
        <translation>Als nicht erledigt markieren</translation>
    </message>
    <message>
        <source>completeReminderFailedMessage</source>
        <extracomment>%@: the reminder's title</extracomment>
        <translation>„%@“ konnte nicht gesichert werden und bleibt, wie es war.</translation>
    </message>
    <message>
        <source>updateNoFeedError</source>
        <translation>Diese Ausgabe von Nuvolet wurde ohne Update-Feed erstellt.</translation>
    </message>
    <message>
        <source>updateFeedTooLargeError</source>
        <translation>Der Update-Feed ist größer als erwartet.</translation>
    </message>
    <message>
        <source>updateCheckFailedMessage</source>
        <translation>Nuvolet konnte nicht nach Updates suchen.</translation>
    </message>
    <message>
        <source>shortcutRecorderPrompt</source>
        <translation>Tastenkürzel drücken</translation>
    </message>
    <message>
        <source>unreadableReminderNameNotUtf8Line</source>
        <extracomment>%@: the file name, with the characters that cannot be shown replaced</extracomment>
        <translation>%@ hat einen Namen, der kein UTF-8 ist; benennen Sie die Datei um, damit sie gelesen wird.</translation>
    </message>
    <message>
        <source>listFolderNameNotUtf8Message</source>
        <extracomment>%@: the folder path, with the characters that cannot be shown replaced</extracomment>
        <translation>Der Ordner %@ wird nicht als Liste angezeigt, weil sein Name kein UTF-8 ist. Benennen Sie den Ordner um, damit seine Erinnerungen erscheinen.</translation>
    </message>
    <message>
        <source>noListChosenMessage</source>
        <translation>Keine Liste ausgewählt. Wählen Sie über die Filter-Schaltfläche die Listen aus, die angezeigt werden.</translation>
    </message>
    <message>
        <source>newReminderSavedOutOfSightMessage</source>
        <extracomment>%@: the list&apos;s name</extracomment>
        <translation>In „%@“ gespeichert, einer Liste, die nicht angezeigt wird.</translation>
    </message>
    <message>
        <source>editReminderTooLargeMessage</source>
        <translation>Zu groß zum Speichern: Die Datei der Erinnerung wäre größer als 1 MiB, mehr als Nuvolet liest. Kürzen Sie die Notizen; Ihre Eingaben sind noch da.</translation>
    </message>
    <message>
        <source>newReminderNeedsListMessage</source>
        <translation>Eine neue Erinnerung braucht eine Liste. Legen Sie eine wie oben beschrieben an und fügen Sie dann die Erinnerung hinzu.</translation>
    </message>
    <message>
        <source>unreadableRemindersShowFewerButton</source>
        <translation>Weniger anzeigen</translation>
    </message>
    <message>
        <source>linkNotOpenedMessage</source>
        <extracomment>%@: the link</extracomment>
        <translation>%@ wird von hier aus nicht geöffnet: Geöffnet werden nur Web- und E-Mail-Links.</translation>
    </message>
    <message>
        <source>linkOpenFailedMessage</source>
        <extracomment>%@: the link</extracomment>
        <translation>%@ konnte nicht geöffnet werden: Es wurde kein Programm für solche Links gefunden.</translation>
    </message>
    <message>
        <source>repeatCannotMoveOnMessage</source>
        <translation>Die Wiederholung lässt sich nicht zum nächsten Termin weiterführen, ohne ihre übrigen Termine zu ändern.</translation>
    </message>
</context>
</TS>
