/*
 * Turns the app locale's ICU date and time patterns into Qt display formats for the editors.
 * qtDisplayFormat scans a pattern in runs of one repeated letter, maps each run through field and
 * copies quoted text and other characters unchanged. dateEditFormat and timeEditFormat ask the
 * locale for a best pattern and fall back to fixed formats when it returns none.
 */
#include "editor/DateTimeFormats.h"

#include "platform/locale/Locale.h"

namespace datetimeformats {

namespace {

// Maps a run of `count` equal ICU letters to Qt letters, capping lengths Qt lacks: "MMMMM" becomes
// "MMMM", "y" and "yyy" both give "yyyy", and every day-period letter gives "AP".
QString field(QChar letter, qsizetype count)
{
    switch (letter.unicode()) {
    case u'y':
    case u'u':
        return count == 2 ? u"yy"_qs : u"yyyy"_qs;
    case u'M':
    case u'L':
        return QString(qMin<qsizetype>(count, 4), u'M');
    case u'd':
        return QString(qMin<qsizetype>(count, 2), u'd');
    case u'E':
    case u'c':
    case u'e':
        return count >= 4 ? u"dddd"_qs : u"ddd"_qs;
    case u'h':
    case u'K':
        return QString(qMin<qsizetype>(count, 2), u'h');
    case u'H':
    case u'k':
        return QString(qMin<qsizetype>(count, 2), u'H');
    case u'm':
        return QString(qMin<qsizetype>(count, 2), u'm');
    case u's':
        return QString(qMin<qsizetype>(count, 2), u's');
    case u'a':
    case u'b':
    case u'B':
        return u"AP"_qs;
    default:
        return {}; // eras, zones and the like are not shown
    }
}

} // namespace

QString qtDisplayFormat(const QString &icuPattern)
{
    QString result;
    qsizetype i = 0;
    const qsizetype n = icuPattern.size();
    while (i < n) {
        const QChar c = icuPattern[i];
        if (c == u'\'') {
            // Quoted text is written the same way in both.
            qsizetype end = i + 1;
            while (end < n && icuPattern[end] != u'\'')
                ++end;
            // An unclosed quote copies everything to the end; the bound keeps the slice inside the
            // string.
            result += icuPattern.sliced(i, qMin(end + 1, n) - i);
            i = end + 1;
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            qsizetype end = i;
            while (end < n && icuPattern[end] == c)
                ++end;
            result += field(c, end - i);
            i = end;
        } else {
            result += c;
            ++i;
        }
    }
    // A dropped field such as a trailing zone can leave white space at either end, which is
    // trimmed.
    return result.trimmed();
}

QString dateEditFormat(const Locale &locale)
{
    const QString pattern = locale.bestPattern(u"yMd"_qs);
    return pattern.isEmpty() ? u"yyyy-MM-dd"_qs : qtDisplayFormat(pattern);
}

QString timeEditFormat(const Locale &locale)
{
    const QString pattern = locale.bestPattern(u"jmm"_qs);
    return pattern.isEmpty() ? u"HH:mm"_qs : qtDisplayFormat(pattern);
}

} // namespace datetimeformats
