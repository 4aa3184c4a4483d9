#pragma once

#include "data/ReminderItem.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class RemindersService;
class SteadyTimer;

// The completion circles of the popover's rows, by row key (the reminder's file), so that a rebuilt row finds its
// state again.
// A click completes an open reminder with every open reminder the store holds below it (its subtasks at any depth,
// in any list, whether the row shows them or not), or reopens a completed one (alone). With the animation setting
// on, completing waits a short delay during which a second click undoes it; otherwise it is written at once and the
// row leaves the lists before the store's reload. A save that fails leaves the reminder as it was: nothing of it or
// its subtasks looks done, the failure is reported and a reload is asked for. A subtask that cannot be saved is left
// as it was while the others go on; that too is reported and reloaded. Each write starts from the reminder's
// file as it is then, read once.
//
// A circle that rows leaving above it moved under a pointer that stayed put takes no click for a moment: that click
// was aimed at the row that was there (a late second click on a completed row).
class CompletionController : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 delayMilliseconds = 350;
    static constexpr qint64 movedCircleGuardMilliseconds = 500;

    struct Hooks
    {
        // Whether completing waits the delay; by default the user's setting.
        std::function<bool()> animationEnabled;
        // Drops the item and its subtasks from the lists at once (immediate path only); the item's subtasks are those
        // it showed and those completed with it.
        std::function<void(const ReminderItem &)> removeLocally;
        // Asks for a reload after a failed save, so the lists show what the store holds.
        std::function<void()> requestReload;
    };

    explicit CompletionController(RemindersService &service, Hooks hooks = {}, QObject *parent = nullptr);
    // Writes nothing: pending completions are finished by finishAll() while the store is alive.
    ~CompletionController() override;

    // How long a completion waits for a second click: delayMilliseconds unless set.
    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }

    bool isPending(const QString &id) const;
    // The circle of the row showing `shown` is drawn filled ahead of the store: while its completion waits, and once
    // written for as long as the row shows the file as it was before. A newer reading of the file (this write's, or
    // another program's that reopened it) is drawn as it is.
    bool isFilled(const ReminderItem &shown) const;

    // The circle's click: what the circle shows (open, or completed or filled) decides between completing and
    // reopening. It acts on the reminder and its subtasks as the store holds them when it writes. A click that a
    // circle does not take (see takesClick) changes nothing.
    void toggle(const ReminderItem &shown);
    // The lists changed and the circle of the row key `id` now lies under the pointer, where another one or none lay before.
    void circleMovedUnderPointer(const QString &id);
    // False for a short while after the circle of `id` moved under the pointer.
    bool takesClick(const QString &id) const;
    // The row of key `id` is rebuilt or goes away: a waiting completion is written at once.
    void finishPending(const QString &id);
    // The popover closes or the program quits: every waiting completion is written at once.
    void finishAll();
    // The row's item changed or the day changed: its drawn-ahead state is dropped, a waiting completion written.
    void rowRebuilt(const QString &id);

Q_SIGNALS:
    void stateChanged(const QString &id);
    // `title` is the reminder's title, `error` the store's text.
    void saveFailed(const QString &id, const QString &title, const QString &error);

private:
    struct State
    {
        std::optional<ReminderItem> item;
        bool pending = false;
        bool filled = false;
        // The delay, on a steady clock: a clock set back while it runs does not hold the write.
        SteadyTimer *timer = nullptr;
        // The reminders below it that the last completion completed (they were open before).
        QList<EKReminderPtr> subtasksCompleted;
    };

    // The state of a new click on `item`, with nothing of an earlier one.
    State &freshState(const ReminderItem &item);
    void start(const ReminderItem &item);
    void cancel(const QString &id);
    // Completes the reminder, as its file holds it now, and the open reminders below it; false (with nothing of them
    // left completed) when the reminder's own save fails. A reminder its file holds completed already is left so.
    bool complete(State &state);
    void reopen(const ReminderItem &shown);
    // Reopens the reminder when its file holds it completed now; false (reported) when that save fails.
    bool reopenInItsFile(const ReminderItem &item);
    bool save(const EKReminderPtr &reminder, QString *error);
    void fail(const QString &id, const ReminderItem &item, const QString &error);
    struct SubtaskFailure
    {
        EKReminderPtr subtask;
        QString error;
    };
    // A subtask that could not be completed with its parent: reported, and a reload asked for.
    void failSubtask(const SubtaskFailure &failure);
    void stopTimer(State &state);

    RemindersService &m_service;
    Hooks m_hooks;
    std::chrono::milliseconds m_delay{delayMilliseconds};
    QHash<QString, State> m_states;
    QString m_movedCircle;
    QDateTime m_movedAt;
};
