/*
 * Builds the reminder filter panel that opens under the toolbar's filter button, and its Upcoming
 * submenu, as frameless tool windows. A click on FilterReminderListButton calls
 * FilterPanelController::toggle. show() creates a FilterPanelContentView, sizes and places it
 * through FilterPanelModel, and keeps the popover open while the panel is up. Hovering the
 * Upcoming row opens an UpcomingSubmenuContent beside the panel, and a timer closes it once the
 * pointer has left both. A row's triggered signal changes RemindersData or UserPreferences through
 * FilterPanelModel, and their change signals rebuild the rows on a later turn of the event loop.
 */
#include "popover/FilterPanel.h"

#include "app/AppDelegate.h"
#include "app/NamedColors.h"
#include "app/StyleKit.h"
#include "data/Localization.h"
#include "data/RemindersData.h"
#include "data/UserPreferences.h"
#include "platform/desktop/EventMonitors.h"
#include "platform/desktop/Popover.h"
#include "popover/FilterPanelModel.h"
#include "popover/PopoverSymbols.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Width kept for the checkmark in check-style rows; sizeHint and paintEvent both add it before the
// text.
constexpr int checkColumn = 20;
constexpr int rowInset = 5;      // outside the highlight
constexpr int rowPadding = 6;    // inside it
// sizeHint clamps a row's width into 120..300 px; a longer title is elided in paintEvent instead
// of widening the panel.
constexpr int panelMinimumWidth = 120;
constexpr int panelMaximumWidth = 300;
// The colour of the "#" mark in front of every tag row; list rows use their own list's colour
// instead.
const QColor tagPurple(0xAF, 0x52, 0xDE);

// Keeps the widget's font family but fixes its size at 13 px, whatever the application's font
// size.
QFont rowFont(const QWidget *widget)
{
    QFont font = widget->font();
    font.setPixelSize(13);
    return font;
}

// A row with a checkmark is a check box to a screen reader, which reads out whether it is checked and can check it.
class FilterPanelRowAccessible : public QAccessibleWidget
{
public:
    // The role is chosen once, from the row's style, which has no setter: check rows are check
    // boxes, and the Upcoming row is a plain client.
    explicit FilterPanelRowAccessible(FilterPanelRow *row)
        : QAccessibleWidget(row, row->rowStyle() == FilterPanelRow::Style::check ? QAccessible::CheckBox
                                                                               : QAccessible::Client)
    {
    }

    // For check rows, adds checkable and sets checked from isSelected, so a screen reader reads
    // the current selection.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const auto *row = static_cast<const FilterPanelRow *>(widget());
        if (row->rowStyle() == FilterPanelRow::Style::check) {
            state.checkable = true;
            state.checked = row->isSelected();
        }
        return state;
    }

    // Puts the toggle action first for check rows, ahead of the actions of a plain widget.
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (static_cast<const FilterPanelRow *>(widget())->rowStyle() == FilterPanelRow::Style::check)
            names.prepend(toggleAction());
        return names;
    }

    // Toggle or press on a check row emits triggered, the same signal a mouse release emits, so
    // both take the same path into FilterPanelModel.
    void doAction(const QString &name) override
    {
        auto *row = static_cast<FilterPanelRow *>(widget());
        if (row->rowStyle() == FilterPanelRow::Style::check && (name == toggleAction() || name == pressAction()))
            Q_EMIT row->triggered();
        else
            QAccessibleWidget::doAction(name);
    }
};

// Factory given to QAccessible; it answers only for FilterPanelRow widgets and returns null for
// every other class.
QAccessibleInterface *filterPanelRowAccessible(const QString &className, QObject *object)
{
    if (className == u"FilterPanelRow"_qs && object && object->isWidgetType())
        return new FilterPanelRowAccessible(static_cast<FilterPanelRow *>(object));
    return nullptr;
}

// The panel and submenu are top-level windows that stay above others, have no frame and don't take
// focus when shown.
void makePanelWindow(QWidget *window)
{
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowDoesNotAcceptFocus);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_DeleteOnClose);
}

} // namespace

FilterPanelRow::FilterPanelRow(Style style, const QString &title, QWidget *parent)
    : QWidget(parent), m_style(style), m_title(title)
{
    // The function-local static installs the accessibility factory exactly once, when the first
    // row is built.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(filterPanelRowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    // Hover attribute and mouse tracking deliver the enter and leave events that drive the
    // highlight and the hovered signal.
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setAccessibleName(title);
    setFont(rowFont(this));
    // A fixed height: the layout adds up the rows' largest heights, which for a thousand growing rows runs past
    // what it can count and leaves the panel a row high.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void FilterPanelRow::setMark(const QString &mark, const QColor &color)
{
    m_mark = mark;
    m_markColor = color;
    update();
}

// The early return means a repeated value sends no accessibility event and causes no repaint.
void FilterPanelRow::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // The state-change event carries the flags that changed, not their values, so checked is set
    // to true both when a row is selected and when it is cleared.
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent event(this, checked);
    QAccessible::updateAccessibility(&event);
    update();
}

// Example: a check row with a mark whose text "●  Work" measures 100 px gives 2*5 + 2*6 + 20 + 100
// + 8 = 150 px, within 120..300. Its height is the font's line height plus 8.
QSize FilterPanelRow::sizeHint() const
{
    const QFontMetrics metrics(font());
    QString text = m_title;
    if (!m_mark.isEmpty())
        text = m_mark + u"  " + text;
    const int leading = m_style == Style::check ? checkColumn : 8;
    const int trailing = m_style == Style::submenu ? 24 : 8;
    const int width = 2 * rowInset + 2 * rowPadding + leading + metrics.horizontalAdvance(text) + trailing;
    return {std::clamp(width, panelMinimumWidth, panelMaximumWidth), metrics.height() + 8};
}

// Inside the 5 px inset, the hover highlight is a rounded rectangle; the content sits a further 6
// px in. A check row keeps 20 px for its 12 px checkmark, centred 4 px in. The submenu row indents
// 8 px and puts its chevron 12 px from the right, ending the text 16 px before it.
void FilterPanelRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect highlight = rect().adjusted(rowInset, 0, -rowInset, 0);
    // Text turns white on hover so it reads against the Highlight colour drawn behind it.
    const QColor text = m_hovered ? QColor(Qt::white) : palette().color(QPalette::WindowText);
    if (m_hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawRoundedRect(highlight, 8, 8);
    }
    QRect content = highlight.adjusted(rowPadding, 0, -rowPadding, 0);
    if (m_style == Style::check) {
        if (m_selected) {
            const QPixmap check = PopoverSymbols::tinted(u"checkmark"_qs, 12, text, devicePixelRatioF());
            painter.drawPixmap(content.x() + (checkColumn - 12) / 2, content.center().y() - 6, 12, 12, check);
        }
        content.setLeft(content.left() + checkColumn);
    } else {
        content.setLeft(content.left() + 8);
        const QColor chevronColor = m_hovered ? QColor(255, 255, 255, 204) : palette().color(QPalette::PlaceholderText);
        const QPixmap chevron = PopoverSymbols::tinted(u"chevron.right"_qs, 10, chevronColor, devicePixelRatioF());
        painter.drawPixmap(content.right() - 12, content.center().y() - 5, 10, 10, chevron);
        content.setRight(content.right() - 16);
    }
    const QFontMetrics metrics(font());
    int x = content.left();
    // The mark and two spaces are drawn in a font hinted monospace, in its colour adjusted for the
    // popover. x then advances by the mark's width, so the title starts after it.
    if (!m_mark.isEmpty()) {
        QFont markFont = font();
        markFont.setStyleHint(QFont::Monospace);
        painter.setFont(markFont);
        painter.setPen(NamedColors::visibleOnPopover(m_markColor));
        const QString mark = m_mark + u"  ";
        painter.drawText(QRect(x, content.y(), content.width(), content.height()), Qt::AlignVCenter, mark);
        x += QFontMetrics(markFont).horizontalAdvance(mark);
        painter.setFont(font());
    }
    painter.setPen(text);
    // std::max keeps the elide width at zero or more when the mark already fills the row.
    const QString elided = metrics.elidedText(m_title, Qt::ElideRight, std::max(0, content.right() - x));
    painter.drawText(QRect(x, content.y(), content.right() - x, content.height()), Qt::AlignVCenter, elided);
}

// hovered(true) is what the Upcoming row uses to open the submenu.
void FilterPanelRow::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    Q_EMIT hovered(true);
    QWidget::enterEvent(event);
}

// hovered(false) lets the Upcoming row schedule closing the submenu.
void FilterPanelRow::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    Q_EMIT hovered(false);
    QWidget::leaveEvent(event);
}

// Triggers only on a left-button release still inside the row, so a press dragged off the row does
// nothing.
void FilterPanelRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT triggered();
}

// The rows live in m_rows inside a scroll area; SetFixedSize makes m_rows always take its layout's
// size hint, which fitRows then reads.
FilterPanelFrame::FilterPanelFrame(QWidget *parent)
    : QWidget(parent), m_scroll(new QScrollArea(this)), m_rows(new QWidget), m_layout(new QVBoxLayout(m_rows))
{
    m_layout->setContentsMargins(0, 5, 0, 5);
    m_layout->setSpacing(0);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // No horizontal scroll bar: fitRows widens the frame to the rows plus any vertical bar
    // instead.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither the viewport nor the rows paint a background, so the frame's own fill from
    // paintEvent shows behind the rows.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_rows->setAutoFillBackground(false);
    m_scroll->setWidget(m_rows);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
}

// Limits below 1 are raised to 1.
void FilterPanelFrame::setHeightLimit(int height)
{
    m_heightLimit = std::max(height, 1);
    fitRows();
}

void FilterPanelFrame::fitRows()
{
    // Rows added to a panel on screen would show only on a later turn of the event loop, and count for nothing
    // until then.
    for (QWidget *row : m_rows->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        row->show();
    // Example with a 300 px limit: rows 400 px tall scroll, and the frame is rows' width plus the
    // bar's width by 300. Rows 200 px tall fit without a bar, and the frame is 200 px tall.
    const QSize rows = m_layout->sizeHint();
    const bool scrolls = rows.height() > m_heightLimit;
    const int scrollBar = scrolls ? m_scroll->verticalScrollBar()->sizeHint().width() : 0;
    setFixedSize(rows.width() + scrollBar, std::min(rows.height(), m_heightLimit));
}

void FilterPanelFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The window has no see-through background of its own, so the tint is drawn fully opaque.
    QColor background = NamedColors::color(NamedColors::backgroundTheme);
    background.setAlphaF(1.0);
    painter.fillRect(rect(), background);
    // A 1 px border in the text colour at 15% opacity, inset half a pixel so the line falls on
    // whole pixels.
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(0.15);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void FilterPanelFrame::clearRows()
{
    // Takes items until the layout is empty, deleting both the widget (row or separator holder)
    // and its layout item.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void FilterPanelFrame::addSeparator()
{
    // A 1 px divider in the text colour at 20% opacity, wrapped in a holder that gives it 10 px at
    // each side and 4 px above and below.
    auto *line = new DividerLine(this);
    line->setFixedHeight(1);
    QPalette p = line->palette();
    QColor color = p.color(QPalette::WindowText);
    color.setAlphaF(0.2);
    p.setColor(QPalette::WindowText, color);
    line->setPalette(p);
    auto *holder = new QWidget(this);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(10, 4, 10, 4);
    layout->addWidget(line);
    m_layout->addWidget(holder);
}

FilterPanelContentView::FilterPanelContentView(RemindersData &remindersData, QWidget *parent)
    : FilterPanelFrame(parent), m_data(remindersData)
{
    setObjectName(u"filterPanel"_qs);
    setAccessibleName(nvlLocalized(LocalizedKey::remindersFilterSelectionHelp));
    rebuild();
    // Queued so that a rebuild caused by a row's click runs after that row's handler has returned,
    // rather than deleting the row while its signal is still being emitted.
    for (auto changed : {&RemindersData::availableCalendarsChanged, &RemindersData::availableTagsChanged,
                         &RemindersData::calendarIdentifiersFilterChanged, &RemindersData::tagsFilterChanged})
        connect(&m_data, changed, this, &FilterPanelContentView::rebuild, Qt::QueuedConnection);
}

// findChildren searches recursively, so it reaches the rows that the layout has moved into the
// scroll area's content widget.
QList<FilterPanelRow *> FilterPanelContentView::rows() const
{
    return findChildren<FilterPanelRow *>();
}

// Order of rows: Upcoming, a separator, then the model's rows, with one more separator in front of
// the first tag. fitRows at the end resizes the window to the new rows.
void FilterPanelContentView::rebuild()
{
    clearRows();
    auto *upcoming = new FilterPanelRow(FilterPanelRow::Style::submenu,
                                        nvlLocalized(LocalizedKey::upcomingRemindersButton), this);
    // Entering the Upcoming row opens the submenu through the shared controller. Leaving only
    // schedules the close, so the pointer can cross to the submenu within submenuCloseDelayMs.
    connect(upcoming, &FilterPanelRow::hovered, this, [](bool inside) {
        FilterPanelController &controller = FilterPanelController::shared();
        if (inside) {
            controller.cancelSubmenuClose();
            controller.showUpcomingSubmenu();
        } else {
            controller.scheduleSubmenuClose();
        }
    });
    rowsLayout()->addWidget(upcoming);
    addSeparator();
    const QList<FilterPanelModel::Row> shown = FilterPanelModel::rows(
        m_data.availableCalendars(), m_data.availableTags(), m_data.calendarIdentifiersFilter(), m_data.tagsFilter());
    bool tagsStarted = false;
    for (const FilterPanelModel::Row &row : shown) {
        const bool isTag = row.kind == FilterPanelModel::Row::Kind::tag;
        // Only the first tag gets a separator; with no tags, the lists end the panel.
        if (isTag && !tagsStarted) {
            addSeparator();
            tagsStarted = true;
        }
        auto *widget = new FilterPanelRow(FilterPanelRow::Style::check, row.title, this);
        widget->setMark(isTag ? u"#"_qs : u"●"_qs, isTag ? tagPurple : row.color);
        widget->setSelected(row.isSelected);
        // The id and title are copied into the handler, because `row` belongs to the list `shown`,
        // which goes away at the end of rebuild.
        const QString id = row.id;
        const QString title = row.title;
        connect(widget, &FilterPanelRow::triggered, this, [this, isTag, id, title] {
            if (isTag)
                FilterPanelModel::toggleTag(m_data, Tag(id, title));
            else
                FilterPanelModel::toggleCalendar(m_data, id);
        });
        rowsLayout()->addWidget(widget);
    }
    fitRows();
}

// Rebuilt on each change of either Upcoming preference, queued for the same reason as the filter
// panel's rows.
UpcomingSubmenuContent::UpcomingSubmenuContent(QWidget *parent) : FilterPanelFrame(parent)
{
    setObjectName(u"upcomingSubmenu"_qs);
    rebuild();
    UserPreferences &preferences = UserPreferences::shared();
    connect(&preferences, &UserPreferences::showUpcomingRemindersChanged, this, &UpcomingSubmenuContent::rebuild,
            Qt::QueuedConnection);
    connect(&preferences, &UserPreferences::upcomingRemindersIntervalChanged, this,
            &UpcomingSubmenuContent::rebuild, Qt::QueuedConnection);
}

QList<FilterPanelRow *> UpcomingSubmenuContent::rows() const
{
    return findChildren<FilterPanelRow *>();
}

void UpcomingSubmenuContent::rebuild()
{
    clearRows();
    UserPreferences &preferences = UserPreferences::shared();
    const QList<FilterPanelModel::IntervalRow> shown =
        FilterPanelModel::intervalRows(preferences.showUpcomingReminders(), preferences.upcomingRemindersInterval());
    for (const FilterPanelModel::IntervalRow &row : shown) {
        // The row without an interval ("None") is set apart by a separator before it.
        if (!row.interval)
            addSeparator();
        auto *widget = new FilterPanelRow(FilterPanelRow::Style::check, nvlLocalized(row.key), this);
        widget->setSelected(row.isSelected);
        const std::optional<ReminderInterval> interval = row.interval;
        connect(widget, &FilterPanelRow::triggered, this, [interval] {
            if (interval)
                FilterPanelModel::selectInterval(UserPreferences::shared(), *interval);
            else
                FilterPanelModel::selectNone(UserPreferences::shared());
        });
        rowsLayout()->addWidget(widget);
    }
    fitRows();
}

// Entering the submenu stops a close that leaving the Upcoming row had scheduled.
void UpcomingSubmenuContent::enterEvent(QEnterEvent *event)
{
    FilterPanelController::shared().cancelSubmenuClose();
    FilterPanelFrame::enterEvent(event);
}

// Leaving the submenu starts the timer; coming back to the Upcoming row or the submenu before it
// fires keeps the submenu.
void UpcomingSubmenuContent::leaveEvent(QEvent *event)
{
    FilterPanelController::shared().scheduleSubmenuClose();
    FilterPanelFrame::leaveEvent(event);
}

// Created on first use and parented to the application object, so it is destroyed along with it.
FilterPanelController &FilterPanelController::shared()
{
    static FilterPanelController *controller = new FilterPanelController(qApp);
    return *controller;
}

FilterPanelController::FilterPanelController(QObject *parent)
    : QObject(parent), m_submenuCloseTimer(new QTimer(this))
{
    m_submenuCloseTimer->setSingleShot(true);
    m_submenuCloseTimer->setInterval(submenuCloseDelayMs);
    // When the delay runs out, the submenu closes unless the pointer is over it.
    connect(m_submenuCloseTimer, &QTimer::timeout, this, [this] {
        // A submenu under the pointer stays.
        if (m_submenu && m_submenu->frameGeometry().contains(QCursor::pos()))
            return;
        closeSubmenu();
    });
}

// Windows still open are deleted at once here, not through deleteLater, since the controller goes
// away with them.
FilterPanelController::~FilterPanelController()
{
    removeEventMonitors();
    delete m_submenu;
    delete m_panel;
}

// m_popoverSet tells an explicit null apart from never set, so setPopover(nullptr) means no
// popover rather than the delegate's.
void FilterPanelController::setPopover(Popover *popover)
{
    m_popover = popover;
    m_popoverSet = true;
}

Popover *FilterPanelController::popover() const
{
    if (m_popoverSet)
        return m_popover;
    AppDelegate *delegate = AppDelegate::shared();
    return delegate ? &delegate->popover() : nullptr;
}

void FilterPanelController::toggle(QWidget *anchor, RemindersData &data)
{
    if (isVisible())
        close();
    else
        show(anchor, data);
}

// An empty rect when the anchor is gone or hidden; it contains no point, so the click monitor then
// finds no click inside the anchor.
QRect FilterPanelController::anchorRect() const
{
    const QWidget *anchor = m_anchor.data();
    if (!anchor || !anchor->isVisible())
        return {};
    return QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
}

// Falls back to the primary screen, and to an empty rect when there is no screen at all.
QRect FilterPanelController::availableArea(const QWidget *near) const
{
    QScreen *screen = near ? near->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Closing first keeps at most one panel open. The height limit is set before moving because it
// fixes the size that panelOrigin uses. The popover becomes application-defined so clicks in the
// panel window don't close it, and its didClose closes the panel.
void FilterPanelController::show(QWidget *anchor, RemindersData &data)
{
    close();
    m_anchor = anchor;
    auto *content = new FilterPanelContentView(data);
    makePanelWindow(content);
    const QRect area = availableArea(anchor);
    content->setHeightLimit(FilterPanelModel::panelHeightLimit(area, anchorRect()));
    content->move(FilterPanelModel::panelOrigin(area, content->size(), anchorRect()));
    content->show();
    content->raise();
    m_panel = content;
    if (Popover *p = popover()) {
        p->setBehavior(Popover::Behavior::ApplicationDefined);
        m_closeObserver = connect(p, &Popover::didClose, this, &FilterPanelController::close);
    }
    installEventMonitors();
    Q_EMIT isVisibleChanged(true);
}

void FilterPanelController::close()
{
    closeSubmenu();
    // Only a panel that was open restores the popover's Transient behaviour and reports the
    // change; close also runs from show and from timers when nothing is open.
    const bool wasVisible = m_panel != nullptr;
    if (m_panel) {
        m_panel->hide();
        // deleteLater, because close can run from inside an event handler of the panel's own rows
        // or from an event monitor.
        m_panel->deleteLater();
        m_panel = nullptr;
    }
    if (Popover *p = popover(); p && wasVisible)
        p->setBehavior(Popover::Behavior::Transient);
    removeEventMonitors();
    disconnect(m_closeObserver);
    if (wasVisible)
        Q_EMIT isVisibleChanged(false);
}

// Replaces any open submenu, and does nothing without a panel. The submenu may be as tall as the
// whole available area, and is placed beside the panel's frame.
void FilterPanelController::showUpcomingSubmenu()
{
    cancelSubmenuClose();
    closeSubmenu();
    if (!m_panel)
        return;
    auto *content = new UpcomingSubmenuContent;
    makePanelWindow(content);
    const QRect area = availableArea(m_panel);
    content->setHeightLimit(area.height());
    content->move(FilterPanelModel::submenuOrigin(area, content->size(), m_panel->frameGeometry()));
    content->show();
    content->raise();
    m_submenu = content;
}

void FilterPanelController::closeSubmenu()
{
    if (!m_submenu)
        return;
    m_submenu->hide();
    m_submenu->deleteLater();
    m_submenu = nullptr;
}

void FilterPanelController::cancelSubmenuClose()
{
    m_submenuCloseTimer->stop();
}

void FilterPanelController::scheduleSubmenuClose()
{
    m_submenuCloseTimer->start();
}

void FilterPanelController::installEventMonitors()
{
    removeEventMonitors();
    // A mouse press outside the anchor, the panel and the submenu closes everything. The anchor
    // counts as inside, so a click on the filter button reaches its own toggle instead of closing
    // the panel and reopening it. The press is always passed on by returning false.
    m_monitors << new LocalEventMonitor(
        LocalEventMonitor::Kind::MouseDown,
        [this](QEvent *) {
            const QPoint p = QCursor::pos();
            const bool inside = anchorRect().contains(p) || (m_panel && m_panel->frameGeometry().contains(p))
                                || (m_submenu && m_submenu->frameGeometry().contains(p));
            if (!inside)
                close();
            return false;
        },
        this);
    m_monitors << new LocalEventMonitor(
        LocalEventMonitor::Kind::KeyDown,
        [this](QEvent *event) {
            // Only Escape is handled here; it closes the panel and submenu and returns true, while
            // every other key returns false.
            if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
                return false;
            close();
            return true;
        },
        this);
}

void FilterPanelController::removeEventMonitors()
{
    // A monitor may be running the handler that closes the panel: it goes once that handler has returned.
    for (LocalEventMonitor *monitor : std::exchange(m_monitors, {}))
        monitor->deleteLater();
}

// The button's active look follows isVisibleChanged, and each click toggles the panel with the
// button itself as the anchor.
FilterReminderListButton::FilterReminderListButton(RemindersData &remindersData, FilterPanelController &controller,
                                                   QWidget *parent)
    : ToolbarButton(parent)
{
    setObjectName(u"filterButton"_qs);
    // The icon is tinted once, with the text colour at the time of construction.
    setIcon(PopoverSymbols::tintedIcon(u"line.horizontal.3.decrease.circle"_qs, palette().color(QPalette::WindowText)));
    setToolTip(nvlLocalized(LocalizedKey::remindersFilterSelectionHelp));
    setAccessibleName(nvlLocalized(LocalizedKey::remindersFilterSelectionHelp));
    setActive(controller.isVisible());
    connect(&controller, &FilterPanelController::isVisibleChanged, this, &ToolbarButton::setActive);
    connect(this, &QToolButton::clicked, this, [this, &remindersData, &controller] { controller.toggle(this, remindersData); });
}
