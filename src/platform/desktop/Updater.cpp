/*
 * Checks a remote update feed and reports the outcome, both from a daily timer and on the user's
 * request. fetch sends a single GET through its own QNetworkAccessManager and aborts it once more
 * than maximumFeedBytes are buffered. finish parses the body with UpdateFeed and compares the
 * items with the running version. report always emits one of the outcome signals, and shows a
 * modal alert only when the user asked. m_reply marks the one check in flight, and m_userInitiated
 * decides whether that check also answers the user.
 */
#include "platform/desktop/Updater.h"

#include "platform/desktop/AlertPresenter.h"
#include "platform/desktop/Workspace.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#ifndef NUVOLET_UPDATE_FEED_URL
// With no feed given at build time, configuredFeedUrl yields an empty QUrl, so canCheck is false.
#define NUVOLET_UPDATE_FEED_URL ""
#endif

QUrl Updater::configuredFeedUrl()
{
    return QUrl(QString::fromUtf8(NUVOLET_UPDATE_FEED_URL));
}

Updater::Updater(QUrl feedUrl, QString currentVersion, AlertPresenter *alerts, QObject *parent)
    : QObject(parent), m_feedUrl(std::move(feedUrl)), m_currentVersion(std::move(currentVersion)), m_alerts(alerts)
{
    // The timer is only configured here; nothing is checked until start() runs.
    m_schedule.setInterval(backgroundIntervalMs);
    connect(&m_schedule, &QTimer::timeout, this, &Updater::checkInBackground);
}

Updater::~Updater()
{
    if (QNetworkReply *reply = m_reply) {
        // Disconnecting first keeps the finished signal raised by abort() from reaching finish()
        // while this object is being destroyed.
        reply->disconnect(this);
        reply->abort();
    }
}

AlertPresenter &Updater::alerts() const
{
    return m_alerts ? *m_alerts : AlertPresenter::shared();
}

void Updater::start()
{
    // Without a feed the daily timer is never started, so such a build makes no background
    // requests at all.
    if (!canCheck())
        return;
    m_schedule.start();
    checkInBackground();
}

void Updater::checkInBackground()
{
    // A tick during a running check is dropped, since m_reply can hold only one reply.
    if (canCheck() && !isChecking())
        fetch();
}

QString Updater::text(Text which, const QString &argument) const
{
    if (m_localizer)
        return m_localizer(which, argument);
    switch (which) {
    case Text::noFeed: return u"This build of Nuvolet has no update feed."_qs;
    case Text::feedTooLarge: return u"The update feed is larger than expected."_qs;
    case Text::checkFailed: return u"Nuvolet could not check for updates."_qs;
    case Text::available: return u"Nuvolet %1 is available."_qs.arg(argument);
    case Text::availableDescription: return u"You have version %1. The download page opens in your browser."_qs.arg(argument);
    case Text::openDownloadPage: return u"Open Download Page"_qs;
    case Text::later: return u"Later"_qs;
    case Text::upToDate: return u"Nuvolet is up to date."_qs;
    case Text::upToDateDescription: return u"Version %1 is the newest version."_qs.arg(argument);
    }
    // Reached only for a value outside the enumerators handled above.
    return {};
}

void Updater::checkForUpdates()
{
    // A check already under way now answers the user too.
    const bool alreadyShowing = m_userInitiated;
    m_userInitiated = true;
    // The running check, or the alert already on screen, answers this request, so no second alert
    // is stacked.
    if (alreadyShowing)
        return;
    if (!canCheck()) {
        // m_userInitiated is already set, so this emits checkFailed and shows the warning alert.
        report(std::nullopt, text(Text::noFeed));
        return;
    }
    // A background check already in flight is not restarted: its finish() now sees m_userInitiated
    // and shows the alert.
    if (!isChecking())
        fetch();
}

void Updater::fetch()
{
    QNetworkRequest request(m_feedUrl);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString(u"Nuvolet/"_qs + m_currentVersion));
    // A transfer that receives no data for 30 seconds ends with an error.
    request.setTransferTimeout(30000);
    QNetworkReply *reply = m_network.get(request);
    m_reply = reply;
    // Reset so that an earlier oversized feed does not relabel this check's error.
    m_tooLarge = false;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        // Nothing reads the reply before finish(), so the buffered bytes are all received so far;
        // past 1048576 the abort ends the reply with an error.
        if (reply->bytesAvailable() > maximumFeedBytes) {
            m_tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, &Updater::finish);
}

void Updater::finish()
{
    QNetworkReply *reply = m_reply;
    // Cleared before reporting, so isChecking() is already false while the modal alert runs;
    // deleteLater keeps the reply readable below.
    m_reply = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        // An abort for size would otherwise show only the generic cancellation text.
        const QString error = m_tooLarge ? text(Text::feedTooLarge) : reply->errorString();
        report(std::nullopt, error);
        return;
    }
    const UpdateFeed::ParseResult feed = UpdateFeed::parse(reply->readAll());
    if (!feed.error.isEmpty()) {
        report(std::nullopt, feed.error);
        return;
    }
    // No item above the current version gives nullopt, which reports noUpdateFound.
    report(UpdateFeed::newestAbove(feed.items, QVersionNumber::fromString(m_currentVersion)), {});
}

void Updater::report(const std::optional<UpdateItem> &update, const QString &error)
{
    // An error wins over an update; only one of the three signals is emitted.
    if (!error.isEmpty()) {
        qWarning("Update check failed: %s", qPrintable(error));
        Q_EMIT checkFailed(error);
    } else if (update) {
        Q_EMIT validUpdateFound(*update);
    } else {
        Q_EMIT noUpdateFound();
    }
    if (!m_userInitiated)
        return;

    Alert alert;
    alert.style = Alert::Style::Information;
    if (!error.isEmpty()) {
        alert.style = Alert::Style::Warning;
        alert.messageText = text(Text::checkFailed);
        alert.informativeText = error;
    } else if (update) {
        alert.messageText = text(Text::available, update->versionText);
        alert.informativeText = text(Text::availableDescription, m_currentVersion);
        alert.buttons = QStringList{text(Text::openDownloadPage), text(Text::later)};
        // Index 1 in the button list is Later.
        alert.cancelButton = 1;
    } else {
        alert.messageText = text(Text::upToDate);
        alert.informativeText = text(Text::upToDateDescription, m_currentVersion);
    }
    const int answer = alerts().runModal(alert);
    // The download page opens only for the first button, Open Download Page, of an update alert.
    if (update && error.isEmpty() && answer == AlertPresenter::firstButton)
        Workspace::openUrl(update->link);
    // Cleared only after the modal alert returns, so requests made meanwhile were absorbed by
    // checkForUpdates.
    m_userInitiated = false;
    Q_EMIT willEndUserInteraction();
}
