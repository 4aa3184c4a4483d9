/*
 * Thin wrappers over QDesktopServices and QProcess that check their input first. Each returns a
 * bool and, on failure, writes a readable reason through an optional string pointer.
 */
#include "platform/desktop/Workspace.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {
bool fail(QString *error, const QString &text)
{
    // Callers pass null when they do not want the text; the constant false lets them write return
    // fail(...) or ... || fail(...).
    if (error)
        *error = text;
    return false;
}
} // namespace

bool Workspace::isSafeToOpen(const QUrl &url, QString *reason)
{
    // A scheme-less string such as "example.org/page" parses as a relative URL and is refused.
    if (!url.isValid() || url.isRelative())
        return fail(reason, u"\"%1\" is not a complete address."_qs.arg(url.toString()));
    if (url.isLocalFile()) {
        const QFileInfo target(url.toLocalFile());
        // Only existing regular files are checked; folders and missing paths pass to the opener.
        if (target.isFile() && (target.isExecutable() || target.suffix() == u"desktop"_qs))
            return fail(reason, u"%1 is a program and is not opened from a link."_qs.arg(target.filePath()));
    }
    return true;
}

bool Workspace::openUrl(const QUrl &url, QString *error)
{
    if (!isSafeToOpen(url, error))
        return false;
    // QDesktopServices reports false when no handler takes the URL.
    return QDesktopServices::openUrl(url) || fail(error, u"No program opens %1."_qs.arg(url.toString()));
}

bool Workspace::openFolder(const QString &path, QString *error)
{
    if (!QFileInfo(path).isDir())
        return fail(error, u"The folder %1 does not exist."_qs.arg(path));
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(path).absolutePath()))
           || fail(error, u"No program opens the folder %1."_qs.arg(path));
}

QString Workspace::nearestOpenableFolder(const QString &path)
{
    QString folder = QDir::cleanPath(QDir(path).absolutePath());
    for (;;) {
        const QFileInfo info(folder);
        // For folders the executable bit means it can be entered. The walk stops at the root even
        // if that cannot be opened, so it always ends; /home/a/gone/sub goes to /home/a/gone, then
        // /home/a.
        if ((info.isDir() && info.isReadable() && info.isExecutable()) || folder == QDir::rootPath())
            return folder;
        folder = info.absolutePath();
    }
}

bool Workspace::startDetached(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The child starts in the home folder whatever this program's working directory is, and
    // receives its arguments as a list.
    process.setWorkingDirectory(QDir::homePath());
    return process.startDetached() || fail(error, u"Could not start %1."_qs.arg(program));
}
