#pragma once

// What every end-to-end test shares: a private X server with a tray at its top right, a user of its own, the real
// program started for that user, and the ways a test finds the program's windows and what a screen reader reads in
// them.
#include "AccessibleDump.h"
#include "E2eDesktop.h"
#include "NvlTest.h"
#include "XvfbServer.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QObject>

#include <algorithm>
#include <optional>
#include <utility>

namespace e2e {

inline XvfbServer *g_server = nullptr;

const QRect kScreen(0, 0, 1280, 800); // XvfbServer's screen

inline QString debugRect(const QRect &rect)
{
    return u"%1x%2+%3+%4"_qs.arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
}

// How the program is started: in which session language ("de" for a German one), with which settings file (else
// the user's), with which variables changed (an empty value removes one), and as an ordinary user rather than root,
// who may write anything.
struct Start
{
    QString language = u"en"_qs;
    QString settingsFile;
    QList<std::pair<QString, QString>> variables;
    bool asUser = false;

    static Start inLanguage(const QString &language)
    {
        Start start;
        start.language = language;
        return start;
    }

    // Run from its build folder, the program finds the launcher that its autostart entry runs on the PATH.
    Start &withLauncherOnPath()
    {
        variables.append({u"PATH"_qs, QFileInfo(QStringLiteral(NUVOLET_LAUNCHER)).absolutePath() + u':'
                                          + qEnvironmentVariable("PATH")});
        return *this;
    }
};

class E2eTest : public QObject
{
    Q_OBJECT
protected Q_SLOTS:
    void initTestCase()
    {
        if (!g_server->isRunning())
            QSKIP("Xvfb is not installed");
        if (const QString tool = missingTool({"trayer", "xdotool"}); !tool.isEmpty())
            QSKIP(qPrintable(u"%1 is not installed"_qs.arg(tool)));
        m_x = std::make_unique<X11>(g_server->display());
        QVERIFY(m_x->isConnected());
        startTray();
        QDir().mkpath(QStringLiteral(E2E_ARTIFACTS_DIR));
    }

    void cleanup()
    {
        if (m_program && QTest::currentTestFailed())
            qInfo("The program wrote:\n%s", output().constData());
        stopProgram(m_program);
        m_user = std::make_unique<UserFolders>();
        m_settingsWindow = 0;
    }

    void cleanupTestCase()
    {
        m_tray.kill();
        m_tray.waitForFinished();
    }

protected:
    X11 &x() const { return *m_x; }
    UserFolders &user() const { return *m_user; }
    QProcess &program() const { return *m_program; }
    qint64 pid() const { return m_program->processId(); }
    QProcess &tray() { return m_tray; }

    // The tray at the top right, 80 by 24 pixels; `look` adds trayer's options for its background. A tray that runs
    // is stopped first.
    void startTray(const QStringList &look = {})
    {
        if (m_tray.state() != QProcess::NotRunning) {
            m_tray.kill();
            m_tray.waitForFinished();
        }
        QVERIFY(startTopRightTray(m_tray, g_server->display(), look));
    }

    void startProgram(const Start &start = Start())
    {
        m_program = std::make_unique<QProcess>();
        QString programPath = QStringLiteral(NUVOLET_PROGRAM);
        if (start.asUser) {
            runAsOrdinaryUser(*m_program, m_user->path({}));
            programPath = programForOtherUsers();
        } else {
            dieWithParent(*m_program);
        }
        QProcessEnvironment env = m_user->environment(g_server->display());
        if (start.language == u"de") {
            env.insert(u"LC_ALL"_qs, u"de_DE.UTF-8"_qs);
            env.insert(u"LANG"_qs, u"de_DE.UTF-8"_qs);
        }
        env.insert(u"NUVOLET_ACCESSIBILITY_DUMP"_qs, dumpPath());
        for (const auto &[name, value] : start.variables) {
            if (value.isEmpty())
                env.remove(name);
            else
                env.insert(name, value);
        }
        m_program->setProcessEnvironment(env);
        // Into a file, which never fills up as a pipe nobody reads would.
        m_program->setProcessChannelMode(QProcess::MergedChannels);
        m_program->setStandardOutputFile(m_user->path(u"program.log"_qs));
        m_program->start(programPath, {u"--store"_qs, m_user->store(), u"--settings"_qs,
                                       start.settingsFile.isEmpty() ? m_user->settingsFile() : start.settingsFile});
        QVERIFY2(m_program->waitForStarted(), qPrintable(programPath + u": "_qs + m_program->errorString()));
    }

    // The program as a user other than the one running the tests starts it: a copy they can reach, made once.
    QString programForOtherUsers()
    {
        if (!m_programCopy)
            m_programCopy = std::make_unique<ProgramCopy>(QStringLiteral(NUVOLET_PROGRAM));
        return m_programCopy->path();
    }

    // What the program wrote on its standard output and error.
    QByteArray output() const { return readWholeFile(m_user->path(u"program.log"_qs)); }

    xcb_window_t trayIcon() const
    {
        return m_program ? m_x->embeddedWindow(m_tray.processId(), pid()) : 0;
    }

    // The program's icon, once the tray shows it in its place and a click on it reaches the program; 0 if it
    // never does.
    xcb_window_t waitForIcon()
    {
        if (!waitForTrayIcon(*m_x, m_tray.processId(), pid())) {
            qWarning("No tray icon; the program wrote: %s", output().constData());
            return 0;
        }
        return trayIcon();
    }

    // The popover open on the list "Work" with its one reminder "report", in the scheme and language given.
    void showOneReminder(const QString &scheme, const QString &language)
    {
        m_user->addList(u"work"_qs, "Work");
        m_user->addReminder(u"work"_qs, "report", {});
        writeLook(scheme, language);
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"report"_qs), readDump().constData(), kPatience);
    }

    // Opens the popover with a click on the icon; it is open once it has the keyboard, which it takes a moment after it
    // shows: keys typed before would go elsewhere.
    void openPopover()
    {
        const xcb_window_t icon = waitForIcon();
        QVERIFY(icon);
        QVERIFY(clickAt(m_x->geometry(icon).center()));
        QTRY_VERIFY2_WITH_TIMEOUT(popover() != 0, output().constData(), kPatience);
        QTRY_COMPARE_WITH_TIMEOUT(m_x->focus(), popover(), kPatience);
    }

    // The popover: the program's window titled as the program, which belongs to no other window of it (as a question
    // over the popover does).
    xcb_window_t popover() const
    {
        if (!m_program)
            return 0;
        const QList<xcb_window_t> shown = m_x->shownTopLevels(pid());
        for (const xcb_window_t window : shown) {
            if (!shown.contains(m_x->transientFor(window)) && m_x->title(window) == u"Nuvolet")
                return window;
        }
        return 0;
    }

    // A window of the program beside the popover and the settings window: a menu or the filter panel.
    xcb_window_t menu() const
    {
        const xcb_window_t main = popover();
        for (const xcb_window_t window : m_x->shownTopLevels(pid())) {
            if (window != main && window != m_settingsWindow && m_x->geometry(window).height() > 20)
                return window;
        }
        return 0;
    }

    // A question over the popover: a window of the program that belongs to it.
    xcb_window_t alert() const
    {
        const xcb_window_t main = popover();
        for (const xcb_window_t window : m_x->shownTopLevels(pid())) {
            if (main != 0 && m_x->transientFor(window) == main)
                return window;
        }
        return 0;
    }

    // Opens the settings window from the tray menu and remembers it, so that it is not taken for the popover's menu.
    xcb_window_t openSettingsFromTrayMenu()
    {
        const xcb_window_t icon = waitForIcon();
        if (!icon)
            return 0;
        m_settingsWindow = e2e::openSettingsFromTrayMenu(*m_x, pid(), icon,
                                                         QStringLiteral(E2E_ARTIFACTS_DIR "/tray-menu.png"));
        return m_settingsWindow;
    }
    xcb_window_t settingsWindow() const { return m_settingsWindow; }

    QString dumpPath() const { return m_user->path(u"accessibility.txt"_qs); }
    QByteArray readDump() const { return readWholeFile(dumpPath()); }
    QList<AccessibleNode> accessibleTree() const { return parseAccessibleTree(readDump()); }

    // The first node of `role` named `name` (or whose name contains it with `part`); an empty `role` or `name` takes
    // any.
    std::optional<AccessibleNode> node(const QString &role, const QString &name, bool part = false) const
    {
        for (const AccessibleNode &node : accessibleTree()) {
            if ((role.isEmpty() || node.role == role)
                && (name.isEmpty() || (part ? node.name.contains(name) : node.name == name)))
                return node;
        }
        return std::nullopt;
    }
    QRect place(const QString &role, const QString &name) const
    {
        const std::optional<AccessibleNode> found = node(role, name);
        return found ? found->place : QRect();
    }
    bool has(const QString &role, const QString &name, bool part = false) const
    {
        return node(role, name, part).has_value();
    }

    // Rows are read as title, date and list.
    static bool isRowOf(const AccessibleNode &node, const QString &title)
    {
        return node.role == u"ListItem" && (node.name == title || node.name.startsWith(title + u", "_qs));
    }
    QList<AccessibleNode> rowsOf(const QString &title) const
    {
        QList<AccessibleNode> rows;
        for (const AccessibleNode &node : accessibleTree()) {
            if (isRowOf(node, title))
                rows << node;
        }
        return rows;
    }
    QRect rowPlace(const QString &title) const
    {
        const QList<AccessibleNode> rows = rowsOf(title);
        return rows.isEmpty() ? QRect() : rows.first().place;
    }
    int rowCount(const QString &title) const { return int(rowsOf(title).size()); }
    // The nodes of `role` inside the rows of `title`.
    QList<AccessibleNode> inRows(const QString &title, const QString &role) const
    {
        const QList<AccessibleNode> tree = accessibleTree();
        QList<AccessibleNode> found;
        for (const AccessibleNode &node : tree) {
            if (node.role != role)
                continue;
            for (int up = node.parent; up >= 0; up = tree.at(up).parent) {
                if (tree.at(up).role == u"ListItem") {
                    if (isRowOf(tree.at(up), title))
                        found << node;
                    break;
                }
            }
        }
        return found;
    }
    bool hasRow(const QString &title) const { return rowCount(title) > 0; }

    // Keys pressed one after the other, whatever modifiers a test left held.
    static bool keys(const QStringList &names)
    {
        return xdotool(QStringList{u"key"_qs, u"--clearmodifiers"_qs} + names);
    }

    // A right click on the row of `title`, over its title, and the row's menu shown.
    void openRowMenu(const QString &title)
    {
        const QRect row = rowPlace(title);
        QVERIFY2(!row.isEmpty(), readDump().constData());
        openRowMenuAt(row);
    }
    void openRowMenuAt(const QRect &row)
    {
        QVERIFY(clickAt(QPoint(row.left() + row.width() / 3, row.top() + 8), 3));
        QTRY_VERIFY_WITH_TIMEOUT(menu() != 0 && x().geometry(menu()).height() > 60, kPatience);
    }

    QRect filterButton(const QString &language) const
    {
        return place(u"Button"_qs, language == u"de" ? u"Listen und Tags auswählen"_qs : u"Choose lists and tags"_qs);
    }

    // Opens the filter panel with its button in the popover's toolbar; gives the panel's place once it is drawn.
    QRect openFilterPanel(const QString &language)
    {
        const QRect button = filterButton(language);
        if (button.isEmpty() || !clickAt(button.center())) {
            qWarning("No filter button to click: %s", readDump().constData());
            return {};
        }
        QRect panel;
        if (!QTest::qWaitFor([&] { return menu() != 0 && showsSomething(x().grab(panel = x().geometry(menu()))); },
                             kPatience))
            qWarning("The filter panel did not open");
        return panel;
    }

    // Keeps what the screen shows in `area` (on the screen), once it has settled, as an artifact named `name`.
    QImage screenshot(const QString &name, const QRect &area)
    {
        const QImage shot = settledGrab(*m_x, area.intersected(kScreen));
        const QString path = QStringLiteral(E2E_ARTIFACTS_DIR) + u'/' + name + u".png"_qs;
        if (!shot.save(path))
            qWarning("Cannot keep the screenshot %s", qPrintable(path));
        else
            qInfo("Screenshot: %s", qPrintable(path));
        return shot;
    }

    static QString dataTag() { return QString::fromLatin1(QTest::currentDataTag()); }

    // The looks a test runs in, as the columns "scheme" and "language": light and dark in English, and German in
    // `germanScheme`.
    static void addLooks(const QString &germanScheme = u"light"_qs)
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("language");
        QTest::newRow("light") << u"light"_qs << u"en"_qs;
        QTest::newRow("dark") << u"dark"_qs << u"en"_qs;
        QTest::newRow(germanScheme == u"light" ? "German" : "German, dark") << germanScheme << u"de"_qs;
    }
    // The light and the dark scheme, as the column "scheme".
    static void addSchemes()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("light") << u"light"_qs;
        QTest::newRow("dark") << u"dark"_qs;
    }

    // A settings file with these values: each a JSON text of a typed value, as the settings store writes them.
    void writeSettings(const QList<std::pair<QByteArray, QByteArray>> &values) const
    {
        QByteArray text;
        for (const auto &[name, value] : values)
            text += (text.isEmpty() ? "" : ",") + ('"' + name + "\":" + value);
        UserFolders::writeFile(m_user->settingsFile(), "{\"version\":1,\"values\":{" + text + "}}");
    }
    static QByteArray text(const QString &value) { return "{\"type\":\"string\",\"value\":\"" + value.toUtf8() + "\"}"; }
    static QByteArray flag(bool value) { return value ? "{\"type\":\"bool\",\"value\":true}" : "{\"type\":\"bool\",\"value\":false}"; }
    // The colour scheme and the interface language.
    void writeLook(const QString &scheme, const QString &language = u"en"_qs,
                   QList<std::pair<QByteArray, QByteArray>> more = {}) const
    {
        more.prepend({"preferredLanguage", text(language)});
        more.prepend({"nvlColorScheme", text(scheme)});
        writeSettings(more);
    }

private:
    std::unique_ptr<X11> m_x;
    QProcess m_tray;
    std::unique_ptr<UserFolders> m_user = std::make_unique<UserFolders>();
    std::unique_ptr<QProcess> m_program;
    std::unique_ptr<ProgramCopy> m_programCopy;
    xcb_window_t m_settingsWindow = 0;
};

} // namespace e2e

// The test's main: a private X server, on which xdotool plays the user too. The test's own toolkit stays offscreen.
#define E2E_TEST_MAIN(TestClass)                                                                                  \
    int main(int argc, char **argv)                                                                               \
    {                                                                                                             \
        return runOnXvfb<QGuiApplication, TestClass>(argc, argv, e2e::g_server, XvfbUse::ConnectionOnly);           \
    }
