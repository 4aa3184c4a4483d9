#include "editor/views/HighlightingTextField.h"

#include "data/TextUtilities.h"
#include "editor/views/CompletionPopup.h"
#include "editor/views/EditorStyle.h"
#include "editor/views/TabKey.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTimer>

// Colours the owner's ranges; a highlighter leaves the undo stack alone.
class TextHighlighter : public QSyntaxHighlighter
{
public:
    TextHighlighter(QTextDocument *document, const QList<HighlightedText> &highlights)
        : QSyntaxHighlighter(document), m_highlights(highlights)
    {
    }

protected:
    void highlightBlock(const QString &text) override
    {
        const qsizetype blockStart = currentBlock().position();
        const qsizetype length = document()->characterCount() - 1;
        for (const HighlightedText &h : m_highlights) {
            if (h.range.length <= 0 || h.range.location < 0 || h.range.end() > length)
                continue;
            const qsizetype from = qMax(h.range.location, blockStart);
            const qsizetype to = qMin(h.range.end(), blockStart + text.size());
            if (from >= to)
                continue;
            QTextCharFormat format;
            format.setForeground(h.color);
            setFormat(int(from - blockStart), int(to - from), format);
        }
    }

private:
    const QList<HighlightedText> &m_highlights;
};

namespace {

// Marks a block that goes on with the paragraph of the block before it.
constexpr int goesOnProperty = QTextFormat::UserProperty + 1;

QTextBlockFormat pieceFormat(QTextBlockFormat format, bool goesOnBefore)
{
    if (goesOnBefore)
        format.setProperty(goesOnProperty, true);
    else
        format.clearProperty(goesOnProperty);
    return format;
}

} // namespace

bool HighlightingTextField::goesOn(const QTextBlock &block)
{
    return block.isValid() && block.blockFormat().boolProperty(goesOnProperty);
}

HighlightingTextField::HighlightingTextField(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_completions(new CompletionPopup(this))
{
    setTabChangesFocus(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editorstyle::useThinScrollBar(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(2);
    viewport()->setAutoFillBackground(false);
    setBackgroundVisible(false);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);

    connect(m_completions, &CompletionPopup::chosen, this, &HighlightingTextField::insertCompletion);

    connect(document(), &QTextDocument::contentsChange, this, &HighlightingTextField::handleContentsChange);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &HighlightingTextField::updateHeight);
    // A paragraph is broken into lines only once it is drawn at the field's width; the line count found then comes
    // back through the scroll bar's range, not as a change of the document's size.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &HighlightingTextField::updateHeight);
    updateHeight();
}

HighlightingTextField::~HighlightingTextField() = default;

void HighlightingTextField::setHoldsLongText(bool holds)
{
    m_holdsLongText = holds;
    m_textLength = holds ? text().size() : 0;
    recountMarks();
}

void HighlightingTextField::setMaximumLines(int lines)
{
    m_maximumLines = qMax(1, lines);
    updateHeight();
}

void HighlightingTextField::setCompletionSource(std::function<QStringList(const QString &, qsizetype)> source)
{
    m_completionSource = std::move(source);
}

void HighlightingTextField::setText(const QString &text)
{
    if (!hasFocus())
        replaceText(text);
}

QString HighlightingTextField::text() const
{
    if (!m_holdsLongText)
        return toPlainText();
    // The characters as they stand (plain text would turn no-break spaces into spaces): blocks are separated by
    // paragraph separators, each a line break unless its block goes on with the one before, and the lines inside a
    // piece by line separators.
    QString raw = document()->toRawText();
    raw.replace(QChar::LineSeparator, u'\n');
    if (!m_hasPieces)
        return raw.replace(QChar::ParagraphSeparator, u'\n');
    QString result;
    result.reserve(raw.size());
    qsizetype copied = 0;
    for (QTextBlock block = document()->begin().next(); block.isValid(); block = block.next()) {
        const qsizetype separator = block.position() - 1;
        result += QStringView(raw).sliced(copied, separator - copied);
        if (!goesOn(block))
            result += u'\n';
        copied = separator + 1;
    }
    result += QStringView(raw).sliced(copied);
    return result;
}

QString HighlightingTextField::textBetween(int from, int to) const
{
    QString result;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from && !goesOn(block))
            result += u'\n';
        const int start = std::max(from - block.position(), 0);
        const int end = std::min(to - block.position(), block.length() - 1);
        if (end > start)
            result += QStringView(block.text()).sliced(start, end - start);
    }
    return result.replace(QChar::LineSeparator, u'\n');
}

namespace {

// The line breaks a text cursor starts blocks at, all as line feeds.
QString withLineFeeds(const QString &text)
{
    QString lines = text;
    lines.replace(u"\r\n"_qs, u"\n"_qs);
    for (QChar &c : lines) {
        if (c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xfdd0) || c == QChar(0xfdd1))
            c = u'\n';
    }
    return lines;
}

QString pieceText(const editorinput::TextPiece &piece)
{
    return QString(piece.text).replace(u'\n', QChar::LineSeparator);
}

} // namespace

void HighlightingTextField::insertPieces(QTextCursor &cursor, const QString &text)
{
    cursor.beginEditBlock();
    const QList<editorinput::TextPiece> pieces = editorinput::textPieces(withLineFeeds(text), pieceLength);
    // The text of the block around the cursor is not made longer than a piece either: a mark stands between.
    const qsizetype after = cursor.block().length() - 1 - cursor.positionInBlock();
    const auto mark = [this, &cursor] {
        cursor.insertBlock(pieceFormat(cursor.blockFormat(), true));
        m_hasPieces = true;
    };
    if (cursor.positionInBlock() > 0 && cursor.positionInBlock() + pieces.first().text.size() > pieceLength)
        mark();
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            cursor.insertBlock(pieceFormat(cursor.blockFormat(), pieces[i].goesOn));
        m_hasPieces = m_hasPieces || pieces[i].goesOn;
        cursor.insertText(pieceText(pieces[i]));
    }
    if (after > 0 && cursor.positionInBlock() + after > pieceLength) {
        mark();
        cursor.movePosition(QTextCursor::PreviousCharacter);
    }
    cursor.endEditBlock();
}

void HighlightingTextField::setTextInPieces(const QString &text)
{
    const QList<editorinput::TextPiece> pieces = editorinput::textPieces(withLineFeeds(text), pieceLength);
    QString blocks;
    blocks.reserve(text.size());
    QList<int> goingOn;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            blocks += u'\n';
        if (pieces[i].goesOn)
            goingOn << int(i);
        blocks += pieceText(pieces[i]);
    }
    m_hasPieces = !goingOn.isEmpty();
    setPlainText(blocks);
    if (goingOn.isEmpty())
        return;
    // As setPlainText does: the text from the file is not an edit to undo.
    document()->setUndoRedoEnabled(false);
    for (const int number : std::as_const(goingOn)) {
        QTextCursor cursor(document()->findBlockByNumber(number));
        cursor.setBlockFormat(pieceFormat(cursor.blockFormat(), true));
    }
    document()->setUndoRedoEnabled(true);
}

void HighlightingTextField::replaceText(const QString &text)
{
    if (text == this->text())
        return;
    // Read now: a cursor follows the edits that come.
    const int oldPosition = textCursor().position();
    const int oldAnchor = textCursor().anchor();
    m_settingText = true;
    if (m_holdsLongText)
        setTextInPieces(text);
    else
        setPlainText(text);
    m_settingText = false;
    if (m_holdsLongText) {
        recountMarks();
        m_textLength = placeInText(0).textLength;
    } else {
        m_lastText = this->text();
    }
    const int length = document()->characterCount() - 1;
    const int position = qMin(oldPosition, length);
    const int anchor = qMin(oldAnchor, length);
    QTextCursor cursor(document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void HighlightingTextField::setHighlights(const QList<HighlightedText> &highlights)
{
    if (highlights == m_highlights)
        return;
    m_highlights = highlights;
    // A field that is never coloured (the notes) needs no pass over its text for colours.
    if (!m_highlighter)
        m_highlighter = new TextHighlighter(document(), m_highlights);
    m_highlighter->rehighlight();
}

bool HighlightingTextField::isCompletionShown() const
{
    return m_completions->isShown();
}

QStringList HighlightingTextField::shownCompletions() const
{
    return m_completions->completions();
}

void HighlightingTextField::focusAtEnd()
{
    moveCursor(QTextCursor::End);
    setFocus(Qt::OtherFocusReason);
}

void HighlightingTextField::handleContentsChange(int position, int removed, int added)
{
    if (m_settingText)
        return;
    if (m_holdsLongText) {
        keepBreakBefore(position);
        recountMarks();
        reportReplacement(position, added);
        return;
    }
    // Colouring also reports a change of the contents: only a change of the text counts.
    QString text = this->text();
    if (text == m_lastText)
        return;
    m_lastText = std::move(text);
    m_lastChangeDeleted = removed > 0 && added == 0;
    Q_EMIT textEdited(m_lastText);
    if (m_lastChangeDeleted || m_completing)
        m_completions->hide();
    else
        offerCompletions();
}

HighlightingTextField::TextPlace HighlightingTextField::placeInText(int position) const
{
    // Each mark counts for nothing.
    const qsizetype before = std::lower_bound(m_marks.cbegin(), m_marks.cend(), position) - m_marks.cbegin();
    return {position - before, document()->characterCount() - 1 - m_marks.size()};
}

void HighlightingTextField::recountMarks()
{
    m_marks.clear();
    if (!m_hasPieces)
        return;
    for (QTextBlock block = document()->begin().next(); block.isValid(); block = block.next()) {
        if (goesOn(block))
            m_marks.append(block.position() - 1);
    }
}

void HighlightingTextField::keepBreakBefore(int position)
{
    if (!m_hasPieces)
        return;
    // Blocks that a removal joins may be left with the format of the last of them (they are when the removal starts
    // where a block starts), and the separator before them, which the change left alone, would turn from a mark into
    // a line break or back. It gets its kind back in the same undo step as the change, so undo and redo find it right.
    const QTextBlock block = document()->findBlock(position);
    const bool wasMark =
        block.position() > 0 && std::binary_search(m_marks.cbegin(), m_marks.cend(), block.position() - 1);
    if (goesOn(block) == wasMark)
        return;
    const QScopedValueRollback<bool> own(m_settingText, true);
    QTextCursor cursor(block);
    cursor.joinPreviousEditBlock();
    cursor.setBlockFormat(pieceFormat(block.blockFormat(), wasMark));
    cursor.endEditBlock();
}

void HighlightingTextField::reportReplacement(int position, int added)
{
    // Only what the change wrote is read: the text before it is as it was, and the text after it only moved. A mark
    // comes and goes only with the separator it stands on (keepBreakBefore sees to the one before the change), so
    // the change holds every separator that turned from a line break into nothing or back.
    const int to = std::min(position + added, document()->characterCount() - 1);
    const QString inserted = textBetween(position, to);
    const TextPlace place = placeInText(position);
    const qsizetype removed = m_textLength - (place.textLength - inserted.size());
    const qsizetype oldLength = std::exchange(m_textLength, place.textLength);
    if (removed < 0 || place.at + removed > oldLength) {
        // Cannot happen while every change of the document comes through here; the whole text is always right.
        Q_EMIT textReplaced(0, oldLength, text());
        return;
    }
    Q_EMIT textReplaced(place.at, removed, inserted);
}

void HighlightingTextField::offerCompletions()
{
    if (!m_completionSource || !hasFocus())
        return;
    m_completions->show(m_completionSource(toPlainText(), textCursor().position()));
}

void HighlightingTextField::insertCompletion(const QString &completion)
{
    const editorinput::PartialWord partial =
        editorinput::partialWordBefore(toPlainText(), textCursor().position());
    QTextCursor cursor = textCursor();
    cursor.setPosition(int(partial.location));
    cursor.setPosition(textCursor().position(), QTextCursor::KeepAnchor);
    m_completing = true;
    cursor.insertText(completion);
    m_completing = false;
    setTextCursor(cursor);
}

bool HighlightingTextField::event(QEvent *event)
{
    return takeTabKey(event, [this](QKeyEvent *key) { keyPressEvent(key); }) || QPlainTextEdit::event(event);
}

void HighlightingTextField::keyPressEvent(QKeyEvent *event)
{
    if (m_completions->takesKey(event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Q_EMIT cancelRequested();
        event->accept();
        return;
    }
    using editorinput::KeyAction;
    switch (editorinput::titleFieldKey(event->key(), event->modifiers(), m_allowsLineBreaks)) {
    case KeyAction::submit:
        event->accept();
        Q_EMIT submitted();
        return;
    case KeyAction::insertLineBreak: {
        event->accept();
        QTextCursor cursor = textCursor();
        cursor.insertBlock(pieceFormat(cursor.blockFormat(), false));
        setTextCursor(cursor);
        return;
    }
    case KeyAction::moveFocusForward:
        event->accept();
        Q_EMIT focusMoveRequested(editorinput::FocusDirection::forward);
        return;
    case KeyAction::moveFocusBackward:
        event->accept();
        Q_EMIT focusMoveRequested(editorinput::FocusDirection::backward);
        return;
    case KeyAction::swallow:
        event->accept();
        return;
    case KeyAction::passOn:
        break;
    }
    if (deleteAcrossPieces(event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void HighlightingTextField::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    if (m_completionSource)
        QTimer::singleShot(0, m_completions, &CompletionPopup::prepare);
    Q_EMIT focusedIn();
}

bool HighlightingTextField::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

void HighlightingTextField::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    const QString text = withoutNul(source->text());
    if (!m_holdsLongText) {
        textCursor().insertText(m_allowsLineBreaks ? text : editorinput::singleParagraph(text));
        return;
    }
    QTextCursor cursor = textCursor();
    insertPieces(cursor, m_allowsLineBreaks ? text : editorinput::singleParagraph(text));
    setTextCursor(cursor);
}

QMimeData *HighlightingTextField::createMimeDataFromSelection() const
{
    if (!m_holdsLongText)
        return QPlainTextEdit::createMimeDataFromSelection();
    const QTextCursor cursor = textCursor();
    auto *mime = new QMimeData;
    mime->setText(textBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return mime;
}

bool HighlightingTextField::deleteAcrossPieces(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = editorinput::relevantModifiers(event->modifiers());
    const bool backward = event->key() == Qt::Key_Backspace && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
    const bool forward = event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier;
    QTextCursor cursor = textCursor();
    if (!m_holdsLongText || cursor.hasSelection() || (!backward && !forward))
        return false;
    const auto atMark = [&cursor, backward] {
        return backward ? cursor.atBlockStart() && goesOn(cursor.block())
                        : cursor.atBlockEnd() && goesOn(cursor.block().next());
    };
    if (!atMark())
        return false;
    // The marks go first, each joining two pieces (the first one's mark stays), then the character beyond them.
    cursor.beginEditBlock();
    while (atMark()) {
        const QTextBlock first = backward ? cursor.block().previous() : cursor.block();
        const QTextBlockFormat kept = first.blockFormat();
        if (backward)
            cursor.deletePreviousChar();
        else
            cursor.deleteChar();
        cursor.setBlockFormat(kept);
    }
    if (backward)
        cursor.deletePreviousChar();
    else
        cursor.deleteChar();
    cursor.endEditBlock();
    setTextCursor(cursor);
    return true;
}

void HighlightingTextField::updateHeight()
{
    const QFontMetricsF metrics(font());
    const qreal line = metrics.lineSpacing();
    const qreal margins = 2 * document()->documentMargin() + 2 * frameWidth() + 2;
    const qreal used = qMax(document()->size().height() * line, line);
    const qreal height = qMin(used, m_maximumLines * line) + margins;
    if (qRound(height) != this->height())
        setFixedHeight(qRound(height));
}

QSize HighlightingTextField::sizeHint() const
{
    return {200, height()};
}

QSize HighlightingTextField::minimumSizeHint() const
{
    return {60, height()};
}
