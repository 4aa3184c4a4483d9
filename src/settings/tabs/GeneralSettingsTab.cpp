/*
 * Builds the general settings page as a column of sections made with SettingsPage helpers. Each
 * control gets a getter and a setter closure over the preferences or the launch-at-login service.
 * Launch at login is the involved part: its toggle, two approval items and two unavailable notes
 * are all driven by status(). The status is re-read on each showEvent, each time the application
 * becomes active, and after every toggle, so these items follow changes made in the desktop's own
 * settings.
 */
#include "settings/tabs/GeneralSettingsTab.h"

#include "app/AppDelegate.h"
#include "app/LaunchAtLoginService.h"
#include "data/Localization.h"
#include "data/ReminderItem.h"
#include "data/UserPreferences.h"
#include "platform/desktop/Popover.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SystemVersion.h"

#include <QGuiApplication>
#include <QPushButton>

GeneralSettingsTab::GeneralSettingsTab(UserPreferences &preferences, LaunchAtLoginService &launchAtLogin,
                                       QWidget *parent)
    : SettingsPage(parent)
    , m_preferences(preferences)
    , m_launchAtLogin(launchAtLogin)
{
    using Status = LaunchAtLoginService::Status;
    UserPreferences *p = &m_preferences;
    LaunchAtLoginService *login = &m_launchAtLogin;

    SettingsSection *loginRow = addSection({});
    // The last closure is false while the service reports unavailable; the notes below explain
    // that state.
    addToggle(loginRow, u"launchAtLogin"_qs, text(LocalizedKey::launchAtLoginOption),
              [login] { return login->isEnabled(); }, [this](bool on) { setLaunchAtLogin(on); },
              [login] { return login->status() != Status::unavailable; });
    QLabel *approval = addNote(loginRow, u"launchAtLoginApprovalNote"_qs,
                               text(LocalizedKey::launchAtLoginApprovalRequiredNote));
    showWhen(approval, [login] { return login->status() == Status::requiresApproval; });
    QWidget *openLoginItems = addButton(loginRow, u"openLoginItems"_qs,
                                        text(LocalizedKey::openLoginItemsSettingsButton),
                                        [login] { login->openLoginItemsSettings(); });
    // Shown together with the approval note, and only from system version 13 on, the same
    // threshold setLaunchAtLogin uses to choose the modern mechanism.
    showWhen(openLoginItems,
             [login] { return login->status() == Status::requiresApproval && SystemVersion::isAtLeast(13); });
    QLabel *unavailable = addNote(loginRow, u"launchAtLoginUnavailableNote"_qs,
                                  text(LocalizedKey::launchAtLoginUnavailableNote));
    // This note and the next split the unavailable state by launcherFound, so in that state
    // exactly one of them shows.
    showWhen(unavailable, [login] { return login->status() == Status::unavailable && login->launcherFound(); });
    QLabel *noLauncher = addNote(loginRow, u"launchAtLoginLauncherMissingNote"_qs,
                                 text(LocalizedKey::launchAtLoginLauncherMissingNote));
    showWhen(noLauncher, [login] { return login->status() == Status::unavailable && !login->launcherFound(); });
    addDivider();

    SettingsSection *appearance = addSection(text(LocalizedKey::appColorSchemeSettingsLabel));
    addPicker(
        appearance, u"colorScheme"_qs,
        [] {
            return QList<PickerEntry>{
                {nvlLocalized(LocalizedKey::appAppearanceColorSystemModeOption), int(NvlColorScheme::system)},
                {nvlLocalized(LocalizedKey::appAppearanceColorLightModeOption), int(NvlColorScheme::light), true},
                {nvlLocalized(LocalizedKey::appAppearanceColorDarkModeOption), int(NvlColorScheme::dark)},
            };
        },
        [p] { return int(p->nvlColorScheme()); },
        [p](const QVariant &v) { p->setNvlColorScheme(NvlColorScheme(v.toInt())); });
    // The toggle shows and stores its value through reduceTransparencyToggleValue and
    // setReduceTransparencyToggle rather than the raw preference. Its last closure is false
    // whenever reduceTransparency() is true.
    addToggle(appearance, u"reduceTransparency"_qs, text(LocalizedKey::appAppearanceReduceTransparencyOption),
              [p] { return reduceTransparencyToggleValue(*p); },
              [p](bool on) { setReduceTransparencyToggle(*p, on); }, [p] { return !p->reduceTransparency(); });
    addDivider();

    SettingsSection *size = addSection(text(LocalizedKey::popoverSizeSettingsLabel));
    addButton(size, u"resetPopoverSize"_qs, text(LocalizedKey::popoverSizeResetToDefaultButton),
              [this] { resetPopoverSize(); });
    addDivider();

    SettingsSection *language = addSection(text(LocalizedKey::preferredLanguageSettingsLabel));
    addPicker(
        language, u"language"_qs, [] { return languagePickerEntries(); },
        [p] { return languagePickerValue(*p); }, [p](const QVariant &v) { setLanguageFromPicker(*p, v.toString()); });
    SettingsSection *timeFormat = addSection(text(LocalizedKey::timeFormatSettingsLabel));
    addPicker(
        timeFormat, u"timeFormat"_qs,
        [] {
            // The values are booleans, false for 12-hour and true for 24-hour, and the setter
            // reads them back with toBool.
            return QList<PickerEntry>{{nvlLocalized(LocalizedKey::timeFormat12HourOption), false},
                                      {nvlLocalized(LocalizedKey::timeFormat24HourOption), true}};
        },
        [p] { return p->timeFormatIs24Hour(); }, [p](const QVariant &v) { p->setTimeFormatIs24Hour(v.toBool()); });
    addDivider();

    SettingsSection *reload = addSection({});
    addButton(reload, u"reloadReminders"_qs, text(LocalizedKey::reloadRemindersDataButton), [] { reloadReminders(); });
    form()->addStretch();

    refreshOnAnySignal(&m_preferences);
    // Changes in either object refresh the page: preferences for the pickers and toggles, the
    // service for the login status items.
    refreshOnAnySignal(&m_launchAtLogin);
    // Back from the desktop's settings, where the user may have approved or removed the entry.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [login](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            login->refreshStatus();
    });
}

void GeneralSettingsTab::setLaunchAtLogin(bool on)
{
    // From version 13 on, switching on uses only the modern mechanism. Switching off also clears
    // the legacy one, so an entry made the old way is removed as well. Older systems use only the
    // legacy path.
    if (SystemVersion::isAtLeast(13)) {
        m_launchAtLogin.setModernLaunchAtLogin(on);
        if (!on)
            m_launchAtLogin.setLegacyLaunchAtLogin(false);
    } else {
        m_launchAtLogin.setLegacyLaunchAtLogin(on);
    }
    // The status is re-read before the refresh is scheduled, so the toggle, notes and button are
    // drawn from the outcome of the change and not from the status held before it.
    m_launchAtLogin.refreshStatus();
    // A refused change leaves the status as it was, and the toggle must show that.
    scheduleRefresh();
}

void GeneralSettingsTab::resetPopoverSize()
{
    const QSizeF defaultSize(UserPreferences::defaultPopoverWidth, UserPreferences::defaultPopoverHeight);
    AppDelegate *delegate = AppDelegate::shared();
    // Without a delegate, the unclamped default is stored and no popover is resized.
    const QSizeF size = delegate ? delegate->clampedPopoverSize(defaultSize) : defaultSize;
    if (delegate)
        delegate->popover().setContentSize(size.toSize());
    m_preferences.setMainPopoverSize(size);
}

void GeneralSettingsTab::reloadReminders()
{
    NotificationCenter::defaultCenter().post(remindersDataShouldUpdate());
}

void GeneralSettingsTab::showEvent(QShowEvent *event)
{
    // Re-read before the base class shows the page, so the first drawing already reflects
    // approvals made elsewhere.
    m_launchAtLogin.refreshStatus();
    SettingsPage::showEvent(event);
}
