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
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(0, 1);
    auto *handle = new PopoverResizeHandle({
        [delegate] { return QSizeF(delegate->popover().contentSize()); },
        [delegate](const QSizeF &size) { delegate->popover().setContentSize(size.toSize()); },
        [delegate](const QSizeF &size) { return delegate->clampedPopoverSize(size); },
    });
    layout->addWidget(handle, 1, 1, Qt::AlignRight | Qt::AlignBottom);
}
