#pragma once

#include "ReminderRecord.h"

#include <QByteArray>
#include <QString>

#include <optional>

// File operations of the vdir, with POSIX calls: no-clobber creation, atomic replacement, identity checks.
namespace nvl::calendarstore::fileops {

constexpr qint64 maxFileSize = 1024 * 1024;

// The identity of a regular file (symbolic links followed); nothing for anything else.
std::optional<FileIdentity> identityOf(const QString &path);
enum class FileKind { Missing, Regular, Other };
FileKind kindOf(const QByteArray &nativePath, FileIdentity *identity);
// Reads a whole file of at most `limit` bytes, with the identity it had while it was read. Only a regular file is
// read: it is opened without blocking and checked on the open descriptor, so a FIFO or device never hangs us.
// *kind says what was found (an existing file that cannot be opened counts as Other).
bool readFile(const QString &path, QByteArray *bytes, FileIdentity *identity, QString *error,
              qint64 limit = maxFileSize, FileKind *kind = nullptr);

// Whether a regular file holds `needle` in any letter case (`needle` in lower case), looked through a piece at a
// time so that a file of any size costs no more memory than a small one; nothing when it cannot be read or holds
// more than `limit` bytes before the first match.
std::optional<bool> containsIgnoringCase(const QString &path, const QByteArray &needle, qint64 limit);

// A file name for a UID: the UID itself when it is a safe name (letters, digits, "-", "_", ".", "@", not starting
// with a dot), else empty (the caller makes one up).
QString safeFileNameFor(const QString &uid);
// A name fit to be a list folder (no "/", not "." or "..", not hidden).
bool isSafeFolderName(const QString &name);

// Writes `bytes` into a new file `dir/name`, never replacing an existing one (mode 0600). False with EEXIST in
// *errnoOut when the name is taken.
bool createFile(const QString &dir, const QString &name, const QByteArray &bytes, FileIdentity *identity,
                QString *error, int *errnoOut = nullptr);

// Replaces `dir/name` atomically by `bytes` (a temporary file in the same folder, flushed, then renamed over it),
// keeping the old file's mode. If `expected` is given and the file's identity differs from it just before the
// rename, nothing is replaced and *raced is set.
bool replaceFile(const QString &dir, const QString &name, const QByteArray &bytes,
                 const std::optional<FileIdentity> &expected, FileIdentity *identity, bool *raced, QString *error);

bool removeFile(const QString &path, QString *error);
QString errorText(int errnoValue);

} // namespace nvl::calendarstore::fileops
