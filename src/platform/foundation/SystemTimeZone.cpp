#include "SystemTimeZone.h"

#include <QByteArray>
#include <QFileInfo>

#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

namespace {

constexpr const char *zoneFile = "/etc/localtime";
constexpr const char *pinnedValue = ":/etc/localtime";

bool pinned = false;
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
    // The library re-reads the file only when TZ changes: read it unpinned once, then pin again.
    ::unsetenv("TZ");
    ::tzset();
    ::setenv("TZ", pinnedValue, 1);
    ::tzset();
    return true;
}

} // namespace SystemTimeZone
