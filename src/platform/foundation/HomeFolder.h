#pragma once

#include <QString>

#include <functional>
#include <optional>

// The settings, the store and the autostart entry live under the user's home folder. Without HOME the toolkit takes
// the root of the file system for it; the home folder is then taken from the user database.
namespace HomeFolder {

// The home folder the user database gives for the user running the program; nothing when it gives none.
using UserDatabaseLookup = std::function<std::optional<QString>()>;
std::optional<QString> fromUserDatabase();

// Sets HOME from `lookup` when it is unset or empty. Gives why the program cannot start when neither gives a home
// folder.
std::optional<QString> ensure(const UserDatabaseLookup &lookup = fromUserDatabase);

} // namespace HomeFolder
