/*
 * Lays out the popover's buttons in one horizontal row and ties the search and recent buttons to
 * the store's modes. A click flips the store's flag. The store's change signals then run
 * updateState, which sets each button's active background. updateState also enables the mode
 * buttons and the new-reminder button only while the store has calendars. Icons are re-tinted on
 * every palette change, and tooltips are re-read on a language change.
 */
#include "popover/ToolbarView.h"

#include "app/StyleKit.h"
#include "app/ToolbarButtons.h"
#include "app/UpdateController.h"
#include "data/Localization.h"
#include "data/PreferenceEnums.h"
#include "data/RemindersData.h"
#include "data/UserPreferences.h"

#include "popover/PopoverDrawing.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QShortcut>

namespace {

// The icon set here is untinted; tintIcons in the constructor replaces it with one in the
// palette's text colour.
ToolbarButton *modeButton(const QString &name, NvlSymbol symbol, const QString &help, QWidget *parent)
{
    auto *button = new ToolbarButton(parent);
    button->setObjectName(name);
    button->setIcon(symbolIcon(symbol));
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

} // namespace

ToolbarView::ToolbarView(RemindersData &store, QWidget *parent)
    : QWidget(parent)
    , m_data(store)
{
    setObjectName(u"toolbarView"_qs);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(14, 10, 10, 6);
    m_layout->setSpacing(4);
    // The stretch comes first and pushes the buttons added after it to the trailing edge.
    // setNewReminderButton later inserts its button in front of the stretch.
    m_layout->addStretch();

    m_search = modeButton(u"searchRemindersButton"_qs, NvlSymbol::magnifyingglass,
                          nvlLocalized(LocalizedKey::searchRemindersButtonHelp), this);
    // The click only flips the store's flag; the active look follows from showingSearchChanged
    // through updateState.
    connect(m_search, &QToolButton::clicked, this, [this] { m_data.setShowingSearch(!m_data.showingSearch()); });
    // Ctrl+F works like a click, also while the search field has the focus; not while the button is disabled.
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(find, &QShortcut::activated, m_search, [this] {
        if (m_search->isEnabled())
            m_search->click();
    });
    m_layout->addWidget(m_search);

    m_recent = modeButton(u"recentRemindersButton"_qs, NvlSymbol::recentReminders,
                          nvlLocalized(LocalizedKey::recentRemindersButtonHelp), this);
    connect(m_recent, &QToolButton::clicked, this,
            [this] { m_data.setShowingRecentReminders(!m_data.showingRecentReminders()); });
    m_layout->addWidget(m_recent);

    m_filter = modeButton(u"filterReminderListButton"_qs, NvlSymbol::filterCircle,
                          nvlLocalized(LocalizedKey::remindersFilterSelectionHelp), this);
    // The button itself is passed as the anchor. The click changes no store state, so the button's
    // active look comes only from setFilterPanelVisible.
    connect(m_filter, &QToolButton::clicked, this, [this] { Q_EMIT filterButtonClicked(m_filter); });
    m_layout->addWidget(m_filter);

    m_update = new UpdateAvailableButton(UpdateController::shared(), this);
    // The accessible name copies the tooltip that the button set for itself; retranslate later
    // resets both from localization.
    m_update->setAccessibleName(m_update->toolTip());
    m_layout->addWidget(m_update);
    m_settings = new OpenSettingButton(this);
    m_settings->setAccessibleName(m_settings->toolTip());
    m_layout->addWidget(m_settings);
    tintIcons();

    connect(&UserPreferences::shared(), &UserPreferences::preferredLanguageChanged, this, &ToolbarView::retranslate);
    connect(&store, &RemindersData::showingSearchChanged, this, &ToolbarView::updateState);
    connect(&store, &RemindersData::showingRecentRemindersChanged, this, &ToolbarView::updateState);
    connect(&store, &RemindersData::availableCalendarsChanged, this, &ToolbarView::updateState);
    updateState();
}

void ToolbarView::setNewReminderButton(QWidget *button)
{
    // An earlier button is taken out of the layout and deleted later, so passing nullptr just
    // clears the place.
    if (m_newReminder) {
        m_layout->removeWidget(m_newReminder);
        m_newReminder->deleteLater();
    }
    m_newReminder = button;
    if (button) {
        button->setParent(this);
        m_layout->insertWidget(0, button);
    }
    // Runs again so the new button is enabled or disabled in line with the mode buttons.
    updateState();
}

void ToolbarView::retranslate()
{
    const std::pair<QToolButton *, LocalizedKey> helps[] = {
        {m_search, LocalizedKey::searchRemindersButtonHelp}, {m_recent, LocalizedKey::recentRemindersButtonHelp},
        {m_filter, LocalizedKey::remindersFilterSelectionHelp}, {m_update, LocalizedKey::updateAvailableNoticeButton},
        {m_settings, LocalizedKey::settingsButtonHelp}};
    for (const auto &[button, key] : helps) {
        button->setToolTip(nvlLocalized(key));
        button->setAccessibleName(button->toolTip());
    }
}

void ToolbarView::setFilterPanelVisible(bool visible)
{
    m_filter->setActive(visible);
}

void ToolbarView::changeEvent(QEvent *event)
{
    // Recolouring on a palette change keeps the symbols in the palette's current text colour.
    if (event->type() == QEvent::PaletteChange)
        tintIcons();
    QWidget::changeEvent(event);
}

void ToolbarView::tintIcons()
{
    const QColor color = palette().color(QPalette::WindowText);
    const std::pair<ToolbarButton *, NvlSymbol> symbols[] = {
        {m_search, NvlSymbol::magnifyingglass}, {m_recent, NvlSymbol::recentReminders},
        {m_filter, NvlSymbol::filterCircle}, {m_update, NvlSymbol::arrowDownCircle},
        {m_settings, NvlSymbol::gearshape}};
    for (const auto &[button, symbol] : symbols)
        button->setIcon(QIcon(tintedSymbol(symbol, 16, color, devicePixelRatioF())));
}

void ToolbarView::updateState()
{
    const bool hasLists = !m_data.availableCalendars().isEmpty();
    // m_newReminder stays null until setNewReminderButton gives it a button, hence the null check.
    for (QWidget *button : {static_cast<QWidget *>(m_search), static_cast<QWidget *>(m_recent),
                            static_cast<QWidget *>(m_filter), m_newReminder}) {
        if (button)
            button->setEnabled(hasLists);
    }
    m_search->setActive(m_data.showingSearch());
    m_recent->setActive(m_data.showingRecentReminders());
}
