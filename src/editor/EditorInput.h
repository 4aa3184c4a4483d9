#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

#include <optional>

// The keyboard and text rules of the editor's text fields, as plain decisions the widgets follow.
namespace editorinput {

enum class FocusDirection { forward, backward };

// What a field does with a key that reaches it.
enum class KeyAction {
    passOn,          // the text widget edits as usual
    submit,          // save the form
    insertLineBreak, // a line feed goes into the text
    moveFocusForward,
    moveFocusBackward,
    swallow,         // nothing happens: the text stays as it is and no one else acts on the key
};

// Only Shift, Control, Alt and Meta count; keypad and group-switch flags are ignored.
Qt::KeyboardModifiers relevantModifiers(Qt::KeyboardModifiers modifiers);

// The title and notes fields: plain Return submits, Shift-Return breaks the line where breaks are allowed, any
// other Return does nothing; Tab and Shift-Tab (Qt's Backtab) move the focus only without other modifiers.
KeyAction titleFieldKey(int key, Qt::KeyboardModifiers modifiers, bool allowsLineBreaks);

// The tags input: Return, Tab and Shift-Tab commit typed text, or on the empty input save the form and move the
// focus; Backspace on the empty input removes the last tag.
enum class TagKeyAction { passOn, commit, submitForm, moveFocusForward, moveFocusBackward, removeLastTag };
TagKeyAction tagFieldKey(int key, Qt::KeyboardModifiers modifiers, bool inputEmpty);

// The text of the tags input becomes tags once it ends in a separator (a comma or a space). Pasted text can hold
// several names: every piece between separators is one tag ("home, work," gives "home" and "work").
bool endsWithTagSeparator(const QString &text);
QStringList tagNamesToCommit(const QString &text);

// The word being typed before the caret for completion, and the character just before it.
struct PartialWord
{
    qsizetype location = 0;
    QString word;
};
PartialWord partialWordBefore(const QString &text, qsizetype caret);
// Completion is offered after a trigger character that starts the text or follows a space.
bool isAutoCompleteTrigger(const QString &text, qsizetype location, bool (*isTrigger)(QChar));
bool isListOrTagTrigger(QChar c);
// The list parser's completions after "@" or "/", the tag parser's after "#"; nothing for an empty word or
// without a trigger.
QStringList completionsAt(const QString &text, qsizetype caret);

// A one-line field keeps one paragraph: line breaks of pasted text become spaces.
QString singleParagraph(const QString &text);
// A text cut into pieces of at most `length` characters, for a text field to hold as blocks of its own. A piece ends
// at a line break in its second half, which then stands between it and the next piece; else after white space in
// its second half, else between two characters, and the next piece goes on with the same line.
struct TextPiece
{
    QString text;
    bool goesOn = false;   // no line break before it: it goes on with the piece before
    friend bool operator==(const TextPiece &, const TextPiece &) = default;
};
QList<TextPiece> textPieces(const QString &text, qsizetype length);
// Control characters other than tab and line feed, which other programs may choke on, left out.
QString withoutControlCharacters(const QString &text);

} // namespace editorinput
