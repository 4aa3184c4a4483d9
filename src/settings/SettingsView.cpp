#include "settings/SettingsView.h"

#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "platform/desktop/ActivationPolicy.h"

#include <QApplication>
#include <QStyle>
#include <QVBoxLayout>

namespace {

LocalizedKey titleKey(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general: return LocalizedKey::generalSettingsTab;
    case SettingsTab::menuBar: return LocalizedKey::menuBarSettingsTab;
    case SettingsTab::sections: return LocalizedKey::sectionsSettingsTab;
    case SettingsTab::reminders: return LocalizedKey::remindersSettingsTab;
    case SettingsTab::copy: return LocalizedKey::copySettingsTab;
    case SettingsTab::keyboard: return LocalizedKey::keyboardSettingsTab;
    case SettingsTab::about: return LocalizedKey::aboutSettingsTab;
    }
    return LocalizedKey::generalSettingsTab;
}

NvlSymbol symbol(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general: return NvlSymbol::gearshape;
    case SettingsTab::menuBar: return NvlSymbol::menubarRectangle;
    case SettingsTab::sections: return NvlSymbol::textBelowFolder;
    case SettingsTab::reminders: return NvlSymbol::listBullet;
    case SettingsTab::copy: return NvlSymbol::docOnDoc;
    case SettingsTab::keyboard: return NvlSymbol::keyboard;
    case SettingsTab::about: return NvlSymbol::infoCircle;
    }
    return NvlSymbol::gearshape;
}

// The window in the appearance the user chose; "system" keeps the desktop's own.
QPalette appearancePalette(NvlColorScheme scheme)
{
    switch (scheme) {
    case NvlColorScheme::system: break;
    case NvlColorScheme::light: return QApplication::style()->standardPalette();
    case NvlColorScheme::dark: {
        QPalette dark;
        const QColor window(0x2b, 0x2b, 0x2e), base(0x1e, 0x1e, 0x20), text(0xec, 0xec, 0xee);
        const QColor secondary(0x9a, 0x9a, 0xa0), accent(0x3d, 0x8b, 0xfd);
        dark.setColor(QPalette::Window, window);
        dark.setColor(QPalette::WindowText, text);
        dark.setColor(QPalette::Base, base);
        dark.setColor(QPalette::AlternateBase, window);
        dark.setColor(QPalette::Text, text);
        dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3e));
        dark.setColor(QPalette::ButtonText, text);
        dark.setColor(QPalette::BrightText, Qt::white);
        dark.setColor(QPalette::Highlight, accent);
        dark.setColor(QPalette::HighlightedText, Qt::white);
        dark.setColor(QPalette::ToolTipBase, base);
        dark.setColor(QPalette::ToolTipText, text);
        dark.setColor(QPalette::PlaceholderText, secondary);
        dark.setColor(QPalette::Light, QColor(0x55, 0x55, 0x5a));
        dark.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x4a));
        dark.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x33));
        dark.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
        dark.setColor(QPalette::Shadow, Qt::black);
        dark.setColor(QPalette::Link, accent);
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(QPalette::Disabled, role, QColor(0x6e, 0x6e, 0x73));
        return dark;
    }
    }
    return QApplication::palette();
}

constexpr SettingsTab allTabs[] = {SettingsTab::general, SettingsTab::menuBar, SettingsTab::sections,
                                   SettingsTab::reminders, SettingsTab::copy, SettingsTab::keyboard,
                                   SettingsTab::about};

} // namespace

SettingsView::SettingsView(SettingsCoordinator &coordinator, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_coordinator(coordinator)
    , m_tabs(new QTabWidget(this))
{
    setObjectName(u"settingsWindow"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    for (const SettingsTab tab : allTabs)
        m_tabs->addTab(new QWidget, symbolIcon(symbol(tab)), QString());
    retranslate();
    m_tabs->setCurrentIndex(static_cast<int>(m_coordinator.selectedTab()));
    connect(&m_coordinator, &SettingsCoordinator::selectedTabChanged, this,
            [this](SettingsTab tab) { m_tabs->setCurrentIndex(static_cast<int>(tab)); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Placing a page moves the current index for a moment; only the user's choice is the selection.
        if (!m_placingPage)
            m_coordinator.setSelectedTab(static_cast<SettingsTab>(index));
    });
    UserPreferences &preferences = UserPreferences::shared();
    connect(&preferences, &UserPreferences::preferredLanguageChanged, this, &SettingsView::retranslate);
    setPalette(appearancePalette(preferences.nvlColorScheme()));
    connect(&preferences, &UserPreferences::nvlColorSchemeChanged, this,
            [this](NvlColorScheme scheme) { setPalette(appearancePalette(scheme)); });
    resize(660, 560);
}

SettingsView::~SettingsView()
{
    holdRegularPolicy(false);
}

void SettingsView::setPage(SettingsTab tab, QWidget *page)
{
    const int index = static_cast<int>(tab);
    const QIcon icon = m_tabs->tabIcon(index);
    const QString title = m_tabs->tabText(index);
    QWidget *old = m_tabs->widget(index);
    m_placingPage = true;
    m_tabs->removeTab(index);
    m_tabs->insertTab(index, page, icon, title);
    m_tabs->setCurrentIndex(static_cast<int>(m_coordinator.selectedTab()));
    m_placingPage = false;
    delete old;
}

void SettingsView::retranslate()
{
    setWindowTitle(nvlLocalized(LocalizedKey::appSettingsButton));
    for (const SettingsTab tab : allTabs)
        m_tabs->setTabText(static_cast<int>(tab), nvlLocalized(titleKey(tab)));
}

void SettingsView::showEvent(QShowEvent *event)
{
    holdRegularPolicy(true);
    QWidget::showEvent(event);
}

void SettingsView::hideEvent(QHideEvent *event)
{
    holdRegularPolicy(false);
    QWidget::hideEvent(event);
}

void SettingsView::holdRegularPolicy(bool hold)
{
    if (hold == m_holdsRegularPolicy)
        return;
    m_holdsRegularPolicy = hold;
    if (hold)
        ActivationPolicy::shared().acquireRegular();
    else
        ActivationPolicy::shared().releaseRegular();
}
