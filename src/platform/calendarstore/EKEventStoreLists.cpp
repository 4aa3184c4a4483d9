// The reminder lists: one object for each list folder, kept across calls.

#include "EKEventStore.h"

#include "EKEventStoreAccess.h"
#include "VdirIndex.h"

using namespace nvl::calendarstore;

// Without access, it answers an empty list and leaves the kept objects as they are. Otherwise an
// object found by id in m_calendars is reused and refreshed with title, color, order and problems,
// and a new one is made for an unknown id. m_calendars is then replaced, so ids no longer listed
// are dropped, and a list that comes back later gets a new object.
QList<EKCalendarPtr> EKEventStore::calendars()
{
    followRoot();
    if (statusOf(m_root, nullptr) != EKAuthorizationStatus::FullAccess)
        return {};
    QList<EKCalendarPtr> out;
    QHash<QString, EKCalendarPtr> kept;
    for (const ListInfo &info : m_index->lists()) {
        EKCalendarPtr calendar = m_calendars.value(info.id);
        if (!calendar)
            calendar = std::make_shared<EKCalendar>(info.id, m_index);
        calendar->update(info.title, info.color, info.order);
        calendar->setFolderProblem(info.problem);
        calendar->setWriteProblem(info.writeProblem);
        kept.insert(info.id, calendar);
        out.append(calendar);
    }
    m_calendars = kept;
    return out;
}

QStringList EKEventStore::foldersNotUtf8() const
{
    QStringList paths;
    for (const QString &name : m_index->foldersNotUtf8())
        paths.append(m_root + u'/' + name);
    return paths;
}

// Each call lists all folders again through calendars().
EKCalendarPtr EKEventStore::calendarWithIdentifier(const QString &identifier)
{
    for (const EKCalendarPtr &calendar : calendars())
        if (calendar->calendarIdentifier() == identifier)
            return calendar;
    return nullptr;
}

EKCalendarPtr EKEventStore::defaultCalendarForNewReminders()
{
    const QList<EKCalendarPtr> all = calendars();
    return all.isEmpty() ? nullptr : all.first();
}

// The kept object is used first, so a reminder costs no listing. Only an id not yet seen triggers
// a full calendars() refresh; the answer is null when no such list exists.
EKCalendarPtr EKEventStore::calendarFor(const QString &identifier)
{
    if (EKCalendarPtr known = m_calendars.value(identifier))
        return known;
    return calendarWithIdentifier(identifier);
}
