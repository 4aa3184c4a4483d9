/*
 * Finds the main program in the launcher's own folder and starts it through the callbacks the
 * caller passes in, so the running check and the process start can be swapped out. run() checks in
 * order: already running, program present and executable, start succeeded.
 */
#include "launcher/LauncherCore.h"

#include <QFileInfo>

QString Launcher::mainProgramBeside(const QString &launcherDirectory, QString *error)
{
    const QFileInfo program(launcherDirectory + u'/' + mainProgram);
    if (!program.isFile() || !program.isExecutable()) {
        *error = u"%1 was not found beside the launcher."_qs.arg(program.filePath());
        return {};
    }
    return program.absoluteFilePath();
}

Launcher::Result Launcher::run(const QString &launcherDirectory, const IsRunning &isRunning,
                               const StartDetached &start)
{
    // When another instance runs, nothing is looked up or started.
    if (isRunning())
        return {Outcome::AlreadyRunning, {}};
    QString error;
    const QString program = mainProgramBeside(launcherDirectory, &error);
    if (program.isEmpty())
        return {Outcome::Failed, error};
    if (!start(program, &error))
        return {Outcome::Failed, error};
    return {Outcome::Started, {}};
}
