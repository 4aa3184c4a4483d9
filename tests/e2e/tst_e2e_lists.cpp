// Lists nobody chose, in the real program on a private X server with a tray: a list made after every list was
// removed (also over starts, while a list left out stays out), and the lists a first sync brings into the store the
// program made, show with their reminders; a new reminder saved in a list the popover leaves out says where it went.
#include "E2eTest.h"

using namespace e2e;

class E2eListsTest : public E2eTest
{
    Q_OBJECT
private Q_SLOTS:
    void shouldShowAListMadeAfterEveryListWasRemoved_data() { addLooks(); }

    // The only list deleted as the README says (its folder removed), then another list made and a reminder typed into
    // it: the list shows with the reminder, also after the program starts again. A list that a sync brings while the
    // program is stopped is left out, and stays out when the shown list goes while the program is stopped again;
    // the list made after that shows.
    void shouldShowAListMadeAfterEveryListWasRemoved()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        user().addList(u"groceries"_qs, "Groceries");
        user().addReminder(u"groceries"_qs, "Buy bread", {});
        writeLook(scheme, language);
        startProgram(Start::inLanguage(language));
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"Buy bread"_qs), readDump().constData(), kPatience);

        QVERIFY(QDir(user().store() + u"/groceries"_qs).removeRecursively());
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, u"displayname"_qs, true), readDump().constData(), kPatience);
        user().addList(u"garden"_qs, "Garden");
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"Heading"_qs, u"Garden"_qs), readDump().constData(), kPatience);
        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"40"_qs, u"Plant tulips"_qs}));
        QVERIFY(xdotool({u"key"_qs, u"Return"_qs}));
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"Plant tulips"_qs), readDump().constData(), kPatience);
        QVERIFY(!QDir(user().store() + u"/garden"_qs).entryList({u"*.ics"_qs}).isEmpty());
        screenshot(u"lists-made-after-every-list-was-removed-"_qs + dataTag().toLower(), x().geometry(popover()));

        program().kill();
        QVERIFY(program().waitForFinished());
        user().addList(u"home"_qs, "Home");
        user().addReminder(u"home"_qs, "Call mum", {});
        startProgram(Start::inLanguage(language));
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"Plant tulips"_qs), readDump().constData(), kPatience);
        QVERIFY(!hasRow(u"Call mum"_qs));

        program().kill();
        QVERIFY(program().waitForFinished());
        QVERIFY(QDir(user().store() + u"/garden"_qs).removeRecursively());
        startProgram(Start::inLanguage(language));
        openPopover();
        const QString noList = language == u"de" ? u"Keine Liste ausgewählt"_qs : u"No list is chosen"_qs;
        QTRY_VERIFY2_WITH_TIMEOUT(has({}, noList, true), readDump().constData(), kPatience);
        QVERIFY(!hasRow(u"Call mum"_qs));
        user().addList(u"books"_qs, "Books");
        user().addReminder(u"books"_qs, "Read the novel", {});
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"Read the novel"_qs), readDump().constData(), kPatience);
        QVERIFY(!hasRow(u"Call mum"_qs));
    }

    void shouldShowTheListsAFirstSyncBringsIntoTheStoreItMade_data() { addLooks(); }

    // A second computer set up as the README says: the program's first start makes the store with its list
    // "Reminders", then the first sync writes the other computer's lists into it, as vdirsyncer does (the folder, its
    // reminders, then its name). They show beside "Reminders", and so does a list a sync brings while the program
    // does not run.
    void shouldShowTheListsAFirstSyncBringsIntoTheStoreItMade()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        writeLook(scheme, language);
        startProgram(Start::inLanguage(language));
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"Heading"_qs, u"Reminders"_qs), readDump().constData(), kPatience);

        const auto sync = [this](const QString &list, const QByteArray &title, const QByteArray &reminder) {
            QVERIFY(QDir().mkpath(user().store() + u'/' + list));
            user().addReminder(list, reminder, {});
            UserFolders::writeFile(user().store() + u'/' + list + u"/displayname"_qs, title);
            UserFolders::writeFile(user().store() + u'/' + list + u"/color"_qs, "#FF9500");
        };
        sync(u"3b0c9f7e-work"_qs, "Work", "Send the report");
        sync(u"home"_qs, "Home", "Water the plants");
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"Send the report"_qs) && hasRow(u"Water the plants"_qs),
                                  readDump().constData(), kPatience);
        QVERIFY(has(u"Heading"_qs, u"Work"_qs));
        QVERIFY(has(u"Heading"_qs, u"Home"_qs));
        QVERIFY(has(u"Heading"_qs, u"Reminders"_qs));
        screenshot(u"lists-of-a-first-sync-"_qs + dataTag().toLower(), x().geometry(popover()));

        program().kill();
        QVERIFY(program().waitForFinished());
        sync(u"garage"_qs, "Garage", "Oil the chain");
        startProgram(Start::inLanguage(language));
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"Oil the chain"_qs) && hasRow(u"Send the report"_qs), readDump().constData(),
                                  kPatience);
    }

    void shouldSayWhereANewReminderWentThatTheListsShownLeaveOut_data() { addLooks(); }

    // The lists shown leave out the list new reminders go to (the user unticked it after saving there): a reminder
    // typed into the popover is saved there, and a note under the lists names it until the popover closes.
    void shouldSayWhereANewReminderWentThatTheListsShownLeaveOut()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        user().addList(u"work"_qs, "Work");
        user().addList(u"garage"_qs, "Garage");
        user().addReminder(u"work"_qs, "Send the report", {});
        writeLook(scheme, language,
                  {{"calendarIdentifiersFilter", "{\"type\":\"stringList\",\"value\":[\"work\"]}"},
                   {"calendarIdentifierForSaving", text(u"garage"_qs)}});
        startProgram(Start::inLanguage(language));
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"Send the report"_qs), readDump().constData(), kPatience);

        QVERIFY(xdotool({u"type"_qs, u"--delay"_qs, u"40"_qs, u"Oil the chain"_qs}));
        QVERIFY(xdotool({u"key"_qs, u"Return"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(user().store() + u"/garage"_qs).entryList({u"*.ics"_qs}).isEmpty(), kPatience);
        const QString note = language == u"de" ? u"einer Liste, die nicht angezeigt wird"_qs
                                                : u"which the lists shown leave out"_qs;
        QTRY_VERIFY2_WITH_TIMEOUT(has({}, note, true), readDump().constData(), kPatience);
        QVERIFY(node({}, note, true)->name.contains(u"Garage"_qs));
        QVERIFY(!hasRow(u"Oil the chain"_qs));
        screenshot(u"lists-saved-out-of-sight-"_qs + dataTag().toLower(), x().geometry(popover()));

        QVERIFY(keys({u"Escape"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(popover() == 0, kPatience);
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"Send the report"_qs) && !has({}, note, true), readDump().constData(), kPatience);
    }
};

E2E_TEST_MAIN(E2eListsTest)
#include "tst_e2e_lists.moc"
