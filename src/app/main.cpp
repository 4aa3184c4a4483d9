#include "data/Localization.h"
#include "data/UserPreferences.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"nuvolet"_qs);
    QCoreApplication::setOrganizationDomain(u"nuvolet.org"_qs);
    QCoreApplication::setApplicationVersion(QStringLiteral(NUVOLET_VERSION));

    const UserPreferences &preferences = UserPreferences::shared();
    const LocalizedBundle bundle = localizedBundle();
    std::printf("Nuvolet %s: settings loaded from %s, interface in \"%s\", %s clock\n", NUVOLET_VERSION,
                qPrintable(UserDefaults::standard().filePath()), qPrintable(bundle.identifier()),
                preferences.timeFormatIs24Hour() ? "24-hour" : "12-hour");
    return 0;
}
