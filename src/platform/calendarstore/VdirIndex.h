#pragma once

#include "FileOps.h"
#include "FolderProblem.h"
#include "ReminderRecord.h"
#include "UnreadableItem.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace nvl::calendarstore {

struct ListInfo
{
    QString id;
    QString title;
    QColor color;
    std::optional<qint64> order;
    std::optional<FolderProblem> problem;   // the folder cannot be read: its reminders are missing
    std::optional<FolderProblem> writeProblem;   // it can be read, but nothing can be saved in it
};


// What the store knows of the folder: each list's metadata and each file's parsed record, keyed by name with the
// identity (inode, mtime, size) it had when read. inotify tells which names changed, so a refresh re-reads only
// those; without inotify every refresh compares the identities of all files. Thread-safe: fetches refresh it on
// a worker thread, the store's own writes update it on the main thread.
// VdirIndex.cpp follows the changes and keeps what was read; VdirFiles.cpp reads the folder as the vdir format
// lays it out (which folders are lists, their metadata, which files are items, one item file parsed).
class VdirIndex
{
public:
    explicit VdirIndex(QString root);
    ~VdirIndex();
    VdirIndex(const VdirIndex &) = delete;
    VdirIndex &operator=(const VdirIndex &) = delete;

    const QString &root() const { return m_root; }
    int watchDescriptor() const { return m_fd; }
    // Reads the pending change events; true when something in the store changed.
    bool drainEvents();
    // Whether events read since the last call (by a fetch, too) changed the store.
    bool takeChanged() { return m_changed.exchange(false); }

    // The reminder lists in store order (`order` number, then title, then identifier).
    QList<ListInfo> lists();
    // The sub-folders of the root whose names are not UTF-8, as the last reading of the root found them: shown with
    // the bytes that are not as U+FFFD, sorted. They cannot be opened by such a name, so they are no lists.
    QStringList foldersNotUtf8();
    // Forgets the folders the watches and the cache were set up on: the next reading opens the root and each list
    // again by its path (another drive mounted over it, a folder put in its place) and compares every file.
    void reopen();
    // The records of the given lists (all when absent), lists in store order, files by name. Files that changed are
    // read first, those of all lists in one pool of threads. *unreadable receives, for each of those lists, its files
    // that hold or may hold a reminder but cannot be read.
    QList<EntrySnapshot> entries(const std::optional<QSet<QString>> &listIds,
                                 QHash<QString, QList<UnreadableItem>> *unreadable = nullptr);
    std::optional<QStringList> ordering(const QString &listId);
    // Which of the identifiers a readable file of some list holds now (files that changed are read first).
    QSet<QString> heldIdentifiers(const QSet<QString> &identifiers);
    // The reminders below the reminder `uid` that the file `fileName` of list `listId` holds, in every list, at any
    // depth, completed or not, level by level from the top (files that changed are read first). A reminder is below
    // it only when every file that holds its parent's identifier is: while another copy of a parent stands (a sync
    // can leave one reminder in two lists), what names it as parent stays with that copy. Each reminder is taken
    // once, so a loop of parents ends; one with the identifier `uid` is never below it.
    std::vector<std::pair<EntrySnapshot, const Entry *>> entriesBelow(const QString &uid, const QString &listId,
                                                                      const QString &fileName);

    void noteWritten(const QString &listId, const QString &fileName, std::shared_ptr<const ReminderRecord> record,
                     const FileIdentity &identity);
    void noteRemoved(const QString &listId, const QString &fileName);

    // Reads and parses one file: *kind and *identity say what was found. A regular file that is skipped gets a
    // warning naming it; for anything else *error says why. *unreadable says why a file that holds or may hold a
    // reminder is skipped; it stays empty for a file of another kind of item (an event).
    static std::shared_ptr<const ReminderRecord> parseFile(const QString &path, fileops::FileKind *kind,
                                                           FileIdentity *identity, QString *error,
                                                           std::optional<UnreadableItem::Reason> *unreadable = nullptr);

private:
    struct FileEntry
    {
        FileIdentity identity;
        std::shared_ptr<const ReminderRecord> record;   // null: skipped (warned once for this identity)
        Entry::Summary summary;
        std::optional<UnreadableItem> unreadable;       // skipped, and it holds or may hold a reminder
    };
    struct ListEntry
    {
        QString title;
        QColor color;
        std::optional<qint64> order;
        int wd = -1;
        bool metaDirty = true;
        bool allFilesDirty = true;
        std::optional<bool> holdsTodos;
        QSet<QString> dirtyFiles;
        std::map<QString, FileEntry> files;
        EntrySnapshot snapshot;         // null: made again at the next fetch
        QList<UnreadableItem> unreadable;   // made with the snapshot
        QList<UnreadableItem> badNames;     // items whose names are not UTF-8, found by the last scan of the folder
        QSet<QByteArray> warnedNames;   // files skipped for their name or kind, warned once
    };

    // The visible sub-folders of a folder. Names that are not UTF-8 go to *undecodable.
    static QStringList foldersIn(const QString &dir, QList<QByteArray> *undecodable);
    bool drainLocked();
    bool trusted() const;
    void refreshRootLocked();
    void refreshMetaLocked(const QString &id, ListEntry &list);
    void refreshFilesLocked(const std::vector<std::pair<QString, ListEntry *>> &lists);
    QStringList scanItemsLocked(const QString &dir, ListEntry &list);
    void warnOnceLocked(ListEntry &list, const QByteArray &name, const QString &path, const QString &why);
    bool holdsTodosLocked(const QString &id, ListEntry &list);
    QList<ListInfo> listsLocked();
    std::vector<std::pair<QString, EntrySnapshot>>
    entriesLocked(const std::optional<QSet<QString>> &listIds, QHash<QString, QList<UnreadableItem>> *unreadable = nullptr);
    void addListWatch(const QString &id, ListEntry &list);

    std::mutex m_mutex;
    std::atomic<bool> m_changed = false;
    QString m_root;
    int m_fd = -1;
    int m_rootWd = -1;
    bool m_rootDirty = true;
    QHash<int, QString> m_wdToList;
    QSet<QByteArray> m_warnedFolders;
    QStringList m_foldersNotUtf8;
    std::map<QString, ListEntry> m_lists;
    // Each list's manual order with the snapshot it was read from: read again only when the list changed.
    struct Ordering
    {
        std::weak_ptr<const std::vector<Entry>> snapshot;
        std::optional<QStringList> uids;
    };
    QHash<QString, Ordering> m_orderings;
};

bool isItemFileName(const QString &name);
// A name as the file system holds it, decoded; nothing when it is not UTF-8 (it could not be opened again by a name
// made from the decoded text).
std::optional<QString> decodedName(const char *raw);

} // namespace nvl::calendarstore
