#pragma once

#include "data/ReminderItem.h"
#include "popover/CopyShortcutCoordinator.h"

#include <QObject>

class ContentView;
class RemindersService;
class ReminderMenuActions;

// What the popover's rows do beyond showing and completing: their menu (right click or the ellipsis), copying
// (the menu's Copy and Ctrl+C over the hovered row) and the filter panel of the toolbar. Made by the content view
// with the copy coordinator, and lives as long as it.
class PopoverRowActions : public QObject
{
    Q_OBJECT
public:
    PopoverRowActions(ContentView &content, RemindersService *service = nullptr);
    ~PopoverRowActions() override;

    CopyShortcutCoordinator &copyCoordinator() const { return *m_copy; }

    // The row's copy: nothing while an editor of a row is open or the reminder's completion waits; else the copy
    // text, with the row's notice of what happened.
    CopyShortcutCoordinator::CopyResult copyReminder(const ReminderItem &item);

private:
    void showMenu(const ReminderItem &item, const QPoint &globalPos);

    ContentView &m_content;
    CopyShortcutCoordinator *m_copy;
    ReminderMenuActions *m_actions;
};
