/*
 * Fills in HOME from the password database when it is unset or empty. fromUserDatabase() looks up
 * the entry of the real user id, and ensure() either sets HOME or returns the reason the program
 * cannot start.
 */
#include "HomeFolder.h"

#include <QFile>

#include <cerrno>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace HomeFolder {

std::optional<QString> fromUserDatabase()
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit; 16384 bytes are tried then.
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    int error = 0;
    // ERANGE means the buffer is too small: it doubles, 16384 to 32768 and so on, and stops at 1
    // MiB, after which the error stands and nothing is returned.
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE
           && buffer.size() < 1024 * 1024)
        buffer.resize(buffer.size() * 2);
    if (error != 0 || !found || !found->pw_dir || found->pw_dir[0] == '\0')
        return std::nullopt;
    return QFile::decodeName(found->pw_dir);
}

std::optional<QString> ensure(const UserDatabaseLookup &lookup)
{
    // A HOME already set is kept as it is.
    if (!qEnvironmentVariableIsEmpty("HOME"))
        return std::nullopt;
    const std::optional<QString> home = lookup();
    if (!home || home->isEmpty()) {
        // The message is returned, not printed; the caller decides what to do with it.
        return u"HOME is not set and the user database has no home folder for user id %1, so there is no place for "
               "the settings and the reminders. Set HOME to the folder they belong in."_qs.arg(::getuid());
    }
    qputenv("HOME", QFile::encodeName(*home));
    return std::nullopt;
}

} // namespace HomeFolder
