#include "popover/ReminderListView.h"

#include "popover/CompletionController.h"
#include "popover/EmptyStateViews.h"
#include "popover/ReminderItemView.h"
#include "popover/ReminderRowContext.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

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
    m_layout->addStretch();
    setWidget(m_container);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ReminderListView::ensureBuilt);
}

void ReminderListView::setEntries(QList<ListEntry> entries)
{
    QHash<QString, QWidget *> old;
    for (QWidget *widget : std::as_const(m_widgets))
        old.insert(widget->property(entryKeyProperty).toString(), widget);
    m_entries = std::move(entries);
    m_widgets.clear();
    const qsizetype keep = std::min<qsizetype>(m_built, m_entries.size());
    for (qsizetype i = 0; i < keep; ++i) {
        const ListEntry &entry = m_entries.at(i);
        // Headers and messages are cheap and may have changed; rows are kept.
        QWidget *widget = entry.kind == ListEntry::Kind::row ? old.take(entry.key()) : nullptr;
        if (widget)
            reuse(widget, entry);
        else
            widget = makeWidget(entry);
        m_widgets << widget;
    }
    m_built = keep;
    for (QWidget *gone : std::as_const(old)) {
        // A row that leaves the list finishes its waiting completion now, while the store is there.
        if (auto *row = qobject_cast<ReminderItemView *>(gone)) {
            m_context.completion().finishPending(row->item().id);
            m_context.rowHovered(row->item(), false);
        }
        gone->hide();
        gone->deleteLater();
    }
    relayout();
    ensureBuilt();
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
}

void ReminderListView::ensureBuilt()
{
    const int wanted = verticalScrollBar()->value() + 2 * std::max(viewport()->height(), 200);
    bool added = false;
    while (m_built < m_entries.size() && builtHeight() < wanted) {
        const qsizetype end = std::min<qsizetype>(m_built + batch, m_entries.size());
        for (; m_built < end; ++m_built) {
            QWidget *widget = makeWidget(m_entries.at(m_built));
            m_widgets << widget;
            m_layout->insertWidget(m_layout->count() - 1, widget);
            widget->show();
        }
        added = true;
    }
    if (added)
        m_container->updateGeometry();
}

int ReminderListView::builtHeight() const
{
    // The height the rows take at the list's width, as the scroll area will lay them out; their size hints alone
    // overstate wrapped titles and notes, and the list would stop growing before its end.
    if (m_layout->hasHeightForWidth())
        return m_layout->totalHeightForWidth(viewport()->width());
    return m_layout->totalMinimumSize().height();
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
    case ListEntry::Kind::showMore: {
        auto *button = new ShowMoreRemindersButton(m_container);
        const QString section = entry.sectionId;
        connect(button, &ShowMoreRemindersButton::clicked, this, [this, section] { Q_EMIT showMoreClicked(section); });
        widget = button;
        break;
    }
    }
    widget->setProperty(entryKeyProperty, entry.key());
    if (entry.kind == ListEntry::Kind::header && m_layout->count() > 1)
        widget->setContentsMargins(0, sectionGap, 0, 0);
    return widget;
}

void ReminderListView::reuse(QWidget *widget, const ListEntry &entry)
{
    if (auto *row = qobject_cast<ReminderItemView *>(widget))
        row->setItem(*entry.item, entry.showCalendarTitle);
}

void ReminderListView::relayout()
{
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    for (QWidget *widget : std::as_const(m_widgets)) {
        widget->setContentsMargins(0, 0, 0, 0);
        m_layout->addWidget(widget);
        widget->show();
    }
    for (qsizetype i = 1; i < m_widgets.size(); ++i) {
        if (m_entries.at(i).kind == ListEntry::Kind::header)
            m_widgets.at(i)->setContentsMargins(0, sectionGap, 0, 0);
    }
    m_layout->addStretch();
}

#include "ReminderListView.moc"
