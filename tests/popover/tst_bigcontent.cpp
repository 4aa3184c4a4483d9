// Rows of reminders whose content is far larger than a popover shows (a title of a megabyte, thousands of tags): a
// row lays out a bounded part of it, and the form, copying and the file keep the whole. And the closed popover, as the
// program keeps it from the start: brought up to date after a reload while it stays closed, so that a click only
// shows it.
#include "ContentViewFixture.h"
#include "NvlTest.h"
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

// Ordinary words of `length` characters, with a link at the start and one that runs over `cut`.
QByteArray hugeTitle(int length, int cut)
{
    QByteArray title = "See https://example.org/start for";
    while (title.size() < cut - 10)
        title += " call the bank";
    title += " https://example.org/cut-in-two";
    while (title.size() < length)
        title += " about the mortgage";
    title.truncate(length);
    return title;
}

// The text a title label shows, whether plain or with live links.
QString shownText(const QLabel *label)
{
    const QString text = label->textFormat() == Qt::RichText
                             ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                             : label->text();
    return QString(text).remove(QChar(0x200B));
}

} // namespace

class BigContentTest : public QObject, protected StoreServiceFixture<>
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(resetStore([this](StoreFixture &store) {
            UserPreferences::shared().setShowUpcomingReminders(false);
            store.addList(u"work"_qs, "Work");
            add("plain", "Water the plants");
        }));
    }

    void cleanup()
    {
        m_view.reset();
        clearStore();
    }

    // A title of a million characters: the row shows its start up to the bound and an ellipsis, with the links that
    // lie wholly inside it live; the form, Ctrl+C and the file keep the whole title. A shorter title written over it
    // gives the same row its own height again.
    void shouldLayOutTheStartOfAHugeTitle()
    {
        const qsizetype bound = ReminderRowModel::titleLength;
        const QByteArray title = hugeTitle(1'000'000, int(bound));
        add("huge", title);
        const QByteArray file = readReminderFile(path("huge"));
        showView();

        ReminderItemView *huge = row(u"huge"_qs);
        QVERIFY(huge);
        const QString shown = shownText(huge->titleLabel());
        QVERIFY2(shown.size() <= bound + 1, qPrintable(QString::number(shown.size())));
        QVERIFY(shown.endsWith(u'…'));
        QVERIFY(QString::fromLatin1(title).startsWith(shown.chopped(1)));
        QVERIFY(huge->titleLabel()->text().contains(u"href=\"https://example.org/start\""_qs));
        QVERIFY(!huge->titleLabel()->text().contains(u"href=\"https://example.org/cut"_qs));
        // At most a few screens of the popover, where the whole title would be hundreds of thousands of pixels.
        QVERIFY2(huge->height() < 20 * m_view->height(), qPrintable(QString::number(huge->height())));

        QString edited;
        connect(&m_view->rowContext(), &ReminderRowContext::editRequested, this, [&](const ReminderItem &item) {
            ReminderEditModel::Services services;
            services.service = m_service.get();
            edited = ReminderEditModel(ReminderEditModel::Mode::edit(item.reminder, item.hasChildren), services)
                         .reminder()
                         .title();
        });
        m_view->rowContext().requestEdit(huge->item());
        QCOMPARE(edited.size(), title.size());
        QGuiApplication::clipboard()->clear();
        m_view->rowContext().rowHovered(huge->item(), true, huge);
        const QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, u"\x03"_qs);
        QVERIFY(m_view->copyCoordinator().handleKeyDown(copy));
        QVERIFY(QGuiApplication::clipboard()->text().contains(QString::fromLatin1(title)));
        QCOMPARE(readReminderFile(path("huge")), file);

        const int hugeHeight = huge->height();
        QSignalSpy reloads(&m_view->remindersData(), &RemindersData::updateFinished);
        add("huge", "A short title again", "LAST-MODIFIED:20260102T000000Z\r\n");
        QVERIFY(reloads.wait(5000));
        QTRY_COMPARE(shownText(row(u"huge"_qs)->titleLabel()), u"A short title again"_qs);
        QTRY_COMPARE(row(u"huge"_qs)->height(), row(u"plain"_qs)->height());
        QVERIFY(row(u"huge"_qs)->height() < hugeHeight);
    }

    // The tag line makes a bounded number of pills and never makes its row, and so every row of the popover, wider
    // than the popover: pills that find no room even at a letter's width are left out. Tags that fit show whole, as
    // they always did; the reminder keeps every tag.
    void shouldKeepTheTagLineWithinTheRow_data()
    {
        QTest::addColumn<int>("tags");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("allWhole");
        QTest::newRow("three tags") << 3 << 360 << true;
        QTest::newRow("ten tags in a narrow popover") << 10 << 280 << false;
        QTest::newRow("twenty thousand tags") << 20'000 << 600 << false;
    }
    void shouldKeepTheTagLineWithinTheRow()
    {
        QFETCH(int, tags);
        QFETCH(int, width);
        QFETCH(bool, allWhole);
        QByteArray categories;
        for (int i = 0; i < tags; ++i)
            categories += (i ? "," : "") + QByteArray("tag") + QByteArray::number(10000 + i);
        add("tagged", "Sort the photos", "CATEGORIES:" + categories + "\r\n");
        showView(width);

        ReminderItemView *tagged = row(u"tagged"_qs);
        QVERIFY(tagged);
        auto *line = tagged->findChild<ReminderTagsView *>();
        QVERIFY(line);
        QCOMPARE(line->tagNames().size(), tags);
        QCOMPARE(tagged->model().tagNames.size(), tags);
        QVERIFY(line->pills().size() <= ReminderTagsView::maxPills);

        const int room = m_view->listView()->viewport()->width();
        QTRY_VERIFY2(tagged->geometry().right() < room, qPrintable(QString::number(tagged->geometry().right())));
        QVERIFY(row(u"plain"_qs)->geometry().right() < room);
        QVERIFY(tagged->ellipsisButton()->mapTo(m_view.get(), QPoint(tagged->ellipsisButton()->width(), 0)).x()
                <= m_view->width());
        int shown = 0;
        for (QLabel *pill : line->pills()) {
            if (pill->isVisible()) {
                ++shown;
                QVERIFY(pill->mapTo(line, QPoint(pill->width(), 0)).x() <= line->width());
            }
        }
        QVERIFY(shown >= 1);
        if (allWhole) {
            QCOMPARE(shown, tags);
            for (QLabel *pill : line->pills())
                QVERIFY2(pill->text().startsWith(u"tag1"_qs) && !pill->text().endsWith(u'…'),
                         qPrintable(pill->text()));
        }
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
        m_view = shownContentView(m_service.get(), width);
        QVERIFY(m_view);
    }
    ReminderItemView *row(const QString &id) const { return m_view->listView()->rowOf(id); }
    bool listsRow(const QString &id) const
    {
        for (const ListEntry &entry : m_view->listView()->entries())
            if (entry.item && entry.item->id == id)
                return true;
        return false;
    }

    std::unique_ptr<ContentView> m_view;
};

NVL_TEST_MAIN_WITH(QApplication, BigContentTest)
#include "tst_bigcontent.moc"
