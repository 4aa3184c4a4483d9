/*
 * Writes the two optional paths as compact JSON and reads them back, and compares paths after
 * resolving them against the file system. A key is written only for a present path. On reading, a
 * missing key, a non-string value or bytes that are not a JSON object all give an absent path.
 */
#include "app/InstancePaths.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString storeKey = u"store"_qs;
const QString settingsKey = u"settings"_qs;

} // namespace

QByteArray InstancePaths::encoded() const
{
    QJsonObject object;
    if (store)
        object.insert(storeKey, *store);
    if (settings)
        object.insert(settingsKey, *settings);
    // Compact JSON escapes every control character: a newline in a path cannot end the line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

InstancePaths InstancePaths::decoded(const QByteArray &told)
{
    const QJsonObject object = QJsonDocument::fromJson(told).object();
    // Gives nullopt unless the key holds a string, so a number or null under "store" reads as no
    // path.
    const auto path = [&object](const QString &key) -> std::optional<QString> {
        const QJsonValue value = object.value(key);
        if (!value.isString())
            return std::nullopt;
        return value.toString();
    };
    return {path(storeKey), path(settingsKey)};
}

QString InstancePaths::resolved(const QString &path)
{
    // For example, "a/../b/" run from /home/u becomes /home/u/b before any link is resolved.
    QString existing = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    QString rest;
    // The part that exists has its links resolved; what follows it (not made yet) stays as written.
    for (;;) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty())
            return rest.isEmpty() ? canonical : QDir::cleanPath(canonical + u'/' + rest);
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash < 0)
            return QDir::cleanPath(existing + u'/' + rest);
        rest = rest.isEmpty() ? existing.mid(slash + 1) : existing.mid(slash + 1) + u'/' + rest;
        // At the root the prefix becomes "/" rather than an empty string, so "/a" is still tested
        // against "/".
        existing = slash == 0 ? u"/"_qs : existing.first(slash);
    }
}

bool InstancePaths::differ(const InstancePaths &given, const InstancePaths &running)
{
    const auto differs = [](const std::optional<QString> &mine, const std::optional<QString> &inUse) {
        // An absent given path never differs; a given path against an absent running one always
        // does.
        return mine && (!inUse || resolved(*mine) != resolved(*inUse));
    };
    return differs(given.store, running.store) || differs(given.settings, running.settings);
}
