/*
 * Checks how CopyShortcutCoordinator routes Ctrl+C between the row under the pointer and the
 * focused field. The table-driven test builds one key event per row and fakes the field's
 * selection and the row's copy action with lambdas. It then compares handleKeyDown's result and
 * how often the action ran. Another test checks that the last entered row stays the hovered one.
 * The final test sends real key clicks to a shown window after start().
 */
#include "NvlTest.h"

#include "popover/CopyShortcutCoordinator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

using Result = CopyShortcutCoordinator::CopyResult;

class CopyShortcutTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Columns, in order: the key and its modifiers, the raw native modifier bits, whether a row is
    // hovered, and whether the field has a selection. Then come what the row's action reports,
    // whether that action should run exactly once, and whether handleKeyDown takes the key.
    void shouldRouteTheCopyKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<quint32>("nativeModifiers");
        QTest::addColumn<bool>("rowHovered");
        QTest::addColumn<bool>("fieldHasSelection");
        QTest::addColumn<Result>("rowCopies");
        QTest::addColumn<bool>("actionRuns");
        QTest::addColumn<bool>("taken");

        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+C over a row") << int(Qt::Key_C) << ctrl << 0u << true << false << Result::copied << true
                                           << true;
        QTest::newRow("keypad modifier does not matter")
            << int(Qt::Key_C) << (ctrl | Qt::KeypadModifier) << 0u << true << false << Result::copied << true << true;
        // Keypad is ignored, but an added Shift or Alt, or no Ctrl at all, means the action is
        // never called.
        QTest::newRow("with Shift") << int(Qt::Key_C) << (ctrl | Qt::ShiftModifier) << 0u << true << false
                                    << Result::copied << false << false;
        QTest::newRow("with Alt") << int(Qt::Key_C) << (ctrl | Qt::AltModifier) << 0u << true << false
                                  << Result::copied << false << false;
        QTest::newRow("with Caps Lock") << int(Qt::Key_C) << ctrl << 0x2u << true << false << Result::copied << false
                                        << false;
        QTest::newRow("C alone") << int(Qt::Key_C) << Qt::KeyboardModifiers() << 0u << true << false
                                 << Result::copied << false << false;
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << 0u << true << false << Result::copied << false << false;
        QTest::newRow("no row under the pointer")
            << int(Qt::Key_C) << ctrl << 0u << false << false << Result::copied << false << false;
        QTest::newRow("the field's own selection wins")
            << int(Qt::Key_C) << ctrl << 0u << true << true << Result::copied << false << false;
        // In both rows the action is tried, but the key is only taken on Result::copied; any other
        // result lets it through.
        QTest::newRow("row copied nothing: the field gets the key")
            << int(Qt::Key_C) << ctrl << 0u << true << false << Result::nothingToCopy << true << false;
        QTest::newRow("row refused (editor open): the field gets the key")
            << int(Qt::Key_C) << ctrl << 0u << true << false << Result::notCopied << true << false;
    }
    void shouldRouteTheCopyKey()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(quint32, nativeModifiers);
        QFETCH(bool, rowHovered);
        QFETCH(bool, fieldHasSelection);
        QFETCH(Result, rowCopies);
        QFETCH(bool, actionRuns);
        QFETCH(bool, taken);

        CopyShortcutCoordinator coordinator;
        coordinator.setFocusHasSelection([fieldHasSelection] { return fieldHasSelection; });
        // Counting calls tells a row whose action was never invoked apart from one whose action
        // ran and declined.
        int runs = 0;
        if (rowHovered)
            coordinator.rowEntered(u"A"_qs, [&runs, rowCopies] {
                ++runs;
                return rowCopies;
            });
        // Scan code and virtual key stay zero; only the native modifier bits vary between rows.
        const QKeyEvent event(QEvent::KeyPress, key, modifiers, 0, 0, nativeModifiers);
        QCOMPARE(coordinator.handleKeyDown(event), taken);
        QCOMPARE(runs, actionRuns ? 1 : 0);
    }

    void shouldKeepTheRowEnteredLast()
    {
        CopyShortcutCoordinator coordinator;
        coordinator.setFocusHasSelection([] { return false; });
        QString copied;
        coordinator.rowEntered(u"A"_qs, [&copied] { copied = u"A"_qs; return Result::copied; });
        coordinator.rowEntered(u"B"_qs, [&copied] { copied = u"B"_qs; return Result::copied; });
        // Leaving A after B was entered must not clear the hover, so B's action is the one used.
        coordinator.rowLeft(u"A"_qs);
        QCOMPARE(coordinator.hoveredReminderId(), std::optional(u"B"_qs));
        QVERIFY(coordinator.handleKeyDown(QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier)));
        QCOMPARE(copied, u"B"_qs);
        coordinator.rowLeft(u"B"_qs);
        QVERIFY(!coordinator.hoveredReminderId());
        QVERIFY(!coordinator.handleKeyDown(QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier)));
    }

    // The monitor sits in front of the program's windows: a taken key never reaches the field, a passed one does.
    void shouldLeaveTheFieldItsOwnCopyThroughTheMonitor()
    {
        QWidget window;
        auto *field = new QLineEdit(u"some text"_qs, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        // No setFocusHasSelection callback is set, so the outcome rests on the real field's
        // selection seen through the started coordinator.
        CopyShortcutCoordinator coordinator;
        coordinator.start();
        int runs = 0;
        coordinator.rowEntered(u"A"_qs, [&runs] { ++runs; return Result::copied; });

        // With all text selected the field keeps its own copy and runs stays 0; after deselect the
        // same key reaches the row.
        field->selectAll();
        QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(runs, 0);
        field->deselect();
        QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(runs, 1);
    }
};

// QApplication is needed because the last test shows real widgets.
NVL_TEST_MAIN_WITH(QApplication, CopyShortcutTest)
#include "tst_copyshortcut.moc"
