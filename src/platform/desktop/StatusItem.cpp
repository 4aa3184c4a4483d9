#include "platform/desktop/StatusItem.h"

#include "platform/desktop/PlainToolTip.h"
#include "platform/desktop/TrayAppearance.h"
#include "platform/desktop/TrayColorWatcher.h"
#include "platform/foundation/TintedIcon.h"

#include <QCursor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSystemTrayIcon>

#include <cmath>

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

void StatusItem::setIconAndBadgeCount(const QIcon &icon, qint64 count)
{
    m_icon = icon;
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

namespace {

// The badge's pill at the top right of a `side` square, wide enough for `text` in `font`; `textScale` narrows the
// text when even the whole width would not hold it.
struct Badge
{
    QRectF pill;
    QFont font;
    qreal textScale = 1.0;
};

Badge badgeFor(int side, const QString &text, bool alone)
{
    Badge badge;
    // Alone, the badge fills the icon's place; on an icon it takes the top half.
    const qreal height = alone ? side : std::round(side * 0.5);
    const qreal padding = std::max(1.0, height * 0.25);
    badge.font.setBold(true);
    // A smaller font first, down to one still read at a glance; then narrower letters.
    int pixels = int(std::round(height * (alone ? 0.6 : 0.8)));
    qreal textWidth = 0;
    for (;; --pixels) {
        badge.font.setPixelSize(pixels);
        textWidth = QFontMetricsF(badge.font).boundingRect(text).width();
        if (textWidth + 2 * padding <= side || pixels <= std::max(6, int(height * 0.45)))
            break;
    }
    qreal width = std::max(height, textWidth + 2 * padding);
    if (width > side) {
        badge.textScale = (side - 2 * padding) / textWidth;
        width = side;
    }
    badge.pill = QRectF(side - width, 0, width, height);
    return badge;
}

// The part of `base` that is drawn, in fractions of its square: icons leave margins of their own.
QRectF inkBounds(const QIcon &base, int side)
{
    const QImage image = tintedImage(base, QSize(side, side), Qt::black);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 32)
                ink |= QRect(x, y, 1, 1);
        }
    }
    if (ink.isEmpty())
        return QRectF(0, 0, 1, 1);
    return QRectF(qreal(ink.x()) / side, qreal(ink.y()) / side, qreal(ink.width()) / side, qreal(ink.height()) / side);
}

// Where the icon goes beside a badge: its drawn part in the bottom-left corner, one pixel off the left edge (the
// corners show the panel, which tells the icon's colour), as large as it can be with no more than a corner of it
// under the badge.
QRect iconBeside(int side, const Badge &badge, const QRectF &ink)
{
    const QRectF &pill = badge.pill;
    constexpr qreal kMostCovered = 0.17;
    constexpr int kInset = 1;
    int size = side;
    for (; size > side / 2; --size) {
        const QRectF drawn(kInset, side - ink.height() * size, ink.width() * size, ink.height() * size);
        const QRectF covered = drawn & pill;
        if (covered.width() * covered.height() <= kMostCovered * drawn.width() * drawn.height())
            break;
    }
    return QRect(kInset - int(std::floor(ink.left() * size)), side - int(std::ceil(ink.bottom() * size)), size, size);
}

} // namespace

QRect StatusItem::iconRect(const QIcon &base, int side, qint64 count)
{
    const QString text = badgeText(count);
    if (text.isEmpty() || base.isNull())
        return QRect(0, 0, side, side);
    return iconBeside(side, badgeFor(side, text, false), inkBounds(base, side));
}

QIcon StatusItem::composeIcon(const QIcon &base, qint64 count, const std::optional<QColor> &foreground)
{
    const QString text = badgeText(count);
    const bool besideBadge = !text.isEmpty() && !base.isNull();
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const Badge badge = text.isEmpty() ? Badge() : badgeFor(side, text, base.isNull());
        if (!base.isNull()) {
            const QRect place = besideBadge ? iconBeside(side, badge, inkBounds(base, side)) : QRect(0, 0, side, side);
            if (foreground) {
                painter.drawImage(place.topLeft(), tintedImage(base, place.size(), *foreground));
            } else {
                const QImage halo = tintedImage(base, place.size(), kHaloColor);
                for (const QPoint offset : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
                    painter.drawImage(place.topLeft() + offset, halo);
                painter.drawImage(place.topLeft(), tintedImage(base, place.size(), kFallbackColor));
            }
        }
        if (!text.isEmpty()) {
            const qreal radius = badge.pill.height() / 2;
            if (!base.isNull()) {
                // A thin gap keeps the icon's strokes from running into the badge.
                const qreal gap = std::max(1.0, side / 22.0);
                QPainterPath around;
                around.addRoundedRect(badge.pill.adjusted(-gap, -gap, gap, gap), radius + gap, radius + gap);
                painter.setCompositionMode(QPainter::CompositionMode_Clear);
                painter.fillPath(around, Qt::transparent);
                painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
            QPainterPath path;
            path.addRoundedRect(badge.pill, radius, radius);
            painter.fillPath(path, kBadgeColor);
            painter.setFont(badge.font);
            painter.setPen(Qt::white);
            const QPointF centre = badge.pill.center();
            painter.translate(centre);
            painter.scale(badge.textScale, 1.0);
            const QRectF box(-badge.pill.width() / (2 * badge.textScale), -badge.pill.height() / 2,
                             badge.pill.width() / badge.textScale, badge.pill.height());
            painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
        }
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
