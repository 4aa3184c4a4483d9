/*
 * Reads an iCalendar file into content lines and a component tree, keeping each line's byte range
 * in the file, and writes changes back as byte edits over those ranges. parseContent unfolds the
 * physical lines, rereads the file as UTF-8 when some line is not UTF-8, splits each logical line
 * into name, parameters and value, and nests BEGIN and END into components before picking the
 * master VTODO. ContentEditor collects replacements and insertions, and apply() splices them into
 * the raw bytes in one pass, so bytes that no edit covers come out unchanged.
 */
#include "ContentLines.h"

#include <algorithm>

namespace nvl::calendarstore {
namespace {

// A strict check: it rejects overlong forms, surrogates, values above U+10FFFF and truncated
// sequences. Example: C3 A9 gives cp = (0x03 << 6) | 0x29 = 0xE9, which is not below min 0x80, so
// it passes; C0 80 gives 0, below 0x80, and fails.
bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned int min;
        unsigned int cp;
        // The lead byte's high bits give the number of continuation bytes and the smallest code
        // point that length may encode. A stray continuation byte (10xxxxxx) or a byte of 0xF8 or
        // above fails here.
        if ((c & 0xE0) == 0xC0) { extra = 1; min = 0x80; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; min = 0x800; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; min = 0x10000; cp = c & 0x07; }
        else return false;
        // The last continuation byte sits at i + extra, so that index must be below n.
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Splits "NAME;P=V;Q="x:y":value" into its parts; false when it is not a content line.
bool splitLine(const QByteArray &text, ContentLine &line)
{
    // Example: SUMMARY;LANGUAGE=en:Buy milk gives the name SUMMARY, one parameter LANGUAGE with
    // raw value en, and the value Buy milk.
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && isNameChar(text[i]))
        ++i;
    // An empty name, or a name that runs to the end with no ':' after it, is not a content line.
    if (i == 0 || i == n)
        return false;
    line.name = text.left(i).toUpper();
    while (i < n && text[i] == ';') {
        const qsizetype nameStart = ++i;
        while (i < n && isNameChar(text[i]))
            ++i;
        if (i == nameStart || i == n || text[i] != '=')
            return false;
        Param param;
        param.name = text.mid(nameStart, i - nameStart).toUpper();
        const qsizetype valueStart = ++i;
        bool quoted = false;
        // Inside double quotes, ';' and ':' belong to the value. An unclosed quote, or a value
        // that reaches the end of the line, fails the whole line.
        while (i < n && (quoted || (text[i] != ';' && text[i] != ':'))) {
            if (text[i] == '"')
                quoted = !quoted;
            ++i;
        }
        if (quoted || i == n)
            return false;
        param.rawValue = text.mid(valueStart, i - valueStart);
        line.params.append(param);
    }
    if (i == n || text[i] != ':')
        return false;
    // The value is everything after the first ':' outside a parameter, further colons included,
    // kept undecoded.
    line.value = text.mid(i + 1);
    return true;
}

} // namespace

QString decodeText(QByteArrayView bytes)
{
    return isValidUtf8(bytes) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// Quote characters are dropped, and a comma inside quotes stays in the current part. There is
// always at least one part, so an empty raw value gives one empty value. Example: a,"b,c" gives a
// and b,c.
QList<QByteArray> Param::values() const
{
    QList<QByteArray> out;
    QByteArray current;
    bool quoted = false;
    for (char c : rawValue) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted) {
            out.append(current);
            current.clear();
        } else
            current.append(c);
    }
    out.append(current);
    return out;
}

// Only the first parameter with that name counts, and only its first value.
std::optional<QByteArray> ContentLine::param(const char *wanted) const
{
    for (const Param &p : params)
        if (p.name == wanted)
            return p.values().value(0);
    return std::nullopt;
}

std::optional<ParsedContent> parseContent(const QByteArray &raw, QString *error)
{
    // error may be null; the text is then dropped.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    ParsedContent content;
    content.raw = raw;
    const qsizetype firstNewline = raw.indexOf('\n');
    // The first line's ending decides: CRLF when it ends in \r\n, LF when it ends in a bare \n. A
    // file without any newline gets CRLF, and a newline at offset 0 counts as LF.
    content.eol = (firstNewline > 0 && raw[firstNewline - 1] == '\r') || firstNewline < 0 ? "\r\n" : "\n";

    // Unfold physical lines into logical ones, remembering each one's byte range.
    struct Logical { int begin; int end; QByteArray text; };
    QList<Logical> logical;
    // A leading byte order mark is in no line's range, so apply() copies it through unchanged.
    qsizetype pos = raw.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (pos < raw.size()) {
        qsizetype nl = raw.indexOf('\n', pos);
        const qsizetype next = nl < 0 ? raw.size() : nl + 1;
        qsizetype contentEnd = nl < 0 ? raw.size() : nl;
        // The range (up to next) includes the line ending; the text excludes it, including a
        // trailing \r.
        if (contentEnd > pos && raw[contentEnd - 1] == '\r')
            --contentEnd;
        const char first = contentEnd > pos ? raw[pos] : '\0';
        // Only the one leading space or tab of a continuation is dropped. Such a line before any
        // content line starts a line of its own, and splitLine then rejects it.
        if ((first == ' ' || first == '\t') && !logical.isEmpty()) {
            logical.last().text.append(raw.constData() + pos + 1, contentEnd - pos - 1);
            logical.last().end = int(next);
        } else if (contentEnd > pos) {
            logical.append({int(pos), int(next), raw.mid(pos, contentEnd - pos)});
        }
        pos = next;
    }

    // UTF-8 is checked on the unfolded line: a writer may fold inside a multi-byte character. A line that is not
    // UTF-8 is taken as Latin-1 (every byte is a character there) and the file is read again in UTF-8; the folds are
    // ASCII and stay where they were.
    if (!std::all_of(logical.cbegin(), logical.cend(), [](const Logical &l) { return isValidUtf8(l.text); })) {
        // Only the failing lines change: each one's whole range, folds included, is decoded as
        // Latin-1 and re-encoded as UTF-8, and the bytes around them are copied as they are. The
        // ranges of the second parse refer to these converted bytes, not to the original file.
        QByteArray utf8;
        utf8.reserve(raw.size() + raw.size() / 8);
        qsizetype copied = 0;
        for (const Logical &l : std::as_const(logical)) {
            if (isValidUtf8(l.text))
                continue;
            utf8.append(raw.constData() + copied, l.begin - copied);
            // With its folds the line is no UTF-8 either: the folds are ASCII, outside any character.
            utf8.append(decodeText(QByteArrayView(raw).sliced(l.begin, l.end - l.begin)).toUtf8());
            copied = l.end;
        }
        utf8.append(raw.constData() + copied, raw.size() - copied);
        auto reread = parseContent(utf8, error);
        if (reread)
            reread->readAsLatin1 = true;
        return reread;
    }

    // Indices of the open components, innermost last; each property goes to the innermost one.
    QList<int> stack;
    for (const Logical &l : logical) {
        ContentLine line;
        line.begin = l.begin;
        line.end = l.end;
        if (!splitLine(l.text, line))
            return fail(QStringLiteral("line %1 is not a content line").arg(content.lines.size() + 1));
        const int index = int(content.lines.size());
        content.lines.append(line);
        if (line.name == "BEGIN") {
            Component c;
            c.name = line.value.trimmed().toUpper();
            c.parent = stack.isEmpty() ? -1 : stack.last();
            c.beginLine = index;
            // Together with the check below, this makes component 0 the VCALENDAR in every
            // successful parse.
            if (c.parent < 0 && !content.components.isEmpty())
                return fail(QStringLiteral("more than one object at the top"));
            if (c.parent < 0 && c.name != "VCALENDAR")
                return fail(QStringLiteral("no VCALENDAR"));
            const int ci = int(content.components.size());
            content.components.append(c);
            if (c.parent >= 0)
                content.components[c.parent].children.append(ci);
            stack.append(ci);
        } else if (line.name == "END") {
            // Names are trimmed and upper-cased on both sides, so END:vtodo closes BEGIN:VTODO.
            if (stack.isEmpty() || content.components[stack.last()].name != line.value.trimmed().toUpper())
                return fail(QStringLiteral("END:%1 does not match").arg(QString::fromUtf8(line.value)));
            content.components[stack.last()].endLine = index;
            stack.removeLast();
        } else {
            if (stack.isEmpty())
                return fail(QStringLiteral("a property outside the VCALENDAR"));
            content.components[stack.last()].properties.append(index);
        }
    }
    if (!stack.isEmpty())
        return fail(QStringLiteral("BEGIN:%1 is not closed").arg(QString::fromUtf8(content.components[stack.last()].name)));
    if (content.components.isEmpty())
        return fail(QStringLiteral("no VCALENDAR"));
    for (int child : content.components[0].children) {
        const Component &c = content.components[child];
        if (c.name != "VTODO")
            continue;
        const bool isException = std::any_of(c.properties.begin(), c.properties.end(), [&](int li) {
            return content.lines[li].name == "RECURRENCE-ID";
        });
        if (!isException) {
            content.todo = child;
            break;
        }
        if (content.todo < 0)
            content.todo = child;
    }
    return content;
}

// When the master has no UID, another VTODO counts as a separate item only when it has a UID. UIDs
// are compared as raw bytes, using the first UID line of each component.
bool holdsSeveralItems(const ParsedContent &c)
{
    if (c.todo < 0)
        return false;
    const auto uidOf = [&c](int component) -> std::optional<QByteArray> {
        for (int li : c.components[component].properties)
            if (c.lines[li].name == "UID")
                return c.lines[li].value;
        return std::nullopt;
    };
    const std::optional<QByteArray> uid = uidOf(c.todo);
    const QList<int> &children = c.components[0].children;
    return std::any_of(children.cbegin(), children.cend(), [&](int child) {
        return child != c.todo && c.components[child].name == "VTODO" && uidOf(child) != uid;
    });
}

// A backslash keeps the character after it, except n or N, which becomes a newline; a lone
// trailing backslash is kept. Example: a\;b\nc gives a;b, a newline, then c.
QString unescapeText(const QByteArray &value)
{
    if (!value.contains('\\'))
        return QString::fromUtf8(value);
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            const char e = value[++i];
            out.append(e == 'n' || e == 'N' ? '\n' : e);
        } else {
            out.append(c);
        }
    }
    return QString::fromUtf8(out);
}

// An escaped character is stepped over, so an escaped comma does not split. A part is emitted at
// each comma and when i reaches the size, so an empty value gives one empty string and a trailing
// comma adds an empty last part.
QStringList splitTextList(const QByteArray &value)
{
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] == '\\') {
            ++i;
            continue;
        }
        if (i == value.size() || value[i] == ',') {
            out.append(unescapeText(value.mid(start, i - start)));
            start = i + 1;
        }
    }
    return out;
}

// A quoted value cannot contain double quotes, so they become apostrophes there. A value without :
// ; or , is returned unchanged, including any quotes in it.
QByteArray quoteParam(const QByteArray &value)
{
    if (value.contains(':') || value.contains(';') || value.contains(','))
        return '"' + QByteArray(value).replace('"', '\'') + '"';
    return value;
}

// Parameter raw values are written as given, so they must already be quoted where needed. The
// first physical line holds at most 75 bytes and each later one 74 plus the leading space.
// Example: an 80-byte ASCII line gives 75 bytes, eol, a space and 5 bytes, then eol.
QByteArray formLine(const QByteArray &name, const QList<Param> &params, const QByteArray &value,
                    const QByteArray &eol)
{
    QByteArray line = name;
    for (const Param &p : params)
        line += ';' + p.name + '=' + p.rawValue;
    line += ':' + value;
    QByteArray out;
    qsizetype pos = 0;
    int limit = 75;
    while (line.size() - pos > limit) {
        qsizetype cut = pos + limit;
        // A cut on a UTF-8 continuation byte moves back to the start of that character, so the
        // line comes out shorter.
        while (cut > pos && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out += line.mid(pos, cut - pos) + eol + ' ';
        pos = cut;
        limit = 74;
    }
    out += line.mid(pos) + eol;
    return out;
}

// Every change is an edit over the original byte ranges and takes effect only in apply(). With no
// indices and an empty replacement, nothing is recorded.
void ContentEditor::replaceLines(const QList<int> &lineIndices, const QByteArray &replacement)
{
    if (lineIndices.isEmpty()) {
        if (!replacement.isEmpty())
            insertAt(todoPropertyInsertPoint(), replacement);
        return;
    }
    const ContentLine &first = m_content.line(lineIndices.first());
    replaceRange(first.begin, first.end, replacement);
    for (qsizetype i = 1; i < lineIndices.size(); ++i) {
        const ContentLine &l = m_content.line(lineIndices[i]);
        removeRange(l.begin, l.end);
    }
}

void ContentEditor::removeRange(int begin, int end)
{
    replaceRange(begin, end, {});
}

void ContentEditor::replaceRange(int begin, int end, const QByteArray &replacement)
{
    // sequence is the request order, which apply() uses to break ties.
    m_edits.append({begin, end, replacement, int(m_edits.size())});
}

void ContentEditor::insertAt(int position, const QByteArray &text)
{
    m_edits.append({position, position, text, int(m_edits.size())});
}

int ContentEditor::todoPropertyInsertPoint() const
{
    const Component &todo = m_content.components[m_content.todo];
    if (!todo.children.isEmpty())
        return m_content.beginOf(todo.children.first());
    return m_content.line(todo.endLine).begin;
}

// Edits are sorted by start. The raw bytes are copied up to each edit, then its text is appended,
// and copying resumes at its end. Example: inserting X at 10 and replacing 10 to 20 by Y gives
// raw[0,10), X, Y, raw[20,end).
QByteArray ContentEditor::apply() const
{
    QList<Edit> edits = m_edits;
    std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) {
        if (a.begin != b.begin)
            return a.begin < b.begin;
        // At one place, insertions come before a replacement, each in the order they were asked for.
        const bool aInsert = a.begin == a.end, bInsert = b.begin == b.end;
        if (aInsert != bInsert)
            return aInsert;
        return a.sequence < b.sequence;
    });
    QByteArray out;
    out.reserve(m_content.raw.size() + 512);
    int pos = 0;
    for (const Edit &e : edits) {
        if (e.begin < pos)
            continue;   // overlapping edits never happen by construction; a second one is dropped
        out.append(m_content.raw.constData() + pos, e.begin - pos);
        out.append(e.text);
        pos = e.end;
    }
    out.append(m_content.raw.constData() + pos, m_content.raw.size() - pos);
    return out;
}

} // namespace nvl::calendarstore
