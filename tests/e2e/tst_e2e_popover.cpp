// The popover's content in the real program on a private X server with a tray: the rows a screen reader finds,
// completing with a click, searching, another program's change, resizing, and how it looks in a light and a dark
// palette.
#include "E2eTest.h"

#include <QElapsedTimer>

#include <csignal>

using namespace e2e;

class E2ePopoverTest : public E2eTest
{
    Q_OBJECT
private Q_SLOTS:
    void shouldShowCompleteAndSearchReminders_data() { addSchemes(); }
    void shouldShowCompleteAndSearchReminders()
    {
        QFETCH(QString, scheme);
        const QDate today = QDate::currentDate();
        user().addList(u"work"_qs, "Work");
        user().addList(u"home"_qs, "Home");
        user().addReminder(u"work"_qs, "report", {"PRIORITY:1", "CATEGORIES:Office"});
        user().addReminder(u"work"_qs, "figures", {"RELATED-TO:report"});
        user().addReminder(u"work"_qs, "call", {dueLine(today)});
        user().addReminder(u"home"_qs, "plants", {dueLine(today.addDays(-2)), "DESCRIPTION:The fern needs less"});
        // The same reminder in a second list, as a sync leaves one moved while another client changed it.
        user().addReminder(u"work"_qs, "plants", {dueLine(today.addDays(-2))});
        writeLook(scheme);
        startProgram();
        openPopover();

        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"report"_qs), readDump().constData(), kPatience);
        QVERIFY(hasRow(u"figures"_qs));
        QVERIFY(hasRow(u"plants"_qs));
        QVERIFY(has(u"Heading"_qs, u"Work"_qs));
        QVERIFY(has(u"Heading"_qs, u"Home"_qs));
        QCOMPARE(rowCount(u"call"_qs), 2); // in the upcoming section and in its list
        screenshot(u"popover-lists-"_qs + scheme, x().geometry(popover()));

        // The circle of the list's row of "call": the file is completed after the short delay, the row leaves.
        const std::optional<AccessibleNode> circle = circleOf(u"call"_qs);
        QVERIFY2(circle, readDump().constData());
        QVERIFY(!circle->name.isEmpty());
        QVERIFY(clickAt(circle->place.center()));
        QTRY_VERIFY_WITH_TIMEOUT(file(u"work"_qs, "call").contains("STATUS:COMPLETED"), kPatience);
        QTRY_COMPARE_WITH_TIMEOUT(rowCount(u"call"_qs), 0, kPatience);

        // Ctrl+F, a word, the result rows (one per file); Escape goes back to the lists, with no row of the results
        // left behind.
        QCOMPARE(rowCount(u"plants"_qs), 4); // both in upcoming and each in its list
        QVERIFY(xdotool({u"key"_qs, u"ctrl+f"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(has(u"EditableText"_qs, {}), kPatience);
        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"50"_qs, u"plants"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(rowCount(u"plants"_qs) == 2 && !hasRow(u"report"_qs), kPatience);
        screenshot(u"popover-search-"_qs + scheme, x().geometry(popover()));
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(hasRow(u"report"_qs) && !has(u"EditableText"_qs, {}), kPatience);
        QCOMPARE(rowCount(u"plants"_qs), 4);
        screenshot(u"popover-after-search-"_qs + scheme, x().geometry(popover()));
        QVERIFY(popover() != 0);
    }

    // Another program rewrites a daily reminder's file in place, with the same modification date: the row shows the
    // change, and completing it acts on the reminder as the file holds it when the completion is written, also when
    // the other program moves it once more as the circle is clicked.
    void shouldShowAndKeepAChangeAnotherProgramMadeInPlace()
    {
        user().addList(u"work"_qs, "Work");
        const QString path = user().reminderPath(u"work"_qs, "standup");
        const QByteArray day = QDate::currentDate().addDays(1).toString(u"yyyyMMdd"_qs).toLatin1();
        const QByteArray head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VTODO\r\n"
                                "UID:standup\r\nDTSTAMP:20260101T000000Z\r\nLAST-MODIFIED:20260101T000000Z\r\n"
                                "RRULE:FREQ=DAILY\r\n";
        const QByteArray tail = "END:VTODO\r\nEND:VCALENDAR\r\n";
        const auto at = [&day](const char *time) -> QByteArray { return "DTSTART:" + day + time + "\r\nDUE:" + day + time + "\r\n"; };
        UserFolders::writeFile(path, head + "SUMMARY:Standup\r\n" + at("T080000Z") + tail);
        writeLook(u"light"_qs, u"en"_qs, {{"showUpcomingReminders", flag(false)}});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"Standup"_qs), readDump().constData(), kPatience);

        // A new title and notes.
        const QByteArray changed = head + "SUMMARY:Standup (moved to 10)\r\nDESCRIPTION:Room 4\r\n";
        UserFolders::writeFile(path, changed + at("T080000Z") + tail);
        QElapsedTimer shown;
        shown.start();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"Standup (moved to 10)"_qs), readDump().constData(), kPatience);
        qInfo("The changed title showed after %lld ms (the dump is written every 250 ms)", shown.elapsed());
        QVERIFY(!hasRow(u"Standup"_qs));
        screenshot(u"popover-changed-elsewhere"_qs, x().geometry(popover()));

        // The user completes this occurrence as the other program moves it to 10 o'clock, before the row can show
        // that: the completed copy and the series both start from the file's time, and keep its title and notes.
        const std::optional<AccessibleNode> circle = circleOf(u"Standup (moved to 10)"_qs);
        QVERIFY2(circle, readDump().constData());
        QVERIFY(clickAt(circle->place.center()));
        UserFolders::writeFile(path, changed + at("T090000Z") + tail);
        const QByteArray next = QDate::currentDate().addDays(2).toString(u"yyyyMMdd"_qs).toLatin1();
        QTRY_VERIFY2_WITH_TIMEOUT(readWholeFile(path).contains(QByteArray("DUE:" + next)), readWholeFile(path).constData(), kPatience);
        const QByteArray series = readWholeFile(path);
        QVERIFY2(series.contains(QByteArray("DUE:" + next + "T090000Z\r\n")), series.constData());
        QVERIFY2(series.contains("SUMMARY:Standup (moved to 10)\r\n"), series.constData());
        QVERIFY2(series.contains("DESCRIPTION:Room 4\r\n"), series.constData());
        QByteArray copy;
        for (const QString &name : QDir(user().store() + u"/work"_qs).entryList({u"*.ics"_qs}, QDir::Files)) {
            if (name != u"standup.ics")
                copy = readWholeFile(user().store() + u"/work/"_qs + name);
        }
        QVERIFY2(copy.contains("STATUS:COMPLETED\r\n") && copy.contains(QByteArray("DUE:" + day + "T090000Z\r\n")), copy.constData());
        QVERIFY2(copy.contains("SUMMARY:Standup (moved to 10)\r\n") && copy.contains("DESCRIPTION:Room 4\r\n"),
                 copy.constData());
    }

    void shouldNotCompleteTheReminderThatSlidUnderTheStillPointer_data() { addLooks(); }

    // A click on a circle, and a second one at the same place just after its row has left: the second lands on the
    // circle that slid into its place, and must not complete that reminder.
    void shouldNotCompleteTheReminderThatSlidUnderTheStillPointer()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        user().addList(u"work"_qs, "Work");
        UserFolders::writeFile(user().store() + u"/work/color"_qs, "#007AFF");
        user().addReminder(u"work"_qs, "alpha", {"X-APPLE-SORT-ORDER:1"});
        user().addReminder(u"work"_qs, "bravo", {"X-APPLE-SORT-ORDER:2"});
        user().addReminder(u"work"_qs, "charlie", {"X-APPLE-SORT-ORDER:3"});
        writeLook(scheme, language, {{"showUpcomingReminders", flag(false)}});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"charlie"_qs), readDump().constData(), kPatience);
        const std::optional<AccessibleNode> alpha = circleOf(u"alpha"_qs);
        QVERIFY2(alpha, readDump().constData());
        const QRect place = alpha->place;
        const QRect nextRow = rowPlace(u"bravo"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(circleAt(place), Circle::open, kPatience);

        QVERIFY(clickAt(place.center()));
        QTRY_COMPARE_WITH_TIMEOUT(circleAt(place), Circle::filled, kPatience);
        // The row leaves once its file is written and the lists reload; the open circle of the next one is there.
        QTRY_COMPARE_WITH_TIMEOUT(circleAt(place), Circle::open, kPatience);
        QVERIFY(xdotool({u"click"_qs, u"1"_qs}));
        // The pointer moves on to the row now in bravo's old place (charlie): once it shows its "…", the click
        // before has been handled.
        QVERIFY(xdotool({u"mousemove"_qs, QString::number(nextRow.center().x()), QString::number(nextRow.center().y())}));
        QTRY_VERIFY2_WITH_TIMEOUT(inRows(u"charlie"_qs, u"Button"_qs).size() == 2, readDump().constData(), kPatience);
        QCOMPARE(circleAt(place), Circle::open);
        QVERIFY(hasRow(u"bravo"_qs));
        QVERIFY(!file(u"work"_qs, "bravo").contains("STATUS:COMPLETED"));
        QVERIFY(file(u"work"_qs, "alpha").contains("STATUS:COMPLETED"));
        screenshot(u"popover-late-click-"_qs + dataTag().toLower(), x().geometry(popover()));
    }

    void shouldWriteAWaitingCompletionWhenTheProgramEnds_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("signalNumber"); // 0: Quit in the tray menu
        QTest::newRow("SIGTERM at logout, light") << u"light"_qs << u"en"_qs << int(SIGTERM);
        QTest::newRow("Ctrl+C, dark") << u"dark"_qs << u"en"_qs << int(SIGINT);
        QTest::newRow("Quit in the tray menu, German") << u"light"_qs << u"de"_qs << 0;
    }

    // The program ends while a clicked circle still waits for a second click: the reminder is written completed
    // first, whether the session ends it with a signal or the user quits from the tray menu.
    void shouldWriteAWaitingCompletionWhenTheProgramEnds()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        QFETCH(int, signalNumber);
        user().addList(u"work"_qs, "Work");
        UserFolders::writeFile(user().store() + u"/work/color"_qs, "#007AFF");
        user().addReminder(u"work"_qs, "report", {});
        writeLook(scheme, language, {{"showUpcomingReminders", flag(false)}});
        // The circle waits far longer than the test takes.
        Start start;
        start.variables.append({u"NUVOLET_COMPLETION_DELAY_MS"_qs, u"600000"_qs});
        startProgram(start);
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"report"_qs), readDump().constData(), kPatience);
        const std::optional<AccessibleNode> circle = circleOf(u"report"_qs);
        QVERIFY2(circle, readDump().constData());
        QTRY_COMPARE_WITH_TIMEOUT(circleAt(circle->place), Circle::open, kPatience);
        QVERIFY(clickAt(circle->place.center()));
        QTRY_COMPARE_WITH_TIMEOUT(circleAt(circle->place), Circle::filled, kPatience);
        screenshot(u"completion-waiting-"_qs + scheme + u'-' + language, x().geometry(popover()));
        QVERIFY(!file(u"work"_qs, "report").contains("STATUS:COMPLETED"));

        if (signalNumber != 0) {
            QVERIFY(::kill(pid_t(pid()), signalNumber) == 0);
        } else {
            const xcb_window_t icon = waitForIcon();
            QVERIFY(icon);
            QVERIFY(clickAt(x().geometry(icon).center(), 3));
            QTRY_VERIFY_WITH_TIMEOUT(menu() != 0 && x().geometry(menu()).height() > 60, kPatience);
            const QRect trayMenu = x().geometry(menu());
            // Quit is the menu's last item.
            QVERIFY(clickAt(QPoint(trayMenu.center().x(), trayMenu.bottom() - 10)));
        }
        QVERIFY(program().waitForFinished(kPatience));
        QCOMPARE(program().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program().exitCode(), 0);
        const QByteArray written = file(u"work"_qs, "report");
        QVERIFY2(written.contains("STATUS:COMPLETED\r\n"), written.constData());
    }

    void shouldResizeFromTheHandleAfterAFormWasOpen_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("editForm");
        QTest::newRow("create form, light") << u"light"_qs << u"en"_qs << false;
        QTest::newRow("edit form, dark") << u"dark"_qs << u"en"_qs << true;
        QTest::newRow("edit form, German") << u"light"_qs << u"de"_qs << true;
    }

    // The handle in the corner away from the tray (bottom left, under a tray at the top right) resizes the popover
    // also after a create or edit form was open and closed.
    void shouldResizeFromTheHandleAfterAFormWasOpen()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        QFETCH(bool, editForm);
        showOneReminder(scheme, language);
        if (editForm) {
            const QRect row = rowPlace(u"report"_qs);
            QVERIFY(clickAt(QPoint(row.left() + row.width() / 3, row.top() + 8)));
        } else {
            QVERIFY(xdotool({u"key"_qs, u"ctrl+n"_qs}));
        }
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"EditableText"_qs, {}), readDump().constData(), kPatience);
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"report"_qs) && !has(u"EditableText"_qs, {}), readDump().constData(), kPatience);

        const QRect before = x().geometry(popover());
        const QPoint grip(before.left() + 15, before.bottom() - 15);
        QVERIFY(xdotool({u"mousemove"_qs, QString::number(grip.x()), QString::number(grip.y()), u"mousedown"_qs,
                         u"1"_qs}));
        for (int step = 1; step <= 4; ++step)
            QVERIFY(xdotool({u"mousemove"_qs, QString::number(grip.x() - 15 * step),
                             QString::number(grip.y() + 10 * step)}));
        QVERIFY(xdotool({u"mouseup"_qs, u"1"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(x().geometry(popover()).size(), before.size() + QSize(60, 40), kPatience);
        QCOMPARE(x().geometry(popover()).topRight(), before.topRight());
        QTRY_VERIFY_WITH_TIMEOUT(readWholeFile(user().settingsFile()).contains("mainPopoverSize"), kPatience);
        screenshot(u"popover-resized-after-form-"_qs + dataTag().toLower().replace(u", "_qs, u"-"_qs).replace(u' ', u'-'),
                   x().geometry(popover()));
    }

    void shouldOpenAndCloseOverAMegabyteOfNotes_data() { addLooks(); }

    // A row with a megabyte of notes shown under its title: an Escape pressed as soon as the popover is on screen
    // closes it, the next click shows the row with the start of its notes, and a click on it the form.
    void shouldOpenAndCloseOverAMegabyteOfNotes()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        user().addList(u"work"_qs, "Work");
        user().addReminder(u"work"_qs, "report", {"DESCRIPTION:Figures " + QByteArray(1000000, 'x')});
        writeLook(scheme, language, {{"showNotesInReminderItem", flag(true)}});
        startProgram();
        openPopover();
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(popover(), xcb_window_t(0), kPatience);

        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"report"_qs), readDump().constData(), kPatience);
        screenshot(u"popover-long-notes-"_qs + dataTag().toLower(), x().geometry(popover()));

        // A click on the row opens its form with the notes; Escape goes back to the lists, and once more closes.
        const QRect row = rowPlace(u"report"_qs);
        QVERIFY(clickAt(QPoint(row.left() + row.width() / 3, row.top() + 8)));
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"EditableText"_qs, {}), readDump().constData(), kPatience);
        screenshot(u"form-long-notes-"_qs + dataTag().toLower(), x().geometry(popover()));
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"report"_qs) && !has(u"EditableText"_qs, {}), readDump().constData(), kPatience);
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(popover(), xcb_window_t(0), kPatience);
    }

    void shouldShowTheEmptyView_data() { addSchemes(); }
    void shouldShowTheEmptyView()
    {
        QFETCH(QString, scheme);
        user().addList(u"work"_qs, "Work");
        user().addReminder(u"work"_qs, "report", {});
        writeLook(scheme, u"en"_qs,
                  {{"showUpcomingReminders", flag(false)},
                   {"calendarIdentifiersFilter", "{\"type\":\"stringList\",\"value\":[]}"}});
        startProgram();
        openPopover();
        QTRY_VERIFY_WITH_TIMEOUT(has(u"StaticText"_qs, u"Nothing selected"_qs) && showsEmptyView(), kPatience);
        QVERIFY(!hasRow(u"report"_qs));
        screenshot(u"popover-empty-"_qs + scheme, x().geometry(popover()));
        // Escape over the lists closes the popover.
        QVERIFY(xdotool({u"key"_qs, u"Escape"_qs}));
        QTRY_COMPARE_WITH_TIMEOUT(popover(), xcb_window_t(0), kPatience);
    }

private:
    QByteArray file(const QString &list, const QByteArray &uid) const
    {
        return readWholeFile(user().reminderPath(list, uid));
    }

    // The completion circle of the last row whose title starts with `title`.
    std::optional<AccessibleNode> circleOf(const QString &title) const
    {
        const QList<AccessibleNode> tree = accessibleTree();
        std::optional<AccessibleNode> circle;
        for (const AccessibleNode &node : tree) {
            if (node.role == u"Button" && node.parent >= 0 && tree.at(node.parent).role == u"ListItem"
                && tree.at(node.parent).name.startsWith(title))
                circle = node;
        }
        return circle;
    }

    // What the screen shows in a circle's place: nothing, an open circle or a filled one, in the list's colour
    // (#007AFF).
    enum class Circle { none, open, filled };
    Circle circleAt(const QRect &place) const
    {
        const QImage image = x().grab(place);
        const auto listColor = [&image](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return c.red() < 80 && std::abs(c.green() - 0x7a) < 60 && c.blue() > 190;
        };
        if (image.isNull())
            return Circle::none;
        // The circle is 14 pixels wide, 2 down from the top of its place; a filled one has a dot in its middle.
        if (listColor(image.width() / 2, image.height() / 2 + 2))
            return Circle::filled;
        int ring = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ring += listColor(x, y);
        return ring > 12 ? Circle::open : Circle::none;
    }

    bool showsEmptyView() const
    {
        const QList<AccessibleNode> tree = accessibleTree();
        return !tree.isEmpty() && std::none_of(tree.cbegin(), tree.cend(), [](const AccessibleNode &node) {
            return node.role == u"ListItem" || node.role == u"Heading";
        });
    }
};

E2E_TEST_MAIN(E2ePopoverTest)
#include "tst_e2e_popover.moc"
