// Following the store: inotify on the root and its lists, a poll while the root is missing or unreadable, and the
// change notification gathered from bursts of file events.

#include "EKEventStore.h"

#include "VdirIndex.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

using namespace nvl::calendarstore;

void EKEventStore::watch()
{
    if (m_index->watchDescriptor() < 0)
        return;
    m_notifier = new QSocketNotifier(m_index->watchDescriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        if (m_index->drainEvents())
            scheduleChanged();
        followRoot();
    });
}

void EKEventStore::followRoot()
{
    // The change is told whoever noticed it first: an event of the folder, a reload, the poll.
    if (std::optional<FolderProblem> problem = folderProblem(m_root, false); problem != m_polledProblem) {
        m_polledProblem = std::move(problem);
        scheduleChanged();
    }
    if (!m_polledProblem)
        m_rootPoll->stop();
    else if (!m_rootPoll->isActive())
        m_rootPoll->start();
}

void EKEventStore::scheduleChanged(bool ownChange)
{
    // A burst of file events becomes one notification, a moment after its first event. While changes keep coming (a
    // sync writing for minutes) one follows each second, no more often: a listener that waits for a pause in the
    // notifications then still hears of the changes as they go on. The program's own change is not held back by the
    // spacing: the user who just made it waits for it.
    if (ownChange) {
        if (!m_changeTimer->isActive() || m_changeTimer->remainingTime() > changeGatherMs)
            m_changeTimer->start(int(changeGatherMs));
        return;
    }
    if (m_changeTimer->isActive())
        return;
    const qint64 sinceLast = m_lastChangePosted.isValid() ? m_lastChangePosted.elapsed() : changeSpacingMs;
    m_changeTimer->start(int(std::max(changeGatherMs, changeSpacingMs - sinceLast)));
}

void EKEventStore::reopen()
{
    m_index->reopen();
    followRoot();
}
