// Creating and editing reminders in the real program: xdotool types into the popover as a user would, the test
// reads the files written, asks todoman (another vdir program) for the reminder, and keeps screenshots of the
// forms.
#include "E2eTest.h"

using namespace e2e;

class E2eEditorTest : public E2eTest
{
    Q_OBJECT
private Q_SLOTS:
    void shouldCreateTypedReminderAndChangeItsDayByHand()
    {
        user().addList(u"work"_qs, "work");
        user().addList(u"home"_qs, "home");
        showPopover(u"work"_qs, u"en"_qs, {});

        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"40"_qs, u"Call Ann tomorrow at 5pm !! @wo"_qs}));
        // The lists that complete "@wo", under the title.
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"ListItem"_qs, u"work"_qs), readDump().constData(), kPatience);
        screenshot(u"editor-create-completion"_qs, shown());
        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"40"_qs, u"rk #phone"_qs}));
        screenshot(u"editor-create-typing"_qs, shown());
        QVERIFY(xdotool({u"key"_qs, u"Return"_qs}));

        QString path;
        QTRY_VERIFY_WITH_TIMEOUT(!(path = onlyReminderIn(u"work"_qs)).isEmpty(), kPatience);
        const QByteArray ics = readWholeFile(path);
        const QByteArray tomorrow = QDate::currentDate().addDays(1).toString(u"yyyyMMdd"_qs).toLatin1();
        QVERIFY2(ics.contains("SUMMARY:Call Ann\r\n"), ics.constData());
        QVERIFY2(ics.contains("DUE;TZID=") && ics.contains(QByteArray(tomorrow + "T170000")), ics.constData());
        QVERIFY2(ics.contains("PRIORITY:5\r\n"), ics.constData());
        QVERIFY2(ics.contains("CATEGORIES:phone\r\n"), ics.constData());
        QVERIFY2(ics.contains("BEGIN:VALARM"), ics.constData());
        checkTodoman(u"Call Ann"_qs, QDate::currentDate().addDays(1));

        // The form closed. A click on the row opens its editor, where the day is typed anew by hand; the time stays.
        QTRY_VERIFY2_WITH_TIMEOUT(!rowPlace(u"Call Ann"_qs).isEmpty(), readDump().constData(), kPatience);
        const QRect row = rowPlace(u"Call Ann"_qs);
        QVERIFY(clickAt(QPoint(row.left() + row.width() / 3, row.top() + 8)));
        QTRY_VERIFY2_WITH_TIMEOUT(!place(u"Add Date"_qs).isEmpty(), readDump().constData(), kPatience);
        screenshot(u"editor-edit-form"_qs, shown());
        const QDate due = QDate::currentDate().addDays(1);
        const int day = due.day() == 14 ? 15 : 14;
        // In the month/day/year editor: a click on the month, Tab to the day, which is then selected, and the day.
        QVERIFY(clickAt(place(u"Add Date"_qs).topLeft() + QPoint(4, place(u"Add Date"_qs).height() / 2)));
        QVERIFY(xdotool({u"key"_qs, u"Tab"_qs}));
        QVERIFY(xdotool({u"type"_qs, QString::number(day)}));
        screenshot(u"editor-edit-date-typed"_qs, shown());
        QVERIFY(xdotool({u"key"_qs, u"Return"_qs})); // the form saves on Return

        const QByteArray changed = QDate(due.year(), due.month(), day).toString(u"yyyyMMdd"_qs).toLatin1() + "T170000";
        QTRY_VERIFY2_WITH_TIMEOUT(readWholeFile(path).contains(changed), readWholeFile(path).constData(), kPatience);
        QVERIFY2(readWholeFile(path).contains(QByteArray("DUE;TZID=Europe/Berlin:" + changed + "\r\n")), readWholeFile(path).constData());
        QVERIFY(readWholeFile(path).contains("SUMMARY:Call Ann\r\n"));
        QTRY_VERIFY_WITH_TIMEOUT(place(u"Add Date"_qs).isEmpty(), kPatience); // the form closed
    }

    // A tag left in the tags input goes with Return in the title; a whole time typed over the selected time of a
    // 12-hour clock is the time saved.
    void shouldKeepTheTypedTagAndTheWholeTypedTime()
    {
        user().addList(u"work"_qs, "work");
        showPopover(u"work"_qs, u"en"_qs, R"({"version":1,"values":{"timeFormatIs24Hour":{"type":"bool","value":false}}})");
        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"40"_qs, u"Pay rent tomorrow at 5pm"_qs}));
        QVERIFY(xdotool({u"key"_qs, u"--delay"_qs, u"100"_qs, u"Tab"_qs, u"Tab"_qs}));
        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"40"_qs, u"bills"_qs}));
        QTRY_VERIFY2_WITH_TIMEOUT(!place(u"Title"_qs).isEmpty(), readDump().constData(), kPatience);
        QVERIFY(clickAt(place(u"Title"_qs).center()));
        QVERIFY(xdotool({u"key"_qs, u"End"_qs, u"Return"_qs}));

        QString path;
        QTRY_VERIFY_WITH_TIMEOUT(!(path = onlyReminderIn(u"work"_qs)).isEmpty(), kPatience);
        QVERIFY2(readWholeFile(path).contains("CATEGORIES:bills\r\n"), readWholeFile(path).constData());

        QTRY_VERIFY2_WITH_TIMEOUT(!rowPlace(u"Pay rent"_qs).isEmpty(), readDump().constData(), kPatience);
        const QRect row = rowPlace(u"Pay rent"_qs);
        QVERIFY(clickAt(QPoint(row.left() + row.width() / 3, row.top() + 8)));
        QTRY_VERIFY2_WITH_TIMEOUT(!place(u"Add Time"_qs).isEmpty(), readDump().constData(), kPatience);
        QVERIFY(clickAt(place(u"Add Time"_qs).center()));
        QVERIFY(xdotool({u"key"_qs, u"ctrl+a"_qs}));
        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"80"_qs, u"9:30 PM"_qs}));
        screenshot(u"editor-edit-time-typed"_qs, shown());
        QVERIFY(xdotool({u"key"_qs, u"Return"_qs}));

        const QByteArray tomorrow = QDate::currentDate().addDays(1).toString(u"yyyyMMdd"_qs).toLatin1();
        QTRY_VERIFY2_WITH_TIMEOUT(readWholeFile(path).contains(QByteArray(tomorrow + "T213000")), readWholeFile(path).constData(),
                                  kPatience);
        QVERIFY(readWholeFile(path).contains("CATEGORIES:bills\r\n"));
    }

    void shouldCreateFromTypingWithGermanInterface()
    {
        user().addList(u"arbeit"_qs, "Arbeit");
        showPopover(u"Arbeit"_qs, u"de"_qs, R"({"version":1,"values":{"preferredLanguage":{"type":"string","value":"de"}}})");

        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"40"_qs, u"Anruf morgen um 17 Uhr"_qs}));
        screenshot(u"editor-create-german"_qs, shown());
        QVERIFY(xdotool({u"key"_qs, u"Return"_qs}));

        QString path;
        QTRY_VERIFY_WITH_TIMEOUT(!(path = onlyReminderIn(u"arbeit"_qs)).isEmpty(), kPatience);
        const QByteArray ics = readWholeFile(path);
        const QByteArray tomorrow = QDate::currentDate().addDays(1).toString(u"yyyyMMdd"_qs).toLatin1();
        QVERIFY2(ics.contains("SUMMARY:Anruf\r\n"), ics.constData());
        QVERIFY2(ics.contains(QByteArray(tomorrow + "T170000")), ics.constData());
    }

private:
    // The popover open on the list `list`, in the session language `language`, with `settings` as the settings
    // file unless empty. What is typed then goes to a new reminder, and "@" completes the lists' names.
    void showPopover(const QString &list, const QString &language, const QByteArray &settings)
    {
        if (!settings.isEmpty())
            UserFolders::writeFile(user().settingsFile(), settings);
        startProgram(Start::inLanguage(language));
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"Heading"_qs, list), readDump().constData(), kPatience);
    }

    // The popover as far as it lies on the screen.
    QRect shown() const { return x().geometry(popover()).intersected(kScreen); }

    // Where the popover shows the control of that accessible name; empty while it shows none.
    QRect place(const QString &name) const
    {
        for (const AccessibleNode &node : accessibleTree())
            if (node.name == name && !node.place.isEmpty())
                return node.place;
        return {};
    }

    QString onlyReminderIn(const QString &list) const
    {
        const QStringList files = QDir(user().store() + u'/' + list).entryList({u"*.ics"_qs}, QDir::Files);
        return files.size() == 1 ? user().store() + u'/' + list + u'/' + files.first() : QString();
    }

    void checkTodoman(const QString &summary, QDate due)
    {
        // Debian installs the program as "todoman", other systems as "todo".
        QString program = QStandardPaths::findExecutable(u"todoman"_qs);
        if (program.isEmpty())
            program = QStandardPaths::findExecutable(u"todo"_qs);
        if (program.isEmpty())
            QSKIP("todoman is not installed");
        const QString config = user().path(u"todoman.py"_qs);
        UserFolders::writeFile(config, "path = \"" + user().store().toUtf8() + "/*\"\n"
                                       "date_format = \"%Y-%m-%d\"\ntime_format = \"%H:%M\"\n");
        QProcess todo;
        QProcessEnvironment env = user().environment(g_server->display());
        env.insert(u"TODOMAN_CONFIG"_qs, config);
        env.insert(u"TZ"_qs, u"Europe/Berlin"_qs);
        env.insert(u"LC_ALL"_qs, u"C.UTF-8"_qs);
        todo.setProcessEnvironment(env);
        todo.start(program, {u"--config"_qs, config, u"list"_qs});
        QVERIFY(todo.waitForFinished(kPatience));
        const QByteArray out = todo.readAllStandardOutput();
        QVERIFY2(todo.exitCode() == 0, todo.readAllStandardError().constData());
        QVERIFY2(out.contains(summary.toUtf8()), out.constData());
        QVERIFY2(out.contains(due.toString(u"yyyy-MM-dd"_qs).toUtf8()), out.constData());
    }

};

E2E_TEST_MAIN(E2eEditorTest)
#include "tst_e2e_editor.moc"
