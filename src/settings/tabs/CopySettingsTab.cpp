/*
 * Builds the copy settings page: a shaded, fixed-width checklist of the copy property options, a
 * toggle for including property names, and a monospaced preview of the copied text. The checklist
 * rows are widgets rebuilt wholesale by rebuildRows, which runs inside the onRefresh callback
 * together with the preview update. The page is hooked to the preferences through
 * refreshOnAnySignal. A row's buttons only ask m_checklist to change the stored options, and each
 * captures its row's position rather than the option, so the rows must be redrawn after every
 * change for those positions to stay true.
 */
#include "settings/tabs/CopySettingsTab.h"

#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "popover/ReminderCopyFormatter.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

// The rounded, faintly shaded box of the checklist and the preview.
void shade(QWidget *widget, const QString &name)
{
    widget->setObjectName(name);
    // A plain QWidget paints a style-sheet background only with this attribute set.
    widget->setAttribute(Qt::WA_StyledBackground);
    // The object-name selector limits the background and rounded border to this widget, so child
    // rows and labels do not each draw their own box.
    widget->setStyleSheet(u"#%1 { background: rgba(128, 128, 128, 20); border-radius: 8px; }"_qs.arg(name));
}

QToolButton *arrowButton(QWidget *parent, NvlSymbol symbol, const QString &name, bool disabled,
                         const QString &accessibleName)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    // The tint is fixed when the button is made; rows are rebuilt on each refresh, which renews it
    // with the current palette.
    button->setIcon(tintedIcon(symbolIcon(symbol), parent->palette().color(QPalette::WindowText), QSize(12, 12)));
    button->setIconSize(QSize(12, 12));
    button->setFixedSize(28, 28);
    // True for the first row's up arrow and the last row's down arrow, which have nowhere to move.
    button->setEnabled(!disabled);
    button->setAccessibleName(accessibleName);
    return button;
}

} // namespace

// m_rows takes m_list as its widget. This relies on m_list being declared before m_rows in the
// class, so that it is already built.
CopySettingsTab::CopySettingsTab(UserPreferences &preferences, QWidget *parent)
    : SettingsPage(parent)
    , m_preferences(preferences)
    , m_checklist(preferences)
    , m_list(new QWidget)
    , m_rows(new QVBoxLayout(m_list))
{
    UserPreferences *p = &preferences;
    SettingsSection *properties = addSection(text(LocalizedKey::copyPropertiesSettingsLabel));
    shade(m_list, u"copyChecklist"_qs);
    // Equal minimum and maximum make the width exactly 250, whatever the length of the property
    // names.
    m_list->setMaximumWidth(250);
    m_list->setMinimumWidth(250);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // Left alignment keeps the fixed-width list from being centred or stretched in a wider
    // section.
    properties->contentLayout()->addWidget(m_list, 0, Qt::AlignLeft);
    addNote(properties, u"copyPropertiesNote"_qs, text(LocalizedKey::copyPropertiesSettingsNote))
        ->setContentsMargins(0, 0, 0, 6);
    addToggle(properties, u"copyIncludeNames"_qs, text(LocalizedKey::copyIncludePropertyNamesOption),
              [p] { return p->copyIncludePropertyNames(); }, [p](bool on) { p->setCopyIncludePropertyNames(on); });
    addDivider();

    SettingsSection *previewRow = addSection(text(LocalizedKey::copyPreviewSettingsLabel));
    auto *preview = new QLabel(previewRow);
    shade(preview, u"copyPreview"_qs);
    preview->setTextFormat(Qt::PlainText);
    preview->setWordWrap(true);
    preview->setMargin(10);
    preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    preview->setTextInteractionFlags(Qt::TextSelectableByMouse);
    previewRow->addContent(preview);
    QLabel *none = addNote(previewRow, u"copyNoPropertiesNote"_qs, text(LocalizedKey::copyNoPropertiesSelectedNote));
    onRefresh([this, p, preview, none] {
        // With no option enabled, the preview is hidden and the note is shown in its place. The
        // sample text is only computed when at least one option is enabled.
        const bool any = m_checklist.hasEnabledOption();
        preview->setVisible(any);
        none->setVisible(!any);
        if (any)
            preview->setText(ReminderCopyFormatter::sampleCopyText(p->copyPropertyOptions(),
                                                                   p->copyIncludePropertyNames()));
        rebuildRows();
    });
    form()->addStretch();

    refreshOnAnySignal(&preferences);
}

void CopySettingsTab::rebuildRows()
{
    // Rows are rebuilt from the stored layout after every change, so each one acts on the position it shows. The
    // old ones go later: one of them may be the button whose click is being handled.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QList<CopyPropertyOption> options = m_preferences.copyPropertyOptions();
    for (int position = 0; position < options.size(); ++position) {
        // A separator goes between rows, never before the first: 3 options give 3 rows and 2
        // lines, 5 layout items in all.
        if (position > 0) {
            auto *line = new QFrame(m_list);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            m_rows->addWidget(line);
        }
        // A single option is both first and last, so both of its arrows are disabled.
        m_rows->addWidget(makeRow(position, options[position], position == 0, position == options.size() - 1));
    }
}

QWidget *CopySettingsTab::makeRow(int position, const CopyPropertyOption &option, bool isFirst, bool isLast)
{
    auto *row = new QWidget(m_list);
    row->setObjectName(u"copyRow%1"_qs.arg(position));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 2, 10, 2);
    const QString name = localizedName(option.property);

    auto *check = new QToolButton(row);
    check->setObjectName(u"check"_qs);
    check->setAutoRaise(true);
    // Enabled options show a filled check in the highlight colour; disabled ones show an empty
    // circle in the placeholder colour.
    check->setIcon(option.isEnabled ? tintedIcon(symbolIcon(NvlSymbol::checkmarkCircleFill), palette().color(QPalette::Highlight))
                                    : tintedIcon(symbolIcon(NvlSymbol::circle), palette().color(QPalette::PlaceholderText)));
    check->setAccessibleName(name);
    check->setAccessibleDescription(nvlLocalized(option.isEnabled ? LocalizedKey::copyPropertyEnabledAccessibilityValue
                                                                  : LocalizedKey::copyPropertyDisabledAccessibilityValue));
    // The position is captured by value. Clicking the third row toggles index 2 of the stored
    // list, which holds only because rows are rebuilt after each reorder.
    connect(check, &QToolButton::clicked, this, [this, position] { m_checklist.toggleOption(position); });
    layout->addWidget(check);

    auto *label = new QLabel(name, row);
    label->setObjectName(u"name"_qs);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(option.isEnabled ? QPalette::WindowText : QPalette::PlaceholderText);
    layout->addWidget(label);
    layout->addStretch();

    QToolButton *up = arrowButton(row, NvlSymbol::chevronUp, u"up"_qs, isFirst,
                                  nvlLocalized(LocalizedKey::movePropertyUpAccessibilityLabel, {name}));
    connect(up, &QToolButton::clicked, this, [this, position] { m_checklist.moveOptionUp(position); });
    QToolButton *down = arrowButton(row, NvlSymbol::chevronDown, u"down"_qs, isLast,
                                    nvlLocalized(LocalizedKey::movePropertyDownAccessibilityLabel, {name}));
    connect(down, &QToolButton::clicked, this, [this, position] { m_checklist.moveOptionDown(position); });
    layout->addSpacing(0);
    layout->addWidget(up);
    layout->addWidget(down);
    // Set after the widgets are added; the spacing still applies between all items of the row.
    layout->setSpacing(6);
    return row;
}
