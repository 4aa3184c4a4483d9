#pragma once

#include "data/CopyProperty.h"
#include "data/LocalizedKey.h"
#include "platform/foundation/UserDefaults.h"

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class UserPreferences;

// What the settings tabs show and write, apart from the widgets that show it.

// One entry of a settings menu: its title, the value it stands for, and whether a separator comes before it.
struct PickerEntry
{
    PickerEntry(QString title_, QVariant value_, bool separatorBefore_ = false, QIcon icon_ = {})
        : title(std::move(title_)), value(std::move(value_)), separatorBefore(separatorBefore_), icon(std::move(icon_))
    {
    }

    QString title;
    QVariant value;
    bool separatorBefore = false;
    QIcon icon;
};

// The language menu: the system's language (value ""), then each shipped language by its name.
QList<PickerEntry> languagePickerEntries();
QString languagePickerValue(const UserPreferences &preferences);
// "" follows the system again: the stored language is removed.
void setLanguageFromPicker(UserPreferences &preferences, const QString &value);

// The tray would show neither a counter nor a preview.
bool menuBarContentIsEmpty(const UserPreferences &preferences);
// Shown off (and disabled) while the tray has nothing to show in the icon's place, whatever is stored.
bool hideIconToggleValue(const UserPreferences &preferences);

// The toggle means "reduce transparency": on while the desktop reduces it, else the opposite of the preference.
bool reduceTransparencyToggleValue(const UserPreferences &preferences);
void setReduceTransparencyToggle(UserPreferences &preferences, bool reduce);

// The preview length slider works in steps of 5 from 5 to 30; a stored length outside that range puts it at the
// nearest end (the number beside it shows the stored length), and the slider only ever writes one of its steps.
namespace PreviewLengthSlider {
constexpr int minimum = 5;
constexpr int maximum = 30;
constexpr int step = 5;
// The slider's position, 1 to 6.
int position(qint64 storedLength);
qint64 length(int position);
// The length at the slider's place: the stored one within its range, else the nearest end.
qint64 shownLength(qint64 storedLength);
} // namespace PreviewLengthSlider

// The copy layout's checklist. A row is its position in the stored layout, which may name a field twice, so every
// operation reads the layout afresh and writes it back whole.
class CopyChecklist
{
public:
    explicit CopyChecklist(UserPreferences &preferences) : m_preferences(preferences) {}

    void toggleOption(int position);
    void moveOptionUp(int position);
    void moveOptionDown(int position);
    void swapOptions(int first, int second);
    bool hasEnabledOption() const;

private:
    UserPreferences &m_preferences;
};

// The keyboard tab's example date: today at 15:00 as the interface language writes it, in lower case, read back
// as a date by the title's recogniser.
QString smartTypingDateExample(const QDateTime &now);

// One line of the smart-typing legend.
struct TypingShortcutLine
{
    enum class Color { blue, primary, red, orange, purple };

    QStringList shortcuts;
    LocalizedKey description;
    Color highlightColor;
};

// The legend's lines; urgency only on the systems that have it.
QList<TypingShortcutLine> typingShortcutLines(const QDateTime &now);

// "v" and the version, or "-" when there is none.
QString appVersionLabel(const std::optional<QString> &version);

// What the settings window says about the settings file at `filePath`, in the interface language: that it could
// not be read and the defaults are in use, that changes cannot be saved, or both; empty while all is well.
QString settingsFileNote(const UserDefaults::Status &status, const QString &filePath);
