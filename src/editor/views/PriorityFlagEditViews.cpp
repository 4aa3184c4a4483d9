/*
 * Builds two rows of the editor: a priority row of four buttons, and a flag row of one or two
 * toggles. No row changes its own state when clicked. It emits the wanted value, and the button
 * shows as chosen and is retinted only when the owner calls setPriority, setFlagged or setUrgent
 * back. Both rows set their texts again when the preferred language changes and retint their
 * symbols when the palette changes.
 */
#include "editor/views/PriorityFlagEditViews.h"

#include "data/Localization.h"
#include "editor/views/EditorStyle.h"
#include "data/UserPreferences.h"
#include "editor/views/WrappingLayout.h"
#include "platform/foundation/SystemVersion.h"

#include <QHBoxLayout>

namespace {

const QColor flagOrange(0xf0, 0x93, 0x2b);
const QColor urgentPurple(0x9b, 0x59, 0xd0);

// The row's icon, then its buttons, which go on further lines (lined up after the icon) when the form is narrow.
WrappingLayout *rowLayout(QWidget *row, NvlSymbol icon)
{
    // The icon is fixed to a button's height and aligned to the top, so it stays level with the
    // first line of buttons when they wrap.
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    QLabel *label = editorstyle::rowIcon(icon, row);
    label->setFixedHeight(OptionButton::buttonHeight);
    layout->addWidget(label, 0, Qt::AlignTop);
    auto *buttons = new WrappingLayout(WrappingLayout::Mode::flow);
    buttons->setSpacing(6);
    layout->addLayout(buttons, 1);
    return buttons;
}

struct PriorityOption
{
    int value;
    LocalizedKey text;
    std::optional<NvlSymbol> symbol;
};

// This order sets the button order and must match optionValues() in the header, since retranslate
// reads texts here by index and setPriority reads values there by the same index.
const PriorityOption priorityOptions[] = {
    {0, LocalizedKey::editReminderPriorityNoneOption, std::nullopt},
    {9, LocalizedKey::editReminderPriorityLowOption, NvlSymbol::priorityLow},
    {5, LocalizedKey::editReminderPriorityMediumOption, NvlSymbol::priorityMedium},
    {1, LocalizedKey::editReminderPriorityHighOption, NvlSymbol::priorityHigh},
};

} // namespace

PriorityEditView::PriorityEditView(QWidget *parent) : QWidget(parent)
{
    WrappingLayout *layout = rowLayout(this, NvlSymbol::priorityHigh);
    for (const PriorityOption &option : priorityOptions) {
        auto *button = new OptionButton(this);
        // Names come from the value, so the low button is "priority9" and the high one
        // "priority1".
        button->setObjectName(u"priority"_qs + QString::number(option.value));
        // The none option has no symbol and so gets no icon.
        if (option.symbol)
            editorstyle::followPalette(button, [button, symbol = *option.symbol] {
                button->setIcon(editorstyle::tintedIcon(symbol, button->palette().color(QPalette::WindowText), 11));
            });
        // The value is emitted on every click, also for the button already chosen.
        connect(button, &OptionButton::clicked, this, [this, value = option.value] { Q_EMIT priorityChosen(value); });
        layout->addWidget(button);
        m_buttons.append(button);
    }
    retranslate();
    connect(&UserPreferences::shared(), &UserPreferences::preferredLanguageChanged, this,
            &PriorityEditView::retranslate);
}

void PriorityEditView::retranslate()
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setText(nvlLocalized(priorityOptions[i].text));
        describeChosen(m_buttons[i]);
    }
}

void PriorityEditView::setPriority(int priority)
{
    const QList<int> values = optionValues();
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        // Example: priority 5 matches index 2 and marks only the medium button; priority 3 matches
        // no value and leaves all four unchosen.
        m_buttons[i]->setChosen(values[i] == priority);
        describeChosen(m_buttons[i]);
    }
}

void PriorityEditView::describeChosen(OptionButton *button)
{
    button->setAccessibleDescription(
        button->isChosen() ? nvlLocalized(LocalizedKey::editReminderOptionChosenAccessibilityValue) : QString());
}

FlagUrgentEditView::FlagUrgentEditView(QWidget *parent) : QWidget(parent)
{
    WrappingLayout *layout = rowLayout(this, NvlSymbol::pin);
    m_flag = new OptionButton(this);
    m_flag->setObjectName(u"flagToggle"_qs);
    m_flag->setTint(flagOrange);
    // Emits the opposite of the state shown; the button itself changes only when setFlagged is
    // called.
    connect(m_flag, &OptionButton::clicked, this, [this] { Q_EMIT flaggedToggled(!m_flag->isChosen()); });
    layout->addWidget(m_flag);
    // On systems below version 26, m_urgent stays null and each urgent method checks it first.
    if (SystemVersion::isAtLeast(26)) {
        m_urgent = new OptionButton(this);
        m_urgent->setObjectName(u"urgentToggle"_qs);
        m_urgent->setTint(urgentPurple);
        connect(m_urgent, &OptionButton::clicked, this, [this] { Q_EMIT urgentToggled(!m_urgent->isChosen()); });
        layout->addWidget(m_urgent);
    }
    // The icons are still null here, so the early returns in setFlagged and setUrgent cannot skip
    // these calls, and each button gets its first icon.
    setFlagged(false);
    setUrgent(false);
    // The symbols of switches that are off take the text colour, which changes with the appearance.
    editorstyle::followPalette(this, [this] {
        tintFlag();
        tintUrgent();
    });
    retranslate();
    connect(&UserPreferences::shared(), &UserPreferences::preferredLanguageChanged, this,
            &FlagUrgentEditView::retranslate);
}

void FlagUrgentEditView::retranslate()
{
    m_flag->setText(nvlLocalized(LocalizedKey::editReminderFlaggedOption));
    if (m_urgent)
        m_urgent->setText(nvlLocalized(LocalizedKey::editReminderUrgentOption));
}

void FlagUrgentEditView::setFlagged(bool flagged)
{
    // The form refreshes its rows on every title key: a new icon would lay the row out and paint it again.
    if (flagged == m_flag->isChosen() && !m_flag->icon().isNull())
        return;
    m_flag->setChosen(flagged);
    tintFlag();
}

void FlagUrgentEditView::tintFlag()
{
    const bool flagged = m_flag->isChosen();
    // Chosen shows the filled flag in orange; off shows the outline flag in the current text
    // colour.
    m_flag->setIcon(editorstyle::tintedIcon(flagged ? NvlSymbol::flagFill : NvlSymbol::flag,
                                            flagged ? flagOrange : palette().color(QPalette::WindowText), 11));
}

void FlagUrgentEditView::setUrgent(bool urgent)
{
    // Without the urgent toggle, the call does nothing.
    if (!m_urgent || (urgent == m_urgent->isChosen() && !m_urgent->icon().isNull()))
        return;
    m_urgent->setChosen(urgent);
    tintUrgent();
}

void FlagUrgentEditView::tintUrgent()
{
    if (!m_urgent)
        return;
    const QColor color = m_urgent->isChosen() ? urgentPurple : palette().color(QPalette::WindowText);
    m_urgent->setIcon(editorstyle::tintedIcon(NvlSymbol::alarm, color, 11));
}
