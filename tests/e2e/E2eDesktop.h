#pragma once

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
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

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <xcb/xcb.h>

namespace e2e {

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

// A started program dies with the test even when the test itself dies.
inline void dieWithParent(QProcess &process)
{
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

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
    if (!QTest::qWaitFor([&] { return menu() != 0; }, 10000))
        return 0;
    QTest::qWait(500);
    const QRect place = x.geometry(menu());
    const QImage shot = x.grab(place);
    if (!menuShot.isEmpty())
        shot.save(menuShot);
    // Quit's middle lies 10 pixels above the bottom, and the items are equally tall.
    const int itemHeight = menuItemHeight(shot);
    if (itemHeight <= 0)
        return 0;
    if (!clickAt(QPoint(place.center().x(), place.bottom() - 10 - 2 * itemHeight)))
        return 0;
    xcb_window_t window = 0;
    if (!QTest::qWaitFor([&] { return (window = settingsWindowOf(x, pid)) != 0; }, 10000))
        return 0;
    QTest::qWait(500);
    xdotool({u"windowfocus"_qs, u"--sync"_qs, QString::number(window)});
    QTest::qWait(300);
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

// A panel with a system tray, 80 by 24 pixels, at the top right of the private display.
inline bool startTopRightTray(QProcess &tray, const QByteArray &display)
{
    dieWithParent(tray);
    QProcessEnvironment environment = displayEnvironment(display);
    environment.insert(u"LC_ALL"_qs, u"C.UTF-8"_qs);
    tray.setProcessEnvironment(environment);
    tray.setProcessChannelMode(QProcess::ForwardedChannels);
    tray.start(u"trayer"_qs, {u"--edge"_qs, u"top"_qs, u"--align"_qs, u"right"_qs, u"--widthtype"_qs, u"pixel"_qs,
                              u"--width"_qs, u"80"_qs, u"--height"_qs, u"24"_qs});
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
