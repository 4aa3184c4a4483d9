/*
 * Tracks which row widget is hovered and which row keys have an editor open, and turns row
 * requests into signals. setEditorOpen keeps the popover-open flag true exactly while at least one
 * key is open. rowHovered signals only real changes of the hovered row.
 */
#include "popover/ReminderRowContext.h"

#include "app/StyleKit.h"
#include "data/RemindersService.h"
#include "data/UserPreferences.h"

ReminderRowContext::ReminderRowContext(RemindersService &service, CompletionController &completion,
                                       PopoverOpenState &popoverOpen, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_completion(completion)
    , m_popoverOpen(popoverOpen)
{
}

RowSettings ReminderRowContext::settings() const
{
    return {UserPreferences::shared().showNotesInReminderItem()};
}

EKReminderPtr ReminderRowContext::readAgain(const EKReminderPtr &reminder) const
{
    return m_service.readAgain(reminder).reminder;
}

void ReminderRowContext::setEditorOpen(const QString &key, bool open)
{
    // Setting the state a key already has returns early, so the flag and editorOpenChanged change
    // only on a real change. Closing a key that was never opened does nothing.
    if (isEditorOpen(key) == open)
        return;
    if (open)
        m_editorOpen.insert(key, true);
    else
        m_editorOpen.remove(key);
    m_popoverOpen.setValue(!m_editorOpen.isEmpty());
    Q_EMIT editorOpenChanged(key, open);
}

void ReminderRowContext::rowHovered(const ReminderItem &item, bool hovered, const QObject *row)
{
    if (hovered) {
        m_hoveredRow = row;
    } else if (m_hoveredRow == row) {
        // Leaving a row after entering another keeps the other one.
        m_hoveredRow = nullptr;
    } else {
        return;
    }
    Q_EMIT hoverChanged(item, hovered);
}
