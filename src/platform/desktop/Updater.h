#pragma once

#include "platform/desktop/UpdateFeed.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QTimer>

#include <functional>

class AlertPresenter;

// Checks the update feed for a newer version. Checks in the background report only through the signals; a check the
// user started also shows its outcome in an alert, whose update button opens the release's page in the browser
// (nothing downloaded is ever run), and ends with willEndUserInteraction.
class Updater : public QObject
{
    Q_OBJECT
public:
    static constexpr int backgroundIntervalMs = 24 * 60 * 60 * 1000;
    static constexpr qint64 maximumFeedBytes = 1024 * 1024;

    // The texts of the outcome alerts, looked up in the interface's language; `argument` fills the one placeholder
    // of available, availableDescription and upToDateDescription. Without a localizer they are English.
    enum class Text {
        noFeed, feedTooLarge, checkFailed, available, availableDescription, openDownloadPage, later, upToDate,
        upToDateDescription
    };
    using Localizer = std::function<QString(Text text, const QString &argument)>;
    void setLocalizer(Localizer localizer) { m_localizer = std::move(localizer); }

    // The feed chosen when the program was built; empty when this build checks for no updates.
    static QUrl configuredFeedUrl();

    // A null presenter uses AlertPresenter::shared().
    Updater(QUrl feedUrl, QString currentVersion, AlertPresenter *alerts = nullptr, QObject *parent = nullptr);
    ~Updater() override;

    bool canCheck() const { return m_feedUrl.isValid() && !m_feedUrl.isEmpty(); }
    bool isChecking() const { return m_reply != nullptr; }

    // Checks now in the background and then once a day.
    void start();
    void checkForUpdates();
    void checkInBackground();

Q_SIGNALS:
    void validUpdateFound(const UpdateItem &item);
    void noUpdateFound();
    void checkFailed(const QString &error);
    void willEndUserInteraction();

private:
    void fetch();
    void finish();
    void report(const std::optional<UpdateItem> &update, const QString &error);
    AlertPresenter &alerts() const;
    QString text(Text text, const QString &argument = {}) const;

    QUrl m_feedUrl;
    QString m_currentVersion;
    AlertPresenter *m_alerts;
    QNetworkAccessManager m_network;
    QNetworkReply *m_reply = nullptr;
    bool m_userInitiated = false;
    bool m_tooLarge = false;
    QTimer m_schedule;
    Localizer m_localizer;
};
