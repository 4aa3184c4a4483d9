/*
 * Queues copies of key events and replays them to a target, keeping a hand-off flag whose changes
 * alone are signalled.
 */
#include "editor/NewReminderTypingCoordinator.h"

NewReminderTypingCoordinator::~NewReminderTypingCoordinator() = default;

void NewReminderTypingCoordinator::enqueue(const QKeyEvent &event)
{
    // The caller's event need not outlive the call, so a clone is kept.
    m_pending.append(std::shared_ptr<QKeyEvent>(event.clone()));
    setHandoffActive(true);
}

void NewReminderTypingCoordinator::replayPendingEvents(QObject *target)
{
    if (!m_handoffActive)
        return;
    // Delivering a key can queue more; each pass takes the current batch until none is left.
    while (!m_pending.isEmpty()) {
        const QList<std::shared_ptr<QKeyEvent>> events = std::exchange(m_pending, {});
        for (const std::shared_ptr<QKeyEvent> &event : events) {
            if (target)
                target->event(event.get());
        }
    }
    setHandoffActive(false);
}

void NewReminderTypingCoordinator::cancel()
{
    m_pending.clear();
    setHandoffActive(false);
}

void NewReminderTypingCoordinator::setHandoffActive(bool active)
{
    if (m_handoffActive == active)
        return;
    m_handoffActive = active;
    Q_EMIT isHandoffActiveChanged(active);
}
