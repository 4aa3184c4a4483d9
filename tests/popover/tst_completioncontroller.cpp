#include "NvlTest.h"
#include "StoreFixture.h"
#include "data/RemindersService.h"
#include "popover/CompletionController.h"

#include <QSet>
#include <QTimeZone>

namespace {

// The store's service, with saves of chosen reminders failing as a full disk or a read-only file would.
class FlakyService : public RemindersService
{
public:
    using RemindersService::RemindersService;
    QSet<QString> failing;
    QStringList saved;

    bool saveReminder(const EKReminderPtr &reminder, QString *error = nullptr) override
    {
        if (failing.contains(reminder->calendarItemIdentifier())) {
            if (error)
                *error = u"disk full"_qs;
            return false;
        }
        saved << reminder->calendarItemIdentifier();
        return RemindersService::saveReminder(reminder, error);
    }
};

} // namespace

class CompletionControllerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_store = std::make_unique<StoreFixture>();
        m_store->addList(u"work"_qs, "Work");
        m_store->add(u"work"_qs, "parent");
        m_store->add(u"work"_qs, "c1", "RELATED-TO:parent");
        m_store->add(u"work"_qs, "c2", "RELATED-TO:parent|STATUS:COMPLETED|COMPLETED:20260101T000000Z");
        m_store->add(u"work"_qs, "c3", "RELATED-TO:parent");
        m_store->add(u"work"_qs, "done", "STATUS:COMPLETED|COMPLETED:20260101T000000Z");
        m_service = std::make_unique<FlakyService>(std::make_unique<EKEventStore>(m_store->root()));
        m_animation = true;
        m_removed.clear();
        m_removedSubtasks.clear();
        m_reloads = 0;
        m_controller = std::make_unique<CompletionController>(
            *m_service, CompletionController::Hooks{[this] { return m_animation; },
                                                    [this](const ReminderItem &item) {
                                                        m_removed << item.id;
                                                        m_removedSubtasks = ids(item.childReminders);
                                                    },
                                                    [this] { ++m_reloads; }});
    }

    void cleanup()
    {
        m_controller.reset();
        m_service.reset();
        m_store.reset();
    }

    void shouldCompleteAfterTheDelayWithTheOpenSubtasksInOrder()
    {
        const ReminderItem parent = item(u"parent"_qs);
        m_controller->toggle(parent);
        QVERIFY(m_controller->isPending(key(u"parent"_qs)));
        QVERIFY(m_controller->isFilled(parent));
        QVERIFY(m_service->saved.isEmpty());

        advance(CompletionController::delayMilliseconds - 1);
        QVERIFY(m_service->saved.isEmpty());
        advance(1);
        QTRY_VERIFY(!m_controller->isPending(key(u"parent"_qs)));
        QCOMPARE(m_service->saved, (QStringList{u"parent"_qs, u"c1"_qs, u"c3"_qs}));
        QVERIFY(fileOf(u"parent"_qs).contains("STATUS:COMPLETED"));
        QVERIFY(fileOf(u"c3"_qs).contains("STATUS:COMPLETED"));
        // The deferred path leaves the row to the store's reload.
        QVERIFY(m_removed.isEmpty());
        // Until the lists reload, the row still shows the file as it was.
        QVERIFY(m_controller->isFilled(parent));
    }

    void shouldUndoWithASecondClickWithinTheDelay()
    {
        const ReminderItem parent = item(u"parent"_qs);
        m_controller->toggle(parent);
        advance(200);
        m_controller->toggle(parent);
        QVERIFY(!m_controller->isPending(key(u"parent"_qs)));
        QVERIFY(!m_controller->isFilled(parent));
        advance(1000);
        QCoreApplication::processEvents();   // a moment past fires on the next turn of the event loop
        QVERIFY(m_service->saved.isEmpty());
        QVERIFY(!fileOf(u"parent"_qs).contains("COMPLETED"));
    }

    void shouldWaitTheDelayWhateverTheTimeOfDayIsSetTo_data()
    {
        QTest::addColumn<qint64>("setBy");
        QTest::newRow("set back an hour") << qint64(-3600 * 1000);
        QTest::newRow("set forward an hour") << qint64(3600 * 1000);
    }

    // The delay is a span of waiting, not a moment of the day: the clock set while it runs neither holds the write
    // nor makes it before a second click could undo it.
    void shouldWaitTheDelayWhateverTheTimeOfDayIsSetTo()
    {
        QFETCH(qint64, setBy);
        const ReminderItem parent = item(u"parent"_qs);
        m_controller->toggle(parent);
        advance(CompletionController::delayMilliseconds / 2);
        m_store->clock().set(m_store->clock().now().addMSecs(setBy));
        QCoreApplication::processEvents();
        QVERIFY(m_controller->isPending(key(u"parent"_qs)));
        QVERIFY(m_service->saved.isEmpty());

        advance(CompletionController::delayMilliseconds / 2 + 1);
        QTRY_VERIFY(!m_controller->isPending(key(u"parent"_qs)));
        QVERIFY(fileOf(u"parent"_qs).contains("STATUS:COMPLETED"));
    }

    void shouldFollowTheStoreWhenAnotherProgramReopensIt_data()
    {
        QTest::addColumn<bool>("animation");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("after the delay, a sync replaces the file") << true << false;
        QTest::newRow("at once, the old file copied over it") << false << true;
    }

    // A completed reminder that another program writes back open (a sync, a copy of the old file) shows an empty
    // circle again, and one click completes it; undoing that click leaves the subtasks the first completion did.
    void shouldFollowTheStoreWhenAnotherProgramReopensIt()
    {
        QFETCH(bool, animation);
        QFETCH(bool, inPlace);
        m_animation = animation;
        const QByteArray open = fileOf(u"parent"_qs);
        const ReminderItem parent = item(u"parent"_qs);
        m_controller->toggle(parent);
        advance(CompletionController::delayMilliseconds);
        QTRY_VERIFY(fileOf(u"parent"_qs).contains("STATUS:COMPLETED"));
        QVERIFY(m_controller->isFilled(parent));

        if (inPlace)
            writeReminderFile(m_store->root(), u"work"_qs, u"parent.ics"_qs, open);
        else
            replaceReminderFile(m_store->root(), u"work"_qs, u"parent.ics"_qs, open);
        const ReminderItem reopened = item(u"parent"_qs);
        QVERIFY(!reopened.reminder->isCompleted());
        QVERIFY(!m_controller->isFilled(reopened));

        m_service->saved.clear();
        if (animation) {
            m_controller->toggle(reopened);
            QVERIFY(m_controller->isFilled(reopened));
            m_controller->toggle(reopened);
            QVERIFY(!m_controller->isFilled(reopened));
            QVERIFY(m_service->saved.isEmpty());
        }
        m_controller->toggle(reopened);
        advance(CompletionController::delayMilliseconds);
        QTRY_VERIFY(fileOf(u"parent"_qs).contains("STATUS:COMPLETED"));
        QCOMPARE(m_service->saved, QStringList{u"parent"_qs});
        QVERIFY(fileOf(u"c1"_qs).contains("STATUS:COMPLETED"));
    }

    // The completed row left and the next circle slid under the pointer: a click on it within half a second was
    // meant for the row that left and changes nothing. Other circles take clicks all along, and so does this one
    // once the half second is over or the clock was set back.
    void shouldDropClicksOnACircleThatJustMovedUnderThePointer()
    {
        const QDateTime moved = m_store->clock().now();
        m_controller->circleMovedUnderPointer(key(u"parent"_qs));
        advance(CompletionController::movedCircleGuardMilliseconds - 1);
        m_controller->toggle(item(u"parent"_qs));
        QVERIFY(!m_controller->isPending(key(u"parent"_qs)));
        m_controller->toggle(item(u"done"_qs));
        QCOMPARE(m_service->saved, QStringList{u"done"_qs});

        advance(1);
        m_controller->toggle(item(u"parent"_qs));
        QVERIFY(m_controller->isPending(key(u"parent"_qs)));
        m_controller->toggle(item(u"parent"_qs)); // the undo within the delay stays
        QVERIFY(!m_controller->isPending(key(u"parent"_qs)));

        m_controller->circleMovedUnderPointer(key(u"parent"_qs));
        m_store->clock().set(moved.addSecs(-60));
        m_controller->toggle(item(u"parent"_qs));
        QVERIFY(m_controller->isPending(key(u"parent"_qs)));
        QCOMPARE(m_service->saved, QStringList{u"done"_qs});
    }

    void shouldCompleteAtOnceAndRemoveLocallyWithoutTheAnimation()
    {
        m_animation = false;
        m_controller->toggle(item(u"parent"_qs));
        QCOMPARE(m_service->saved, (QStringList{u"parent"_qs, u"c1"_qs, u"c3"_qs}));
        QCOMPARE(m_removed, QStringList{u"parent"_qs});
    }

    void shouldCompleteEveryOpenSubtaskTheStoreHolds_data()
    {
        QTest::addColumn<bool>("flat");
        QTest::newRow("a tag's section, one subtask shown") << false;
        QTest::newRow("upcoming or search, none shown") << true;
    }

    // The row shows some of the subtasks or none: every open one the store holds below the reminder is completed with
    // it, at any depth and in any list, and an undo within the delay leaves them all open.
    void shouldCompleteEveryOpenSubtaskTheStoreHolds()
    {
        QFETCH(bool, flat);
        m_store->addList(u"home"_qs, "Home");
        m_store->add(u"work"_qs, "deep", "RELATED-TO:c1");
        m_store->add(u"home"_qs, "away", "RELATED-TO:parent");
        // What the row shows: the parent alone, or with the one subtask that carries the section's tag.
        const auto shownRow = [this, flat] {
            QList<EKReminderPtr> tagged;
            for (const EKReminderPtr &reminder : fetchAll(m_service->eventStore())) {
                const QString uid = reminder->calendarItemIdentifier();
                if (uid == u"parent" || (!flat && uid == u"c1"))
                    tagged << reminder;
            }
            return RemindersService::buildReminderItems(tagged).first();
        };
        const ReminderItem shown = shownRow();
        QCOMPARE(shown.childReminders.size(), flat ? 0 : 1);
        const QStringList open{u"c1"_qs, u"c3"_qs, u"deep"_qs, u"away"_qs};

        m_controller->toggle(shown);
        advance(CompletionController::delayMilliseconds / 2);
        m_controller->toggle(shown);
        advance(CompletionController::delayMilliseconds);
        QCoreApplication::processEvents();   // a moment past fires on the next turn of the event loop
        QVERIFY(m_service->saved.isEmpty());

        m_controller->toggle(shown);
        advance(CompletionController::delayMilliseconds);
        QTRY_VERIFY(!m_controller->isPending(shown.rowKey()));
        QCOMPARE(m_service->saved.first(), u"parent"_qs);
        QCOMPARE(QSet<QString>(m_service->saved.cbegin() + 1, m_service->saved.cend()),
                 QSet<QString>(open.cbegin(), open.cend()));   // the completed one is not written again
        for (const EKReminderPtr &reminder : fetchAll(m_service->eventStore()))
            QVERIFY2(reminder->isCompleted(), qPrintable(reminder->calendarItemIdentifier()));

        // Completed at once, all of it leaves the lists before the reload.
        m_animation = false;
        m_store->add(u"work"_qs, "parent");
        for (const QString &uid : open)
            m_store->add(uid == u"away" ? u"home"_qs : u"work"_qs, uid.toLatin1(),
                         uid == u"deep" ? "RELATED-TO:c1" : "RELATED-TO:parent");
        m_controller->rowRebuilt(shown.rowKey());
        m_controller->toggle(shownRow());
        QCOMPARE(m_removed, QStringList{u"parent"_qs});
        QCOMPARE(QSet<QString>(m_removedSubtasks.cbegin(), m_removedSubtasks.cend()),
                 QSet<QString>(open.cbegin(), open.cend()));
    }

    void shouldCompleteTheSubtasksOnlyWithTheLastCopy_data()
    {
        QTest::addColumn<bool>("otherCopyGone");
        QTest::newRow("the copy that holds them standing") << false;
        QTest::newRow("the last copy") << true;
    }

    // A sync left the parent in two lists, its subtasks under the copy in Work. Completing the copy in Home leaves
    // them open under the one that stands; the last copy takes them as any parent does.
    void shouldCompleteTheSubtasksOnlyWithTheLastCopy()
    {
        QFETCH(bool, otherCopyGone);
        m_animation = false;
        m_store->addList(u"home"_qs, "Home");
        m_store->add(u"home"_qs, "parent");
        if (otherCopyGone)
            m_store->remove(u"work"_qs, "parent");
        const QList<EKReminderPtr> all = fetchAll(m_service->eventStore());
        const auto home = std::find_if(all.cbegin(), all.cend(), [](const EKReminderPtr &r) {
            return r->calendarItemIdentifier() == u"parent" && r->readCalendarIdentifier() == u"home";
        });

        m_controller->toggle(ReminderItem(*home));

        const QStringList subtasks = otherCopyGone ? QStringList{u"c1"_qs, u"c3"_qs} : QStringList();
        QCOMPARE(m_service->saved, QStringList{u"parent"_qs} + subtasks);
        QCOMPARE(m_removedSubtasks, subtasks);
        QCOMPARE(fileOf(u"c1"_qs).contains("STATUS:COMPLETED"), otherCopyGone);
        if (!otherCopyGone)
            QVERIFY(!fileOf(u"parent"_qs).contains("STATUS:COMPLETED"));
    }

    void shouldReopenOnlyTheReminder()
    {
        m_controller->toggle(item(u"done"_qs));
        QCOMPARE(m_service->saved, QStringList{u"done"_qs});
        QVERIFY(!fileOf(u"done"_qs).contains("STATUS:COMPLETED"));
    }

    void shouldWriteAWaitingCompletionAtOnceWhenTheRowIsRebuiltOrThePopoverCloses_data()
    {
        QTest::addColumn<bool>("closeAll");
        QTest::newRow("row rebuilt") << false;
        QTest::newRow("popover closes or the program quits") << true;
    }

    void shouldWriteAWaitingCompletionAtOnceWhenTheRowIsRebuiltOrThePopoverCloses()
    {
        QFETCH(bool, closeAll);
        m_controller->toggle(item(u"parent"_qs));
        if (closeAll)
            m_controller->finishAll();
        else
            m_controller->rowRebuilt(key(u"parent"_qs));
        QCOMPARE(m_service->saved, (QStringList{u"parent"_qs, u"c1"_qs, u"c3"_qs}));
        QVERIFY(!m_controller->isPending(key(u"parent"_qs)));
        // The delay passing later writes nothing more.
        advance(1000);
        QCoreApplication::processEvents();   // a moment past fires on the next turn of the event loop
        QCOMPARE(m_service->saved.size(), 3);
    }

    void shouldNotLookDoneWhenTheSaveFails_data()
    {
        QTest::addColumn<bool>("animation");
        QTest::newRow("after the delay") << true;
        QTest::newRow("at once") << false;
    }

    void shouldNotLookDoneWhenTheSaveFails()
    {
        QFETCH(bool, animation);
        m_animation = animation;
        m_service->failing = {u"parent"_qs};
        QSignalSpy failed(m_controller.get(), &CompletionController::saveFailed);
        const ReminderItem parent = item(u"parent"_qs);
        m_controller->toggle(parent);
        advance(CompletionController::delayMilliseconds);
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(1).toString(), u"parent"_qs);
        QCOMPARE(failed.first().at(2).toString(), u"disk full"_qs);
        // Nothing of it or its subtasks is completed, in memory or on disk; no local removal; a reload is asked.
        QVERIFY(!parent.reminder->isCompleted());
        for (const ReminderItem &child : parent.childReminders)
            QCOMPARE(child.reminder->isCompleted(), child.id == u"c2"_qs);
        QVERIFY(m_service->saved.isEmpty());
        QVERIFY(!m_controller->isPending(key(u"parent"_qs)));
        QVERIFY(!m_controller->isFilled(parent));
        QVERIFY(m_removed.isEmpty());
        QCOMPARE(m_reloads, 1);
    }

    // A subtask that cannot be saved does not stop the others, and is not left unsaid: the user is told it stayed
    // open and the lists are reloaded to show it.
    void shouldGoOnWithTheOtherSubtasksWhenOneFails()
    {
        m_animation = false;
        m_service->failing = {u"c1"_qs};
        QSignalSpy failed(m_controller.get(), &CompletionController::saveFailed);
        const ReminderItem parent = item(u"parent"_qs);
        m_controller->toggle(parent);
        QCOMPARE(m_service->saved, (QStringList{u"parent"_qs, u"c3"_qs}));
        QVERIFY(!fileOf(u"c1"_qs).contains("STATUS:COMPLETED"));
        QVERIFY(fileOf(u"c3"_qs).contains("STATUS:COMPLETED"));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().at(1).toString(), u"c1"_qs);
        QCOMPARE(failed.first().at(2).toString(), u"disk full"_qs);
        QCOMPARE(m_reloads, 1);
    }

    void shouldStayCompletedWhenReopeningFails()
    {
        m_service->failing = {u"done"_qs};
        QSignalSpy failed(m_controller.get(), &CompletionController::saveFailed);
        const ReminderItem done = item(u"done"_qs);
        m_controller->toggle(done);
        QCOMPARE(failed.size(), 1);
        QVERIFY(done.reminder->isCompleted());
        QCOMPARE(m_reloads, 1);
    }

    void shouldCompleteTheReminderAsTheFileHoldsItWhenWriting_data()
    {
        QTest::addColumn<bool>("animation");
        QTest::newRow("at once, changed before the click") << false;
        QTest::newRow("after the delay, changed while it waits") << true;
    }

    void shouldCompleteTheReminderAsTheFileHoldsItWhenWriting()
    {
        QFETCH(bool, animation);
        m_animation = animation;
        const QByteArray head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VTODO\r\n"
                                "UID:standup\r\nDTSTAMP:20260101T000000Z\r\nLAST-MODIFIED:20260101T000000Z\r\nRRULE:FREQ=WEEKLY\r\n";
        const QByteArray tail = "END:VTODO\r\nEND:VCALENDAR\r\n";
        writeReminderFile(m_store->root(), u"work"_qs, u"standup.ics"_qs,
                          head + "SUMMARY:Standup\r\nDTSTART:20260313T080000Z\r\nDUE:20260313T080000Z\r\n" + tail);
        const ReminderItem shown = item(u"standup"_qs);
        // Another program moves it to 10 (9 in UTC) without a new modification date.
        const auto moveIt = [&] {
            replaceReminderFile(m_store->root(), u"work"_qs, u"standup.ics"_qs,
                                head + "SUMMARY:Standup (moved to 10)\r\nDTSTART:20260313T090000Z\r\n"
                                       "DUE:20260313T090000Z\r\nDESCRIPTION:Room 4\r\n" + tail);
        };
        if (!animation)
            moveIt();
        m_controller->toggle(shown);
        if (animation) {
            moveIt();
            advance(CompletionController::delayMilliseconds);
            QTRY_VERIFY(!m_controller->isPending(key(u"standup"_qs)));
        }
        const QByteArray file = fileOf(u"standup"_qs);
        QVERIFY2(file.contains("SUMMARY:Standup (moved to 10)\r\n"), file.constData());
        QVERIFY2(file.contains("DUE:20260320T090000Z\r\n"), file.constData());
        QVERIFY2(file.contains("DESCRIPTION:Room 4\r\n"), file.constData());
        // The occurrence done is the one the file held.
        const QList<EKReminderPtr> all = fetchAll(m_service->eventStore());
        const auto done = std::find_if(all.cbegin(), all.cend(), [](const EKReminderPtr &r) {
            return r->isCompleted() && r->title() == u"Standup (moved to 10)"_qs;
        });
        QVERIFY(done != all.cend());
        QCOMPARE((*done)->dueDateComponents()->toDateTime(),
                 QDateTime(QDate(2026, 3, 13), QTime(9, 0), QTimeZone::utc()));
    }

    void shouldMoveOnASeriesWithAStartAndNoDueDate_data()
    {
        QTest::addColumn<bool>("animation");
        QTest::newRow("at once") << false;
        QTest::newRow("after the delay") << true;
    }

    // Calendar clients write repeating tasks with a start and no due date. A click completes the occurrence it stands
    // at (a completed copy of it) and moves the series on to its next date; the series itself stays open.
    void shouldMoveOnASeriesWithAStartAndNoDueDate()
    {
        QFETCH(bool, animation);
        m_animation = animation;
        m_store->add(u"work"_qs, "water", "DTSTART;VALUE=DATE:20260309|RRULE:FREQ=WEEKLY;BYDAY=MO");
        m_controller->toggle(item(u"water"_qs));
        if (animation) {
            advance(CompletionController::delayMilliseconds);
            QTRY_VERIFY(!m_controller->isPending(key(u"water"_qs)));
        }
        const QByteArray file = fileOf(u"water"_qs);
        QVERIFY2(file.contains("\r\nDTSTART;VALUE=DATE:20260316\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\n"), file.constData());
        QVERIFY2(!file.contains("COMPLETED") && !file.contains("PERCENT-COMPLETE"), file.constData());
        QList<EKReminderPtr> copies = fetchAll(m_service->eventStore());
        copies.removeIf([](const EKReminderPtr &r) { return r->title() != u"water"_qs || !r->isCompleted(); });
        QCOMPARE(copies.size(), 1);
        QVERIFY(copies.first()->calendarItemIdentifier() != u"water"_qs);
        QVERIFY(!copies.first()->hasRecurrenceRules());
        QCOMPARE(copies.first()->startDateComponents()->date(), QDate(2026, 3, 9));
    }

private:
    // The controller keeps its state by the row's key, that of the reminder's file.
    QString key(const QString &id) { return item(id).rowKey(); }

    ReminderItem item(const QString &id)
    {
        const QList<ReminderItem> items = RemindersService::buildReminderItems(fetchAll(m_service->eventStore()));
        for (const ReminderItem &candidate : items) {
            if (candidate.id == id)
                return candidate;
        }
        qFatal("no reminder %s", qPrintable(id));
    }

    QByteArray fileOf(const QString &id) const
    {
        return readReminderFile(m_store->root() + u"/work/"_qs + id + u".ics"_qs);
    }

    void advance(qint64 milliseconds)
    {
        m_store->clock().advance(milliseconds);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<FlakyService> m_service;
    std::unique_ptr<CompletionController> m_controller;
    bool m_animation = true;
    QStringList m_removed;
    QStringList m_removedSubtasks;
    int m_reloads = 0;
};

NVL_TEST_MAIN(CompletionControllerTest)
#include "tst_completioncontroller.moc"
