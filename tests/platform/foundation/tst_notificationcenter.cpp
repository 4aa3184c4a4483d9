/*
 * Tests NotificationCenter. Observers are added per name with an optional context object and a
 * callback, and they receive a Notification carrying the name, object and user info. An observer
 * is removed by the returned token or by destroying its context. Removal takes effect even during
 * a post, and a post from another thread is delivered on the test's thread.
 */
#include "NvlTest.h"
#include "platform/foundation/NotificationCenter.h"

#include <QSignalSpy>
#include <QThread>

#include <memory>

class NotificationCenterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldDeliverByNameWithObjectAndInfo()
    {
        NotificationCenter center;
        QObject context;
        QStringList seen;
        center.addObserver(u"a"_qs, &context, [&](const Notification &n) {
            seen << n.name + u':' + n.userInfo.value(u"x"_qs).toString();
            QCOMPARE(n.object, &context);
        });
        // An observer of another name must not be called by a post of "a".
        center.addObserver(u"b"_qs, &context, [&](const Notification &) { seen << u"b"_qs; });
        center.post(u"a"_qs, &context, {{u"x"_qs, u"1"_qs}});
        QCOMPARE(seen, QStringList{u"a:1"_qs});
    }

    void shouldStopAfterRemovalOrWhenTheContextDies()
    {
        NotificationCenter center;
        int calls = 0;
        // This observer has a null context, so only its token can remove it.
        const auto token = center.addObserver(u"n"_qs, nullptr, [&](const Notification &) { ++calls; });
        auto context = std::make_unique<QObject>();
        center.addObserver(u"n"_qs, context.get(), [&](const Notification &) { calls += 10; });
        center.post(u"n"_qs);
        // 11 = 1 from the token observer + 10 from the context observer. After the removal and the
        // context's deletion neither is called, so the count stays 11.
        QCOMPARE(calls, 11);
        center.removeObserver(token);
        context.reset();
        center.post(u"n"_qs);
        QCOMPARE(calls, 11);
    }

    void shouldLetAnObserverRemoveAnotherWhileDelivering()
    {
        NotificationCenter center;
        int second = 0;
        NotificationCenter::Token secondToken = 0;
        // The first observer removes the second during the same post. Because the second is then
        // never called, the removal takes effect in the delivery already under way.
        center.addObserver(u"n"_qs, nullptr, [&](const Notification &) { center.removeObserver(secondToken); });
        secondToken = center.addObserver(u"n"_qs, nullptr, [&](const Notification &) { ++second; });
        center.post(u"n"_qs);
        QCOMPARE(second, 0);
    }

    void shouldDeliverOnTheMainThreadWhenPostedElsewhere()
    {
        NotificationCenter center;
        QThread *deliveredOn = nullptr;
        center.addObserver(u"n"_qs, nullptr, [&](const Notification &) { deliveredOn = QThread::currentThread(); });
        std::unique_ptr<QThread> thread(QThread::create([&] { center.post(u"n"_qs); }));
        thread->start();
        QVERIFY(thread->wait(5000));
        // Waits while processing events, because here the delivery comes after the post instead of
        // happening inside it.
        QTRY_COMPARE(deliveredOn, QThread::currentThread());
    }
};

NVL_TEST_MAIN(NotificationCenterTest)
#include "tst_notificationcenter.moc"
