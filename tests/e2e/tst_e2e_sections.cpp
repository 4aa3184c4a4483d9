// The popover's list sections in the real program on a private X server with a tray: every open reminder of a chosen
// list shows in the list's section, under its parent where the section shows the parent, else on its own; and the
// first list made in a store that had none shows with what is typed into it.
#include "E2eTest.h"

using namespace e2e;

class E2eSectionsTest : public E2eTest
{
    Q_OBJECT
private Q_SLOTS:
    void shouldShowEveryOpenReminderOfAChosenList_data() { addLooks(); }

    // Subtasks that other programs (or a move) left where their parent is not shown: one in another list than its
    // parent, and one reopened under a completed parent. Each shows in its own list's section, at the top level; the
    // completed ones do not.
    void shouldShowEveryOpenReminderOfAChosenList()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        user().addList(u"home"_qs, "Home");
        user().addList(u"work"_qs, "Work");
        user().addReminder(u"work"_qs, "Plan the trip", {});
        user().addReminder(u"work"_qs, "Book the hotel", {"RELATED-TO:Plan the trip"});
        user().addReminder(u"home"_qs, "Pack the bags", {"RELATED-TO:Plan the trip"});
        user().addReminder(u"home"_qs, "Renovate the hall", {"STATUS:COMPLETED", "COMPLETED:20260101T100000Z"});
        user().addReminder(u"home"_qs, "Paint the door", {"RELATED-TO:Renovate the hall"});
        user().addReminder(u"home"_qs, "Buy the paint",
                           {"RELATED-TO:Renovate the hall", "STATUS:COMPLETED", "COMPLETED:20260101T090000Z"});
        writeLook(scheme, language);
        startProgram(Start::inLanguage(language));
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"Paint the door"_qs), readDump().constData(), kPatience);

        const QRect home = place(u"Heading"_qs, u"Home"_qs);
        const QRect work = place(u"Heading"_qs, u"Work"_qs);
        QVERIFY2(!home.isEmpty() && !work.isEmpty() && home.top() < work.top(), readDump().constData());
        // A subtask's circle stands further in than its parent's.
        const auto circleLeft = [this](const QString &title) {
            const QList<AccessibleNode> buttons = inRows(title, u"Button"_qs);
            return buttons.isEmpty() ? -1 : buttons.first().place.left();
        };
        const auto inSection = [&](const QString &title, const QRect &heading, const QRect &next) {
            const QRect row = rowPlace(title);
            return !row.isEmpty() && row.top() > heading.top() && (next.isEmpty() || row.top() < next.top());
        };
        // Home: the subtask whose parent is in Work, and the open subtask of the completed parent, both on their own.
        QVERIFY2(inSection(u"Pack the bags"_qs, home, work), readDump().constData());
        QVERIFY2(inSection(u"Paint the door"_qs, home, work), readDump().constData());
        QCOMPARE(circleLeft(u"Pack the bags"_qs), circleLeft(u"Plan the trip"_qs));
        QCOMPARE(circleLeft(u"Paint the door"_qs), circleLeft(u"Plan the trip"_qs));
        QVERIFY(!hasRow(u"Renovate the hall"_qs));
        QVERIFY(!hasRow(u"Buy the paint"_qs));
        QVERIFY(!has({}, language == u"de" ? u"Alle Erinnerungen erledigt"_qs : u"All reminders completed"_qs));
        // Work: the parent with the subtask that stands in its list, indented under it.
        QVERIFY2(inSection(u"Plan the trip"_qs, work, {}), readDump().constData());
        QVERIFY2(inSection(u"Book the hotel"_qs, work, {}), readDump().constData());
        QVERIFY2(circleLeft(u"Book the hotel"_qs) > circleLeft(u"Plan the trip"_qs), readDump().constData());
        screenshot(u"sections-every-open-reminder-"_qs + dataTag().toLower(), x().geometry(popover()));
    }

    void shouldShowTheFirstListOfAStoreThatHadNone_data() { addLooks(); }

    // The program starts on a store without lists; another program (a sync, a file manager) then makes the first list
    // with a reminder in it: the popover shows the list and the reminder, also after the program starts again.
    void shouldShowTheFirstListOfAStoreThatHadNone()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        QVERIFY(QDir().mkpath(user().store()));
        writeLook(scheme, language);
        startProgram(Start::inLanguage(language));
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"StaticText"_qs, u"displayname"_qs, true), readDump().constData(), kPatience);

        user().addList(u"groceries"_qs, "Groceries");
        user().addReminder(u"groceries"_qs, "Buy bread", {});
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"Buy bread"_qs), readDump().constData(), kPatience);
        QVERIFY(has(u"Heading"_qs, u"Groceries"_qs));
        screenshot(u"sections-first-list-"_qs + dataTag().toLower(), x().geometry(popover()));

        program().kill();
        QVERIFY(program().waitForFinished());
        user().addReminder(u"groceries"_qs, "Buy milk", {});
        startProgram(Start::inLanguage(language));
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"Buy milk"_qs) && hasRow(u"Buy bread"_qs), readDump().constData(), kPatience);
    }
};

E2E_TEST_MAIN(E2eSectionsTest)
#include "tst_e2e_sections.moc"
