#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Opening links, folders and programs. Nothing goes through a shell.
namespace Workspace {

// Refuses what is not an absolute URL, and local files that an opener would run as a program (executables and
// desktop entries): a link may come from a shared, synced list.
bool isSafeToOpen(const QUrl &url, QString *reason = nullptr);
bool openUrl(const QUrl &url, QString *error = nullptr);
// Creates nothing: the folder must exist.
bool openFolder(const QString &path, QString *error = nullptr);
// The folder itself when it can be opened, else its nearest parent that can: a folder the user may not read opens
// as an empty window or not at all.
QString nearestOpenableFolder(const QString &path);
bool startDetached(const QString &program, const QStringList &arguments, QString *error = nullptr);

} // namespace Workspace
