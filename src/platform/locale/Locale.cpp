/*
 * Wraps an icu::Locale and derives the user's locale and message languages from POSIX environment
 * variables, unless an override set by setCurrentForTesting() stands in for both. Pattern and name
 * lookups go straight to ICU, with strings converted between QString and icu::UnicodeString, both
 * UTF-16.
 */
#include "Locale.h"

#include <QByteArray>

#include <unicode/dtptngen.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

// Empty means the environment decides.
QString overrideIdentifier;

// Both types hold UTF-16 code units, so the buffer is copied unit for unit.
QString toQString(const icu::UnicodeString &s)
{
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

icu::UnicodeString toIcu(const QString &s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(s.utf16()), static_cast<int32_t>(s.size()));
}

// "en_US.UTF-8" and "de_DE@euro" as POSIX writes them; ICU wants "en_US" and "de_DE".
QString fromPosix(QString posix)
{
    // The codeset is cut off first, then any modifier: "de_DE.UTF-8@euro" becomes "de_DE" at the
    // dot.
    const qsizetype dot = posix.indexOf(u'.');
    if (dot >= 0)
        posix.truncate(dot);
    const qsizetype at = posix.indexOf(u'@');
    if (at >= 0)
        posix.truncate(at);
    // Empty, C and POSIX all map to the POSIX root locale.
    if (posix.isEmpty() || posix == u"C" || posix == u"POSIX")
        return u"en_US_POSIX"_qs;
    return posix;
}

QString environmentIdentifier(std::initializer_list<const char *> names)
{
    // The first non-empty variable wins, so LC_ALL overrides the category and LANG; a variable set
    // to "C" still wins, giving en_US_POSIX, as does no variable at all.
    for (const char *name : names) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return fromPosix(value);
    }
    return u"en_US_POSIX"_qs;
}

} // namespace

Locale::Locale(const QString &identifier)
    : m_locale(icu::Locale::createCanonical(identifier.toUtf8().constData()))
{
}

Locale::Locale(const icu::Locale &locale)
    : m_locale(locale)
{
}

Locale Locale::current()
{
    return Locale(overrideIdentifier.isEmpty() ? environmentIdentifier({"LC_ALL", "LC_TIME", "LANG"})
                                               : overrideIdentifier);
}

QStringList Locale::messageLanguages()
{
    if (!overrideIdentifier.isEmpty())
        return {overrideIdentifier};
    QStringList languages;
    // Entries are normalised one by one: LANGUAGE="fr:de" with only LANG="en_GB.UTF-8" set gives
    // fr, de, en_GB.
    for (const QString &entry : qEnvironmentVariable("LANGUAGE").split(u':', Qt::SkipEmptyParts))
        languages.append(fromPosix(entry));
    languages.append(environmentIdentifier({"LC_ALL", "LC_MESSAGES", "LANG"}));
    return languages;
}

void Locale::setCurrentForTesting(const QString &identifier)
{
    overrideIdentifier = identifier;
}

QString Locale::identifier() const
{
    return QString::fromUtf8(m_locale.getName());
}

QString Locale::languageCode() const
{
    return QString::fromUtf8(m_locale.getLanguage());
}

Locale Locale::withHourCycle(bool twentyFourHour) const
{
    icu::Locale result(m_locale);
    UErrorCode status = U_ZERO_ERROR;
    // The keyword is set on a copy; on failure the locale is returned unchanged.
    result.setKeywordValue("hours", twentyFourHour ? "h23" : "h12", status);
    if (U_FAILURE(status))
        return *this;
    return Locale(result);
}

QString Locale::hourPattern() const
{
    return bestPattern(u"j"_qs);
}

QString Locale::bestPattern(const QString &skeleton) const
{
    UErrorCode status = U_ZERO_ERROR;
    // A new generator is created for every call and freed on return.
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(m_locale, status));
    if (U_FAILURE(status) || !generator)
        return {};
    const icu::UnicodeString pattern = generator->getBestPattern(toIcu(skeleton), status);
    if (U_FAILURE(status))
        return {};
    return toQString(pattern);
}

QString Locale::displayName(const QString &identifier) const
{
    const icu::Locale named(identifier.toUtf8().constData());
    // A bogus or empty identifier has no name.
    if (named.isBogus() || identifier.isEmpty())
        return {};
    icu::UnicodeString name;
    named.getDisplayName(m_locale, name);
    const QString result = toQString(name);
    // ICU falls back to the code itself when it has no name for it.
    if (result.isEmpty() || result == identifier || result == QString::fromUtf8(named.getLanguage()))
        return {};
    return result;
}
