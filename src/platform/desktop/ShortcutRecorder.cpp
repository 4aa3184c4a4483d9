/*
 * Edits one named shortcut by writing each accepted key press straight to GlobalShortcuts and
 * redrawing the field from what is stored there, so the field shows the stored shortcut rather
 * than what was typed. Gaining focus pauses the global shortcuts and losing it resumes them. The
 * destructor resumes them when the recorder still has focus.
 */
#include "platform/desktop/ShortcutRecorder.h"

#include "platform/desktop/GlobalShortcuts.h"
#include "platform/desktop/ShortcutKeys.h"

#include <QKeyEvent>
#include <QLineEdit>

ShortcutRecorder::ShortcutRecorder(QString name, GlobalShortcuts &shortcuts, QWidget *parent)
    : QKeySequenceEdit(parent), m_name(std::move(name)), m_shortcuts(shortcuts)
{
    setClearButtonEnabled(true);
    showStored();
    // Keeps the field in step when the shortcut changes elsewhere, for example through reset.
    connect(&m_shortcuts, &GlobalShortcuts::shortcutChanged, this, [this](const QString &changed) {
        if (changed == m_name)
            showStored();
    });
    // The clear button empties the sequence without a key press.
    connect(this, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence &sequence) {
        // showStored blocks signals, so its own clearing never arrives here. The stored check
        // skips writing when nothing is set.
        if (sequence.isEmpty() && m_shortcuts.shortcut(m_name))
            m_shortcuts.setShortcut(m_name, std::nullopt);
    });
}

ShortcutRecorder::~ShortcutRecorder()
{
    // Resuming otherwise depends on focusOutEvent, so this covers a recorder destroyed while it
    // has focus.
    if (hasFocus())
        m_shortcuts.setPaused(false);
}

bool ShortcutRecorder::isAcceptable(QKeyCombination combination)
{
    const Qt::Key key = combination.key();
    const bool functionKey = key >= Qt::Key_F1 && key <= Qt::Key_F35;
    const bool commandModifier =
        combination.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Example: Shift+A fails because Shift is no command modifier, F5 alone passes, and Ctrl+F13
    // fails because F13 has no platform code.
    return (functionKey || commandModifier) && ShortcutKeys::platformKeyCode(key).has_value();
}

void ShortcutRecorder::setPrompt(const QString &prompt)
{
    m_prompt = prompt;
    showPrompt();
}

void ShortcutRecorder::showPrompt()
{
    setAccessibleName(m_prompt);
    if (auto *field = findChild<QLineEdit *>()) {
        field->setPlaceholderText(m_prompt);
        field->setAccessibleName(m_prompt);
    }
}

void ShortcutRecorder::keyPressEvent(QKeyEvent *event)
{
    const Qt::Key key = Qt::Key(event->key());
    // A modifier pressed alone is swallowed, so recording waits for the full combination.
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_unknown) {
        event->accept();
        return;
    }
    event->accept();
    const QKeyCombination combination = event->keyCombination();
    // The press never reaches the base editor, and showStored redraws the field from the store
    // whether or not the combination was taken.
    if (isAcceptable(combination))
        m_shortcuts.setShortcut(m_name, combination);
    showStored();
}

void ShortcutRecorder::focusInEvent(QFocusEvent *event)
{
    // Pausing releases the held keys before the recorder takes key presses, so the current
    // shortcut reaches the recorder.
    m_shortcuts.setPaused(true);
    QKeySequenceEdit::focusInEvent(event);
}

void ShortcutRecorder::focusOutEvent(QFocusEvent *event)
{
    QKeySequenceEdit::focusOutEvent(event);
    // Resuming only after the base handling lets the grabs return once recording has ended, and
    // showStored drops anything left unaccepted.
    m_shortcuts.setPaused(false);
    showStored();
}

void ShortcutRecorder::showStored()
{
    const QSignalBlocker blocker(this);
    const auto stored = m_shortcuts.shortcut(m_name);
    // The field keeps its text when given the sequence it has, though the names of its keys may have changed.
    setKeySequence(QKeySequence());
    setKeySequence(stored ? QKeySequence(*stored) : QKeySequence());
    // Setting a sequence puts the toolkit's own English prompt back.
    if (!m_prompt.isEmpty())
        showPrompt();
}
