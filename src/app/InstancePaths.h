#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The reminders folder and the settings file a copy of the program uses. The running copy tells them to a later
// start in its answer to the hand-over, so that the later one can say when the --store or --settings it was given
// are not those in use. The paths are data only: written as JSON, compared, never run or shown.
struct InstancePaths
{
    std::optional<QString> store;
    std::optional<QString> settings;

    // One line of JSON.
    QByteArray encoded() const;
    // What a running copy told; nothing that is not a readable answer (an older copy tells nothing) names a path.
    static InstancePaths decoded(const QByteArray &told);
    // The path as the file system finds it: absolute (from the working folder), without ".", ".." and repeated or
    // trailing separators, with its symbolic links resolved as far as it exists.
    static QString resolved(const QString &path);
    // Whether a path `given` names another folder or file than the one `running` uses. A path not given is not
    // compared; one the running copy did not tell counts as another.
    static bool differ(const InstancePaths &given, const InstancePaths &running);
};
