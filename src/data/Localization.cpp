#include "data/Localization.h"

#include "data/UserPreferences.h"

#include <QHash>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr char tableContext[] = "LocalizedKey";

const QString englishIdentifier = u"en"_qs;

// preferredLanguage comes from a file the user can edit: it makes a locale only when it reads as an identifier.
bool isLocaleIdentifier(const QString &identifier)
{
    static const QRegularExpression pattern(
        u"^[A-Za-z]{2,8}([_-][A-Za-z0-9]{1,8})*(@[A-Za-z0-9]+=[A-Za-z0-9/_-]+(;[A-Za-z0-9]+=[A-Za-z0-9/_-]+)*)?$"_qs);
    if (!pattern.match(identifier).hasMatch())
        return false;
    const Locale locale(identifier);
    return !locale.isBogus() && !locale.languageCode().isEmpty();
}

// The chosen language, else `fallback`: the locale of dates for formats, the language of texts for names.
Locale preferredOr(const Locale &fallback)
{
    const std::optional<QString> preferred = UserPreferences::shared().preferredLanguage();
    if (preferred && isLocaleIdentifier(*preferred))
        return Locale(*preferred);
    return fallback;
}

// The first letter of every word upper-case, the others lower-case.
QString capitalised(const QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].isSpace()) {
            result += text[i++];
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        const qsizetype first = text[i].isHighSurrogate() && i + 1 < end ? 2 : 1;
        result += text.sliced(i, first).toUpper() + text.sliced(i + first, end - i - first).toLower();
        i = end;
    }
    return result;
}

QString translated(const QTranslator &table, LocalizedKey key, int count)
{
    const QByteArray name = keyName(key).toLatin1();
    return table.translate(tableContext, name.constData(), nullptr, count);
}

// The count of a text's plural forms: its first argument, when that is an integer.
int pluralCount(const QList<LocalizedArgument> &arguments)
{
    if (arguments.isEmpty() || !std::holds_alternative<qint64>(arguments.first()))
        return -1;
    // The plural rules treat a negative count as its magnitude ("-1 day").
    const qint64 count = std::get<qint64>(arguments.first());
    return int(std::min<qint64>(count < 0 ? -count : count, std::numeric_limits<int>::max()));
}

std::optional<QString> formatted(const QString &text, const QList<LocalizedArgument> &arguments, bool pluralForm)
{
    if (std::optional<QString> result = formatText(text, arguments))
        return result;
    // A plural form may leave out a count that is the only argument ("Daily" next to "Every %d days").
    if (pluralForm && arguments.size() == 1 && std::holds_alternative<qint64>(arguments.first()))
        return formatText(text, {});
    return std::nullopt;
}

} // namespace

LocalizedBundle::LocalizedBundle(QString identifier, std::shared_ptr<const QTranslator> table)
    : m_identifier(std::move(identifier))
    , m_table(std::move(table))
{
}

std::optional<LocalizedBundle> LocalizedBundle::shipped(const QString &identifier)
{
    static QHash<QString, LocalizedBundle> loaded;
    const QStringList languages = shippedLanguages();
    const qsizetype index = languages.indexOf(identifier);
    if (index < 0)
        return std::nullopt;
    // Only our own names reach the resource path, never the text that was asked for.
    const QString &language = languages[index];
    if (const auto found = loaded.constFind(language); found != loaded.constEnd())
        return *found;
    auto table = std::make_shared<QTranslator>();
    if (!table->load(u":/translations/nuvolet_"_qs + language + u".qm"_qs))
        qWarning("Cannot load the %s translation table", qPrintable(language));
    const LocalizedBundle bundle(language, std::move(table));
    loaded.insert(language, bundle);
    return bundle;
}

LocalizedBundle LocalizedBundle::main()
{
    // Texts follow the desktop's language settings, not the format of its dates.
    for (const QString &language : Locale::messageLanguages())
        if (std::optional<LocalizedBundle> system = shipped(Locale(language).languageCode()))
            return *system;
    return shipped(englishIdentifier).value_or(LocalizedBundle());
}

std::optional<QString> LocalizedBundle::text(LocalizedKey key, int count) const
{
    if (!m_table)
        return std::nullopt;
    QString text = translated(*m_table, key, count);
    // A text without plural forms has only its first one.
    if (text.isEmpty() && count >= 0)
        text = translated(*m_table, key, -1);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

bool LocalizedBundle::hasPluralForms(LocalizedKey key) const
{
    // Every language with more than one form tells one from two.
    if (!m_table)
        return false;
    const QString one = translated(*m_table, key, 1);
    const QString other = translated(*m_table, key, 2);
    return !one.isEmpty() && !other.isEmpty() && one != other;
}

QStringList shippedLanguages()
{
    // One entry per resources/translations/nuvolet_<language>.ts.
    return {englishIdentifier, u"de"_qs};
}

QString nvlLocalized(LocalizedKey key, const QList<LocalizedArgument> &arguments)
{
    return nvlLocalized(key, arguments, localizedBundle(), LocalizedBundle::main(),
                        LocalizedBundle::shipped(englishIdentifier).value_or(LocalizedBundle()));
}

QString nvlLocalized(LocalizedKey key, const QList<LocalizedArgument> &arguments, const LocalizedBundle &bundle,
                     const LocalizedBundle &main, const LocalizedBundle &english)
{
    const int count = pluralCount(arguments);
    const LocalizedBundle &source = bundle.text(key, count) ? bundle : main;
    const QString text = source.text(key, count).value_or(keyName(key));
    if (arguments.isEmpty())
        return text;
    if (std::optional<QString> result = formatted(text, arguments, source.hasPluralForms(key)))
        return *result;
    if (const std::optional<QString> englishText = english.text(key, count)) {
        if (std::optional<QString> result = formatted(*englishText, arguments, english.hasPluralForms(key)))
            return *result;
    }
    return text;
}

LocalizedBundle localizedBundle()
{
    const std::optional<QString> preferred = UserPreferences::shared().preferredLanguage();
    if (preferred) {
        if (std::optional<LocalizedBundle> bundle = LocalizedBundle::shipped(*preferred))
            return *bundle;
    }
    return LocalizedBundle::main();
}

Locale appLocale()
{
    return preferredOr(Locale::current()).withHourCycle(UserPreferences::shared().timeFormatIs24Hour());
}

QList<AppLanguage> availableLanguages()
{
    const Locale display = preferredOr(Locale(Locale::messageLanguages().first()));
    QList<AppLanguage> languages;
    for (const QString &identifier : shippedLanguages()) {
        const QString name = display.displayName(identifier);
        if (!name.isEmpty())
            languages.append({identifier, capitalised(name)});
    }
    std::stable_sort(languages.begin(), languages.end(), [](const AppLanguage &a, const AppLanguage &b) {
        return a.name.toUcs4() < b.name.toUcs4(); // code points, not UTF-16 units
    });
    return languages;
}
