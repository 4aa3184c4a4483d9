/*
 * Draws a quarter-arc grip in one corner and turns mouse drags into popover sizes. A press records
 * the global pointer position and fixes the current size as the drag start; each move applies that
 * start plus the pointer's translation, with signs flipped for left and top corners, after
 * Target::clamp; the release applies once more and stores the size in UserPreferences. Hovering or
 * dragging makes the handle active, which pushes one override cursor and draws stronger strokes;
 * going inactive, hiding or being destroyed pops that cursor.
 */
#include "app/PopoverResizeHandle.h"

#include "app/NamedColors.h"
#include "data/Localization.h"
#include "data/UserPreferences.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

PopoverResizeHandle::PopoverResizeHandle(Target target, QWidget *parent)
    : QWidget(parent)
    , m_target(std::move(target))
{
    setObjectName(u"popoverResizeHandle"_qs);
    setFixedSize(sideLength, sideLength);
    setAttribute(Qt::WA_Hover);
    // A screen reader names the grip by what it does, like the pointer's tooltip; both follow the interface language.
    const auto name = [this] {
        setToolTip(nvlLocalized(LocalizedKey::dragToResizeHelp));
        setAccessibleName(toolTip());
    };
    name();
    // Re-run when the preferred language changes, so the tooltip and accessible name switch
    // languages together.
    connect(&UserPreferences::shared(), &UserPreferences::preferredLanguageChanged, this, name);
}

PopoverResizeHandle::~PopoverResizeHandle()
{
    // Pops a cursor still pushed, so destroying the handle while active keeps the application's
    // cursor stack balanced.
    if (m_cursorPushed)
        QGuiApplication::restoreOverrideCursor();
}

QPainterPath PopoverResizeHandle::cornerArcGrabber(const QRectF &rect)
{
    // The arc runs from the bottom edge, `s` left of the corner, to the right edge, `s` above it,
    // with the corner as control point: a rect from (4,4) to (18,18) gives (4,18) to (18,4)
    // through (18,18).
    const qreal s = std::min(rect.width(), rect.height());
    QPainterPath path;
    path.moveTo(rect.right() - s, rect.bottom());
    path.quadTo(rect.bottomRight(), QPointF(rect.right(), rect.bottom() - s));
    return path;
}

void PopoverResizeHandle::setCorner(Qt::Corner corner)
{
    m_corner = corner;
    update();
}

QSizeF PopoverResizeHandle::grownBy(const QSizeF &start, const QPointF &translation) const
{
    const bool left = m_corner == Qt::TopLeftCorner || m_corner == Qt::BottomLeftCorner;
    const bool top = m_corner == Qt::TopLeftCorner || m_corner == Qt::TopRightCorner;
    // For the top-left corner, a drag by (-30, -10) grows 300 by 400 to 330 by 410 before
    // clamping.
    return m_target.clamp(QSizeF(start.width() + (left ? -translation.x() : translation.x()),
                                 start.height() + (top ? -translation.y() : translation.y())));
}

void PopoverResizeHandle::setHovering(bool hovering)
{
    // Read before the change, so activeMayHaveChanged can compare the old and new states.
    const bool wasActive = isActive();
    m_hovering = hovering;
    activeMayHaveChanged(wasActive);
}

void PopoverResizeHandle::activeMayHaveChanged(bool wasActive)
{
    const bool active = isActive();
    if (active != wasActive) {
        // One push per change to active, one pop per change back: the cursor stack stays balanced.
        if (active && !m_cursorPushed) {
            // Bottom-right and top-left corners resize along the falling diagonal; the other two
            // along the rising one.
            const bool falling = m_corner == Qt::BottomRightCorner || m_corner == Qt::TopLeftCorner;
            QGuiApplication::setOverrideCursor(falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
            m_cursorPushed = true;
        } else if (!active && m_cursorPushed) {
            QGuiApplication::restoreOverrideCursor();
            m_cursorPushed = false;
        }
    }
    // Repaints on every call, because the strokes depend on the hover and drag state.
    update();
}

void PopoverResizeHandle::handleDragChanged(const QPointF &translation)
{
    const bool wasActive = isActive();
    // Only the first call of a drag fixes the start size; later moves measure from it, not from
    // the last applied size, so clamped steps do not add up.
    if (!m_dragStartSize)
        m_dragStartSize = m_target.currentSize();
    const QSizeF start = *m_dragStartSize;
    m_target.applySize(grownBy(start, translation));
    activeMayHaveChanged(wasActive);
}

void PopoverResizeHandle::handleDragEnded(const QPointF &translation)
{
    const bool wasActive = isActive();
    // Without a started drag the current size serves as the start.
    const QSizeF start = m_dragStartSize.value_or(m_target.currentSize());
    const QSizeF size = grownBy(start, translation);
    m_target.applySize(size);
    // Stores the clamped size, the same one just applied.
    UserPreferences::shared().setMainPopoverSize(size);
    // Clearing the start ends the drag; if the pointer has already left, the handle goes inactive
    // and the cursor is popped.
    m_dragStartSize.reset();
    activeMayHaveChanged(wasActive);
}

void PopoverResizeHandle::enterEvent(QEnterEvent *event)
{
    setHovering(true);
    QWidget::enterEvent(event);
}

void PopoverResizeHandle::leaveEvent(QEvent *event)
{
    setHovering(false);
    QWidget::leaveEvent(event);
}

void PopoverResizeHandle::hideEvent(QHideEvent *event)
{
    if (m_cursorPushed) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorPushed = false;
    }
    // Hover is cleared here without a leave event, so the handle does not come back active when it
    // is shown again.
    m_hovering = false;
    QWidget::hideEvent(event);
}

void PopoverResizeHandle::mousePressEvent(QMouseEvent *event)
{
    m_pressPosition = event->globalPosition();
    // A zero translation starts the drag: it fixes the start size, making isDragging true, and
    // applies that size clamped.
    handleDragChanged(QPointF());
}

void PopoverResizeHandle::mouseMoveEvent(QMouseEvent *event)
{
    // Moves without a press, i.e. plain hovering, change nothing.
    if (isDragging())
        handleDragChanged(event->globalPosition() - m_pressPosition);
}

void PopoverResizeHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (isDragging())
        handleDragEnded(event->globalPosition() - m_pressPosition);
}

void PopoverResizeHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The arc is drawn for the bottom-right corner and mirrored into the others.
    const bool left = m_corner == Qt::TopLeftCorner || m_corner == Qt::BottomLeftCorner;
    const bool top = m_corner == Qt::TopLeftCorner || m_corner == Qt::TopRightCorner;
    painter.translate(left ? width() : 0, top ? height() : 0);
    painter.scale(left ? -1 : 1, top ? -1 : 1);
    // A 4-pixel inset in the 22-pixel square leaves a 14-pixel arc.
    const QPainterPath grabber = cornerArcGrabber(QRectF(rect()).adjusted(4, 4, -4, -4));
    const bool active = isActive();
    if (active) {
        // A wide 9-pixel halo under the thin stroke marks the active state.
        painter.setPen(QPen(NamedColors::color(NamedColors::buttonHover), 9, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
        painter.drawPath(grabber);
    }
    QColor stroke = NamedColors::color(NamedColors::borderContrast);
    // The thin stroke is nearly opaque while active and faint otherwise.
    stroke.setAlphaF(active ? 0.85 : 0.35);
    painter.setPen(QPen(stroke, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.drawPath(grabber);
}
