/*
 * Keeps typed settings in memory and mirrors them to one JSON file shaped as
 * {"version":1,"values":{key:{"type":…,"value":…}}}. The constructor reads the file through
 * load(), which calls readFile() and posts the status notification if the status changed. Every
 * set() or remove() rewrites the whole file through save() and write(), then announces any status
 * change. Entries whose type cannot be decoded are held raw in m_unreadable and written back
 * beside the decoded ones. A file that could not be read is renamed aside before the first write,
 * and the store behind standard() is created on first use and replaced when setStandardFilePath()
 * names another path.
 */
#include "UserDefaults.h"

#include "NotificationCenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtGlobal>

#include <cmath>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shared by reading and writing: a larger file is treated as unreadable at load, and write()
// refuses to produce one, so whatever is written can be read back.
constexpr qint64 maxFileSize = 16 * 1024 * 1024;

// Wraps a value as {"type": tag, "value": payload}; decode() maps each tag back to the same
// variant alternative.
QJsonObject encode(const UserDefaults::Value &value)
{
    struct Encoder {
        QJsonObject operator()(bool v) const { return {{u"type"_qs, u"bool"_qs}, {u"value"_qs, v}}; }
        QJsonObject operator()(qint64 v) const
        {
            // Written as text: JSON numbers lose precision above 2^53.
            return {{u"type"_qs, u"int"_qs}, {u"value"_qs, QString::number(v)}};
        }
        QJsonObject operator()(double v) const { return {{u"type"_qs, u"double"_qs}, {u"value"_qs, v}}; }
        QJsonObject operator()(const QString &v) const { return {{u"type"_qs, u"string"_qs}, {u"value"_qs, v}}; }
        QJsonObject operator()(const QStringList &v) const
        {
            return {{u"type"_qs, u"stringList"_qs}, {u"value"_qs, QJsonArray::fromStringList(v)}};
        }
        // Bytes are stored as Base64 text, since JSON has no binary type.
        QJsonObject operator()(const QByteArray &v) const
        {
            return {{u"type"_qs, u"data"_qs}, {u"value"_qs, QString::fromLatin1(v.toBase64())}};
        }
    };
    return std::visit(Encoder{}, value);
}

// Gives nothing unless the tag is known and the payload has the JSON type that tag expects;
// readFile() then keeps the raw entry instead.
std::optional<UserDefaults::Value> decode(const QJsonValue &json)
{
    const QJsonObject object = json.toObject();
    const QString type = object.value(u"type"_qs).toString();
    const QJsonValue v = object.value(u"value"_qs);
    if (type == u"bool" && v.isBool())
        return v.toBool();
    // A plain JSON number is accepted for an int as well as the text form that encode() writes.
    if (type == u"int" && (v.isString() || v.isDouble())) {
        if (v.isDouble())
            return v.toInteger();
        bool ok = false;
        // Text such as "12x" fails toLongLong, which makes the whole entry unreadable rather than
        // zero.
        const qint64 n = v.toString().toLongLong(&ok);
        if (ok)
            return n;
        return std::nullopt;
    }
    if (type == u"double" && v.isDouble())
        return v.toDouble();
    if (type == u"string" && v.isString())
        return v.toString();
    if (type == u"stringList" && v.isArray()) {
        QStringList list;
        // One non-string item makes the whole list unreadable, so a list is never kept in part.
        for (const QJsonValue &item : v.toArray()) {
            if (!item.isString())
                return std::nullopt;
            list.append(item.toString());
        }
        return list;
    }
    if (type == u"data" && v.isString()) {
        // With AbortOnBase64DecodingErrors, bad Base64 gives no result instead of a partial
        // decode, and the entry falls through to nothing.
        const auto result = QByteArray::fromBase64Encoding(v.toString().toLatin1(),
                                                           QByteArray::AbortOnBase64DecodingErrors);
        if (result)
            return *result;
    }
    return std::nullopt;
}

// Function-local statics: the standard store and its path override exist for the life of the
// process and are set up on first use.
std::unique_ptr<UserDefaults> &standardInstance()
{
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}

QString &standardPathOverride()
{
    static QString path;
    return path;
}

} // namespace

UserDefaults::UserDefaults(QString filePath)
    : m_path(std::move(filePath))
{
    load();
}

QString UserDefaults::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/nuvolet/settings.json"_qs;
}

UserDefaults &UserDefaults::standard()
{
    auto &instance = standardInstance();
    if (!instance) {
        // A path set through setStandardFilePath() wins; otherwise the writable generic config
        // location is used.
        const QString path = standardPathOverride().isEmpty() ? defaultFilePath() : standardPathOverride();
        instance = std::make_unique<UserDefaults>(path);
    }
    return *instance;
}

void UserDefaults::setStandardFilePath(const QString &filePath)
{
    standardPathOverride() = filePath;
    auto &instance = standardInstance();
    // A different path builds a new store and destroys the old one, so references taken from
    // standard() before this call must not be used afterwards; the same path only rereads the
    // file.
    if (!instance || instance->filePath() != filePath)
        instance = std::make_unique<UserDefaults>(filePath);
    else
        instance->load();
}

void UserDefaults::load()
{
    // The status is taken before the read and compared after it, so observers hear only of an
    // actual change, such as wasReset going from false to true.
    const Status before = status();
    readFile();
    announceStatus(before);
}

void UserDefaults::readFile()
{
    // Every field a read sets is cleared first, so rereading a file that has since vanished leaves
    // an empty store with no reset or broken copy.
    m_values.clear();
    m_unreadable = {};
    m_keepBrokenFile = false;
    m_wasReset = false;
    m_brokenCopyPath.clear();
    m_lastError.clear();
    QFile file(m_path);
    // A missing file is an ordinary first start: defaults apply and there is nothing to set aside.
    if (!file.exists())
        return;
    // Only a regular file is read: opened without blocking and checked on the descriptor, so that a FIFO in its
    // place cannot hang the start.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat st;
    // A failed open (fd < 0) and a non-regular file both count as unreadable; only the non-regular
    // case has a descriptor to close here.
    const bool regular = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (fd >= 0 && !regular)
        ::close(fd);
    // On success QFile takes over the descriptor and closes it (AutoCloseHandle). Any failure
    // marks the file as reset and to be set aside on the next write.
    if (!regular || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) || file.size() > maxFileSize) {
        qWarning("Settings file %s cannot be read; using default settings", qPrintable(m_path));
        m_keepBrokenFile = m_wasReset = true;
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Valid JSON that is not an object, such as an array, is refused like broken JSON.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning("Settings file %s is not valid JSON (%s); using default settings",
                 qPrintable(m_path), qPrintable(error.errorString()));
        m_keepBrokenFile = m_wasReset = true;
        return;
    }
    // A missing or non-object "values" member gives an empty object: the store starts empty
    // without being marked reset.
    const QJsonObject values = document.object().value(u"values"_qs).toObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Undecodable entries are kept raw under their key so that write() can emit them
        // unchanged.
        if (auto value = decode(it.value())) {
            m_values.insert(it.key(), *value);
        } else {
            qWarning("Settings file %s: ignoring unreadable value of \"%s\"", qPrintable(m_path),
                     qPrintable(it.key()));
            m_unreadable.insert(it.key(), it.value());
        }
    }
}

UserDefaults::Saved UserDefaults::save()
{
    const Saved saved = write();
    // tooLarge leaves m_unsaved as it was, because set() undoes the refused value and the file
    // still matches memory; written clears it and failed sets it.
    if (saved != Saved::tooLarge)
        m_unsaved = saved == Saved::failed;
    return saved;
}

UserDefaults::Saved UserDefaults::write()
{
    // Raw entries go in first and decoded values are inserted over them; a key lives in only one
    // of the two maps, since readFile() fills one or the other and set() and remove() take it out
    // of m_unreadable.
    QJsonObject values = m_unreadable;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        values.insert(it.key(), encode(it.value()));
    // Compact: a file the program writes must be one it reads again (indentation more than doubles a long list).
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{u"version"_qs, 1}, {u"values"_qs, values}}).toJson(QJsonDocument::Compact);
    // This check comes before the broken file is touched, so a refused write leaves the unreadable
    // file where it was and m_keepBrokenFile still set.
    if (bytes.size() > maxFileSize) {
        m_lastError = u"the settings would take %1 bytes, more than the %2 that are read at the start"_qs.arg(
            bytes.size()).arg(maxFileSize);
        qWarning("Settings file %s not written: %s", qPrintable(m_path), qPrintable(m_lastError));
        return Saved::tooLarge;
    }
    if (m_keepBrokenFile) {
        // Never overwrite a file we could not read: set it aside for the user to recover.
        // A copy kept by an earlier start is never replaced: the next free name is taken (rename refuses to
        // overwrite), and without one nothing is written.
        QString aside;
        // Names are tried in order: path.broken, then path.broken.1 up to path.broken.999; with
        // path.broken already present, the file becomes path.broken.1.
        for (int n = 0; n < 1000 && aside.isEmpty(); ++n) {
            const QString name = m_path + u".broken"_qs + (n > 0 ? u'.' + QString::number(n) : QString());
            if (!QFileInfo::exists(name) && QFile::rename(m_path, name))
                aside = name;
        }
        // Nothing was renamed yet the file is still there: writing would destroy it, so the write
        // fails and m_keepBrokenFile stays set for the next try. If the file has vanished
        // meanwhile, writing goes ahead.
        if (aside.isEmpty() && QFileInfo::exists(m_path)) {
            m_lastError = u"the unreadable file cannot be set aside"_qs;
            qWarning("Cannot write settings file %s: %s", qPrintable(m_path), qPrintable(m_lastError));
            return Saved::failed;
        }
        if (!aside.isEmpty())
            qWarning("Settings file %s was unreadable and is kept as %s", qPrintable(m_path), qPrintable(aside));
        // Recording the copy, which is empty when the file had vanished, changes status(), and the
        // caller announces that.
        m_brokenCopyPath = aside;
        m_keepBrokenFile = false;
    }
    // The directory may not exist yet on a first start.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves the previous file intact.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_lastError = file.errorString();
        qWarning("Cannot write settings file %s: %s", qPrintable(m_path), qPrintable(m_lastError));
        return Saved::failed;
    }
    // Owner-only read and write permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write, a failed flush and a failed commit each count as failure, with QSaveFile's
    // error string kept for lastError().
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        m_lastError = file.errorString();
        qWarning("Cannot write settings file %s: %s", qPrintable(m_path), qPrintable(m_lastError));
        return Saved::failed;
    }
    m_lastError.clear();
    return Saved::written;
}

UserDefaults::Status UserDefaults::status() const
{
    // These three fields define what the user is told; announceStatus() compares them as a whole.
    return {m_wasReset, m_brokenCopyPath, m_unsaved};
}

void UserDefaults::announceStatus(const Status &before) const
{
    if (status() != before)
        NotificationCenter::defaultCenter().post(QString::fromLatin1(statusChangedNotificationName));
}

bool UserDefaults::contains(const QString &key) const
{
    return m_values.contains(key);
}

std::optional<UserDefaults::Value> UserDefaults::value(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return std::nullopt;
    return *it;
}

bool UserDefaults::set(const QString &key, const Value &value)
{
    // The previous value and any raw entry are saved so that a refused write can restore both.
    const std::optional<Value> previous = this->value(key);
    const QJsonValue previousUnreadable = m_unreadable.take(key);
    m_values.insert(key, value);
    // Taken after the change in memory but before saving, so the announcement reflects what the
    // save changes, such as unsaved or brokenCopyPath.
    const Status before = status();
    const Saved saved = save();
    announceStatus(before);
    if (saved == Saved::written)
        return true;
    // After a failed write the new value stays in memory and m_unsaved is now true; only tooLarge
    // is rolled back.
    if (saved == Saved::tooLarge) {
        // Refused as too large: the value is not kept, so what the program uses is what the file holds.
        if (previous)
            m_values.insert(key, *previous);
        else
            m_values.remove(key);
        if (!previousUnreadable.isUndefined())
            m_unreadable.insert(key, previousUnreadable);
    }
    return false;
}

bool UserDefaults::setKept(const QString &key, const Value &value)
{
    // After tooLarge, value(key) holds the old value again, so this is false unless the old value
    // equals the new one; after a failed write the new value is in memory and this is true.
    return set(key, value) || this->value(key) == value;
}

void UserDefaults::remove(const QString &key)
{
    const bool unreadable = m_unreadable.contains(key);
    m_unreadable.remove(key);
    // Saves only when something was removed, or while an unreadable file is still waiting to be
    // set aside, in which case the removal also sets it aside and writes the current values.
    if (m_values.remove(key) > 0 || unreadable || m_keepBrokenFile) {
        const Status before = status();
        save();
        announceStatus(before);
    }
}

// Numbers are true when non-zero. Strings accept true, yes, false or no in any case with
// surrounding spaces, or an integer: " 0 " gives false. Lists and bytes give nothing.
std::optional<bool> UserDefaults::boolValue(const QString &key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    if (const auto *b = std::get_if<bool>(&*v))
        return *b;
    if (const auto *i = std::get_if<qint64>(&*v))
        return *i != 0;
    if (const auto *d = std::get_if<double>(&*v))
        return *d != 0.0;
    if (const auto *s = std::get_if<QString>(&*v)) {
        const QString t = s->trimmed().toLower();
        if (t == u"true" || t == u"yes")
            return true;
        if (t == u"false" || t == u"no")
            return false;
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (ok)
            return n != 0;
    }
    return std::nullopt;
}

std::optional<qint64> UserDefaults::integerValue(const QString &key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    if (const auto *i = std::get_if<qint64>(&*v))
        return *i;
    if (const auto *b = std::get_if<bool>(&*v))
        return *b ? 1 : 0;
    // Doubles are truncated toward zero (2.9 gives 2, -2.9 gives -2); the 9.2e18 bound keeps the
    // cast inside the qint64 range of about ±9.22e18, and NaN or infinity gives nothing.
    if (const auto *d = std::get_if<double>(&*v)) {
        if (std::isfinite(*d) && std::abs(*d) < 9.2e18)
            return static_cast<qint64>(*d);
        return std::nullopt;
    }
    if (const auto *s = std::get_if<QString>(&*v)) {
        bool ok = false;
        // Only whole-number text converts: "3.5" gives nothing rather than 3.
        const qint64 n = s->trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

std::optional<double> UserDefaults::doubleValue(const QString &key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    if (const auto *d = std::get_if<double>(&*v))
        return *d;
    // Integers above 2^53 in magnitude lose precision in this conversion.
    if (const auto *i = std::get_if<qint64>(&*v))
        return static_cast<double>(*i);
    if (const auto *b = std::get_if<bool>(&*v))
        return *b ? 1.0 : 0.0;
    if (const auto *s = std::get_if<QString>(&*v)) {
        bool ok = false;
        const double n = s->trimmed().toDouble(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

std::optional<QString> UserDefaults::stringValue(const QString &key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    // Strings, like lists and bytes below, are never converted from another type.
    if (const auto *s = std::get_if<QString>(&*v))
        return *s;
    return std::nullopt;
}

std::optional<QStringList> UserDefaults::stringListValue(const QString &key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    if (const auto *l = std::get_if<QStringList>(&*v))
        return *l;
    return std::nullopt;
}

std::optional<QByteArray> UserDefaults::dataValue(const QString &key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    if (const auto *d = std::get_if<QByteArray>(&*v))
        return *d;
    return std::nullopt;
}
