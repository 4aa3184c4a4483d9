/*
 * Builds two rows of a reminder form: one picks a list from a menu of calendars, each shown with a
 * coloured dot, and one picks a recurrence, trading its menu for a label, clear button and note
 * when the recurrence needs a custom row. Both menus are CompactMenu, a combo box that measures
 * itself from its widest item and cuts its text short when squeezed. Both rows retranslate their
 * texts when the preferred language changes. Setters block the menu's signals while they refill or
 * reselect it, and the chosen signals come only from the menu's activated signal.
 */
#include "editor/views/ListRecurrenceEditViews.h"

#include "app/NamedColors.h"
#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "editor/EditorMenus.h"
#include "editor/views/EditorStyle.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A 12-pixel circle centred in a transparent 20-pixel square, leaving 4 pixels on each side, in
// the colour as visibleOnPopover gives it for a popover.
QIcon colorDot(const QColor &color)
{
    QPixmap pixmap(QSize(20, 20));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(NamedColors::visibleOnPopover(color));
    painter.drawEllipse(QRectF(4, 4, 12, 12));
    painter.end();
    return QIcon(pixmap);
}

// A small menu as wide as its longest item while the row has room, and narrower, its text cut at the end, when
// it has not: a long list name never widens the form. (The combo box's own fit-to-contents mode would also resize
// it behind the layout's back whenever its items change.)
class CompactMenu : public QComboBox
{
public:
    explicit CompactMenu(QWidget *parent) : QComboBox(parent)
    {
        QFont f = font();
        f.setPixelSize(12);
        setFont(f);
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Any change of the items asks the layout to measure again, because both size hints follow
        // the widest item.
        const auto itemsChanged = [this] { updateGeometry(); };
        connect(model(), &QAbstractItemModel::rowsInserted, this, itemsChanged);
        connect(model(), &QAbstractItemModel::rowsRemoved, this, itemsChanged);
        connect(model(), &QAbstractItemModel::dataChanged, this, itemsChanged);
        connect(model(), &QAbstractItemModel::modelReset, this, itemsChanged);
    }

    // Wide enough for the widest item, with no eliding.
    QSize sizeHint() const override { return sizeForTextWidth(widestItemText()); }

    QSize minimumSizeHint() const override
    {
        // The narrower of the widest item and "Mmm…": a menu of short items keeps its own width,
        // while one with a long name may shrink to about three letters and an ellipsis.
        return sizeForTextWidth(std::min(widestItemText(), fontMetrics().horizontalAdvance(u"Mmm\u2026"_qs)));
    }

protected:
    // The frame and arrow are drawn first, then the label with its text elided at the right to fit
    // the edit field less the icon and 2 pixels; for a field 100 wide and a 16-pixel icon, the
    // text gets 100 - 20 - 2 = 78 pixels.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        const int iconWidth = option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4;
        option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width() - iconWidth - 2);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

private:
    int widestItemText() const
    {
        int widest = 0;
        for (int i = 0; i < count(); ++i)
            widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
        return widest;
    }

    bool hasIcons() const
    {
        for (int i = 0; i < count(); ++i)
            if (!itemIcon(i).isNull())
                return true;
        return false;
    }

    // The combo box's own measure: the text (and icon) with the style's frame and arrow around it.
    QSize sizeForTextWidth(int textWidth) const
    {
        const bool icons = hasIcons();
        // Icon room is added to every item when any item has one; for text 80 wide and 16-pixel
        // icons the content is 100 wide, and at least 16 pixels high.
        QSize content(textWidth + (icons ? iconSize().width() + 4 : 0), std::max(fontMetrics().height(), 14) + 2);
        if (icons)
            content.setHeight(std::max(content.height(), iconSize().height() + 2));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, this);
    }
};

QComboBox *smallMenu(QWidget *parent)
{
    return new CompactMenu(parent);
}

} // namespace

ListEditView::ListEditView(QWidget *parent) : QWidget(parent), m_menu(smallMenu(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editorstyle::rowIcon(NvlSymbol::folder, this));
    m_menu->setObjectName(u"listMenu"_qs);
    layout->addWidget(m_menu);
    layout->addStretch(1);
    connect(m_menu, &QComboBox::activated, this, [this](int index) {
        // An index outside m_calendars emits nothing.
        if (index >= 0 && index < m_calendars.size())
            Q_EMIT calendarChosen(m_calendars[index]);
    });
    retranslate();
    connect(&UserPreferences::shared(), &UserPreferences::preferredLanguageChanged, this, &ListEditView::retranslate);
}

void ListEditView::retranslate()
{
    m_menu->setAccessibleName(nvlLocalized(LocalizedKey::editReminderNoListMessage));
}

void ListEditView::setCalendars(const QList<EKCalendarPtr> &calendars)
{
    // Null calendars are dropped before the menu is built, so the item list and m_calendars come
    // from the same calendars.
    QList<EKCalendarPtr> kept;
    for (const EKCalendarPtr &calendar : calendars)
        if (calendar)
            kept.append(calendar);
    m_calendars = kept;
    // The blocker keeps clear, the refilling and the reselection from emitting index changes while
    // the menu is rebuilt.
    const QSignalBlocker blocker(m_menu);
    m_menu->clear();
    for (const editormenus::ListItem &item : editormenus::listItems(m_calendars))
        m_menu->addItem(colorDot(item.color), item.title, item.identifier);
    // The stored selection is applied again, since clearing the menu lost it.
    m_menu->setCurrentIndex(editormenus::selectedListIndex(m_calendars, m_selection));
}

void ListEditView::setSelection(const EKCalendarPtr &selection)
{
    m_selection = selection;
    const QSignalBlocker blocker(m_menu);
    m_menu->setCurrentIndex(editormenus::selectedListIndex(m_calendars, m_selection));
}

RecurrenceEditView::RecurrenceEditView(QWidget *parent)
    : QWidget(parent), m_menuRow(new QWidget(this)), m_menu(smallMenu(m_menuRow)), m_custom(new QWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto *menuLayout = new QHBoxLayout(m_menuRow);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->addWidget(editorstyle::rowIcon(NvlSymbol::recurrence, m_menuRow));
    m_menu->setObjectName(u"recurrenceMenu"_qs);
    for (const NvlRecurrenceOption option : editormenus::recurrenceMenuOptions())
        m_menu->addItem(QString(), int(option));
    menuLayout->addWidget(m_menu);
    menuLayout->addStretch(1);
    layout->addWidget(m_menuRow);
    connect(m_menu, &QComboBox::activated, this, [this](int index) {
        Q_EMIT recurrenceChosen(NvlRecurrenceOption(m_menu->itemData(index).toInt()));
    });

    auto *customLayout = new QVBoxLayout(m_custom);
    customLayout->setContentsMargins(0, 0, 0, 0);
    customLayout->setSpacing(4);
    auto *line = new QHBoxLayout;
    line->addWidget(editorstyle::rowIcon(NvlSymbol::recurrence, m_custom));
    auto *label = m_customLabel = new QLabel(m_custom);
    label->setTextFormat(Qt::PlainText);
    QFont labelFont = label->font();
    labelFont.setPixelSize(12);
    label->setFont(labelFont);
    // The clear button keeps its place after a short label (six ems); a long one wraps instead of widening the form.
    label->setMinimumWidth(6 * labelFont.pixelSize());
    label->setWordWrap(true);
    editorstyle::useSecondaryColor(label);
    line->addWidget(label);
    m_clearCustom = editorstyle::symbolButton(NvlSymbol::xmarkCircleFill, QString(), m_custom);
    m_clearCustom->setObjectName(u"clearCustomRecurrence"_qs);
    line->addWidget(m_clearCustom);
    line->addStretch(1);
    customLayout->addLayout(line);
    auto *note = m_customNote = new QLabel(m_custom);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setContentsMargins(26, 0, 0, 0);
    QFont small = note->font();
    small.setPixelSize(10);
    note->setFont(small);
    editorstyle::useSecondaryColor(note);
    customLayout->addWidget(note);
    layout->addWidget(m_custom);
    connect(m_clearCustom, &QToolButton::clicked, this,
            [this] { Q_EMIT recurrenceChosen(NvlRecurrenceOption::none); });

    retranslate();
    connect(&UserPreferences::shared(), &UserPreferences::preferredLanguageChanged, this,
            &RecurrenceEditView::retranslate);
    // Starting at none shows exactly one of the two rows, whichever showsCustomRecurrenceRow
    // picks.
    setRecurrence(NvlRecurrenceOption::none);
}

void RecurrenceEditView::retranslate()
{
    const QString none = nvlLocalized(LocalizedKey::reminderRecurrenceNoneLabel);
    m_menu->setAccessibleName(none);
    for (int i = 0; i < m_menu->count(); ++i)
        m_menu->setItemText(i, title(NvlRecurrenceOption(m_menu->itemData(i).toInt())));
    m_customLabel->setText(nvlLocalized(LocalizedKey::reminderRecurrenceCustomLabel));
    editorstyle::setButtonName(m_clearCustom, none);
    m_customNote->setText(nvlLocalized(LocalizedKey::reminderRecurrenceCustomNote));
}

void RecurrenceEditView::setRecurrence(NvlRecurrenceOption recurrence)
{
    m_recurrence = recurrence;
    // Exactly one of the menu row and the custom row is visible.
    const bool custom = editormenus::showsCustomRecurrenceRow(recurrence);
    m_custom->setVisible(custom);
    m_menuRow->setVisible(!custom);
    const QSignalBlocker blocker(m_menu);
    // findData gives -1 for a recurrence that is not among the menu's options, which leaves the
    // menu with no current item.
    m_menu->setCurrentIndex(m_menu->findData(int(recurrence)));
}

void RecurrenceEditView::setMenuEnabled(bool enabled)
{
    // The menu's enabled state comes from isRecurrenceMenuEnabled, while the fading below follows
    // the argument itself.
    m_menu->setEnabled(editormenus::isRecurrenceMenuEnabled(enabled));
    // An effect draws the menu through a picture of its own at every paint: only the faded menu has one, made
    // once, and the form's refreshes on every title key leave it alone.
    const bool faded = m_menu->graphicsEffect() != nullptr;
    // Nothing to do when the fading already matches: enabled with no effect, or disabled with one.
    if (enabled == !faded)
        return;
    if (enabled) {
        // Setting no effect also deletes the one the menu had.
        m_menu->setGraphicsEffect(nullptr);
        return;
    }
    // The effect is parented to the menu, which takes it over through setGraphicsEffect.
    auto *effect = new QGraphicsOpacityEffect(m_menu);
    effect->setOpacity(0.5);
    m_menu->setGraphicsEffect(effect);
}
