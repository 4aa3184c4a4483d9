/*
 * Reads, creates, replaces and removes the files of a folder with POSIX calls, and reports each
 * regular file's identity (device, inode, modification time in nanoseconds, size) so that a caller
 * can later tell whether the file changed. New content always goes first into a hidden temporary
 * file in the target's folder, written in full and synced. Creation then hard-links that file to
 * the target name, so a name already taken fails instead of being overwritten. Replacement
 * compares the target's identity with the expected one and then renames over it. Both sync the
 * folder afterwards, and reads check on the open descriptor that the file is a regular one before
 * reading.
 */
#include "FileOps.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nvl::calendarstore::fileops {
namespace {

FileIdentity fromStat(const struct stat &st)
{
    // Seconds times 10^9 plus nanoseconds, so two writes within one second still give different
    // identities where the file system keeps sub-second times.
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            qint64(st.st_size)};
}

QByteArray nativePath(const QString &path) { return path.toLocal8Bit(); }

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    // write may take fewer bytes than asked, so it is called again from where it stopped; only
    // EINTR is retried, and errno is left for the caller.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

void syncDirectory(const QString &dir)
{
    // The folder itself is synced so that a new link or rename in it is kept; a folder that cannot
    // be opened is passed over silently.
    const int fd = ::open(nativePath(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes a hidden temporary file (".<name>.<random>.tmp", which readers ignore) into `dir`: flushed and synced.
QString writeTemporary(const QString &dir, const QString &name, const QByteArray &bytes, mode_t mode, QString *error)
{
    // Each attempt takes a fresh random name; only a name collision (EEXIST) tries again, and
    // after ten collisions EEXIST is reported.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Part of the name only: the target's own name may already be near the length a name may have.
        const QString tmp = dir + u"/." + name.left(64) + u'.'
            + QString::number(QRandomGenerator::global()->generate64(), 36) + u".tmp";
        const int fd = ::open(nativePath(tmp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            *error = errorText(errno);
            return {};
        }
        ::fchmod(fd, mode);   // the umask must not widen or narrow what we ask for
        const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
        // errno is saved before close can overwrite it: the write or fsync error is reported when
        // writing failed, close's own error otherwise.
        const int writeErrno = errno;
        if (::close(fd) != 0 || !ok) {
            *error = errorText(ok ? errno : writeErrno);
            ::unlink(nativePath(tmp).constData());
            return {};
        }
        return tmp;
    }
    *error = errorText(EEXIST);
    return {};
}

} // namespace

QString errorText(int errnoValue)
{
    return QString::fromLocal8Bit(std::strerror(errnoValue));
}

std::optional<FileIdentity> identityOf(const QString &path)
{
    FileIdentity identity;
    if (kindOf(nativePath(path), &identity) != FileKind::Regular)
        return std::nullopt;
    return identity;
}

// stat follows symbolic links; any stat failure counts as Missing, and *identity is written only
// for a regular file.
FileKind kindOf(const QByteArray &path, FileIdentity *identity)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return FileKind::Missing;
    if (!S_ISREG(st.st_mode))
        return FileKind::Other;
    *identity = fromStat(st);
    return FileKind::Regular;
}

bool readFile(const QString &path, QByteArray *bytes, FileIdentity *identity, QString *error, qint64 limit,
              FileKind *kind)
{
    FileKind ignored;
    if (!kind)
        kind = &ignored;
    *kind = FileKind::Missing;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // ENOENT and ENOTDIR mean nothing is there; any other failure, such as EACCES, means
        // something exists that cannot be opened.
        if (errno != ENOENT && errno != ENOTDIR)
            *kind = FileKind::Other;
        *error = errorText(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *kind = FileKind::Other;
        *error = QStringLiteral("not a regular file");
        ::close(fd);
        return false;
    }
    *kind = FileKind::Regular;
    *identity = fromStat(st);
    // The limit is checked against the size fstat gave, before anything is read; *identity is
    // already set when this fails.
    if (st.st_size > limit) {
        *error = limit == maxFileSize ? QStringLiteral("larger than 1 MiB") : QStringLiteral("too large");
        ::close(fd);
        return false;
    }
    // The buffer is sized from fstat, and the loop stops at end of file or at a failed read; the
    // buffer is then cut to the bytes that arrived, so a file that shrank meanwhile gives fewer
    // bytes.
    bytes->resize(qsizetype(st.st_size));
    qsizetype done = 0;
    while (done < bytes->size()) {
        const ssize_t n = ::read(fd, bytes->data() + done, size_t(bytes->size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    bytes->resize(done);
    *identity = fromStat(st);
    ::close(fd);
    return true;
}

std::optional<bool> containsIgnoringCase(const QString &path, const QByteArray &needle, qint64 limit)
{
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    std::optional<bool> found;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // Each piece starts with the end of the one before, so a match across the seam is found too.
        const qsizetype overlap = needle.size() - 1;
        QByteArray piece;
        qint64 total = 0;
        found = false;
        while (!*found) {
            const qsizetype kept = std::min(piece.size(), overlap);
            piece = piece.right(kept);
            piece.resize(kept + 65536);
            const ssize_t n = ::read(fd, piece.data() + kept, 65536);
            if (n < 0 && errno == EINTR) {
                piece.resize(kept);
                continue;
            }
            if (n < 0) {
                found.reset();
                break;
            }
            if (n == 0)
                break;
            piece.resize(kept + n);
            total += n;
            *found = piece.toLower().contains(needle);
            // The limit counts bytes read, so a match in the piece that crosses it still counts:
            // with a limit of 100000 and full 64 KiB reads, the second read brings the total to
            // 131072, and only a miss there gives nothing.
            if (!*found && total >= limit) {
                found.reset();
                break;
            }
        }
    }
    ::close(fd);
    // False only when end of file came without a match; nothing for a failed open, a file that is
    // not regular, a read error or the limit.
    return found;
}

QString safeFileNameFor(const QString &uid)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_@-][A-Za-z0-9._@-]{0,199}$"));
    if (!safe.match(uid).hasMatch() || uid.contains(QStringLiteral("..")))
        return {};
    return uid + QStringLiteral(".ics");
}

bool isSafeFolderName(const QString &name)
{
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/') && !name.contains(QChar(0));
}

bool createFile(const QString &dir, const QString &name, const QByteArray &bytes, FileIdentity *identity,
                QString *error, int *errnoOut)
{
    const QString tmp = writeTemporary(dir, name, bytes, 0600, error);
    if (tmp.isEmpty())
        return false;
    const QString target = dir + u'/' + name;
    // link() fails when the target exists, so a file another program made in the meantime is never replaced.
    if (::link(nativePath(tmp).constData(), nativePath(target).constData()) != 0) {
        // errno is saved because the unlink that follows may overwrite it.
        const int e = errno;
        ::unlink(nativePath(tmp).constData());
        if (errnoOut)
            *errnoOut = e;
        *error = errorText(e);
        return false;
    }
    ::unlink(nativePath(tmp).constData());
    syncDirectory(dir);
    if (const auto id = identityOf(target))
        *identity = *id;
    return true;
}

bool replaceFile(const QString &dir, const QString &name, const QByteArray &bytes,
                 const std::optional<FileIdentity> &expected, FileIdentity *identity, bool *raced, QString *error)
{
    *raced = false;
    const QString target = dir + u'/' + name;
    struct stat st;
    mode_t mode = 0600;
    // Permission bits of the existing target, set-ID bits included, are kept; a missing target
    // gets 0600.
    if (::stat(nativePath(target).constData(), &st) == 0)
        mode = st.st_mode & 07777;
    const QString tmp = writeTemporary(dir, name, bytes, mode, error);
    if (tmp.isEmpty())
        return false;
    // The check comes after the temporary file is written, just before the rename; a target that
    // vanished counts as a race.
    if (expected) {
        const auto now = identityOf(target);
        if (!now || !(*now == *expected)) {
            ::unlink(nativePath(tmp).constData());
            *raced = true;
            *error = QStringLiteral("the file changed while it was being saved");
            return false;
        }
    }
    // rename swaps the name at once: a reader opens either the old file or the new one, whole.
    if (::rename(nativePath(tmp).constData(), nativePath(target).constData()) != 0) {
        *error = errorText(errno);
        ::unlink(nativePath(tmp).constData());
        return false;
    }
    syncDirectory(dir);
    if (const auto id = identityOf(target))
        *identity = *id;
    return true;
}

bool removeFile(const QString &path, QString *error)
{
    if (::unlink(nativePath(path).constData()) != 0) {
        *error = errorText(errno);
        return false;
    }
    return true;
}

} // namespace nvl::calendarstore::fileops
