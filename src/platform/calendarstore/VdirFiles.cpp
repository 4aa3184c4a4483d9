#include "VdirIndex.h"

#include "ContentLines.h"
#include "EKCalendar.h"
#include "FileOps.h"
#include "VtodoCodec.h"

#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nvl::calendarstore {
namespace {

constexpr time_t staleTemporaryAge = 3600;
// How far a file is looked through for a to-do when telling a reminder list from a calendar of events.
constexpr qint64 todoScanLimit = 64 * fileops::maxFileSize;

// Our own temporary files (".<name>.<random>.tmp", see FileOps) that a killed save left behind: old enough that no
// save can still be writing them.
bool isStaleTemporary(int dirFd, const char *raw)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[0-9a-z]{10,13}\\.tmp$"));
    const QByteArrayView name(raw);
    if (!name.endsWith(".tmp") || !pattern.match(QString::fromLatin1(name)).hasMatch())
        return false;
    struct stat st;
    if (::fstatat(dirFd, raw, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return false;
    return st.st_mtim.tv_sec < ::time(nullptr) - staleTemporaryAge;
}

QByteArray readSmallFile(const QString &path, QString *error)
{
    QByteArray bytes;
    FileIdentity identity;
    if (!fileops::readFile(path, &bytes, &identity, error, 65536))
        return {};
    return bytes.left(4096);
}

// `#RRGGBB` or `#RRGGBBAA` (vdir's form; QColor would read eight digits as #AARRGGBB).
QColor parseColor(const QByteArray &text)
{
    const QByteArray t = text.trimmed();
    if (!t.startsWith('#') || (t.size() != 7 && t.size() != 9))
        return EKCalendar::defaultColor();
    bool ok = false;
    const uint value = t.mid(1).toUInt(&ok, 16);
    if (!ok)
        return EKCalendar::defaultColor();
    if (t.size() == 7)
        return QColor((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
    return QColor((value >> 24) & 0xff, (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
}

} // namespace

std::optional<QString> decodedName(const char *raw)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = decoder(QByteArrayView(raw));
    if (decoder.hasError())
        return std::nullopt;
    return name;
}

bool isItemFileName(const QString &name)
{
    return !name.startsWith(u'.') && name.endsWith(QStringLiteral(".ics"), Qt::CaseInsensitive) && name.size() > 4;
}

QStringList VdirIndex::foldersIn(const QString &dir, QList<QByteArray> *undecodable)
{
    QStringList out;
    DIR *d = ::opendir(dir.toLocal8Bit().constData());
    if (!d)
        return out;
    while (const dirent *e = ::readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        bool isDir = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            // A list folder may be a link to a folder elsewhere: it is followed on purpose.
            struct stat st;
            isDir = ::fstatat(::dirfd(d), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (!isDir)
            continue;
        if (const auto name = decodedName(e->d_name))
            out.append(*name);
        else
            undecodable->append(QByteArray(e->d_name));
    }
    ::closedir(d);
    return out;
}

void VdirIndex::refreshMetaLocked(const QString &id, ListEntry &list)
{
    if (!list.metaDirty && trusted() && list.wd >= 0)
        return;
    list.metaDirty = false;
    const QString dir = m_root + u'/' + id;
    const auto read = [&](const char *name) {
        const QString path = dir + u'/' + QLatin1StringView(name);
        QString error;
        const QByteArray bytes = readSmallFile(path, &error);
        if (!error.isEmpty() && QFileInfo::exists(path))
            warnOnceLocked(list, name, path, error);
        return bytes;
    };
    // Written by hand or by an older tool, the name may be Latin-1, as such reminder files are.
    const QString title = decodeText(read("displayname")).trimmed();
    list.title = title.isEmpty() ? id : title;
    list.color = parseColor(read("color"));
    bool ok = false;
    const qint64 order = read("order").trimmed().toLongLong(&ok);
    list.order = ok ? std::optional(order) : std::nullopt;
}

void VdirIndex::warnOnceLocked(ListEntry &list, const QByteArray &name, const QString &path, const QString &why)
{
    if (list.warnedNames.contains(name))
        return;
    list.warnedNames.insert(name);
    qWarning().noquote() << QStringLiteral("calendarstore: skipping %1: %2").arg(path, why);
}

std::shared_ptr<const ReminderRecord> VdirIndex::parseFile(const QString &path, fileops::FileKind *kind,
                                                           FileIdentity *identity, QString *error,
                                                           std::optional<UnreadableItem::Reason> *unreadable)
{
    using Reason = UnreadableItem::Reason;
    std::optional<Reason> reason;
    QByteArray bytes;
    if (fileops::readFile(path, &bytes, identity, error, fileops::maxFileSize, kind)) {
        QStringList badValues;
        const auto content = parseContent(bytes, error);
        if (content) {
            if (auto record = readRecord(*content, error, &badValues)) {
                if (!badValues.isEmpty())
                    qWarning().noquote() << QStringLiteral("calendarstore: %1: ignoring what does not parse: %2")
                                                .arg(path, badValues.join(QStringLiteral(", ")));
                return std::make_shared<const ReminderRecord>(std::move(*record));
            }
            // A file without a to-do holds another kind of item; it is no reminder of the list.
            if (content->todo >= 0)
                reason = holdsSeveralItems(*content) ? Reason::severalReminders : Reason::invalid;
        } else {
            reason = Reason::invalid;
        }
    } else if (*kind == fileops::FileKind::Regular) {
        // A regular file that is not read is over the size limit.
        reason = Reason::tooLarge;
    } else if (*kind != fileops::FileKind::Missing) {
        // What could not be opened is looked at once more: only a regular file can be unreadable for want of a
        // permission.
        FileIdentity ignored;
        reason = fileops::kindOf(path.toLocal8Bit(), &ignored) == fileops::FileKind::Other ? Reason::notAFile
                                                                                          : Reason::notReadable;
    }
    if (unreadable)
        *unreadable = reason;
    if (*kind == fileops::FileKind::Regular)
        qWarning().noquote() << QStringLiteral("calendarstore: skipping %1: %2").arg(path, *error);
    return nullptr;
}

// The item names of a list folder. Items whose names are not UTF-8 are warned about once and kept, for the list to
// name, in list.badNames; our own stale temporary files are removed.
QStringList VdirIndex::scanItemsLocked(const QString &dir, ListEntry &list)
{
    QStringList out;
    QList<UnreadableItem> badNames;
    DIR *d = ::opendir(dir.toLocal8Bit().constData());
    if (!d) {
        // The list stays, empty, and the user learns why its reminders are missing.
        warnOnceLocked(list, QByteArrayLiteral("/"), dir, fileops::errorText(errno));
        return out;
    }
    while (const dirent *e = ::readdir(d)) {
        const char *raw = e->d_name;
        if (raw[0] == '.') {
            if (isStaleTemporary(::dirfd(d), raw))
                ::unlinkat(::dirfd(d), raw, 0);
            continue;
        }
        if (e->d_type == DT_DIR)
            continue;
        const auto name = decodedName(raw);
        if (!name) {
            // Shown with its bytes that are not UTF-8 as U+FFFD, as file managers show such names.
            const QString shown = QString::fromUtf8(raw);
            if (isItemFileName(shown)) {
                warnOnceLocked(list, raw, dir + u'/' + shown, QStringLiteral("the name is not UTF-8"));
                badNames.append({shown, UnreadableItem::Reason::nameNotUtf8, {}});
            }
            continue;
        }
        if (isItemFileName(*name))
            out.append(*name);
    }
    ::closedir(d);
    if (badNames != list.badNames) {
        list.badNames = std::move(badNames);
        list.snapshot.reset();
    }
    return out;
}

bool VdirIndex::holdsTodosLocked(const QString &id, ListEntry &list)
{
    if (list.holdsTodos && (trusted() || *list.holdsTodos))
        return *list.holdsTodos;
    // A folder is a reminder list unless it has items and none of those that can be read holds a to-do (a calendar
    // of events). A file too large to be read as an item is looked through all the same; a folder whose items
    // cannot be read at all stays a list, which then says why its reminders are missing.
    bool anyRead = false;
    bool todo = std::any_of(list.files.begin(), list.files.end(), [](const auto &f) { return f.second.record; });
    if (!todo) {
        const QString dir = m_root + u'/' + id;
        DIR *d = ::opendir(dir.toLocal8Bit().constData());
        while (const dirent *e = d ? ::readdir(d) : nullptr) {
            const auto name = decodedName(e->d_name);
            if (!name || !isItemFileName(*name))
                continue;
            // Names are case-insensitive: "begin:vtodo" is a to-do too.
            const std::optional<bool> holds =
                fileops::containsIgnoringCase(dir + u'/' + *name, QByteArrayLiteral("begin:vtodo"), todoScanLimit);
            anyRead = anyRead || holds.has_value();
            if (holds.value_or(false)) {
                todo = true;
                break;
            }
        }
        if (d)
            ::closedir(d);
    }
    list.holdsTodos = todo || !anyRead;
    return *list.holdsTodos;
}

} // namespace nvl::calendarstore
