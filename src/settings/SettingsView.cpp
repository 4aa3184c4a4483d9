#include "settings/SettingsView.h"

#include "data/Localization.h"
#include "platform/desktop/ActivationPolicy.h"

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
    setWindowTitle(nvlLocalized(LocalizedKey::appSettingsButton));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    for (const SettingsTab tab : allTabs)
        m_tabs->addTab(new QWidget, nvlLocalized(titleKey(tab)));
    m_tabs->setCurrentIndex(static_cast<int>(m_coordinator.selectedTab()));
    connect(&m_coordinator, &SettingsCoordinator::selectedTabChanged, this,
            [this](SettingsTab tab) { m_tabs->setCurrentIndex(static_cast<int>(tab)); });
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this](int index) { m_coordinator.setSelectedTab(static_cast<SettingsTab>(index)); });
    resize(640, 480);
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
    m_tabs->removeTab(index);
    m_tabs->insertTab(index, page, icon, title);
    delete old;
    m_tabs->setCurrentIndex(static_cast<int>(m_coordinator.selectedTab()));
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
