/*
 * Builds the keyboard settings page: a toggle for the global open shortcut, a recorder and restore
 * button for its key, a note when the key could not be grabbed, and a legend of smart typing
 * tokens drawn as coloured pills. Texts are set in onRefresh callbacks rather than at
 * construction. The page is hooked to the shortcut service, its shortcut store and the preferences
 * through refreshOnAnySignal, so changes of language or shortcut reach the recorder, the restore
 * button and the legend. The legend is rebuilt from scratch on each refresh.
 */
#include "settings/tabs/KeyboardSettingsTab.h"

#include "app/GlobalShortcutService.h"
#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "platform/desktop/ShortcutRecorder.h"
#include "platform/foundation/Clock.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

const QString applicationName = u"Nuvolet"_qs;

// The listed highlight colours are fixed. Primary falls through to the palette's text colour, so
// only it follows the light or dark appearance.
QColor legendColor(TypingShortcutLine::Color color, const QPalette &palette)
{
    switch (color) {
    case TypingShortcutLine::Color::blue: return QColor(0x1e, 0x7c, 0xf2);
    case TypingShortcutLine::Color::red: return QColor(0xe5, 0x3b, 0x35);
    case TypingShortcutLine::Color::orange: return QColor(0xf0, 0x8a, 0x00);
    case TypingShortcutLine::Color::purple: return QColor(0xaf, 0x52, 0xde);
    case TypingShortcutLine::Color::primary: break;
    }
    return palette.color(QPalette::WindowText);
}

QLabel *pill(const QString &token, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(token, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    label->setFont(font);
    // The text uses the full colour; the background uses the same components at alpha 31 out of
    // 255, a faint tint of it.
    label->setStyleSheet(u"QLabel { color: %1; background: rgba(%2, %3, %4, 31); border-radius: 4px; "
                         "padding: 2px 6px; }"_qs.arg(color.name())
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue()));
    return label;
}

} // namespace

KeyboardSettingsTab::KeyboardSettingsTab(GlobalShortcutService &shortcutService, UserPreferences &preferences,
                                         QWidget *parent)
    : SettingsPage(parent)
    , m_service(shortcutService)
    , m_legend(new QVBoxLayout)
{
    GlobalShortcutService *service = &m_service;
    SettingsSection *shortcut = addSection({});
    // The title is built with the application name as its argument.
    addToggle(shortcut, u"openShortcutEnabled"_qs,
              [] { return nvlLocalized(LocalizedKey::keyboardShortcutEnableOpenShortcutOption, {applicationName}); },
              [service] { return service->isOpenNuvoletEnabled(); },
              [service](bool on) { service->setOpenNuvoletEnabled(on); });
    auto *recorderLine = new QWidget(shortcut);
    auto *recorderLayout = new QHBoxLayout(recorderLine);
    recorderLayout->setContentsMargins(0, 0, 0, 0);
    recorderLayout->setSpacing(8);
    // The recorder edits the open shortcut by its raw name within the service's shortcut store.
    auto *recorder = new ShortcutRecorder(GlobalShortcutService::openNuvoletShortcut().rawName,
                                          m_service.shortcuts(), recorderLine);
    recorder->setObjectName(u"shortcutRecorder"_qs);
    recorder->setMinimumWidth(160);
    auto *restore = new QPushButton(recorderLine);
    restore->setObjectName(u"restoreDefaultShortcut"_qs);
    connect(restore, &QPushButton::clicked, this, &KeyboardSettingsTab::restoreDefaultShortcut);
    recorderLayout->addWidget(recorder);
    recorderLayout->addWidget(restore);
    recorderLayout->addStretch();
    shortcut->addContent(recorderLine);
    onRefresh([service, recorderLine, recorder, restore] {
        recorder->setPrompt(nvlLocalized(LocalizedKey::shortcutRecorderPrompt));
        recorder->showStored();
        restore->setText(nvlLocalized(LocalizedKey::keyboardShortcutRestoreDefaultButton));
        // While the shortcut is off, the whole recorder line is disabled, so neither recording nor
        // restoring is possible.
        recorderLine->setEnabled(service->isOpenNuvoletEnabled());
    });
    // A shortcut that does nothing must say why: another program holds its key.
    QLabel *failure = addNote(shortcut, u"shortcutGrabFailure"_qs, [service] { return service->grabFailure(); });
    // The note's text is the failure message itself, and an empty message hides it.
    showWhen(failure, [service] { return !service->grabFailure().isEmpty(); });
    addDivider();

    SettingsSection *typing = addSection(text(LocalizedKey::keyboardSmartTypingSettingsLabel));
    auto *note = new QLabel(typing);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    typing->addContent(note);
    auto *legend = new QWidget(typing);
    legend->setObjectName(u"smartTypingLegend"_qs);
    // m_legend was created without a parent; setLayout installs it on the legend widget, which
    // then owns it.
    legend->setLayout(m_legend);
    m_legend->setContentsMargins(0, 0, 0, 0);
    m_legend->setSpacing(8);
    typing->addContent(legend);
    onRefresh([this, note] {
        note->setText(nvlLocalized(LocalizedKey::keyboardSmartTypingNote));
        rebuildLegend();
    });
    form()->addStretch();

    refreshOnAnySignal(&m_service);
    refreshOnAnySignal(&m_service.shortcuts());
    refreshOnAnySignal(&preferences);
}

void KeyboardSettingsTab::restoreDefaultShortcut()
{
    // Replaces the stored shortcuts with the default open shortcut alone; the store's signal then
    // refreshes the recorder.
    m_service.shortcuts().reset({GlobalShortcutService::openNuvoletShortcut()});
}

void KeyboardSettingsTab::rebuildLegend()
{
    // Each old line widget is deleted at once along with its layout item, leaving the layout empty
    // before the new lines are added.
    while (QLayoutItem *item = m_legend->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QPalette palette = this->palette();
    QList<QWidget *> pillColumns;
    // The lines are requested for the current clock time on every rebuild.
    for (const TypingShortcutLine &line : typingShortcutLines(Clock::shared().now())) {
        auto *row = new QWidget;
        row->setObjectName(u"legendLine"_qs);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        auto *pills = new QWidget(row);
        auto *pillLayout = new QHBoxLayout(pills);
        pillLayout->setContentsMargins(0, 0, 0, 0);
        pillLayout->setSpacing(4);
        const QColor color = legendColor(line.highlightColor, palette);
        for (const QString &token : line.shortcuts)
            pillLayout->addWidget(pill(token, color, pills));
        pillLayout->addStretch();
        pillColumns << pills;
        layout->addWidget(pills, 0, Qt::AlignTop);
        auto *description = new QLabel(nvlLocalized(line.description), row);
        description->setTextFormat(Qt::PlainText);
        description->setWordWrap(true);
        description->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(description, 1);
        // Tokens are joined with spaces, followed by the description; tokens "a" and "b" with
        // description "x" give "a b x".
        row->setAccessibleName(line.shortcuts.join(u' ') + u' ' + description->text());
        m_legend->addWidget(row);
    }
    // One width for the pills of every line, so that all descriptions start at the same place: 128, or the widest
    // line's pills where a font makes them wider.
    int width = 128;
    // Pill columns 90 and 150 wide both get 150; if every column is under 128, all get 128.
    for (const QWidget *pills : std::as_const(pillColumns))
        width = std::max(width, pills->sizeHint().width());
    for (QWidget *pills : std::as_const(pillColumns))
        pills->setFixedWidth(width);
}
