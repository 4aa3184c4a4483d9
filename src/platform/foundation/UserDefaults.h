#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// A typed key-value store kept as one JSON file and rewritten atomically on every change.
// Each value keeps its type: bool, int64, double, string, string list or bytes.
class UserDefaults
{
public:
    using Value = std::variant<bool, qint64, double, QString, QStringList, QByteArray>;

    explicit UserDefaults(QString filePath);

    // The program's store: $XDG_CONFIG_HOME/nuvolet/settings.json unless a path was set first.
    static UserDefaults &standard();
    static QString defaultFilePath();
    // Points standard() at another file (tests, --settings). Reloads when the path differs.
    static void setStandardFilePath(const QString &filePath);

    QString filePath() const { return m_path; }

    bool contains(const QString &key) const;
    std::optional<Value> value(const QString &key) const;
    // False when the file could not be written (lastError() says why). A value that would make the file larger
    // than is read at the start is refused and not kept.
    bool set(const QString &key, const Value &value);
    // Sets the value and says whether it is in force: also when only the write failed (it then lasts until the
    // program quits), not when it was refused (the stored value is back in use, for the controls to show again).
    bool setKept(const QString &key, const Value &value);
    void remove(const QString &key);

    // Reads that convert like the platform's defaults do; an absent or unconvertible value gives nothing.
    std::optional<bool> boolValue(const QString &key) const;
    std::optional<qint64> integerValue(const QString &key) const;
    std::optional<double> doubleValue(const QString &key) const;
    std::optional<QString> stringValue(const QString &key) const;
    std::optional<QStringList> stringListValue(const QString &key) const;
    std::optional<QByteArray> dataValue(const QString &key) const;

    // The last write error, empty after a successful write.
    QString lastError() const { return m_lastError; }

    // What keeps the settings in use from being those of the file, for the user to be told.
    struct Status
    {
        // The file could not be read at the start (not a regular file, too large, not the JSON this store writes):
        // the defaults are in use. It is set aside, never overwritten, when a value is first written.
        bool wasReset = false;
        QString brokenCopyPath;   // where the unreadable file was set aside; empty until then
        // The last write failed: what was set since lasts only until the program quits.
        bool unsaved = false;

        friend bool operator==(const Status &, const Status &) = default;
    };
    Status status() const;
    // Posted on the default notification centre, without an object, whenever a store's status changed.
    static constexpr const char *statusChangedNotificationName = "NuvoletSettingsStatusChangedNotification";

private:
    enum class Saved { written, failed, tooLarge };
    void load();
    void readFile();
    // Writes the file; a value refused as too large leaves `m_unsaved` as it was.
    Saved save();
    Saved write();
    // Tells the observers when the status is no longer `before`.
    void announceStatus(const Status &before) const;

    QString m_path;
    QHash<QString, Value> m_values;
    // Entries this build cannot read (another version's types): written back as they were until their key is
    // set or removed, so another version's settings survive.
    QJsonObject m_unreadable;
    QString m_lastError;
    bool m_unsaved = false;   // the last write failed: the values in use are not those of the file
    bool m_keepBrokenFile = false;
    bool m_wasReset = false;
    QString m_brokenCopyPath;
};
