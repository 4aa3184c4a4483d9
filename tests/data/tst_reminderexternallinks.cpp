/*
 * Checks how ReminderExternalLinks::collectLinks gathers links from a reminder's attached URL, its
 * mail URL and the links written in its title and notes. The helper linked builds the reminder,
 * and described turns the result into "source id" strings for comparison. Each link shows once, in
 * source order: attached, then mail, then text. Stored values that are empty or not absolute links
 * yield no attached link.
 */
#include "NvlTest.h"
#include "ReminderFixtures.h"
#include "data/ReminderExternalLinks.h"
#include "data/ReminderProperties.h"

using Source = ReminderExternalLinks::Source;

namespace {

// Sets only the non-empty arguments, so an empty string leaves that URL unset on the record.
EKReminderPtr linked(const QString &attached, const QString &mail)
{
    nvl::calendarstore::ReminderRecord record;
    record.uid = u"r"_qs;
    if (!attached.isEmpty())
        record.url = QUrl(attached);
    if (!mail.isEmpty())
        record.mailUrl = QUrl(mail);
    return makeReminder(record);
}

QStringList described(const ReminderExternalLinks &links)
{
    // Indexed by the integer value of link.source, so the order must follow the enumerators of
    // Source.
    static const char *const sources[] = {"attached", "mail", "text"};
    QStringList result;
    for (const auto &link : links.links)
        result << QString::fromLatin1(sources[int(link.source)]) + u' ' + link.id();
    return result;
}

} // namespace

class ReminderExternalLinksTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldCollectEachLinkOnceInSourceOrder_data()
    {
        QTest::addColumn<QString>("attached");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing") << QString() << QString() << QString() << QString() << QStringList();
        // The link found first, as the attached one, wins. Its copy in the notes adds nothing.
        QTest::newRow("attached link also in the notes")
            << u"https://a.example/x"_qs << QString() << u"Call"_qs << u"see https://a.example/x"_qs
            << QStringList{u"attached https://a.example/x"_qs};
        QTest::newRow("attached, mail, title, notes")
            << u"https://a.example/"_qs << u"message:%3Cid@mail%3E"_qs << u"read https://t.example/"_qs
            << u"and https://n.example/"_qs
            << QStringList{u"attached https://a.example/"_qs, u"mail message:%3Cid@mail%3E"_qs,
                           u"text https://t.example/"_qs, u"text https://n.example/"_qs};
        // Repeats within the title and across title and notes collapse into one text link.
        QTest::newRow("repeated in title and notes")
            << QString() << QString() << u"https://t.example/ and https://t.example/"_qs << u"https://t.example/"_qs
            << QStringList{u"text https://t.example/"_qs};
        // Links are compared as they are written, so a trailing slash gives a second link.
        QTest::newRow("a trailing slash makes another link")
            << QString() << QString() << u"https://t.example/a"_qs << u"https://t.example/a/"_qs
            << QStringList{u"text https://t.example/a"_qs, u"text https://t.example/a/"_qs};
    }

    void shouldCollectEachLinkOnceInSourceOrder()
    {
        QFETCH(QString, attached);
        QFETCH(QString, mail);
        QFETCH(QString, title);
        QFETCH(QString, notes);
        QFETCH(QStringList, expected);
        const EKReminderPtr reminder = linked(attached, mail);
        // A null notes string becomes nullopt, so the "nothing" row passes no notes at all, while
        // the title is an empty string.
        const auto links = ReminderExternalLinks::collectLinks(reminder.get(), title,
                                                               notes.isNull() ? std::nullopt : std::optional(notes));
        QCOMPARE(described(links), expected);
    }

    // "URL:" with nothing, or with words, is stored now and then by other programs: it opens nothing.
    void shouldTakeAnEmptyOrRelativeStoredLinkForNoLink()
    {
        // For each stored value, attachedURL is empty and the text link in the title is still
        // collected.
        for (const QString &stored : {QString(), u"not a link"_qs, u"/just/a/path"_qs}) {
            nvl::calendarstore::ReminderRecord record;
            record.uid = u"r"_qs;
            record.url = QUrl(stored);
            const EKReminderPtr reminder = makeReminder(record);
            QCOMPARE(attachedURL(*reminder), std::nullopt);
            const auto links = ReminderExternalLinks::collectLinks(reminder.get(), u"see https://t.example/"_qs, {});
            QCOMPARE(described(links), (QStringList{u"text https://t.example/"_qs}));
        }
    }

    void shouldCollectTextLinksWithoutAReminder()
    {
        // A null reminder is accepted, and only the text links are gathered.
        const auto links = ReminderExternalLinks::collectLinks(nullptr, u"go to https://t.example/"_qs, std::nullopt);
        QCOMPARE(described(links), (QStringList{u"text https://t.example/"_qs}));
    }
};

NVL_TEST_MAIN(ReminderExternalLinksTest)
#include "tst_reminderexternallinks.moc"
