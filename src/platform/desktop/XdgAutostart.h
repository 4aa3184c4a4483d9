#pragma once

#include <QString>

#include <optional>

// Starting the program at login through an XDG autostart entry of ours in $XDG_CONFIG_HOME/autostart.
// The modern entry runs the main program itself; the legacy one runs the launcher beside it.
class XdgAutostart
{
public:
    enum class Entry { Modern, Legacy };
    // RequiresApproval: our entry exists but the desktop switched it off. Unavailable: the program to run cannot be
    // found or the folder cannot be written.
    enum class Status { Enabled, Disabled, RequiresApproval, Unavailable };

    static inline const QString mainProgram = QStringLiteral("nuvolet");
    static inline const QString launcherProgram = QStringLiteral("nuvolet-launcher");

    // Empty arguments: the user's autostart folder, and the folder of the running program.
    explicit XdgAutostart(QString autostartDirectory = {}, QString programDirectory = {});

    static QString defaultAutostartDirectory();
    static QString fileName(Entry entry);
    QString filePath(Entry entry) const;
    QString programPath(Entry entry) const;
    QString autostartDirectory() const { return m_directory; }

    Status status(Entry entry) const;
    // Writes or removes the entry; an error text when that failed.
    std::optional<QString> registerEntry(Entry entry) const;
    std::optional<QString> unregisterEntry(Entry entry) const;

    // Creates the folder when needed and shows it in the file manager.
    bool openAutostartFolder() const;

    // The Exec= value that runs `program` with no arguments, quoted as desktop entries require; nothing for a path a
    // desktop entry cannot hold.
    static std::optional<QString> execValue(const QString &program);
    static QString entryText(Entry entry, const QString &program);

private:
    bool isFolderWritable() const;

    QString m_directory;
    QString m_programDirectory;
};
