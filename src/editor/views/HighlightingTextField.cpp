#include "editor/views/HighlightingTextField.h"

#include "editor/views/CompletionPopup.h"
#include "editor/views/EditorStyle.h"

#include <QKeyEvent>
#include <QMimeData>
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

HighlightingTextField::HighlightingTextField(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_highlighter(new TextHighlighter(document(), m_highlights))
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

void HighlightingTextField::replaceText(const QString &text)
{
    if (text == toPlainText())
        return;
    const QTextCursor old = textCursor();
    const int length = int(text.size());
    const int position = qMin(old.position(), length);
    const int anchor = qMin(old.anchor(), length);
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
    m_lastText = text;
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

void HighlightingTextField::handleContentsChange(int, int removed, int added)
{
    // Colouring also reports a change of the contents: only a change of the text counts.
    QString text = toPlainText();
    if (m_settingText || text == m_lastText)
        return;
    m_lastText = std::move(text);
    m_lastChangeDeleted = removed > 0 && added == 0;
    Q_EMIT textEdited(m_lastText);
    if (m_lastChangeDeleted || m_completing)
        m_completions->hide();
    else
        offerCompletions();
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
    // Tab and Shift-Tab are the field's to decide, not the focus chain's.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QPlainTextEdit::event(event);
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
    case KeyAction::insertLineBreak:
        event->accept();
        textCursor().insertBlock();
        return;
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
    const QString text = source->text();
    textCursor().insertText(m_allowsLineBreaks ? text : editorinput::singleParagraph(text));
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
