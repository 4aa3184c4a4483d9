#include "VdirIndex.h"

#include "ContentLines.h"
#include "EKCalendar.h"
#include "FileOps.h"
#include "VtodoCodec.h"

#include <QDebug>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace nvl::calendarstore {
namespace {

constexpr uint32_t rootMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF
    | IN_ATTRIB | IN_ONLYDIR;
constexpr uint32_t listMask = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO
    | IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB | IN_ONLYDIR;

bool isMetaFile(const QString &name)
{
    return name == u"displayname" || name == u"color" || name == u"order";
}

// The names in a folder (no "." and ".."), sub-folders or files as asked.
QStringList namesIn(const QString &dir, bool folders)
{
    QStringList out;
    DIR *d = ::opendir(dir.toLocal8Bit().constData());
    if (!d)
        return out;
    while (const dirent *e = ::readdir(d)) {
        const QString name = QString::fromLocal8Bit(e->d_name);
        if (name.startsWith(u'.'))
            continue;
        bool isDir = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st;
            isDir = ::stat((dir + u'/' + name).toLocal8Bit().constData(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (isDir == folders)
            out.append(name);
    }
    ::closedir(d);
    return out;
}

QByteArray readSmallFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(4096);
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

bool isItemFileName(const QString &name)
{
    return !name.startsWith(u'.') && name.endsWith(QStringLiteral(".ics"), Qt::CaseInsensitive) && name.size() > 4;
}

VdirIndex::VdirIndex(QString root) : m_root(std::move(root))
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

VdirIndex::~VdirIndex()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool VdirIndex::trusted() const
{
    return m_fd >= 0 && m_rootWd >= 0;
}

bool VdirIndex::drainEvents()
{
    std::lock_guard lock(m_mutex);
    drainLocked();
    return takeChanged();
}

bool VdirIndex::drainLocked()
{
    if (m_fd < 0)
        return false;
    bool changed = false;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t offset = 0; offset < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
            offset += ssize_t(sizeof(inotify_event) + event->len);
            const QString name = event->len ? QString::fromLocal8Bit(event->name) : QString();
            if (event->mask & IN_Q_OVERFLOW) {
                m_rootDirty = true;
                for (auto &[id, list] : m_lists) {
                    list.metaDirty = true;
                    list.allFilesDirty = true;
                }
                changed = true;
                continue;
            }
            if (name.startsWith(u'.'))
                continue;   // temporary and hidden files, ours included
            if (event->wd == m_rootWd) {
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
                    m_rootWd = -1;
                m_rootDirty = true;
                changed = true;
                continue;
            }
            const auto listId = m_wdToList.constFind(event->wd);
            if (listId == m_wdToList.constEnd())
                continue;
            const auto it = m_lists.find(*listId);
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                if (it != m_lists.end() && it->second.wd == event->wd)
                    it->second.wd = -1;
                m_wdToList.remove(event->wd);
                m_rootDirty = true;
                changed = true;
                continue;
            }
            if (it == m_lists.end())
                continue;
            if (isMetaFile(name))
                it->second.metaDirty = true;
            else if (isItemFileName(name)) {
                it->second.dirtyFiles.insert(name);
                if (!it->second.holdsTodos.value_or(false))
                    it->second.holdsTodos.reset();
            } else
                continue;
            changed = true;
        }
    }
    if (changed)
        m_changed = true;
    return changed;
}

void VdirIndex::addListWatch(const QString &id, ListEntry &list)
{
    if (m_fd < 0 || list.wd >= 0)
        return;
    list.wd = ::inotify_add_watch(m_fd, (m_root + u'/' + id).toLocal8Bit().constData(), listMask);
    if (list.wd >= 0)
        m_wdToList.insert(list.wd, id);
}

void VdirIndex::refreshRootLocked()
{
    if (m_fd >= 0 && m_rootWd < 0)
        m_rootWd = ::inotify_add_watch(m_fd, m_root.toLocal8Bit().constData(), rootMask);
    if (!m_rootDirty && trusted())
        return;
    m_rootDirty = false;
    const QStringList folders = namesIn(m_root, true);
    for (auto it = m_lists.begin(); it != m_lists.end();) {
        if (!folders.contains(it->first)) {
            if (it->second.wd >= 0) {
                ::inotify_rm_watch(m_fd, it->second.wd);
                m_wdToList.remove(it->second.wd);
            }
            it = m_lists.erase(it);
        } else {
            ++it;
        }
    }
    for (const QString &folder : folders) {
        ListEntry &list = m_lists[folder];
        addListWatch(folder, list);
    }
}

void VdirIndex::refreshMetaLocked(const QString &id, ListEntry &list)
{
    if (!list.metaDirty && trusted() && list.wd >= 0)
        return;
    list.metaDirty = false;
    const QString dir = m_root + u'/' + id;
    const QString title = QString::fromUtf8(readSmallFile(dir + QStringLiteral("/displayname"))).trimmed();
    list.title = title.isEmpty() ? id : title;
    list.color = parseColor(readSmallFile(dir + QStringLiteral("/color")));
    bool ok = false;
    const qint64 order = readSmallFile(dir + QStringLiteral("/order")).trimmed().toLongLong(&ok);
    list.order = ok ? std::optional(order) : std::nullopt;
}

std::shared_ptr<const ReminderRecord> VdirIndex::parseFile(const QString &path, const FileIdentity &identity)
{
    QByteArray bytes;
    FileIdentity readIdentity;
    QString error;
    if (identity.size > fileops::maxFileSize)
        error = QStringLiteral("larger than 1 MiB");
    else if (fileops::readFile(path, &bytes, &readIdentity, &error)) {
        if (const auto content = parseContent(bytes, &error))
            if (auto record = readRecord(*content, &error))
                return std::make_shared<const ReminderRecord>(std::move(*record));
    }
    qWarning().noquote() << QStringLiteral("calendarstore: skipping %1: %2").arg(path, error);
    return nullptr;
}

void VdirIndex::refreshFilesLocked(const QString &id, ListEntry &list)
{
    const QString dir = m_root + u'/' + id;
    QStringList candidates;
    const bool all = list.allFilesDirty || !trusted() || list.wd < 0;
    if (all) {
        candidates = namesIn(dir, false);
        candidates.removeIf([](const QString &n) { return !isItemFileName(n); });
        const QSet<QString> present(candidates.begin(), candidates.end());
        for (auto it = list.files.begin(); it != list.files.end();)
            it = present.contains(it->first) ? std::next(it) : list.files.erase(it);
    } else {
        candidates = QStringList(list.dirtyFiles.begin(), list.dirtyFiles.end());
    }
    list.allFilesDirty = false;
    list.dirtyFiles.clear();

    struct Job { QString name; FileIdentity identity; std::shared_ptr<const ReminderRecord> record; };
    std::vector<Job> jobs;
    for (const QString &name : candidates) {
        const auto identity = fileops::identityOf(dir + u'/' + name);
        if (!identity) {
            list.files.erase(name);
            continue;
        }
        const auto it = list.files.find(name);
        if (it != list.files.end() && it->second.identity == *identity)
            continue;
        jobs.push_back({name, *identity, nullptr});
    }
    // A cold start parses thousands of files: spread them over the cores.
    const size_t threads = jobs.size() < 64 ? 1 : std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), 8);
    const auto work = [&](size_t first) {
        for (size_t i = first; i < jobs.size(); i += threads)
            jobs[i].record = parseFile(dir + u'/' + jobs[i].name, jobs[i].identity);
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(work, t);
    work(0);
    for (std::thread &t : pool)
        t.join();
    for (Job &job : jobs)
        list.files[job.name] = FileEntry{job.identity, std::move(job.record)};
}

bool VdirIndex::holdsTodosLocked(const QString &id, ListEntry &list)
{
    if (list.holdsTodos && (trusted() || *list.holdsTodos))
        return *list.holdsTodos;
    // A folder is a reminder list unless it has items and none of them holds a to-do (a calendar of events).
    bool anyItem = false;
    bool todo = std::any_of(list.files.begin(), list.files.end(), [](const auto &f) { return f.second.record; });
    if (!todo) {
        const QString dir = m_root + u'/' + id;
        for (const QString &name : namesIn(dir, false)) {
            if (!isItemFileName(name))
                continue;
            anyItem = true;
            QFile f(dir + u'/' + name);
            if (f.open(QIODevice::ReadOnly) && f.read(fileops::maxFileSize).contains("BEGIN:VTODO")) {
                todo = true;
                break;
            }
        }
    }
    list.holdsTodos = todo || !anyItem;
    return *list.holdsTodos;
}

QList<ListInfo> VdirIndex::listsLocked()
{
    drainLocked();
    refreshRootLocked();
    QList<ListInfo> out;
    for (auto &[id, list] : m_lists) {
        refreshMetaLocked(id, list);
        if (holdsTodosLocked(id, list))
            out.append({id, list.title, list.color, list.order});
    }
    std::stable_sort(out.begin(), out.end(), [](const ListInfo &a, const ListInfo &b) {
        if (a.order.has_value() != b.order.has_value())
            return a.order.has_value();
        if (a.order && *a.order != *b.order)
            return *a.order < *b.order;
        const int byTitle = a.title.compare(b.title, Qt::CaseInsensitive);
        return byTitle != 0 ? byTitle < 0 : a.id < b.id;
    });
    return out;
}

QList<ListInfo> VdirIndex::lists()
{
    std::lock_guard lock(m_mutex);
    return listsLocked();
}

QList<Entry> VdirIndex::entries(const std::optional<QSet<QString>> &listIds)
{
    std::lock_guard lock(m_mutex);
    QList<Entry> out;
    for (const ListInfo &info : listsLocked()) {
        if (listIds && !listIds->contains(info.id))
            continue;
        ListEntry &list = m_lists[info.id];
        refreshFilesLocked(info.id, list);
        for (const auto &[name, file] : list.files)
            if (file.record)
                out.append({info.id, name, file.identity, file.record});
    }
    return out;
}

std::optional<QStringList> VdirIndex::ordering(const QString &listId)
{
    QList<std::pair<qint64, QString>> ordered;
    for (const Entry &e : entries(QSet<QString>{listId}))
        if (e.record->sortOrder)
            ordered.append({*e.record->sortOrder, e.record->uid});
    if (ordered.isEmpty())
        return std::nullopt;
    std::stable_sort(ordered.begin(), ordered.end());
    QStringList out;
    for (const auto &o : ordered)
        out.append(o.second);
    return out;
}

void VdirIndex::noteWritten(const QString &listId, const QString &fileName,
                            std::shared_ptr<const ReminderRecord> record,
                            const FileIdentity &identity)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_lists.find(listId);
    if (it == m_lists.end())
        return;
    it->second.files[fileName] = FileEntry{identity, std::move(record)};
    it->second.holdsTodos = true;
}

void VdirIndex::noteRemoved(const QString &listId, const QString &fileName)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_lists.find(listId);
    if (it != m_lists.end())
        it->second.files.erase(fileName);
}

} // namespace nvl::calendarstore
