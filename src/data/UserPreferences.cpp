#include "data/UserPreferences.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/locale/Locale.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

namespace {

// The stored names; six differ from their setting's name and are kept for files already written.
namespace Key {
const QString reminderMenuBarIcon = u"reminderMenuBarIcon"_qs;
const QString autoSuggestToday = u"autoSuggestTodayForNewReminders"_qs;
const QString closePopoverAfterCreatingReminder = u"closePopoverAfterCreatingReminder"_qs;
const QString upcomingRemindersInterval = u"upcomingRemindersInterval"_qs;
const QString filterUpcomingRemindersByCalendar = u"filterUpcomingRemindersByCalendar"_qs;
const QString showUpcomingReminders = u"showUpcomingReminders"_qs;
const QString showUpcomingReminderListName = u"showUpcomingReminderListName"_qs;
const QString showRemindersWithDueDateOnTop = u"showRemindersWithDueDateOnTop"_qs;
const QString sortRemindersByFlagAndPriority = u"sortRemindersByPriority"_qs;
const QString showExternalLinksInReminderItem = u"showExternalLinksInReminderItem"_qs;
const QString showNotesInReminderItem = u"showNotesInReminderItem"_qs;
const QString completionAnimationEnabled = u"completionAnimationEnabled"_qs;
const QString reminderSortingOrder = u"reminderSortingOrder"_qs;
const QString showTagsBeforeCalendars = u"showTagsBeforeCalendars"_qs;
const QString filterTagRemindersByCalendar = u"filterTagRemindersByCalendar"_qs;
const QString nvlColorScheme = u"nvlColorScheme"_qs;
const QString preferTransparentBackground = u"backgroundIsTransparent"_qs;
const QString menuBarCounterType = u"menuBarCounterType"_qs;
const QString filterMenuBarContentByCalendar = u"filterMenuBarCountByCalendar"_qs;
const QString hideMenuBarIconWhenContentIsShown = u"hideMenuBarIconWhenCounterIsShown"_qs;
const QString menuBarReminderPreviewEnabled = u"menuBarReminderPreviewEnabled"_qs;
const QString menuBarReminderPreviewTimeAhead = u"menuBarReminderPreviewTimeAhead"_qs;
const QString menuBarReminderPreviewMaxLength = u"menuBarReminderPreviewMaxLength"_qs;
const QString hideCounterWhenReminderPreviewIsShown = u"hideCounterWhenReminderPreviewIsShown"_qs;
const QString menuBarReminderPreviewShowTodayReminders = u"menuBarReminderPreviewShowTodayReminders"_qs;
const QString copyPropertyOptions = u"copyProperties"_qs;
const QString copyIncludePropertyNames = u"copyIncludePropertyNames"_qs;
const QString preferredLanguage = u"preferredLanguage"_qs;
const QString timeFormatIs24Hour = u"timeFormatIs24Hour"_qs;
const QString mainPopoverSize = u"mainPopoverSize"_qs;
const QString calendarIdentifiersFilter = u"calendarIdentifiersFilter"_qs;
const QString tagsFilter = u"tagsFilter"_qs;
const QString calendarIdentifierForSaving = u"calendarIdentifierForSaving"_qs;
} // namespace Key

constexpr qint64 defaultPreviewLength = 10;

qint64 normalizedPreviewLength(qint64 stored)
{
    if (stored < 1)
        return defaultPreviewLength;
    return std::min(stored, UserPreferences::maxPreviewLength);
}

std::unique_ptr<UserPreferences> &sharedInstance()
{
    static std::unique_ptr<UserPreferences> instance;
    return instance;
}

} // namespace

UserPreferences &UserPreferences::shared()
{
    auto &instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<UserPreferences>(UserDefaults::standard());
    return *instance;
}

void UserPreferences::resetSharedForTesting()
{
    sharedInstance() = std::make_unique<UserPreferences>(UserDefaults::standard());
}

UserPreferences::UserPreferences(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    m_reminderMenuBarIcon = loadStringEnum(Key::reminderMenuBarIcon, NvlIcon::note1);
    m_autoSuggestToday = loadBool(Key::autoSuggestToday, false);
    m_closePopoverAfterCreatingReminder = loadBool(Key::closePopoverAfterCreatingReminder, false);
    m_upcomingRemindersInterval = loadJsonEnum(Key::upcomingRemindersInterval, ReminderInterval::today);
    m_filterUpcomingRemindersByCalendar = loadBool(Key::filterUpcomingRemindersByCalendar, false);
    m_showUpcomingReminders = loadBool(Key::showUpcomingReminders, true);
    m_showUpcomingReminderListName = loadBool(Key::showUpcomingReminderListName, false);
    m_showRemindersWithDueDateOnTop = loadBool(Key::showRemindersWithDueDateOnTop, true);
    m_sortRemindersByFlagAndPriority = loadBool(Key::sortRemindersByFlagAndPriority, true);
    m_showExternalLinksInReminderItem = loadBool(Key::showExternalLinksInReminderItem, false);
    m_showNotesInReminderItem = loadBool(Key::showNotesInReminderItem, false);
    m_completionAnimationEnabled = loadBool(Key::completionAnimationEnabled, true);
    m_reminderSortingOrder = loadJsonEnum(Key::reminderSortingOrder, NvlSortingOrder::newestFirst);
    m_showTagsBeforeCalendars = loadBool(Key::showTagsBeforeCalendars, true);
    m_filterTagRemindersByCalendar = loadBool(Key::filterTagRemindersByCalendar, false);
    m_nvlColorScheme = loadStringEnum(Key::nvlColorScheme, NvlColorScheme::system);
    m_reduceTransparency = false; // the desktop offers no such option
    m_preferTransparentBackground = loadBool(Key::preferTransparentBackground, true);
    m_menuBarCounterType = loadJsonEnum(Key::menuBarCounterType, NvlMenuBarCounterType::today);
    m_filterMenuBarContentByCalendar = loadBool(Key::filterMenuBarContentByCalendar, false);
    m_hideMenuBarIconWhenContentIsShown = loadBool(Key::hideMenuBarIconWhenContentIsShown, false);
    m_menuBarReminderPreviewEnabled = loadBool(Key::menuBarReminderPreviewEnabled, false);
    m_menuBarReminderPreviewTimeAhead =
        loadJsonEnum(Key::menuBarReminderPreviewTimeAhead, NvlMenuBarPreviewTimeAhead::fifteenMinutes);
    m_menuBarReminderPreviewMaxLength =
        normalizedPreviewLength(m_defaults.integerValue(Key::menuBarReminderPreviewMaxLength).value_or(0));
    m_hideCounterWhenReminderPreviewIsShown = loadBool(Key::hideCounterWhenReminderPreviewIsShown, false);
    m_menuBarReminderPreviewShowTodayReminders = loadBool(Key::menuBarReminderPreviewShowTodayReminders, false);

    const auto layout = CopyPropertyOption::decodeLayout(m_defaults.dataValue(Key::copyPropertyOptions).value_or(QByteArray()));
    m_copyPropertyOptions = layout ? CopyPropertyOption::normalized(*layout) : CopyPropertyOption::defaultOptions();

    m_copyIncludePropertyNames = loadBool(Key::copyIncludePropertyNames, false);
    m_preferredLanguage = m_defaults.stringValue(Key::preferredLanguage);

    if (m_defaults.contains(Key::timeFormatIs24Hour)) {
        m_timeFormatIs24Hour = m_defaults.boolValue(Key::timeFormatIs24Hour).value_or(false);
    } else {
        const QString pattern = Locale::current().hourPattern();
        m_timeFormatIs24Hour = !pattern.isEmpty() && !pattern.contains(u'a');
    }
}

bool UserPreferences::loadBool(const QString &key, bool defaultValue) const
{
    // A setting whose default is true is true only while the key is absent: a stored false stays false.
    if (defaultValue && !m_defaults.contains(key))
        return true;
    return m_defaults.boolValue(key).value_or(false);
}

template <typename E>
E UserPreferences::loadStringEnum(const QString &key, E defaultValue) const
{
    const auto stored = m_defaults.stringValue(key);
    if (!stored)
        return defaultValue;
    return fromRawValue<E>(*stored).value_or(defaultValue);
}

template <typename E>
E UserPreferences::loadJsonEnum(const QString &key, E defaultValue) const
{
    const auto stored = m_defaults.dataValue(key);
    if (!stored)
        return defaultValue;
    return decodeJson<E>(*stored).value_or(defaultValue);
}

void UserPreferences::storeBool(const QString &key, bool value)
{
    m_defaults.set(key, value);
}

template <typename E>
void UserPreferences::storeJsonEnum(const QString &key, E value)
{
    m_defaults.set(key, encodeJson(value));
}

bool UserPreferences::atLeastOneFilterIsSelected() const
{
    if (m_showUpcomingReminders)
        return true;
    const auto calendars = m_defaults.stringListValue(Key::calendarIdentifiersFilter);
    if (!calendars || !calendars->isEmpty())
        return true;
    return !m_defaults.stringListValue(Key::tagsFilter).value_or(QStringList()).isEmpty();
}

QSizeF UserPreferences::mainPopoverSize() const
{
    const QSizeF fallback(defaultPopoverWidth, defaultPopoverHeight);
    const auto stored = m_defaults.dataValue(Key::mainPopoverSize);
    if (!stored)
        return fallback;
    const QJsonDocument document = QJsonDocument::fromJson(*stored);
    const QJsonArray array = document.array();
    if (!document.isArray() || array.size() != 2 || !array[0].isDouble() || !array[1].isDouble())
        return fallback;
    return QSizeF(array[0].toDouble(), array[1].toDouble());
}

void UserPreferences::setMainPopoverSize(const QSizeF &size)
{
    const QJsonArray array{size.width(), size.height()};
    m_defaults.set(Key::mainPopoverSize, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void UserPreferences::setReminderMenuBarIcon(NvlIcon value)
{
    m_reminderMenuBarIcon = value;
    m_defaults.set(Key::reminderMenuBarIcon, rawValue(value));
    Q_EMIT reminderMenuBarIconChanged(value);
}

void UserPreferences::setAutoSuggestToday(bool value)
{
    m_autoSuggestToday = value;
    storeBool(Key::autoSuggestToday, value);
    Q_EMIT autoSuggestTodayChanged(value);
}

void UserPreferences::setClosePopoverAfterCreatingReminder(bool value)
{
    m_closePopoverAfterCreatingReminder = value;
    storeBool(Key::closePopoverAfterCreatingReminder, value);
    Q_EMIT closePopoverAfterCreatingReminderChanged(value);
}

void UserPreferences::setUpcomingRemindersInterval(ReminderInterval value)
{
    m_upcomingRemindersInterval = value;
    storeJsonEnum(Key::upcomingRemindersInterval, value);
    Q_EMIT upcomingRemindersIntervalChanged(value);
}

void UserPreferences::setFilterUpcomingRemindersByCalendar(bool value)
{
    m_filterUpcomingRemindersByCalendar = value;
    storeBool(Key::filterUpcomingRemindersByCalendar, value);
    Q_EMIT filterUpcomingRemindersByCalendarChanged(value);
}

void UserPreferences::setShowUpcomingReminders(bool value)
{
    m_showUpcomingReminders = value;
    storeBool(Key::showUpcomingReminders, value);
    Q_EMIT showUpcomingRemindersChanged(value);
}

void UserPreferences::setShowUpcomingReminderListName(bool value)
{
    m_showUpcomingReminderListName = value;
    storeBool(Key::showUpcomingReminderListName, value);
    Q_EMIT showUpcomingReminderListNameChanged(value);
}

void UserPreferences::setShowRemindersWithDueDateOnTop(bool value)
{
    m_showRemindersWithDueDateOnTop = value;
    storeBool(Key::showRemindersWithDueDateOnTop, value);
    Q_EMIT showRemindersWithDueDateOnTopChanged(value);
}

void UserPreferences::setSortRemindersByFlagAndPriority(bool value)
{
    m_sortRemindersByFlagAndPriority = value;
    storeBool(Key::sortRemindersByFlagAndPriority, value);
    Q_EMIT sortRemindersByFlagAndPriorityChanged(value);
}

void UserPreferences::setShowExternalLinksInReminderItem(bool value)
{
    m_showExternalLinksInReminderItem = value;
    storeBool(Key::showExternalLinksInReminderItem, value);
    Q_EMIT showExternalLinksInReminderItemChanged(value);
}

void UserPreferences::setShowNotesInReminderItem(bool value)
{
    m_showNotesInReminderItem = value;
    storeBool(Key::showNotesInReminderItem, value);
    Q_EMIT showNotesInReminderItemChanged(value);
}

void UserPreferences::setCompletionAnimationEnabled(bool value)
{
    m_completionAnimationEnabled = value;
    storeBool(Key::completionAnimationEnabled, value);
    Q_EMIT completionAnimationEnabledChanged(value);
}

void UserPreferences::setReminderSortingOrder(NvlSortingOrder value)
{
    m_reminderSortingOrder = value;
    storeJsonEnum(Key::reminderSortingOrder, value);
    Q_EMIT reminderSortingOrderChanged(value);
}

void UserPreferences::setShowTagsBeforeCalendars(bool value)
{
    m_showTagsBeforeCalendars = value;
    storeBool(Key::showTagsBeforeCalendars, value);
    Q_EMIT showTagsBeforeCalendarsChanged(value);
}

void UserPreferences::setFilterTagRemindersByCalendar(bool value)
{
    m_filterTagRemindersByCalendar = value;
    storeBool(Key::filterTagRemindersByCalendar, value);
    Q_EMIT filterTagRemindersByCalendarChanged(value);
}

void UserPreferences::setNvlColorScheme(NvlColorScheme value)
{
    m_nvlColorScheme = value;
    m_defaults.set(Key::nvlColorScheme, rawValue(value));
    Q_EMIT nvlColorSchemeChanged(value);
}

void UserPreferences::setReduceTransparency(bool value)
{
    m_reduceTransparency = value;
    Q_EMIT reduceTransparencyChanged(value);
}

void UserPreferences::setPreferTransparentBackground(bool value)
{
    m_preferTransparentBackground = value;
    storeBool(Key::preferTransparentBackground, value);
    Q_EMIT preferTransparentBackgroundChanged(value);
}

void UserPreferences::setMenuBarCounterType(NvlMenuBarCounterType value)
{
    m_menuBarCounterType = value;
    storeJsonEnum(Key::menuBarCounterType, value);
    Q_EMIT menuBarCounterTypeChanged(value);
}

void UserPreferences::setFilterMenuBarContentByCalendar(bool value)
{
    m_filterMenuBarContentByCalendar = value;
    storeBool(Key::filterMenuBarContentByCalendar, value);
    Q_EMIT filterMenuBarContentByCalendarChanged(value);
}

void UserPreferences::setHideMenuBarIconWhenContentIsShown(bool value)
{
    m_hideMenuBarIconWhenContentIsShown = value;
    storeBool(Key::hideMenuBarIconWhenContentIsShown, value);
    Q_EMIT hideMenuBarIconWhenContentIsShownChanged(value);
}

void UserPreferences::setMenuBarReminderPreviewEnabled(bool value)
{
    m_menuBarReminderPreviewEnabled = value;
    storeBool(Key::menuBarReminderPreviewEnabled, value);
    Q_EMIT menuBarReminderPreviewEnabledChanged(value);
}

void UserPreferences::setMenuBarReminderPreviewTimeAhead(NvlMenuBarPreviewTimeAhead value)
{
    m_menuBarReminderPreviewTimeAhead = value;
    storeJsonEnum(Key::menuBarReminderPreviewTimeAhead, value);
    Q_EMIT menuBarReminderPreviewTimeAheadChanged(value);
}

void UserPreferences::setMenuBarReminderPreviewMaxLength(qint64 value)
{
    m_menuBarReminderPreviewMaxLength = normalizedPreviewLength(value);
    m_defaults.set(Key::menuBarReminderPreviewMaxLength, m_menuBarReminderPreviewMaxLength);
    Q_EMIT menuBarReminderPreviewMaxLengthChanged(m_menuBarReminderPreviewMaxLength);
}

void UserPreferences::setHideCounterWhenReminderPreviewIsShown(bool value)
{
    m_hideCounterWhenReminderPreviewIsShown = value;
    storeBool(Key::hideCounterWhenReminderPreviewIsShown, value);
    Q_EMIT hideCounterWhenReminderPreviewIsShownChanged(value);
}

void UserPreferences::setMenuBarReminderPreviewShowTodayReminders(bool value)
{
    m_menuBarReminderPreviewShowTodayReminders = value;
    storeBool(Key::menuBarReminderPreviewShowTodayReminders, value);
    Q_EMIT menuBarReminderPreviewShowTodayRemindersChanged(value);
}

void UserPreferences::setCopyPropertyOptions(const QList<CopyPropertyOption> &value)
{
    m_copyPropertyOptions = value;
    m_defaults.set(Key::copyPropertyOptions, CopyPropertyOption::encodeLayout(value));
    Q_EMIT copyPropertyOptionsChanged(value);
}

void UserPreferences::setCopyIncludePropertyNames(bool value)
{
    m_copyIncludePropertyNames = value;
    storeBool(Key::copyIncludePropertyNames, value);
    Q_EMIT copyIncludePropertyNamesChanged(value);
}

void UserPreferences::setPreferredLanguage(const std::optional<QString> &value)
{
    m_preferredLanguage = value;
    if (value)
        m_defaults.set(Key::preferredLanguage, *value);
    else
        m_defaults.remove(Key::preferredLanguage);
    Q_EMIT preferredLanguageChanged(value);
}

void UserPreferences::setTimeFormatIs24Hour(bool value)
{
    m_timeFormatIs24Hour = value;
    storeBool(Key::timeFormatIs24Hour, value);
    Q_EMIT timeFormatIs24HourChanged(value);
}

std::optional<QStringList> UserPreferences::storedCalendarIdentifiersFilter() const
{
    return m_defaults.stringListValue(Key::calendarIdentifiersFilter);
}

void UserPreferences::storeCalendarIdentifiersFilter(const QStringList &identifiers)
{
    m_defaults.set(Key::calendarIdentifiersFilter, identifiers);
}

std::optional<QStringList> UserPreferences::storedTagsFilter() const
{
    return m_defaults.stringListValue(Key::tagsFilter);
}

void UserPreferences::storeTagsFilter(const QStringList &names)
{
    m_defaults.set(Key::tagsFilter, names);
}

std::optional<QString> UserPreferences::storedCalendarIdentifierForSaving() const
{
    return m_defaults.stringValue(Key::calendarIdentifierForSaving);
}

void UserPreferences::storeCalendarIdentifierForSaving(const std::optional<QString> &identifier)
{
    if (identifier)
        m_defaults.set(Key::calendarIdentifierForSaving, *identifier);
    else
        m_defaults.remove(Key::calendarIdentifierForSaving);
}
