#include "popover/ReminderRowContext.h"

#include "app/StyleKit.h"
#include "data/UserPreferences.h"

ReminderRowContext::ReminderRowContext(CompletionController &completion, PopoverOpenState &popoverOpen,
                                       QObject *parent)
    : QObject(parent)
    , m_completion(completion)
    , m_popoverOpen(popoverOpen)
{
}

RowSettings ReminderRowContext::settings() const
{
    return {UserPreferences::shared().showNotesInReminderItem()};
}

void ReminderRowContext::setEditorOpen(const QString &key, bool open)
{
    if (isEditorOpen(key) == open)
        return;
    if (open)
        m_editorOpen.insert(key, true);
    else
        m_editorOpen.remove(key);
    m_popoverOpen.setValue(!m_editorOpen.isEmpty());
    Q_EMIT editorOpenChanged(key, open);
}

void ReminderRowContext::rowHovered(const ReminderItem &item, bool hovered)
{
    if (hovered) {
        m_hovered = item.rowKey();
    } else if (m_hovered == item.rowKey()) {
        // Leaving a row after entering another keeps the other one.
        m_hovered.clear();
    } else {
        return;
    }
    Q_EMIT hoverChanged(item, hovered);
}
