#pragma once

#include <QString>
#include <QStringList>

#include <unicode/locid.h>

// A locale for formatting dates and naming languages, identified as ICU does ("de_CH@calendar=gregorian").
class Locale
{
public:
    Locale() = default;
    explicit Locale(const QString &identifier);
    explicit Locale(const icu::Locale &locale);

    // The user's locale for dates and numbers from the environment (LC_ALL, LC_TIME, LANG), unless a test chose one.
    static Locale current();
    // The user's languages for texts, most wanted first, from the environment: the entries of LANGUAGE, then the
    // first of LC_ALL, LC_MESSAGES, LANG. Never empty. A test's choice of current locale stands for them all.
    static QStringList messageLanguages();
    static void setCurrentForTesting(const QString &identifier); // empty: back to the environment

    QString identifier() const;
    QString languageCode() const;
    const icu::Locale &icu() const { return m_locale; }
    bool isBogus() const { return m_locale.isBogus(); }

    // The same locale forced to a 12- or 24-hour clock through the "hours" keyword (kept with other keywords).
    Locale withHourCycle(bool twentyFourHour) const;

    // The locale's preferred pattern for the skeleton "j" (an hour in the locale's own cycle), empty if unknown.
    QString hourPattern() const;
    QString bestPattern(const QString &skeleton) const;

    // The display name of a language or locale identifier in this locale, or empty when ICU has no name for it.
    QString displayName(const QString &identifier) const;

private:
    icu::Locale m_locale;
};
