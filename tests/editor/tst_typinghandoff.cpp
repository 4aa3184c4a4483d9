/*
 * Checks NewReminderTypingCoordinator, which holds key presses typed before the title field exists
 * and then replays them into that field. enqueue starts a handoff and stores keys,
 * replayPendingEvents sends them in order and ends the handoff, and cancel drops them.
 * isHandoffActiveChanged fires once when a handoff starts and once when it ends. The widgets need
 * a QApplication, so the test main is built with one.
 */
#include "NvlTest.h"
#include "editor/NewReminderTypingCoordinator.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

QKeyEvent key(char c)
{
    const QString text(QChar::fromLatin1(c));
    // Works only for lower-case letters: the key code is Qt::Key_A shifted by the letter's
    // distance from a.
    return QKeyEvent(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, text);
}

// A title field that, at its first key, receives one more key into the queue, as a fast typist's key would.
class FieldTypedIntoDuringReplay : public QLineEdit
{
public:
    explicit FieldTypedIntoDuringReplay(NewReminderTypingCoordinator &coordinator) : m_coordinator(coordinator) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The text is empty only for the first replayed key, so exactly one z is queued during the
        // replay.
        if (text().isEmpty())
            m_coordinator.enqueue(key('z'));
        QLineEdit::keyPressEvent(event);
    }

private:
    NewReminderTypingCoordinator &m_coordinator;
};

// Counts the key presses the application's event filters see (the popover's key monitor is one).
class KeyMonitor : public QObject
{
public:
    int seen = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++seen;
        // Returning false lets every event through, so counting changes nothing about delivery.
        return false;
    }
};

} // namespace

class TypingHandoffTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldReplayQueuedKeysInOrderBeforeLaterTyping()
    {
        NewReminderTypingCoordinator coordinator;
        QSignalSpy active(&coordinator, &NewReminderTypingCoordinator::isHandoffActiveChanged);
        for (const char c : {'b', 'u', 'y'})
            coordinator.enqueue(key(c));
        QVERIFY(coordinator.isHandoffActive());
        // Three keys give one signal, because only the first enqueue starts the handoff.
        QCOMPARE(active.size(), 1);

        QLineEdit field;
        KeyMonitor monitor;
        qApp->installEventFilter(&monitor);
        coordinator.replayPendingEvents(&field);
        qApp->removeEventFilter(&monitor);
        QTest::keyClicks(&field, u" milk"_qs);

        QCOMPARE(field.text(), u"buy milk"_qs);
        // No filter saw the replayed keys: they reach the field without passing through the
        // application's event filters.
        QCOMPARE(monitor.seen, 0);
        QVERIFY(!coordinator.isHandoffActive());
        QCOMPARE(coordinator.pendingKeyEventCount(), 0);
        QCOMPARE(active.size(), 2);
    }

    void shouldDeliverAKeyQueuedDuringTheReplayAfterTheOthers()
    {
        NewReminderTypingCoordinator coordinator;
        coordinator.enqueue(key('a'));
        coordinator.enqueue(key('b'));
        FieldTypedIntoDuringReplay field(coordinator);
        coordinator.replayPendingEvents(&field);
        // The z queued during the replay arrives after a and b, and the handoff still ends.
        QCOMPARE(field.text(), u"abz"_qs);
        QVERIFY(!coordinator.isHandoffActive());
    }

    void shouldDropTheKeysOnCancelAndStartAgainLater()
    {
        NewReminderTypingCoordinator coordinator;
        QSignalSpy active(&coordinator, &NewReminderTypingCoordinator::isHandoffActiveChanged);
        coordinator.enqueue(key('a'));
        coordinator.cancel();
        coordinator.cancel();
        QVERIFY(!coordinator.isHandoffActive());
        QCOMPARE(coordinator.pendingKeyEventCount(), 0);

        coordinator.enqueue(key('c'));
        QLineEdit field;
        coordinator.replayPendingEvents(&field);
        QCOMPARE(field.text(), u"c"_qs);
        // Four changes: start at a, end at the first cancel, start at c and end at the replay. The
        // second cancel adds none.
        QCOMPARE(active.size(), 4);
    }

    void shouldDoNothingOutsideAHandoff()
    {
        NewReminderTypingCoordinator coordinator;
        QSignalSpy active(&coordinator, &NewReminderTypingCoordinator::isHandoffActiveChanged);
        QLineEdit field;
        field.setText(u"kept"_qs);
        coordinator.replayPendingEvents(&field);
        QCOMPARE(field.text(), u"kept"_qs);
        QCOMPARE(active.size(), 0);
    }
};

NVL_TEST_MAIN_WITH(QApplication, TypingHandoffTest)
#include "tst_typinghandoff.moc"
