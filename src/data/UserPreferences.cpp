/*
 * Keeps every user setting in memory, loading each from the UserDefaults store once in the
 * constructor and writing it back through assign whenever a setter runs. Booleans, enums stored as
 * raw strings and enums stored as JSON data each have a loader, and the preview length and copy
 * options are normalized as they are read. The popover size, the list and tag filters, the
 * new-list choice and the list for saving are not held here: each call goes straight to the store.
 * shared() builds one instance over UserDefaults::standard() on first use, and
 * resetSharedForTesting destroys it and builds another, so a reference taken before the reset
 * refers to the destroyed object.
 */
#include "data/UserPreferences.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/locale/Locale.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

namespace {

// The stored names; six differ from their setting's name and are kept for files already written.
namespace Key {
// These strings are the names in the settings file: changing one makes the value already written
// under the old name unreadable, and the setting falls back to its default.
const QString reminderMenuBarIcon = u"reminderMenuBarIcon"_qs;
const QString autoSuggestToday = u"autoSuggestTodayForNewReminders"_qs;
const QString closePopoverAfterCreatingReminder = u"closePopoverAfterCreatingReminder"_qs;
const QString upcomingRemindersInterval = u"upcomingRemindersInterval"_qs;
const QString filterUpcomingRemindersByCalendar = u"filterUpcomingRemindersByCalendar"_qs;
const QString showUpcomingReminders = u"showUpcomingReminders"_qs;
const QString showUpcomingReminderListName = u"showUpcomingReminderListName"_qs;
const QString showRemindersWithDueDateOnTop = u"showRemindersWithDueDateOnTop"_qs;
// One of the six renamed settings: the flag-and-priority sort is still stored under its older
// name.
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
const QString calendarIdentifiersFilterTakesNewLists = u"calendarIdentifiersFilterTakesNewLists"_qs;
const QString calendarIdentifiersFilterLeftOut = u"calendarIdentifiersFilterLeftOut"_qs;
} // namespace Key

// Used when the stored length is absent or below 1.
constexpr qint64 defaultPreviewLength = 10;

// Clamps a length into 1..maxPreviewLength, with anything below 1 mapped to the default rather
// than to 1: 0 (also what an absent key reads as) gives 10, -5 gives 10, 50 stays 50, and 5000
// gives 1000.
qint64 normalizedPreviewLength(qint64 stored)
{
    if (stored < 1)
        return defaultPreviewLength;
    return std::min(stored, UserPreferences::maxPreviewLength);
}

// A function-local static, so it exists on first use; it is a unique_ptr so that
// resetSharedForTesting can replace the object it holds.
std::unique_ptr<UserPreferences> &sharedInstance()
{
    static std::unique_ptr<UserPreferences> instance;
    return instance;
}

} // namespace

// Creates the instance lazily on the first call; later calls return the same object until a reset.
UserPreferences &UserPreferences::shared()
{
    auto &instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<UserPreferences>(UserDefaults::standard());
    return *instance;
}

// Assigning the new pointer destroys the old instance, and with it the signal connections made to
// that object.
void UserPreferences::resetSharedForTesting()
{
    sharedInstance() = std::make_unique<UserPreferences>(UserDefaults::standard());
}

// The store is held by reference, so it must outlive this object. Every cached setting is filled
// here; nothing is reloaded later, so changes made to the store by other code are not seen until a
// new instance is built.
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
    // Read as a plain integer rather than through a loader: an absent key becomes 0, which
    // normalization turns into 10.
    m_menuBarReminderPreviewMaxLength =
        normalizedPreviewLength(m_defaults.integerValue(Key::menuBarReminderPreviewMaxLength).value_or(0));
    m_hideCounterWhenReminderPreviewIsShown = loadBool(Key::hideCounterWhenReminderPreviewIsShown, false);
    m_menuBarReminderPreviewShowTodayReminders = loadBool(Key::menuBarReminderPreviewShowTodayReminders, false);

    // An absent key is decoded as empty bytes; if decoding fails the default options are used, and
    // only a decoded layout goes through normalized.
    const auto layout = CopyPropertyOption::decodeLayout(m_defaults.dataValue(Key::copyPropertyOptions).value_or(QByteArray()));
    m_copyPropertyOptions = layout ? CopyPropertyOption::normalized(*layout) : CopyPropertyOption::defaultOptions();

    m_copyIncludePropertyNames = loadBool(Key::copyIncludePropertyNames, false);
    // Stays empty when the key is absent, meaning no language has been chosen.
    m_preferredLanguage = m_defaults.stringValue(Key::preferredLanguage);

    // A stored choice wins whenever the key exists, and a value that is not a boolean reads as
    // false. Without one, the locale decides: its hour pattern is 24-hour when it is non-empty and
    // has no "a" (the day-period marker), so "HH:mm" gives true while "h:mm a" and an empty
    // pattern give false. The derived value is not written back, so it is derived again on each
    // start until the user sets it.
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
    // Reached with a false default, or with the key present. Absent or non-boolean data gives
    // false, so a present but unreadable value turns a true default off.
    return m_defaults.boolValue(key).value_or(false);
}

// Enums kept as their raw string; an unknown string gives the default, and the stored string is
// left as it is.
template <typename E>
E UserPreferences::loadStringEnum(const QString &key, E defaultValue) const
{
    const auto stored = m_defaults.stringValue(key);
    if (!stored)
        return defaultValue;
    return fromRawValue<E>(*stored).value_or(defaultValue);
}

// Enums kept as JSON data; data that does not decode gives the default.
template <typename E>
E UserPreferences::loadJsonEnum(const QString &key, E defaultValue) const
{
    const auto stored = m_defaults.dataValue(key);
    if (!stored)
        return defaultValue;
    return decodeJson<E>(*stored).value_or(defaultValue);
}

// The Signal pack lets one template serve signals whose parameter is T taken by value or by const
// reference.
template <typename T, typename Value, typename... Signal>
void UserPreferences::assign(T &setting, const T &value, const QString &key, const Value &stored,
                             void (UserPreferences::*changed)(Signal...))
{
    // Kept so the previous value can be restored if the store refuses the write.
    const T before = setting;
    setting = value;
    // A value the store refuses is not kept: the setting stays as stored, and the signal tells the controls to show
    // that again.
    if (!m_defaults.setKept(key, stored))
        setting = before;
    // Emitted on every call, also when the value is unchanged or was refused; it carries the value
    // actually kept.
    Q_EMIT(this->*changed)(setting);
}

// Reads the filters from the store on each call.
bool UserPreferences::atLeastOneFilterIsSelected() const
{
    if (m_showUpcomingReminders)
        return true;
    const auto calendars = m_defaults.stringListValue(Key::calendarIdentifiersFilter);
    // An absent calendar filter counts as selected; only a stored empty list falls through to the
    // tags check.
    if (!calendars || !calendars->isEmpty())
        return true;
    return !m_defaults.stringListValue(Key::tagsFilter).value_or(QStringList()).isEmpty();
}

// Any stored form other than a JSON array of exactly two numbers gives 280 by 460; for example
// "[300,500]" gives 300 by 500.
QSizeF UserPreferences::mainPopoverSize() const
{
    const QSizeF fallback(defaultPopoverWidth, defaultPopoverHeight);
    const auto stored = m_defaults.dataValue(Key::mainPopoverSize);
    if (!stored)
        return fallback;
    const QJsonDocument document = QJsonDocument::fromJson(*stored);
    // array() on a document that is not an array yields an empty array, so taking it before the
    // isArray check is harmless.
    const QJsonArray array = document.array();
    if (!document.isArray() || array.size() != 2 || !array[0].isDouble() || !array[1].isDouble())
        return fallback;
    return QSizeF(array[0].toDouble(), array[1].toDouble());
}

// Writes compact JSON such as "[300,500]" straight to the store; nothing is cached and no signal
// is sent.
void UserPreferences::setMainPopoverSize(const QSizeF &size)
{
    const QJsonArray array{size.width(), size.height()};
    m_defaults.set(Key::mainPopoverSize, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void UserPreferences::setReminderMenuBarIcon(NvlIcon value)
{
    // Stored as the raw string, the form loadStringEnum reads back.
    assign(m_reminderMenuBarIcon, value, Key::reminderMenuBarIcon, rawValue(value),
           &UserPreferences::reminderMenuBarIconChanged);
}

void UserPreferences::setAutoSuggestToday(bool value)
{
    assign(m_autoSuggestToday, value, Key::autoSuggestToday, value, &UserPreferences::autoSuggestTodayChanged);
}

void UserPreferences::setClosePopoverAfterCreatingReminder(bool value)
{
    assign(m_closePopoverAfterCreatingReminder, value, Key::closePopoverAfterCreatingReminder, value, &UserPreferences::closePopoverAfterCreatingReminderChanged);
}

void UserPreferences::setUpcomingRemindersInterval(ReminderInterval value)
{
    // Stored as JSON data, the form loadJsonEnum reads back.
    assign(m_upcomingRemindersInterval, value, Key::upcomingRemindersInterval, encodeJson(value), &UserPreferences::upcomingRemindersIntervalChanged);
}

void UserPreferences::setFilterUpcomingRemindersByCalendar(bool value)
{
    assign(m_filterUpcomingRemindersByCalendar, value, Key::filterUpcomingRemindersByCalendar, value, &UserPreferences::filterUpcomingRemindersByCalendarChanged);
}

void UserPreferences::setShowUpcomingReminders(bool value)
{
    assign(m_showUpcomingReminders, value, Key::showUpcomingReminders, value, &UserPreferences::showUpcomingRemindersChanged);
}

void UserPreferences::setShowUpcomingReminderListName(bool value)
{
    assign(m_showUpcomingReminderListName, value, Key::showUpcomingReminderListName, value, &UserPreferences::showUpcomingReminderListNameChanged);
}

void UserPreferences::setShowRemindersWithDueDateOnTop(bool value)
{
    assign(m_showRemindersWithDueDateOnTop, value, Key::showRemindersWithDueDateOnTop, value, &UserPreferences::showRemindersWithDueDateOnTopChanged);
}

void UserPreferences::setSortRemindersByFlagAndPriority(bool value)
{
    assign(m_sortRemindersByFlagAndPriority, value, Key::sortRemindersByFlagAndPriority, value, &UserPreferences::sortRemindersByFlagAndPriorityChanged);
}

void UserPreferences::setShowExternalLinksInReminderItem(bool value)
{
    assign(m_showExternalLinksInReminderItem, value, Key::showExternalLinksInReminderItem, value, &UserPreferences::showExternalLinksInReminderItemChanged);
}

void UserPreferences::setShowNotesInReminderItem(bool value)
{
    assign(m_showNotesInReminderItem, value, Key::showNotesInReminderItem, value, &UserPreferences::showNotesInReminderItemChanged);
}

void UserPreferences::setCompletionAnimationEnabled(bool value)
{
    assign(m_completionAnimationEnabled, value, Key::completionAnimationEnabled, value, &UserPreferences::completionAnimationEnabledChanged);
}

void UserPreferences::setReminderSortingOrder(NvlSortingOrder value)
{
    assign(m_reminderSortingOrder, value, Key::reminderSortingOrder, encodeJson(value), &UserPreferences::reminderSortingOrderChanged);
}

void UserPreferences::setShowTagsBeforeCalendars(bool value)
{
    assign(m_showTagsBeforeCalendars, value, Key::showTagsBeforeCalendars, value, &UserPreferences::showTagsBeforeCalendarsChanged);
}

void UserPreferences::setFilterTagRemindersByCalendar(bool value)
{
    assign(m_filterTagRemindersByCalendar, value, Key::filterTagRemindersByCalendar, value, &UserPreferences::filterTagRemindersByCalendarChanged);
}

void UserPreferences::setNvlColorScheme(NvlColorScheme value)
{
    assign(m_nvlColorScheme, value, Key::nvlColorScheme, rawValue(value), &UserPreferences::nvlColorSchemeChanged);
}

// Held only in memory and not passed through assign, so nothing is written and nothing can be
// refused.
void UserPreferences::setReduceTransparency(bool value)
{
    m_reduceTransparency = value;
    Q_EMIT reduceTransparencyChanged(value);
}

void UserPreferences::setPreferTransparentBackground(bool value)
{
    assign(m_preferTransparentBackground, value, Key::preferTransparentBackground, value, &UserPreferences::preferTransparentBackgroundChanged);
}

void UserPreferences::setMenuBarCounterType(NvlMenuBarCounterType value)
{
    assign(m_menuBarCounterType, value, Key::menuBarCounterType, encodeJson(value), &UserPreferences::menuBarCounterTypeChanged);
}

void UserPreferences::setFilterMenuBarContentByCalendar(bool value)
{
    assign(m_filterMenuBarContentByCalendar, value, Key::filterMenuBarContentByCalendar, value, &UserPreferences::filterMenuBarContentByCalendarChanged);
}

void UserPreferences::setHideMenuBarIconWhenContentIsShown(bool value)
{
    assign(m_hideMenuBarIconWhenContentIsShown, value, Key::hideMenuBarIconWhenContentIsShown, value, &UserPreferences::hideMenuBarIconWhenContentIsShownChanged);
}

void UserPreferences::setMenuBarReminderPreviewEnabled(bool value)
{
    assign(m_menuBarReminderPreviewEnabled, value, Key::menuBarReminderPreviewEnabled, value, &UserPreferences::menuBarReminderPreviewEnabledChanged);
}

void UserPreferences::setMenuBarReminderPreviewTimeAhead(NvlMenuBarPreviewTimeAhead value)
{
    assign(m_menuBarReminderPreviewTimeAhead, value, Key::menuBarReminderPreviewTimeAhead, encodeJson(value), &UserPreferences::menuBarReminderPreviewTimeAheadChanged);
}

// Normalized before assign, so the held value, the stored value and the signal agree: setting 0
// keeps 10, and setting 5000 keeps 1000.
void UserPreferences::setMenuBarReminderPreviewMaxLength(qint64 value)
{
    const qint64 length = normalizedPreviewLength(value);
    assign(m_menuBarReminderPreviewMaxLength, length, Key::menuBarReminderPreviewMaxLength, length,
           &UserPreferences::menuBarReminderPreviewMaxLengthChanged);
}

void UserPreferences::setHideCounterWhenReminderPreviewIsShown(bool value)
{
    assign(m_hideCounterWhenReminderPreviewIsShown, value, Key::hideCounterWhenReminderPreviewIsShown, value, &UserPreferences::hideCounterWhenReminderPreviewIsShownChanged);
}

void UserPreferences::setMenuBarReminderPreviewShowTodayReminders(bool value)
{
    assign(m_menuBarReminderPreviewShowTodayReminders, value, Key::menuBarReminderPreviewShowTodayReminders, value, &UserPreferences::menuBarReminderPreviewShowTodayRemindersChanged);
}

// Stored and held as given; only loading passes a layout through normalized, so what the next
// start reads may differ from what is held now.
void UserPreferences::setCopyPropertyOptions(const QList<CopyPropertyOption> &value)
{
    assign(m_copyPropertyOptions, value, Key::copyPropertyOptions, CopyPropertyOption::encodeLayout(value),
           &UserPreferences::copyPropertyOptionsChanged);
}

void UserPreferences::setCopyIncludePropertyNames(bool value)
{
    assign(m_copyIncludePropertyNames, value, Key::copyIncludePropertyNames, value, &UserPreferences::copyIncludePropertyNamesChanged);
}

// A language is stored through assign; an empty value removes the key and is always kept and
// announced.
void UserPreferences::setPreferredLanguage(const std::optional<QString> &value)
{
    if (value) {
        assign(m_preferredLanguage, value, Key::preferredLanguage, *value, &UserPreferences::preferredLanguageChanged);
        return;
    }
    m_preferredLanguage = value;
    m_defaults.remove(Key::preferredLanguage);
    Q_EMIT preferredLanguageChanged(value);
}

void UserPreferences::setTimeFormatIs24Hour(bool value)
{
    assign(m_timeFormatIs24Hour, value, Key::timeFormatIs24Hour, value, &UserPreferences::timeFormatIs24HourChanged);
}

// Nothing when the key is absent or not a string list.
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

UserPreferences::NewListsTaken UserPreferences::storedNewListsTaken() const
{
    // Comparing the optional with the literal is false when the key is absent, so absence falls
    // through to the boolean check.
    if (m_defaults.stringValue(Key::calendarIdentifiersFilterTakesNewLists) == u"next")
        return NewListsTaken::next;
    // true, as it was stored before there were next lists
    if (m_defaults.boolValue(Key::calendarIdentifiersFilterTakesNewLists).value_or(false))
        return NewListsTaken::every;
    // Absent, false, or any other stored value.
    return NewListsTaken::none;
}

// Mirrors storedNewListsTaken: none removes the key, so it reads back as none.
void UserPreferences::storeNewListsTaken(NewListsTaken taken)
{
    switch (taken) {
    case NewListsTaken::none:
        m_defaults.remove(Key::calendarIdentifiersFilterTakesNewLists);
        return;
    case NewListsTaken::next:
        m_defaults.set(Key::calendarIdentifiersFilterTakesNewLists, u"next"_qs);
        return;
    case NewListsTaken::every:
        m_defaults.set(Key::calendarIdentifiersFilterTakesNewLists, true);
        return;
    }
}

std::optional<QStringList> UserPreferences::storedListsLeftOut() const
{
    return m_defaults.stringListValue(Key::calendarIdentifiersFilterLeftOut);
}

// An absent key compares unequal to every list, so the first call always writes, even an empty
// list; that marks the key as kept from then on. Later calls write only on a change.
void UserPreferences::storeListsLeftOut(const QStringList &identifiers)
{
    if (storedListsLeftOut() != identifiers)
        m_defaults.set(Key::calendarIdentifiersFilterLeftOut, identifiers);
}

std::optional<QString> UserPreferences::storedCalendarIdentifierForSaving() const
{
    return m_defaults.stringValue(Key::calendarIdentifierForSaving);
}

// An empty identifier removes the key, so storedCalendarIdentifierForSaving then returns nothing.
void UserPreferences::storeCalendarIdentifierForSaving(const std::optional<QString> &identifier)
{
    if (identifier)
        m_defaults.set(Key::calendarIdentifierForSaving, *identifier);
    else
        m_defaults.remove(Key::calendarIdentifierForSaving);
}
