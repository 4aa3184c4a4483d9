#pragma once

#include "editor/SmartTypingText.h"
#include "platform/calendarstore/EKCalendar.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Picks a reminder list from a word of the title that starts with "@" or "/" and names the list ("@groceries",
// "/Home-work"), and completes such words. The central store gives it the lists on every reload.
class CalendarParser
{
public:
    struct TextCalendarResult
    {
        TextRange range;     // the whole word, trigger included
        QString string;      // the word as written; empty: no list word
        EKCalendarPtr calendar;

        bool isSet() const { return !string.isEmpty(); }
        friend bool operator==(const TextCalendarResult &, const TextCalendarResult &) = default;
    };

    static CalendarParser &shared();
    // Replaces the shared parser's lists (in the store's order).
    static void updateShared(const QList<EKCalendarPtr> &calendars);

    static bool isInitialCharacter(QChar c) { return c == u'@' || c == u'/'; }
    // The trigger characters, as the text field's completion test reads them.
    static QStringList initialCharacters() { return {u"/"_qs, u"@"_qs}; }

    // A list's title as a word names it: lower-cased, each space a "-" ("Work Stuff" is "work-stuff").
    static QString simplifiedTitle(const QString &title);

    // The first word of the title that names a list.
    std::optional<TextCalendarResult> getCalendar(const QString &text) const;
    // At most three completions of the partial word typed after a trigger (the trigger not included).
    QStringList autoCompleteSuggestions(const QString &typed) const;

    QHash<QString, EKCalendarPtr> calendarsByTitle;
    // The keys of calendarsByTitle, each once, in the order the lists first gave them.
    QStringList simplifiedCalendarTitles;
};
