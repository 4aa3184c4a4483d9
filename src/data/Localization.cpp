#include "data/Localization.h"

#include "data/UserPreferences.h"

#include <QHash>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>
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

Locale preferredOrCurrentLocale()
{
    const std::optional<QString> preferred = UserPreferences::shared().preferredLanguage();
    if (preferred && isLocaleIdentifier(*preferred))
        return Locale(*preferred);
    return Locale::current();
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
    if (std::optional<LocalizedBundle> system = shipped(Locale::current().languageCode()))
        return *system;
    return shipped(englishIdentifier).value_or(LocalizedBundle());
}

std::optional<QString> LocalizedBundle::text(LocalizedKey key) const
{
    if (!m_table)
        return std::nullopt;
    const QByteArray name = keyName(key).toLatin1();
    QString text = m_table->translate(tableContext, name.constData());
    if (text.isEmpty())
        return std::nullopt;
    return text;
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
    const QString fallback = main.text(key).value_or(keyName(key));
    const QString text = bundle.text(key).value_or(fallback);
    if (arguments.isEmpty())
        return text;
    if (std::optional<QString> formatted = formatText(text, arguments))
        return *formatted;
    if (const std::optional<QString> englishText = english.text(key)) {
        if (std::optional<QString> formatted = formatText(*englishText, arguments))
            return *formatted;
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
    return preferredOrCurrentLocale().withHourCycle(UserPreferences::shared().timeFormatIs24Hour());
}

QList<AppLanguage> availableLanguages()
{
    const Locale display = preferredOrCurrentLocale();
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
