// A reminder with subtasks acted on from rows that show few or none of them (the upcoming section, a tag's section),
// in the real program on a private X server with a tray: its subtasks are never left where no section shows them.
#include "E2eTest.h"

#include <QDate>

#include <algorithm>

using namespace e2e;

class E2eParentsTest : public E2eTest
{
    Q_OBJECT
private Q_SLOTS:
    void shouldKeepAParentInItsListFromTheUpcomingSection_data() { addLooks(); }

    // The upcoming section's row of "report" shows none of its subtasks: its edit form has no list row and its menu
    // no List entry, so nothing moves it away from them.
    void shouldKeepAParentInItsListFromTheUpcomingSection()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        const bool german = language == u"de";
        writeLook(scheme, language);
        user().addList(u"work"_qs, "Work");
        // Second in the list menu, where the keys below would have moved it.
        user().addList(u"shop"_qs, "Workshop");
        user().addReminder(u"work"_qs, "report", {dueLine(QDate::currentDate().addDays(-1))});
        user().addReminder(u"work"_qs, "figures", {"RELATED-TO:report"});
        user().addReminder(u"work"_qs, "table", {"RELATED-TO:figures"});
        user().addReminder(u"work"_qs, "other", {});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(hasRow(u"table"_qs), readDump().constData(), kPatience);
        QRect upcoming;
        QTRY_VERIFY2_WITH_TIMEOUT(!(upcoming = upcomingRow()).isEmpty(), readDump().constData(), kPatience);

        // The edit form opened there: no list to choose.
        QVERIFY(clickAt(QPoint(upcoming.left() + upcoming.width() / 3, upcoming.top() + 8)));
        const QString removeButton = german ? u"Löschen…"_qs : u"Delete…"_qs;
        QTRY_VERIFY2_WITH_TIMEOUT(has(u"Button"_qs, removeButton), readDump().constData(), kPatience);
        // The list menu, a combo box named by the list it shows (Role46), is not there; the repetition's is.
        QVERIFY2(has(u"Role46"_qs, german ? u"Nie"_qs : u"Never"_qs), readDump().constData());
        QVERIFY2(!has(u"Role46"_qs, u"Work"_qs), readDump().constData());
        screenshot(u"parent-form-from-upcoming-"_qs + dataTag(), x().geometry(popover()));
        QVERIFY(keys({u"Escape"_qs}));
        QTRY_VERIFY2_WITH_TIMEOUT(!(upcoming = upcomingRow()).isEmpty(), readDump().constData(), kPatience);

        // The menu: Edit, Copy, Priority, Due Date > Today, Tomorrow. With a List entry these keys would choose the
        // second list.
        openRowMenuAt(upcoming);
        screenshot(u"parent-menu-from-upcoming-"_qs + dataTag(), kScreen);
        QVERIFY(keys({u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Down"_qs, u"Right"_qs, u"Down"_qs, u"Return"_qs}));
        const QByteArray tomorrow = dueLine(QDate::currentDate().addDays(1)) + "\r\n";
        QTRY_VERIFY2_WITH_TIMEOUT(file(u"work"_qs, "report").contains(tomorrow), file(u"work"_qs, "report").constData(),
                                  kPatience);
        // Every open reminder of the list shows in its section, the subtasks under their parent.
        QTRY_VERIFY2_WITH_TIMEOUT(upcomingRow().isEmpty(), readDump().constData(), kPatience);
        for (const char *uid : {"report", "figures", "table", "other"}) {
            QVERIFY2(QFile::exists(user().reminderPath(u"work"_qs, uid)), uid);
            QVERIFY2(rowOfSection(QString::fromLatin1(uid), u"Work"_qs).isValid(), readDump().constData());
        }
        QVERIFY(QDir(user().store() + u"/shop"_qs).entryList({u"*.ics"_qs}).isEmpty());
        QVERIFY(rowOfSection(u"figures"_qs, u"Work"_qs).top() > rowOfSection(u"report"_qs, u"Work"_qs).top());
        screenshot(u"parent-kept-in-its-list-"_qs + dataTag(), x().geometry(popover()));
    }

    void shouldCompleteEverySubtaskFromATagsSection_data() { addLooks(); }

    // The section of the tag "office" shows "report" with the one subtask that carries the tag; completing it there
    // completes the others too, a subtask's own subtask included, so none stays open under a completed parent.
    void shouldCompleteEverySubtaskFromATagsSection()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, language);
        writeLook(scheme, language,
                  {{"tagsFilter", "{\"type\":\"stringList\",\"value\":[\"office\"]}"},
                   {"showUpcomingReminders", flag(false)}});
        user().addList(u"work"_qs, "Work");
        user().addReminder(u"work"_qs, "report", {"CATEGORIES:office"});
        user().addReminder(u"work"_qs, "figures", {"RELATED-TO:report", "CATEGORIES:office"});
        user().addReminder(u"work"_qs, "sources", {"RELATED-TO:report"});
        user().addReminder(u"work"_qs, "table", {"RELATED-TO:figures"});
        user().addReminder(u"work"_qs, "other", {});
        startProgram();
        openPopover();
        QTRY_VERIFY2_WITH_TIMEOUT(rowOfSection(u"figures"_qs, u"office"_qs).isValid(), readDump().constData(), kPatience);
        QVERIFY2(!rowOfSection(u"sources"_qs, u"office"_qs).isValid(), readDump().constData());
        screenshot(u"parent-in-tag-section-"_qs + dataTag(), x().geometry(popover()));

        const QRect report = rowOfSection(u"report"_qs, u"office"_qs);
        QList<AccessibleNode> circles = inRows(u"report"_qs, u"Button"_qs);
        const auto circle = std::find_if(circles.cbegin(), circles.cend(), [&](const AccessibleNode &node) {
            return report.contains(node.place.center());
        });
        QVERIFY2(circle != circles.cend(), readDump().constData());
        QVERIFY(clickAt(circle->place.center()));
        for (const char *uid : {"report", "figures", "sources", "table"})
            QTRY_VERIFY2_WITH_TIMEOUT(file(u"work"_qs, uid).contains("STATUS:COMPLETED"), uid, kPatience);
        QVERIFY(!file(u"work"_qs, "other").contains("STATUS:COMPLETED"));
        // The list shows its one open reminder; nothing completed is left in it or in the tag's section.
        QTRY_VERIFY2_WITH_TIMEOUT(!hasRow(u"report"_qs) && !hasRow(u"sources"_qs) && !hasRow(u"table"_qs),
                                  readDump().constData(), kPatience);
        QVERIFY2(rowOfSection(u"other"_qs, u"Work"_qs).isValid(), readDump().constData());
        screenshot(u"parent-completed-from-tag-section-"_qs + dataTag(), x().geometry(popover()));
    }

private:
    QByteArray file(const QString &list, const char *uid) const
    {
        return readWholeFile(user().reminderPath(list, uid));
    }

    // The place of the row of `title` in the section of the list or tag `heading` (below its heading, above the next
    // one); invalid when there is none.
    QRect rowOfSection(const QString &title, const QString &heading) const
    {
        const QList<AccessibleNode> tree = accessibleTree();
        int top = -1;
        int bottom = INT_MAX;
        for (const AccessibleNode &node : tree) {
            if (node.role != u"Heading")
                continue;
            if (node.name == heading || node.name == u"# " + heading)   // a tag's heading
                top = node.place.top();
            else if (top >= 0 && node.place.top() > top)
                bottom = std::min(bottom, node.place.top());
        }
        if (top < 0)
            return {};
        for (const AccessibleNode &node : tree)
            if (isRowOf(node, title) && node.place.top() > top && node.place.top() < bottom)
                return node.place;
        return {};
    }

    // The row of "report" in the upcoming section, above the list's heading; none once it has left it.
    QRect upcomingRow() const
    {
        QList<AccessibleNode> reports = rowsOf(u"report"_qs);
        std::sort(reports.begin(), reports.end(),
                  [](const AccessibleNode &a, const AccessibleNode &b) { return a.place.top() < b.place.top(); });
        return !reports.isEmpty() && reports.first().place.bottom() < place(u"Heading"_qs, u"Work"_qs).top()
                   ? reports.first().place
                   : QRect();
    }
};

E2E_TEST_MAIN(E2eParentsTest)
#include "tst_e2e_parents.moc"
