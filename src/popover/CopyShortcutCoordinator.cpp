/*
 * Catches Ctrl+C in a key-down monitor that covers the whole program and runs the copy action of
 * the row under the pointer. Rows register and unregister themselves through rowEntered and
 * rowLeft. start() installs the monitor once. Each key-down goes through handleKeyDown: first the
 * chord test, then copyHovered. copyHovered steps back when no row is registered or when the
 * focused text widget has its own selection. The key is taken only when the row's action reports
 * that it copied.
 */
#include "popover/CopyShortcutCoordinator.h"

#include "platform/desktop/EventMonitors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
// X11's Lock (Caps Lock) bit of a key event's state.
constexpr quint32 x11LockMask = 0x2;
} // namespace

// The default selection test is the static focusedWidgetHasSelection; setFocusHasSelection can
// replace it.
CopyShortcutCoordinator::CopyShortcutCoordinator(QObject *parent)
    : QObject(parent), m_focusHasSelection(&CopyShortcutCoordinator::focusedWidgetHasSelection)
{
}

CopyShortcutCoordinator::~CopyShortcutCoordinator() = default;

void CopyShortcutCoordinator::start()
{
    // A second call returns here, so the program keeps a single monitor.
    if (m_monitor)
        return;
    // The monitor is parented to the coordinator, and the lambda hands back handleKeyDown's
    // answer: true when the key was taken.
    m_monitor = new LocalEventMonitor(
        LocalEventMonitor::Kind::KeyDown,
        [this](QEvent *event) { return handleKeyDown(*static_cast<QKeyEvent *>(event)); }, this);
}

void CopyShortcutCoordinator::rowEntered(const QString &reminderId, CopyAction action)
{
    // A new entry replaces any earlier registration without waiting for that row's leave.
    m_hoveredReminderId = reminderId;
    m_copyAction = std::move(action);
}

void CopyShortcutCoordinator::rowLeft(const QString &reminderId)
{
    // Enter A, enter B, then leave A: the stored id is B, so B stays registered.
    if (m_hoveredReminderId != reminderId)
        return;
    m_hoveredReminderId.reset();
    m_copyAction = {};
}

bool CopyShortcutCoordinator::isCopyChord(int key, Qt::KeyboardModifiers modifiers, quint32 nativeModifiers)
{
    // Only these four modifiers count, so extra flags such as the keypad flag do not matter.
    // Ctrl+Shift+C gives Ctrl|Shift, which is not Ctrl alone, so it is rejected.
    const Qt::KeyboardModifiers chord =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return key == Qt::Key_C && chord == Qt::ControlModifier && !(nativeModifiers & x11LockMask);
}

bool CopyShortcutCoordinator::handleKeyDown(const QKeyEvent &event)
{
    return isCopyChord(event.key(), event.modifiers(), event.nativeModifiers()) && copyHovered();
}

bool CopyShortcutCoordinator::copyHovered()
{
    if (!m_hoveredReminderId || !m_copyAction)
        return false;
    // With a null test, no selection check is made.
    if (m_focusHasSelection && m_focusHasSelection())
        return false;
    // Copy through a copy of the action: the row it belongs to may go away while it runs.
    const CopyAction action = m_copyAction;
    // Both notCopied and nothingToCopy give false, so the key goes on to the focused widget.
    return action() == CopyResult::copied;
}

// Only these three editor types are checked. Any other focused widget, or none at all, counts as
// having no selection.
bool CopyShortcutCoordinator::focusedWidgetHasSelection()
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *line = qobject_cast<QLineEdit *>(focus))
        return line->hasSelectedText();
    if (auto *text = qobject_cast<QTextEdit *>(focus))
        return text->textCursor().hasSelection();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        return plain->textCursor().hasSelection();
    return false;
}
