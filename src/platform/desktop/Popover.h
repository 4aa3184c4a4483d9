#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>

class GlobalClickMonitor;
class QWidget;

// A frameless window that opens under the status item and hosts the program's main content.
// It closes on a click outside the program's windows. Transient: also when the program loses activation.
// Application-defined: not on the loss of activation (a panel of ours that takes no focus is open).
class Popover : public QObject
{
    Q_OBJECT
public:
    enum class Behavior { Transient, ApplicationDefined };

    // A toggle this soon after a close from outside takes the close path. The click on the tray that closed the
    // popover (through deactivation or the outside-click monitor) reaches the status item as a toggle a moment later:
    // after the button is released on trays that talk over D-Bus, which is up to a few hundred milliseconds. A close
    // by performClose (Escape, the shortcut) sets no guard: the next click opens the popover.
    static constexpr qint64 reopenGuardMs = 400;

    explicit Popover(QObject *parent = nullptr);
    ~Popover() override;

    QWidget *window() const { return m_window.get(); }
    // The popover takes ownership of the content.
    void setContentWidget(QWidget *content);
    QWidget *contentWidget() const { return m_content; }
    bool hasContent() const { return m_content != nullptr; }

    QSize contentSize() const;
    void setContentSize(const QSize &size);

    Behavior behavior() const { return m_behavior; }
    void setBehavior(Behavior behavior) { m_behavior = behavior; }

    // Opens under `anchor` (the status item's place on screen, or a point as a 1×1 rectangle) and activates it.
    void show(const QRect &anchor);
    void performClose();
    bool isShown() const { return m_shown; }

    // Whether the last close from outside lies less than the guard back, by the shared clock; resetReopenGuard
    // forgets it.
    bool isWithinReopenGuard() const;
    void resetReopenGuard() { m_closedAt = QDateTime(); }

    // Where a window of `size` goes: centred under the anchor, above it when there is no room below, and kept inside
    // the screen's available area.
    static QRect placement(const QSize &size, const QRect &anchor, const QRect &available);
    // The corner the resize handle belongs in: the one away from the status item, so that a drag has room on the
    // screen (bottom-right under a tray at the top left, bottom-left under one at the top right, top-right above
    // one at the bottom left).
    static Qt::Corner resizeCorner(const QRect &placed, const QRect &anchor, const QRect &available);
    // `current` resized to `size` with the edges away from `handle` kept in place, inside `available`.
    static QRect resizedGeometry(const QRect &current, const QSize &size, Qt::Corner handle, const QRect &available);
    Qt::Corner resizeCorner() const { return m_resizeCorner; }

Q_SIGNALS:
    void didShow();
    void didClose();
    void resizeCornerChanged(Qt::Corner corner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handleHidden();
    void handleOutsideClick(const QPoint &globalPosition);
    void closeFromOutside();
    bool isInsideProgramWindow(const QPoint &globalPosition) const;

    std::unique_ptr<QWidget> m_window;
    QPointer<QWidget> m_content;
    Behavior m_behavior = Behavior::Transient;
    QRect m_anchor;
    Qt::Corner m_resizeCorner = Qt::BottomRightCorner;
    bool m_shown = false;
    bool m_closingFromOutside = false;
    QDateTime m_closedAt;
    GlobalClickMonitor *m_clickMonitor = nullptr;
};
