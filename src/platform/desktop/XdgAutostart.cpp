#include "platform/desktop/XdgAutostart.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

QString desktopEntryValue(const QString &text, const QString &key)
{
    bool inMainGroup = false;
    const QStringList lines = text.split(u'\n');
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == u"[Desktop Entry]"_qs;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inMainGroup && equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

} // namespace

XdgAutostart::XdgAutostart(QString autostartDirectory, QString programDirectory)
    : m_directory(autostartDirectory.isEmpty() ? defaultAutostartDirectory() : std::move(autostartDirectory)),
      m_programDirectory(programDirectory.isEmpty() ? QCoreApplication::applicationDirPath()
                                                    : std::move(programDirectory))
{
}

QString XdgAutostart::defaultAutostartDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/autostart"_qs;
}

QString XdgAutostart::fileName(Entry entry)
{
    return entry == Entry::Modern ? u"org.nuvolet.Nuvolet.desktop"_qs : u"org.nuvolet.Nuvolet-launcher.desktop"_qs;
}

QString XdgAutostart::filePath(Entry entry) const
{
    return m_directory + u'/' + fileName(entry);
}

QString XdgAutostart::launcherPath() const
{
    const QFileInfo beside(m_programDirectory + u'/' + launcherProgram);
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(launcherProgram);
}

bool XdgAutostart::isFolderWritable() const
{
    // The folder may not exist yet: then the nearest existing folder above it must take it.
    QFileInfo folder(m_directory);
    while (!folder.exists() && !folder.isRoot())
        folder = QFileInfo(folder.absolutePath());
    return folder.isDir() && folder.isWritable();
}

XdgAutostart::Status XdgAutostart::status(Entry entry) const
{
    const QString launcher = launcherPath();
    if (launcher.isEmpty() || !execValue(launcher) || !isFolderWritable())
        return Status::Unavailable;
    QFile file(filePath(entry));
    if (!file.exists())
        return Status::Disabled;
    if (!file.open(QIODevice::ReadOnly))
        return Status::Unavailable;
    const QString text = QString::fromUtf8(file.read(64 * 1024));
    const bool hidden = desktopEntryValue(text, u"Hidden"_qs) == u"true"_qs;
    const bool switchedOff = desktopEntryValue(text, u"X-GNOME-Autostart-enabled"_qs) == u"false"_qs;
    return hidden || switchedOff ? Status::RequiresApproval : Status::Enabled;
}

std::optional<QString> XdgAutostart::updateEntryToLauncher(Entry entry) const
{
    if (status(entry) != Status::Enabled)
        return std::nullopt;
    QFile file(filePath(entry));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString exec = desktopEntryValue(QString::fromUtf8(file.read(64 * 1024)), u"Exec"_qs);
    if (exec == execValue(launcherPath()))
        return std::nullopt;
    return registerEntry(entry);
}

std::optional<QString> XdgAutostart::execValue(const QString &program)
{
    for (const QChar c : program) {
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    // Inside the quotes ", `, $ and \ take a backslash; then the string rules double every backslash, and a
    // literal % is written %%.
    QString quoted;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'\\', u"\\\\"_qs);
    quoted.replace(u'%', u"%%"_qs);
    return u'"' + quoted + u'"';
}

QString XdgAutostart::entryText(Entry entry, const QString &program)
{
    const QString name = entry == Entry::Modern ? u"Nuvolet"_qs : u"Nuvolet launcher"_qs;
    return u"[Desktop Entry]\nType=Application\nName="_qs + name + u"\nExec="_qs + execValue(program).value_or(QString())
           + u"\nTerminal=false\nX-GNOME-Autostart-enabled=true\n"_qs;
}

std::optional<QString> XdgAutostart::registerEntry(Entry entry) const
{
    const QString program = launcherPath();
    if (program.isEmpty())
        return u"%1 was found neither in %2 nor on the PATH."_qs.arg(launcherProgram, m_programDirectory);
    if (!execValue(program))
        return u"The path %1 cannot be started from an autostart entry."_qs.arg(program);
    if (!QDir().mkpath(m_directory))
        return u"Could not create the folder %1."_qs.arg(m_directory);
    QSaveFile file(filePath(entry));
    if (!file.open(QIODevice::WriteOnly))
        return u"Could not write %1: %2"_qs.arg(file.fileName(), file.errorString());
    file.write(entryText(entry, program).toUtf8());
    if (!file.commit())
        return u"Could not write %1: %2"_qs.arg(file.fileName(), file.errorString());
    return std::nullopt;
}

std::optional<QString> XdgAutostart::unregisterEntry(Entry entry) const
{
    QFile file(filePath(entry));
    if (file.exists() && !file.remove())
        return u"Could not remove %1: %2"_qs.arg(file.fileName(), file.errorString());
    return std::nullopt;
}

bool XdgAutostart::openAutostartFolder() const
{
    return QDir().mkpath(m_directory) && QDesktopServices::openUrl(QUrl::fromLocalFile(m_directory));
}
