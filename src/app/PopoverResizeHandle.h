#pragma once

#include <QPainterPath>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

// The grabber in the popover's bottom-right corner: dragging it resizes the popover live within the clamp, and the
// size is stored when the drag ends.
class PopoverResizeHandle : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sideLength = 22;

    // `currentSize` and `applySize` reach the popover; `clamp` keeps a size on the screen.
    struct Target
    {
        std::function<QSizeF()> currentSize;
        std::function<void(const QSizeF &)> applySize;
        std::function<QSizeF(const QSizeF &)> clamp;
    };
    explicit PopoverResizeHandle(Target target, QWidget *parent = nullptr);
    ~PopoverResizeHandle() override;

    bool isHovering() const { return m_hovering; }
    bool isDragging() const { return m_dragStartSize.has_value(); }
    bool isActive() const { return m_hovering || isDragging(); }

    // A quarter arc bulging into the bottom-right corner of `rect`.
    static QPainterPath cornerArcGrabber(const QRectF &rect);

    // The popover's corner the handle sits in (bottom-right unless the popover hangs at the screen's right or
    // bottom edge): a drag away from the popover makes it bigger.
    Qt::Corner corner() const { return m_corner; }
    void setCorner(Qt::Corner corner);

    void handleDragChanged(const QPointF &translation);
    void handleDragEnded(const QPointF &translation);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setHovering(bool hovering);
    void activeMayHaveChanged(bool wasActive);

    QSizeF grownBy(const QSizeF &start, const QPointF &translation) const;

    Target m_target;
    Qt::Corner m_corner = Qt::BottomRightCorner;
    bool m_hovering = false;
    bool m_cursorPushed = false;
    std::optional<QSizeF> m_dragStartSize;
    QPointF m_pressPosition;
};
