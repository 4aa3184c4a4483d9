/*
 * Manages this program's entries in the XDG autostart folder. status reports an entry from the
 * launcher's presence, the folder's writability and the Hidden and autostart-enabled keys.
 * registerEntry writes a fresh entry that runs the launcher, and unregisterEntry removes it.
 * updateEntryToLauncher rewrites only the Exec value of an old entry that ran the main program.
 * The parsing helpers return byte offsets, so such a rewrite leaves every other byte of the file
 * as it was.
 */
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

// Where a key's value stands in the main group of an entry, in bytes: from after the "=" and the blanks behind it
// to the line's end, before any carriage return.
struct ValueSpan
{
    qsizetype start = 0;
    qsizetype end = 0;
};

// Scans line by line; a bracketed line opens a group, and only "[Desktop Entry]" counts. Keys are
// matched exactly, so "Name[de]" is not "Name", and the first match wins. In "[Desktop
// Entry]\r\nExec= /opt/run  \r\n" the span covers "/opt/run".
std::optional<ValueSpan> desktopEntryValueSpan(const QByteArray &text, const QByteArray &key)
{
    bool inMainGroup = false;
    for (qsizetype lineStart = 0; lineStart < text.size();) {
        qsizetype lineEnd = text.indexOf('\n', lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        // Taken before the carriage return is dropped, so the next line still starts after the
        // newline.
        const qsizetype next = lineEnd + 1;
        if (lineEnd > lineStart && text.at(lineEnd - 1) == '\r')
            --lineEnd;
        const QByteArray line = text.mid(lineStart, lineEnd - lineStart).trimmed();
        const qsizetype equals = line.indexOf('=');
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
        } else if (inMainGroup && equals > 0 && line.left(equals).trimmed() == key) {
            // Searched in the raw text, not the trimmed copy, so the offsets index `text`.
            qsizetype start = text.indexOf('=', lineStart) + 1;
            while (start < lineEnd && (text.at(start) == ' ' || text.at(start) == '\t'))
                ++start;
            qsizetype end = lineEnd;
            while (end > start && (text.at(end - 1) == ' ' || text.at(end - 1) == '\t'))
                --end;
            return ValueSpan{start, end};
        }
        lineStart = next;
    }
    return std::nullopt;
}

QString desktopEntryValue(const QByteArray &text, const QByteArray &key)
{
    const std::optional<ValueSpan> span = desktopEntryValueSpan(text, key);
    // A missing key gives a null string, which matches neither "true" nor "false" in status().
    return span ? QString::fromUtf8(text.mid(span->start, span->end - span->start)) : QString();
}

// The arguments of an Exec value: the string escapes undone first, then the words split at blanks outside double
// quotes, inside which a backslash takes the next character. Nothing when a quote is left open.
std::optional<QStringList> execArguments(const QString &value)
{
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end is kept as it is.
        if (value.at(i) != u'\\' || i + 1 == value.size()) {
            unescaped += value.at(i);
            continue;
        }
        const QChar c = value.at(++i);
        // Any other escaped character stands for itself, so "\\" becomes one backslash. For
        // example, "/opt/my\sapp" becomes "/opt/my app".
        unescaped += c == u's' ? u' ' : c == u'n' ? u'\n' : c == u't' ? u'\t' : c == u'r' ? u'\r' : c;
    }
    QStringList arguments;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped.at(i);
        if (quoted) {
            if (c == u'"')
                quoted = false;
            else
                word += c == u'\\' && i + 1 < unescaped.size() ? unescaped.at(++i) : c;
        } else if (c == u'"') {
            // Opening a quote starts a word, so "" yields an empty argument.
            quoted = inWord = true;
        } else if (c == u' ' || c == u'\t') {
            if (inWord)
                arguments << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inWord)
        arguments << word;
    return arguments;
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
    // The generic config location is usually ~/.config.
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
    // A launcher beside the program is preferred to one on the PATH; the result is empty when
    // neither exists.
    const QFileInfo beside(m_programDirectory + u'/' + launcherProgram);
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(launcherProgram);
}

bool XdgAutostart::isFolderWritable() const
{
    // The folder may not exist yet: then the nearest existing folder above it must take it.
    QFileInfo folder(m_directory);
    // A folder that does not exist yet counts as writable when its nearest existing parent is.
    while (!folder.exists() && !folder.isRoot())
        folder = QFileInfo(folder.absolutePath());
    return folder.isDir() && folder.isWritable();
}

XdgAutostart::Status XdgAutostart::status(Entry entry) const
{
    const QString launcher = launcherPath();
    // Without a usable launcher or a writable folder, even an existing entry is reported as
    // unavailable.
    if (launcher.isEmpty() || !execValue(launcher) || !isFolderWritable())
        return Status::Unavailable;
    QFile file(filePath(entry));
    if (!file.exists())
        return Status::Disabled;
    if (!file.open(QIODevice::ReadOnly))
        return Status::Unavailable;
    const QByteArray text = file.read(64 * 1024);
    const bool hidden = desktopEntryValue(text, "Hidden") == u"true"_qs;
    const bool switchedOff = desktopEntryValue(text, "X-GNOME-Autostart-enabled") == u"false"_qs;
    // Either key switching the entry off means the user must turn it back on.
    return hidden || switchedOff ? Status::RequiresApproval : Status::Enabled;
}

std::optional<QString> XdgAutostart::updateEntryToLauncher(Entry entry) const
{
    // Disabled, hidden or switched-off entries are left untouched.
    if (status(entry) != Status::Enabled)
        return std::nullopt;
    QFile file(filePath(entry));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte over the limit reveals a larger file, which is then refused.
    QByteArray text = file.read(64 * 1024 + 1);
    file.close();
    const std::optional<ValueSpan> exec = desktopEntryValueSpan(text, "Exec");
    if (text.size() > 64 * 1024 || !exec)
        return std::nullopt;
    // Older versions wrote the program's path and nothing else; whatever else an entry runs, the user wrote it.
    const std::optional<QStringList> arguments = execArguments(desktopEntryValue(text, "Exec"));
    // Only an entry whose single argument is a file named mainProgram qualifies.
    if (!arguments || arguments->size() != 1 || QFileInfo(arguments->constFirst()).fileName() != mainProgram)
        return std::nullopt;
    const std::optional<QString> launcher = execValue(launcherPath());
    if (!launcher)
        return u"The path %1 cannot be started from an autostart entry."_qs.arg(launcherPath());
    // Only the value's bytes change; other keys, comments and line endings stay the same.
    text.replace(exec->start, exec->end - exec->start, launcher->toUtf8());
    // QSaveFile writes a temporary file and renames it on commit, so a failed write keeps the old
    // entry.
    QSaveFile rewritten(file.fileName());
    if (!rewritten.open(QIODevice::WriteOnly) || rewritten.write(text) != text.size() || !rewritten.commit())
        return u"Could not write %1: %2"_qs.arg(rewritten.fileName(), rewritten.errorString());
    return std::nullopt;
}

std::optional<QString> XdgAutostart::execValue(const QString &program)
{
    for (const QChar c : program) {
        // A control character could not stay within the single line a value occupies.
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
    // "/opt/a\"b" first becomes /opt/a\"b, then /opt/a\\"b; execArguments undoes both steps back
    // to the path.
    quoted.replace(u'\\', u"\\\\"_qs);
    quoted.replace(u'%', u"%%"_qs);
    return u'"' + quoted + u'"';
}

QString XdgAutostart::entryText(Entry entry, const QString &program)
{
    const QString name = entry == Entry::Modern ? u"Nuvolet"_qs : u"Nuvolet launcher"_qs;
    // Callers check execValue first, so the empty fallback is never written by registerEntry.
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
    // The launcher is checked before the folder is created, so a failed check leaves the disk
    // unchanged.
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
    // An entry that is already absent counts as removed.
    if (file.exists() && !file.remove())
        return u"Could not remove %1: %2"_qs.arg(file.fileName(), file.errorString());
    return std::nullopt;
}

bool XdgAutostart::openAutostartFolder() const
{
    // The folder is created first so that the opener has something to show.
    return QDir().mkpath(m_directory) && QDesktopServices::openUrl(QUrl::fromLocalFile(m_directory));
}
