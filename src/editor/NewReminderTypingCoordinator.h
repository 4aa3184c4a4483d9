#pragma once

#include <QKeyEvent>
#include <QList>
#include <QObject>

#include <memory>

// Keys typed while the popover shows its lists, held until the new reminder's title field has focus. The first
// queued key starts a hand-off (the create form opens on it); replaying the keys into the field ends it.
class NewReminderTypingCoordinator : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~NewReminderTypingCoordinator() override;

    bool isHandoffActive() const { return m_handoffActive; }
    qsizetype pendingKeyEventCount() const { return m_pending.size(); }

    // Keeps a copy of the key event; starts a hand-off unless one is under way.
    void enqueue(const QKeyEvent &event);
    // Outside a hand-off does nothing. Otherwise delivers the queued keys to `target` in arrival order, keys queued
    // meanwhile after them, then ends the hand-off. The keys go straight to the target's event handler, so the
    // key monitor that queued them does not see them again.
    void replayPendingEvents(QObject *target);
    // Drops the queued keys and ends the hand-off.
    void cancel();

Q_SIGNALS:
    void isHandoffActiveChanged(bool active);

private:
    void setHandoffActive(bool active);

    bool m_handoffActive = false;
    QList<std::shared_ptr<QKeyEvent>> m_pending;
};
