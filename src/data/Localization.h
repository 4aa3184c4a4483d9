#pragma once

#include "data/LocalizedKey.h"
#include "data/TextFormatter.h"
#include "platform/locale/Locale.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QTranslator;

// One language's table of texts: a compiled translation file whose messages are keyed by the key's name.
class LocalizedBundle
{
public:
    LocalizedBundle() = default; // a table without texts
    LocalizedBundle(QString identifier, std::shared_ptr<const QTranslator> table);

    // The table we ship for a language, loaded on first use and kept; nothing for a language we do not ship.
    static std::optional<LocalizedBundle> shipped(const QString &identifier);
    // The table in the system's choice of language: the current locale's language when we ship it, else English.
    static LocalizedBundle main();

    QString identifier() const { return m_identifier; }
    // The key's text, or nothing when the table lacks it. A text with plural forms gives the form for `count`
    // (the first form without a count).
    std::optional<QString> text(LocalizedKey key, int count = -1) const;
    bool hasPluralForms(LocalizedKey key) const;

private:
    QString m_identifier;
    std::shared_ptr<const QTranslator> m_table;
};

// A language the interface can be shown in.
struct AppLanguage
{
    QString identifier; // what the language picker stores into preferredLanguage
    QString name;       // in the display language, capitalised

    friend bool operator==(const AppLanguage &, const AppLanguage &) = default;
};

// The identifiers of the shipped translations, in shipped order; English, the main table, comes first.
QStringList shippedLanguages();

// The key's text in the chosen interface language, formatted with the arguments when there are any. When the first
// argument is an integer it is also the count that chooses among the text's plural forms.
QString nvlLocalized(LocalizedKey key, const QList<LocalizedArgument> &arguments = {});
// The same lookup over given tables. `english` serves when a text's placeholders do not fit the arguments.
QString nvlLocalized(LocalizedKey key, const QList<LocalizedArgument> &arguments, const LocalizedBundle &bundle,
                     const LocalizedBundle &main, const LocalizedBundle &english);

// The table of the preferred language when it names a shipped translation, else the main table.
LocalizedBundle localizedBundle();

// The locale of every date and time text: the preferred language's, else the current one, with the user's clock.
Locale appLocale();

// The shipped languages named in the preferred language (else the current locale's), sorted by name.
QList<AppLanguage> availableLanguages();
