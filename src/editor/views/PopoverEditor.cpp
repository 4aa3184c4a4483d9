/*
 * Wires the reminder editor into the popover. One bundle of services goes both to the toolbar's
 * create button and to each edit form, and a row's edit request opens a form as an overlay page
 * over the lists. Every callback that outlives its call reaches the popover, the content or the
 * row context through a QPointer, so if the object is destroyed first the callback does nothing
 * instead of calling through a dangling pointer.
 */
#include "editor/views/PopoverEditor.h"

#include "data/RemindersData.h"
#include "editor/views/CreateReminderButton.h"
#include "editor/views/ReminderEditView.h"
#include "platform/desktop/Popover.h"
#include "popover/ContentView.h"
#include "popover/ReminderCopyFormatter.h"
#include "popover/ReminderMenuActions.h"
#include "popover/ReminderRowContext.h"
#include "popover/ToolbarView.h"

#include <QPointer>

namespace {

ReminderEditModel::Services editorServices(ContentView &content, Popover *popover)
{
    ReminderEditModel::Services services;
    services.service = &content.remindersData().service();
    services.remindersData = &content.remindersData();
    // The close callback can run after the popover is destroyed; the guarded pointer then reads
    // null and nothing happens.
    QPointer<Popover> window(popover);
    services.closePopover = [window] {
        if (window)
            window->performClose();
    };
    // A null reminder gives false without touching the pasteboard.
    services.copyToPasteboard = [](const EKReminderPtr &reminder) {
        return reminder && ReminderCopyFormatter::copyToPasteboard(*reminder);
    };
    // The question and what goes with the reminder follow what the store holds below it, not what the row showed.
    // A refusal is said in the form, which stays open, not in a window of its own.
    services.removeWithAlert = [](const EKReminderPtr &reminder, std::function<void()> afterRemoval,
                                  std::function<void(const QString &)> removalFailed) {
        // The alert reports a failure with two strings; only the second, the reason, is passed on
        // to the form's callback.
        removeReminderAlert(reminder, std::move(afterRemoval),
                            [removalFailed = std::move(removalFailed)](const QString &, const QString &reason) {
                                removalFailed(reason);
                            });
    };
    return services;
}

// One edit form at a time, over the lists; the row keeps its "editor open" state by its key.
void openEditForm(ContentView &content, Popover *popover, const ReminderItem &item)
{
    // While any overlay page shows, whether a create form or another edit form, a further edit
    // request is dropped.
    if (content.hasOverlayPage())
        return;
    auto *form = new ReminderEditView(ReminderEditModel::Mode::edit(item.reminder, item.hasChildren),
                                      editorServices(content, popover), &content.typingCoordinator());
    const QString id = item.rowKey();
    QPointer<ContentView> host(&content);
    QPointer<ReminderRowContext> rows(&content.rowContext());
    rows->setEditorOpen(id, true);
    // Runs when the form closes itself and when the popover closes. Both connections use the form
    // as context, so neither fires once the form is deleted.
    const auto close = [host, rows, form, id] {
        if (host)
            host->hideOverlayPage(form);
        if (rows)
            rows->setEditorOpen(id, false);
        form->deleteLater();
    };
    QObject::connect(form, &ReminderEditView::closed, form, close);
    // Without a popover, only the form's own closed signal closes it.
    if (popover)
        QObject::connect(popover, &Popover::didClose, form, close);
    content.showOverlayPage(form);
    form->focusTitle();
}

} // namespace

void installPopoverEditor(ContentView &content, Popover *popover)
{
    QPointer<ContentView> host(&content);
    CreateReminderButton::Host overlay{
        [host](QWidget *form) {
            if (host)
                host->showOverlayPage(form);
        },
        [host](QWidget *form) {
            if (host)
                host->hideOverlayPage(form);
        },
    };
    auto *button = new CreateReminderButton(&content.typingCoordinator(), editorServices(content, popover),
                                            std::move(overlay));
    content.toolbar()->setNewReminderButton(button);
    if (popover)
        QObject::connect(popover, &Popover::didClose, button, &CreateReminderButton::popoverClosed);
    // The content is the context object, so the connection ends with the content; the lambda's
    // reference to it is used only while the content lives.
    QObject::connect(&content.rowContext(), &ReminderRowContext::editRequested, &content,
                     [&content, popover](const ReminderItem &item) { openEditForm(content, popover, item); });
}
