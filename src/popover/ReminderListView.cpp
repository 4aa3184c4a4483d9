#include "popover/ReminderListView.h"

#include "popover/CompletionController.h"
#include "popover/EmptyStateViews.h"
#include "popover/ReminderItemView.h"
#include "popover/ReminderRowContext.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QCursor>
#include <QScrollBar>
#include <QSet>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool sameEntry(const ListEntry &a, const ListEntry &b)
{
    return a.kind == b.kind && a.sectionId == b.sectionId
           && (a.kind != ListEntry::Kind::row || (a.item && b.item && ReminderItem::sameRow(*a.item, *b.item)));
}

constexpr int batch = 12;
constexpr int sectionGap = 8;
const char *entryKeyProperty = "nvlEntryKey";

// Rows are list items and the list a list, as a screen reader expects.
QAccessibleInterface *accessibleRoles(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == u"ReminderItemView"_qs)
        return new QAccessibleWidget(widget, QAccessible::ListItem);
    if (className == u"ReminderListContainer"_qs)
        return new QAccessibleWidget(widget, QAccessible::List);
    if (className == u"CalendarTitle"_qs)
        return new QAccessibleWidget(widget, QAccessible::Heading);
    return nullptr;
}

class ReminderListContainer : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

} // namespace

ReminderListView::ReminderListView(ReminderRowContext &context, QWidget *parent)
    : QScrollArea(parent)
    , m_context(context)
{
    static const bool rolesInstalled = [] {
        QAccessible::installFactory(accessibleRoles);
        return true;
    }();
    Q_UNUSED(rolesInstalled);
    setObjectName(u"reminderListView"_qs);
    setFrameShape(QFrame::NoFrame);
    // A click in the list (its rows' buttons take no focus) leaves the keyboard where it was: while searching, the
    // next letters go on into the search field.
    setFocusPolicy(Qt::TabFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_container = new ReminderListContainer;
    m_container->setObjectName(u"reminderList"_qs);
    m_container->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    m_layout = new QVBoxLayout(m_container);
    m_layout->setContentsMargins(6, 0, 6, 10);
    m_layout->setSpacing(0);
    relayout();
    setWidget(m_container);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ReminderListView::ensureBuilt);
}

void ReminderListView::setEntries(QList<ListEntry> entries)
{
    const QString circleBefore = circleUnderPointer();
    const qsizetype first = std::min(m_first, entries.size());
    const qsizetype end = std::min(first + std::max<qsizetype>(m_widgets.size(), batch), entries.size());
    QHash<QString, QWidget *> old;
    for (QWidget *widget : std::as_const(m_widgets)) {
        // Headers and messages are cheap and may have changed; rows are kept. Every widget is either kept here or
        // dropped: one left out would stay drawn over the list.
        if (!qobject_cast<ReminderItemView *>(widget)) {
            dropWidget(widget, false);
            continue;
        }
        if (QWidget *same = old.take(widget->property(entryKeyProperty).toString()))
            dropWidget(same, false);
        old.insert(widget->property(entryKeyProperty).toString(), widget);
    }
    m_widgets.clear();
    // Heights measured before are kept: an entry where the same one stood before takes its height, any other finds
    // the height measured under its key.
    const QList<ListEntry> previous = std::exchange(m_entries, std::move(entries));
    const QList<int> &previousHeights = m_positions.heights();
    QList<ListEntry::Kind> kinds(m_entries.size());
    QList<int> heights(m_entries.size(), -1);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const ListEntry &entry = m_entries.at(i);
        kinds[i] = entry.kind;
        if (i < previous.size() && sameEntry(previous.at(i), entry))
            heights[i] = previousHeights.at(i);
        else if (!m_measured.isEmpty())
            heights[i] = m_measured.value(entry.key(), -1);
    }
    if (m_measured.size() > 2 * m_entries.size() + 1000) {
        m_measured.clear();
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (heights.at(i) >= 0)
                m_measured.insert(m_entries.at(i).key(), heights.at(i));
        }
    }
    m_positions.assign(kinds, std::move(heights));
    placeWindow(first, end, old);
    // Rows left over go; those whose entry is still listed, outside the window, keep no widget.
    QSet<QString> staying;
    for (qsizetype i = 0; !old.isEmpty() && i < m_entries.size(); ++i) {
        const ListEntry &entry = m_entries.at(i);
        if (entry.kind == ListEntry::Kind::row && old.contains(entry.key()))
            staying.insert(entry.key());
    }
    for (auto it = old.cbegin(); it != old.cend(); ++it)
        dropWidget(it.value(), !staying.contains(it.key()));
    relayout();
    ensureBuilt();
    // The rows take their new places now, not on the next turn of the event loop, so that the circle under the
    // pointer is known before the next click comes in.
    m_layout->activate();
    if (const QString circle = circleUnderPointer(); !circle.isEmpty() && circle != circleBefore)
        m_context.completion().circleMovedUnderPointer(circle);
}

QString ReminderListView::circleUnderPointer() const
{
    if (!isVisible())
        return {};
    const QPoint pointer = QCursor::pos(screen());
    if (!viewport()->rect().contains(viewport()->mapFromGlobal(pointer)))
        return {};
    for (QWidget *widget : m_widgets) {
        auto *row = qobject_cast<ReminderItemView *>(widget);
        if (!row || !row->isVisible())
            continue;
        const QWidget *circle = row->completeButton();
        if (circle->isVisible() && circle->rect().contains(circle->mapFromGlobal(pointer)))
            return row->item().rowKey();
    }
    return {};
}

ReminderItemView *ReminderListView::rowOf(const QString &reminderId) const
{
    for (QWidget *widget : m_widgets) {
        auto *row = qobject_cast<ReminderItemView *>(widget);
        if (row && row->item().id == reminderId)
            return row;
    }
    return nullptr;
}

QList<ReminderItemView *> ReminderListView::builtRows() const
{
    QList<ReminderItemView *> rows;
    for (QWidget *widget : m_widgets) {
        if (auto *row = qobject_cast<ReminderItemView *>(widget))
            rows << row;
    }
    return rows;
}

void ReminderListView::refreshRows()
{
    for (ReminderItemView *row : builtRows())
        row->invalidateDate();
    ensureBuilt();
}

void ReminderListView::ensureBuilt()
{
    if (m_updating)
        return;
    m_updating = true;
    QScrollBar *bar = verticalScrollBar();
    const int screen = std::max(viewport()->height(), 200);
    for (int pass = 0; pass < 8; ++pass) {
        // The entry at the top of the view stays where it is while heights above it become known.
        const qint64 shown = m_extent.toEntries(bar->value());
        // The end of a shortened list stays its end: its spacer below stands for more than it is high.
        const bool atEnd = m_extent.scale < 1.0 && bar->maximum() > 0 && bar->value() >= bar->maximum();
        const qsizetype anchor = std::max<qsizetype>(m_positions.entryAt(shown), 0);
        const qint64 intoAnchor = shown - m_positions.top(anchor);
        const bool remeasured = measureWindow();
        const qint64 total = m_positions.total();
        const QMargins margins = m_layout->contentsMargins();
        const qint64 end = std::max<qint64>(total + margins.top() + margins.bottom() - viewport()->height(), 0);
        const qint64 value = atEnd ? end : std::clamp<qint64>(m_positions.top(anchor) + intoAnchor, 0, end);

        // The window moves when less than half a screen is built beyond either edge of the view.
        const qsizetype count = m_entries.size();
        const auto covers = [&](qint64 y) { return m_positions.entryAt(std::max<qint64>(y, 0)); };
        const auto reaches = [&](qint64 y) { return m_positions.firstFrom(std::min(y, total)); };
        const bool placed = covers(value - screen / 2) >= m_first
                            && std::min<qsizetype>(reaches(value + viewport()->height() + screen / 2) + 1, count)
                                   <= builtEnd();
        bool changed = false;
        if (!placed) {
            const qsizetype first = std::clamp<qsizetype>(covers(value - screen), 0, count);
            const qsizetype last = std::clamp<qsizetype>(reaches(value + viewport()->height() + screen) + 1, first, count);
            if (first != m_first || last != builtEnd()) {
                QHash<QString, QWidget *> none;
                placeWindow(first, last, none);
                relayout();
                changed = true;
            }
        }
        const Extent extent = Extent::make(m_positions, m_first, builtEnd());
        if (!changed && (m_above->sizeHint().height() != extent.above || m_below->sizeHint().height() != extent.below)) {
            placeSpacers();
            m_layout->invalidate();
            changed = true;
        }
        m_extent = extent;
        if (changed || remeasured) {
            // The scroll bar takes the new extent now, so that the view can be put back where it was.
            QEvent request(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(this, &request);
        }
        const int target = int(std::min<qint64>(m_extent.toWidget(value), bar->maximum()));
        if (bar->value() != target)
            bar->setValue(target);
        if (!changed && !remeasured)
            break;
    }
    m_updating = false;
}

ReminderListView::Extent ReminderListView::Extent::make(const EntryPositions &positions, qsizetype first,
                                                        qsizetype end)
{
    Extent extent;
    extent.windowTop = positions.top(first);
    extent.windowBottom = positions.top(end);
    extent.total = positions.total();
    const qint64 window = extent.windowBottom - extent.windowTop;
    const qint64 outside = extent.total - window;
    if (extent.total > heightLimit && outside > 0)
        extent.scale = double(std::max<qint64>(heightLimit - window, 0)) / double(outside);
    extent.above = int(std::llround(double(extent.windowTop) * extent.scale));
    extent.below = int(std::llround(double(extent.total - extent.windowBottom) * extent.scale));
    return extent;
}

qint64 ReminderListView::Extent::toWidget(qint64 y) const
{
    if (y < windowTop)
        return std::llround(double(y) * scale);
    if (y <= windowBottom)
        return above + (y - windowTop);
    if (y >= total)
        return heightInWidget() + (y - total);
    return heightInWidget() - std::llround(double(total - y) * scale);
}

qint64 ReminderListView::Extent::toEntries(qint64 y) const
{
    if (scale <= 0.0)
        return y;
    if (y < above)
        return std::llround(double(y) / scale);
    if (y <= above + (windowBottom - windowTop))
        return windowTop + (y - above);
    if (y >= heightInWidget())
        return total + (y - heightInWidget());
    return total - std::llround(double(heightInWidget() - y) / scale);
}

bool ReminderListView::measureWindow()
{
    // The height each built entry takes at the list's width, as the layout will give it; size hints alone overstate
    // wrapped titles and notes.
    const QMargins margins = m_layout->contentsMargins();
    const int width = viewport()->width() - margins.left() - margins.right();
    if (width != m_measuredWidth) {
        m_measured.clear();
        m_positions.forgetHeights();
        m_measuredWidth = width;
    }
    bool changed = false;
    for (qsizetype i = 0; i < m_widgets.size(); ++i) {
        QWidgetItem item(m_widgets.at(i));
        const int height = item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
        const qsizetype index = m_first + i;
        changed |= m_positions.setHeight(index, height);
        m_measured.insert(m_entries.at(index).key(), height);
    }
    return changed;
}

void ReminderListView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    ensureBuilt();
}

QWidget *ReminderListView::makeWidget(const ListEntry &entry)
{
    QWidget *widget = nullptr;
    switch (entry.kind) {
    case ListEntry::Kind::header: {
        widget = new CalendarTitle(entry.header, m_container);
        break;
    }
    case ListEntry::Kind::row: {
        auto *row = new ReminderItemView(m_context, m_container);
        row->setItem(*entry.item, entry.showCalendarTitle);
        widget = row;
        break;
    }
    case ListEntry::Kind::empty:
        widget = new NoReminderItemsView(entry.emptyList, m_container);
        break;
    case ListEntry::Kind::loading:
        widget = new ReminderLoadingView(entry.message, m_container);
        break;
    case ListEntry::Kind::problem:
        widget = new ListProblemView(entry.message, m_container);
        break;
    case ListEntry::Kind::noListChosen:
        widget = new ListProblemView(entry.message, m_container, systemName(NvlSymbol::filterCircle));
        widget->setObjectName(u"noListChosenView"_qs);
        // Set apart from the upcoming section above: it speaks of the lists.
        widget->layout()->setContentsMargins(1, 8, 0, 4);
        break;
    case ListEntry::Kind::unreadable: {
        const QString key = entry.key();
        auto *note = new ListProblemView(entry.unreadable, m_expandedNotes.contains(key), m_container);
        connect(note, &ListProblemView::expandedChanged, this, [this, key](bool expanded) {
            if (expanded)
                m_expandedNotes.insert(key);
            else
                m_expandedNotes.remove(key);
            // The note's new height is measured once the layout has taken it.
            QTimer::singleShot(0, this, &ReminderListView::ensureBuilt);
        });
        widget = note;
        break;
    }
    case ListEntry::Kind::showMore: {
        auto *button = new ShowMoreRemindersButton(m_container);
        const QString section = entry.sectionId;
        connect(button, &ShowMoreRemindersButton::clicked, this, [this, section] { Q_EMIT showMoreClicked(section); });
        widget = button;
        break;
    }
    }
    widget->setProperty(entryKeyProperty, entry.key());
    return widget;
}

void ReminderListView::reuse(QWidget *widget, const ListEntry &entry)
{
    if (auto *row = qobject_cast<ReminderItemView *>(widget))
        row->setItem(*entry.item, entry.showCalendarTitle);
}

void ReminderListView::placeWindow(qsizetype first, qsizetype end, QHash<QString, QWidget *> &spare)
{
    // Entries that stay in the window keep their widgets; `spare` offers widgets of the same key for the others.
    QList<QWidget *> widgets;
    for (qsizetype i = first; i < end; ++i) {
        const qsizetype kept = i - m_first;
        QWidget *widget = nullptr;
        if (kept >= 0 && kept < m_widgets.size()) {
            widget = std::exchange(m_widgets[kept], nullptr);
        } else if (m_entries.at(i).kind == ListEntry::Kind::row) {
            widget = spare.take(m_entries.at(i).key());
            if (widget)
                reuse(widget, m_entries.at(i));
        }
        widgets << (widget ? widget : makeWidget(m_entries.at(i)));
    }
    for (QWidget *gone : std::as_const(m_widgets)) {
        if (gone)
            dropWidget(gone, false);
    }
    m_widgets = widgets;
    m_first = first;
}

void ReminderListView::dropWidget(QWidget *widget, bool rowLeavesList)
{
    if (auto *row = qobject_cast<ReminderItemView *>(widget)) {
        // A row that leaves the list finishes its waiting completion now, while the store is there; one that only
        // scrolls out of the window finds its state again in the controller when it is built anew.
        if (rowLeavesList)
            m_context.completion().finishPending(row->item().rowKey());
        m_context.rowHovered(row->item(), false, row);
    }
    widget->hide();
    widget->deleteLater();
}

void ReminderListView::relayout()
{
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    m_above = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_layout->addItem(m_above);
    for (qsizetype i = 0; i < m_widgets.size(); ++i) {
        QWidget *widget = m_widgets.at(i);
        const bool gap = m_first + i > 0 && m_entries.at(m_first + i).kind == ListEntry::Kind::header;
        widget->setContentsMargins(0, gap ? sectionGap : 0, 0, 0);
        m_layout->addWidget(widget);
        widget->show();
    }
    m_below = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_layout->addItem(m_below);
    m_layout->addStretch();
    placeSpacers();
}

void ReminderListView::placeSpacers()
{
    m_extent = Extent::make(m_positions, m_first, builtEnd());
    m_above->changeSize(0, m_extent.above, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_below->changeSize(0, m_extent.below, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

#include "ReminderListView.moc"
