#pragma once

#include <QString>

#include <optional>

// Starting the program at login through an XDG autostart entry of ours in $XDG_CONFIG_HOME/autostart.
// Either entry runs the installed launcher, which starts the program only when it does not run yet: the program
// itself, started while it runs, would open its popover.
class XdgAutostart
{
public:
    enum class Entry { Modern, Legacy };
    // RequiresApproval: our entry exists but the desktop switched it off. Unavailable: the launcher cannot be found
    // or the folder cannot be written.
    enum class Status { Enabled, Disabled, RequiresApproval, Unavailable };

    static inline const QString mainProgram = QStringLiteral("nuvolet");
    static inline const QString launcherProgram = QStringLiteral("nuvolet-launcher");

    // Empty arguments: the user's autostart folder, and the folder of the running program.
    explicit XdgAutostart(QString autostartDirectory = {}, QString programDirectory = {});

    static QString defaultAutostartDirectory();
    static QString fileName(Entry entry);
    QString filePath(Entry entry) const;
    // The launcher an entry runs: the one beside the running program, else the first on PATH; empty when neither
    // exists.
    QString launcherPath() const;
    QString autostartDirectory() const { return m_directory; }

    Status status(Entry entry) const;
    // An entry of ours that is on and runs the program itself, as older versions wrote it (started while the program
    // runs, that opens its popover), runs the launcher from now on: its Exec value is written again, every other
    // byte kept. Any other entry (the launcher behind a wrapper, options, lines the user added) is left as it is.
    // An error text when a rewrite was needed and failed.
    std::optional<QString> updateEntryToLauncher(Entry entry) const;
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
