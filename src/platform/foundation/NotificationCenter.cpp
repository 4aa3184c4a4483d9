/*
 * Keeps observers in registration order. post() gets each notification to deliver() on the
 * application's thread, either at once or queued on the application object. deliver() drops
 * observers whose context is gone, takes the tokens of the matching ones, then runs each handler
 * that is still registered. Tokens count up from 1 and are not reused.
 */
#include "NotificationCenter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>

NotificationCenter &NotificationCenter::defaultCenter()
{
    // A function-local static: made on first use, with thread-safe initialisation.
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const QString &name, QObject *context, Handler handler)
{
    const Token token = m_nextToken++;
    // hasContext is kept apart because a null QPointer means both "no context given" and "context
    // destroyed".
    m_observers.push_back({token, name, context, context != nullptr, std::move(handler)});
    return token;
}

void NotificationCenter::removeObserver(Token token)
{
    // An unknown or already removed token removes nothing.
    std::erase_if(m_observers, [token](const Observer &o) { return o.token == token; });
}

void NotificationCenter::post(const QString &name, const QObject *object, const QVariantMap &userInfo)
{
    Notification notification{name, object, userInfo};
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object, delivery happens on the calling thread.
    if (app && QThread::currentThread() != app->thread()) {
        // The notification is copied into the call, so it outlives this post().
        QMetaObject::invokeMethod(app, [this, notification] { deliver(notification); }, Qt::QueuedConnection);
        return;
    }
    deliver(notification);
}

void NotificationCenter::deliver(const Notification &notification)
{
    std::erase_if(m_observers, [](const Observer &o) { return o.hasContext && o.context.isNull(); });
    // Observers may add or remove observers while they run: deliver to the ones present now.
    std::vector<Token> tokens;
    for (const Observer &o : m_observers)
        if (o.name == notification.name)
            tokens.push_back(o.token);
    for (Token token : tokens) {
        const auto it = std::find_if(m_observers.begin(), m_observers.end(),
                                     [token](const Observer &o) { return o.token == token; });
        // Skips an observer that an earlier handler removed, or whose context was destroyed during
        // this delivery.
        if (it == m_observers.end() || (it->hasContext && it->context.isNull()))
            continue;
        // A copy, so a handler that removes its own observer does not destroy the function while
        // it runs.
        Handler handler = it->handler;
        handler(notification);
    }
}
