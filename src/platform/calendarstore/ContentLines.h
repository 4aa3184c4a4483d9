#pragma once

// The iCalendar file as its lines: a reader that keeps every content line's place in the file's bytes, and an
// editor that replaces, removes or inserts whole lines and leaves every other byte as it was.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace nvl::calendarstore {

struct Param
{
    QByteArray name;      // upper case
    QByteArray rawValue;  // as written, quotes included
    QList<QByteArray> values() const;   // unquoted, split at commas outside quotes
};

struct ContentLine
{
    int begin = 0;        // byte range of the physical lines in the file, line endings included
    int end = 0;
    QByteArray name;      // upper case
    QList<Param> params;
    QByteArray value;     // unfolded, as written
    std::optional<QByteArray> param(const char *name) const;   // first value, unquoted
};

struct Component
{
    QByteArray name;      // upper case, e.g. VTODO
    int parent = -1;      // index into ParsedContent::components
    int beginLine = 0;    // index of its BEGIN line
    int endLine = 0;      // index of its END line
    QList<int> properties;   // its own property lines (indices), in file order
    QList<int> children;     // its sub-components, in file order
};

struct ParsedContent
{
    QByteArray raw;
    QByteArray eol = "\r\n";   // the file's line ending, kept for every line written
    QList<ContentLine> lines;
    QList<Component> components;
    int todo = -1;             // the master VTODO (no RECURRENCE-ID), -1 if none
    // Some line was not UTF-8 and was read as Latin-1: `raw` then holds the file in UTF-8, and so does a write.
    bool readAsLatin1 = false;

    const ContentLine &line(int index) const { return lines[index]; }
    // The byte range of a component, BEGIN to END lines included.
    int beginOf(int component) const { return lines[components[component].beginLine].begin; }
    int endOf(int component) const { return lines[components[component].endLine].end; }
};

// Reads the structure; an error text when the bytes are not an iCalendar object (a line that is not a content line,
// BEGIN and END that do not match, no VCALENDAR). A line that is not UTF-8 is read as Latin-1, the encoding older
// writers used; the others stay UTF-8.
std::optional<ParsedContent> parseContent(const QByteArray &raw, QString *error);

// Text as older writers meant it: the bytes as UTF-8 when they are valid UTF-8, else as Latin-1 (every byte is a
// character there).
QString decodeText(QByteArrayView bytes);

// Whether the file holds more than one item: a VTODO beside the main one without the main one's UID (components that
// override single occurrences share it).
bool holdsSeveralItems(const ParsedContent &content);

// TEXT value as written, unescaped (no trimming).
QString unescapeText(const QByteArray &value);
// A list value split at commas that are not escaped, each part unescaped.
QStringList splitTextList(const QByteArray &value);

// One content line with the file's line ending, folded at 75 octets without splitting a UTF-8 sequence.
QByteArray formLine(const QByteArray &name, const QList<Param> &params, const QByteArray &value,
                    const QByteArray &eol);
// A parameter value quoted when it must be.
QByteArray quoteParam(const QByteArray &value);

// Byte edits over a parsed file, applied all at once.
class ContentEditor
{
public:
    explicit ContentEditor(const ParsedContent &content) : m_content(content) {}

    // Replaces the lines with `lineIndices` by `replacement` (written where the first of them was); with no such
    // lines, inserts the replacement among the VTODO's properties (before its first sub-component).
    void replaceLines(const QList<int> &lineIndices, const QByteArray &replacement);
    void removeRange(int begin, int end);
    void replaceRange(int begin, int end, const QByteArray &replacement);
    void insertAt(int position, const QByteArray &text);
    int todoPropertyInsertPoint() const;
    int todoEndPoint() const { return m_content.line(m_content.components[m_content.todo].endLine).begin; }

    QByteArray apply() const;

private:
    struct Edit { int begin; int end; QByteArray text; int sequence; };
    const ParsedContent &m_content;
    QList<Edit> m_edits;
};

} // namespace nvl::calendarstore
