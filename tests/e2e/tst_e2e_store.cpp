// What the popover of the real program says about its reminders folder, on a private X server with a tray: a folder
// gone while it runs, a folder without lists, one it may read but not write, and files it cannot show.
#include "E2eTest.h"

#include <QDirIterator>
#include <QScopeGuard>

#include <fcntl.h>
#include <unistd.h>

using namespace e2e;

class E2eStoreTest : public E2eTest
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        // The user's folders go with the test, once they may be written again.
        if (!m_store.isEmpty() && QFileInfo::exists(m_store))
            setStoreWritable(true);
        m_store.clear();
        E2eTest::cleanup();
    }

    void shouldSayWhyTheStoreCannotBeUsed_data() { addLooks(); }

    // The store's folder goes away while the program runs (a drive unmounted): the next click opens the popover,
    // which says which folder is missing, and no new store is made in its place.
    void shouldSayWhyTheStoreCannotBeUsed()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        const QString title = language == u"de" ? u"Erinnerungsordner nicht verfügbar"_qs
                                                : u"Reminders folder unavailable"_qs;
        const QString store = user().store();
        showOneReminder(scheme, language);
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(popover(), xcb_window_t(0), kPatience);

        QVERIFY(QDir().rename(store, store + u".unmounted"_qs));
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, title), readDump().constData(), kPatience);
        QVERIFY(has(u"StaticText"_qs, store, true));
        QVERIFY(!hasRow(u"report"_qs));
        QVERIFY(!QFileInfo::exists(store));
        screenshot(u"popover-store-missing-"_qs + dataTag().toLower(), x().geometry(popover()));
    }

    void shouldTellHowAListIsMadeInAnEmptyStore_data() { addLooks(); }

    // A store without lists says how a list is made; on a desktop without a file manager the folder button names
    // the folder rather than do nothing.
    void shouldTellHowAListIsMadeInAnEmptyStore()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        const QString button = language == u"de" ? u"Erinnerungsordner öffnen"_qs : u"Open Reminders Folder"_qs;
        QVERIFY(QDir().mkpath(user().store()));
        writeLook(scheme, language);
        const QString nothingOnPath = user().path(u"empty-bin"_qs);
        QVERIFY(QDir().mkpath(nothingOnPath));
        Start start;
        start.variables = {{u"PATH"_qs, nothingOnPath}, {u"BROWSER"_qs, QString()}};
        startProgram(start);
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, u"displayname"_qs, true), readDump().constData(), kPatience);
        const std::optional<AccessibleNode> open = node(u"Button"_qs, button, true);
        QVERIFY2(open, readDump().constData());
        QVERIFY(clickAt(open->place.center()));
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, QDir::toNativeSeparators(user().store()), true),
                                  readDump().constData(), kPatience);
        screenshot(u"popover-no-lists-"_qs + dataTag().toLower(), x().geometry(popover()));

        // Typing a reminder, or Ctrl+N once the popover opens again, is told that a list is needed first.
        const QString needed = language == u"de" ? u"Erinnerung braucht eine Liste"_qs : u"reminder needs a list"_qs;
        QVERIFY(!has(u"StaticText"_qs, needed, true));
        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"50"_qs, u"Buy milk"_qs}));
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, needed, true), readDump().constData(), kPatience);
        screenshot(u"popover-no-lists-typed-"_qs + dataTag().toLower(), x().geometry(popover()));
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(popover(), xcb_window_t(0), kPatience);
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(
            has(u"StaticText"_qs, u"displayname"_qs, true) && !has(u"StaticText"_qs, needed, true),
            readDump().constData(), kPatience);
        QTRY_COMPARE_WITH_TIMEOUT(x().focus(), popover(), kPatience);
        QVERIFY(xdotool({u"key"_qs, u"ctrl+n"_qs}));
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, needed, true), readDump().constData(), kPatience);
    }

    void shouldShowAReadOnlyStore_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("atStart");   // else made read-only while the program runs
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("failure");
        QTest::newRow("light, read-only at start") << u"light"_qs << u"en"_qs << true
                                                   << u"is read-only, so no reminder can be saved in it"_qs
                                                   << u"could not be saved"_qs;
        QTest::newRow("dark, made read-only") << u"dark"_qs << u"en"_qs << false
                                              << u"is read-only, so no reminder can be saved in it"_qs
                                              << u"could not be saved"_qs;
        QTest::newRow("German, read-only at start")
            << u"light"_qs << u"de"_qs << true
            << u"ist schreibgeschützt, daher kann darin keine Erinnerung gespeichert werden"_qs
            << u"konnte nicht gesichert werden"_qs;
    }

    // A store the user may read but not write (a read-only share, a backup, another user's folder) shows its
    // reminders and says once that it is read-only; completing one says it could not be saved and leaves the file.
    void shouldShowAReadOnlyStore()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        QFETCH(bool, atStart);
        QFETCH(QString, note);
        QFETCH(QString, failure);
        m_store = user().store();
        user().addList(u"work"_qs, "Work");
        UserFolders::writeFile(m_store + u"/work/color"_qs, "#007AFF");
        user().addReminder(u"work"_qs, "report", {});
        const QByteArray before = readWholeFile(user().reminderPath(u"work"_qs, "report"));
        writeLook(scheme, language, {{"showUpcomingReminders", flag(false)}});
        if (atStart)
            setStoreWritable(false);
        Start start;
        start.asUser = true;
        startProgram(start);
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"report"_qs), readDump().constData(), kPatience);
        if (!atStart) {
            QVERIFY(!has(u"StaticText"_qs, note, true));
            setStoreWritable(false);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, note, true), readDump().constData(), kPatience);
        const QList<AccessibleNode> tree = accessibleTree();
        QCOMPARE(std::count_if(tree.cbegin(), tree.cend(), [&](const AccessibleNode &node) {
                     return node.role == u"StaticText" && node.name.contains(note);
                 }),
                 1);
        QVERIFY(has(u"StaticText"_qs, m_store, true));
        QVERIFY(hasRow(u"report"_qs));
        QCOMPARE(x().shownTopLevels(pid()).size(), 1);   // the popover, and no alert
        screenshot(u"popover-read-only-"_qs + dataTag().toLower().replace(u' ', u'-').remove(u','),
                   x().geometry(popover()));

        const QRect circle = inRows(u"report"_qs, u"Button"_qs).value(0).place;
        QVERIFY2(!circle.isEmpty(), readDump().constData());
        QVERIFY(clickAt(circle.center()));
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, failure, true), readDump().constData(), kPatience);
        // It says why, naming the folder, as the edit form and the row menus do.
        const QString said = node(u"StaticText"_qs, failure, true)->name;
        QVERIFY2(said.contains(note) && said.contains(m_store + u"/work"_qs), qPrintable(said));
        QVERIFY(hasRow(u"report"_qs));
        QCOMPARE(readWholeFile(user().reminderPath(u"work"_qs, "report")), before);
        screenshot(u"popover-read-only-completed-"_qs + scheme + u'-' + language, x().geometry(popover()));
    }

    void shouldNameTheFilesAListCannotRead_data() { addLooks(); }

    // Files the store cannot show are named on their list with the reason, in place of "All reminders completed",
    // the first three of them and, a click away, all, a file whose name is not UTF-8 among them; a file written in
    // Latin-1 is shown.
    void shouldNameTheFilesAListCannotRead()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        user().addList(u"home"_qs, "Home");
        user().addList(u"work"_qs, "Work");
        for (const QString &name : {u"a-broken"_qs, u"b-broken"_qs, u"c-broken"_qs, u"d-broken"_qs})
            UserFolders::writeFile(user().store() + u"/work/"_qs + name + u".ics"_qs, "not a calendar");
        const QByteArray two = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
                               "BEGIN:VTODO\r\nUID:cat\r\nSUMMARY:Feed the cat\r\nEND:VTODO\r\n"
                               "BEGIN:VTODO\r\nUID:dog\r\nSUMMARY:Walk the dog\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
        UserFolders::writeFile(user().store() + u"/home/pets.ics"_qs, two);
        // A name only the file system holds: its folder cannot be removed by name afterwards, so the test does.
        const QByteArray latin1Name = QFile::encodeName(user().store()) + "/home/Einkauf f\xfcr Oma.ics";
        const auto removeLatin1Name = qScopeGuard([&latin1Name] { ::unlink(latin1Name.constData()); });
        const int fd = ::open(latin1Name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0 && ::close(fd) == 0);
        // A link that leads to itself cannot be opened: the system says why, in a sentence of its own.
        QVERIFY(QFile::link(u"loop.ics"_qs, user().store() + u"/home/loop.ics"_qs));
        user().addReminder(u"work"_qs, "report", {"DESCRIPTION:Caf\xE9 au lait"});
        writeLook(scheme, language, {{"showUpcomingReminders", flag(false)}, {"showNotesInReminderItem", flag(true)}});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"report"_qs), readDump().constData(), kPatience);
        QVERIFY2(has(u"StaticText"_qs, u"pets.ics"_qs, true), readDump().constData());
        QVERIFY2(has(u"StaticText"_qs, u"Einkauf f\ufffdr Oma.ics"_qs, true), readDump().constData());
        // Read out as one text, the reason ends with a full stop before the next file's name.
        const QString home = node(u"StaticText"_qs, u"loop.ics"_qs, true).value_or(AccessibleNode()).name;
        const qsizetype loop = home.indexOf(u"loop.ics"_qs);
        const qsizetype next = home.indexOf(QChar(0x2068), loop);
        QVERIFY2(loop >= 0 && next > loop && home.mid(loop, next - loop).endsWith(u". "_qs), qPrintable(home));
        const QString allCompleted = language == u"de" ? u"Alle Erinnerungen erledigt"_qs : u"All reminders completed"_qs;
        QVERIFY2(!has(u"StaticText"_qs, allCompleted, true), readDump().constData());
        screenshot(u"popover-unreadable-"_qs + dataTag().toLower(), x().geometry(popover()));
        QCOMPARE(readWholeFile(user().store() + u"/home/pets.ics"_qs), two);

        const auto named = [this] {
            int count = 0;
            for (const QString &name : {u"a-broken"_qs, u"b-broken"_qs, u"c-broken"_qs, u"d-broken"_qs})
                count += has(u"StaticText"_qs, name + u".ics"_qs, true) ? 1 : 0;
            return count;
        };
        QCOMPARE(named(), 3);
        const std::optional<AccessibleNode> more =
            node(u"Button"_qs, language == u"de" ? u"und 1 weitere Datei"_qs : u"and 1 more file"_qs, true);
        QVERIFY2(more, readDump().constData());
        QVERIFY(clickAt(more->place.center()));
        QTRY_VERIFY2_WITH_TIMEOUT(named() == 4, readDump().constData(), kPatience);
        QVERIFY(hasRow(u"report"_qs));
        screenshot(u"popover-unreadable-all-"_qs + dataTag().toLower(), x().geometry(popover()));
    }

private:
    // The store's folders read-only, or writable again.
    void setStoreWritable(bool writable)
    {
        const auto mode = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                          | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther
                          | (writable ? QFileDevice::WriteOwner : QFileDevice::Permissions());
        QDirIterator folders(m_store, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (folders.hasNext())
            QVERIFY(QFile::setPermissions(folders.next(), mode));
        QVERIFY(QFile::setPermissions(m_store, mode));
    }

    // A store the test makes read-only.
    QString m_store;
};

E2E_TEST_MAIN(E2eStoreTest)
#include "tst_e2e_store.moc"
