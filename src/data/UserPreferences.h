#pragma once

#include "data/CopyProperty.h"
#include "data/PreferenceEnums.h"

#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

class UserDefaults;

// Every user setting. Each is read once from the settings file at creation (a fixed default for what is absent
// or unreadable) and written through on every assignment; its ...Changed signal fires after the new value is
// stored, on every assignment, also one that repeats the current value.
class UserPreferences : public QObject
{
    Q_OBJECT
public:
    static UserPreferences &shared();
    // Builds the shared instance anew from UserDefaults::standard() (tests).
    static void resetSharedForTesting();

    explicit UserPreferences(UserDefaults &defaults, QObject *parent = nullptr);

    // The largest preview length honoured; larger stored values are read as this.
    static constexpr qint64 maxPreviewLength = 1000;
    static constexpr qreal defaultPopoverWidth = 280;
    static constexpr qreal defaultPopoverHeight = 460;

    NvlIcon reminderMenuBarIcon() const { return m_reminderMenuBarIcon; }
    bool autoSuggestToday() const { return m_autoSuggestToday; }
    bool closePopoverAfterCreatingReminder() const { return m_closePopoverAfterCreatingReminder; }
    ReminderInterval upcomingRemindersInterval() const { return m_upcomingRemindersInterval; }
    bool filterUpcomingRemindersByCalendar() const { return m_filterUpcomingRemindersByCalendar; }
    bool showUpcomingReminders() const { return m_showUpcomingReminders; }
    bool showUpcomingReminderListName() const { return m_showUpcomingReminderListName; }
    bool showRemindersWithDueDateOnTop() const { return m_showRemindersWithDueDateOnTop; }
    bool sortRemindersByFlagAndPriority() const { return m_sortRemindersByFlagAndPriority; }
    bool showExternalLinksInReminderItem() const { return m_showExternalLinksInReminderItem; }
    bool showNotesInReminderItem() const { return m_showNotesInReminderItem; }
    bool completionAnimationEnabled() const { return m_completionAnimationEnabled; }
    NvlSortingOrder reminderSortingOrder() const { return m_reminderSortingOrder; }
    bool atLeastOneFilterIsSelected() const;
    bool showTagsBeforeCalendars() const { return m_showTagsBeforeCalendars; }
    bool filterTagRemindersByCalendar() const { return m_filterTagRemindersByCalendar; }
    NvlColorScheme nvlColorScheme() const { return m_nvlColorScheme; }
    bool reduceTransparency() const { return m_reduceTransparency; }
    bool preferTransparentBackground() const { return m_preferTransparentBackground; }
    NvlMenuBarCounterType menuBarCounterType() const { return m_menuBarCounterType; }
    bool filterMenuBarContentByCalendar() const { return m_filterMenuBarContentByCalendar; }
    bool hideMenuBarIconWhenContentIsShown() const { return m_hideMenuBarIconWhenContentIsShown; }
    bool menuBarReminderPreviewEnabled() const { return m_menuBarReminderPreviewEnabled; }
    NvlMenuBarPreviewTimeAhead menuBarReminderPreviewTimeAhead() const { return m_menuBarReminderPreviewTimeAhead; }
    qint64 menuBarReminderPreviewMaxLength() const { return m_menuBarReminderPreviewMaxLength; }
    bool hideCounterWhenReminderPreviewIsShown() const { return m_hideCounterWhenReminderPreviewIsShown; }
    bool menuBarReminderPreviewShowTodayReminders() const { return m_menuBarReminderPreviewShowTodayReminders; }
    QList<CopyPropertyOption> copyPropertyOptions() const { return m_copyPropertyOptions; }
    bool copyIncludePropertyNames() const { return m_copyIncludePropertyNames; }
    std::optional<QString> preferredLanguage() const { return m_preferredLanguage; }
    bool timeFormatIs24Hour() const { return m_timeFormatIs24Hour; }

    // The saved popover size, read from the settings file on every call.
    QSizeF mainPopoverSize() const;
    void setMainPopoverSize(const QSizeF &size);

    // The popover's choice of lists and tags and the list for new reminders, kept by the reminder data. Read from
    // the settings file on every call; nothing when absent or not of the stored type. No signal: the reminder data
    // publishes them.
    std::optional<QStringList> storedCalendarIdentifiersFilter() const;
    void storeCalendarIdentifiersFilter(const QStringList &identifiers);
    std::optional<QStringList> storedTagsFilter() const;
    void storeTagsFilter(const QStringList &names);
    // Which lists that come into the store the choice of lists takes, until the user chooses: the next ones (every
    // chosen list went away), or every one (the program made the store). Stored as "next" and true; none removes the
    // key.
    enum class NewListsTaken { none, next, every };
    NewListsTaken storedNewListsTaken() const;
    void storeNewListsTaken(NewListsTaken taken);
    // The store's lists the choice of lists leaves out, as the last reload found them: none of them is new when it is
    // there at the next start. Nothing in a settings file written before it was kept.
    std::optional<QStringList> storedListsLeftOut() const;
    void storeListsLeftOut(const QStringList &identifiers);
    std::optional<QString> storedCalendarIdentifierForSaving() const;
    // Nothing removes the key.
    void storeCalendarIdentifierForSaving(const std::optional<QString> &identifier);

    void setReminderMenuBarIcon(NvlIcon value);
    void setAutoSuggestToday(bool value);
    void setClosePopoverAfterCreatingReminder(bool value);
    void setUpcomingRemindersInterval(ReminderInterval value);
    void setFilterUpcomingRemindersByCalendar(bool value);
    void setShowUpcomingReminders(bool value);
    void setShowUpcomingReminderListName(bool value);
    void setShowRemindersWithDueDateOnTop(bool value);
    void setSortRemindersByFlagAndPriority(bool value);
    void setShowExternalLinksInReminderItem(bool value);
    void setShowNotesInReminderItem(bool value);
    void setCompletionAnimationEnabled(bool value);
    void setReminderSortingOrder(NvlSortingOrder value);
    void setShowTagsBeforeCalendars(bool value);
    void setFilterTagRemindersByCalendar(bool value);
    void setNvlColorScheme(NvlColorScheme value);
    void setReduceTransparency(bool value); // mirrors the desktop; never stored
    void setPreferTransparentBackground(bool value);
    void setMenuBarCounterType(NvlMenuBarCounterType value);
    void setFilterMenuBarContentByCalendar(bool value);
    void setHideMenuBarIconWhenContentIsShown(bool value);
    void setMenuBarReminderPreviewEnabled(bool value);
    void setMenuBarReminderPreviewTimeAhead(NvlMenuBarPreviewTimeAhead value);
    void setMenuBarReminderPreviewMaxLength(qint64 value);
    void setHideCounterWhenReminderPreviewIsShown(bool value);
    void setMenuBarReminderPreviewShowTodayReminders(bool value);
    void setCopyPropertyOptions(const QList<CopyPropertyOption> &value);
    void setCopyIncludePropertyNames(bool value);
    void setPreferredLanguage(const std::optional<QString> &value);
    void setTimeFormatIs24Hour(bool value);

Q_SIGNALS:
    void reminderMenuBarIconChanged(NvlIcon value);
    void autoSuggestTodayChanged(bool value);
    void closePopoverAfterCreatingReminderChanged(bool value);
    void upcomingRemindersIntervalChanged(ReminderInterval value);
    void filterUpcomingRemindersByCalendarChanged(bool value);
    void showUpcomingRemindersChanged(bool value);
    void showUpcomingReminderListNameChanged(bool value);
    void showRemindersWithDueDateOnTopChanged(bool value);
    void sortRemindersByFlagAndPriorityChanged(bool value);
    void showExternalLinksInReminderItemChanged(bool value);
    void showNotesInReminderItemChanged(bool value);
    void completionAnimationEnabledChanged(bool value);
    void reminderSortingOrderChanged(NvlSortingOrder value);
    void showTagsBeforeCalendarsChanged(bool value);
    void filterTagRemindersByCalendarChanged(bool value);
    void nvlColorSchemeChanged(NvlColorScheme value);
    void reduceTransparencyChanged(bool value);
    void preferTransparentBackgroundChanged(bool value);
    void menuBarCounterTypeChanged(NvlMenuBarCounterType value);
    void filterMenuBarContentByCalendarChanged(bool value);
    void hideMenuBarIconWhenContentIsShownChanged(bool value);
    void menuBarReminderPreviewEnabledChanged(bool value);
    void menuBarReminderPreviewTimeAheadChanged(NvlMenuBarPreviewTimeAhead value);
    void menuBarReminderPreviewMaxLengthChanged(qint64 value);
    void hideCounterWhenReminderPreviewIsShownChanged(bool value);
    void menuBarReminderPreviewShowTodayRemindersChanged(bool value);
    void copyPropertyOptionsChanged(const QList<CopyPropertyOption> &value);
    void copyIncludePropertyNamesChanged(bool value);
    void preferredLanguageChanged(const std::optional<QString> &value);
    void timeFormatIs24HourChanged(bool value);

private:
    bool loadBool(const QString &key, bool defaultValue) const;
    template <typename E>
    E loadStringEnum(const QString &key, E defaultValue) const;
    template <typename E>
    E loadJsonEnum(const QString &key, E defaultValue) const;
    // Sets a setting, writes it through to the store and announces it.
    template <typename T, typename Value, typename... Signal>
    void assign(T &setting, const T &value, const QString &key, const Value &stored,
                void (UserPreferences::*changed)(Signal...));

    UserDefaults &m_defaults;

    NvlIcon m_reminderMenuBarIcon;
    bool m_autoSuggestToday;
    bool m_closePopoverAfterCreatingReminder;
    ReminderInterval m_upcomingRemindersInterval;
    bool m_filterUpcomingRemindersByCalendar;
    bool m_showUpcomingReminders;
    bool m_showUpcomingReminderListName;
    bool m_showRemindersWithDueDateOnTop;
    bool m_sortRemindersByFlagAndPriority;
    bool m_showExternalLinksInReminderItem;
    bool m_showNotesInReminderItem;
    bool m_completionAnimationEnabled;
    NvlSortingOrder m_reminderSortingOrder;
    bool m_showTagsBeforeCalendars;
    bool m_filterTagRemindersByCalendar;
    NvlColorScheme m_nvlColorScheme;
    bool m_reduceTransparency;
    bool m_preferTransparentBackground;
    NvlMenuBarCounterType m_menuBarCounterType;
    bool m_filterMenuBarContentByCalendar;
    bool m_hideMenuBarIconWhenContentIsShown;
    bool m_menuBarReminderPreviewEnabled;
    NvlMenuBarPreviewTimeAhead m_menuBarReminderPreviewTimeAhead;
    qint64 m_menuBarReminderPreviewMaxLength;
    bool m_hideCounterWhenReminderPreviewIsShown;
    bool m_menuBarReminderPreviewShowTodayReminders;
    QList<CopyPropertyOption> m_copyPropertyOptions;
    bool m_copyIncludePropertyNames;
    std::optional<QString> m_preferredLanguage;
    bool m_timeFormatIs24Hour;
};
