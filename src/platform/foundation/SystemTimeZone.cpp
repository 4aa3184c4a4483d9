#include "SystemTimeZone.h"

#include "LocalZone.h"

#include <QByteArray>
#include <QFileInfo>

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <shared_mutex>
#include <sys/stat.h>

namespace {

const char *zoneFile = "/etc/localtime";
constexpr const char *pinnedValue = ":/etc/localtime";

// Another name for the same file: switching TZ to it and back makes the C library read the file again, and each
// switch replaces the value in place (no entry of the environment is removed or added).
constexpr const char *rereadValue = ":/etc/./localtime";

bool pinned = false;

std::shared_mutex &environmentLock()
{
    static std::shared_mutex lock;
    return lock;
}
QByteArray zoneIdentity;

// Where the link points and what the file is: a new zone changes one of them.
QByteArray currentIdentity()
{
    struct stat info {};
    if (::stat(zoneFile, &info) != 0)
        return {};
    return QFileInfo(QString::fromLatin1(zoneFile)).canonicalFilePath().toUtf8() + '|'
           + QByteArray::number(static_cast<qulonglong>(info.st_ino)) + '|'
           + QByteArray::number(static_cast<qlonglong>(info.st_mtim.tv_sec)) + '|'
           + QByteArray::number(static_cast<qlonglong>(info.st_size));
}

} // namespace

namespace SystemTimeZone {

void pin()
{
    if (pinned || std::getenv("TZ"))
        return;
    zoneIdentity = currentIdentity();
    ::setenv("TZ", pinnedValue, 1);
    ::tzset();
    pinned = true;
}

bool refreshIfChanged()
{
    if (!pinned)
        return false;
    const QByteArray identity = currentIdentity();
    if (identity == zoneIdentity)
        return false;
    zoneIdentity = identity;
    {
        const std::unique_lock pause(environmentLock());
        ::setenv("TZ", rereadValue, 1);
        ::tzset();
        ::setenv("TZ", pinnedValue, 1);
        ::tzset();
        LocalZone::refresh();
    }
    return true;
}

void setZoneFileForTesting(const char *path)
{
    zoneFile = path;
    zoneIdentity = currentIdentity();
}

EnvironmentUse::EnvironmentUse()
{
    environmentLock().lock_shared();
}

EnvironmentUse::~EnvironmentUse()
{
    environmentLock().unlock_shared();
}

} // namespace SystemTimeZone
