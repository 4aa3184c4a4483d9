#pragma once

#include <QString>

#include <functional>

// What the launcher does, apart from the process around it: find the main program beside itself and start it unless
// it already runs.
namespace Launcher {

inline const QString mainProgram = QStringLiteral("nuvolet");

// The main program in `launcherDirectory` (the launcher's own folder, never PATH or the working folder); empty with
// an error text when it is missing or cannot be run.
QString mainProgramBeside(const QString &launcherDirectory, QString *error);

enum class Outcome { Started, AlreadyRunning, Failed };
struct Result
{
    Outcome outcome;
    QString message;
};

using IsRunning = std::function<bool()>;
using StartDetached = std::function<bool(const QString &program, QString *error)>;

Result run(const QString &launcherDirectory, const IsRunning &isRunning, const StartDetached &start);

} // namespace Launcher
