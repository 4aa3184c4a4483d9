#pragma once

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <memory>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <xcb/xcb.h>

namespace e2e {

// How long a test waits for what it expects (a window, a file, a text on screen, a process gone): far longer than
// a busy machine takes, so that only what never comes fails. A wait ends as soon as its condition holds; how fast the
// program answers is measured in bench/, not here.
constexpr int kPatience = 30000;

// The X server as another client sees it: windows by the process that made them, their place and state, pixels.
class X11
{
public:
    explicit X11(const QByteArray &display)
    {
        m_connection = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(m_connection) == 0)
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_pidAtom = atom("_NET_WM_PID");
    }
    ~X11() { xcb_disconnect(m_connection); }
    X11(const X11 &) = delete;
    X11 &operator=(const X11 &) = delete;

    bool isConnected() const { return m_root != 0; }
    xcb_connection_t *connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    xcb_atom_t atom(const char *name) const
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return result;
    }

    QList<xcb_window_t> children(xcb_window_t window) const
    {
        QList<xcb_window_t> result;
        xcb_query_tree_reply_t *reply =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
        if (reply) {
            const xcb_window_t *list = xcb_query_tree_children(reply);
            result = QList<xcb_window_t>(list, list + xcb_query_tree_children_length(reply));
            free(reply);
        }
        return result;
    }

    QList<xcb_window_t> descendants(xcb_window_t window) const
    {
        QList<xcb_window_t> result;
        for (const xcb_window_t child : children(window))
            result << child << descendants(child);
        return result;
    }

    qint64 pidOf(xcb_window_t window) const
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        qint64 pid = -1;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = *static_cast<const uint32_t *>(xcb_get_property_value(reply));
        free(reply);
        return pid;
    }

    bool isViewable(xcb_window_t window) const
    {
        xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        free(reply);
        return viewable;
    }

    // The window's place in root coordinates; empty once it is gone.
    QRect geometry(xcb_window_t window) const
    {
        xcb_get_geometry_reply_t *size = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window),
                                                                nullptr);
        xcb_translate_coordinates_reply_t *origin = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
        QRect result;
        if (size && origin)
            result = QRect(origin->dst_x, origin->dst_y, size->width, size->height);
        free(size);
        free(origin);
        return result;
    }

    // The shown top-level windows of a process, as a window manager would see them.
    QList<xcb_window_t> shownTopLevels(qint64 pid) const
    {
        QList<xcb_window_t> result;
        for (const xcb_window_t window : children(m_root)) {
            if (pidOf(window) == pid && isViewable(window))
                result << window;
        }
        return result;
    }

    // A window of `pid` inside a top-level window of `hostPid`: a tray icon embedded in the tray.
    xcb_window_t embeddedWindow(qint64 hostPid, qint64 pid) const
    {
        for (const xcb_window_t top : children(m_root)) {
            if (pidOf(top) != hostPid)
                continue;
            for (const xcb_window_t window : descendants(top)) {
                if (pidOf(window) == pid && isViewable(window))
                    return window;
            }
        }
        return 0;
    }

    // The window that has the keyboard.
    xcb_window_t focus() const
    {
        xcb_get_input_focus_reply_t *reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t window = reply ? reply->focus : 0;
        free(reply);
        return window;
    }

    // The window this one belongs to (a dialog's owner), or 0.
    xcb_window_t transientFor(xcb_window_t window) const
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        xcb_window_t owner = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            owner = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
        free(reply);
        return owner;
    }

    QString title(xcb_window_t window) const
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 256), nullptr);
        QString text;
        if (reply)
            text = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                                     xcb_get_property_value_length(reply));
        free(reply);
        return text;
    }

    // What a window manager sends when the user closes a window from its title bar.
    bool close(xcb_window_t window) const
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
        return xcb_flush(m_connection) > 0;
    }

    // What the screen shows in `area`.
    QImage grab(const QRect &area) const
    {
        xcb_get_image_reply_t *reply = xcb_get_image_reply(
            m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(area.x()), int16_t(area.y()),
                          uint16_t(area.width()), uint16_t(area.height()), ~0u),
            nullptr);
        QImage image;
        if (reply && reply->depth == 24
            && xcb_get_image_data_length(reply) == area.width() * area.height() * 4) {
            image = QImage(xcb_get_image_data(reply), area.width(), area.height(), QImage::Format_RGB32).copy();
        }
        free(reply);
        return image;
    }

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
};

// The processes running `program`, found by their executable.
inline QList<qint64> processesOf(const QString &program)
{
    QList<qint64> pids;
    const QStringList entries = QDir(u"/proc"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && QFile::symLinkTarget(u"/proc/%1/exe"_qs.arg(entry)) == program)
            pids << pid;
    }
    return pids;
}

// The copies of `program` that were started: its processes, less those that one of them forked. Such a child runs
// the program's executable until it starts another (the toolkit forks one at start to look for a session bus), and
// a count taken at that moment would take it for a second copy.
inline QList<qint64> instancesOf(const QString &program)
{
    const QList<qint64> all = processesOf(program);
    QList<qint64> started;
    for (const qint64 pid : all) {
        // The parent follows the name in parentheses, which may hold anything: "pid (name) state parent ...".
        QFile file(u"/proc/%1/stat"_qs.arg(pid));
        const QByteArray stat = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const qint64 parent = stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
        if (!all.contains(parent))
            started << pid;
    }
    return started;
}

// A started program dies with the test even when the test itself dies.
inline void dieWithParent(QProcess &process)
{
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Runs `process` as an ordinary user who owns everything under `top` (the user's folders), when the tests run as
// root: root may write anything, so a read-only folder would not be one for it.
inline void runAsOrdinaryUser(QProcess &process, const QString &top)
{
    if (::geteuid() != 0) {
        dieWithParent(process);
        return;
    }
    constexpr uid_t unprivileged = 65534;
    QDirIterator all(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
    for (QString path = top; !path.isEmpty(); path = all.hasNext() ? all.next() : QString())
        QCOMPARE(::lchown(QFile::encodeName(path).constData(), unprivileged, unprivileged), 0);
    process.setChildProcessModifier([] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(unprivileged) != 0 || ::setuid(unprivileged) != 0)
            ::_exit(127);
        prctl(PR_SET_PDEATHSIG, SIGKILL); // a change of user clears it
    });
}

// A copy of a built program that a user other than the one running the tests can start: the build may lie in a
// folder they cannot enter (a checkout in root's home, mode 700). The copy lies in a temporary folder that they may
// enter but not list, and goes with it. The program loads nothing from beside itself: its translations and icons are
// compiled in, and its libraries and plugins are the system's.
class ProgramCopy
{
public:
    explicit ProgramCopy(const QString &program) : m_path(m_dir.filePath(QFileInfo(program).fileName()))
    {
        using P = QFileDevice;
        const auto enter = P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ExeGroup | P::ExeOther;
        const bool made = m_dir.isValid() && QFile::setPermissions(m_dir.path(), enter) && QFile::copy(program, m_path)
                          && QFile::setPermissions(m_path, enter | P::ReadGroup | P::ReadOther);
        if (!made) {
            qWarning("Cannot copy %s to %s", qPrintable(program), qPrintable(m_path));
            m_path.clear();
        }
    }

    // Empty when the copy could not be made.
    QString path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

inline bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(u"xdotool"_qs, arguments) == 0;
}

inline bool clickAt(QPoint at, int button = 1)
{
    return xdotool({u"mousemove"_qs, QString::number(at.x()), QString::number(at.y()),
                    u"click"_qs, QString::number(button)});
}

// The height of one menu item: the distance between the tops of the icons of quit and about, found as the first
// rows from the bottom that stand out from the menu's background.
inline int menuItemHeight(const QImage &menuShot)
{
    QList<int> rowStarts;
    bool inRow = false;
    const int background = qGray(menuShot.pixel(menuShot.width() / 2, menuShot.height() - 3));
    for (int y = menuShot.height() - 4; y >= 0; --y) {
        bool dark = false;
        for (int x = 4; x < menuShot.width() - 4; ++x) {
            if (std::abs(qGray(menuShot.pixel(x, y)) - background) > 100) {
                dark = true;
                break;
            }
        }
        if (dark && !inRow)
            rowStarts << y;
        inRow = dark;
    }
    return rowStarts.size() >= 2 ? rowStarts[0] - rowStarts[1] : 0;
}

// The settings window of the program `pid`: its one wide window with a title.
inline xcb_window_t settingsWindowOf(const X11 &x, qint64 pid)
{
    for (const xcb_window_t window : x.shownTopLevels(pid)) {
        if (x.geometry(window).width() >= 500 && !x.title(window).isEmpty())
            return window;
    }
    return 0;
}

// Whether anything is drawn in `image`, not only one colour.
inline bool showsSomething(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0))
                return true;
        }
    }
    return false;
}

// The red of the counter's badge, the one red thing on the tray icon.
inline bool isBadgeRed(QRgb pixel)
{
    return qRed(pixel) > 0xb0 && qGreen(pixel) < 0x60 && qBlue(pixel) < 0x60;
}

// How many pixels of the badge a picture of the tray icon shows.
inline int badgePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += isBadgeRed(image.pixel(x, y));
    }
    return count;
}

// What the screen shows in `area` once it has settled: unchanged for a few frames, so a change on its way is drawn.
inline QImage settledGrab(const X11 &x, const QRect &area)
{
    QImage last = x.grab(area);
    QElapsedTimer unchanged;
    unchanged.start();
    const bool settled = QTest::qWaitFor(
        [&] {
            if (QImage now = x.grab(area); now != last) {
                last = now;
                unchanged.restart();
            }
            return unchanged.elapsed() >= 80;
        },
        kPatience);
    if (!settled)
        qWarning("The screen kept changing at %d,%d", area.x(), area.y());
    return last;
}

// Waits until the tray shows the icon of `pid` in its place, drawn, so that a click on it reaches the program. The
// toolkit may replace the icon's first window by one of another visual: the icon counts once the same window is found
// twice in a row.
inline bool waitForTrayIcon(const X11 &x, qint64 trayPid, qint64 pid, int timeout = kPatience)
{
    xcb_window_t before = 0;
    return QTest::qWaitFor(
        [&] {
            const xcb_window_t icon = x.embeddedWindow(trayPid, pid);
            const QRect place = icon ? x.geometry(icon) : QRect();
            const bool ready = icon != 0 && icon == before && place.isValid() && showsSomething(x.grab(place));
            before = icon;
            return ready;
        },
        timeout);
}

// Opens the settings window as a user does, from the tray menu: its items are reload, check for updates, settings,
// about and quit. The menu's picture goes to `menuShot` when given. Gives the window, focused, or 0.
inline xcb_window_t openSettingsFromTrayMenu(const X11 &x, qint64 pid, xcb_window_t icon,
                                             const QString &menuShot = {})
{
    const auto menu = [&] {
        for (const xcb_window_t window : x.shownTopLevels(pid)) {
            if (x.geometry(window).height() > 60)
                return window;
        }
        return xcb_window_t(0);
    };
    if (!clickAt(x.geometry(icon).center(), 3))
        return 0;
    // The items are equally tall; the menu is ready once their icons are drawn.
    QRect place;
    QImage shot;
    int itemHeight = 0;
    if (!QTest::qWaitFor(
            [&] {
                place = menu() ? x.geometry(menu()) : QRect();
                shot = place.isValid() ? x.grab(place) : QImage();
                itemHeight = shot.isNull() ? 0 : menuItemHeight(shot);
                return itemHeight > 0;
            },
            kPatience))
        return 0;
    if (!menuShot.isEmpty())
        settledGrab(x, place).save(menuShot);
    // Quit's middle lies 10 pixels above the bottom.
    if (!clickAt(QPoint(place.center().x(), place.bottom() - 10 - 2 * itemHeight)))
        return 0;
    xcb_window_t window = 0;
    if (!QTest::qWaitFor([&] { return (window = settingsWindowOf(x, pid)) != 0; }, kPatience))
        return 0;
    // Without a window manager, the keys go to the window once it is given the focus.
    if (!xdotool({u"windowfocus"_qs, u"--sync"_qs, QString::number(window)}))
        return 0;
    return window;
}

// The session's environment with the private display, away from any desktop the test itself runs in.
inline QProcessEnvironment displayEnvironment(const QByteArray &display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_SESSION_TYPE", "NUVOLET_STORE"})
        env.remove(QString::fromLatin1(name));
    env.insert(u"DISPLAY"_qs, QString::fromLatin1(display));
    env.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
    return env;
}

// The first of `tools` that is not installed, or an empty text when all are.
inline QString missingTool(std::initializer_list<const char *> tools)
{
    for (const char *tool : tools) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool);
    }
    return {};
}

// A panel with a system tray, 80 by 24 pixels, at the top right of the private display; `look` adds trayer's options
// for its background.
inline bool startTopRightTray(QProcess &tray, const QByteArray &display, const QStringList &look = {})
{
    dieWithParent(tray);
    QProcessEnvironment environment = displayEnvironment(display);
    environment.insert(u"LC_ALL"_qs, u"C.UTF-8"_qs);
    tray.setProcessEnvironment(environment);
    tray.setProcessChannelMode(QProcess::ForwardedChannels);
    tray.start(u"trayer"_qs, QStringList{u"--edge"_qs, u"top"_qs, u"--align"_qs, u"right"_qs, u"--widthtype"_qs,
                                         u"pixel"_qs, u"--width"_qs, u"80"_qs, u"--height"_qs, u"24"_qs}
                                 + look);
    return tray.waitForStarted();
}

inline void stopProgram(std::unique_ptr<QProcess> &program)
{
    if (!program)
        return;
    program->kill();
    program->waitForFinished();
    program.reset();
}

// A user of their own: a home, a private runtime folder, a store of reminder lists and a settings file, all in a
// temporary folder.
class UserFolders
{
public:
    UserFolders()
    {
        for (const char *name : {"home/.config", "home/.local/share", "home/.cache"})
            QDir().mkpath(path(QString::fromLatin1(name)));
        mkdir(QFile::encodeName(runtime()).constData(), 0700);
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString home() const { return path(u"home"_qs); }
    QString configHome() const { return path(u"home/.config"_qs); }
    QString runtime() const { return path(u"runtime"_qs); }
    QString store() const { return path(u"store"_qs); }
    QString settingsFile() const { return path(u"settings.json"_qs); }

    QProcessEnvironment environment(const QByteArray &display) const
    {
        QProcessEnvironment env = displayEnvironment(display);
        env.insert(u"HOME"_qs, home());
        env.insert(u"XDG_CONFIG_HOME"_qs, configHome());
        env.insert(u"XDG_DATA_HOME"_qs, path(u"home/.local/share"_qs));
        env.insert(u"XDG_CACHE_HOME"_qs, path(u"home/.cache"_qs));
        env.insert(u"XDG_RUNTIME_DIR"_qs, runtime());
        return env;
    }

    void addList(const QString &list, const QByteArray &title) const
    {
        QDir().mkpath(store() + u'/' + list);
        writeFile(store() + u'/' + list + u"/displayname"_qs, title);
    }

    // One reminder file; `lines` go inside the VTODO.
    void addReminder(const QString &list, const QByteArray &uid, const QList<QByteArray> &lines) const
    {
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\nUID:" + uid
                          + "\r\nSUMMARY:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\n";
        for (const QByteArray &line : lines)
            text += line + "\r\n";
        writeFile(reminderPath(list, uid), text + "END:VTODO\r\nEND:VCALENDAR\r\n");
    }
    QString reminderPath(const QString &list, const QByteArray &uid) const
    {
        return store() + u'/' + list + u'/' + QString::fromLatin1(uid) + u".ics"_qs;
    }

    void enableGlobalShortcut() const
    {
        writeFile(settingsFile(),
                  R"({"version":1,"values":{"isOpenNuvoletEnabled":{"type":"bool","value":true}}})");
    }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(content) == content.size(), qPrintable(path));
    }

private:
    QTemporaryDir m_dir;
};

inline QByteArray dueLine(QDate date)
{
    return "DUE;VALUE=DATE:" + date.toString(u"yyyyMMdd"_qs).toLatin1();
}

} // namespace e2e
