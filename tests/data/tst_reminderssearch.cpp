/*
 * Checks the text search over reminders. searchWords splits a query into words; searchScore gives
 * one reminder an optional result holding a score and a flat ReminderItem; searchReminders keeps
 * the matches, best score first. The rows expect 3 for a word in the title, 2 in the notes, 2 for
 * a matching tag and 1 in the link, added up over the fields and the words, plus 1 for an open
 * reminder. Every word has to match somewhere.
 */
#include "NvlTest.h"
#include "ReminderFixtures.h"
#include "SharedSettingsFixture.h"
#include "data/RemindersService.h"

namespace {

// Builds a reminder from the given fields only; the link is set only when a text is given, so rows
// without one have no URL at all.
EKReminderPtr reminder(const QString &uid, const QString &title, const QString &notes = {}, const QString &url = {},
                       const QStringList &tags = {}, bool completed = false)
{
    nvl::calendarstore::ReminderRecord record;
    record.uid = uid;
    record.title = title;
    record.notes = notes;
    if (!url.isEmpty())
        record.url = QUrl(url);
    record.tags = tags;
    record.completed = completed;
    return makeReminder(record);
}

} // namespace

class RemindersSearchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_settings.reset()); }

    void shouldMatchAndScore_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("score");   // -1: no match
        const QStringList none;
        // Most rows use completed reminders, so the bonus for an open reminder stays out of the
        // score unless a row is about it.
        QTest::newRow("title") << u"Buy milk"_qs << QString() << QString() << none << true << u"milk"_qs << 3;
        QTest::newRow("notes") << u"Shop"_qs << u"milk"_qs << QString() << none << true << u"milk"_qs << 2;
        // A word found in both the title and the notes scores for both: 3 + 2 = 5.
        QTest::newRow("title and notes") << u"milk"_qs << u"more milk"_qs << QString() << none << true << u"milk"_qs << 5;
        QTest::newRow("link") << u"Shop"_qs << QString() << u"https://milk.example/"_qs << none << true << u"milk"_qs << 1;
        QTest::newRow("not completed adds one") << u"Buy milk"_qs << QString() << QString() << none << false
                                                << u"milk"_qs << 4;
        QTest::newRow("letter case") << u"BUY MILK"_qs << QString() << QString() << none << true << u"Milk"_qs << 3;
        // Without a leading #, a word still matches tag names, ignoring case: home finds Home.
        QTest::newRow("tag name, no #") << u"Shop"_qs << QString() << QString() << QStringList{u"Home"_qs} << true
                                        << u"home"_qs << 2;
        QTest::newRow("tag part") << u"Shop"_qs << QString() << QString() << QStringList{u"Groceries"_qs} << true
                                  << u"#groc"_qs << 2;
        // Both tags match #work, yet the tag score of 2 counts only once.
        QTest::newRow("several tags score once") << u"Shop"_qs << QString() << QString()
                                                 << QStringList{u"work"_qs, u"workshop"_qs} << true << u"#work"_qs << 2;
        // #work matches the title text #work (3) and the tag work (2), 5 in all.
        QTest::newRow("# word in the title too") << u"see #work"_qs << QString() << QString()
                                                 << QStringList{u"work"_qs} << true << u"#work"_qs << 5;
        // The # stays part of the word, so #work is not found in the plain title work, and no tag
        // holds it either.
        QTest::newRow("# word without the # in the title") << u"work"_qs << QString() << QString() << none << true
                                                           << u"#work"_qs << -1;
        // A lone # matches as text: it finds the # in this title, but in the next row it finds no
        // tag and so nothing at all.
        QTest::newRow("# alone finds a # character") << u"a # b"_qs << QString() << QString()
                                                     << QStringList{u"x"_qs} << true << u"#"_qs << 3;
        QTest::newRow("# alone finds no tag") << u"Shop"_qs << QString() << QString() << QStringList{u"x"_qs} << true
                                              << u"#"_qs << -1;
        // Words may come in any order, and repeated spaces add no empty word: buy and milk each
        // score 3 in the title, 6 in all.
        QTest::newRow("both words, any order") << u"milk to buy"_qs << QString() << QString() << none << true
                                               << u"buy  milk"_qs << 6;
        // Each word may match in a different field: milk in the notes 2, shop as a tag 2, buy in
        // the title 3, 7 in all.
        QTest::newRow("words in different fields") << u"Buy"_qs << u"milk"_qs << QString() << QStringList{u"shop"_qs}
                                                   << true << u"milk shop buy"_qs << 7;
        // Every word must match: bread is found nowhere, so the whole reminder is no match.
        QTest::newRow("one word missing") << u"Buy milk"_qs << QString() << QString() << none << true
                                          << u"buy bread"_qs << -1;
        // Only spaces separate words, so buy, a tab and milk form one word, which the title does
        // not contain.
        QTest::newRow("a tab is part of the word") << u"Buy milk"_qs << QString() << QString() << none << true
                                                   << u"buy\tmilk"_qs << -1;
        // Matching goes by whole characters as a reader sees them: a precomposed é and an e with a
        // combining accent match each other, a plain e does not match é, and a thumbs-up does not
        // match inside its skin-tone form.
        QTest::newRow("composed and decomposed agree") << u"Caf\u00e9"_qs << QString() << QString() << none << true
                                                       << u"cafe\u0301"_qs << 3;
        QTest::newRow("a letter without its accent is another letter")
            << u"Caf\u00e9"_qs << QString() << QString() << none << true << u"cafe"_qs << -1;
        // caf matches the start of the title because its three letters end before the accented
        // character.
        QTest::newRow("a prefix of whole characters") << u"Cafe\u0301 au lait"_qs << QString() << QString() << none
                                                      << true << u"caf"_qs << 3;
        QTest::newRow("an emoji is not a part of its skin-tone form")
            << u"\U0001F44D\U0001F3FD done"_qs << QString() << QString() << none << true << u"\U0001F44D"_qs << -1;
    }

    void shouldMatchAndScore()
    {
        QFETCH(QString, title);
        QFETCH(QString, notes);
        QFETCH(QString, url);
        QFETCH(QStringList, tags);
        QFETCH(bool, completed);
        QFETCH(QString, query);
        QFETCH(int, score);
        // The query goes through searchWords first and its words feed searchScore, so one reminder
        // is scored the way a full search would score it.
        const auto result = RemindersService::searchScore(reminder(u"r"_qs, title, notes, url, tags, completed),
                                                          RemindersService::searchWords(query));
        QCOMPARE(result ? result->score : -1, score);
        if (result) {
            QCOMPARE(result->item.id, u"r"_qs);
            // A search result is expected to stand flat: it carries no subtasks and does not count
            // as one.
            QVERIFY(!result->item.hasChildren && !result->item.isChild);
        }
    }

    // Scores: first and second 3 + 1 (title, open) = 4, notes 2 + 1 = 3, done 3 (title,
    // completed), none no match. Equal scores keep the given order, so first precedes second and
    // notes precedes done; the upper-case query also shows that matching ignores case.
    void shouldOrderBestFirstKeepingTheGivenOrderOfEqualScores()
    {
        const QList<EKReminderPtr> reminders{
            reminder(u"notes"_qs, u"x"_qs, u"tea"_qs),
            reminder(u"done"_qs, u"tea"_qs, {}, {}, {}, true),
            reminder(u"first"_qs, u"tea"_qs),
            reminder(u"none"_qs, u"coffee"_qs),
            reminder(u"second"_qs, u"Tea time"_qs),
        };
        QCOMPARE(ids(RemindersService::searchReminders(u"TEA"_qs, reminders)),
                 (QStringList{u"first"_qs, u"second"_qs, u"notes"_qs, u"done"_qs}));
    }

    void shouldFindNothingWithoutWords_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces") << u"   "_qs;
    }

    // An empty query, or one of spaces only, has no words and finds nothing, even against a title
    // made of a single space.
    void shouldFindNothingWithoutWords()
    {
        QFETCH(QString, query);
        QVERIFY(RemindersService::searchReminders(query, {reminder(u"r"_qs, u" "_qs)}).isEmpty());
    }

private:
    // Restored in init before every test.
    SharedSettingsFixture m_settings;
};

NVL_TEST_MAIN(RemindersSearchTest)
#include "tst_reminderssearch.moc"
