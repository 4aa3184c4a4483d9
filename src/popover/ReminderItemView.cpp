/*
 * Builds and keeps up one reminder row of the popover: a completion circle, then a column holding
 * the title line (flag and priority symbols, title, "…" button, copy notice), a details block and
 * a divider. setItem chooses between a cheap refresh, which only hands the completion button the
 * new item, and a full rebuild. A rebuild computes a ReminderRowModel from the item, the clock and
 * the settings, replaces the details block and schedules the next date refresh. updateState works
 * out dimming and whether "…" shows from state shared through ReminderRowContext: the completion
 * controller, the popover-open flag, the hovered row and the open editor. It runs after every
 * signal that can change that state. Clicks and right clicks go back to the context as edit and
 * menu requests, and only while takesInput holds.
 */
#include "popover/ReminderItemView.h"

#include "app/NamedColors.h"
#include "app/StyleKit.h"
#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/WallClockTimer.h"
#include "popover/CompletionController.h"
#include "popover/PopoverDrawing.h"
#include "popover/ReminderExternalLinksView.h"
#include "popover/ReminderRowContext.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Left margin of subtask rows; rebuild sets it in place of 0 for top-level rows.
constexpr int childIndent = 22;
constexpr int symbolSize = 12;
const QColor flagOrange(0xff, 0x95, 0x00);

// Scales the size to 85% with a floor of 7 points: a base of 13 gives 11.05, while a base of 8
// gives 6.8 and so 7.
QFont footnoteFont(const QFont &base)
{
    QFont font = base;
    font.setPointSizeF(std::max(7.0, base.pointSizeF() * 0.85));
    return font;
}

QLabel *secondaryLook(QLabel *label, QWidget *parent)
{
    label->setFont(footnoteFont(parent->font()));
    // A small font's ascent may end below the accents of capitals ("Übermorgen"): room above for them.
    const QFontMetrics metrics(label->font());
    // boundingRect's top is negative above the baseline, so this adds only the part of the accents
    // that rises past the ascent. A top of -12 with an ascent of 11 gives a 1-pixel top margin,
    // and text that fits gives 0.
    label->setContentsMargins(0, std::max(0, -metrics.boundingRect(u"ÄÖÜÉ"_qs).top() - metrics.ascent()), 0, 0);
    QPalette palette = label->palette();
    // The colour is taken from the parent's palette, not the label's, so every secondary text
    // matches the row.
    palette.setColor(QPalette::WindowText, secondaryTextColor(parent->palette()));
    label->setPalette(palette);
    return label;
}

QLabel *secondaryLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Plain text keeps a date or recurrence text from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return secondaryLook(label, parent);
}

// The list's name on the date line: one line, cut at its end when the row is narrower.
QLabel *listNameLabel(const QString &text, QWidget *parent)
{
    // The 1 limits it to a single elided line; Preferred lets the layout give it less than its
    // full text width.
    auto *label = new ElidedLabel(text, 1, parent);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return secondaryLook(label, parent);
}

} // namespace

ReminderCompleteButton::ReminderCompleteButton(ReminderRowContext &context, QWidget *parent)
    : QAbstractButton(parent)
    , m_context(context)
{
    setObjectName(u"reminderCompleteButton"_qs);
    setCursor(Qt::PointingHandCursor);
    // The size is fixed at the 18 by 18 hint, which paintEvent's circle geometry assumes.
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::NoFocus);
    // A click before any item is set does nothing. toggle goes through the controller, whose
    // stateChanged signal brings the row's appearance up to date.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_item)
            m_context.completion().toggle(*m_item);
    });
}

void ReminderCompleteButton::setItem(const ReminderItem &item, const QColor &color)
{
    m_item = item;
    m_color = color;
    updateAccessibleName();
    update();
}

bool ReminderCompleteButton::isDrawnFilled() const
{
    // Filled either for a completed reminder or when the completion controller reports the row
    // filled, for example while a completion waits.
    return m_item && (m_item->reminder->isCompleted() || m_context.completion().isFilled(*m_item));
}

void ReminderCompleteButton::updateAccessibleName()
{
    if (!m_item)
        return;
    const bool completed = m_item->reminder->isCompleted();
    setAccessibleName(nvlLocalized(completed ? LocalizedKey::reopenReminderAccessibilityLabel
                                             : LocalizedKey::completeReminderAccessibilityLabel));
    setAccessibleDescription(withoutNul(m_item->reminder->title()));
}

void ReminderCompleteButton::paintEvent(QPaintEvent *)
{
    // This runs on every paint, so the label follows a completion that changed without a call to
    // setItem.
    updateAccessibleName();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(2.5, 4.5, -1.5, -0.5); // 14 by 14, 2 down from the top
    painter.setPen(QPen(m_color, 1.3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    if (isDrawnFilled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        // The inner dot is inset 3 on each side of the ring.
        painter.drawEllipse(circle.adjusted(3, 3, -3, -3));
    }
}

ReminderItemView::ReminderItemView(ReminderRowContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(u"reminderItemView"_qs);
    // Asks Qt for hover events and repaints as the pointer enters and leaves.
    setAttribute(Qt::WA_Hover);
    auto *row = new QHBoxLayout(this);
    // rebuild sets these same margins again, changing only the indent.
    row->setContentsMargins(0, 0, 0, 2);
    row->setSpacing(6);
    m_complete = new ReminderCompleteButton(context, this);
    // AlignTop keeps the circle beside the first line of a wrapped title.
    row->addWidget(m_complete, 0, Qt::AlignTop);

    m_column = new QWidget(this);
    m_column->setObjectName(u"reminderColumn"_qs);
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    m_columnLayout->setSpacing(4);
    row->addWidget(m_column, 1);

    auto *titleRow = new QWidget(m_column);
    m_titleLayout = new QHBoxLayout(titleRow);
    m_titleLayout->setContentsMargins(0, 0, 0, 0);
    m_titleLayout->setSpacing(3);
    m_symbols = new QWidget(titleRow);
    auto *symbols = new QHBoxLayout(m_symbols);
    // A 3-pixel top margin lowers the symbols to sit level with the title's first line.
    symbols->setContentsMargins(0, 3, 0, 0);
    symbols->setSpacing(3);
    m_titleLayout->addWidget(m_symbols, 0, Qt::AlignTop);
    m_title = new LinkedTextLabel(titleRow);
    m_title->setObjectName(u"reminderTitle"_qs);
    m_title->setWordWrap(true);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_title->setMinimumWidth(1);   // wraps to the row's width, whatever its longest word
    m_titleLayout->addWidget(m_title, 1, Qt::AlignTop);

    auto *ellipsis = new QToolButton(titleRow);
    ellipsis->setObjectName(u"reminderEllipsisButton"_qs);
    ellipsis->setAutoRaise(true);
    ellipsis->setFocusPolicy(Qt::NoFocus);
    ellipsis->setIconSize(QSize(14, 14));
    QSizePolicy keepPlace = ellipsis->sizePolicy();
    // The hidden "…" keeps its space, so the title does not rewrap when hovering shows or hides
    // it.
    keepPlace.setRetainSizeWhenHidden(true);
    ellipsis->setSizePolicy(keepPlace);
    connect(ellipsis, &QToolButton::clicked, this,
            [this, ellipsis] { showMenu(ellipsis->mapToGlobal(QPoint(0, ellipsis->height()))); });
    m_ellipsis = ellipsis;
    m_titleLayout->addWidget(ellipsis, 0, Qt::AlignTop);

    m_copied = new QLabel(titleRow);
    m_copied->setObjectName(u"copiedNotice"_qs);
    m_copied->setTextFormat(Qt::PlainText);
    QFont copiedFont = footnoteFont(font());
    copiedFont.setWeight(QFont::DemiBold);
    m_copied->setFont(copiedFont);
    QPalette green = m_copied->palette();
    green.setColor(QPalette::WindowText, QColor(0x34, 0xc7, 0x59));
    m_copied->setPalette(green);
    m_copied->hide();
    m_titleLayout->addWidget(m_copied, 0, Qt::AlignTop);
    // Column order: the title row at index 0, the details block that rebuild inserts at index 1,
    // and the divider last.
    m_columnLayout->addWidget(titleRow);

    auto *divider = new DividerLine(m_column);
    QPalette faint = divider->palette();
    QColor line = palette().color(QPalette::WindowText);
    // The divider uses the text colour at 12% opacity, taken from the row's palette when the row
    // is built.
    line.setAlphaF(0.12);
    faint.setColor(QPalette::WindowText, line);
    divider->setPalette(faint);
    m_columnLayout->addWidget(divider);

    // Only a change for this row's key counts; other rows' signals are ignored.
    connect(&context.completion(), &CompletionController::stateChanged, this, [this](const QString &id) {
        if (m_item && m_item->rowKey() == id)
            updateState();
    });
    // The popover-open flag controls both whether "…" shows and takesInput.
    connect(&context.popoverOpen(), &PopoverOpenState::valueChanged, this, [this] { updateState(); });
    // The row that shows its "…" lets it go as soon as another row is the hovered one, also when its own leave
    // comes late or not at all.
    connect(&context, &ReminderRowContext::hoverChanged, this, [this] {
        if (m_ellipsis->isVisible() || m_context.isHoveredRow(this))
            updateState();
    });
    connect(&context, &ReminderRowContext::editorOpenChanged, this, [this](const QString &id) {
        if (m_item && m_item->rowKey() == id)
            updateState();
    });
    connect(&context, &ReminderRowContext::copiedNotice, this, [this](const QString &id) {
        // The pointer has left the row for the menu while the menu's Copy runs.
        if (m_item && m_item->rowKey() == id && (m_context.isHoveredRow(this) || m_showingMenu))
            showCopiedNotice();
    });
    // Unlike the copied notice, this one does not require the row to be hovered or its menu to be
    // open.
    connect(&context, &ReminderRowContext::nothingToCopyNotice, this, [this](const QString &id) {
        if (m_item && m_item->rowKey() == id)
            showCopiedNotice(false);
    });
}

void ReminderItemView::setItem(const ReminderItem &item, bool showCalendarTitle)
{
    // A file rewritten without a new modification date reads as an equal item, but not in the same file state. A
    // subtask whose parent went away is drawn as a top-level row from now on, though its own file is unchanged.
    const bool changed = m_item && (!ReminderItem::sameFileState(*m_item, item) || m_item->isChild != item.isChild);
    // Fast path: same file state, same child flag, same list-name choice, and a model that still
    // shows this item's list. m_model is kept, so the button's colour comes from the model already
    // stored.
    if (m_item && !changed && showCalendarTitle == m_showCalendarTitle && m_model.showsListOf(item)) {
        m_item = item; // the same reminder, maybe a newer object for it
        m_complete->setItem(item, NamedColors::visibleOnPopover(m_model.listColor));
        return;
    }
    if (changed)
        m_context.completion().rowRebuilt(item.rowKey());
    m_item = item;
    m_showCalendarTitle = showCalendarTitle;
    rebuild();
}

void ReminderItemView::invalidateDate()
{
    if (!m_item)
        return;
    // Both the timer and outside callers come here; the row is rebuilt even when its texts turn
    // out the same.
    m_context.completion().rowRebuilt(m_item->rowKey());
    rebuild();
}

void ReminderItemView::rebuild()
{
    // A rebuild needs m_item to be set; every caller checks this first.
    const ReminderItem &item = *m_item;
    // The clock is read here, so relative date texts describe the moment of the rebuild.
    m_model = makeRowModel(item, m_showCalendarTitle, Clock::shared().now(), m_context.settings());
    layout()->setContentsMargins(m_model.isChild ? childIndent : 0, 0, 0, 2);
    const QColor listColor = NamedColors::visibleOnPopover(m_model.listColor);
    m_complete->setItem(item, listColor);

    // Deleting the old flag and priority labels also takes them out of the layout, so symbols do
    // not pile up across rebuilds.
    qDeleteAll(m_symbols->findChildren<QLabel *>(Qt::FindDirectChildrenOnly));
    if (m_model.isFlagged)
        m_symbols->layout()->addWidget(symbolLabel(systemName(NvlSymbol::flagFill), symbolSize, flagOrange, m_symbols));
    if (m_model.prioritySymbol)
        m_symbols->layout()->addWidget(
            symbolLabel(systemName(*m_model.prioritySymbol), symbolSize, listColor, m_symbols));
    // Without either symbol the box is hidden, so the title line keeps no spacing for it.
    m_symbols->setVisible(m_model.isFlagged || m_model.prioritySymbol);
    m_title->setUserText(shownStart(m_model.title, ReminderRowModel::titleLength));
    m_ellipsis->setIcon(QIcon(tintedSymbol(NvlSymbol::ellipsis, 14, secondaryTextColor(palette()),
                                           devicePixelRatioF())));
    // A change of language rebuilds the row: its fixed texts follow here.
    m_ellipsis->setAccessibleName(nvlLocalized(LocalizedKey::remindersOptionsButtonHelp));
    m_ellipsis->setToolTip(m_ellipsis->accessibleName());
    // A notice on screen keeps its current text, such as "nothing to copy"; only a hidden one
    // takes the new language's text.
    if (m_copied->isHidden())
        m_copied->setText(u"✓ "_qs + nvlLocalized(LocalizedKey::copiedToastMessage));

    // The old details block and all its children go; the pointers into it are cleared and set
    // again below only for what is rebuilt.
    delete m_details;
    m_details = new QWidget(m_column);
    auto *details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(4);
    m_tagsSlot = nullptr;
    m_links = nullptr;
    m_dateLabel = nullptr;

    if (m_model.notes) {
        auto *notes = new ElidedLabel(*m_model.notes, 2, m_details);
        notes->setObjectName(u"reminderNotes"_qs);
        notes->setFont(footnoteFont(font()));
        QPalette p = notes->palette();
        p.setColor(QPalette::WindowText, secondaryTextColor(palette()));
        notes->setPalette(p);
        notes->setContentsMargins(0, 0, 22, 0);
        details->addWidget(notes);
    }
    const EKReminderPtr &reminder = m_item->reminder;
    // Links are collected only when the preference is on and the item has a reminder object;
    // otherwise the list stays empty and no links view is made.
    const ReminderExternalLinks links =
        UserPreferences::shared().showExternalLinksInReminderItem() && reminder
            ? ReminderExternalLinks::collectLinks(reminder.get(), reminder->title(), reminder->notes())
            : ReminderExternalLinks();
    // Tag pills sit inside a separate slot widget so that tagsAndLinksSlot can hand it out.
    if (!m_model.tagNames.isEmpty()) {
        m_tagsSlot = new QWidget(m_details);
        m_tagsSlot->setObjectName(u"reminderTagsAndLinks"_qs);
        auto *slot = new QVBoxLayout(m_tagsSlot);
        slot->setContentsMargins(0, 0, 0, 0);
        slot->setSpacing(4);
        slot->addWidget(new ReminderTagsView(m_model.tagNames, m_tagsSlot));
        details->addWidget(m_tagsSlot);
    }
    const QColor secondary = secondaryTextColor(palette());
    if (m_model.dateLine) {
        const DateLine &date = *m_model.dateLine;
        auto *line = new QWidget(m_details);
        line->setObjectName(u"reminderDateLine"_qs);
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 8, 0);
        h->setSpacing(3);
        h->addWidget(symbolLabel(systemName(NvlSymbol::calendar), 11, secondary, line));
        if (date.isUrgent)
            h->addWidget(symbolLabel(systemName(NvlSymbol::alarm), 11, secondary, line));
        m_dateLabel = secondaryLabel(date.description, line);
        m_dateLabel->setObjectName(u"reminderDate"_qs);
        // An expired date is drawn in expiredRed instead of the secondary colour.
        if (date.isExpired) {
            QPalette red = m_dateLabel->palette();
            red.setColor(QPalette::WindowText, expiredRed);
            m_dateLabel->setPalette(red);
        }
        h->addWidget(m_dateLabel);
        if (date.hasRecurrenceRules) {
            h->addSpacing(5);
            h->addWidget(symbolLabel(systemName(NvlSymbol::recurrence), 11, secondary, line));
            // Without a text, the recurrence symbol stands alone.
            if (!date.recurrenceText.isEmpty())
                h->addWidget(secondaryLabel(date.recurrenceText, line));
        }
        // The stretch pushes the list name to the trailing edge of the date line.
        h->addStretch();
        if (m_model.listName)
            h->addWidget(listNameLabel(*m_model.listName, line));
        details->addWidget(line);
    }
    if (!links.links.isEmpty()) {
        m_links = new ReminderExternalLinksView(links, true, m_details);
        m_links->setObjectName(u"reminderLinks"_qs);
        m_links->setContentsMargins(0, 0, 8, 0);
        details->addWidget(m_links);
    }
    // Without a date line, the list name gets a line of its own, placed after the links.
    if (!m_model.dateLine && m_model.listName) {
        auto *line = new QWidget(m_details);
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 8, 0);
        h->addStretch();
        h->addWidget(listNameLabel(*m_model.listName, line));
        details->addWidget(line);
    }
    // An empty block is hidden so the column's 4-pixel spacing leaves no gap above the divider.
    m_details->setVisible(!details->isEmpty());
    // Index 1 places the block between the title row and the divider.
    m_columnLayout->insertWidget(1, m_details);

    setAccessibleName(m_model.accessibleName());
    scheduleDueDateExpiration();
    updateState();
}

void ReminderItemView::scheduleDueDateExpiration()
{
    // When the model has no refresh time, a timer left from an earlier item is stopped so it
    // cannot rebuild the row later.
    if (!m_model.refreshAt) {
        if (m_expiry)
            m_expiry->stop();
        return;
    }
    if (!m_expiry) {
        // The timer is made once. Each timeout calls invalidateDate, whose rebuild schedules the
        // next refresh time.
        m_expiry = new WallClockTimer(this);
        connect(m_expiry, &WallClockTimer::timeout, this, &ReminderItemView::invalidateDate);
    }
    m_expiry->start(*m_model.refreshAt);
}

bool ReminderItemView::takesInput() const
{
    // A row takes input only with an item, no waiting completion, and the popover-open flag false.
    return m_item && !m_context.completion().isPending(m_item->rowKey()) && !m_context.popoverOpen().value();
}

void ReminderItemView::updateState()
{
    if (!m_item)
        return;
    const QString id = m_item->rowKey();
    const bool pending = m_context.completion().isPending(id);
    // Dimming is 60% opacity on the column only, leaving the completion circle at full strength.
    // The effect is made once; setting nullptr deletes the installed effect.
    const bool dimmed = pending || m_item->reminder->isCompleted();
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_column->graphicsEffect());
    if (dimmed && !effect) {
        effect = new QGraphicsOpacityEffect(m_column);
        effect->setOpacity(0.6);
        m_column->setGraphicsEffect(effect);
    } else if (!dimmed && effect) {
        m_column->setGraphicsEffect(nullptr);
    }
    const bool editorOpen = m_context.isEditorOpen(id);
    // "…" shows only when no notice is visible and no completion is waiting, and then either while
    // hovered with the popover-open flag false, or whenever this row's editor is open.
    const bool menuShown = !m_copied->isVisible() && !pending
                           && ((m_context.isHoveredRow(this) && !m_context.popoverOpen().value()) || editorOpen);
    m_ellipsis->setVisible(menuShown);
    m_complete->update();
}

void ReminderItemView::showCopiedNotice(bool copied)
{
    m_copied->setText(copied ? u"✓ "_qs + nvlLocalized(LocalizedKey::copiedToastMessage)
                             : nvlLocalized(LocalizedKey::nothingToCopyToastMessage));
    QPalette notice = m_copied->palette();
    // Green for copied, the secondary text colour for nothing to copy.
    notice.setColor(QPalette::WindowText, copied ? QColor(0x34, 0xc7, 0x59) : secondaryTextColor(palette()));
    m_copied->setPalette(notice);
    if (!m_copiedTimer) {
        m_copiedTimer = new QTimer(this);
        m_copiedTimer->setSingleShot(true);
        // Single shot of one second. Each notice restarts it, so a repeated copy keeps the notice
        // up one second after the last.
        m_copiedTimer->setInterval(1000);
        connect(m_copiedTimer, &QTimer::timeout, this, [this] {
            m_copied->hide();
            updateState();
        });
    }
    m_copied->show();
    m_copiedTimer->start();
    // The visible notice hides "…" through updateState.
    updateState();
}

void ReminderItemView::enterEvent(QEnterEvent *event)
{
    // The context learns of the hover first, so isHoveredRow already reports this row when
    // updateState runs.
    if (m_item)
        m_context.rowHovered(*m_item, true, this);
    updateState();
    QWidget::enterEvent(event);
}

void ReminderItemView::leaveEvent(QEvent *event)
{
    if (m_item)
        m_context.rowHovered(*m_item, false, this);
    updateState();
    QWidget::leaveEvent(event);
}

void ReminderItemView::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left-button release inside the column's geometry opens the editor, so a release over
    // the completion circle does not.
    if (event->button() == Qt::LeftButton && takesInput() && m_column->geometry().contains(event->position().toPoint()))
        m_context.requestEdit(*m_item);
    QWidget::mouseReleaseEvent(event);
}

void ReminderItemView::contextMenuEvent(QContextMenuEvent *event)
{
    // While input is blocked, a right click shows no menu.
    if (takesInput())
        showMenu(event->globalPos());
}

void ReminderItemView::showMenu(const QPoint &globalPos)
{
    if (!m_item)
        return;
    // The menu runs until it closes, its chosen entry included.
    m_showingMenu = true;
    // requestMenu returns only after the menu closes, and its chosen entry may delete this row;
    // the flag is cleared only if the row still exists.
    const QPointer<ReminderItemView> self(this);
    m_context.requestMenu(*m_item, globalPos);
    if (self)
        m_showingMenu = false;
}

void ReminderItemView::changeEvent(QEvent *event)
{
    // Later, once: a new palette reaches every widget of the program in one pass, and the row's own widgets, deleted
    // by a rebuild, may still be waiting for theirs.
    if (event->type() == QEvent::PaletteChange && m_item && !m_rebuildPending) {
        m_rebuildPending = true;
        QTimer::singleShot(0, this, [this] {
            m_rebuildPending = false;
            if (m_item)
                rebuild();
        });
    }
    QWidget::changeEvent(event);
}
