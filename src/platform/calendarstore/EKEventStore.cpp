// The store made over its root folder, and the saves and removals it is asked for: at once, or kept for commit().

#include "EKEventStore.h"

#include "VdirIndex.h"
#include "platform/foundation/NotificationCenter.h"

#include <QDir>
#include <QThreadPool>
#include <QTimer>

using namespace nvl::calendarstore;

// Passes no override, so NUVOLET_STORE, then XDG_DATA_HOME, then ~/.local/share choose the folder.
EKEventStore::EKEventStore(QObject *parent) : EKEventStore(defaultRootPath(), parent)
{
}

EKEventStore::EKEventStore(QString rootPath, QObject *parent)
    : QObject(parent), m_root(QDir::cleanPath(rootPath)), m_index(std::make_shared<VdirIndex>(m_root))
{
    accessStatus(nullptr);   // notes whether there is a store at the start
    m_pool = new QThreadPool(this);
    m_pool->setMaxThreadCount(1);   // one fetch at a time: answers come in call order
    // A single-shot timer: each time it fires, it notes the time, posts the change notification
    // and emits storeChanged.
    m_changeTimer = new QTimer(this);
    m_changeTimer->setSingleShot(true);
    connect(m_changeTimer, &QTimer::timeout, this, [this] {
        m_lastChangePosted.start();
        NotificationCenter::defaultCenter().post(QString::fromLatin1(changedNotificationName), this);
        Q_EMIT storeChanged();
    });
    m_rootPoll = new QTimer(this);
    // While running, the timer calls followRoot once a second.
    m_rootPoll->setInterval(1000);
    connect(m_rootPoll, &QTimer::timeout, this, &EKEventStore::followRoot);
    m_polledProblem = folderProblem(m_root, false);
    watch();
    followRoot();
}

EKEventStore::~EKEventStore()
{
    // Blocks until queued and running pool tasks finish, before the store's members are destroyed.
    m_pool->waitForDone();
}

QString EKEventStore::defaultRootPath(const std::optional<QString> &override)
{
    // An empty override counts as none.
    if (override && !override->isEmpty())
        return *override;
    const QString env = qEnvironmentVariable("NUVOLET_STORE");
    if (!env.isEmpty())
        return env;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return dataHome + QStringLiteral("/nuvolet/reminders");
}

bool EKEventStore::saveReminder(const EKReminderPtr &reminder, bool commit, QString *error)
{
    return change({reminder, false}, commit, error);
}

bool EKEventStore::removeReminder(const EKReminderPtr &reminder, bool commit, QString *error)
{
    return change({reminder, true}, commit, error);
}

bool EKEventStore::change(const Pending &change, bool commit, QString *error)
{
    if (!change.reminder) {
        if (error)
            *error = tr("No reminder was given.");
        return false;
    }
    // Without commit, the change is only queued and reported as done; its errors appear only from
    // commit().
    if (!commit) {
        m_pending.append(change);
        return true;
    }
    QString text;
    const bool ok = apply(change, &text);
    if (error)
        *error = text;
    return ok;
}

bool EKEventStore::apply(const Pending &change, QString *error)
{
    return change.remove ? removeReminders({change.reminder}, error) : writeReminder(change.reminder, error);
}

bool EKEventStore::commit(QString *error)
{
    // The queue is emptied before anything is applied, so changes that fail are not kept for a
    // later commit. Every change is still tried after a failure, and error gets the first
    // failure's text.
    const QList<Pending> pending = std::exchange(m_pending, {});
    bool ok = true;
    for (const Pending &p : pending) {
        QString text;
        const bool done = apply(p, &text);
        if (!done && ok && error)
            *error = text;
        ok = ok && done;
    }
    return ok;
}

void EKEventStore::reset()
{
    // Queued changes are dropped without being applied.
    m_pending.clear();
}
