// Concurrency and faults: another writer between read and save, a writer killed mid-save, bad files, an
// unreadable root.

#include "FolderFlags.h"
#include "NvlTest.h"
#include "StoreTestSupport.h"

#include <csignal>
#include <functional>
#include <linux/fs.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace storetest;

class CalendarStoreFaultsTest : public QObject
{
    Q_OBJECT

    // Runs `body` in a child process as an unprivileged user that owns `paths` (root may do anything, so permissions
    // are only tested without it); gives the child's exit status, the body's result.
    static int asUnprivilegedUser(const QStringList &paths, const std::function<int()> &body)
    {
        const pid_t child = ::fork();
        if (child < 0)
            return -1;
        if (child == 0) {
            if (::geteuid() == 0) {
                for (const QString &path : paths)
                    if (::chown(path.toLocal8Bit().constData(), 65534, 65534) != 0)
                        ::_exit(100);
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(100);
            }
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
            ::_exit(body());
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Folders marked append-only while it lives: files can be added to them, none removed, by root too (a folder that
    // checks as writable and yet lets nothing go). `marked` is false where the user or the file system may not mark
    // them.
    struct AppendOnlyFolders
    {
        explicit AppendOnlyFolders(QStringList paths) : folders(std::move(paths))
        {
            for (const QString &folder : std::as_const(folders))
                marked = setAppendOnly(folder, true) && marked;
        }
        ~AppendOnlyFolders()
        {
            for (const QString &folder : std::as_const(folders))
                setAppendOnly(folder, false);
        }
        static bool setAppendOnly(const QString &folder, bool on)
        {
            return nvltest::setFolderFlag(folder, FS_APPEND_FL, on);
        }
        QStringList folders;
        bool marked = true;
    };

private Q_SLOTS:
    void shouldKeepTheOtherWritersChange()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/list/r.ics";
        writeFile(path, todo("r", "DESCRIPTION:old notes|X-OTHER:1"));
        EKEventStore store(dir.path());
        auto r = fetchAll(store).first();
        // Another program rewrites the file after we read it.
        writeFile(path, todo("r", "DESCRIPTION:notes from the other program|X-OTHER:2|CATEGORIES:theirs"));
        r->setTitle("our title");
        QString error;
        QVERIFY2(store.saveReminder(r, true, &error), qPrintable(error));
        const QByteArray after = readFile(path);
        QVERIFY(after.contains("SUMMARY:our title\r\n"));
        QVERIFY(after.contains("DESCRIPTION:notes from the other program\r\n"));
        QVERIFY(after.contains("X-OTHER:2\r\n"));
        QCOMPARE(r->notes(), "notes from the other program");
        QCOMPARE(r->tags(), QStringList{"theirs"});
    }

    void shouldFailCleanlyWhenTheFileWasRemoved()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/list/r.ics";
        writeFile(path, todo("r"));
        EKEventStore store(dir.path());
        auto r = fetchAll(store).first();
        QFile::remove(path);
        r->setTitle("x");
        QString error;
        QVERIFY(!store.saveReminder(r, true, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // Another program wrote under the reminder's file name since it was read. A save writes only into the item it
    // read (the file must still hold that UID, and only that one); a removal takes away only that item.
    void shouldActOnlyOnTheItemThatWasRead_data()
    {
        QTest::addColumn<bool>("remove");   // else save
        QTest::addColumn<QByteArray>("meanwhile");
        QTest::addColumn<bool>("done");
        QTest::newRow("remove: same item, edited") << true << todo("r", "DESCRIPTION:edited elsewhere") << true;
        QTest::newRow("remove: another item under the name") << true << todo("other", "DESCRIPTION:theirs") << false;
        QTest::newRow("remove: no longer readable")
            << true << QByteArray("BEGIN:VCALENDAR\r\nnot a content line\r\n") << false;
        QTest::newRow("save: another UID") << false << todo("other", "DESCRIPTION:theirs") << false;
        QTest::newRow("save: a second reminder added")
            << false << todo("r").replace("END:VCALENDAR\r\n", "BEGIN:VTODO\r\nUID:s\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
            << false;
    }

    void shouldActOnlyOnTheItemThatWasRead()
    {
        QFETCH(bool, remove);
        QFETCH(QByteArray, meanwhile);
        QFETCH(bool, done);
        QTemporaryDir dir;
        const QString path = dir.path() + "/list/r.ics";
        writeFile(path, todo("r"));
        EKEventStore store(dir.path());
        auto r = fetchAll(store).first();
        writeFile(path, meanwhile);
        QString error;
        if (remove) {
            QCOMPARE(store.removeReminder(r, true, &error), done);
        } else {
            r->setTitle("ours");
            QCOMPARE(store.saveReminder(r, true, &error), done);
        }
        QCOMPARE(QFile::exists(path), !done);
        if (!done) {
            QVERIFY(!error.isEmpty());
            QCOMPARE(readFile(path), meanwhile);
            QCOMPARE(QDir(dir.path() + "/list").entryList(QDir::Files | QDir::Hidden).size(), 1);
        }
    }

    // Completing an occurrence writes a completed copy and moves the series on, both or neither: when the series
    // cannot be written (a full disk), the copy goes again, so that completing later makes one copy, not two.
    void shouldCompleteAnOccurrenceWhollyOrNotAtAll()
    {
        QTemporaryDir dir;
        const QString list = dir.path() + "/list";
        // Far-off exclusions make the series' file larger than the copy, which leaves them out.
        QByteArray exclusions;
        for (int year = 2100; year < 2200; ++year)
            exclusions += "EXDATE;VALUE=DATE:" + QByteArray::number(year) + "0101|";
        writeFile(list + "/r.ics", todo("r", "DUE;VALUE=DATE:20240302|DTSTART;VALUE=DATE:20240302|RRULE:FREQ=DAILY|"
                                                 + exclusions));
        const QByteArray before = readFile(list + "/r.ics");
        // No file may grow past half the exclusions below the series' size: the copy can be written, the series
        // cannot, as when the disk fills up between the two.
        const qint64 limit = before.size() - exclusions.size() / 2;
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
            EKEventStore store(dir.path());
            const EKReminderPtr r = fetchAll(store).value(0);
            const rlimit full{rlim_t(limit), rlim_t(limit)};
            if (!r || ::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &full) != 0)
                ::_exit(100);
            r->setCompleted(true);
            QString error;
            ::_exit(store.saveReminder(r, true, &error) ? 101 : error.isEmpty() ? 102 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(QDir(list).entryList(QDir::Files | QDir::Hidden), QStringList{"r.ics"});
        QCOMPARE(readFile(list + "/r.ics"), before);

        EKEventStore store(dir.path());
        const EKReminderPtr r = fetchAll(store).first();
        r->setCompleted(true);
        QString error;
        QVERIFY2(store.saveReminder(r, true, &error), qPrintable(error));
        QCOMPARE(QDir(list).entryList(QDir::Files | QDir::Hidden).size(), 2);
        QCOMPARE(r->dueDateComponents()->date(), QDate(2024, 3, 3));
    }

    // The store skips a file over 1 MiB when it reads: it never writes one, so a save cannot make a reminder vanish.
    // The file 30 bytes below the limit takes no longer title, nor the lines a completion adds.
    void shouldNeverWriteAFileLargerThanItReads_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a new reminder") << u"new"_qs;
        QTest::newRow("a longer title") << u"title"_qs;
        QTest::newRow("an occurrence completed") << u"complete"_qs;
        // The series moved on keeps its size, its LAST-MODIFIED being there already: only the completed copy of the
        // occurrence, with its new UID and completion, would pass the limit.
        QTest::newRow("an occurrence's completed copy") << u"copy"_qs;
    }
    void shouldNeverWriteAFileLargerThanItReads()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        const QString list = dir.path() + "/list";
        const QByteArray stamped = change == u"copy" ? "|LAST-MODIFIED:20240101T000000Z" : "";
        QByteArray bytes = todo("r", "DUE;VALUE=DATE:20240302|RRULE:FREQ=DAILY" + stamped + "|DESCRIPTION:");
        bytes.insert(bytes.indexOf("DESCRIPTION:") + 12, QByteArray(1024 * 1024 - 30 - bytes.size(), 'x'));
        writeFile(list + "/r.ics", bytes);
        EKEventStore store(dir.path());
        EKReminderPtr r = fetchAll(store).value(0);
        QVERIFY(r);
        if (change == u"new") {
            r = EKReminder::reminderWithEventStore(&store);
            r->setCalendar(store.calendarWithIdentifier("list"));
            r->setNotes(QString(1024 * 1024, 'n'));
        } else if (change == u"title") {
            r->setTitle(QString(40, 't'));
        } else {
            r->setCompleted(true);
        }
        QVERIFY(store.isTooLargeToSave(*r));

        QString error;
        QVERIFY(!store.saveReminder(r, true, &error));
        QVERIFY2(error.contains("1 MiB"), qPrintable(error));
        QCOMPARE(QDir(list).entryList(QDir::Files | QDir::Hidden), QStringList{"r.ics"});
        QCOMPARE(readFile(list + "/r.ics"), bytes);
    }

    // Moving writes the reminder into its new list, then removes it from the old one. When the old file cannot go,
    // the new one goes again: the reminder is never left in both lists. When that fails too, the error names the
    // file left behind.
    void shouldMoveWhollyOrNotAtAll_data()
    {
        QTest::addColumn<bool>("newListLetsGo");
        QTest::newRow("the new file goes again") << true;
        QTest::newRow("the new file cannot go either") << false;
    }
    void shouldMoveWhollyOrNotAtAll()
    {
        QFETCH(bool, newListLetsGo);
        QTemporaryDir dir;
        writeFile(dir.path() + "/work/r.ics", todo("r"));
        writeFile(dir.path() + "/home/h.ics", todo("h"));
        const QByteArray before = readFile(dir.path() + "/work/r.ics");
        const AppendOnlyFolders appendOnly(newListLetsGo ? QStringList{dir.path() + "/work"}
                                                         : QStringList{dir.path() + "/work", dir.path() + "/home"});
        if (!appendOnly.marked)
            QSKIP("the file system or the user cannot mark a folder append-only");

        EKEventStore store(dir.path());
        const QList<EKReminderPtr> reminders = fetchAll(store);
        const auto found = std::find_if(reminders.begin(), reminders.end(),
                                        [](const EKReminderPtr &x) { return x->calendarItemIdentifier() == u"r"; });
        QVERIFY(found != reminders.end());
        const EKReminderPtr r = *found;
        r->setCalendar(store.calendarWithIdentifier(u"home"_qs));
        QString error;
        QVERIFY(!store.saveReminder(r, true, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(dir.path() + "/work/r.ics"), before);
        const QStringList left = newListLetsGo ? QStringList{"h.ics"} : QStringList{"h.ics", "r.ics"};
        QCOMPARE(QDir(dir.path() + "/home").entryList({"*.ics"}, QDir::Files | QDir::Hidden), left);
        QVERIFY2(error.contains(dir.path() + "/work/r.ics"), qPrintable(error));
        QCOMPARE(error.contains(dir.path() + "/home/r.ics"), !newListLetsGo);
        if (newListLetsGo) {
            EKEventStore fresh(dir.path());
            const QList<EKReminderPtr> after = fetchAll(fresh);
            QCOMPARE(after.size(), 2);
            QCOMPARE(std::count_if(after.begin(), after.end(), [](const EKReminderPtr &x) {
                         return x->calendarItemIdentifier() == u"r" && x->calendar()->calendarIdentifier() == u"work";
                     }),
                     1);
        }
    }

    // A removal of several reminders that fails partway (a folder that checks as writable lets nothing go) stops
    // there: those before it are gone, it and those after it stay, and the error says why.
    void shouldStopRemovingAtTheFirstFailure()
    {
        QTemporaryDir dir;
        for (const char *uid : {"a", "b"})
            writeFile(dir.path() + "/work/" + uid + ".ics", todo(uid));
        writeFile(dir.path() + "/home/c.ics", todo("c"));
        writeFile(dir.path() + "/work/d.ics", todo("d"));
        const AppendOnlyFolders appendOnly({dir.path() + "/home"});
        if (!appendOnly.marked)
            QSKIP("the file system or the user cannot mark a folder append-only");

        EKEventStore store(dir.path());
        QList<EKReminderPtr> reminders = fetchAll(store);
        std::sort(reminders.begin(), reminders.end(), [](const EKReminderPtr &x, const EKReminderPtr &y) {
            return x->calendarItemIdentifier() < y->calendarItemIdentifier();
        });
        QCOMPARE(reminders.size(), 4);
        QString error;
        EKReminderPtr failed;
        QVERIFY(!store.removeReminders(reminders, &error, &failed));
        QCOMPARE(failed, reminders[2]);
        QVERIFY(!error.isEmpty());
        QCOMPARE(QDir(dir.path() + "/work").entryList({"*.ics"}), QStringList{"d.ics"});
        QCOMPARE(QDir(dir.path() + "/home").entryList({"*.ics"}), QStringList{"c.ics"});
    }

    void shouldSaveFilesWhoseNamesAreNearTheLimit()
    {
        QTemporaryDir dir;
        // 250 and 244 bytes: a temporary name built from the whole name would pass the 255 a name may have.
        const QStringList names = {QString(246, 'x') + ".ics", QString(120, QChar(0xFC)) + ".ics"};
        for (const QString &name : names)
            writeFile(dir.path() + "/list/" + name, todo(name.left(3).toUtf8()));
        EKEventStore store(dir.path());
        for (const auto &r : fetchAll(store)) {
            r->setTitle("renamed");
            QString error;
            QVERIFY2(store.saveReminder(r, true, &error), qPrintable(error));
            QVERIFY(names.contains(r->fileName()));
            QVERIFY(readFile(dir.path() + "/list/" + r->fileName()).contains("SUMMARY:renamed\r\n"));
        }
        QCOMPARE(QDir(dir.path() + "/list").entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void shouldLeaveOldOrNewFileWhenTheWriterIsKilled()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 5; ++i)
            writeFile(dir.path() + QString("/list/%1.ics").arg(i), todo(QByteArray::number(i)));
        EKEventStore store(dir.path());
        const auto reminders = fetchAll(store);
        QCOMPARE(reminders.size(), 5);
        // The writer tells each round it finished through a pipe; it is killed in the middle of the rounds after.
        int rounds[2];
        QCOMPARE(::pipe(rounds), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(rounds[0]);
            const QString notes(20000, QChar('n'));
            for (int round = 0;; ++round) {
                for (const auto &r : reminders) {
                    r->setTitle(QString::number(round));
                    r->setNotes(notes + QString::number(round));
                    store.saveReminder(r, true, nullptr);
                }
                if (::write(rounds[1], "r", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(rounds[1]);
        char done[3];
        size_t told = 0;
        for (ssize_t n = 0; told < sizeof done; told += size_t(n))
            if ((n = ::read(rounds[0], done + told, sizeof done - told)) <= 0)
                break;
        ::kill(child, SIGKILL);
        ::close(rounds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        QCOMPARE(told, sizeof done);
        QVERIFY(WIFSIGNALED(status));
        const QDir list(dir.path() + "/list");
        int items = 0;
        for (const QString &name : list.entryList(QDir::Files | QDir::Hidden)) {
            if (name.startsWith('.'))
                continue;   // a temporary file of the killed writer: ignored by readers
            ++items;
            QVERIFY2(parses(readFile(list.filePath(name))), qPrintable(name));
        }
        QCOMPARE(items, 5);
        EKEventStore fresh(dir.path());
        QCOMPARE(fetchAll(fresh).size(), 5);
    }

    // A skipped file that holds or may hold a reminder is named on its list with the reason; another kind of item
    // (a journal) is not.
    void shouldSkipBadFilesWithOneWarningAndLeaveThemUntouched_data()
    {
        using Reason = UnreadableItem::Reason;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("reason");   // -1: not named on the list
        QTest::newRow("does not parse") << QByteArray("BEGIN:VCALENDAR\r\nthis is not a content line\r\n")
                                        << int(Reason::invalid);
        QTest::newRow("over 1 MiB") << todo("big", "DESCRIPTION:" + QByteArray(1100000, 'x')) << int(Reason::tooLarge);
        QTest::newRow("no VTODO") << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VJOURNAL\r\nUID:j\r\nEND:VJOURNAL\r\n"
                                                "END:VCALENDAR\r\n")
                                  << -1;
        QTest::newRow("unbalanced") << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:x\r\nEND:VCALENDAR\r\n")
                                    << int(Reason::invalid);
        QTest::newRow("no UID") << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:x\r\nEND:VTODO\r\n"
                                              "END:VCALENDAR\r\n")
                                << int(Reason::invalid);
        QTest::newRow("empty") << QByteArray() << int(Reason::invalid);
    }

    void shouldSkipBadFilesWithOneWarningAndLeaveThemUntouched()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, reason);
        QTemporaryDir dir;
        const QString bad = dir.path() + "/list/bad.ics";
        writeFile(dir.path() + "/list/good.ics", todo("good"));
        writeFile(bad, bytes);
        EKEventStore store(dir.path());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^calendarstore: skipping .*/list/bad.ics: .+"));
        auto reminders = fetchAll(store);
        QCOMPARE(reminders.size(), 1);
        QList<UnreadableItem> expected;
        if (reason >= 0)
            expected << UnreadableItem{u"bad.ics"_qs, UnreadableItem::Reason(reason), {}};
        QList<UnreadableItem> named = store.calendarWithIdentifier(u"list"_qs)->unreadableItems();
        for (UnreadableItem &item : named)
            item.detail.clear();
        QCOMPARE(named, expected);
        // Warned once: a second fetch says nothing more (an unexpected warning would fail the test).
        reminders = fetchAll(store);
        auto good = reminders.first();
        good->setTitle("still working");
        QVERIFY(store.saveReminder(good, true, nullptr));
        QCOMPARE(readFile(bad), bytes);
    }

    void shouldGiveDeniedStateForAnUnreadableRoot()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + "/store";
        QDir().mkpath(root + "/list");
        QVERIFY(QFile::setPermissions(root, QFileDevice::Permissions()));
        // Root may read anything: the check runs as an unprivileged user in a child process.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(100);
            EKEventStore store(root);
            const int status = int(store.authorizationStatus());
            const bool noLists = store.calendars().isEmpty();
            ::_exit(noLists ? status : 101);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 2);
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Which folder cannot be used and why, for the user: the root read-only (it is read all the same) or unreadable,
    // a list unreadable. Root may do anything, so the store is read by an unprivileged user that owns the folders.
    void shouldSayWhichFolderCannotBeUsedAndWhy_data()
    {
        QTest::addColumn<QString>("folder");   // under the store, made read-only or unreadable
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("expected");     // the store's status, or with a list folder the list's problem
        QTest::newRow("root read-only") << QString() << true << int(FolderProblem::Kind::notWritable);
        QTest::newRow("root unreadable") << QString() << false << int(FolderProblem::Kind::notReadable);
        QTest::newRow("list unreadable") << u"work"_qs << false << int(FolderProblem::Kind::notReadable);
    }
    void shouldSayWhichFolderCannotBeUsedAndWhy()
    {
        QFETCH(QString, folder);
        QFETCH(bool, readable);
        QFETCH(int, expected);
        QTemporaryDir dir;
        const QString root = dir.path() + "/store";
        writeFile(root + "/work/r.ics", todo("r"));
        writeFile(root + "/home/h.ics", todo("h"));
        const QString changed = folder.isEmpty() ? root : root + u'/' + folder;
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            if (::geteuid() == 0) {
                for (const QString &path : QStringList{dir.path(), root, root + "/work", root + "/home",
                                                       root + "/work/r.ics", root + "/home/h.ics"})
                    if (::chown(path.toLocal8Bit().constData(), 65534, 65534) != 0)
                        ::_exit(100);
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(100);
            }
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
            EKEventStore store(root);
            fetchAll(store);
            if (!QFile::setPermissions(changed, readable ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                         : QFileDevice::WriteOwner))
                ::_exit(101);
            const std::optional<FolderProblem> problem =
                !folder.isEmpty() ? store.calendarWithIdentifier(folder)->folderProblem()
                : readable        ? store.rootWriteProblem()
                                  : store.rootProblem();
            const bool others = folder.isEmpty() || !store.calendarWithIdentifier(u"home"_qs)->folderProblem();
            const bool named = problem && problem->path == changed && !problem->systemText.isEmpty();
            QFile::setPermissions(changed, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            ::_exit(problem && named && others ? int(problem->kind) : 102);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), expected);
    }

    // A store that can be read is shown, read-only or not (a read-only share, a backup, another user's folder); only
    // saving and removing fail, saying which folder is read-only, and leave the files as they are.
    void shouldShowAReadOnlyStoreAndRefuseOnlyToWriteIt_data()
    {
        QTest::addColumn<bool>("wholeStore");   // else only the list "work" is read-only
        QTest::newRow("the whole store") << true;
        QTest::newRow("one list") << false;
    }
    void shouldShowAReadOnlyStoreAndRefuseOnlyToWriteIt()
    {
        QFETCH(bool, wholeStore);
        QTemporaryDir dir;
        const QString root = dir.path() + "/store";
        writeFile(root + "/work/r.ics", todo("r"));
        writeFile(root + "/home/h.ics", todo("h"));
        const QByteArray before = readFile(root + "/work/r.ics");
        const QStringList readOnly = wholeStore ? QStringList{root, root + "/work", root + "/home"}
                                                : QStringList{root + "/work"};
        const int failedStep = asUnprivilegedUser({dir.path(), root, root + "/work", root + "/home",
                                                   root + "/work/r.ics", root + "/home/h.ics"},
                                                  [&] {
            for (const QString &folder : readOnly)
                if (!QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner))
                    return 1;
            EKEventStore store(root);
            if (store.authorizationStatus() != EKAuthorizationStatus::FullAccess || store.rootProblem())
                return 2;
            std::optional<bool> granted;
            store.requestFullAccessToReminders([&](bool ok, QString) { granted = ok; });
            [&] { QTRY_VERIFY(granted.has_value()); }();
            if (!granted.value_or(false))
                return 3;
            const EKCalendarPtr work = store.calendarWithIdentifier(u"work"_qs);
            const EKCalendarPtr home = store.calendarWithIdentifier(u"home"_qs);
            if (!work || !home || work->allowsContentModifications() || home->allowsContentModifications() == wholeStore
                || work->writeProblem().value_or(FolderProblem()).kind != FolderProblem::Kind::notWritable
                || work->writeProblem()->path != root + "/work")
                return 4;
            if (store.rootWriteProblem().has_value() != wholeStore)
                return 5;
            const QList<EKReminderPtr> reminders = fetchAll(store);
            if (reminders.size() != 2)
                return 6;
            for (const EKReminderPtr &reminder : reminders) {
                const bool canWrite = reminder->calendar() == home && !wholeStore;
                reminder->setTitle(u"changed"_qs);
                QString error;
                if (store.saveReminder(reminder, true, &error) != canWrite)
                    return 7;
                if (canWrite)
                    continue;
                if (!error.contains(u"read-only"_qs) || store.writeProblem(*reminder)->kind != FolderProblem::Kind::notWritable)
                    return 8;
                if (store.removeReminder(reminder, true, &error) || !error.contains(u"read-only"_qs))
                    return 9;
            }
            return readFile(root + "/work/r.ics") == before ? 0 : 10;
        });
        for (const QString &folder : readOnly)
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(failedStep, 0);
    }

    // A list folder the user may not read keeps its list, empty, and a warning names the folder.
    void shouldWarnAboutAListFolderThatCannotBeRead()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + "/store";
        QDir().mkpath(root + "/work");
        QDir().mkpath(root + "/home");
        QVERIFY(QFile::setPermissions(root + "/work", QFileDevice::Permissions()));
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Root may read anything: the store is read by an unprivileged user that owns all but the list.
            if (::geteuid() == 0) {
                const QByteArray paths[] = {dir.path().toLocal8Bit(), root.toLocal8Bit(), (root + "/home").toLocal8Bit()};
                for (const QByteArray &path : paths)
                    if (::chown(path.constData(), 65534, 65534) != 0)
                        ::_exit(100);
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(100);
            }
            static bool warned = false;
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
                warned = warned || (text.contains(QStringLiteral("/store/work")) && text.startsWith(QStringLiteral("calendarstore: skipping")));
            });
            EKEventStore store(root);
            fetchAll(store);
            ::_exit(warned ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        QFile::setPermissions(root + "/work", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

NVL_TEST_GUI_MAIN(CalendarStoreFaultsTest)
#include "tst_calendarstore_faults.moc"
