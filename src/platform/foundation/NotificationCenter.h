#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

// A notification as posted: a name, an optional sender and optional user information.
struct Notification
{
    QString name;
    const QObject *object = nullptr;
    QVariantMap userInfo;
};

// Posts notifications by name to the observers of that name. Observers run on the main thread:
// a post from another thread is delivered there later, a post from the main thread at once.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const Notification &)>;
    using Token = quint64;

    static NotificationCenter &defaultCenter();

    // The observer lives until removed or until `context` is destroyed (when given).
    Token addObserver(const QString &name, QObject *context, Handler handler);
    void removeObserver(Token token);

    void post(const QString &name, const QObject *object = nullptr, const QVariantMap &userInfo = {});

private:
    void deliver(const Notification &notification);

    struct Observer
    {
        Token token;
        QString name;
        QPointer<QObject> context;
        bool hasContext;
        Handler handler;
    };
    std::vector<Observer> m_observers;
    Token m_nextToken = 1;
};
