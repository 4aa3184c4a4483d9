#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// A reminder tag. Its identity is the lower-cased name, so names that differ only in letter case are one tag.
struct Tag
{
    QString id;
    QString name;

    Tag() = default;
    Tag(QString identifier, QString displayName) : id(std::move(identifier)), name(std::move(displayName)) {}
    // The tag of a written name: id is the name lower-cased without regard to locale.
    static Tag fromName(const QString &name) { return Tag(name.toLower(), name); }

    friend bool operator==(const Tag &a, const Tag &b) { return a.id == b.id; }
    // Ordered by name, case-insensitively in the user's language; names that differ only in case are unordered.
    friend bool operator<(const Tag &a, const Tag &b);
    friend bool operator>(const Tag &a, const Tag &b) { return b < a; }
    friend bool operator<=(const Tag &a, const Tag &b) { return !(b < a); }
    friend bool operator>=(const Tag &a, const Tag &b) { return !(a < b); }

    // The JSON form is one string value holding the name.
    QJsonValue toJson() const { return name; }
    static std::optional<Tag> fromJson(const QJsonValue &value);
};

inline size_t qHash(const Tag &tag, size_t seed = 0) noexcept
{
    return qHash(tag.id, seed);
}

// The tags without repeats: of two with the same id, the first met stays.
QList<Tag> uniqueTags(const QList<Tag> &tags);
// A stable sort by the tag order.
void sortTags(QList<Tag> &tags);
