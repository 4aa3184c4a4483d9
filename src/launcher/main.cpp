/*
 * The launcher's entry point. It gives Launcher::run the launcher's own folder, a single-instance
 * check and a detached start. Only a Failed outcome prints a message and exits with 1; Started and
 * AlreadyRunning both exit with 0.
 */
#include "launcher/LauncherCore.h"
#include "platform/desktop/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"nuvolet-launcher"_qs);

    const Launcher::Result result = Launcher::run(
        QCoreApplication::applicationDirPath(),
        [] { return SingleInstance::isRunning(SingleInstance::mainProgramName); },
        [](const QString &program, QString *error) {
            QProcess process;
            process.setProgram(program);
            // The started program runs in the home folder and reads end-of-file on standard input,
            // whatever the launcher's own folder and input are.
            process.setWorkingDirectory(QDir::homePath());
            process.setStandardInputFile(QProcess::nullDevice());
            if (process.startDetached())
                return true;
            *error = u"Could not start %1: %2"_qs.arg(program, process.errorString());
            return false;
        });
    if (result.outcome == Launcher::Outcome::Failed) {
        std::fprintf(stderr, "nuvolet-launcher: %s\n", qPrintable(result.message));
        return 1;
    }
    return 0;
}
