#include "popover/CompletionController.h"

#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/SteadyTimer.h"

CompletionController::CompletionController(RemindersService &service, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_hooks(std::move(hooks))
{
    if (!m_hooks.animationEnabled)
        m_hooks.animationEnabled = [] { return UserPreferences::shared().completionAnimationEnabled(); };
}

CompletionController::~CompletionController()
{
    for (State &state : m_states)
        stopTimer(state);
}

bool CompletionController::isPending(const QString &id) const
{
    const auto it = m_states.constFind(id);
    return it != m_states.cend() && it->pending;
}

bool CompletionController::isFilled(const ReminderItem &shown) const
{
    const auto it = m_states.constFind(shown.rowKey());
    if (it == m_states.cend())
        return false;
    return it->pending || (it->filled && it->item && it->item->revision == shown.revision);
}

void CompletionController::toggle(const ReminderItem &shown)
{
    if (!shown.reminder || !takesClick(shown.rowKey()))
        return;
    if (isPending(shown.rowKey())) {
        cancel(shown.rowKey());
        return;
    }
    if (shown.reminder->isCompleted() || isFilled(shown)) {
        reopen(shown);
        return;
    }
    if (m_hooks.animationEnabled()) {
        start(shown);
        return;
    }
    State &state = freshState(shown);
    if (!complete(state))
        return;
    Q_EMIT stateChanged(shown.rowKey());
    if (!m_hooks.removeLocally)
        return;
    // Whatever completed with it leaves the lists too: subtasks the row did not show may stand elsewhere.
    ReminderItem done = shown;
    for (const EKReminderPtr &subtask : std::as_const(state.subtasksCompleted))
        done.childReminders.append(ReminderItem(subtask, {}, true));
    m_hooks.removeLocally(done);
}

void CompletionController::circleMovedUnderPointer(const QString &id)
{
    m_movedCircle = id;
    m_movedAt = Clock::shared().now();
}

bool CompletionController::takesClick(const QString &id) const
{
    if (id != m_movedCircle || !m_movedAt.isValid())
        return true;
    // A clock set back since the move does not hold the circle any longer.
    const qint64 since = m_movedAt.msecsTo(Clock::shared().now());
    return since < 0 || since >= movedCircleGuardMilliseconds;
}

CompletionController::State &CompletionController::freshState(const ReminderItem &item)
{
    // What an earlier completion left (another program has reopened the reminder since) is not this one's.
    State &state = m_states[item.rowKey()];
    stopTimer(state);
    state = State{};
    state.item = item;
    return state;
}

void CompletionController::start(const ReminderItem &item)
{
    State &state = freshState(item);
    state.pending = true;
    state.filled = true;
    state.timer = new SteadyTimer(this);
    const QString id = item.rowKey();
    connect(state.timer, &SteadyTimer::timeout, this, [this, id] { finishPending(id); });
    state.timer->start(m_delay);
    Q_EMIT stateChanged(id);
}

void CompletionController::cancel(const QString &id)
{
    auto it = m_states.find(id);
    if (it == m_states.end())
        return;
    stopTimer(*it);
    const ReminderItem item = *it->item;
    const QList<EKReminderPtr> subtasks = std::exchange(it->subtasksCompleted, {});
    it->pending = false;
    it->filled = false;
    // The store may have brought the reminder back completed in the meantime.
    if (!reopenInItsFile(item))
        return;
    // Each is written onto what its file holds then.
    for (const EKReminderPtr &subtask : subtasks) {
        subtask->setCompleted(false);
        if (!save(subtask, nullptr))
            subtask->setCompleted(true);
    }
    Q_EMIT stateChanged(id);
}

void CompletionController::finishPending(const QString &id)
{
    auto it = m_states.find(id);
    if (it == m_states.end() || !it->pending)
        return;
    stopTimer(*it);
    it->pending = false;
    if (complete(*it))
        Q_EMIT stateChanged(id);
}

void CompletionController::finishAll()
{
    const QList<QString> ids = m_states.keys();
    for (const QString &id : ids)
        finishPending(id);
}

void CompletionController::rowRebuilt(const QString &id)
{
    finishPending(id);
    auto it = m_states.find(id);
    if (it != m_states.end() && !it->pending) {
        m_states.erase(it);
        Q_EMIT stateChanged(id);
    }
}

bool CompletionController::complete(State &state)
{
    // A copy: a failure drops the state.
    const ReminderItem item = *state.item;
    // The row may still show what the file held before another program changed it.
    const EKReminderPtr reminder = m_service.readAgain(item.reminder).reminder;
    state.subtasksCompleted.clear();
    if (reminder->isCompleted()) {
        state.filled = true;
        return true;
    }
    reminder->setCompleted(true);
    QString error;
    if (!save(reminder, &error)) {
        reminder->setCompleted(false);
        fail(item.rowKey(), item, error);
        return false;
    }
    state.filled = true;
    // Every open reminder below it, not only those the row shows (a tag's section shows those with its tag, the
    // upcoming section and search none): none is left open under a completed parent. One that cannot be saved does
    // not stop the others; the first is reported, the rest share its cause as a rule.
    std::optional<SubtaskFailure> failure;
    for (const EKReminderPtr &subtask : m_service.remindersBelow(*reminder).value_or(QList<EKReminderPtr>())) {
        if (subtask->isCompleted())
            continue;
        subtask->setCompleted(true);
        QString subtaskError;
        if (save(subtask, &subtaskError)) {
            state.subtasksCompleted << subtask;
        } else {
            subtask->setCompleted(false);
            if (!failure)
                failure = SubtaskFailure{subtask, subtaskError};
        }
    }
    if (failure)
        failSubtask(*failure);
    return true;
}

bool CompletionController::reopenInItsFile(const ReminderItem &item)
{
    const EKReminderPtr reminder = m_service.readAgain(item.reminder).reminder;
    if (!reminder->isCompleted())
        return true;
    reminder->setCompleted(false);
    QString error;
    if (save(reminder, &error))
        return true;
    reminder->setCompleted(true);
    fail(item.rowKey(), item, error);
    return false;
}

void CompletionController::reopen(const ReminderItem &shown)
{
    if (!reopenInItsFile(shown))
        return;
    auto it = m_states.find(shown.rowKey());
    if (it != m_states.end()) {
        stopTimer(*it);
        m_states.erase(it);
    }
    Q_EMIT stateChanged(shown.rowKey());
}

bool CompletionController::save(const EKReminderPtr &reminder, QString *error)
{
    // The service prints the failure line itself.
    return m_service.saveReminder(reminder, error);
}

void CompletionController::fail(const QString &id, const ReminderItem &item, const QString &error)
{
    auto it = m_states.find(id);
    if (it != m_states.end()) {
        stopTimer(*it);
        m_states.erase(it);
    }
    Q_EMIT stateChanged(id);
    Q_EMIT saveFailed(id, item.reminder->title(), error);
    if (m_hooks.requestReload)
        m_hooks.requestReload();
}

void CompletionController::failSubtask(const SubtaskFailure &failure)
{
    // The reminder itself keeps its new state; the subtask stays as its file holds it, which the reload shows.
    Q_EMIT saveFailed(ReminderItem(failure.subtask, {}, true).rowKey(), failure.subtask->title(), failure.error);
    if (m_hooks.requestReload)
        m_hooks.requestReload();
}

void CompletionController::stopTimer(State &state)
{
    if (state.timer) {
        state.timer->stop();
        state.timer->deleteLater();
        state.timer = nullptr;
    }
}
