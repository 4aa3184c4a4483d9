// The pieces that need a real X server: the key grab, the outside-click monitor and the popover's window state.
// The test runs the toolkit on a private Xvfb; xdotool plays the user.
#include "NvlTest.h"
#include "XvfbServer.h"
#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/Popover.h"
#include "platform/desktop/StatusItem.h"
#include "platform/desktop/TrayColorWatcher.h"
#include "platform/desktop/XcbKeyGrabber.h"
#include "platform/foundation/Clock.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QWidget>

#include <xcb/xcb.h>

namespace {
XvfbServer *g_server = nullptr;

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(u"xdotool"_qs, arguments) == 0;
}

// A tray manager as a panel runs one, without the docking: it owns the tray selection, tells its foreground colour
// and announces itself.
class FakeTrayManager
{
public:
    FakeTrayManager(const QByteArray &display, const QColor &foreground)
        : m_connection(xcb_connect(display.constData(), nullptr))
        , m_window(xcb_generate_id(m_connection))
    {
        const xcb_window_t root = DesktopSession::rootWindow(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        setForeground(foreground);
        const xcb_atom_t selection = DesktopSession::internAtom(m_connection, "_NET_SYSTEM_TRAY_S0");
        xcb_set_selection_owner(m_connection, m_window, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = root;
        message.type = DesktopSession::internAtom(m_connection, "MANAGER");
        message.data.data32[0] = XCB_CURRENT_TIME;
        message.data.data32[1] = selection;
        message.data.data32[2] = m_window;
        xcb_send_event(m_connection, 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&message));
        xcb_flush(m_connection);
    }
    ~FakeTrayManager()
    {
        xcb_destroy_window(m_connection, m_window);
        xcb_disconnect(m_connection);
    }

    void setForeground(const QColor &color)
    {
        // Foreground, error, warning and success, each as three 16-bit channels.
        uint32_t colors[12] = {};
        const QRgba64 rgb = color.rgba64();
        colors[0] = rgb.red();
        colors[1] = rgb.green();
        colors[2] = rgb.blue();
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window,
                            DesktopSession::internAtom(m_connection, "_NET_SYSTEM_TRAY_COLORS"), XCB_ATOM_CARDINAL,
                            32, 12, colors);
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_window;
};
} // namespace

class X11DesktopTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (!g_server->isRunning())
            QSKIP("Xvfb is not installed");
        QVERIFY(DesktopSession::isX11());
        if (QStandardPaths::findExecutable(u"xdotool"_qs).isEmpty())
            QSKIP("xdotool is not installed");
    }

    void shouldDeliverGrabbedKeyWhateverTheLockKeys()
    {
        XcbKeyGrabber grabber;
        const QKeyCombination shortcut(Qt::ControlModifier | Qt::AltModifier, Qt::Key_R);
        QCOMPARE(grabber.grab(shortcut), KeyGrabber::Result::Grabbed);
        QSignalSpy pressed(&grabber, &KeyGrabber::pressed);

        QVERIFY(xdotool({u"key"_qs, u"ctrl+alt+r"_qs}));
        QTRY_COMPARE(pressed.count(), 1);
        QCOMPARE(pressed.first().first().value<QKeyCombination>(), shortcut);

        QVERIFY(xdotool({u"key"_qs, u"Num_Lock"_qs, u"Caps_Lock"_qs, u"ctrl+alt+r"_qs, u"Num_Lock"_qs,
                         u"Caps_Lock"_qs}));
        QTRY_COMPARE(pressed.count(), 2);

        // Other chords, and the shortcut once let go, reach nobody: a grabbed key pressed after them comes next.
        const QKeyCombination later(Qt::ControlModifier | Qt::AltModifier, Qt::Key_T);
        QCOMPARE(grabber.grab(later), KeyGrabber::Result::Grabbed);
        QVERIFY(xdotool({u"key"_qs, u"ctrl+shift+alt+r"_qs, u"ctrl+r"_qs}));
        grabber.ungrab(shortcut);
        QVERIFY(xdotool({u"key"_qs, u"ctrl+alt+r"_qs, u"ctrl+alt+t"_qs}));
        QTRY_COMPARE(pressed.count(), 3);
        QCOMPARE(pressed.last().first().value<QKeyCombination>(), later);
    }

    void shouldReportKeysAnotherClientHolds()
    {
        // Another program, on a connection of its own, holds Ctrl+Alt+R first.
        XcbKeyGrabber other(nullptr, g_server->display());
        const QKeyCombination shortcut(Qt::ControlModifier | Qt::AltModifier, Qt::Key_R);
        QCOMPARE(other.grab(shortcut), KeyGrabber::Result::Grabbed);

        XcbKeyGrabber ours;
        QCOMPARE(ours.grab(shortcut), KeyGrabber::Result::Conflict);
        // Nothing of ours is left behind: once the other lets go, the key is free for us.
        other.ungrab(shortcut);
        QTRY_COMPARE(ours.grab(shortcut), KeyGrabber::Result::Grabbed);
        QCOMPARE(ours.grab(QKeyCombination(Qt::ControlModifier, Qt::Key_F35)), KeyGrabber::Result::UnknownKey);
    }

    void shouldReportClicksAnywhere()
    {
        GlobalClickMonitor monitor;
        QVERIFY(monitor.isActive());
        QSignalSpy clicked(&monitor, &GlobalClickMonitor::clicked);
        QVERIFY(xdotool({u"mousemove"_qs, u"700"_qs, u"500"_qs, u"click"_qs, u"1"_qs}));
        QTRY_COMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toPoint(), QPoint(700, 500));
        // A wheel step is no click: the next click is the next one told.
        QVERIFY(xdotool({u"click"_qs, u"4"_qs, u"mousemove"_qs, u"710"_qs, u"510"_qs, u"click"_qs, u"1"_qs}));
        QTRY_COMPARE(clicked.count(), 2);
        QCOMPARE(clicked.last().first().toPoint(), QPoint(710, 510));
    }

    void shouldCloseTransientPopoverOnClickOutsideOnly()
    {
        Popover popover;
        popover.setContentSize(QSize(300, 400));
        const QRect anchor(600, 0, 24, 24);
        QSignalSpy closed(&popover, &Popover::didClose);
        popover.show(anchor);
        QVERIFY(QTest::qWaitForWindowExposed(popover.window()));
        QCOMPARE(popover.window()->geometry(), QRect(462, 28, 300, 400));

        QWidget otherWindow; // a window of ours, like the settings window
        otherWindow.setGeometry(50, 500, 200, 200);
        otherWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&otherWindow));
        auto *monitor = popover.findChild<GlobalClickMonitor *>();
        QVERIFY(monitor);
        QSignalSpy told(monitor, &GlobalClickMonitor::clicked);
        for (const QPoint point : {QPoint(600, 200), QPoint(100, 600), QPoint(610, 10), QPoint(120, 620)}) {
            QVERIFY(xdotool({u"mousemove"_qs, QString::number(point.x()), QString::number(point.y()), u"click"_qs,
                             u"1"_qs}));
        }
        // The popover's own monitor tells of the clicks it has read with the pointer where it is then: once it tells
        // of one at the last place, the popover has answered every click before.
        QTRY_VERIFY(!told.isEmpty() && told.last().first().toPoint() == QPoint(120, 620));
        QVERIFY(popover.isShown());

        // Closed from outside: a click on the icon within the guard is the same click arriving late.
        ManualClock clock(QDateTime::currentDateTime());
        Clock::setShared(&clock);
        QVERIFY(xdotool({u"mousemove"_qs, u"1000"_qs, u"700"_qs, u"click"_qs, u"1"_qs}));
        QTRY_VERIFY(!popover.isShown());
        QCOMPARE(closed.count(), 1);
        QVERIFY(popover.isWithinReopenGuard());
        clock.advance(Popover::reopenGuardMs - 1);
        QVERIFY(popover.isWithinReopenGuard());
        clock.advance(1);
        QVERIFY(!popover.isWithinReopenGuard());

        // With a panel of ours open (application-defined) a click in another program closes it all the same.
        popover.show(anchor);
        popover.setBehavior(Popover::Behavior::ApplicationDefined);
        QVERIFY(xdotool({u"click"_qs, u"1"_qs}));
        QTRY_VERIFY(!popover.isShown());
        QCOMPARE(closed.count(), 2);
        Clock::setShared(nullptr);
    }

    void shouldToggleFromRealTrayWithoutReopening()
    {
        if (QStandardPaths::findExecutable(u"trayer"_qs).isEmpty())
            QSKIP("trayer is not installed");
        QProcess tray;
        tray.start(u"trayer"_qs, {u"--edge"_qs, u"top"_qs, u"--align"_qs, u"right"_qs, u"--widthtype"_qs,
                                  u"pixel"_qs, u"--width"_qs, u"60"_qs, u"--height"_qs, u"24"_qs});
        QVERIFY(tray.waitForStarted());
        // The icon goes into the tray at once rather than at its next try.
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 15000);
        StatusItem item;
        QPixmap pixmap(22, 22);
        pixmap.fill(Qt::darkBlue);
        item.setIcon(QIcon(pixmap));
        // The tray maps the embedded icon a moment after it took it: it is there once it stands out from the panel
        // beside it.
        const auto shown = [&item] {
            const QRect place = item.geometry();
            if (!item.isInTray() || !place.isValid())
                return false;
            const QImage image = QGuiApplication::primaryScreen()
                                     ->grabWindow(0, place.x() - 4, place.y(), place.width() + 4, place.height())
                                     .toImage();
            return image.pixel(0, image.height() / 2) != image.pixel(image.width() / 2 + 2, image.height() / 2);
        };
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 15000);

        // The application's toggle: close when shown or just closed, else open under the icon.
        Popover popover;
        popover.setContentSize(QSize(280, 300));
        connect(&item, &StatusItem::leftClicked, &popover, [&] {
            if (popover.isShown() || popover.isWithinReopenGuard()) {
                popover.resetReopenGuard();
                popover.performClose();
            } else {
                popover.show(item.anchorRect());
            }
        });
        const QPoint icon = item.geometry().center();
        const auto click = [](QPoint at) {
            return xdotool({u"mousemove"_qs, QString::number(at.x()), QString::number(at.y()), u"click"_qs, u"1"_qs});
        };
        QSignalSpy clicks(&item, &StatusItem::leftClicked);
        QVERIFY(click(icon));
        QTRY_VERIFY(popover.isShown());
        QVERIFY(popover.window()->geometry().top() >= item.geometry().bottom());

        // The click that closes it does not open it again: once the icon has told of it, it was answered.
        QVERIFY(click(icon));
        QTRY_COMPARE(clicks.count(), 2);
        QVERIFY(!popover.isShown());

        QVERIFY(click(icon));
        QTRY_VERIFY(popover.isShown());
        QVERIFY(click(QPoint(200, 600)));
        QTRY_VERIFY(!popover.isShown());
        tray.terminate();
        tray.waitForFinished();
    }

    void shouldKeepPopoverOutOfTaskbar()
    {
        Popover popover;
        popover.show(QRect(10, 10, 1, 1));
        QVERIFY(QTest::qWaitForWindowExposed(popover.window()));
        xcb_connection_t *connection = DesktopSession::x11Connection();
        const xcb_atom_t state = DesktopSession::internAtom(connection, "_NET_WM_STATE");
        const xcb_atom_t skip = DesktopSession::internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, xcb_window_t(popover.window()->winId()), state, XCB_ATOM_ATOM, 0, 64),
            nullptr);
        QVERIFY(reply);
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const QList<xcb_atom_t> states(atoms, atoms + xcb_get_property_value_length(reply) / 4);
        free(reply);
        QVERIFY(states.contains(skip));
    }

    // The icon is drawn for the tray it sits in: it follows new colours and a tray that restarts at once, well before
    // the periodic look at the panel.
    void shouldFollowTheTraysColours()
    {
        auto first = std::make_unique<FakeTrayManager>(g_server->display(), QColor(Qt::black));
        StatusItem item(nullptr, [] { return true; });
        QTRY_COMPARE(item.foreground(), std::optional(QColor(Qt::black)));
        // What the icon shows each time the watcher tells of a change: followed then, not at a later look.
        auto *watcher = item.findChild<TrayColorWatcher *>();
        QVERIFY(watcher);
        QList<QColor> told;
        connect(watcher, &TrayColorWatcher::changed, this, [&] { told << item.foreground().value_or(QColor()); });

        first->setForeground(Qt::white);
        QTRY_VERIFY(told.contains(QColor(Qt::white)));

        first.reset();
        FakeTrayManager second(g_server->display(), QColor(0x80, 0x80, 0x80));
        QTRY_VERIFY(told.contains(QColor(0x80, 0x80, 0x80)));
    }
};

int main(int argc, char **argv)
{
    return runOnXvfb<QApplication, X11DesktopTest>(argc, argv, g_server, XvfbUse::ShowWindows);
}

#include "tst_x11desktop.moc"
