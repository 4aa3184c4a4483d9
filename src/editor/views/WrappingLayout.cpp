/*
 * A QLayout that places its items through rowwrapping. arrange() turns the visible items' widths
 * into slots and sizes each line to its tallest item. It then either only measures the height or
 * also sets each item's geometry. heightForWidth and setGeometry both go through it, so the height
 * reported for a width is the height the items get.
 */
#include "editor/views/WrappingLayout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

WrappingLayout::WrappingLayout(Mode mode, QWidget *parent) : QLayout(parent), m_mode(mode)
{
    setContentsMargins(0, 0, 0, 0);
}

WrappingLayout::~WrappingLayout()
{
    // The layout owns the items it still holds and deletes them with itself; takeAt hands an item
    // over to the caller.
    qDeleteAll(m_items);
}

void WrappingLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *WrappingLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int WrappingLayout::horizontalSpacing() const
{
    // A negative spacing() counts as no gap.
    return std::max(0, spacing());
}

QList<QLayoutItem *> WrappingLayout::visibleItems() const
{
    QList<QLayoutItem *> items;
    // Empty items, such as hidden widgets, get no slot and leave no gap.
    for (QLayoutItem *item : m_items)
        if (!item->isEmpty())
            items.append(item);
    return items;
}

QList<rowwrapping::Slot> WrappingLayout::slotsFor(const QList<QLayoutItem *> &items, int width) const
{
    QList<int> widths;
    widths.reserve(items.size());
    for (const QLayoutItem *item : items)
        widths.append(m_mode == Mode::flow ? item->sizeHint().width() : item->minimumSize().width());
    return m_mode == Mode::flow ? rowwrapping::flow(widths, horizontalSpacing(), width)
                                : rowwrapping::columns(widths, horizontalSpacing(), width, 2);
}

int WrappingLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const QList<QLayoutItem *> items = visibleItems();
    const QList<rowwrapping::Slot> slots = slotsFor(items, area.width());
    QList<int> lineHeights(rowwrapping::lineCount(slots), 0);
    for (qsizetype i = 0; i < items.size(); ++i)
        lineHeights[slots[i].line] = std::max(lineHeights[slots[i].line], items[i]->sizeHint().height());
    QList<int> lineTops;
    int y = area.top();
    for (const int height : lineHeights) {
        lineTops.append(y);
        y += height + lineSpacing;
    }
    if (apply) {
        const Qt::LayoutDirection direction = parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const rowwrapping::Slot &slot = slots[i];
            const int height = std::min(items[i]->sizeHint().height(), lineHeights[slot.line]);
            const int top = lineTops[slot.line] + (lineHeights[slot.line] - height) / 2;
            const QRect place(area.left() + slot.x, top, slot.width, height);
            // Slots count from the left; visualRect mirrors each place within the area for
            // right-to-left widgets.
            items[i]->setGeometry(QStyle::visualRect(direction, area, place));
        }
    }
    const int used = lineHeights.isEmpty() ? 0 : y - lineSpacing - area.top();
    return used + contentsMargins().top() + contentsMargins().bottom();
}

int WrappingLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrappingLayout::minimumSize() const
{
    // As narrow as the widest piece on a line of its own; the height at a given width is heightForWidth's.
    QSize size(0, 0);
    for (const QLayoutItem *item : visibleItems())
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size.grownBy(margins);
}

QSize WrappingLayout::sizeHint() const
{
    const QList<QLayoutItem *> items = visibleItems();
    int width = 0;
    for (const QLayoutItem *item : items)
        width += item->sizeHint().width();
    // The preferred width is every item side by side with one gap between each pair; the preferred
    // height is whatever arrange gives at that width.
    width += std::max<int>(0, int(items.size()) - 1) * horizontalSpacing();
    const QMargins margins = contentsMargins();
    width += margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

void WrappingLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}
