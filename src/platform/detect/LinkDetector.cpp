#include "LinkDetector.h"

#include <QString>

#include <algorithm>
#include <string_view>

namespace {

// Top-level domains a bare domain may end in: the generic ones in common use and the country codes, except those
// that are more often file extensions or words in a title (md, py, sh, rs, pl, ps, so, mk, pm, am).
constexpr std::string_view knownTopLevelDomains[] = {
    "academy", "agency", "ai", "app", "art", "at", "au", "be", "bg", "biz", "blog", "br", "by", "ca", "cafe", "ch",
    "cl", "club", "cn", "co", "com", "cloud", "cz", "de", "design", "dev", "dk", "edu", "ee", "es", "eu", "events",
    "fi", "fm", "fr", "game", "games", "gg", "gl", "gov", "gr", "group", "guru", "hk", "hr", "hu", "id", "ie", "il",
    "in", "info", "int", "io", "ir", "is", "it", "jp", "kr", "la", "li", "link", "live", "lt", "lu", "lv", "ly",
    "ma", "me", "media", "mil", "mobi", "museum", "mx", "my", "name", "net", "network", "news", "ng", "nl", "no",
    "nu", "nz", "one", "online", "org", "page", "ph", "pk", "pro", "pt", "pw", "ro", "ru", "sa", "se", "sg", "shop",
    "si", "site", "sk", "social", "space", "store", "studio", "su", "team", "tech", "th", "tk", "to", "today",
    "tools", "top", "tr", "tv", "tw", "ua", "uk", "us", "vc", "video", "vn", "website", "wiki", "work", "world",
    "ws", "xyz", "za", "zone", "ar", "pe", "ve", "ec", "uy", "bo", "cr", "do", "gt", "hn", "ni", "pa", "sv", "cu",
    "eg", "ke", "gh", "tz", "ug", "et", "dz", "tn", "qa", "ae", "kw", "om", "jo", "lb", "sy", "iq", "af", "bd",
    "lk", "np", "mn", "kz", "uz", "az", "ge", "ba", "al", "cy", "mt", "ad", "mc", "sm",
    "va", "fo", "im", "je",
};

bool isKnownTopLevelDomain(QStringView label)
{
    // Labels outside 2 to 16 units are rejected before the copy, so lower never overflows.
    if (label.size() < 2 || label.size() > 16)
        return false;
    char lower[16];
    for (qsizetype i = 0; i < label.size(); ++i) {
        const char16_t c = label[i].unicode();
        // Only ASCII letters fold; any other unit, such as a digit or a non-Latin letter, makes
        // the label unknown.
        if (c >= u'A' && c <= u'Z')
            lower[i] = char(c + 32);
        else if (c >= u'a' && c <= u'z')
            lower[i] = char(c);
        else
            return false;
    }
    const std::string_view wanted(lower, std::size_t(label.size()));
    return std::find(std::begin(knownTopLevelDomains), std::end(knownTopLevelDomains), wanted)
        != std::end(knownTopLevelDomains);
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isSchemeChar(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'.' || c == u'-';
}

bool isHostChar(QChar c)
{
    // QChar::isLetterOrNumber takes letters of any script, so non-ASCII host labels pass here;
    // only the top-level domain must be ASCII.
    return c.isLetterOrNumber() || c == u'-' || c == u'.';
}

bool isLocalPartChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'%' || c == u'+' || c == u'-';
}

// Drops what ends a sentence or closes a bracket that the link did not open. The brackets are counted once, so a
// word ending in thousands of ")" costs no more than its length.
qsizetype trimmedEnd(QStringView text, qsizetype begin, qsizetype end)
{
    static constexpr char16_t pairs[][2] = {{u'(', u')'}, {u'[', u']'}, {u'{', u'}'}, {u'<', u'>'}};
    qsizetype opened[std::size(pairs)] = {};
    qsizetype closed[std::size(pairs)] = {};
    // The opening and closing brackets of the whole candidate are counted first, so the trimming
    // loop below only adjusts the counts.
    for (const QChar c : text.sliced(begin, end - begin)) {
        for (std::size_t p = 0; p < std::size(pairs); ++p) {
            opened[p] += c == pairs[p][0];
            closed[p] += c == pairs[p][1];
        }
    }
    while (end > begin) {
        const QChar last = text[end - 1];
        if (QStringView(u".,;:!?\"'\u2019\u201D").contains(last)) {
            --end;
            continue;
        }
        const auto pair = std::find_if(std::begin(pairs), std::end(pairs), [last](const char16_t(&p)[2]) {
            return last == p[1];
        });
        if (pair == std::end(pairs))
            break;
        const std::size_t p = std::size_t(pair - std::begin(pairs));
        // A closing bracket stays once the link holds as many openers: in "example.com/a_(b))" the
        // last ")" is dropped and the one before it is kept.
        if (opened[p] >= closed[p])
            break;
        --closed[p];
        --end;
    }
    return end;
}

// A host name of at least two labels ("example.com", "www.example.co.uk") starting at `begin`. Returns its end, after
// dropping dots that end the sentence; -1 when it is not a host with a known top-level domain (any for "www.").
qsizetype hostEnd(QStringView text, qsizetype begin, qsizetype limit)
{
    qsizetype end = begin;
    while (end < limit && isHostChar(text[end]))
        ++end;
    // Trailing dots and hyphens belong to the sentence: "example.com." ends before its dot.
    while (end > begin && (text[end - 1] == u'.' || text[end - 1] == u'-'))
        --end;
    const QStringView host = text.sliced(begin, end - begin);
    const qsizetype lastDot = host.lastIndexOf(u'.');
    // No dot, or only a leading one, means fewer than two labels.
    if (lastDot <= 0)
        return -1;
    for (QStringView label : host.split(u'.')) {
        // An empty label ("a..com") or one that starts or ends with a hyphen rejects the whole
        // host.
        if (label.isEmpty() || label.startsWith(u'-') || label.endsWith(u'-'))
            return -1;
    }
    const QStringView topLevel = host.sliced(lastDot + 1);
    const bool www = host.startsWith(u"www.", Qt::CaseInsensitive) && host.count(u'.') >= 2;
    if (www ? !std::all_of(topLevel.begin(), topLevel.end(), isAsciiLetter) || topLevel.size() < 2
            : !isKnownTopLevelDomain(topLevel))
        return -1;
    return end;
}

class Finder
{
public:
    explicit Finder(QStringView text) : m_text(text) {}

    QList<DetectedLink> run()
    {
        qsizetype i = 0;
        const qsizetype n = m_text.size();
        while (i < n) {
            while (i < n && m_text[i].isSpace())
                ++i;
            qsizetype chunkEnd = i;
            while (chunkEnd < n && !m_text[chunkEnd].isSpace())
                ++chunkEnd;
            if (i < chunkEnd)
                findInWord(i, chunkEnd);
            i = chunkEnd;
        }
        return m_links;
    }

private:
    void add(qsizetype begin, qsizetype end, const QString &prefix)
    {
        end = trimmedEnd(m_text, begin, end);
        if (end <= begin)
            return;
        const QStringView written = m_text.sliced(begin, end - begin);
        // The prefix turns a bare domain or address into a URL with a scheme; text that QUrl
        // cannot parse is dropped.
        const QUrl url(prefix + written.toString(), QUrl::TolerantMode);
        if (url.isValid() && !url.scheme().isEmpty())
            m_links.append({url, begin, end - begin});
    }

    // A link never holds white space, so each white-space separated word is searched on its own.
    void findInWord(qsizetype begin, qsizetype end)
    {
        const QStringView word = m_text.sliced(begin, end - begin);
        // A separator at the start of the word has no scheme before it.
        const qsizetype separator = word.indexOf(u"://");
        if (separator > 0) {
            qsizetype scheme = begin + separator;
            while (scheme > begin && isSchemeChar(m_text[scheme - 1]))
                --scheme;
            while (scheme < begin + separator && !isAsciiLetter(m_text[scheme]))
                ++scheme;
            // At least one scheme letter and something after "://" are needed; the text before the
            // scheme is still searched for bare links.
            if (scheme < begin + separator && begin + separator + 3 < end) {
                findBareLinks(begin, scheme);
                add(scheme, end, {});
                return;
            }
        }
        const qsizetype mailto = word.indexOf(u"mailto:", 0, Qt::CaseInsensitive);
        // 7 is the length of "mailto:", so something must follow it.
        if (mailto >= 0 && begin + mailto + 7 < end) {
            findBareLinks(begin, begin + mailto);
            add(begin + mailto, end, {});
            return;
        }
        findBareLinks(begin, end);
    }

    // E-mail addresses, "www." addresses and bare domains.
    void findBareLinks(qsizetype begin, qsizetype end)
    {
        qsizetype i = begin;
        while (i < end) {
            const QChar c = m_text[i];
            // A candidate starts only at a letter or digit that no local-part character precedes,
            // so a word is not retried from its middle.
            const bool startsHere = c.isLetterOrNumber() && (i == begin || !isLocalPartChar(m_text[i - 1]));
            if (!startsHere) {
                ++i;
                continue;
            }
            qsizetype local = i;
            while (local < end && isLocalPartChar(m_text[local]))
                ++local;
            if (local < end && m_text[local] == u'@') {
                const qsizetype domainEnd = hostEnd(m_text, local + 1, end);
                // Otherwise, including when the local part ends in a dot, the search resumes after
                // the "@".
                if (domainEnd > 0 && m_text[local - 1] != u'.') {
                    add(i, domainEnd, u"mailto:"_qs);
                    i = domainEnd;
                    continue;
                }
                i = local + 1;
                continue;
            }
            const qsizetype host = hostEnd(m_text, i, end);
            if (host < 0) {
                // Neither an address nor a host: the run of local-part characters is skipped.
                i = local;
                continue;
            }
            qsizetype linkEnd = host;
            // A colon glued to digits is a port: "example.com:8080".
            if (linkEnd + 1 < end && m_text[linkEnd] == u':' && m_text[linkEnd + 1].isDigit()) { // port
                ++linkEnd;
                while (linkEnd < end && m_text[linkEnd].isDigit())
                    ++linkEnd;
            }
            // A path, query or fragment takes the link to the end of the word, and trimmedEnd then
            // drops the closing punctuation.
            if (linkEnd < end && QStringView(u"/?#").contains(m_text[linkEnd]))
                linkEnd = end;
            add(i, linkEnd, u"http://"_qs);
            i = linkEnd;
        }
    }

    QStringView m_text;
    QList<DetectedLink> m_links;
};

} // namespace

QList<DetectedLink> detectedLinks(QStringView text)
{
    return Finder(text).run();
}
