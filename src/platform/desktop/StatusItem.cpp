#include "platform/desktop/StatusItem.h"

#include "platform/desktop/PlainToolTip.h"
#include "platform/desktop/TrayAppearance.h"
#include "platform/desktop/TrayColorWatcher.h"
#include "platform/foundation/TintedIcon.h"

#include <QCursor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QSystemTrayIcon>

namespace {
const QColor kBadgeColor(0xd9, 0x30, 0x25);
const QColor kFallbackColor(0x1e, 0x1e, 0x1e);
const QColor kHaloColor(0xf2, 0xf2, 0xf2);
}

StatusItem::StatusItem(QObject *parent, TrayProbe trayAvailable)
    : QObject(parent), m_trayAvailable(std::move(trayAvailable)), m_tray(new QSystemTrayIcon(this))
{
    if (!m_trayAvailable)
        m_trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // The second press of a quick pair comes as a double click; it is a click of its own, or a quick
        // open-and-close would leave the popover open.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            Q_EMIT leftClicked();
        else if (reason == QSystemTrayIcon::Context)
            Q_EMIT rightClicked();
    });
    m_foregroundProbe = [](const QRect &place) { return TrayAppearance::foreground(place); };
    m_foregroundTimer.setInterval(foregroundRefreshMs);
    connect(&m_foregroundTimer, &QTimer::timeout, this, &StatusItem::refreshForeground);
    // A tray that sets new colours or restarts (maybe as another tray) is followed at once, not at the next look.
    auto *trayColors = new TrayColorWatcher(this);
    connect(trayColors, &TrayColorWatcher::changed, this, [this] {
        refreshForeground();
        refreshForegroundOnceShown();
    });
    m_retry.setInterval(retryIntervalMs);
    connect(&m_retry, &QTimer::timeout, this, &StatusItem::tryShow);
    refreshIcon();
    tryShow();
}

StatusItem::~StatusItem() = default;

void StatusItem::tryShow()
{
    if (!m_trayAvailable()) {
        m_retry.start();
        return;
    }
    m_retry.stop();
    m_tray->show();
    m_inTray = true;
    Q_EMIT inTrayChanged(true);
    refreshForegroundOnceShown();
    m_foregroundTimer.start();
}

void StatusItem::refreshForegroundOnceShown()
{
    // The tray places the icon a moment after it took it; the panel is looked at once it shows.
    for (const int delay : {300, 1500})
        QTimer::singleShot(delay, this, &StatusItem::refreshForeground);
}

void StatusItem::setForegroundProbe(ForegroundProbe probe)
{
    m_foregroundProbe = std::move(probe);
    refreshForeground();
}

void StatusItem::refreshForeground()
{
    const std::optional<QColor> found = m_foregroundProbe ? m_foregroundProbe(geometry()) : std::nullopt;
    // A panel that cannot be looked at any more keeps the colour found before.
    if (!found || found == m_foreground)
        return;
    m_foreground = found;
    refreshIcon();
}

void StatusItem::setIcon(const QIcon &icon)
{
    m_icon = icon;
    refreshIcon();
}

void StatusItem::setBadgeCount(qint64 count)
{
    m_count = count;
    refreshIcon();
}

void StatusItem::setTitle(const QString &title)
{
    m_title = title;
}

void StatusItem::setToolTip(const QString &toolTip)
{
    m_toolTip = toolTip;
    // The preview puts a reminder's title into it.
    m_tray->setToolTip(plainToolTip(toolTip));
}

QString StatusItem::toolTip() const
{
    return m_toolTip;
}

void StatusItem::refreshIcon()
{
    m_tray->setIcon(composeIcon(m_icon, m_count, m_foreground));
}

QRect StatusItem::geometry() const
{
    return m_inTray ? m_tray->geometry() : QRect();
}

QRect StatusItem::anchorRect() const
{
    const QRect place = geometry();
    return place.isValid() ? place : QRect(QCursor::pos(), QSize(1, 1));
}

QString StatusItem::badgeText(qint64 count)
{
    if (count <= 0)
        return {};
    return count > 99 ? u"99+"_qs : QString::number(count);
}

QIcon StatusItem::composeIcon(const QIcon &base, qint64 count, const std::optional<QColor> &foreground)
{
    const QString text = badgeText(count);
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!base.isNull()) {
            const QSize size(side, side);
            if (foreground) {
                painter.drawImage(0, 0, tintedImage(base, size, *foreground));
            } else {
                const QImage halo = tintedImage(base, size, kHaloColor);
                for (const QPoint offset : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
                    painter.drawImage(offset, halo);
                painter.drawImage(0, 0, tintedImage(base, size, kFallbackColor));
            }
        }
        if (!text.isEmpty()) {
            // Alone, the badge fills the icon; on an icon it covers the top-right part.
            const qreal height = base.isNull() ? side : side * 0.6;
            const qreal width = std::min<qreal>(side, height * (text.size() > 1 ? 1.0 + 0.35 * text.size() : 1.0));
            const QRectF badge(side - width, 0, width, height);
            QPainterPath path;
            path.addRoundedRect(badge, height / 2, height / 2);
            painter.fillPath(path, kBadgeColor);
            QFont font;
            font.setBold(true);
            font.setPixelSize(std::max(6, int(height * (text.size() > 2 ? 0.5 : 0.7))));
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(badge, Qt::AlignCenter, text);
        }
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
