// What the popover says under its lists when a completion cannot be saved: which reminder stayed open, and why.
#include "ContentViewFixture.h"
#include "FolderFlags.h"
#include "NvlTest.h"
#include "StoreServiceFixture.h"
#include "data/UserPreferences.h"
#include "popover/ReminderItemView.h"
#include "popover/ReminderListView.h"

#include <QApplication>
#include <QLabel>

#include <unistd.h>

namespace {

// A folder nothing can be saved in while the guard lives. Root may write anything, so for root the folder is marked
// immutable instead of losing its write permission; `made` is false where neither can be done.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(QString path) : m_path(std::move(path))
    {
        made = m_asRoot ? nvltest::setFolderFlag(m_path, FS_IMMUTABLE_FL, true)
                        : QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    ~ReadOnlyFolder()
    {
        if (m_asRoot)
            nvltest::setFolderFlag(m_path, FS_IMMUTABLE_FL, false);
        else
            QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool made = false;

private:
    QString m_path;
    bool m_asRoot = ::geteuid() == 0;
};

} // namespace

class CompletionMessagesTest : public QObject, private StoreServiceFixture<>
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(resetStore([](StoreFixture &store) {
            store.addList(u"work"_qs, "Work");
            store.addList(u"home"_qs, "Home");
            store.add(u"work"_qs, "report");
            store.add(u"home"_qs, "step", "RELATED-TO:report");
            store.add(u"home"_qs, "late");
        }));
        UserPreferences::shared().setCompletionAnimationEnabled(false);
    }

    void cleanup()
    {
        m_view.reset();
        clearStore();
    }

    void shouldSayWhatStayedOpenInAReadOnlyListAndWhy_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("left");   // the reminder that could not be saved, its title the same
        QTest::newRow("the reminder itself") << u"late"_qs << u"late"_qs;
        // The parent, in a list that can be written, is completed; its subtask stays open and is named.
        QTest::newRow("a subtask") << u"report"_qs << u"step"_qs;
    }
    void shouldSayWhatStayedOpenInAReadOnlyListAndWhy()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, left);
        const QString home = m_store->root() + u"/home"_qs;
        const QByteArray before = readReminderFile(home + u'/' + left + u".ics"_qs);
        const ReadOnlyFolder readOnly(home);
        if (!readOnly.made)
            QSKIP("the folder cannot be made read-only for this user on this file system");
        m_view = shownContentView(m_service.get());
        QVERIFY(m_view);

        ReminderItemView *row = m_view->listView()->rowOf(clicked);
        QVERIFY(row);
        QTest::mouseClick(row->completeButton(), Qt::LeftButton);

        QLabel *message = m_view->failureMessage();
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), u"“\u2068%1\u2069” could not be saved and was left as it was.\nThe folder %2 is "
                                  "read-only, so no reminder can be saved in it."_qs.arg(left, home));
        QCOMPARE(readReminderFile(home + u'/' + left + u".ics"_qs), before);
        QCOMPARE(readReminderFile(m_store->root() + u"/work/report.ics"_qs).contains("STATUS:COMPLETED"),
                 clicked == u"report");
    }

private:
    std::unique_ptr<ContentView> m_view;
};

NVL_TEST_MAIN_WITH(QApplication, CompletionMessagesTest)
#include "tst_completionmessages.moc"
