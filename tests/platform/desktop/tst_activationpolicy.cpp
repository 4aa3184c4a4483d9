/*
 * Checks ActivationPolicy's hold counting (Accessory until the first hold, and again only after
 * the last release), and that a LocalEventMonitor sees only its own kind of press and swallows
 * events while its callback returns true.
 */
#include "NvlTest.h"
#include "platform/desktop/ActivationPolicy.h"
#include "platform/desktop/EventMonitors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>

class ActivationPolicyTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldStayRegularUntilEveryHolderReleased()
    {
        // The settings window and a user-started update check each hold the program regular.
        ActivationPolicy policy;
        // Expects two emissions, from the first acquire and the last release; the second acquire,
        // the first release and the unmatched release must not signal.
        QSignalSpy changed(&policy, &ActivationPolicy::policyChanged);
        QCOMPARE(policy.policy(), ActivationPolicy::Policy::Accessory);
        policy.acquireRegular();
        policy.acquireRegular();
        policy.releaseRegular();
        QCOMPARE(policy.policy(), ActivationPolicy::Policy::Regular);
        policy.releaseRegular();
        QCOMPARE(policy.policy(), ActivationPolicy::Policy::Accessory);
        policy.releaseRegular(); // an end without a start changes nothing
        // The unmatched release leaves the count at zero rather than negative.
        QCOMPARE(policy.holdCount(), 0);
        QCOMPARE(changed.count(), 2);
    }

    void shouldLetKeyMonitorSwallowUntilRemoved()
    {
        QLineEdit field;
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        // Activation and focus let the simulated key clicks reach the line edit.
        field.activateWindow();
        field.setFocus();
        QList<int> seen;
        auto *monitor = new LocalEventMonitor(LocalEventMonitor::Kind::KeyDown, [&](QEvent *event) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            seen.append(key);
            // Returning true swallows the key: A is seen but dropped and B passes through, so the
            // field holds only b.
            return key == Qt::Key_Escape || key == Qt::Key_A;
        });
        QTest::keyClick(field.windowHandle(), Qt::Key_A);
        QTest::keyClick(field.windowHandle(), Qt::Key_B);
        QCOMPARE(field.text(), u"b"_qs);
        QCOMPARE(seen, (QList<int>{Qt::Key_A, Qt::Key_B}));

        // Deleting must unregister the monitor, so the next A reaches the field.
        delete monitor;
        QTest::keyClick(field.windowHandle(), Qt::Key_A);
        QCOMPARE(field.text(), u"ba"_qs);
    }

    void shouldSeeMouseDownsOnly()
    {
        QWidget window;
        window.resize(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int presses = 0;
        LocalEventMonitor monitor(LocalEventMonitor::Kind::MouseDown, [&](QEvent *) {
            ++presses;
            return false;
        });
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, QPoint(10, 10));
        QTest::keyClick(window.windowHandle(), Qt::Key_X);
        // Left and right presses count, while the releases and the key press do not: two, not
        // four.
        QCOMPARE(presses, 2);
    }
};

NVL_TEST_MAIN_WITH(QApplication, ActivationPolicyTest)
#include "tst_activationpolicy.moc"
