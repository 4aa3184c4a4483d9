#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"nuvolet"_qs);
    QCoreApplication::setApplicationVersion(QStringLiteral(NUVOLET_VERSION));
    const UserDefaults &defaults = UserDefaults::standard();
    std::printf("Nuvolet %s: settings from %s\n", NUVOLET_VERSION, qPrintable(defaults.filePath()));
    return 0;
}
