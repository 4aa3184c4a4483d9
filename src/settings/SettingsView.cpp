/*
 * The settings window: a tab widget with one tab per SettingsTab at the index of its enum value,
 * and a note row above it that reports the settings file's status. Placeholder pages are replaced
 * later through setPage, which keeps each tab's icon and title. The current tab follows
 * SettingsCoordinator in both directions. retranslate rebuilds titles and tinted icons on language
 * and palette changes. While shown, the window holds the regular activation policy through
 * ActivationPolicy.
 */
#include "settings/SettingsView.h"

#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "platform/desktop/ActivationPolicy.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "settings/SettingsModels.h"
#include "settings/SettingsPage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QTabBar>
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
    // Reached only for a value outside the enumerators, and falls back to the general tab.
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

// Must list the tabs in enum order, because tab indices are the enum values cast to int.
constexpr SettingsTab allTabs[] = {SettingsTab::general, SettingsTab::menuBar, SettingsTab::sections,
                                   SettingsTab::reminders, SettingsTab::copy, SettingsTab::keyboard,
                                   SettingsTab::about};

} // namespace

SettingsView::SettingsView(SettingsCoordinator &coordinator, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_coordinator(coordinator)
    , m_fileNoteRow(new QWidget(this))
    , m_fileNoteIcon(new QLabel(m_fileNoteRow))
    , m_fileNote(new QLabel(m_fileNoteRow))
    , m_tabs(new QTabWidget(this))
{
    setObjectName(u"settingsWindow"_qs);
    m_fileNote->setObjectName(u"settingsFileNote"_qs);
    m_fileNote->setTextFormat(Qt::PlainText);
    m_fileNote->setWordWrap(true);
    m_fileNote->setTextInteractionFlags(Qt::TextSelectableByMouse); // the path can be copied
    auto *noteLayout = new QHBoxLayout(m_fileNoteRow);
    noteLayout->setContentsMargins(4, 0, 4, 4);
    noteLayout->addWidget(m_fileNoteIcon, 0, Qt::AlignTop);
    noteLayout->addWidget(m_fileNote, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fileNoteRow);
    layout->addWidget(m_tabs);
    for (std::size_t i = 0; i < std::size(allTabs); ++i)
        m_tabs->addTab(new QWidget, QString());
    m_tabs->setUsesScrollButtons(false); // every title shows, in every language: the window widens instead
    // Sets the titles and icons of the tabs just added.
    retranslate();
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages from anywhere in the window; a menu button would take them as
    // typed text otherwise.
    const auto turn = [this](int step) {
        const int count = m_tabs->count();
        // Wraps in both directions: with 7 tabs, step -1 from index 0 gives (0 - 1 + 7) % 7 = 6.
        m_tabs->setCurrentIndex((m_tabs->currentIndex() + step + count) % count);
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this,
            [turn] { turn(1); });
    // With Shift held, Tab arrives as Backtab, so that is the key bound here.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this), &QShortcut::activated, this,
            [turn] { turn(-1); });
    // Escape and Ctrl+W close the window, as a settings window closes.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    // Set before currentChanged is connected, so opening the window does not write the selection
    // back.
    m_tabs->setCurrentIndex(static_cast<int>(m_coordinator.selectedTab()));
    connect(&m_coordinator, &SettingsCoordinator::selectedTabChanged, this,
            [this](SettingsTab tab) { m_tabs->setCurrentIndex(static_cast<int>(tab)); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // Placing a page moves the current index for a moment; only the user's choice is the selection.
        if (m_placingPage)
            return;
        m_coordinator.setSelectedTab(static_cast<SettingsTab>(index));
        // A keyboard user who switched pages from inside one goes on from the top of the new page.
        QWidget *focus = QApplication::focusWidget();
        // Focus on the tab bar, or outside this window, is left where it is.
        if (focus && focus != m_tabs->tabBar() && isAncestorOf(focus) && m_tabs->currentWidget())
            m_tabs->currentWidget()->setFocus(Qt::OtherFocusReason);
    });
    UserPreferences &preferences = UserPreferences::shared();
    connect(&preferences, &UserPreferences::preferredLanguageChanged, this, &SettingsView::retranslate);
    // Refreshes the note whenever the settings store reports a new status, whether or not the
    // window is shown.
    NotificationCenter::defaultCenter().addObserver(QString::fromLatin1(UserDefaults::statusChangedNotificationName),
                                                    this, [this](const Notification &) { refreshFileNote(); });
    resize(660, 560);
}

SettingsView::~SettingsView()
{
    // Releases the hold if the window is destroyed while still holding it; otherwise this does
    // nothing.
    holdRegularPolicy(false);
}

void SettingsView::setPage(SettingsTab tab, QWidget *page)
{
    const int index = static_cast<int>(tab);
    const QIcon icon = m_tabs->tabIcon(index);
    const QString title = m_tabs->tabText(index);
    QWidget *old = m_tabs->widget(index);
    // removeTab and insertTab move the current index, and the flag keeps those moves from reaching
    // the coordinator.
    m_placingPage = true;
    m_tabs->removeTab(index);
    m_tabs->insertTab(index, page, icon, title);
    // Restores the coordinator's tab, which the remove and insert may have changed.
    m_tabs->setCurrentIndex(static_cast<int>(m_coordinator.selectedTab()));
    m_placingPage = false;
    // removeTab leaves the old page alive, so it is deleted here, after the new page is in place.
    delete old;
}

void SettingsView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        retranslate();
    QWidget::changeEvent(event);
}

void SettingsView::retranslate()
{
    setWindowTitle(nvlLocalized(LocalizedKey::appSettingsWindowTitle));
    const QColor ink = palette().color(QPalette::WindowText);
    for (const SettingsTab tab : allTabs) {
        m_tabs->setTabText(static_cast<int>(tab), nvlLocalized(titleKey(tab)));
        m_tabs->setTabIcon(static_cast<int>(tab), tintedIcon(symbolIcon(symbol(tab)), ink));
    }
    // The note icon is as tall as one line of the note's text.
    const int iconSize = m_fileNote->fontMetrics().height();
    m_fileNoteIcon->setPixmap(tintedIcon(symbolIcon(NvlSymbol::infoCircle), ink).pixmap(iconSize, iconSize));
    refreshFileNote();
}

void SettingsView::refreshFileNote()
{
    const UserDefaults &defaults = UserDefaults::standard();
    const QString note = settingsFileNote(defaults.status(), defaults.filePath());
    m_fileNote->setText(note);
    m_fileNoteRow->setVisible(!note.isEmpty());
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
    // The flag pairs each acquire with one release: repeated shows acquire only once, and a
    // release with nothing held does nothing.
    if (hold == m_holdsRegularPolicy)
        return;
    m_holdsRegularPolicy = hold;
    if (hold)
        ActivationPolicy::shared().acquireRegular();
    else
        ActivationPolicy::shared().releaseRegular();
}
