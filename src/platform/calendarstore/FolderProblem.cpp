/*
 * Runs the checks on a folder path in order (it exists, it is a directory, it may be listed and
 * entered, and, when asked, it may be written), and returns the first failure as a FolderProblem
 * with the system's error text. stat follows symbolic links.
 */
#include "FolderProblem.h"

#include "FileOps.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace nvl::calendarstore {

std::optional<FolderProblem> folderProblem(const QString &path, bool needWrite)
{
    const auto problem = [&path](FolderProblem::Kind kind, int error) {
        return FolderProblem{path, kind, fileops::errorText(error)};
    };
    const QByteArray native = path.toLocal8Bit();
    struct stat st;
    if (::stat(native.constData(), &st) != 0)
        return problem(errno == ENOENT ? FolderProblem::Kind::missing : FolderProblem::Kind::other, errno);
    if (!S_ISDIR(st.st_mode))
        return problem(FolderProblem::Kind::notAFolder, ENOTDIR);
    // Listing the folder needs read access and opening its files needs search access, so both are
    // asked for.
    if (::access(native.constData(), R_OK | X_OK) != 0)
        return problem(errno == EACCES ? FolderProblem::Kind::notReadable : FolderProblem::Kind::other, errno);
    // EPERM: a folder marked immutable.
    if (needWrite && ::access(native.constData(), W_OK) != 0)
        return problem(errno == EACCES || errno == EROFS || errno == EPERM ? FolderProblem::Kind::notWritable
                                                                           : FolderProblem::Kind::other,
                       errno);
    return std::nullopt;
}

} // namespace nvl::calendarstore
