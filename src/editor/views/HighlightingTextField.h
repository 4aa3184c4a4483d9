#pragma once

#include "editor/EditorInput.h"
#include "editor/HighlightedText.h"

#include <QPlainTextEdit>

#include <functional>

class CompletionPopup;
class QTextBlock;
class TextHighlighter;

// The editor's plain-text input: it colours the ranges its owner gives, shows a placeholder while empty, grows
// from one line to `maximumLines`, and decides Return, Tab and Escape itself so a key never acts twice. Text that
// arrives as input-method commits is handled like typed keys (both end in `textEdited`).
//
// A field that holds long text (the notes) keeps each paragraph longer than `pieceLength` as several blocks, the
// ones after the first marked as going on with it: the text widget lays out only the blocks it shows and, after a
// key, only the block it changed, where one paragraph of a megabyte would be laid out whole each time. The marks
// make no line breaks in text(), in what is copied, or when Backspace or Delete meets them. Such a field tells each
// change as the part of the text it changed (textReplaced), so a key costs what its block costs, not the whole text.
class HighlightingTextField : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit HighlightingTextField(QWidget *parent = nullptr);
    ~HighlightingTextField() override;

    static constexpr qsizetype pieceLength = 2000;
    // Whether a block of a field holding long text goes on with the one before: no line break stands between them.
    static bool goesOn(const QTextBlock &block);

    void setAllowsLineBreaks(bool allows) { m_allowsLineBreaks = allows; }
    // Long paragraphs in pieces (a field without highlights: the colours' ranges count plain characters).
    void setHoldsLongText(bool holds);
    void setMaximumLines(int lines);
    // Completions for the word before the caret; none when not set.
    void setCompletionSource(std::function<QStringList(const QString &text, qsizetype caret)> source);

    QString text() const;
    // Replaces the text unless the user is typing in the field (then the field's own text stands).
    void setText(const QString &text);
    // Replaces the text also while the field has the focus (a value that came from the file), keeping the caret.
    void replaceText(const QString &text);
    void setHighlights(const QList<HighlightedText> &highlights);
    const QList<HighlightedText> &highlights() const { return m_highlights; }

    bool isCompletionShown() const;
    QStringList shownCompletions() const;
    // Puts the caret at the end and takes the keyboard focus.
    void focusAtEnd();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // What the user changed: the whole text, or in a field holding long text the part that changed, where the
    // `removed` characters at `position` became `inserted`.
    void textEdited(const QString &text);
    void textReplaced(qsizetype position, qsizetype removed, const QString &inserted);
    void submitted();
    void focusMoveRequested(editorinput::FocusDirection direction);
    void cancelRequested();
    void focusedIn();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    void handleContentsChange(int position, int removed, int added);
    // Where a position of the document falls in text(), and the length of text(), without reading the text.
    struct TextPlace
    {
        qsizetype at = 0;
        qsizetype textLength = 0;
    };
    TextPlace placeInText(int position) const;
    void recountMarks();
    // Keeps the kind of break before the block a change starts in: the change did not touch it.
    void keepBreakBefore(int position);
    // Tells the part of a long text that a change of the document wrote.
    void reportReplacement(int position, int added);
    // The text between two positions of the document, the marks between pieces left out.
    QString textBetween(int from, int to) const;
    // Inserts text at the cursor, a long paragraph in pieces.
    void insertPieces(QTextCursor &cursor, const QString &text);
    void setTextInPieces(const QString &text);
    // Backspace or Delete over the mark between two pieces removes the character beyond it; false for other keys.
    bool deleteAcrossPieces(QKeyEvent *event);
    void offerCompletions();
    void insertCompletion(const QString &completion);
    void updateHeight();

    QString m_lastText;
    bool m_allowsLineBreaks = false;
    bool m_holdsLongText = false;
    bool m_hasPieces = false;   // some block was made to go on with the one before
    // Where the separators before blocks that go on stand in the document, in order; until a change is told, as they
    // stood before it.
    QList<int> m_marks;
    qsizetype m_textLength = 0; // of text(), in a field holding long text
    int m_maximumLines = 3;
    bool m_settingText = false;
    bool m_lastChangeDeleted = false;
    bool m_completing = false;
    QList<HighlightedText> m_highlights;
    TextHighlighter *m_highlighter = nullptr; // made with the first colours
    CompletionPopup *m_completions;
    std::function<QStringList(const QString &, qsizetype)> m_completionSource;
};
