/*
 * Checks the value semantics of the model types: Tag equality, hashing, ordering and JSON reading,
 * ReminderItem equality, and ReminderListSection identity. Tags compare by a case-folded id while
 * keeping the spelling they were made with. init resets the shared settings before each test.
 */
#include "NvlTest.h"
#include "ReminderFixtures.h"
#include "SharedSettingsFixture.h"
#include "data/ReminderItem.h"
#include "data/UserPreferences.h"
#include "platform/foundation/UserDefaults.h"

#include <QJsonArray>
#include <QSet>
#include <QTemporaryDir>

class ReminderModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_settings.reset()); }

    void shouldTreatTagsThatDifferInCaseAsOne()
    {
        // Tags that differ only in case are equal, hash alike and neither sorts before the other,
        // so a QSet keeps one. uniqueTags keeps the first spelling, "Work".
        const Tag work = Tag::fromName(u"Work"_qs);
        const Tag lower = Tag::fromName(u"work"_qs);
        QCOMPARE(work, lower);
        QCOMPARE(qHash(work), qHash(lower));
        QVERIFY(!(work < lower) && !(lower < work));
        QSet<Tag> set;
        set.insert(work);
        set.insert(lower);
        QCOMPARE(set.size(), 1);
        QCOMPARE(uniqueTags({work, lower}).first().name, u"Work"_qs);
    }

    void shouldOrderTagsByNameIgnoringCase()
    {
        // Sorting ignores case, giving alpha, Beta, Émile, eve, zeta.
        QList<Tag> tags{Tag::fromName(u"zeta"_qs), Tag::fromName(u"Beta"_qs), Tag::fromName(u"alpha"_qs),
                        Tag::fromName(u"Émile"_qs), Tag::fromName(u"eve"_qs)};
        sortTags(tags);
        QCOMPARE(names(tags), (QStringList{u"alpha"_qs, u"Beta"_qs, u"Émile"_qs, u"eve"_qs, u"zeta"_qs}));
        // Holds because "a" and "A" compare equal.
        QVERIFY(Tag::fromName(u"a"_qs) <= Tag::fromName(u"A"_qs));
        QVERIFY(Tag::fromName(u"b"_qs) > Tag::fromName(u"A"_qs));
    }

    void shouldReadTagsFromJsonStringsOnly_data()
    {
        QTest::addColumn<QJsonValue>("json");
        QTest::addColumn<bool>("valid");
        // Only a JSON string gives a tag. Its id is the lowercased name, and toJson gives back the
        // original spelling.
        QTest::newRow("string") << QJsonValue(u"URGENT"_qs) << true;
        QTest::newRow("number") << QJsonValue(3) << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("array") << QJsonValue(QJsonArray{u"a"_qs}) << false;
    }
    void shouldReadTagsFromJsonStringsOnly()
    {
        QFETCH(QJsonValue, json);
        QFETCH(bool, valid);
        const auto tag = Tag::fromJson(json);
        QCOMPARE(tag.has_value(), valid);
        if (tag) {
            QCOMPARE(tag->id, u"urgent"_qs);
            QCOMPARE(tag->toJson(), QJsonValue(u"URGENT"_qs));
        }
    }

    // Item equality ignores the title, the third constructor argument and the time zone of the
    // same instant. A missing modification date or an extra child makes items differ.
    void shouldCompareItemsByIdDateAndChildren()
    {
        nvl::calendarstore::ReminderRecord record;
        record.uid = u"r"_qs;
        record.title = u"one"_qs;
        record.lastModifiedDate = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
        nvl::calendarstore::ReminderRecord otherTitle = record;
        otherTitle.title = u"two"_qs;
        nvl::calendarstore::ReminderRecord undated = record;
        undated.lastModifiedDate.reset();
        nvl::calendarstore::ReminderRecord sameInstantElsewhere = record;
        // The same moment in another zone, which must still compare equal.
        sameInstantElsewhere.lastModifiedDate = record.lastModifiedDate->toTimeZone(QTimeZone("America/New_York"));

        const ReminderItem item(makeReminder(record));
        QCOMPARE(item, ReminderItem(makeReminder(otherTitle), {}, true));
        QCOMPARE(item, ReminderItem(makeReminder(sameInstantElsewhere)));
        QVERIFY(!(item == ReminderItem(makeReminder(undated))));
        QVERIFY(!(item == ReminderItem(makeReminder(record), {ReminderItem(makeReminder(u"c"_qs), {}, true)})));
    }

    void shouldIdentifySectionsByKind()
    {
        const CalendarReminderList list{u"work"_qs, nullptr, {}};
        const TagReminderList tag{Tag::fromName(u"Work"_qs), {}};
        const ReminderListSection listSection(list);
        const ReminderListSection tagSection(tag);
        // A section's id is "calendar-" or "tag-" followed by the list's id. A tag's id is
        // lowercased, so the "WORK" section equals the "Work" one.
        QCOMPARE(listSection.id(), u"calendar-work"_qs);
        QCOMPARE(tagSection.id(), u"tag-work"_qs);
        QVERIFY(!(listSection == tagSection));
        QCOMPARE(ReminderListSection(TagReminderList{Tag::fromName(u"WORK"_qs), {}}), tagSection);
        QCOMPARE(remindersDataShouldUpdate(), u"remindersDataShouldUpdate"_qs);
    }

private:
    SharedSettingsFixture m_settings;
};

NVL_TEST_MAIN(ReminderModelTest)
#include "tst_remindermodel.moc"
