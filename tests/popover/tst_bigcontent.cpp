// The popover over big content. The closed popover, as the program keeps it from the start: brought up to date after
// a reload while it stays closed, so that a click only shows it.
#include "NvlTest.h"
#include "SharedSettingsFixture.h"
#include "StoreFixture.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "editor/ReminderEditModel.h"
#include "popover/ContentView.h"
#include "popover/CopyShortcutCoordinator.h"
#include "popover/ReminderExternalLinksView.h"
#include "popover/ReminderItemView.h"
#include "popover/ReminderListView.h"
#include "popover/ReminderRowContext.h"
#include "popover/ReminderRowModel.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QTextDocumentFragment>

namespace {

QByteArray reminderFile(const QByteArray &uid, const QByteArray &title, const QByteArray &lines = {})
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\nUID:" + uid
           + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:" + title + "\r\n" + lines + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

} // namespace

class BigContentTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_settings.reset());
        RemindersData::setSmartTypingFeed({});
        UserPreferences::shared().setShowUpcomingReminders(false);
        m_store = std::make_unique<StoreFixture>();
        m_store->addList(u"work"_qs, "Work");
        add("plain", "Water the plants");
        m_service = std::make_unique<RemindersService>(std::make_unique<EKEventStore>(m_store->root()));
    }

    void cleanup()
    {
        m_view.reset();
        m_service.reset();
        m_store.reset();
    }

    // The popover is made closed at the start and kept: after each reload it is brought up to date while it stays
    // closed, not within the reload's own turn (the tray's counter comes first), so that a click only shows it.
    void shouldBringAClosedPopoverUpToDateAfterAReload()
    {
        m_view = std::make_unique<ContentView>(nullptr, nullptr, m_service.get());
        m_view->resize(360, 600);
        QSignalSpy reloads(&m_view->remindersData(), &RemindersData::updateFinished);
        QVERIFY(reloads.wait(5000));
        QTRY_VERIFY(listsRow(u"plain"_qs));

        bool inTheReloadsTurn = true;
        connect(&m_view->remindersData(), &RemindersData::updateFinished, this,
                [&] { inTheReloadsTurn = listsRow(u"new"_qs); });
        add("new", "Book the tickets");
        QVERIFY(reloads.wait(5000));
        QVERIFY(!inTheReloadsTurn);
        QTRY_VERIFY(listsRow(u"new"_qs));
        QVERIFY(!m_view->isVisible());
    }

private:
    void add(const QByteArray &uid, const QByteArray &title, const QByteArray &lines = {})
    {
        replaceReminderFile(m_store->root(), u"work"_qs, QString::fromLatin1(uid) + u".ics"_qs,
                            reminderFile(uid, title, lines));
    }
    QString path(const QByteArray &uid) const
    {
        return m_store->root() + u"/work/"_qs + QString::fromLatin1(uid) + u".ics"_qs;
    }
    void showView(int width = 360)
    {
        m_view = std::make_unique<ContentView>(nullptr, nullptr, m_service.get());
        m_view->resize(width, 600);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QSignalSpy loaded(&m_view->remindersData(), &RemindersData::updateFinished);
        QVERIFY(loaded.wait(5000));
        m_view->rebuildNow();
    }
    ReminderItemView *row(const QString &id) const { return m_view->listView()->rowOf(id); }
    bool listsRow(const QString &id) const
    {
        for (const ListEntry &entry : m_view->listView()->entries())
            if (entry.item && entry.item->id == id)
                return true;
        return false;
    }

    SharedSettingsFixture m_settings;
    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<RemindersService> m_service;
    std::unique_ptr<ContentView> m_view;
};

NVL_TEST_MAIN_WITH(QApplication, BigContentTest)
#include "tst_bigcontent.moc"
