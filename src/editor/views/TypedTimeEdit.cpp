#include "editor/views/TypedTimeEdit.h"

#include "editor/EditorInput.h"
#include "editor/TypedTime.h"

#include <QKeyEvent>
#include <QLineEdit>

TypedTimeEdit::TypedTimeEdit(QWidget *parent) : QTimeEdit(parent) {}

QValidator::State TypedTimeEdit::validate(QString &input, int &pos) const
{
    // While a whole time is typed the text is the user's; it is read when typing ends.
    if (m_typing)
        return QValidator::Intermediate;
    return QTimeEdit::validate(input, pos);
}

bool TypedTimeEdit::event(QEvent *event)
{
    if (m_typing) {
        // Tab leaves the field as usual, but the time typed is set first; one that cannot be read keeps the focus.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !finishTyping())
                return true;
        }
        // The wheel steps from the time typed.
        if (event->type() == QEvent::Wheel)
            finishTyping();
    }
    return QTimeEdit::event(event);
}

void TypedTimeEdit::keyPressEvent(QKeyEvent *event)
{
    QLineEdit *line = lineEdit();
    const Qt::KeyboardModifiers modifiers = editorinput::relevantModifiers(event->modifiers());
    const bool printable = !event->text().isEmpty() && event->text().at(0).isPrint()
                           && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (!m_typing && printable && (line->text().isEmpty() || line->selectedText() == line->text())) {
        // The section editing of the base class would keep the hour and put the minutes into it.
        m_typing = true;
        const QSignalBlocker quiet(line);
        line->setText(QString());
    }
    if (!m_typing) {
        QTimeEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A time that was read goes on to the form as Return on the field always did; one that was not stays here.
        if (finishTyping())
            QTimeEdit::keyPressEvent(event);
        else
            event->accept();
        return;
    case Qt::Key_Escape:
        m_typing = false;
        showTime();
        QTimeEdit::keyPressEvent(event);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (finishTyping())
            QTimeEdit::keyPressEvent(event);
        return;
    default:
        // Everything else edits the typed text as in a plain line. The base class would read every change as a
        // time at once, and write its own time back; it hears of the text only when typing ends. Handed to the
        // line directly: a key it leaves (Shift pressed alone) would otherwise come back here through its parent.
        const QSignalBlocker quiet(line);
        static_cast<QObject *>(line)->event(event);
        return;
    }
}

void TypedTimeEdit::focusOutEvent(QFocusEvent *event)
{
    if (m_typing)
        finishTyping();
    QTimeEdit::focusOutEvent(event);
}

bool TypedTimeEdit::finishTyping()
{
    if (!m_typing)
        return true;
    m_typing = false;
    const QString typed = lineEdit()->text();
    if (typed.trimmed().isEmpty()) {
        showTime();
        return true;
    }
    const std::optional<QTime> read = typedtime::timeFromText(typed, {locale().amText(), locale().pmText()});
    if (read)
        setTime(*read);
    showTime();
    if (!read)
        Q_EMIT unreadableTimeTyped(typed);
    return read.has_value();
}

void TypedTimeEdit::showTime()
{
    // The time set may be the one the field held: its text is written again either way.
    lineEdit()->setText(textFromDateTime(dateTime()));
    selectAll();
}
