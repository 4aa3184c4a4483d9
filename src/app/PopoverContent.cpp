/*
 * Builds the popover's root widget, which creates and owns the RemindersData as a child and floats
 * a PopoverResizeHandle over it in one corner. The handle reaches the popover only through lambdas
 * over the delegate, which read and set the content size and clamp it through AppDelegate. The
 * handle's corner follows the popover's resizeCornerChanged signal, and every resize of this
 * widget places the handle again.
 */
#include "app/PopoverContent.h"

#include "app/AppDelegate.h"
#include "app/PopoverResizeHandle.h"
#include "data/RemindersData.h"
#include "platform/desktop/Popover.h"

#include <QGridLayout>

PopoverContent::PopoverContent(AppDelegate *delegate, QWidget *parent)
    : QWidget(parent)
    , m_remindersData(new RemindersData(delegate, nullptr, this))
{
    setObjectName(u"popoverContent"_qs);
    // A single stretching cell with no margins; the handle is not put in the layout and is placed
    // by hand.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(0, 1);
    // The handle floats over the content, in the corner away from the status item.
    m_resizeHandle = new PopoverResizeHandle(
        {
            [delegate] { return QSizeF(delegate->popover().contentSize()); },
            [delegate](const QSizeF &size) { delegate->popover().setContentSize(size.toSize()); },
            [delegate](const QSizeF &size) { return delegate->clampedPopoverSize(size); },
        },
        this);
    const auto place = [this](Qt::Corner corner) {
        m_resizeHandle->setCorner(corner);
        placeResizeHandle();
    };
    // Applied once for the current corner, then again on each change.
    place(delegate->popover().resizeCorner());
    connect(&delegate->popover(), &Popover::resizeCornerChanged, this, place);
}

void PopoverContent::placeResizeHandle()
{
    const Qt::Corner corner = m_resizeHandle->corner();
    const bool left = corner == Qt::TopLeftCorner || corner == Qt::BottomLeftCorner;
    const bool top = corner == Qt::TopLeftCorner || corner == Qt::TopRightCorner;
    // For example, in a 300 by 400 widget with the bottom-right corner, the 22-pixel handle goes
    // to (278, 378).
    m_resizeHandle->move(left ? 0 : width() - m_resizeHandle->width(), top ? 0 : height() - m_resizeHandle->height());
    // Raised so that it stays above siblings added to the content later.
    m_resizeHandle->raise();
}

void PopoverContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeResizeHandle();
}
