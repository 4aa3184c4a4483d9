#include "popover/CompletionController.h"

#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/WallClockTimer.h"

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

bool CompletionController::isFilled(const QString &id) const
{
    const auto it = m_states.constFind(id);
    return it != m_states.cend() && it->filled;
}

void CompletionController::toggle(const ReminderItem &shown)
{
    if (!shown.reminder || !takesClick(shown.rowKey()))
        return;
    if (isPending(shown.rowKey())) {
        cancel(shown.rowKey());
        return;
    }
    // The row may still show what the file held before another program changed it.
    const ReminderItem item = m_service.readAgain(shown);
    if (item.reminder->isCompleted()) {
        reopen(item);
        return;
    }
    if (m_hooks.animationEnabled()) {
        start(item);
        return;
    }
    State &state = m_states[item.rowKey()];
    state.item = item;
    if (!complete(state))
        return;
    Q_EMIT stateChanged(item.rowKey());
    if (m_hooks.removeLocally)
        m_hooks.removeLocally(item);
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

void CompletionController::start(const ReminderItem &item)
{
    State &state = m_states[item.rowKey()];
    state.item = item;
    state.pending = true;
    state.filled = true;
    stopTimer(state);
    state.timer = new WallClockTimer(this);
    const QString id = item.rowKey();
    connect(state.timer, &WallClockTimer::timeout, this, [this, id] {
        auto it = m_states.find(id);
        if (it == m_states.end() || !it->pending)
            return;
        finishPending(id);
    });
    state.timer->start(Clock::shared().now().addMSecs(delayMilliseconds));
    Q_EMIT stateChanged(id);
}

void CompletionController::cancel(const QString &id)
{
    auto it = m_states.find(id);
    if (it == m_states.end())
        return;
    stopTimer(*it);
    const ReminderItem item = m_service.readAgain(*it->item);
    QList<ReminderItem> children;
    for (const ReminderItem &child : std::as_const(it->childrenCompleted))
        children << m_service.readAgain(child);
    it->childrenCompleted.clear();
    it->pending = false;
    it->filled = false;
    // The store may have brought the reminder back completed in the meantime.
    if (item.reminder->isCompleted()) {
        item.reminder->setCompleted(false);
        QString error;
        if (!save(item.reminder, &error)) {
            item.reminder->setCompleted(true);
            fail(id, item, error);
            return;
        }
        for (const ReminderItem &child : children) {
            child.reminder->setCompleted(false);
            if (!save(child.reminder, nullptr))
                child.reminder->setCompleted(true);
        }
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
    it->item = m_service.readAgain(*it->item);
    if (it->item->reminder->isCompleted()) {
        Q_EMIT stateChanged(id);
        return;
    }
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
    const ReminderItem item = *state.item;
    QList<ReminderItem> openChildren;
    for (const ReminderItem &child : item.childReminders) {
        if (child.reminder && !child.reminder->isCompleted())
            openChildren << child;
    }
    item.reminder->setCompleted(true);
    QString error;
    if (!save(item.reminder, &error)) {
        item.reminder->setCompleted(false);
        const QString id = item.rowKey();
        const ReminderItem failed = item;
        fail(id, failed, error);
        return false;
    }
    state.filled = true;
    state.childrenCompleted.clear();
    for (const ReminderItem &child : openChildren) {
        child.reminder->setCompleted(true);
        if (save(child.reminder, nullptr))
            state.childrenCompleted << child;
        else
            child.reminder->setCompleted(false);
    }
    return true;
}

void CompletionController::reopen(const ReminderItem &item)
{
    item.reminder->setCompleted(false);
    QString error;
    if (!save(item.reminder, &error)) {
        item.reminder->setCompleted(true);
        fail(item.rowKey(), item, error);
        return;
    }
    auto it = m_states.find(item.rowKey());
    if (it != m_states.end()) {
        stopTimer(*it);
        m_states.erase(it);
    }
    Q_EMIT stateChanged(item.rowKey());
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

void CompletionController::stopTimer(State &state)
{
    if (state.timer) {
        state.timer->stop();
        state.timer->deleteLater();
        state.timer = nullptr;
    }
}
