/*
 * Wires a content view's rows to copying, a context menu and the toolbar's filter panel. Hover
 * signals tell the copy coordinator which row is under the pointer, and hand it a callback that
 * copies that row. Ctrl+C from the content's key handling reaches the coordinator, which calls
 * back into copyReminder(). Each menu request builds a fresh context with edit, copy and remove
 * callbacks. The object is a child of the content view, so it goes with it; the menu actions
 * object has no parent and is deleted by the destructor.
 */
#include "popover/PopoverRowActions.h"

#include "app/StyleKit.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "platform/foundation/Clock.h"
#include "popover/CompletionController.h"
#include "popover/ContentView.h"
#include "popover/DueDateMenu.h"
#include "popover/FilterPanel.h"
#include "popover/ReminderCopyFormatter.h"
#include "popover/ReminderMenuActions.h"
#include "popover/ReminderRowContext.h"
#include "popover/ReminderRowMenu.h"
#include "popover/ToolbarView.h"

#include <QPointer>

PopoverRowActions::PopoverRowActions(ContentView &content, RemindersService *service)
    : QObject(&content)
    , m_content(content)
    , m_copy(new CopyShortcutCoordinator(this))
    , m_actions(new ReminderMenuActions(service))
{
    // The content's key handling routes Ctrl+C here (it knows when an editor or the filter panel has the keys), so
    // the coordinator's own monitor stays off.
    content.setCopyShortcutHandler([this] { return m_copy->copyHovered(); });

    ReminderRowContext &rows = content.rowContext();
    // Leaving a row drops it from the coordinator by its key. Entering registers a closure holding
    // the item as shown, so a later Ctrl+C copies that row.
    connect(&rows, &ReminderRowContext::hoverChanged, this, [this](const ReminderItem &item, bool hovered) {
        if (!hovered) {
            m_copy->rowLeft(item.rowKey());
            return;
        }
        m_copy->rowEntered(item.rowKey(), [this, item] { return copyReminder(item); });
    });
    connect(&rows, &ReminderRowContext::menuRequested, this, &PopoverRowActions::showMenu);

    FilterPanelController &filter = FilterPanelController::shared();
    RemindersData &data = content.remindersData();
    connect(content.toolbar(), &ToolbarView::filterButtonClicked, this,
            [&filter, &data](QWidget *anchor) { filter.toggle(anchor, data); });
    // The toolbar button mirrors the panel's visibility, and the content's key handling asks the
    // same query so it passes keys on while the panel is open.
    connect(&filter, &FilterPanelController::isVisibleChanged, content.toolbar(), &ToolbarView::setFilterPanelVisible);
    content.setFilterPanelVisibleQuery([&filter] { return filter.isVisible(); });
}

PopoverRowActions::~PopoverRowActions()
{
    // Only m_actions is deleted here; m_copy is a child of this object and goes with it.
    delete m_actions;
}

CopyShortcutCoordinator::CopyResult PopoverRowActions::copyReminder(const ReminderItem &shown)
{
    ReminderRowContext &rows = m_content.rowContext();
    // Returns notCopied and shows no notice in four cases: the item has no reminder, any row's
    // popover is open, this row's editor is open, or its completion is still pending.
    if (!shown.reminder || rows.popoverOpen().value() || rows.isEditorOpen(shown.rowKey())
        || m_content.completion().isPending(shown.rowKey()))
        return CopyShortcutCoordinator::CopyResult::notCopied;
    // The copied reminder is what readAgain() gives for the shown one. When the copy layout yields
    // no text, the clipboard keeps what it held and the row shows the nothing-to-copy notice
    // instead.
    if (!ReminderCopyFormatter::copyToPasteboard(*rows.readAgain(shown.reminder))) {
        rows.showNothingToCopyNotice(shown.rowKey());
        return CopyShortcutCoordinator::CopyResult::nothingToCopy;
    }
    rows.showCopiedNotice(shown.rowKey());
    return CopyShortcutCoordinator::CopyResult::copied;
}

void PopoverRowActions::showMenu(const ReminderItem &item, const QPoint &globalPos)
{
    if (!item.reminder)
        return;
    ReminderRowContext &rows = m_content.rowContext();
    ReminderRowMenu::Context context;
    context.reminder = item.reminder;
    // A row of the upcoming section, search, "recently changed" or a tag's section may show none of its subtasks.
    context.hasChildren = item.hasChildren || m_content.remindersData().service().hasOpenSubtasks(*item.reminder);
    context.calendars = m_content.remindersData().availableCalendars();
    context.now = Clock::shared().now();
    context.weekend = DueDateMenu::weekendDays();
    context.actions = m_actions;
    // Edit and copy capture the item by value, so they stay tied to the row the menu was opened
    // on.
    context.edit = [&rows, item] { rows.requestEdit(item); };
    context.copy = [this, item] { copyReminder(item); };
    // A refusal is said in the popover, under the lists as a failed completion is, not in a window of its own.
    context.remove = [this, &rows, item] {
        // The failure callback holds a guarded pointer to the content view and shows the message
        // only while that view still exists.
        QPointer<ContentView> content(&m_content);
        removeReminderAlert(rows.readAgain(item.reminder), {}, [content](const QString &message, const QString &detail) {
            if (content)
                content->showFailureMessage(message, detail);
        });
    };
    ReminderRowMenu::popup(context, globalPos);
}
