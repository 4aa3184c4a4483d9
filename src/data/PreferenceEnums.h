#pragma once

#include "data/RawValueEnum.h"

#include <QDateTime>
#include <QIcon>
#include <QString>

#include <optional>

// The time window of the upcoming section.
enum class ReminderInterval { due, today, week, month, all };

template <>
struct RawValues<ReminderInterval>
{
    static constexpr std::array<std::pair<ReminderInterval, std::u16string_view>, 5> cases{{
        {ReminderInterval::due, u"due"},
        {ReminderInterval::today, u"today"},
        {ReminderInterval::week, u"week"},
        {ReminderInterval::month, u"month"},
        {ReminderInterval::all, u"all"},
    }};
};

// The end of the window, computed in local time at `now` (the shared clock's time when not given).
std::optional<QDateTime> endDate(ReminderInterval interval);
std::optional<QDateTime> endDate(ReminderInterval interval, const QDateTime &now);
// The moment used for "no limit".
QDateTime distantFuture();

// The tray icon choices.
enum class NvlIcon {
    note1, note2, note3, note4, note5, bell1, bell2, reminder1, reminder2, reminder3, sfsymbols1, sfsymbols2, smalldot
};

template <>
struct RawValues<NvlIcon>
{
    static constexpr std::array<std::pair<NvlIcon, std::u16string_view>, 13> cases{{
        {NvlIcon::note1, u"icon-note-1"},
        {NvlIcon::note2, u"icon-note-2"},
        {NvlIcon::note3, u"icon-note-3"},
        {NvlIcon::note4, u"icon-note-4"},
        {NvlIcon::note5, u"icon-note-5"},
        {NvlIcon::bell1, u"icon-bell-1"},
        {NvlIcon::bell2, u"icon-bell-2"},
        {NvlIcon::reminder1, u"icon-reminder-1"},
        {NvlIcon::reminder2, u"icon-reminder-2"},
        {NvlIcon::reminder3, u"icon-reminder-3"},
        {NvlIcon::sfsymbols1, u"checklist"},
        {NvlIcon::sfsymbols2, u"circle.inset.filled"},
        {NvlIcon::smalldot, u"icon-small-dot"},
    }};
};

// The icon's name in the interface language ("Note 1").
QString displayName(NvlIcon icon);
// The drawing of the icon: the program's own image of that name, else the symbol of that name, else note1's.
QIcon image(NvlIcon icon);

enum class NvlColorScheme { system, light, dark };

template <>
struct RawValues<NvlColorScheme>
{
    static constexpr std::array<std::pair<NvlColorScheme, std::u16string_view>, 3> cases{{
        {NvlColorScheme::system, u"system"},
        {NvlColorScheme::light, u"light"},
        {NvlColorScheme::dark, u"dark"},
    }};
};

// What the tray counter counts; `disabled` shows none.
enum class NvlMenuBarCounterType { due, today, allReminders, disabled };

template <>
struct RawValues<NvlMenuBarCounterType>
{
    static constexpr std::array<std::pair<NvlMenuBarCounterType, std::u16string_view>, 4> cases{{
        {NvlMenuBarCounterType::due, u"due"},
        {NvlMenuBarCounterType::today, u"today"},
        {NvlMenuBarCounterType::allReminders, u"allReminders"},
        {NvlMenuBarCounterType::disabled, u"disabled"},
    }};
};

enum class NvlSortingOrder { defaultOrder, newestFirst, oldestFirst };

template <>
struct RawValues<NvlSortingOrder>
{
    static constexpr std::array<std::pair<NvlSortingOrder, std::u16string_view>, 3> cases{{
        {NvlSortingOrder::defaultOrder, u"defaultOrder"},
        {NvlSortingOrder::newestFirst, u"newestFirst"},
        {NvlSortingOrder::oldestFirst, u"oldestFirst"},
    }};
};

// How long before its time a reminder appears in the tray preview.
enum class NvlMenuBarPreviewTimeAhead { atTime, oneMinute, fiveMinutes, tenMinutes, fifteenMinutes, thirtyMinutes, oneHour };

template <>
struct RawValues<NvlMenuBarPreviewTimeAhead>
{
    static constexpr std::array<std::pair<NvlMenuBarPreviewTimeAhead, std::u16string_view>, 7> cases{{
        {NvlMenuBarPreviewTimeAhead::atTime, u"atTime"},
        {NvlMenuBarPreviewTimeAhead::oneMinute, u"oneMinute"},
        {NvlMenuBarPreviewTimeAhead::fiveMinutes, u"fiveMinutes"},
        {NvlMenuBarPreviewTimeAhead::tenMinutes, u"tenMinutes"},
        {NvlMenuBarPreviewTimeAhead::fifteenMinutes, u"fifteenMinutes"},
        {NvlMenuBarPreviewTimeAhead::thirtyMinutes, u"thirtyMinutes"},
        {NvlMenuBarPreviewTimeAhead::oneHour, u"oneHour"},
    }};
};

// Seconds before the due time from which the preview shows a reminder.
qint64 timeInterval(NvlMenuBarPreviewTimeAhead timeAhead);
QString title(NvlMenuBarPreviewTimeAhead timeAhead);

// The symbols the views draw.
enum class NvlSymbol {
    recentReminders, alarm, flag, flagFill, priorityHigh, priorityMedium, priorityLow, menubarRectangle,
    arrowDownCircle, calendar, calendarBadgeExclamationmark, checkmark, checkmarkCircleFill, chevronDown,
    chevronRight, chevronUp, circle, clock, docOnDoc, ellipsis, envelope, folder, gearshape, infoCircle, keyboard,
    circleFilled, filterCircle, link, listBullet, magnifyingglass, hashtag, pencil, pin, plus, recurrence, safari,
    textBelowFolder, tray, trash, xmark, xmarkCircleFill
};

// The symbol's name for the running system generation; names missing on older ones fall back.
QString systemName(NvlSymbol symbol);
// The program's drawing of systemName(symbol).
QIcon symbolIcon(NvlSymbol symbol);
QIcon symbolIcon(const QString &systemName);
