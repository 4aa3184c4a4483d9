#pragma once

#include "ReminderFixtures.h"
#include "platform/foundation/Clock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

// A store on a temporary folder with lists made on demand, and the shared clock pinned to a fixed moment (10 March
// 2026, 12:00 in Berlin) for as long as the fixture lives.
class StoreFixture
{
public:
    StoreFixture() : m_clock(now())
    {
        Clock::setShared(&m_clock);
    }
    ~StoreFixture() { Clock::setShared(nullptr); }

    static QDateTime now() { return QDateTime(QDate(2026, 3, 10), QTime(11, 0), QTimeZone::utc()); }

    QString root() const { return m_dir.path(); }
    ManualClock &clock() { return m_clock; }

    void addList(const QString &id, const QByteArray &title)
    {
        QDir().mkpath(root() + u'/' + id);
        QFile file(root() + u'/' + id + u"/displayname");
        if (file.open(QIODevice::WriteOnly))
            file.write(title);
    }

    // One reminder file `<uid>.ics` in list `list`; `lines` are added inside the VTODO, one per "|"-separated piece.
    void add(const QString &list, const QByteArray &uid, const QByteArray &lines = {},
             const QByteArray &stamp = "20260101T000000Z")
    {
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\nUID:" + uid
                          + "\r\nSUMMARY:" + uid + "\r\n";
        if (!stamp.isEmpty())
            text += "DTSTAMP:" + stamp + "\r\n";
        for (const QByteArray &line : lines.split('|'))
            if (!line.isEmpty())
                text += line + "\r\n";
        writeReminderFile(root(), list, QString::fromLatin1(uid) + u".ics", text + "END:VTODO\r\nEND:VCALENDAR\r\n");
    }

    void remove(const QString &list, const QByteArray &uid)
    {
        QFile::remove(root() + u'/' + list + u'/' + QString::fromLatin1(uid) + u".ics");
    }

private:
    QTemporaryDir m_dir;
    ManualClock m_clock;
};

// The answer of an operation that answers through a completion, waiting for it.
template <typename T, typename Call>
T awaitAnswer(Call call)
{
    std::optional<T> answer;
    call([&answer](T value) { answer = std::move(value); });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 5000))
        qFatal("no answer");
    return *answer;
}

inline QStringList sectionIds(const QList<CalendarReminderList> &lists)
{
    QStringList result;
    for (const CalendarReminderList &list : lists)
        result << list.id;
    return result;
}

// Items with their children, as "p(c1,c2)".
inline QStringList tree(const QList<ReminderItem> &items)
{
    QStringList result;
    for (const ReminderItem &item : items)
        result << (item.childReminders.isEmpty() ? item.id : item.id + u'(' + ids(item.childReminders).join(u',') + u')');
    return result;
}

// Runs `body` in a child process and gives what it returns (its exit status; -1 when it did not end normally). Run as
// root, the child runs as an ordinary user who owns everything under `root`: root may write anything, so a read-only
// folder is one only without it.
inline int inChildAsOrdinaryUser(const QString &root, const std::function<int()> &body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::geteuid() == 0) {
            QDirIterator all(root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            for (QString path = root; !path.isEmpty(); path = all.hasNext() ? all.next() : QString())
                if (::chown(QFile::encodeName(path).constData(), 65534, 65534) != 0)
                    ::_exit(100);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(100);
        }
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
