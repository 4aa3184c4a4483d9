/*
 * Pure functions that decide how the editor's fields treat keys and text: classifying keys for the
 * title and tags inputs, splitting typed tag text, finding the word before the caret and asking
 * the list or tag parser for completions, and cleaning or cutting text. None keeps state; callers
 * act on what they return.
 */
#include "editor/EditorInput.h"

#include "editor/CalendarParser.h"
#include "editor/TagParser.h"

#include <QTextBoundaryFinder>

namespace editorinput {

namespace {

bool isReturn(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isWordCharacter(QChar c)
{
    // Hyphens and underscores count as word characters, so a word like "to-do" is completed whole.
    return c.isLetterOrNumber() || c.isMark() || c == u'-' || c == u'_';
}

} // namespace

Qt::KeyboardModifiers relevantModifiers(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

KeyAction titleFieldKey(int key, Qt::KeyboardModifiers modifiers, bool allowsLineBreaks)
{
    const Qt::KeyboardModifiers m = relevantModifiers(modifiers);
    if (isReturn(key)) {
        if (m == Qt::NoModifier)
            return KeyAction::submit;
        if (m == Qt::ShiftModifier && allowsLineBreaks)
            return KeyAction::insertLineBreak;
        return KeyAction::swallow;
    }
    if (key == Qt::Key_Tab)
        return m == Qt::NoModifier ? KeyAction::moveFocusForward : KeyAction::swallow;
    if (key == Qt::Key_Backtab)
        return m == Qt::ShiftModifier ? KeyAction::moveFocusBackward : KeyAction::swallow;
    return KeyAction::passOn;
}

TagKeyAction tagFieldKey(int key, Qt::KeyboardModifiers modifiers, bool inputEmpty)
{
    const Qt::KeyboardModifiers m = relevantModifiers(modifiers);
    // Return ignores modifiers here, unlike Tab and Backtab below.
    if (isReturn(key))
        return inputEmpty ? TagKeyAction::submitForm : TagKeyAction::commit;
    if (key == Qt::Key_Tab && m == Qt::NoModifier)
        return inputEmpty ? TagKeyAction::moveFocusForward : TagKeyAction::commit;
    if (key == Qt::Key_Backtab && m == Qt::ShiftModifier)
        return inputEmpty ? TagKeyAction::moveFocusBackward : TagKeyAction::commit;
    if (key == Qt::Key_Backspace && inputEmpty)
        return TagKeyAction::removeLastTag;
    return TagKeyAction::passOn;
}

bool endsWithTagSeparator(const QString &text)
{
    return text.endsWith(u',') || text.endsWith(u' ');
}

QStringList tagNamesToCommit(const QString &text)
{
    QStringList names;
    QString piece;
    for (const QChar c : text) {
        // Commas and any white space split; runs of separators give no empty names, so " a,,b "
        // gives "a" and "b".
        if (c == u',' || c.isSpace()) {
            if (!piece.isEmpty())
                names.append(std::exchange(piece, {}));
        } else {
            piece.append(c);
        }
    }
    if (!piece.isEmpty())
        names.append(piece);
    return names;
}

PartialWord partialWordBefore(const QString &text, qsizetype caret)
{
    caret = qBound<qsizetype>(0, caret, text.size());
    qsizetype start = caret;
    while (start > 0 && isWordCharacter(text[start - 1]))
        --start;
    // location is the word's first index; an empty word has location equal to the clamped caret.
    return {start, text.sliced(start, caret - start)};
}

bool isListOrTagTrigger(QChar c)
{
    return CalendarParser::isInitialCharacter(c) || TagParser::isInitialCharacter(c);
}

bool isAutoCompleteTrigger(const QString &text, qsizetype location, bool (*isTrigger)(QChar))
{
    if (location < 1 || location > text.size() || !isTrigger(text[location - 1]))
        return false;
    // location is the index just after the trigger: in "x #a" with the word at 3, text[2] is '#'
    // and text[1] is a space, so it counts.
    return location == 1 || text[location - 2] == u' ';
}

QStringList completionsAt(const QString &text, qsizetype caret)
{
    const PartialWord partial = partialWordBefore(text, caret);
    // partialWordBefore stops at the first non-word character, which isAutoCompleteTrigger then
    // checks as the trigger.
    if (partial.word.isEmpty() || !isAutoCompleteTrigger(text, partial.location, &isListOrTagTrigger))
        return {};
    if (TagParser::isInitialCharacter(text[partial.location - 1]))
        return TagParser::shared().autoCompleteSuggestions(partial.word);
    return CalendarParser::shared().autoCompleteSuggestions(partial.word);
}

QString singleParagraph(const QString &text)
{
    QString result = text;
    // CRLF is replaced first so one Windows line break gives one space, not two.
    result.replace(u"\r\n"_qs, u" "_qs);
    for (QChar &c : result) {
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u' ';
    }
    return result;
}

QList<TextPiece> textPieces(const QString &text, qsizetype length)
{
    QList<TextPiece> pieces;
    bool goesOn = false;
    qsizetype start = 0;
    // Loops while the rest is longer than length; the final piece, at most length long, is
    // appended after the loop.
    while (text.size() - start > length) {
        const qsizetype half = start + length / 2;
        qsizetype cut = start + length;
        qsizetype at = cut;
        // Scans back from the cut to the middle for a line feed; the cut index itself may hold it,
        // since the piece before it still has exactly length characters.
        while (at >= half && text.at(at) != u'\n')
            --at;
        if (at >= half) {
            pieces.append({text.mid(start, at - start), goesOn});
            goesOn = false;
            // The line feed is dropped; the next piece starts after it with goesOn false.
            start = at + 1;
            continue;
        }
        // No line feed: looks for white space before the cut, which stays at the end of this
        // piece.
        at = cut - 1;
        while (at >= half && !text.at(at).isSpace())
            --at;
        if (at >= half) {
            cut = at + 1;
        } else {
            // Looking a little beyond the cut is enough to tell whether it falls inside a character.
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.constData() + start,
                                          std::min(text.size() - start, length + 64));
            // Positions here are relative to start. A cut inside a grapheme moves back to its
            // start; if that start is 0, one grapheme is longer than length and the hard cut at
            // length stays.
            graphemes.setPosition(length);
            if (!graphemes.isAtBoundary())
                graphemes.toPreviousBoundary();
            if (graphemes.position() > 0)
                cut = start + graphemes.position();
        }
        pieces.append({text.mid(start, cut - start), goesOn});
        goesOn = true;
        start = cut;
    }
    // A text no longer than length gives one piece; an empty text gives one empty piece.
    pieces.append({text.mid(start), goesOn});
    return pieces;
}

QString withoutControlCharacters(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // Carriage returns are control characters and are dropped, unlike tab and line feed.
        if (c.category() != QChar::Other_Control || c == u'\t' || c == u'\n')
            result.append(c);
    }
    return result;
}

} // namespace editorinput
