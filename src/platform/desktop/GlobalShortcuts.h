#pragma once

#include "platform/desktop/KeyGrabber.h"

#include <QHash>
#include <QKeyCombination>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class UserDefaults;

// Named system-wide shortcuts. Each name has a default and the user's own key, kept in the user defaults under
// keyPrefix + name (see ShortcutKeys for the stored form). A name listens for its key only while enabled.
class GlobalShortcuts : public QObject
{
    Q_OBJECT
public:
    struct Name
    {
        QString rawName;
        QKeyCombination defaultShortcut;
    };
    // Active: the key is ours. NotSet: the user cleared it. Conflict: another program holds the key.
    // Unavailable: no system-wide keys here (Wayland without X11).
    enum class Status { Disabled, Active, NotSet, Conflict, Unavailable };
    using Handler = std::function<void()>;

    static inline const QString keyPrefix = QStringLiteral("globalShortcut.");

    // On X11 the key grab of the program's display; elsewhere unavailable. Stored in UserDefaults::standard().
    static GlobalShortcuts &shared();
    GlobalShortcuts(UserDefaults &defaults, std::unique_ptr<KeyGrabber> grabber, QObject *parent = nullptr);
    ~GlobalShortcuts() override;

    // Makes a name known; its default is stored when the user has nothing stored for it.
    void registerName(const Name &name);

    std::optional<QKeyCombination> shortcut(const QString &name) const;
    // Nothing clears the shortcut.
    void setShortcut(const QString &name, std::optional<QKeyCombination> shortcut);
    void reset(const QList<Name> &names);

    // Handlers accumulate per name and run on each press of its key.
    void onKeyDown(const QString &name, Handler handler);
    void enable(const QStringList &names);
    void disable(const QStringList &names);
    bool isEnabled(const QString &name) const;

    Status status(const QString &name) const;
    // While paused no key is held, so a recorder can take the current shortcut itself.
    void setPaused(bool paused);

Q_SIGNALS:
    void shortcutChanged(const QString &name);
    void statusChanged(const QString &name, GlobalShortcuts::Status status);

private:
    struct Entry
    {
        bool enabled = false;
        std::optional<QKeyCombination> grabbed;
        Status status = Status::Disabled;
        std::vector<Handler> handlers;
    };

    void apply(const QString &name);
    void release(Entry &entry);
    void setStatus(const QString &name, Entry &entry, Status status);
    void handlePress(QKeyCombination shortcut);

    UserDefaults &m_defaults;
    std::unique_ptr<KeyGrabber> m_grabber;
    QHash<QString, Entry> m_entries;
    bool m_paused = false;
};
