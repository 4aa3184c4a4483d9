#include "FakeMenuBar.h"
#include "NvlTest.h"
#include "StoreServiceFixture.h"
#include "data/MenuBarPreviewService.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "platform/foundation/DayChangeNotifier.h"
#include "platform/foundation/NotificationCenter.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>

Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

// At 12:00 on 10 March 2026 in Berlin.
void fillStore(StoreFixture &store)
{
    store.addList(u"home"_qs, "Home");
    store.addList(u"work"_qs, "Work");
    store.add(u"home"_qs, "milk", "DUE:20260310T090000Z|CATEGORIES:Shop");   // overdue since 10:00
    store.add(u"home"_qs, "call", "DUE:20260310T113000Z");                  // 12:30
    store.add(u"home"_qs, "tomorrow", "DUE:20260311T090000Z");
    store.add(u"home"_qs, "p", "CATEGORIES:Work");
    store.add(u"home"_qs, "p1", "RELATED-TO:p");
    store.add(u"work"_qs, "report", "CATEGORIES:work");
    store.add(u"work"_qs, "old", "STATUS:COMPLETED|CATEGORIES:Archive");
}

QStringList topLevel(const RemindersData &data)
{
    QStringList result;
    for (const CalendarReminderList &list : data.filteredCalendarReminderLists())
        result << list.id + u": " + tree(list.reminders).join(u',');
    return result;
}

QStringList calendarIds(const RemindersData &data)
{
    QStringList result;
    for (const EKCalendarPtr &calendar : data.availableCalendars())
        result << calendar->calendarIdentifier();
    return result;
}

QStringList tagSections(const RemindersData &data)
{
    QStringList result;
    for (const TagReminderList &list : data.filteredTagReminderLists())
        result << list.tag.name + u": " + tree(list.reminders).join(u',');
    return result;
}

// The real service over the fixture's store, counting the upcoming fetches by interval.
class CountingService : public RemindersService
{
public:
    using RemindersService::RemindersService;
    void getUpcomingReminders(ReminderInterval interval, const std::optional<QStringList> &identifiers,
                              Completion<QList<ReminderItem>> completion) override
    {
        ++upcomingFetches[interval];
        RemindersService::getUpcomingReminders(interval, identifiers, std::move(completion));
    }
    // While held, the answers for the list sections wait (a reload that takes long).
    void getCalendarReminderLists(const QStringList &identifiers,
                                  Completion<QList<CalendarReminderList>> completion) override
    {
        if (!holdLists) {
            RemindersService::getCalendarReminderLists(identifiers, std::move(completion));
            return;
        }
        heldLists.append([this, identifiers, completion] {
            RemindersService::getCalendarReminderLists(identifiers, completion);
        });
    }
    QHash<ReminderInterval, int> upcomingFetches;
    bool holdLists = false;
    QList<std::function<void()>> heldLists;
};

} // namespace

class RemindersDataTest : public QObject, private StoreServiceFixture<CountingService>
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(resetStore(fillStore));
        m_menuBar = FakeMenuBar();
    }

    void cleanup()
    {
        m_data.reset();
        clearStore();
    }

    void shouldChooseEveryListAndTheDefaultListOnFirstStart()
    {
        make();
        QCOMPARE(m_data->calendarIdentifiersFilter(), (QStringList{u"home"_qs, u"work"_qs}));
        QVERIFY(m_data->tagsFilter().isEmpty());
        QCOMPARE(m_data->calendarForSaving()->calendarIdentifier(), u"home"_qs);
        QCOMPARE(UserPreferences::shared().storedCalendarIdentifiersFilter(), (QStringList{u"home"_qs, u"work"_qs}));
        QCOMPARE(UserPreferences::shared().storedTagsFilter(), QStringList());
        QCOMPARE(topLevel(*m_data), (QStringList{u"home: milk,call,tomorrow,p(p1)"_qs, u"work: report"_qs}));
        QCOMPARE(names(m_data->availableTags()), (QStringList{u"Archive"_qs, u"Shop"_qs, u"Work"_qs}));
        QCOMPARE(ids(m_data->upcomingReminders()), (QStringList{u"milk"_qs, u"call"_qs}));
        QCOMPARE(m_menuBar.count, 2);
        QCOMPARE(m_menuBar.calls.last(), u"title"_qs);
    }

    void shouldKeepStoredChoices()
    {
        UserPreferences::shared().storeCalendarIdentifiersFilter({});
        UserPreferences::shared().storeTagsFilter({u"WORK"_qs});
        UserPreferences::shared().storeCalendarIdentifierForSaving(u"work"_qs);
        make();
        QVERIFY(m_data->calendarIdentifiersFilter().isEmpty());
        QVERIFY(m_data->filteredCalendarReminderLists().isEmpty());
        QCOMPARE(m_data->tagsFilter(), QList<Tag>{Tag(u"work"_qs, u"WORK"_qs)});
        QCOMPARE(m_data->tagsFilter().first().name, u"WORK"_qs);
        QCOMPARE(UserPreferences::shared().storedTagsFilter(), QStringList{u"WORK"_qs});
        QCOMPARE(tagSections(*m_data), (QStringList{u"WORK: p,report"_qs}));   // p1 does not carry the tag
        QCOMPARE(m_data->calendarForSaving()->calendarIdentifier(), u"work"_qs);
    }

    void shouldFallBackToTheDefaultListForNewReminders()
    {
        UserPreferences::shared().storeCalendarIdentifierForSaving(u"gone"_qs);
        make();
        QCOMPARE(m_data->calendarForSaving()->calendarIdentifier(), u"home"_qs);

        m_data->setCalendarForSaving(m_service->eventStore().calendarWithIdentifier(u"work"_qs));
        QCOMPARE(UserPreferences::shared().storedCalendarIdentifierForSaving(), u"work"_qs);
        QDir(m_store->root() + u"/work"_qs).removeRecursively();
        QVERIFY(waitForReload());
        QCOMPARE(m_data->calendarForSaving()->calendarIdentifier(), u"home"_qs);
        m_data->setCalendarForSaving(nullptr);
        QCOMPARE(UserPreferences::shared().storedCalendarIdentifierForSaving(), std::nullopt);
    }

    // Made while the store had no list, the store offers one for new reminders as soon as there is one: else every
    // new reminder would ask for a list until the next start.
    void shouldOfferAListForNewRemindersOnceThereIsOne_data()
    {
        QTest::addColumn<bool>("folderAway");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the first list made by hand") << false << u"groceries"_qs;
        QTest::newRow("the remembered list back with its folder") << true << u"work"_qs;
    }
    void shouldOfferAListForNewRemindersOnceThereIsOne()
    {
        QFETCH(bool, folderAway);
        QFETCH(QString, expected);
        const QString root = m_store->root();
        if (folderAway) {
            UserPreferences::shared().storeCalendarIdentifierForSaving(u"work"_qs);
            QVERIFY(QDir().rename(root, root + u".away"_qs));
        } else {
            for (const QString &list : {u"home"_qs, u"work"_qs})
                QVERIFY(QDir(root + u'/' + list).removeRecursively());
        }
        make();
        QVERIFY(!m_data->calendarForSaving());

        if (folderAway)
            QVERIFY(QDir().rename(root + u".away"_qs, root));
        else
            m_store->addList(u"groceries"_qs, "Groceries");
        QVERIFY(waitForReload([] { NotificationCenter::defaultCenter().post(remindersDataShouldUpdate()); }));
        QVERIFY(m_data->calendarForSaving());
        QCOMPARE(m_data->calendarForSaving()->calendarIdentifier(), expected);
        QCOMPARE(UserPreferences::shared().storedCalendarIdentifierForSaving(), expected);
    }

    // A first start in a store without lists stores no choice of lists: the first list made, and what is typed into
    // it, shows as soon as it appears. A filter the user emptied stays empty, and a list made after the first ones is
    // the user's to choose, as usual.
    void shouldChooseTheFirstListsOfAStoreThatHadNone_data()
    {
        QTest::addColumn<std::optional<QStringList>>("stored");
        QTest::addColumn<QStringList>("first");
        QTest::newRow("nothing stored") << std::optional<QStringList>() << QStringList{u"groceries"_qs};
        QTest::newRow("emptied by the user") << std::optional(QStringList()) << QStringList();
    }
    void shouldChooseTheFirstListsOfAStoreThatHadNone()
    {
        QFETCH(std::optional<QStringList>, stored);
        QFETCH(QStringList, first);
        for (const QString &list : {u"home"_qs, u"work"_qs})
            QVERIFY(QDir(m_store->root() + u'/' + list).removeRecursively());
        if (stored)
            UserPreferences::shared().storeCalendarIdentifiersFilter(*stored);
        make();
        QVERIFY(m_data->calendarIdentifiersFilter().isEmpty());

        m_store->addList(u"groceries"_qs, "Groceries");
        m_store->add(u"groceries"_qs, "bread");
        QTRY_COMPARE_WITH_TIMEOUT(m_data->availableCalendars().size(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_data->calendarIdentifiersFilter(), first, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(topLevel(*m_data), first.isEmpty() ? QStringList() : QStringList{u"groceries: bread"_qs},
                                  5000);
        QCOMPARE(UserPreferences::shared().storedCalendarIdentifiersFilter(), first);

        m_store->addList(u"books"_qs, "Books");
        QTRY_COMPARE_WITH_TIMEOUT(m_data->availableCalendars().size(), 2, 5000);
        QVERIFY(waitForReload([] { NotificationCenter::defaultCenter().post(remindersDataShouldUpdate()); }));
        QCOMPARE(m_data->calendarIdentifiersFilter(), first);
    }

    // A choice of lists that emptied as its lists went away (removed by hand, not unticked) is that of a store
    // without lists: the lists that come next are chosen, also after a start, and a list left out before stays out.
    void shouldChooseTheListsThatComeAfterTheChosenOnesWentAway_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<bool>("restarted");
        QTest::addColumn<QStringList>("expected");
        const QStringList both{u"home"_qs, u"work"_qs};
        QTest::newRow("every list removed") << both << both << false << QStringList{u"groceries"_qs};
        QTest::newRow("every list removed, then a start") << both << both << true << QStringList{u"groceries"_qs};
        QTest::newRow("the one chosen list removed")
            << QStringList{u"work"_qs} << QStringList{u"work"_qs} << false << QStringList{u"groceries"_qs};
        QTest::newRow("one of two chosen lists removed") << both << QStringList{u"work"_qs} << false
                                                         << QStringList{u"home"_qs};
    }
    void shouldChooseTheListsThatComeAfterTheChosenOnesWentAway()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, removed);
        QFETCH(bool, restarted);
        QFETCH(QStringList, expected);
        UserPreferences::shared().storeCalendarIdentifiersFilter(chosen);
        make();
        for (const QString &list : std::as_const(removed))
            QVERIFY(QDir(m_store->root() + u'/' + list).removeRecursively());
        QVERIFY(waitForReload([] { NotificationCenter::defaultCenter().post(remindersDataShouldUpdate()); }));
        if (restarted) {
            m_data.reset();
            m_service = std::make_unique<CountingService>(std::make_unique<EKEventStore>(m_store->root()));
        }
        m_store->addList(u"groceries"_qs, "Groceries");
        m_store->add(u"groceries"_qs, "bread");
        if (restarted)
            make();
        QTRY_VERIFY_WITH_TIMEOUT(m_data->availableCalendars().size() == 3 - removed.size(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_data->calendarIdentifiersFilter(), expected, 5000);
        QCOMPARE(UserPreferences::shared().storedCalendarIdentifiersFilter(), expected);
        if (expected.contains(u"groceries"_qs))
            QTRY_VERIFY_WITH_TIMEOUT(topLevel(*m_data).contains(u"groceries: bread"_qs), 5000);

        // The lists after those are the user's to choose, as usual.
        m_store->addList(u"books"_qs, "Books");
        QTRY_VERIFY_WITH_TIMEOUT(m_data->availableCalendars().size() == 4 - removed.size(), 5000);
        QVERIFY(waitForReload([] { NotificationCenter::defaultCenter().post(remindersDataShouldUpdate()); }));
        QCOMPARE(m_data->calendarIdentifiersFilter(), expected);
    }

    // The program made the store with its one list: the lists a first sync brings show as they come, also those
    // that come while it does not run, until the user chooses lists in the filter.
    void shouldChooseTheListsAFirstSyncBringsIntoAStoreItMade()
    {
        const QString root = m_store->root() + u"/made"_qs;
        auto store = std::make_unique<EKEventStore>(root);
        bool granted = false;
        store->requestFullAccessToReminders([&granted](bool ok, const QString &) { granted = ok; });
        QTRY_VERIFY(granted);
        m_service = std::make_unique<CountingService>(std::move(store));
        make();
        QCOMPARE(m_data->calendarIdentifiersFilter(), QStringList{u"reminders"_qs});

        const auto sync = [&root](const QString &list, const QByteArray &title) {
            QVERIFY(QDir().mkpath(root + u'/' + list));
            writeReminderFile(root, list, list + u"-1.ics"_qs,
                              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:" + list.toUtf8()
                                  + "-1\r\nSUMMARY:from the server\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
            QFile name(root + u'/' + list + u"/displayname"_qs);
            QVERIFY(name.open(QIODevice::WriteOnly) && name.write(title) == title.size());
        };
        // The lists come in the order the sync makes them, after the one the program made.
        const auto chosen = [this] {
            QStringList lists = m_data->calendarIdentifiersFilter();
            std::sort(lists.begin() + 1, lists.end());
            return lists;
        };
        sync(u"work"_qs, "Work");
        sync(u"garage"_qs, "Garage");
        QTRY_COMPARE_WITH_TIMEOUT(chosen(), (QStringList{u"reminders"_qs, u"garage"_qs, u"work"_qs}), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(topLevel(*m_data).size(), 3, 5000);

        // A sync while the program does not run.
        m_data.reset();
        sync(u"books"_qs, "Books");
        m_service = std::make_unique<CountingService>(std::make_unique<EKEventStore>(root));
        make();
        QTRY_COMPARE_WITH_TIMEOUT(chosen(), (QStringList{u"reminders"_qs, u"books"_qs, u"garage"_qs, u"work"_qs}), 5000);

        // Once the user has chosen, a list that comes is the user's to choose.
        m_data->setCalendarIdentifiersFilter({u"work"_qs});
        sync(u"films"_qs, "Films");
        QTRY_COMPARE_WITH_TIMEOUT(m_data->availableCalendars().size(), 5, 5000);
        QVERIFY(waitForReload([] { NotificationCenter::defaultCenter().post(remindersDataShouldUpdate()); }));
        QCOMPARE(m_data->calendarIdentifiersFilter(), QStringList{u"work"_qs});
        QCOMPARE(UserPreferences::shared().storedCalendarIdentifiersFilter(), QStringList{u"work"_qs});
        m_data.reset();
        m_service = std::make_unique<CountingService>(std::make_unique<EKEventStore>(root));
        make();
        QCOMPARE(m_data->calendarIdentifiersFilter(), QStringList{u"work"_qs});
    }

    // Every chosen list goes away while a list the user left out stays: the left-out list stays out and the list
    // made next is chosen, whether each happened while the program ran or while it was stopped, with or without a
    // start in between. A settings file of the last version does not tell which lists were left out: every list
    // found at its first start counts as such.
    void shouldChooseOnlyTheListMadeAfterTheChosenOnesWentAway_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("olderSettings");
        QTest::newRow("removed while running") << u"remove make"_qs << false;
        QTest::newRow("removed while running, then a start") << u"remove stop start make"_qs << false;
        QTest::newRow("removed while stopped") << u"stop remove start make"_qs << false;
        QTest::newRow("made while stopped") << u"remove stop make start"_qs << false;
        QTest::newRow("removed and made while stopped") << u"stop remove make start"_qs << false;
        QTest::newRow("older settings, removed while stopped") << u"remove start make"_qs << true;
    }
    void shouldChooseOnlyTheListMadeAfterTheChosenOnesWentAway()
    {
        QFETCH(QString, steps);
        QFETCH(bool, olderSettings);
        // Home and Work, the user shows Work only.
        UserPreferences::shared().storeCalendarIdentifiersFilter({u"work"_qs});
        bool running = !olderSettings;
        if (running)
            make();
        QStringList lists{u"home"_qs, u"work"_qs};
        for (const QString &step : steps.split(u' ')) {
            if (step == u"stop") {
                stop();
                running = false;
                continue;
            }
            if (step == u"start") {
                start();
                running = true;
            } else if (step == u"remove") {
                QVERIFY(QDir(m_store->root() + u"/work"_qs).removeRecursively());
                lists.removeOne(u"work"_qs);
            } else {
                m_store->addList(u"groceries"_qs, "Groceries");
                m_store->add(u"groceries"_qs, "bread");
                lists.insert(0, u"groceries"_qs);
            }
            if (!running)
                continue;
            QTRY_COMPARE_WITH_TIMEOUT(listsReloaded(), lists, 5000);
            const QStringList expected = lists.contains(u"groceries"_qs) ? QStringList{u"groceries"_qs} : QStringList();
            QCOMPARE(m_data->calendarIdentifiersFilter(), expected);
            QCOMPARE(UserPreferences::shared().storedCalendarIdentifiersFilter(), expected);
        }
        QTRY_COMPARE_WITH_TIMEOUT(topLevel(*m_data), QStringList{u"groceries: bread"_qs}, 5000);

        // Chosen, the list stays so over a start; Home stays out.
        stop();
        start();
        QCOMPARE(m_data->calendarIdentifiersFilter(), QStringList{u"groceries"_qs});
    }

    // Random runs of lists made and removed, choices of lists and starts (with lists made and removed while the
    // program is stopped) against the rule, which knows of no start: a list the user left out is never chosen, and
    // when every chosen list has gone the lists that appear next are.
    void shouldFollowTheListRuleOverRandomChangesAndStarts_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 6; ++seed)
            QTest::addRow("seed %u", seed) << seed;
    }
    void shouldFollowTheListRuleOverRandomChangesAndStarts()
    {
        QFETCH(quint32, seed);
        // What the rule chooses of the store's lists, each time a reload finds them (in the store's order).
        struct ListRule
        {
            QStringList chosen{u"home"_qs, u"work"_qs};
            QStringList seen = chosen;
            bool waitsForNextLists = false;

            void found(const QStringList &lists)
            {
                if (lists.isEmpty())   // the store answers with no lists: nothing was deleted
                    return;
                QStringList kept;
                for (const QString &list : std::as_const(chosen))
                    if (lists.contains(list))
                        kept << list;
                waitsForNextLists = waitsForNextLists || (kept.isEmpty() && !chosen.isEmpty());
                if (waitsForNextLists) {
                    for (const QString &list : lists)
                        if (!seen.contains(list) && !kept.contains(list)) {
                            kept << list;
                            waitsForNextLists = false;
                        }
                }
                chosen = kept;
                seen = lists;
            }
        } rule;

        QRandomGenerator random(seed);
        // Titles sort as the identifiers do, so the store's order is the sorted identifiers.
        const QStringList pool{u"a"_qs, u"b"_qs, u"c"_qs, u"home"_qs, u"work"_qs};
        QStringList present{u"home"_qs, u"work"_qs};
        const auto pick = [&random](const QStringList &lists) { return lists.at(random.bounded(int(lists.size()))); };
        // Half of the changes remove a chosen list, for the chosen ones to go away often.
        const auto changeStore = [&] {
            const QString list = !rule.chosen.isEmpty() && random.bounded(2) ? pick(rule.chosen) : pick(pool);
            if (present.contains(list)) {
                QVERIFY(QDir(m_store->root() + u'/' + list).removeRecursively());
                present.removeOne(list);
            } else {
                m_store->addList(list, list.toUtf8().toUpper());
                present.append(list);
                present.sort();
            }
        };
        QStringList history;
        make();
        for (int step = 0; step < 30; ++step) {
            const int what = int(random.bounded(10));
            if (what < 2) {
                // One list in three, in the order the user ticks them.
                QStringList choice;
                for (const QString &list : std::as_const(present))
                    if (random.bounded(3) == 0)
                        choice.insert(int(random.bounded(int(choice.size()) + 1)), list);
                history << u"choose "_qs + choice.join(u',');
                m_data->setCalendarIdentifiersFilter(choice);
                rule.chosen = choice;
                rule.waitsForNextLists = false;
            } else if (what < 5) {
                stop();
                for (int change = int(random.bounded(1, 3)); change > 0; --change)
                    changeStore();
                history << u"start with "_qs + present.join(u',');
                start();
            } else {
                changeStore();
                history << u"store "_qs + present.join(u',');
            }
            QTRY_COMPARE_WITH_TIMEOUT(listsReloaded(), present, 5000);
            rule.found(present);
            QVERIFY2(m_data->calendarIdentifiersFilter() == rule.chosen,
                     qPrintable(history.join(u"; "_qs) + u" -> "_qs + m_data->calendarIdentifiersFilter().join(u',')
                                + u" where the rule chooses "_qs + rule.chosen.join(u',')));
        }
    }

    // A new reminder saved in a list the chosen lists leave out is said to be there until the popover closes, the
    // user chooses lists, or the next new reminder is saved; one saved in a shown list says nothing.
    void shouldSayWhereANewReminderWentThatNothingShows()
    {
        UserPreferences::shared().storeCalendarIdentifiersFilter({u"home"_qs});
        make();
        EKEventStore &store = m_service->eventStore();
        const EKCalendarPtr home = store.calendarWithIdentifier(u"home"_qs);
        const EKCalendarPtr work = store.calendarWithIdentifier(u"work"_qs);
        QSignalSpy notes(m_data.get(), &RemindersData::savedOutOfSightChanged);

        m_data->newReminderSaved(work);
        QCOMPARE(m_data->calendarForSaving(), work);
        QCOMPARE(UserPreferences::shared().storedCalendarIdentifierForSaving(), u"work"_qs);
        QCOMPARE(m_data->savedOutOfSight(), work);
        m_data->newReminderSaved(home);
        QCOMPARE(m_data->savedOutOfSight(), nullptr);
        m_data->newReminderSaved(work);
        m_data->clearSavedOutOfSight();
        QCOMPARE(m_data->savedOutOfSight(), nullptr);
        m_data->newReminderSaved(work);
        m_data->setCalendarIdentifiersFilter({});
        QCOMPARE(m_data->savedOutOfSight(), nullptr);
        QCOMPARE(notes.count(), 6);
    }

    // The reload asked for (the tray menu's Reload Reminders) reads what the store's path holds now: here another
    // folder put in the place of the one that was read, as a drive mounted over it does, without a word to the
    // folder that was watched. The new folder's changes are followed from then on.
    void shouldReadTheStoreAtItsPathAgainWhenAReloadIsAsked()
    {
        QTemporaryDir outer;
        const QString parent = outer.path() + u"/drive"_qs;
        const QString root = parent + u"/store"_qs;
        QVERIFY(QDir().mkpath(root + u"/home"_qs));
        writeReminderFile(root, u"home"_qs, u"old.ics"_qs,
                          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:old\r\nSUMMARY:old\r\nEND:VTODO\r\n"
                          "END:VCALENDAR\r\n");
        m_service = std::make_unique<CountingService>(std::make_unique<EKEventStore>(root));
        make();
        QCOMPARE(topLevel(*m_data), QStringList{u"home: old"_qs});

        QVERIFY(QDir().rename(parent, parent + u".hidden"_qs));
        QVERIFY(QDir().mkpath(root + u"/trips"_qs));
        const auto write = [&root](const QByteArray &uid) {
            writeReminderFile(root, u"trips"_qs, QString::fromLatin1(uid) + u".ics"_qs,
                              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:" + uid + "\r\nSUMMARY:" + uid
                                  + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        };
        write("passport");
        QVERIFY(waitForReload([] { NotificationCenter::defaultCenter().post(remindersDataShouldUpdate()); }));
        QCOMPARE(m_data->availableCalendars().size(), 1);
        QCOMPARE(m_data->availableCalendars().first()->calendarIdentifier(), u"trips"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(topLevel(*m_data), QStringList{u"trips: passport"_qs}, 5000);

        write("tickets");
        QTRY_COMPARE_WITH_TIMEOUT(topLevel(*m_data), QStringList{u"trips: passport,tickets"_qs}, 5000);
    }

    void shouldReloadAfterAChangeOnDisk()
    {
        make();
        QSignalSpy reloads(m_data.get(), &RemindersData::updateFinished);
        m_store->add(u"work"_qs, "written", "DUE:20260310T080000Z|CATEGORIES:New");
        QVERIFY(reloads.wait(5000));
        QCOMPARE(topLevel(*m_data).last(), u"work: written,report"_qs);
        QVERIFY(ids(m_data->upcomingReminders()).contains(u"written"_qs));
        QVERIFY(names(m_data->availableTags()).contains(u"New"_qs));
        QCOMPARE(m_menuBar.count, 3);
    }

    void shouldShowAReminderRewrittenWithTheSameStamps()
    {
        make();
        QSignalSpy lists(m_data.get(), &RemindersData::filteredCalendarReminderListsChanged);
        QSignalSpy upcoming(m_data.get(), &RemindersData::upcomingRemindersChanged);
        // Another program renames "call" and leaves its time stamps as they were.
        writeReminderFile(m_store->root(), u"home"_qs, u"call.ics"_qs,
                          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\nUID:call\r\n"
                          "SUMMARY:call Anna\r\nDTSTAMP:20260101T000000Z\r\nDUE:20260310T113000Z\r\n"
                          "END:VTODO\r\nEND:VCALENDAR\r\n");
        QVERIFY(waitForReload());
        QCOMPARE(m_data->upcomingReminders().at(1).reminder->title(), u"call Anna"_qs);
        QCOMPARE(m_data->filteredCalendarReminderLists().first().reminders.at(1).reminder->title(), u"call Anna"_qs);
        QCOMPARE(lists.count(), 1);
        QCOMPARE(upcoming.count(), 1);
        // A reload that finds nothing new tells the views nothing.
        QVERIFY(waitForReload([] { NotificationCenter::defaultCenter().post(remindersDataShouldUpdate()); }));
        QCOMPARE(lists.count(), 1);
        QCOMPARE(upcoming.count(), 1);
    }

    void shouldFoldABurstOfNotificationsIntoOneReload()
    {
        make();
        QSignalSpy reloads(m_data.get(), &RemindersData::updateFinished);
        NotificationCenter &center = NotificationCenter::defaultCenter();
        center.post(remindersDataShouldUpdate());
        center.post(QString::fromLatin1(DayChangeNotifier::notificationName));
        center.post(QString::fromLatin1(EKEventStore::changedNotificationName));
        QVERIFY(reloads.wait(5000));
        settle();
        QCOMPARE(reloads.count(), 1);
    }

    // A sync that writes for a long time (here a file every 45 ms) shows while it writes, not only once it stops: a
    // steady stream of changes must not hold every reload back.
    void shouldFollowAStreamOfWritesWhileItLasts()
    {
        make();
        int written = 0;
        QTimer writer;
        writer.setInterval(45);
        connect(&writer, &QTimer::timeout, this, [this, &written, &writer] {
            m_store->add(u"work"_qs, "synced" + QByteArray::number(written++));
            if (written == 300)
                writer.stop();
        });
        const auto shown = [this] {
            return int(ids(m_data->filteredCalendarReminderLists().last().reminders).filter(u"synced"_qs).size());
        };
        writer.start();
        QTRY_VERIFY_WITH_TIMEOUT(shown() > 0, 20000);
        QVERIFY2(writer.isActive(), "nothing showed until the writes stopped");
        const int first = shown();
        QTRY_VERIFY_WITH_TIMEOUT(shown() > first, 20000);
        QVERIFY2(writer.isActive(), "nothing more showed until the writes stopped");
        writer.stop();
        QTRY_COMPARE_WITH_TIMEOUT(shown(), written, 5000);
    }

    void shouldReloadAtOnceWhenTheListFilterChanges()
    {
        make();
        QSignalSpy reloads(m_data.get(), &RemindersData::updateFinished);
        QSignalSpy filterChanges(m_data.get(), &RemindersData::calendarIdentifiersFilterChanged);
        m_data->setCalendarIdentifiersFilter({u"work"_qs});
        QCOMPARE(UserPreferences::shared().storedCalendarIdentifiersFilter(), QStringList{u"work"_qs});
        QVERIFY(reloads.wait(5000));
        QCOMPARE(topLevel(*m_data), QStringList{u"work: report"_qs});

        // The reload wrote the same filter back: no further reload, no further signal.
        settle();
        QCOMPARE(reloads.count(), 1);
        QCOMPARE(filterChanges.count(), 1);
    }

    void shouldDropADeletedListAndNotAddANewOne()
    {
        make();
        QSignalSpy filterChanges(m_data.get(), &RemindersData::calendarIdentifiersFilterChanged);
        QDir(m_store->root() + u"/work"_qs).removeRecursively();
        m_store->addList(u"fresh"_qs, "Fresh");
        // The reload that drops the list changes the filter, which reloads again; the first one yields to it.
        QVERIFY(waitForReload());
        QCOMPARE(filterChanges.count(), 1);
        QCOMPARE(m_data->calendarIdentifiersFilter(), QStringList{u"home"_qs});
        QCOMPARE(UserPreferences::shared().storedCalendarIdentifiersFilter(), QStringList{u"home"_qs});
        QCOMPARE(topLevel(*m_data), QStringList{u"home: milk,call,tomorrow,p(p1)"_qs});
        QCOMPARE(m_data->availableCalendars().size(), 2);
        QCOMPARE(m_data->availableCalendars().first()->calendarIdentifier(), u"fresh"_qs);
    }

    // A store without lists for a while (an unmounted disk, a sync tool re-creating folders) deleted nothing.
    void shouldKeepTheChoicesWhenTheStoreAnswersWithNoLists_data()
    {
        QTest::addColumn<bool>("folderGone");
        QTest::newRow("folder gone") << true;
        QTest::newRow("folder empty") << false;
    }

    void shouldKeepTheChoicesWhenTheStoreAnswersWithNoLists()
    {
        QFETCH(bool, folderGone);
        UserPreferences::shared().storeTagsFilter({u"Shop"_qs});
        make();
        if (folderGone)
            QVERIFY(QDir(m_store->root()).removeRecursively());
        else
            for (const QString &list : {u"home"_qs, u"work"_qs})
                QVERIFY(QDir(m_store->root() + u'/' + list).removeRecursively());
        QVERIFY(waitForReload([this] { NotificationCenter::defaultCenter().post(remindersDataShouldUpdate()); }));
        QVERIFY(m_data->availableCalendars().isEmpty());
        QVERIFY(m_data->availableTags().isEmpty());
        QCOMPARE(m_data->calendarIdentifiersFilter(), (QStringList{u"home"_qs, u"work"_qs}));
        QCOMPARE(names(m_data->tagsFilter()), QStringList{u"Shop"_qs});
        QCOMPARE(UserPreferences::shared().storedTagsFilter(), QStringList{u"Shop"_qs});
    }

    // The reload tells why the store answers with nothing: which folder, and what is wrong with it.
    void shouldTellWhyTheStoreCannotBeUsed()
    {
        make();
        QCOMPARE(m_data->storeProblem(), std::nullopt);
        QSignalSpy problems(m_data.get(), &RemindersData::storeProblemChanged);
        const QString root = m_store->root();
        QVERIFY(QDir().rename(root, root + u".away"_qs));
        QVERIFY(waitForReload([this] { NotificationCenter::defaultCenter().post(remindersDataShouldUpdate()); }));
        QCOMPARE(m_data->storeProblem().value_or(FolderProblem()).kind, FolderProblem::Kind::missing);
        QCOMPARE(m_data->storeProblem().value_or(FolderProblem()).path, root);
        QVERIFY(m_data->availableCalendars().isEmpty());

        QFile file(root);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(waitForReload([this] { NotificationCenter::defaultCenter().post(remindersDataShouldUpdate()); }));
        QCOMPARE(m_data->storeProblem().value_or(FolderProblem()).kind, FolderProblem::Kind::notAFolder);

        QVERIFY(QFile::remove(root));
        QVERIFY(QDir().rename(root + u".away"_qs, root));
        QVERIFY(waitForReload([this] { m_data->update(); }));
        QCOMPARE(m_data->storeProblem(), std::nullopt);
        QCOMPARE(m_data->availableCalendars().size(), 2);
        QCOMPARE(problems.size(), 3);
    }

    // The store's folder goes (a drive unmounted) and comes back while the program runs: the lists and the counter
    // follow it on their own, without another program writing a file or the popover being opened.
    void shouldFollowTheStoreFolderThatGoesAndComesBack()
    {
        make();
        QCOMPARE(m_menuBar.count, 2);
        const QString root = m_store->root();
        QVERIFY(QDir().rename(root, root + u".away"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(m_menuBar.count.value_or(-1), 0, 5000);
        QCOMPARE(m_data->storeProblem().value_or(FolderProblem()).kind, FolderProblem::Kind::missing);

        QVERIFY(QDir().rename(root + u".away"_qs, root));
        QTRY_COMPARE_WITH_TIMEOUT(m_menuBar.count.value_or(-1), 2, 5000);
        QCOMPARE(m_data->storeProblem(), std::nullopt);
        QCOMPARE(m_data->availableCalendars().size(), 2);
    }

    void shouldDropAChosenTagNoReminderCarries()
    {
        UserPreferences::shared().storeTagsFilter({u"Shop"_qs, u"WORK"_qs});
        make();
        m_store->remove(u"home"_qs, "milk");
        QVERIFY(waitForReload());
        QCOMPARE(names(m_data->tagsFilter()), QStringList{u"WORK"_qs});
        QCOMPARE(UserPreferences::shared().storedTagsFilter(), QStringList{u"WORK"_qs});
    }

    void shouldReloadOnlyTheTagSectionsForTagChoices()
    {
        make();
        QSignalSpy reloads(m_data.get(), &RemindersData::updateFinished);
        QSignalSpy tagLists(m_data.get(), &RemindersData::filteredTagReminderListsChanged);
        m_data->setTagsFilter({Tag::fromName(u"Shop"_qs)});
        QVERIFY(tagLists.wait(5000));
        QCOMPARE(tagSections(*m_data), QStringList{u"Shop: milk"_qs});
        UserPreferences::shared().setFilterTagRemindersByCalendar(true);
        m_data->setCalendarIdentifiersFilter({u"work"_qs});
        QVERIFY(reloads.wait(5000));
        QCOMPARE(tagSections(*m_data), QStringList{u"Shop: "_qs});
        QCOMPARE(reloads.count(), 1);
    }

    void shouldReloadOnlyTheUpcomingSectionForItsSettings()
    {
        make();
        QSignalSpy reloads(m_data.get(), &RemindersData::updateFinished);
        QSignalSpy upcoming(m_data.get(), &RemindersData::upcomingRemindersChanged);
        UserPreferences::shared().setUpcomingRemindersInterval(ReminderInterval::week);
        QVERIFY(upcoming.wait(5000));
        QCOMPARE(ids(m_data->upcomingReminders()), (QStringList{u"milk"_qs, u"call"_qs, u"tomorrow"_qs}));
        m_data->setCalendarIdentifiersFilter({u"work"_qs});
        QVERIFY(reloads.wait(5000));
        UserPreferences::shared().setFilterUpcomingRemindersByCalendar(true);
        QVERIFY(upcoming.wait(5000));
        QVERIFY(m_data->upcomingReminders().isEmpty());
        QCOMPARE(reloads.count(), 1);
    }

    void shouldReloadEverythingForTheSortingSettings()
    {
        make();
        QVERIFY(waitForReload([] { UserPreferences::shared().setShowRemindersWithDueDateOnTop(false); }));
        QVERIFY(waitForReload([] { UserPreferences::shared().setReminderSortingOrder(NvlSortingOrder::newestFirst); }));
    }

    void shouldPushTheCounter_data()
    {
        QTest::addColumn<NvlMenuBarCounterType>("type");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<int>("count");
        QTest::newRow("disabled") << NvlMenuBarCounterType::disabled << false << -1;
        QTest::newRow("due") << NvlMenuBarCounterType::due << false << 1;
        QTest::newRow("all, subtasks included") << NvlMenuBarCounterType::allReminders << false << 6;
        QTest::newRow("all in the chosen lists") << NvlMenuBarCounterType::allReminders << true << 1;
        QTest::newRow("today in the chosen lists") << NvlMenuBarCounterType::today << true << 0;
    }

    void shouldPushTheCounter()
    {
        QFETCH(NvlMenuBarCounterType, type);
        QFETCH(bool, filtered);
        QFETCH(int, count);
        UserPreferences::shared().storeCalendarIdentifiersFilter({u"work"_qs});
        make();
        m_menuBar.count.reset();
        m_menuBar.calls.clear();
        UserPreferences::shared().setFilterMenuBarContentByCalendar(filtered);
        UserPreferences::shared().setMenuBarCounterType(type);
        QTRY_COMPARE_WITH_TIMEOUT(m_menuBar.count, count, 5000);
        QCOMPARE(m_menuBar.calls.last(), u"title"_qs);
    }

    // The upcoming section and a counter over the same reminders share one fetch per reload.
    void shouldCountTheUpcomingSectionWithoutFetchingItAgain_data()
    {
        QTest::addColumn<NvlMenuBarCounterType>("type");
        QTest::addColumn<bool>("counterFiltered");
        QTest::addColumn<int>("todayFetches");
        QTest::addColumn<int>("count");
        QTest::newRow("same query") << NvlMenuBarCounterType::today << true << 1 << 2;
        QTest::newRow("other lists") << NvlMenuBarCounterType::today << false << 2 << 2;
        QTest::newRow("other interval") << NvlMenuBarCounterType::due << true << 1 << 1;
    }
    void shouldCountTheUpcomingSectionWithoutFetchingItAgain()
    {
        QFETCH(NvlMenuBarCounterType, type);
        QFETCH(bool, counterFiltered);
        QFETCH(int, todayFetches);
        QFETCH(int, count);
        UserPreferences &preferences = UserPreferences::shared();
        preferences.setUpcomingRemindersInterval(ReminderInterval::today);
        preferences.setFilterUpcomingRemindersByCalendar(true);
        preferences.setMenuBarCounterType(type);
        preferences.setFilterMenuBarContentByCalendar(counterFiltered);
        make();
        m_service->upcomingFetches.clear();
        QVERIFY(waitForReload([this] { m_data->update(); }));
        QCOMPARE(m_service->upcomingFetches.value(ReminderInterval::today), todayFetches);
        QCOMPARE(m_data->upcomingReminders().size(), 2);
        QCOMPARE(m_menuBar.count, count);
    }

    void shouldPushThePreview()
    {
        UserPreferences::shared().setMenuBarReminderPreviewEnabled(true);
        UserPreferences::shared().setMenuBarReminderPreviewTimeAhead(NvlMenuBarPreviewTimeAhead::thirtyMinutes);
        make();
        QCOMPARE(m_menuBar.preview, u"30m: call"_qs);
        UserPreferences::shared().setMenuBarReminderPreviewEnabled(false);
        QTRY_COMPARE_WITH_TIMEOUT(m_menuBar.preview, std::nullopt, 5000);
        QVERIFY(!m_data->previewService().timerFireDate());
    }

    void shouldRedrawTheIconAtOnce()
    {
        make();
        m_menuBar.calls.clear();
        UserPreferences::shared().setReminderMenuBarIcon(NvlIcon::bell1);
        UserPreferences::shared().setHideMenuBarIconWhenContentIsShown(true);
        QCOMPARE(m_menuBar.calls, (QStringList{u"icon"_qs, u"icon"_qs}));
    }

    void shouldRollTheUpcomingSectionOverAtMidnight()
    {
        make();
        QCOMPARE(ids(m_data->upcomingReminders()), (QStringList{u"milk"_qs, u"call"_qs}));
        QSignalSpy reloads(m_data.get(), &RemindersData::updateFinished);
        m_store->clock().set(QDateTime(QDate(2026, 3, 11), QTime(0, 0, 1)));
        QVERIFY(reloads.wait(5000));
        QCOMPARE(ids(m_data->upcomingReminders()), (QStringList{u"milk"_qs, u"call"_qs, u"tomorrow"_qs}));
    }

    void shouldSearchAfterTypingPauses()
    {
        make();
        m_data->setShowingSearch(true);
        QTRY_VERIFY_WITH_TIMEOUT(m_data->searchableReminders().has_value(), 5000);
        QCOMPARE(m_data->searchableReminders()->size(), 7);   // completed ones too
        QSignalSpy results(m_data.get(), &RemindersData::searchResultsChanged);
        m_data->setSearchText(u"o"_qs);
        m_data->setSearchText(u"#wor"_qs);
        QVERIFY(results.wait(5000));
        QCOMPARE(results.count(), 1);
        QCOMPARE(ids(*m_data->searchResults()), (QStringList{u"p"_qs, u"report"_qs}));

        m_data->setSearchText(u"  "_qs);
        QVERIFY(results.wait(5000));
        QCOMPARE(m_data->searchResults(), QList<ReminderItem>());
        m_data->setSearchText(QString());
        QVERIFY(results.wait(5000));
        QCOMPARE(m_data->searchResults(), std::nullopt);
    }

    void shouldShowTheProgramsOwnChangesInTheSearchResultsAtOnce()
    {
        searchForL();
        QSignalSpy results(m_data.get(), &RemindersData::searchResultsChanged);

        // Another program's change shows with the reload it brings.
        writeReminderFile(m_store->root(), u"home"_qs, u"call.ics"_qs,
                          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VTODO\r\nUID:call\r\n"
                          "SUMMARY:call Bob\r\nDTSTAMP:20260101T000000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        QVERIFY(waitForReload());
        QCOMPARE(m_data->searchResults()->at(0).reminder->title(), u"call Bob"_qs);

        // The program's own change shows at once, also when saved through another object (as the editor does).
        results.clear();
        const EKReminderPtr copy = m_data->searchResults()->at(0).reminder->detachedCopy();
        copy->setTitle(u"call Anna"_qs);
        QVERIFY(m_service->saveReminder(copy));
        QCOMPARE(results.count(), 1);
        QCOMPARE(m_data->searchResults()->at(0).reminder->title(), u"call Anna"_qs);
        // A save of the result's own object is a change for the views too.
        const EKReminderPtr milk = m_data->searchResults()->at(1).reminder;
        milk->setPriority(1);
        QVERIFY(m_service->saveReminder(milk));
        QCOMPARE(results.count(), 2);

        // A removal leaves the results at once.
        QVERIFY(m_service->removeReminder(milk));
        QCOMPARE(ids(*m_data->searchResults()), (QStringList{u"call"_qs, u"old"_qs}));
        QCOMPARE(m_data->searchableReminders()->size(), 6);
    }

    // The results follow what other programs do to the files (the same file rewritten with the same stamp, one that
    // can no longer be read, one deleted, one added) with the reload each change brings; the search text stays.
    void shouldFollowOtherProgramsInTheSearchResults()
    {
        searchForL();

        m_store->add(u"work"_qs, "old", "STATUS:COMPLETED|DESCRIPTION:kept for later");
        writeReminderFile(m_store->root(), u"home"_qs, u"call.ics"_qs, "BEGIN:VCALENDAR\r\nnot a content line\r\n");
        m_store->remove(u"home"_qs, "milk");
        m_store->add(u"work"_qs, "lamp");
        QTRY_VERIFY_WITH_TIMEOUT(ids(*m_data->searchResults()) == (QStringList{u"old"_qs, u"lamp"_qs}), 5000);
        QCOMPARE(m_data->searchResults()->first().reminder->notes(), u"kept for later"_qs);
        QCOMPARE(m_data->searchText(), u"l"_qs);
        QVERIFY(m_data->showingSearch());
    }

    // The recent reminders and the search results are what the popover shows while they are on: they follow a change
    // of the store without waiting for the reload of the lists, the sections, the counter and the preview.
    void shouldFollowTheStoreInSearchAndRecentBeforeTheListsReload_data()
    {
        QTest::addColumn<bool>("search");
        QTest::newRow("search") << true;
        QTest::newRow("recent") << false;
    }
    void shouldFollowTheStoreInSearchAndRecentBeforeTheListsReload()
    {
        QFETCH(bool, search);
        make();
        if (search) {
            m_data->setShowingSearch(true);
            QTRY_VERIFY_WITH_TIMEOUT(m_data->searchableReminders().has_value(), 5000);
            m_data->setSearchText(u"lamp"_qs);
            QTRY_VERIFY_WITH_TIMEOUT(m_data->searchResults().has_value(), 5000);
        } else {
            m_data->setShowingRecentReminders(true);
            QTRY_VERIFY_WITH_TIMEOUT(m_data->recentReminders().has_value(), 5000);
        }
        m_service->holdLists = true;
        m_store->add(u"work"_qs, "lamp", "LAST-MODIFIED:20260310T105900Z");
        const auto shown = [this, search] {
            const std::optional<QList<ReminderItem>> &items = search ? m_data->searchResults() : m_data->recentReminders();
            return items && !items->isEmpty() && items->first().id == u"lamp";
        };
        // The change shows while the lists' reload is still under way; which of the two starts first is the
        // scheduler's choice (the tags are fetched before the lists are asked for).
        QTRY_VERIFY_WITH_TIMEOUT(shown() && !m_service->heldLists.isEmpty(), 5000);
        m_service->holdLists = false;
        for (const auto &release : std::exchange(m_service->heldLists, {}))
            release();
        QVERIFY(waitForReload([] {}));
    }

    void shouldSwitchBetweenRecentAndSearch()
    {
        make();
        m_data->setShowingRecentReminders(true);
        QTRY_VERIFY_WITH_TIMEOUT(m_data->recentReminders().has_value(), 5000);
        QCOMPARE(m_data->recentReminders()->size(), 7);

        m_data->setShowingSearch(true);
        QVERIFY(!m_data->showingRecentReminders());
        QCOMPARE(m_data->recentReminders(), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(m_data->searchableReminders().has_value(), 5000);
        m_data->setSearchText(u"milk"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_data->searchResults().has_value(), 5000);

        m_data->setShowingRecentReminders(true);
        QVERIFY(!m_data->showingSearch());
        QCOMPARE(m_data->searchText(), QString());
        QCOMPARE(m_data->searchResults(), std::nullopt);
        QCOMPARE(m_data->searchableReminders(), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(m_data->recentReminders().has_value(), 5000);

        // While the recent view is on, each reload fetches it again.
        m_store->add(u"work"_qs, "latest", "LAST-MODIFIED:20260310T105900Z");
        QVERIFY(waitForReload());
        QCOMPARE(m_data->recentReminders()->first().id, u"latest"_qs);
    }

    void shouldRemoveAnItemLocally()
    {
        UserPreferences::shared().storeTagsFilter({u"Work"_qs});
        UserPreferences::shared().setUpcomingRemindersInterval(ReminderInterval::all);
        make();
        m_store->add(u"home"_qs, "p2", "RELATED-TO:p");
        QVERIFY(waitForReload());
        const ReminderItem parent = m_data->filteredCalendarReminderLists().first().reminders.last();
        QCOMPARE(tree({parent}), QStringList{u"p(p1,p2)"_qs});

        m_data->removeReminderItemLocally(parent);
        QCOMPARE(topLevel(*m_data), (QStringList{u"home: milk,call,tomorrow"_qs, u"work: report"_qs}));
        QCOMPARE(tagSections(*m_data), QStringList{u"Work: report"_qs});
        m_data->removeReminderItemLocally(m_data->upcomingReminders().at(1));
        QCOMPARE(ids(m_data->upcomingReminders()), (QStringList{u"milk"_qs, u"tomorrow"_qs}));
    }

    void shouldOrderSections()
    {
        UserPreferences::shared().storeTagsFilter({u"Shop"_qs});
        make();
        const auto sectionOrder = [this] {
            QStringList result;
            for (const ReminderListSection &section : m_data->reminderListSections())
                result << section.id();
            return result;
        };
        UserPreferences::shared().setShowTagsBeforeCalendars(true);
        QCOMPARE(sectionOrder(), (QStringList{u"tag-shop"_qs, u"calendar-home"_qs, u"calendar-work"_qs}));
        UserPreferences::shared().setShowTagsBeforeCalendars(false);
        QCOMPARE(sectionOrder(), (QStringList{u"calendar-home"_qs, u"calendar-work"_qs, u"tag-shop"_qs}));
    }

    void shouldFeedTheSmartTypingParsers()
    {
        QStringList lists;
        QStringList tags;
        RemindersData::setSmartTypingFeed({
            [&lists](const QList<EKCalendarPtr> &calendars) {
                lists.clear();
                for (const EKCalendarPtr &calendar : calendars)
                    lists << calendar->title();
            },
            [&tags](const QList<Tag> &known) { tags = names(known); },
        });
        make();
        QCOMPARE(lists, (QStringList{u"Home"_qs, u"Work"_qs}));
        QCOMPARE(tags, (QStringList{u"Archive"_qs, u"Shop"_qs, u"Work"_qs}));
        RemindersData::setSmartTypingFeed({});
    }

    void shouldLetTheLatestReloadWin()
    {
        make();
        QSignalSpy reloads(m_data.get(), &RemindersData::updateFinished);
        m_data->update();
        m_data->update();
        QVERIFY(reloads.wait(5000));
        settle();
        QCOMPARE(reloads.count(), 1);
    }

private:
    void make()
    {
        m_data = std::make_unique<RemindersData>(&m_menuBar, m_service.get());
        QVERIFY(waitForReload([] {}));
    }

    // The program quits: its reminder data and its reading of the store go; the settings file and the store stay.
    void stop()
    {
        m_data.reset();
        m_service.reset();
    }
    // The program starts again over the same settings file and store.
    void start()
    {
        m_service = std::make_unique<CountingService>(std::make_unique<EKEventStore>(m_store->root()));
        make();
    }

    // The store's lists as a reload finds them, without waiting for the change to pass the debounce.
    QStringList listsReloaded()
    {
        m_data->update();
        return calendarIds(*m_data);
    }

    // The search shown with the text "l", once its results are there.
    void searchForL()
    {
        make();
        m_data->setShowingSearch(true);
        QTRY_VERIFY_WITH_TIMEOUT(m_data->searchableReminders().has_value(), 5000);
        m_data->setSearchText(u"l"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_data->searchResults().has_value(), 5000);
        QCOMPARE(ids(*m_data->searchResults()), (QStringList{u"call"_qs, u"milk"_qs, u"old"_qs}));
    }

    // Lets every reload that was started or is due run to its end: the store's fetches one after the other, their
    // answers, and the calls queued for later. No store change waits out its debounce then.
    void settle()
    {
        auto *fetches = m_service->eventStore().findChild<QThreadPool *>();
        QVERIFY(fetches);
        do {
            fetches->waitForDone();
            QCoreApplication::sendPostedEvents();
        } while (fetches->activeThreadCount() > 0);
        const QList<QTimer *> debounces = m_data->findChildren<QTimer *>(Qt::FindDirectChildrenOnly);
        QVERIFY(std::none_of(debounces.cbegin(), debounces.cend(), [](const QTimer *timer) { return timer->isActive(); }));
    }

    // Waits for the reload that `trigger` starts (by default, the one a change in the store starts).
    bool waitForReload(const std::function<void()> &trigger = {})
    {
        QSignalSpy reloads(m_data.get(), &RemindersData::updateFinished);
        if (trigger)
            trigger();
        return reloads.wait(5000);
    }

    FakeMenuBar m_menuBar;
    std::unique_ptr<RemindersData> m_data;
};

NVL_TEST_MAIN(RemindersDataTest)
#include "tst_remindersdata.moc"
