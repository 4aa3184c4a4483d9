/*
 * Chooses the short reminder text shown beside the tray icon and keeps it current. refresh fetches
 * the reminders due within a week into a cache, then updatePreview picks a timed reminder that is
 * inside the lead window or just past due, else today's all-day one. It pushes the text to the
 * sink and arms the wall-clock timer for the next moment the text must change. Timer ticks,
 * preference changes and time zone changes all re-enter updatePreview through the event queue. A
 * ticket counter stops an overtaken fetch from overwriting the cache.
 */
#include "data/MenuBarPreviewService.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SystemTimeZone.h"

#include "data/Localization.h"
#include "data/MenuBarSink.h"
#include "data/ReminderProperties.h"
#include "data/RemindersService.h"
#include "data/TextUtilities.h"
#include "data/UserPreferences.h"
#include "platform/foundation/Clock.h"

#include <QPointer>
#include <QTextBoundaryFinder>

#include <cmath>

namespace {

qint64 windowSeconds()
{
    // With atTime the window is 0, so a timed reminder reaches the preview only at its due moment
    // or through the grace-period branch in nextTimedReminder.
    return timeInterval(UserPreferences::shared().menuBarReminderPreviewTimeAhead());
}

// The due moment of a reminder with a time; nothing for an all-day one or one without a due date.
std::optional<QDateTime> timedDueDate(const EKReminder &reminder)
{
    return hasTime(reminder) ? dueDate(reminder) : std::nullopt;
}

} // namespace

MenuBarPreviewService::MenuBarPreviewService(RemindersService &service, MenuBarSink *sink, QObject *parent)
    : QObject(parent), m_service(service), m_sink(sink)
{
    connect(&m_timer, &WallClockTimer::timeout, this, [this] {
        // Queued, so scheduleTimer's stop and restart of m_timer run after the timeout emission
        // has returned rather than inside it.
        QMetaObject::invokeMethod(this, &MenuBarPreviewService::updatePreview, Qt::QueuedConnection);
    });
}

void MenuBarPreviewService::setupSubscriptions()
{
    const UserPreferences *preferences = &UserPreferences::shared();
    // Each change posts its own queued call, and each call reads the settings as they stand when
    // it runs; the cache is reused without a fetch.
    const auto later = [this] {
        QMetaObject::invokeMethod(this, &MenuBarPreviewService::updatePreview, Qt::QueuedConnection);
    };
    connect(preferences, &UserPreferences::menuBarReminderPreviewTimeAheadChanged, this, later);
    connect(preferences, &UserPreferences::menuBarReminderPreviewMaxLengthChanged, this, later);
    connect(preferences, &UserPreferences::hideCounterWhenReminderPreviewIsShownChanged, this, later);
    connect(preferences, &UserPreferences::menuBarReminderPreviewShowTodayRemindersChanged, this, later);
    connect(preferences, &UserPreferences::preferredLanguageChanged, this, later); // its words
    // A due time without a zone is a different moment in a new zone: choose again and re-arm the timer.
    NotificationCenter::defaultCenter().addObserver(QString::fromLatin1(SystemTimeZone::changedNotificationName), this,
                                                    [later](const Notification &) { later(); });
}

void MenuBarPreviewService::refresh(const std::optional<QStringList> &identifiers, std::function<void()> done)
{
    // The disabled branch also takes a ticket, so a fetch that finishes after the preview was
    // switched off cannot refill the cache.
    const quint64 ticket = ++m_refreshTicket;   // a refresh still under way is dropped
    if (!UserPreferences::shared().menuBarReminderPreviewEnabled()) {
        m_cachedReminders.clear();
        m_timer.stop();
        if (m_sink) {
            m_sink->setCurrentReminderPreview(std::nullopt);
            m_sink->updateMenuBarTitle();
        }
        if (done)
            done();
        return;
    }
    m_service.getUpcomingReminders(ReminderInterval::week, identifiers,
                                   [this, self = QPointer(this), ticket, done](const QList<ReminderItem> &items) {
        // The QPointer check covers a service destroyed before the fetch answers; `done` still
        // runs for stale and dropped answers too.
        if (self && ticket == m_refreshTicket) {
            m_cachedReminders = items;
            updatePreview();
        }
        if (done)
            done();
    });
}

void MenuBarPreviewService::updatePreview()
{
    const QDateTime now = Clock::shared().now();
    EKReminderPtr reminder = nextTimedReminder(now);
    if (!reminder)
        reminder = todayAllDayReminder();
    if (m_sink) {
        m_sink->setCurrentReminderPreview(reminder ? previewText(*reminder, now) : std::nullopt);
        m_sink->updateMenuBarTitle();
    }
    scheduleTimer(now);
}

EKReminderPtr MenuBarPreviewService::nextTimedReminder(const QDateTime &now) const
{
    // Milliseconds here, while nextChangeDate and changeDates work in seconds.
    const qint64 window = windowSeconds() * 1000;
    EKReminderPtr coming, justDue;
    QDateTime comingDue, justDueDue;
    for (const ReminderItem &item : m_cachedReminders) {
        const std::optional<QDateTime> due = timedDueDate(*item.reminder);
        if (!due)
            continue;
        const qint64 d = now.msecsTo(*due);
        // The earliest reminder in the window wins. Example: now 10:00, window 600 s, dues 10:04
        // and 10:08 give 10:04; d == 0 counts as coming. Failing that, the latest one due within
        // the last 300 s wins: 9:58 beats 9:56, and 9:54 is left out.
        if (d >= 0 && d <= window) {
            if (!coming || *due < comingDue) {
                coming = item.reminder;
                comingDue = *due;
            }
        } else if (d < 0 && d >= -gracePeriodSeconds * 1000) {
            if (!justDue || *due > justDueDue) {
                justDue = item.reminder;
                justDueDue = *due;
            }
        }
    }
    // An upcoming reminder takes the place of one that is just past due.
    return coming ? coming : justDue;
}

EKReminderPtr MenuBarPreviewService::todayAllDayReminder() const
{
    if (!UserPreferences::shared().menuBarReminderPreviewShowTodayReminders())
        return nullptr;
    // Compared as local calendar dates; the first match in cache order is taken, not the earliest.
    const QDate today = Clock::shared().now().toLocalTime().date();
    for (const ReminderItem &item : m_cachedReminders) {
        const EKReminder &reminder = *item.reminder;
        const std::optional<QDateTime> due = dueDate(reminder);
        if (due && !hasTime(reminder) && due->toLocalTime().date() == today)
            return item.reminder;
    }
    return nullptr;
}

void MenuBarPreviewService::scheduleTimer(const QDateTime &now)
{
    // Stopping first means that when no change date remains, no timer stays pending and
    // timerFireDate reports nothing.
    m_timer.stop();
    if (const std::optional<QDateTime> next = nextChangeDate(m_cachedReminders, now))
        m_timer.start(next->addMSecs(timerDelayMilliseconds));
}

std::optional<QDateTime> MenuBarPreviewService::nextChangeDate(const QList<ReminderItem> &reminders,
                                                               const QDateTime &now) const
{
    const qint64 window = windowSeconds();
    std::optional<QDateTime> next;
    for (const ReminderItem &item : reminders) {
        const std::optional<QDateTime> due = timedDueDate(*item.reminder);
        if (!due)
            continue;
        // Only moments strictly after now count, and the earliest over all timed reminders is
        // kept; all-day reminders add none.
        for (const QDateTime &date : changeDates(*due, now, window))
            if (date > now && (!next || date < *next))
                next = date;
    }
    return next;
}

QList<QDateTime> MenuBarPreviewService::changeDates(const QDateTime &due, const QDateTime &now, qint64 window)
{
    QList<QDateTime> dates;
    const qint64 d = now.msecsTo(due);
    const QDateTime entersWindow = due.addSecs(-window);
    // window > 0 leaves out atTime, where entering the window is the due moment itself, which the
    // next check already adds.
    if (window > 0 && entersWindow > now)
        dates.append(entersWindow);
    if (d > 0)
        dates.append(due);
    // Added even for a reminder already past due, so the just-due preview is dropped once its 300
    // s are over.
    const QDateTime gracePeriodEnd = due.addSecs(gracePeriodSeconds);
    if (gracePeriodEnd > now)
        dates.append(gracePeriodEnd);
    if (d > 0 && d <= window * 1000) {
        // The remaining minutes, rounded up as countdownText does, and the moment that count drops
        // by one. Example: due 10:10:00, now 10:02:30 gives d = 450000 and minutes 8, so
        // nextMinute is 10:03:00, where the text turns from 8m to 7m.
        const qint64 minutes = (d + 59999) / 60000;
        const QDateTime nextMinute = due.addSecs(-(minutes - 1) * 60);
        if (nextMinute > now)
            dates.append(nextMinute);
    }
    return dates;
}

std::optional<QString> MenuBarPreviewService::previewText(const EKReminder &reminder, const QDateTime &now)
{
    const std::optional<QDateTime> due = dueDate(reminder);
    if (!due)
        return std::nullopt;
    QString prefix;
    if (!hasTime(reminder)) {
        prefix = nvlLocalized(LocalizedKey::menuBarPreviewTodayPrefix);
    } else {
        const qint64 d = now.msecsTo(*due);
        // Example: d = 90000 gives 90 s, which countdownText turns into 2 minutes; a reminder
        // exactly at its due time already gets the now prefix.
        prefix = d <= 0 ? nvlLocalized(LocalizedKey::menuBarPreviewNowPrefix) : countdownText(double(d) / 1000.0);
    }
    return prefix + u": " + truncatedTitle(withoutNul(reminder.title()));
}

QString MenuBarPreviewService::countdownText(double seconds)
{
    // Examples: 61 s gives 2 minutes; 3570 s gives ceil(59.5) = 60, so "1h"; 7140 s gives 119
    // minutes, so 119 / 60 = 1 hour.
    const qint64 minutes = qint64(std::ceil(seconds / 60.0));
    if (minutes > 59)
        return nvlLocalized(LocalizedKey::menuBarPreviewHoursLeft, {minutes / 60});
    return nvlLocalized(LocalizedKey::menuBarPreviewMinutesLeft, {minutes});
}

QString MenuBarPreviewService::truncatedTitle(const QString &title)
{
    const qint64 length = UserPreferences::shared().menuBarReminderPreviewMaxLength();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title);
    qsizetype cut = -1;   // where the first `length` characters end
    qint64 characters = 0;
    // Walks grapheme boundaries; toNextBoundary returns -1 past the end, and an empty title ends
    // the loop at once.
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        ++characters;
        // cut is a UTF-16 offset at a grapheme boundary, so the cut never splits a combined
        // character or a surrogate pair.
        if (characters == length)
            cut = end;
        // Example with length 10: an 11-character title stays whole, since swapping one character
        // for "…" would not shorten it. At the 12th character the title becomes its first 10
        // characters plus "…".
        if (characters > length + 1)
            return title.first(cut) + u'…';
    }
    return title;
}
