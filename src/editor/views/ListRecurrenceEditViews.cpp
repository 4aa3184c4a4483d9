#include "editor/views/ListRecurrenceEditViews.h"

#include "data/Localization.h"
#include "editor/EditorMenus.h"
#include "editor/views/EditorStyle.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QIcon colorDot(const QColor &color)
{
    QPixmap pixmap(QSize(20, 20));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(4, 4, 12, 12));
    painter.end();
    return QIcon(pixmap);
}

QComboBox *smallMenu(QWidget *parent)
{
    auto *menu = new QComboBox(parent);
    QFont f = menu->font();
    f.setPixelSize(12);
    menu->setFont(f);
    menu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return menu;
}

} // namespace

ListEditView::ListEditView(QWidget *parent) : QWidget(parent), m_menu(smallMenu(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editorstyle::rowIcon(NvlSymbol::folder, this));
    m_menu->setObjectName(u"listMenu"_qs);
    m_menu->setAccessibleName(nvlLocalized(LocalizedKey::editReminderNoListMessage));
    layout->addWidget(m_menu);
    layout->addStretch(1);
    connect(m_menu, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_calendars.size())
            Q_EMIT calendarChosen(m_calendars[index]);
    });
}

void ListEditView::setCalendars(const QList<EKCalendarPtr> &calendars)
{
    QList<EKCalendarPtr> kept;
    for (const EKCalendarPtr &calendar : calendars)
        if (calendar)
            kept.append(calendar);
    m_calendars = kept;
    const QSignalBlocker blocker(m_menu);
    m_menu->clear();
    for (const editormenus::ListItem &item : editormenus::listItems(m_calendars))
        m_menu->addItem(colorDot(item.color), item.title, item.identifier);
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
    m_menu->setAccessibleName(nvlLocalized(LocalizedKey::reminderRecurrenceNoneLabel));
    for (const NvlRecurrenceOption option : editormenus::recurrenceMenuOptions())
        m_menu->addItem(title(option), int(option));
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
    auto *label = new QLabel(nvlLocalized(LocalizedKey::reminderRecurrenceCustomLabel), m_custom);
    label->setMinimumWidth(72);
    QPalette secondary = label->palette();
    secondary.setColor(QPalette::WindowText, editorstyle::secondaryColor(this));
    label->setPalette(secondary);
    line->addWidget(label);
    m_clearCustom = editorstyle::symbolButton(NvlSymbol::xmarkCircleFill,
                                              nvlLocalized(LocalizedKey::reminderRecurrenceNoneLabel), m_custom);
    m_clearCustom->setObjectName(u"clearCustomRecurrence"_qs);
    line->addWidget(m_clearCustom);
    line->addStretch(1);
    customLayout->addLayout(line);
    auto *note = new QLabel(nvlLocalized(LocalizedKey::reminderRecurrenceCustomNote), m_custom);
    note->setWordWrap(true);
    note->setContentsMargins(26, 0, 0, 0);
    QFont small = note->font();
    small.setPixelSize(10);
    note->setFont(small);
    note->setPalette(secondary);
    customLayout->addWidget(note);
    layout->addWidget(m_custom);
    connect(m_clearCustom, &QToolButton::clicked, this,
            [this] { Q_EMIT recurrenceChosen(NvlRecurrenceOption::none); });

    setRecurrence(NvlRecurrenceOption::none);
}

void RecurrenceEditView::setRecurrence(NvlRecurrenceOption recurrence)
{
    m_recurrence = recurrence;
    const bool custom = editormenus::showsCustomRecurrenceRow(recurrence);
    m_custom->setVisible(custom);
    m_menuRow->setVisible(!custom);
    const QSignalBlocker blocker(m_menu);
    m_menu->setCurrentIndex(m_menu->findData(int(recurrence)));
}

void RecurrenceEditView::setMenuEnabled(bool enabled)
{
    m_menu->setEnabled(editormenus::isRecurrenceMenuEnabled(enabled));
    // An effect draws the menu through a picture of its own at every paint: only the faded menu has one, made
    // once, and the form's refreshes on every title key leave it alone.
    const bool faded = m_menu->graphicsEffect() != nullptr;
    if (enabled == !faded)
        return;
    if (enabled) {
        m_menu->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(m_menu);
    effect->setOpacity(0.5);
    m_menu->setGraphicsEffect(effect);
}
