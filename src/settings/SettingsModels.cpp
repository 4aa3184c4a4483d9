/*
 * Turns stored preferences into what the settings tabs show, and turns the user's choices back
 * into stored values. It keeps no state of its own beyond a reference to the preferences. The
 * picker, toggle and slider helpers are plain reads or single writes. CopyChecklist edits the copy
 * layout by reading the whole list, changing one copy and storing it back. The rest builds derived
 * text: a localised, lower-cased date example, the shortcut legend, the version label, and the
 * settings-file note that SettingsView shows above the tabs.
 */
#include "settings/SettingsModels.h"

#include "data/DateUtilities.h"
#include "data/Localization.h"
#include "data/TextUtilities.h"
#include "data/UserPreferences.h"
#include "platform/foundation/SystemVersion.h"

#include <unicode/unistr.h>

#include <algorithm>

QList<PickerEntry> languagePickerEntries()
{
    // The system option comes first with an empty value, so it matches a preferences object with
    // no stored language.
    QList<PickerEntry> entries{{nvlLocalized(LocalizedKey::preferredLanguageSystemSettingsOption), QString()}};
    // Only the first shipped language gets a separator, which splits the languages from the system
    // option.
    bool first = true;
    for (const AppLanguage &language : availableLanguages()) {
        entries.append({language.name, language.identifier, first});
        first = false;
    }
    return entries;
}

QString languagePickerValue(const UserPreferences &preferences)
{
    return preferences.preferredLanguage().value_or(QString());
}

void setLanguageFromPicker(UserPreferences &preferences, const QString &value)
{
    preferences.setPreferredLanguage(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
}

bool menuBarContentIsEmpty(const UserPreferences &preferences)
{
    return preferences.menuBarCounterType() == NvlMenuBarCounterType::disabled
           && !preferences.menuBarReminderPreviewEnabled();
}

bool hideIconToggleValue(const UserPreferences &preferences)
{
    // A stored "hide" reads as off whenever the tray would be empty, so the toggle never shows the
    // icon hidden with nothing in its place.
    return preferences.hideMenuBarIconWhenContentIsShown() && !menuBarContentIsEmpty(preferences);
}

bool reduceTransparencyToggleValue(const UserPreferences &preferences)
{
    // Without the transparent-background preference the toggle always reads on; the
    // reduceTransparency value only counts while transparency is preferred.
    return preferences.preferTransparentBackground() ? preferences.reduceTransparency() : true;
}

void setReduceTransparencyToggle(UserPreferences &preferences, bool reduce)
{
    // Only the preference is written and the reduceTransparency value is left alone, so turning
    // the toggle off still shows it on while that value is set.
    preferences.setPreferTransparentBackground(!reduce);
}

namespace PreviewLengthSlider {

int position(qint64 storedLength)
{
    // Rounds to the nearest step, halves up: stored 12 gives (12 + 2) / 5 = 2, and stored 13 gives
    // 15 / 5 = 3. Stored 2 and 100 clamp first to 5 and 30, which are positions 1 and 6.
    const qint64 shown = shownLength(storedLength);
    return int((shown + step / 2) / step);
}

qint64 length(int position)
{
    // Position 3 gives 15; positions outside 1 to 6, such as 0 or 9, give 5 or 30.
    return qint64(std::clamp(position * step, minimum, maximum));
}

qint64 shownLength(qint64 storedLength)
{
    return std::clamp<qint64>(storedLength, minimum, maximum);
}

} // namespace PreviewLengthSlider

void CopyChecklist::toggleOption(int position)
{
    QList<CopyPropertyOption> options = m_preferences.copyPropertyOptions();
    // An out-of-range row is ignored and nothing is written.
    if (position < 0 || position >= options.size())
        return;
    options[position].isEnabled = !options[position].isEnabled;
    m_preferences.setCopyPropertyOptions(options);
}

void CopyChecklist::moveOptionUp(int position)
{
    const int target = position - 1;
    // Moving the top row up (target -1) does nothing; the starting position itself is checked in
    // swapOptions.
    if (target < 0 || target >= m_preferences.copyPropertyOptions().size())
        return;
    swapOptions(position, target);
}

void CopyChecklist::moveOptionDown(int position)
{
    const int target = position + 1;
    // Moving the last row down puts the target past the end, so nothing happens.
    if (target < 0 || target >= m_preferences.copyPropertyOptions().size())
        return;
    swapOptions(position, target);
}

void CopyChecklist::swapOptions(int first, int second)
{
    QList<CopyPropertyOption> options = m_preferences.copyPropertyOptions();
    // Both rows are checked against the list just read, so a stale position from the widget cannot
    // index outside it.
    if (first < 0 || second < 0 || first >= options.size() || second >= options.size())
        return;
    options.swapItemsAt(first, second);
    m_preferences.setCopyPropertyOptions(options);
}

bool CopyChecklist::hasEnabledOption() const
{
    const QList<CopyPropertyOption> options = m_preferences.copyPropertyOptions();
    // An empty layout has no enabled option and gives false.
    return std::any_of(options.cbegin(), options.cend(), [](const CopyPropertyOption &o) { return o.isEnabled; });
}

QString smartTypingDateExample(const QDateTime &now)
{
    QDateTime example = now.toLocalTime();
    // If 15:00 is not a valid local time on that date, the current time is kept.
    const QDateTime atThree(example.date(), QTime(15, 0));
    if (atThree.isValid())
        example = atThree;
    QString text = relativeDescription(example, true, true);
    // Every ", " in the description becomes a single space.
    text.replace(u", "_qs, u" "_qs);
    // ICU lower-cases with the interface locale's casing rules; the text passes as UTF-16 both
    // ways without conversion.
    icu::UnicodeString lower(reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
    lower.toLower(appLocale().icu());
    return QString(reinterpret_cast<const QChar *>(lower.getBuffer()), lower.length());
}

QList<TypingShortcutLine> typingShortcutLines(const QDateTime &now)
{
    using Color = TypingShortcutLine::Color;
    QList<TypingShortcutLine> lines{
        {{smartTypingDateExample(now)}, LocalizedKey::keyboardSmartTypingDateDescription, Color::blue},
        {{u"@work"_qs, u"/personal"_qs}, LocalizedKey::keyboardSmartTypingListDescription, Color::primary},
        {{u"!"_qs, u"!!"_qs, u"!!!"_qs}, LocalizedKey::keyboardSmartTypingPriorityDescription, Color::red},
        {{u"!f"_qs}, LocalizedKey::keyboardSmartTypingFlagDescription, Color::orange},
    };
    // The urgent line sits before the tag line, and appears only on system version 26 or later.
    if (SystemVersion::isAtLeast(26))
        lines.append({{u"!u"_qs}, LocalizedKey::keyboardSmartTypingUrgentDescription, Color::purple});
    lines.append({{u"#tag"_qs}, LocalizedKey::keyboardSmartTypingTagDescription, Color::purple});
    return lines;
}

QString appVersionLabel(const std::optional<QString> &version)
{
    // "1.2" gives "v1.2"; no version gives "-".
    return version ? u"v"_qs + *version : u"-"_qs;
}

QString settingsFileNote(const UserDefaults::Status &status, const QString &filePath)
{
    QStringList sentences;
    // A reset names the settings file when no broken copy was kept, and otherwise the kept copy's
    // path. An unsaved state adds its own sentence on a new line. With no flags set the result is
    // empty, and SettingsView then hides the note.
    if (status.wasReset && status.brokenCopyPath.isEmpty())
        sentences << nvlLocalized(LocalizedKey::settingsFileResetNote, {isolatedUserText(filePath)});
    else if (status.wasReset)
        sentences << nvlLocalized(LocalizedKey::settingsFileKeptAsideNote, {isolatedUserText(status.brokenCopyPath)});
    if (status.unsaved)
        sentences << nvlLocalized(LocalizedKey::settingsFileNotSavedNote, {isolatedUserText(filePath)});
    return sentences.join(u'\n');
}
