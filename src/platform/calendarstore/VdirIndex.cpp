#include "VdirIndex.h"

#include "FileOps.h"

#include <QDebug>

#include <algorithm>
#include <sys/inotify.h>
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

} // namespace

quint32 Entry::Summary::uidHashOf(QStringView uid)
{
    return quint32(qHash(uid));
}

Entry::Summary Entry::Summary::of(const ReminderRecord *record)
{
    Summary summary;
    if (!record)
        return summary;
    summary.completed = record->completed;
    summary.hasParent = record->parentId.has_value();
    summary.uidHash = uidHashOf(record->uid);
    if (const std::optional<DateComponents> &due = record->due) {
        summary.dueHasDay = due->hasDate();
        summary.dueMSecs = due->toMSecsSinceEpoch();
        if (!due->timeZone)
            summary.dueZone = &LocalZone::current();
    }
    return summary;
}

Entry::Entry(QString list, QString file, FileIdentity fileIdentity, std::shared_ptr<const ReminderRecord> read)
    : Entry(std::move(list), std::move(file), fileIdentity, read, Summary::of(read.get()))
{
}

Entry::Entry(QString list, QString file, FileIdentity fileIdentity, std::shared_ptr<const ReminderRecord> read,
             const Summary &readSummary)
    : listId(std::move(list)), fileName(std::move(file)), identity(fileIdentity), record(std::move(read))
    , summary(readSummary)
{
}

std::optional<qint64> Entry::dueMSecsSinceEpoch() const
{
    if (summary.dueZone && summary.dueZone != &LocalZone::current())
        return record->due->toMSecsSinceEpoch();
    return summary.dueMSecs;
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
                // A list folder whose permissions changed is read again: it may have become readable or not.
                if (const auto list = m_lists.find(name); (event->mask & IN_ATTRIB) && list != m_lists.end()) {
                    list->second.allFilesDirty = true;
                    list->second.metaDirty = true;
                }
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
                // A name that is not UTF-8 cannot be opened by the decoded name: only reading the whole folder
                // finds such a file come or gone.
                if (!decodedName(event->name))
                    it->second.allFilesDirty = true;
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
    if (list.wd >= 0) {
        m_wdToList.insert(list.wd, id);
        list.allFilesDirty = true;   // what changed while it was not watched is known only by reading it all
    }
}

void VdirIndex::refreshRootLocked()
{
    if (m_fd >= 0 && m_rootWd < 0)
        m_rootWd = ::inotify_add_watch(m_fd, m_root.toLocal8Bit().constData(), rootMask);
    if (!m_rootDirty && trusted())
        return;
    m_rootDirty = false;
    QList<QByteArray> undecodable;
    const QStringList folders = foldersIn(m_root, &undecodable);
    m_foldersNotUtf8.clear();
    for (const QByteArray &raw : undecodable) {
        // Shown with its bytes that are not UTF-8 as U+FFFD, as file managers show such names.
        const QString shown = QString::fromUtf8(raw);
        m_foldersNotUtf8.append(shown);
        if (!m_warnedFolders.contains(raw) && (m_warnedFolders.insert(raw), true))
            qWarning().noquote() << QStringLiteral("calendarstore: skipping the folder %1/%2: its name is not UTF-8")
                                        .arg(m_root, shown);
    }
    m_foldersNotUtf8.sort();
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

namespace {

// Runs work(i) for i in [0, n) on `threads` threads, `chunk` items at a time. The work reads files: on a cold disk
// most threads wait for their reads, and more reads in flight let the disk answer them sooner.
template <typename Work>
void parallelFor(size_t n, size_t threads, size_t chunk, const Work &work)
{
    std::atomic<size_t> next = 0;
    const auto run = [&] {
        for (size_t first = next.fetch_add(chunk); first < n; first = next.fetch_add(chunk))
            for (size_t i = first; i < std::min(n, first + chunk); ++i)
                work(i);
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(run);
    run();
    for (std::thread &t : pool)
        t.join();
}

} // namespace

void VdirIndex::refreshFilesLocked(const std::vector<std::pair<QString, ListEntry *>> &lists)
{
    struct Job
    {
        ListEntry *list;
        QString path;
        QString name;
        fileops::FileKind kind = fileops::FileKind::Missing;
        bool changed = false;
        FileIdentity identity;
        std::shared_ptr<const ReminderRecord> record;
        Entry::Summary summary;
        QString error;
        std::optional<UnreadableItem::Reason> unreadable;
    };
    std::vector<Job> jobs;
    for (const auto &[id, list] : lists) {
        const QString dir = m_root + u'/' + id;
        QStringList candidates;
        if (list->allFilesDirty || !trusted() || list->wd < 0) {
            candidates = scanItemsLocked(dir, *list);
            const QSet<QString> present(candidates.begin(), candidates.end());
            for (auto it = list->files.begin(); it != list->files.end();) {
                if (present.contains(it->first)) {
                    ++it;
                } else {
                    it = list->files.erase(it);
                    list->snapshot.reset();
                }
            }
        } else {
            candidates = QStringList(list->dirtyFiles.begin(), list->dirtyFiles.end());
        }
        list->allFilesDirty = false;
        list->dirtyFiles.clear();
        for (QString &name : candidates)
            jobs.push_back({list, dir + u'/' + name, std::move(name), fileops::FileKind::Missing, false, {}, nullptr, {},
                            {}, std::nullopt});
    }
    // Checking and parsing run in one pool for all lists: a cold start reads thousands of files. The workers only
    // read the index; the results go in below.
    const size_t threads = jobs.size() < 64 ? 1 : std::min<size_t>(jobs.size() / 16, 32);
    parallelFor(jobs.size(), threads, 16, [&jobs](size_t i) {
        Job &job = jobs[i];
        // A file read before is compared by identity first; a new one is read at once (its identity comes with it).
        const auto it = job.list->files.find(job.name);
        if (it != job.list->files.end()) {
            job.kind = fileops::kindOf(job.path.toLocal8Bit(), &job.identity);
            if (job.kind == fileops::FileKind::Other) {
                job.error = QStringLiteral("not a regular file");
                job.unreadable = UnreadableItem::Reason::notAFile;
            }
            if (job.kind != fileops::FileKind::Regular || it->second.identity == job.identity)
                return;
        }
        job.record = parseFile(job.path, &job.kind, &job.identity, &job.error, &job.unreadable);
        job.summary = Entry::Summary::of(job.record.get());
        job.changed = job.kind == fileops::FileKind::Regular;
    });
    for (Job &job : jobs) {
        ListEntry &list = *job.list;
        if (job.kind == fileops::FileKind::Missing) {
            if (list.files.erase(job.name))
                list.snapshot.reset();
        } else if (job.kind == fileops::FileKind::Other) {
            // Not to be opened (no permission, not a regular file): the list says so, as it does of a file that
            // does not parse.
            warnOnceLocked(list, job.name.toUtf8(), job.path, job.error);
            const UnreadableItem unreadable{job.name, job.unreadable.value_or(UnreadableItem::Reason::notReadable),
                                            job.error};
            FileEntry &file = list.files[job.name];
            if (file.record || file.unreadable != unreadable) {
                file = FileEntry{{}, nullptr, {}, unreadable};
                list.snapshot.reset();
            }
        } else if (job.changed) {
            std::optional<UnreadableItem> unreadable;
            if (job.unreadable)
                unreadable = UnreadableItem{job.name, *job.unreadable, job.error};
            list.files[job.name] = FileEntry{job.identity, std::move(job.record), job.summary, std::move(unreadable)};
            list.snapshot.reset();
        }
    }
}

QList<ListInfo> VdirIndex::listsLocked()
{
    drainLocked();
    refreshRootLocked();
    // Each list's own files are read on a thread of its own (they touch nothing the others do): at a cold start the
    // lists' metadata and first items are read at once rather than one list after the other.
    std::vector<std::pair<const QString *, ListEntry *>> all;
    for (auto &[id, list] : m_lists)
        all.emplace_back(&id, &list);
    std::vector<char> holdsTodos(all.size(), false);
    const size_t toRead = std::count_if(all.begin(), all.end(), [this](const auto &l) {
        const ListEntry &list = *l.second;
        return list.metaDirty || !trusted() || list.wd < 0 || !list.holdsTodos;
    });
    parallelFor(all.size(), std::clamp<size_t>(toRead, 1, 32), 1, [&](size_t i) {
        refreshMetaLocked(*all[i].first, *all[i].second);
        holdsTodos[i] = holdsTodosLocked(*all[i].first, *all[i].second);
    });
    QList<ListInfo> out;
    for (size_t i = 0; i < all.size(); ++i) {
        if (!holdsTodos[i])
            continue;
        const QString &id = *all[i].first;
        const ListEntry &list = *all[i].second;
        std::optional<FolderProblem> problem = folderProblem(m_root + u'/' + id, true);
        std::optional<FolderProblem> writeProblem;
        if (problem && problem->kind == FolderProblem::Kind::notWritable)
            writeProblem = std::exchange(problem, std::nullopt);
        out.append({id, list.title, list.color, list.order, std::move(problem), std::move(writeProblem)});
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

QStringList VdirIndex::foldersNotUtf8()
{
    std::lock_guard lock(m_mutex);
    return m_foldersNotUtf8;
}

void VdirIndex::reopen()
{
    std::lock_guard lock(m_mutex);
    // A watch follows the folder it was set on, wherever it goes, and hears nothing of what now stands at its path.
    // The records stay: each file is compared by its identity (its device too) and read again only when it differs.
    if (m_fd >= 0) {
        if (m_rootWd >= 0)
            ::inotify_rm_watch(m_fd, m_rootWd);
        for (const auto &[id, list] : m_lists)
            if (list.wd >= 0)
                ::inotify_rm_watch(m_fd, list.wd);
    }
    m_rootWd = -1;
    m_rootDirty = true;
    m_wdToList.clear();
    for (auto &[id, list] : m_lists) {
        list.wd = -1;
        list.metaDirty = true;
        list.allFilesDirty = true;
        list.holdsTodos.reset();
    }
}

QList<EntrySnapshot> VdirIndex::entries(const std::optional<QSet<QString>> &listIds,
                                        QHash<QString, QList<UnreadableItem>> *unreadable)
{
    std::lock_guard lock(m_mutex);
    QList<EntrySnapshot> out;
    for (auto &[id, snapshot] : entriesLocked(listIds, unreadable))
        out.append(std::move(snapshot));
    return out;
}

std::vector<std::pair<QString, EntrySnapshot>>
VdirIndex::entriesLocked(const std::optional<QSet<QString>> &listIds, QHash<QString, QList<UnreadableItem>> *unreadable)
{
    std::vector<std::pair<QString, ListEntry *>> chosen;
    for (const ListInfo &info : listsLocked())
        if (!listIds || listIds->contains(info.id))
            chosen.emplace_back(info.id, &m_lists[info.id]);
    refreshFilesLocked(chosen);
    std::vector<std::pair<QString, EntrySnapshot>> out;
    out.reserve(chosen.size());
    for (const auto &[id, list] : chosen) {
        if (!list->snapshot) {
            auto entries = std::make_shared<std::vector<Entry>>();
            entries->reserve(list->files.size());
            list->unreadable.clear();
            for (const auto &[name, file] : list->files) {
                if (file.record)
                    entries->push_back({id, name, file.identity, file.record, file.summary});
                else if (file.unreadable)
                    list->unreadable.append(*file.unreadable);
            }
            list->unreadable += list->badNames;
            list->snapshot = std::move(entries);
        }
        out.emplace_back(id, list->snapshot);
        if (unreadable)
            unreadable->insert(id, list->unreadable);
    }
    return out;
}

std::optional<QStringList> VdirIndex::ordering(const QString &listId)
{
    const QList<EntrySnapshot> lists = entries(QSet<QString>{listId});
    if (lists.isEmpty())
        return std::nullopt;
    const EntrySnapshot &snapshot = lists.first();
    {
        std::lock_guard lock(m_mutex);
        const auto known = m_orderings.constFind(listId);
        if (known != m_orderings.cend() && known->snapshot.lock() == snapshot)
            return known->uids;
    }
    QList<std::pair<qint64, QString>> ordered;
    for (const Entry &e : *snapshot)
        if (e.record->sortOrder)
            ordered.append({*e.record->sortOrder, e.record->uid});
    std::optional<QStringList> out;
    if (!ordered.isEmpty()) {
        std::stable_sort(ordered.begin(), ordered.end());
        out.emplace();
        out->reserve(ordered.size());
        for (const auto &o : std::as_const(ordered))
            out->append(o.second);
    }
    std::lock_guard lock(m_mutex);
    m_orderings.insert(listId, {snapshot, out});
    return out;
}

QSet<QString> VdirIndex::heldIdentifiers(const QSet<QString> &identifiers)
{
    std::lock_guard lock(m_mutex);
    QSet<QString> held;
    for (const auto &[id, snapshot] : entriesLocked(std::nullopt))
        for (const Entry &e : *snapshot)
            if (identifiers.contains(e.record->uid))
                held.insert(e.record->uid);
    return held;
}

std::vector<std::pair<EntrySnapshot, const Entry *>> VdirIndex::entriesBelow(const QString &uid, const QString &listId,
                                                                             const QString &fileName)
{
    std::lock_guard lock(m_mutex);
    const auto lists = entriesLocked(std::nullopt);
    // Only what asks for it pays for the links, and most reminders asked about have no subtask: one pass over the
    // reminders that have a parent finds the direct subtasks, and the links between the others are made only when
    // there are some.
    std::vector<std::pair<qsizetype, const Entry *>> withParent;
    bool anyBelow = false;
    const quint32 uidHash = Entry::Summary::uidHashOf(uid);
    std::vector<const Entry *> mayHoldUid;
    for (qsizetype l = 0; l < qsizetype(lists.size()); ++l) {
        for (const Entry &e : *lists[size_t(l)].second) {
            if (e.summary.hasParent) {
                withParent.emplace_back(l, &e);
                anyBelow = anyBelow || *e.record->parentId == uid;
            }
            if (e.summary.uidHash == uidHash)
                mayHoldUid.push_back(&e);
        }
    }
    std::vector<std::pair<EntrySnapshot, const Entry *>> below;
    if (!anyBelow)
        return below;
    // A parent's identifier may stand in several files (a copy a sync left in two lists): its subtasks belong to
    // whichever copy stays, so they go only with the last file that holds it.
    struct Parent
    {
        std::vector<std::pair<qsizetype, const Entry *>> children;
        qsizetype holders = 0;
        bool reachable = false;
    };
    QHash<QStringView, Parent> parents;
    for (const auto &[list, entry] : withParent)
        parents[*entry->record->parentId].children.emplace_back(list, entry);
    // Only the files of the parents a walk from the reminder can reach are counted, found by their identifier's hash.
    Parent &top = parents[uid];
    top.reachable = true;
    std::vector<const Parent *> reachable{&top};
    std::vector<quint32> hashes{uidHash};
    for (size_t next = 0; next < reachable.size(); ++next) {
        for (const auto &[list, entry] : reachable[next]->children) {
            const auto own = parents.find(QStringView(entry->record->uid));
            if (own != parents.end() && !own->reachable) {
                own->reachable = true;
                reachable.push_back(&own.value());
                hashes.push_back(Entry::Summary::uidHashOf(own.key()));
            }
        }
    }
    std::sort(hashes.begin(), hashes.end());
    // The file acted on is not counted: while another file holds its identifier, nothing is below it.
    const auto count = [&](const Entry &e) {
        if (!std::binary_search(hashes.cbegin(), hashes.cend(), e.summary.uidHash))
            return;
        const auto parent = parents.find(QStringView(e.record->uid));
        if (parent != parents.end() && parent->reachable
            && !(e.record->uid == uid && e.listId == listId && e.fileName == fileName))
            ++parent->holders;
    };
    // Most parents have no subtask with subtasks of its own: the first pass found every file that may hold them.
    if (reachable.size() == 1) {
        for (const Entry *e : mayHoldUid)
            count(*e);
    } else {
        for (const auto &[id, snapshot] : lists)
            for (const Entry &e : *snapshot)
                count(e);
    }
    if (top.holders > 0)
        return below;
    // Each identifier is let go once, when its last file goes, so each reminder is taken once and a loop ends.
    QList<QStringView> gone{uid};
    for (qsizetype next = 0; next < gone.size(); ++next) {
        const auto parent = parents.constFind(gone[next]);
        if (parent == parents.cend())
            continue;
        for (const auto &[list, entry] : parent->children) {
            // The reminder itself, where parents run in a loop back to it, is not below it.
            if (entry->record->uid == uid)
                continue;
            below.emplace_back(lists[size_t(list)].second, entry);
            const auto own = parents.find(QStringView(entry->record->uid));
            if (own != parents.end() && --own->holders == 0)
                gone.append(own.key());
        }
    }
    return below;
}

void VdirIndex::noteWritten(const QString &listId, const QString &fileName,
                            std::shared_ptr<const ReminderRecord> record,
                            const FileIdentity &identity)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_lists.find(listId);
    if (it == m_lists.end())
        return;
    const Entry::Summary summary = Entry::Summary::of(record.get());
    it->second.files[fileName] = FileEntry{identity, std::move(record), summary, std::nullopt};
    it->second.holdsTodos = true;
    it->second.snapshot.reset();
}

void VdirIndex::noteRemoved(const QString &listId, const QString &fileName)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_lists.find(listId);
    if (it != m_lists.end() && it->second.files.erase(fileName))
        it->second.snapshot.reset();
}

} // namespace nvl::calendarstore
