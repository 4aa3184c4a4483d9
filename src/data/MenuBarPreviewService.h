#pragma once

#include "data/ReminderItem.h"
#include "platform/foundation/WallClockTimer.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class MenuBarSink;
class RemindersService;

// The short text beside the tray icon: the next timed reminder with a countdown ("12m", "1h") or the now prefix
// once due, else a reminder due today without a time. It works on the reminders due within a week, fetched at
// each refresh, and keeps one timer for the next moment the text must change.
class MenuBarPreviewService : public QObject
{
    Q_OBJECT
public:
    // How long a reminder stays in the preview after its due time.
    static constexpr qint64 gracePeriodSeconds = 300;
    // The timer fires this long after a change moment, so that the text computed then is already the new one.
    static constexpr qint64 timerDelayMilliseconds = 500;

    MenuBarPreviewService(RemindersService &service, MenuBarSink *sink, QObject *parent = nullptr);

    // Re-chooses from the cached reminders (without a fetch) whenever a preview setting is assigned.
    void setupSubscriptions();
    // With the preview on: fetches and shows it. Off: clears the cache, the timer and the tray's preview at once.
    // `done` runs when the refresh has ended.
    void refresh(const std::optional<QStringList> &identifiers, std::function<void()> done = {});
    void updatePreview();
    EKReminderPtr nextTimedReminder(const QDateTime &now) const;
    EKReminderPtr todayAllDayReminder() const;
    void scheduleTimer(const QDateTime &now);
    std::optional<QDateTime> nextChangeDate(const QList<ReminderItem> &reminders, const QDateTime &now) const;

    // The moments at which the text for a reminder due at `due` changes, given a window of `window` seconds.
    static QList<QDateTime> changeDates(const QDateTime &due, const QDateTime &now, qint64 window);
    static std::optional<QString> previewText(const EKReminder &reminder, const QDateTime &now);
    // Whole minutes rounded up ("1m" to "59m"), from 60 minutes on whole hours rounded down ("1h"); the units are
    // written in the interface language.
    static QString countdownText(double seconds);
    // Cut to the preview length in user-perceived characters, with "…", when longer than one more than that.
    static QString truncatedTitle(const QString &title);

    const QList<ReminderItem> &cachedReminders() const { return m_cachedReminders; }
    // When the pending timer fires; nothing when none is pending.
    std::optional<QDateTime> timerFireDate() const { return m_timer.fireDate(); }

private:
    RemindersService &m_service;
    MenuBarSink *m_sink;
    WallClockTimer m_timer;
    QList<ReminderItem> m_cachedReminders;
    quint64 m_refreshTicket = 0;
};
