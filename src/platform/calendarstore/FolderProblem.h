#pragma once

#include <QString>

#include <optional>

// Why a folder of the store cannot be used: enough to tell the user which folder and what is wrong with it.
struct FolderProblem
{
    enum class Kind {
        missing,       // nothing at the path (an unmounted drive, a deleted folder)
        notAFolder,    // something else is at the path
        notReadable,   // its entries may not be listed
        notWritable,   // read-only: nothing can be saved in it
        other,         // any other failure; `systemText` says which
    };

    QString path;
    Kind kind = Kind::other;
    QString systemText;   // the system's own description of the failure

    friend bool operator==(const FolderProblem &, const FolderProblem &) = default;
};

namespace nvl::calendarstore {

// What keeps the folder at `path` from being used; nothing when it can be. `needWrite` asks for a folder that
// reminders can be saved in as well as read from.
std::optional<FolderProblem> folderProblem(const QString &path, bool needWrite);

} // namespace nvl::calendarstore
