/*
 * Builds the about page: a fixed-size icon beside a column holding the name, the version, a
 * wrapped description and two buttons, which call static actions that open the project page and
 * start an update check. The constructor only lays out the widgets. The icon and every
 * language-dependent text are set by refresh, which runs once at the end of the constructor, again
 * on each preferredLanguageChanged signal, and on each palette change.
 */
#include "settings/tabs/AboutSettingsTab.h"

#include "app/UpdateController.h"
#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "platform/desktop/Workspace.h"
#include "settings/SettingsModels.h"
#include "settings/SettingsPage.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString productName = u"Nuvolet"_qs;

// Computed on the first call and then kept in a function-local static. An empty application
// version is passed on as nullopt rather than as an empty string, so appVersionLabel handles the
// missing case itself. A version set after the first call is not picked up.
const QString &versionLabel()
{
    static const QString label = [] {
        const QString version = QCoreApplication::applicationVersion();
        return appVersionLabel(version.isEmpty() ? std::nullopt : std::optional<QString>(version));
    }();
    return label;
}

// Plain text format shows any markup-like characters in translated strings as they are, instead of
// reading them as rich text.
QLabel *plainLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

AboutSettingsTab::AboutSettingsTab(UserPreferences &preferences, QWidget *parent)
    : QWidget(parent)
    , m_version(plainLabel(this, u"aboutVersion"_qs))
    , m_description(plainLabel(this, u"aboutDescription"_qs))
    , m_projectPage(new QPushButton(this))
    , m_checkForUpdates(new QPushButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(0);

    auto *icon = new QLabel(this);
    icon->setObjectName(u"aboutIcon"_qs);
    // Stored here so that refresh, called at the end of this constructor, finds a label instead of
    // the member's null default.
    m_icon = icon;
    icon->setFixedSize(140, 140);
    icon->setAlignment(Qt::AlignCenter);
    auto *iconBox = new QVBoxLayout;
    iconBox->setContentsMargins(24, 24, 24, 24);
    iconBox->addWidget(icon);
    iconBox->addStretch();
    layout->addLayout(iconBox);

    auto *text = new QVBoxLayout;
    text->setContentsMargins(0, 32, 24, 20);
    text->setSpacing(0);
    QLabel *name = plainLabel(this, u"aboutName"_qs);
    name->setText(productName);
    QFont large = name->font();
    large.setPointSizeF(21);
    name->setFont(large);
    text->addWidget(name);
    text->addSpacing(12);
    m_version->setForegroundRole(QPalette::PlaceholderText);
    text->addWidget(m_version);
    text->addSpacing(28);
    QFont small = m_description->font();
    // The description is 85% of the label's default size; a 13 pt default becomes 11.05 pt.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_description->setFont(small);
    m_description->setWordWrap(true);
    m_description->setForegroundRole(QPalette::PlaceholderText);
    m_description->setContentsMargins(0, 0, 24, 0);
    text->addWidget(m_description);
    text->addSpacing(16);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_projectPage->setObjectName(u"openProjectPage"_qs);
    m_checkForUpdates->setObjectName(u"checkForUpdates"_qs);
    buttons->addWidget(m_projectPage);
    buttons->addWidget(m_checkForUpdates);
    buttons->addStretch();
    text->addLayout(buttons);
    text->addStretch();
    layout->addLayout(text, 1);

    connect(m_projectPage, &QPushButton::clicked, this, &AboutSettingsTab::openProjectPage);
    connect(m_checkForUpdates, &QPushButton::clicked, this, &AboutSettingsTab::checkForUpdates);
    connect(&preferences, &UserPreferences::preferredLanguageChanged, this, &AboutSettingsTab::refresh);
    // Without this call the labels and buttons would stay empty until the language or the palette
    // first changes.
    refresh();
}

QString AboutSettingsTab::projectPageAddress()
{
    return QStringLiteral(NUVOLET_PROJECT_URL);
}

QString AboutSettingsTab::licenseName()
{
    return QStringLiteral(NUVOLET_LICENSE_NAME);
}

void AboutSettingsTab::openProjectPage()
{
    // StrictMode rejects a malformed address instead of repairing it. An invalid address, or one
    // without a scheme, is never handed to the desktop, and the click then does nothing.
    const QUrl url(projectPageAddress(), QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty())
        Workspace::openUrl(url);
}

void AboutSettingsTab::checkForUpdates()
{
    UpdateController::shared().updaterController().checkForUpdates();
}

void AboutSettingsTab::changeEvent(QEvent *event)
{
    // Redraws the tinted fallback icon in the new text colour, for example after a switch between
    // light and dark. The base class still receives the event afterwards.
    if (event->type() == QEvent::PaletteChange)
        refresh();
    QWidget::changeEvent(event);
}

void AboutSettingsTab::refresh()
{
    // The program's own icon, else its tray drawing in the text's colour.
    const QIcon windowIcon = QApplication::windowIcon();
    m_icon->setPixmap(windowIcon.isNull()
                          ? tintedIcon(image(NvlIcon::note1), palette().color(QPalette::WindowText), QSize(140, 140))
                                .pixmap(140, 140)
                          : windowIcon.pixmap(140, 140));
    m_version->setText(nvlLocalized(LocalizedKey::appVersionDescription, {versionLabel()}));
    m_description->setText(nvlLocalized(LocalizedKey::nuvoletAppAboutDescription, {productName, licenseName()}));
    m_projectPage->setText(nvlLocalized(LocalizedKey::seeMoreOnGitHubButton));
    m_checkForUpdates->setText(nvlLocalized(LocalizedKey::checkForUpdatesButton));
}
