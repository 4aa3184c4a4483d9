/*
 * Helpers behind the preference enumerations. They give window end dates for reminder intervals,
 * localised names and palette-tinted drawings for the tray icons, and seconds and labels for the
 * preview lead time. They also give symbol names chosen by system version. Drawings come from
 * resource paths built from each case's raw value: the program's own icon folder first, then its
 * symbols folder.
 */
#include "data/PreferenceEnums.h"

#include "platform/foundation/TintedIcon.h"
#include "data/Localization.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/SystemVersion.h"

#include <QFile>

namespace {

QString iconPath(const QString &name)
{
    // Example: note1's raw value gives ":/icons/icon-note-1.svg".
    return u":/icons/"_qs + name + u".svg"_qs;
}

QString symbolPath(const QString &name)
{
    return u":/icons/symbols/"_qs + name + u".svg"_qs;
}

} // namespace

QDateTime distantFuture()
{
    // Returned for `all`, so callers get a real date to compare against rather than no date.
    return QDateTime(QDate(4001, 1, 1), QTime(0, 0), Qt::UTC);
}

std::optional<QDateTime> endDate(ReminderInterval interval)
{
    // Reads the shared clock, so the result follows whatever time that clock reports.
    return endDate(interval, Clock::shared().now());
}

std::optional<QDateTime> endDate(ReminderInterval interval, const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    QDateTime result;
    switch (interval) {
    case ReminderInterval::due:
        // `due` ends at the moment itself, kept in the zone it was given in.
        return now;
    case ReminderInterval::today:
        // Tomorrow's start less one second: the last whole second of today, also on a day of 23 or 25 hours.
        result = local.date().addDays(1).startOfDay().addSecs(-1);
        break;
    case ReminderInterval::week:
        // Seven calendar days at the same local wall time: Monday 15:20 gives next Monday 15:20,
        // even across a daylight-saving change, where the span is then 167 or 169 hours.
        result = local.addDays(7);
        break;
    case ReminderInterval::month:
        // QDateTime::addMonths clamps to the month's last day: 31 January gives 28 or 29 February.
        result = local.addMonths(1);
        break;
    case ReminderInterval::all:
        return distantFuture();
    }
    // An invalid computed date becomes nothing, so callers never receive an invalid QDateTime from
    // this function.
    if (!result.isValid())
        return std::nullopt;
    return result;
}

QString displayName(NvlIcon icon)
{
    switch (icon) {
    // The numbered variants share one localised key and pass their number as its argument.
    case NvlIcon::note1: return nvlLocalized(LocalizedKey::menuBarIconNoteName, {qint64(1)});
    case NvlIcon::note2: return nvlLocalized(LocalizedKey::menuBarIconNoteName, {qint64(2)});
    case NvlIcon::note3: return nvlLocalized(LocalizedKey::menuBarIconNoteName, {qint64(3)});
    case NvlIcon::note4: return nvlLocalized(LocalizedKey::menuBarIconNoteName, {qint64(4)});
    case NvlIcon::note5: return nvlLocalized(LocalizedKey::menuBarIconNoteName, {qint64(5)});
    case NvlIcon::bell1: return nvlLocalized(LocalizedKey::menuBarIconBellName, {qint64(1)});
    case NvlIcon::bell2: return nvlLocalized(LocalizedKey::menuBarIconBellName, {qint64(2)});
    case NvlIcon::reminder1: return nvlLocalized(LocalizedKey::menuBarIconReminderName, {qint64(1)});
    case NvlIcon::reminder2: return nvlLocalized(LocalizedKey::menuBarIconReminderName, {qint64(2)});
    case NvlIcon::reminder3: return nvlLocalized(LocalizedKey::menuBarIconReminderName, {qint64(3)});
    case NvlIcon::sfsymbols1: return nvlLocalized(LocalizedKey::menuBarIconChecklistName);
    case NvlIcon::sfsymbols2: return nvlLocalized(LocalizedKey::menuBarIconCircleName);
    case NvlIcon::smalldot: return nvlLocalized(LocalizedKey::menuBarIconSmallDotName);
    }
    return {};
}

QIcon image(NvlIcon icon)
{
    // The chosen icon first, then note1 as a fallback; for each, the program's own image is tried
    // before the symbol. Example: sfsymbols1 has raw value "checklist" and is found under the
    // symbols folder. The result is an empty icon only when neither candidate has a file.
    for (const NvlIcon candidate : {icon, NvlIcon::note1}) {
        const QString name = rawValue(candidate);
        if (QFile::exists(iconPath(name)))
            return paletteTintedIcon(QIcon(iconPath(name)));
        if (QFile::exists(symbolPath(name)))
            return paletteTintedIcon(QIcon(symbolPath(name)));
    }
    return {};
}

qint64 timeInterval(NvlMenuBarPreviewTimeAhead timeAhead)
{
    switch (timeAhead) {
    case NvlMenuBarPreviewTimeAhead::atTime: return 0;
    case NvlMenuBarPreviewTimeAhead::oneMinute: return 60;
    case NvlMenuBarPreviewTimeAhead::fiveMinutes: return 300;
    case NvlMenuBarPreviewTimeAhead::tenMinutes: return 600;
    case NvlMenuBarPreviewTimeAhead::fifteenMinutes: return 900;
    case NvlMenuBarPreviewTimeAhead::thirtyMinutes: return 1800;
    case NvlMenuBarPreviewTimeAhead::oneHour: return 3600;
    }
    return 0;
}

QString title(NvlMenuBarPreviewTimeAhead timeAhead)
{
    switch (timeAhead) {
    case NvlMenuBarPreviewTimeAhead::atTime:
        return nvlLocalized(LocalizedKey::menuBarPreviewTimeAheadAtTimeOption);
    case NvlMenuBarPreviewTimeAhead::oneHour:
        return nvlLocalized(LocalizedKey::menuBarPreviewTimeAheadHourOption, {qint64(1)});
    default:
        // The minute options land here; fiveMinutes passes 300 / 60 = 5 to the minute label.
        return nvlLocalized(LocalizedKey::menuBarPreviewTimeAheadMinOption, {timeInterval(timeAhead) / 60});
    }
}

QString systemName(NvlSymbol symbol)
{
    // Systems from 15 get the newest name for recentReminders, and those from 13 get several
    // richer names. Older ones fall back; for instance priorityHigh there draws the same
    // "exclamationmark" as priorityLow.
    const bool atLeast13 = SystemVersion::isAtLeast(13);
    switch (symbol) {
    case NvlSymbol::recentReminders:
        if (SystemVersion::isAtLeast(15))
            return u"clock.arrow.trianglehead.counterclockwise.rotate.90"_qs;
        return atLeast13 ? u"clock.arrow.circlepath"_qs : u"clock"_qs;
    case NvlSymbol::alarm: return u"alarm"_qs;
    case NvlSymbol::flag: return u"flag"_qs;
    case NvlSymbol::flagFill: return u"flag.fill"_qs;
    case NvlSymbol::priorityHigh: return atLeast13 ? u"exclamationmark.3"_qs : u"exclamationmark"_qs;
    case NvlSymbol::priorityMedium: return atLeast13 ? u"exclamationmark.2"_qs : u"exclamationmark"_qs;
    case NvlSymbol::priorityLow: return u"exclamationmark"_qs;
    case NvlSymbol::menubarRectangle: return u"menubar.rectangle"_qs;
    case NvlSymbol::arrowDownCircle: return u"arrow.down.circle"_qs;
    case NvlSymbol::calendar: return u"calendar"_qs;
    case NvlSymbol::calendarBadgeExclamationmark: return u"calendar.badge.exclamationmark"_qs;
    case NvlSymbol::checkmark: return u"checkmark"_qs;
    case NvlSymbol::checkmarkCircleFill: return u"checkmark.circle.fill"_qs;
    case NvlSymbol::chevronDown: return u"chevron.down"_qs;
    case NvlSymbol::chevronRight: return u"chevron.right"_qs;
    case NvlSymbol::chevronUp: return u"chevron.up"_qs;
    case NvlSymbol::circle: return u"circle"_qs;
    case NvlSymbol::clock: return u"clock"_qs;
    case NvlSymbol::docOnDoc: return u"doc.on.doc"_qs;
    case NvlSymbol::ellipsis: return u"ellipsis"_qs;
    case NvlSymbol::envelope: return u"envelope"_qs;
    case NvlSymbol::folder: return u"folder"_qs;
    case NvlSymbol::gearshape: return u"gearshape"_qs;
    case NvlSymbol::infoCircle: return u"info.circle"_qs;
    case NvlSymbol::keyboard: return u"keyboard"_qs;
    case NvlSymbol::circleFilled: return atLeast13 ? u"circle.inset.filled"_qs : u"largecircle.fill.circle"_qs;
    case NvlSymbol::filterCircle: return u"line.horizontal.3.decrease.circle"_qs;
    case NvlSymbol::link: return u"link"_qs;
    case NvlSymbol::listBullet: return u"list.bullet"_qs;
    case NvlSymbol::magnifyingglass: return u"magnifyingglass"_qs;
    case NvlSymbol::hashtag: return u"number"_qs;
    case NvlSymbol::pencil: return u"pencil"_qs;
    case NvlSymbol::pin: return u"pin"_qs;
    case NvlSymbol::plus: return u"plus"_qs;
    case NvlSymbol::recurrence: return u"repeat"_qs;
    case NvlSymbol::safari: return u"safari"_qs;
    case NvlSymbol::textBelowFolder: return atLeast13 ? u"text.below.folder"_qs : u"folder"_qs;
    case NvlSymbol::tray: return u"tray"_qs;
    case NvlSymbol::trash: return u"trash"_qs;
    case NvlSymbol::xmark: return u"xmark"_qs;
    case NvlSymbol::xmarkCircleFill: return u"xmark.circle.fill"_qs;
    }
    return {};
}

QIcon symbolIcon(const QString &name)
{
    const QString path = symbolPath(name);
    // Unlike image(NvlIcon), this has no note1 fallback: a name with no drawing gives an empty
    // icon.
    return QFile::exists(path) ? paletteTintedIcon(QIcon(path)) : QIcon();
}

QIcon symbolIcon(NvlSymbol symbol)
{
    // The drawing must exist under the version-specific name that systemName returns.
    return symbolIcon(systemName(symbol));
}
