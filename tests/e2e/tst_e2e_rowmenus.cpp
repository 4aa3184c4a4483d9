// A row's menu in the real program on a private X server with a tray: the files the menu writes, and the question
// before a reminder is deleted, answered or dismissed.
#include "E2eTest.h"

#include <QDateTime>
#include <QScopeGuard>

#include <algorithm>

using namespace e2e;

class E2eRowMenusTest : public E2eTest
{
    Q_OBJECT
private Q_SLOTS:
    void shouldChangePriorityAndDueDateFromTheRowMenu_data() { addSchemes(); }
    void shouldChangePriorityAndDueDateFromTheRowMenu()
    {
        QFETCH(QString, scheme);
        writeLook(scheme);
        user().addList(u"work"_qs, "Work");
        user().addList(u"home"_qs, "Home & Garden");
        UserFolders::writeFile(user().store() + u"/home/color"_qs, "#34C759");
        user().addReminder(u"work"_qs, "call", {});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"call"_qs), readDump().constData(), kPatience);

        openRowMenu(u"call"_qs);
        screenshot(u"row-menu-"_qs + scheme, kScreen);
        // Edit, Copy, Priority > Low, Medium, High.
        QVERIFY(keys({u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Right"_qs, u"Down"_qs, u"Down"_qs, u"Return"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(file(u"call"_qs).contains("PRIORITY:1\r\n"), kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(menu() == 0, kPatience);
        // The store's reload rebuilds the row, with the mark of its priority.
        QTRY_VERIFY2_WITH_TIMEOUT(!inRows(u"call"_qs, u"Role40"_qs).isEmpty(), readDump().constData(), kPatience);

        openRowMenu(u"call"_qs);
        QVERIFY(keys({u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Right"_qs}));
        screenshot(u"row-menu-lists-"_qs + scheme, kScreen);
        QVERIFY(keys({u"Left"_qs, u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(menu() == 0, kPatience);
        openRowMenu(u"call"_qs);
        // Edit, Copy, Priority, List, Due Date > Today, Tomorrow.
        QVERIFY(keys({u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Right"_qs, u"Down"_qs,
                      u"Return"_qs}));
        const QByteArray tomorrow = dueLine(QDate::currentDate().addDays(1)) + "\r\n";
        QTRY_VERIFY2_WITH_TIMEOUT(file(u"call"_qs).contains(tomorrow), file(u"call"_qs).constData(), kPatience);
        QVERIFY(file(u"call"_qs).contains("PRIORITY:1\r\n"));
        QVERIFY(!file(u"call"_qs).contains("VALARM")); // all day: no alarm
    }

    void shouldRemoveAReminderWithItsSubtasks()
    {
        user().addList(u"work"_qs, "Work");
        user().addReminder(u"work"_qs, "report", {});
        user().addReminder(u"work"_qs, "figures", {"RELATED-TO:report"});
        user().addReminder(u"work"_qs, "sources", {"RELATED-TO;RELTYPE=PARENT:report", "STATUS:COMPLETED"});
        user().addReminder(u"work"_qs, "other", {});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"figures"_qs), readDump().constData(), kPatience);

        openRowMenu(u"report"_qs);
        QVERIFY(keys({u"Up"_qs, u"Return"_qs})); // Delete…, the last entry
        // The confirmation: Cancel has the focus, the other button deletes.
        QVERIFY(waitForAlert());
        QVERIFY(keys({u"Tab"_qs, u"Return"_qs}));
        for (const QString &uid : {u"report"_qs, u"figures"_qs, u"sources"_qs})
            QTRY_VERIFY2_WITH_TIMEOUT(!QFile::exists(user().reminderPath(u"work"_qs, uid.toLatin1())),
                                      qPrintable(uid), kPatience);
        QVERIFY(QFile::exists(user().reminderPath(u"work"_qs, "other")));
        QTRY_VERIFY_WITH_TIMEOUT(!hasRow(u"report"_qs) && hasRow(u"other"_qs), kPatience);
    }

    void shouldSayInThePopoverWhyADeleteIsRefused_data() { addLooks(); }

    // A subtask in a read-only list keeps its parent: the popover says so under its lists, naming the subtask, and
    // no window of its own opens beside it. Run as an ordinary user, for whom a read-only folder is one.
    void shouldSayInThePopoverWhyADeleteIsRefused()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        const QString said = language == u"de"
                                 ? u"Die Unteraufgabe „\u2068figures\u2069“ liegt im schreibgeschützten Ordner "_qs
                                 : u"The subtask “\u2068figures\u2069” is in the read-only folder "_qs;
        writeLook(scheme, language, {{"showUpcomingReminders", flag(false)}});
        user().addList(u"work"_qs, "Work");
        user().addList(u"shared"_qs, "Shared");
        user().addReminder(u"work"_qs, "report", {});
        user().addReminder(u"shared"_qs, "figures", {"RELATED-TO:report"});
        const QString shared = user().store() + u"/shared"_qs;
        const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                              | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(shared, readOnly));
        const auto writable = qScopeGuard([&] { QFile::setPermissions(shared, readOnly | QFileDevice::WriteOwner); });
        Start start;
        start.asUser = true;
        startProgram(start);
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"report"_qs) && hasRow(u"figures"_qs), readDump().constData(), kPatience);

        openRowMenu(u"report"_qs);
        QVERIFY(keys({u"Up"_qs, u"Return"_qs})); // Delete…, the last entry
        QVERIFY(waitForAlert());
        QVERIFY(keys({u"Tab"_qs, u"Return"_qs}));
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, said + shared, true), readDump().constData(), kPatience);
        QCOMPARE(x().shownTopLevels(pid()).size(), 1); // the popover, and no alert
        screenshot(u"delete-refused-"_qs + dataTag().toLower().replace(u' ', u'-').remove(u','),
                   x().geometry(popover()));
        QVERIFY(QFile::exists(user().reminderPath(u"work"_qs, "report")));
        QVERIFY(QFile::exists(user().reminderPath(u"shared"_qs, "figures")));
    }

    void shouldNameTheSubtasksWhenDeletingFromTheUpcomingSection_data() { addLooks(); }

    // Deleting from the upcoming section, whose rows show no subtasks, or from the edit form opened there: the question
    // counts them as the store will delete them, and the whole family goes, a subtask's own subtask (written by
    // another program) included.
    void shouldNameTheSubtasksWhenDeletingFromTheUpcomingSection()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        const QString question = language == u"de"
                                     ? u"„\u2068report\u2069“ wird mit 3 Unteraufgaben gelöscht. Das kann nicht "
                                       u"rückgängig gemacht werden."_qs
                                     : u"“\u2068report\u2069” and its 3 subtasks will be deleted. This cannot be "
                                       u"undone."_qs;
        writeLook(scheme, language);
        user().addList(u"work"_qs, "Work");
        user().addReminder(u"work"_qs, "report", {dueLine(QDate::currentDate().addDays(-1))});
        user().addReminder(u"work"_qs, "figures", {"RELATED-TO:report"});
        user().addReminder(u"work"_qs, "table", {"RELATED-TO:figures"});
        user().addReminder(u"work"_qs, "sources", {"RELATED-TO:report", "STATUS:COMPLETED"});
        user().addReminder(u"work"_qs, "other", {});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"table"_qs), readDump().constData(), kPatience);
        // The upper of the two rows of "report" is the upcoming section's, above the list's heading; it shows no
        // subtask under it.
        const auto upcomingRow = [this] {
            QList<AccessibleNode> reports = rowsOf(u"report"_qs);
            std::sort(reports.begin(), reports.end(),
                      [](const AccessibleNode &a, const AccessibleNode &b) { return a.place.top() < b.place.top(); });
            return reports.size() == 2 && reports.first().place.bottom() < place(u"Heading"_qs, u"Work"_qs).top()
                       ? reports.first().place
                       : QRect();
        };
        QRect upcoming = upcomingRow();
        QVERIFY2(!upcoming.isEmpty(), readDump().constData());

        // The edit form opened from that row asks the same; Escape keeps everything.
        QVERIFY(clickAt(QPoint(upcoming.left() + upcoming.width() / 3, upcoming.top() + 8)));
        const QString removeButton = language == u"de" ? u"Löschen…"_qs : u"Delete…"_qs;
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"Button"_qs, removeButton), readDump().constData(), kPatience);
        QVERIFY(clickAt(place(u"Button"_qs, removeButton).center()));
        QVERIFY(waitForAlert());
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, question), readDump().constData(), kPatience);
        QVERIFY(keys({u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(alert() == 0, kPatience);
        QVERIFY(keys({u"Escape"_qs})); // the form closes
        QTRY_VERIFY2_WITH_TIMEOUT(!(upcoming = upcomingRow()).isEmpty(), readDump().constData(), kPatience);
        QVERIFY(QFile::exists(user().reminderPath(u"work"_qs, "table")));

        openRowMenuAt(upcoming);
        QVERIFY(keys({u"Up"_qs, u"Return"_qs})); // Delete…, the last entry
        QVERIFY(waitForAlert());
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, question), readDump().constData(), kPatience);
        screenshot(u"delete-subtasks-question-"_qs + dataTag(),
                   x().geometry(alert()).united(x().geometry(popover())).adjusted(-10, -10, 10, 10));
        QVERIFY(keys({u"Tab"_qs, u"Return"_qs}));
        for (const char *uid : {"report", "figures", "table", "sources"})
            QTRY_VERIFY2_WITH_TIMEOUT(!QFile::exists(user().reminderPath(u"work"_qs, uid)), uid, kPatience);
        QVERIFY(QFile::exists(user().reminderPath(u"work"_qs, "other")));
        // The list and the upcoming section follow the removal one after the other: wait until both did.
        QTRY_VERIFY2_WITH_TIMEOUT(!hasRow(u"report"_qs) && !hasRow(u"figures"_qs) && !hasRow(u"table"_qs)
                                      && hasRow(u"other"_qs),
                                  readDump().constData(), kPatience);
    }

    void shouldKeepTheReminderWhenTheConfirmationIsDismissed_data() { addLooks(); }

    // Escape, Return and the window's close on the confirmation keep the reminder; the confirmation opens over the
    // popover as its dialog and shows the title as written, set apart from the sentence around it.
    void shouldKeepTheReminderWhenTheConfirmationIsDismissed()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        writeLook(scheme, language);
        user().addList(u"work"_qs, "Work");
        const QString title = u"Pay <b>rent</b> <img src=/dev/zero> \u202Eok"_qs;
        const QString path = user().reminderPath(u"work"_qs, "rent");
        UserFolders::writeFile(path, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\n"
                                     "UID:rent\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:" + title.toUtf8()
                                         + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(title), readDump().constData(), kPatience);

        QString dismissed;
        for (const QString &gesture : {u"Escape"_qs, u"Return"_qs, u"close"_qs}) {
            // The program has handled the answer before once it opens the menu for this one.
            openRowMenu(title);
            QVERIFY2(QFile::exists(path), qPrintable(dismissed));
            QVERIFY(keys({u"Up"_qs, u"Return"_qs})); // Delete…, the last entry
            const xcb_window_t shown = waitForAlert();
            QVERIFY(shown);
            const QRect place = x().geometry(shown);
            QVERIFY2(x().geometry(popover()).contains(place.center()), qPrintable(debugRect(place)));
            if (gesture == u"Escape")
                screenshot(u"delete-confirmation-"_qs + dataTag(),
                           place.united(x().geometry(popover())).adjusted(-10, -10, 10, 10));
            if (gesture == u"close")
                QVERIFY(x().close(shown));
            else
                QVERIFY(keys({gesture}));
            QTRY_VERIFY2_WITH_TIMEOUT(alert() == 0, qPrintable(gesture), kPatience);
            dismissed = gesture;
        }
        // Another program adds a reminder: once the lists show it, they were read after every answer was handled.
        user().addReminder(u"work"_qs, "marker", {});
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"marker"_qs), readDump().constData(), kPatience);
        QVERIFY2(QFile::exists(path), qPrintable(dismissed));
        QVERIFY(hasRow(title));
    }

private:
    // The question over the popover, once it has the keyboard.
    xcb_window_t waitForAlert()
    {
        xcb_window_t shown = 0;
        if (!QTest::qWaitFor([&] { return (shown = alert()) != 0 && x().focus() == shown; }, kPatience))
            qWarning("No question with the keyboard: %s", readDump().constData());
        return shown;
    }

    QByteArray file(const QString &uid) const { return readWholeFile(user().reminderPath(u"work"_qs, uid.toLatin1())); }
};

E2E_TEST_MAIN(E2eRowMenusTest)
#include "tst_e2e_rowmenus.moc"
