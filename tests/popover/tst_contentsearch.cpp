// The popover's search results and recent reminders: laid out as the rows of the lists, and kept on the page the
// user is on while the store changes.
#include "ContentViewFixture.h"
#include "NvlTest.h"
#include "data/UserPreferences.h"
#include "popover/ReminderExternalLinksView.h"
#include "popover/SearchBarView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

class ContentSearchTest : public QObject, private ContentViewFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(reset()); }
    void cleanup() { clear(); }

    // A search result with notes and links is laid out as the same reminder's row in its list: its chips follow its
    // notes at the same distance.
    void shouldLayOutASearchResultAsItsRow()
    {
        UserPreferences &preferences = UserPreferences::shared();
        preferences.setShowUpcomingReminders(false);
        preferences.setShowNotesInReminderItem(true);
        preferences.setShowExternalLinksInReminderItem(true);
        add(u"home"_qs, "beds", "Plan the vegetable beds",
            "URL:https://seeds.example.org/|DESCRIPTION:Carrots by the fence\\, beans along the path");
        QSignalSpy loaded(&m_view->remindersData(), &RemindersData::updateFinished);
        QVERIFY(loaded.wait(5000));
        m_view->rebuildNow();
        const auto gapAboveChips = [this]() -> int {
            ReminderItemView *beds = row(u"beds"_qs);
            if (!beds)
                return -1000;
            const QWidget *notes = beds->findChild<QWidget *>(u"reminderNotes"_qs);
            const QWidget *chip = beds->findChild<ExternalLinkChip *>();
            if (!notes || !chip || !chip->isVisible())
                return -1000;
            return chip->mapTo(beds, QPoint(0, 0)).y() - notes->mapTo(beds, QPoint(0, notes->height())).y();
        };
        QTRY_VERIFY(gapAboveChips() > -1000);
        const int inList = gapAboveChips();
        QVERIFY2(inList >= 0 && inList < 12, qPrintable(QString::number(inList)));

        m_view->activateWindow();
        press(Qt::Key_F, Qt::ControlModifier);
        m_view->rebuildNow();
        QTRY_VERIFY(m_view->searchBar()->field()->hasFocus());
        QTest::keyClicks(m_view->searchBar()->field(), u"vegetable"_qs);
        QTRY_VERIFY(m_view->remindersData().searchResults() && m_view->remindersData().searchResults()->size() == 1);
        m_view->rebuildNow();
        QTRY_VERIFY(gapAboveChips() > -1000);
        QApplication::processEvents();
        QCOMPARE(gapAboveChips(), inList);
        // However much room the list has below its one row, the row takes only what it needs.
        const ReminderItemView *result = row(u"beds"_qs);
        QCOMPARE(result->height(), result->heightForWidth(result->width()));
    }

    // Results that follow another program's change keep the page the user is on; a new query starts at the first.
    void shouldKeepTheSearchPageWhenTheStoreChanges()
    {
        for (int i = 0; i < 60; ++i)
            add(u"home"_qs, "seed" + QByteArray::number(i), "Seed packet " + QByteArray::number(i));
        RemindersData &data = m_view->remindersData();
        QSignalSpy loaded(&data, &RemindersData::updateFinished);
        data.update();
        QVERIFY(loaded.wait(5000));
        data.setShowingSearch(true);
        data.setSearchText(u"seed"_qs);
        QTRY_VERIFY(data.searchResults() && data.searchResults()->size() == 60);
        m_view->rebuildNow();
        QCOMPARE(shownRows(), 50);
        QTest::mouseClick(showMoreButton(), Qt::LeftButton);
        m_view->rebuildNow();
        QCOMPARE(shownRows(), 60);

        add(u"home"_qs, "seed3", "Seed packet three, sown");
        m_store->remove(u"home"_qs, "seed5");
        QTRY_VERIFY(data.searchResults()->size() == 59);
        m_view->rebuildNow();
        QCOMPARE(shownRows(), 59);
        QVERIFY(!showMoreButton());
        QCOMPARE(data.searchText(), u"seed"_qs);
        const auto seed3 = std::find_if(m_view->listView()->entries().cbegin(), m_view->listView()->entries().cend(),
                                        [](const ListEntry &e) { return e.item && e.item->id == u"seed3"; });
        QCOMPARE(seed3->item->reminder->title(), u"Seed packet three, sown"_qs);

        data.setSearchText(u"e"_qs);
        QTRY_VERIFY(data.searchResults()->size() > 60);
        QTRY_COMPARE(shownRows(), 50);
    }

    // The recent reminders follow a change of the store on the page the user is on; opening them again starts on
    // the first page.
    void shouldKeepTheRecentPageWhenTheStoreChanges()
    {
        const QByteArray changed =
            "LAST-MODIFIED:" + QDateTime::currentDateTimeUtc().addDays(-1).toString(u"yyyyMMdd'T'HHmmss'Z'"_qs).toLatin1();
        for (int i = 0; i < 60; ++i)
            add(u"home"_qs, "seed" + QByteArray::number(i), "Seed packet " + QByteArray::number(i), changed);
        RemindersData &data = m_view->remindersData();
        QSignalSpy loaded(&data, &RemindersData::updateFinished);
        data.update();
        QVERIFY(loaded.wait(5000));
        data.setShowingRecentReminders(true);
        QTRY_VERIFY(data.recentReminders() && data.recentReminders()->size() == 64);   // with the four of every test
        m_view->rebuildNow();
        QCOMPARE(shownRows(), 50);
        QTest::mouseClick(showMoreButton(), Qt::LeftButton);
        m_view->rebuildNow();
        QCOMPARE(shownRows(), 64);

        add(u"home"_qs, "seed3", "Seed packet three, sown", changed);
        m_store->remove(u"home"_qs, "seed5");
        QTRY_VERIFY(data.recentReminders()->size() == 63);
        m_view->rebuildNow();
        QCOMPARE(shownRows(), 63);
        QVERIFY(!showMoreButton());

        data.setShowingRecentReminders(false);
        data.setShowingRecentReminders(true);
        QTRY_VERIFY(data.recentReminders() && data.recentReminders()->size() == 63);
        QTRY_COMPARE(shownRows(), 50);
    }

private:
    int shownRows() const
    {
        const QList<ListEntry> &entries = m_view->listView()->entries();
        return int(std::count_if(entries.cbegin(), entries.cend(),
                                 [](const ListEntry &e) { return e.kind == ListEntry::Kind::row; }));
    }

    // The show-more button, built wherever it stands in the list.
    QPushButton *showMoreButton() const
    {
        QScrollBar *bar = m_view->listView()->verticalScrollBar();
        bar->setValue(bar->maximum());
        m_view->listView()->ensureBuilt();
        QWidget *more = m_view->findChild<QWidget *>(u"showMoreRemindersButton"_qs);
        return more ? more->findChild<QPushButton *>() : nullptr;
    }
};

NVL_TEST_MAIN_WITH(QApplication, ContentSearchTest)
#include "tst_contentsearch.moc"
