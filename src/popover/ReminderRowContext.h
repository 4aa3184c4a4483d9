#pragma once

#include "data/ReminderItem.h"
#include "popover/ReminderRowModel.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>

class CompletionController;
class PopoverOpenState;
class RemindersService;

// What every row of the popover shares: the completion state, the popover-open flag, the row settings, the hovered
// row, the open editors by row key (ReminderItem::rowKey, kept across rebuilds), and the requests a row makes of the
// views around it.
//
// Seams for the row menus, copying and the editor:
//   menuRequested(item, globalPos)  the ellipsis button or a right click asks for the row's menu
//   editRequested(item)             a click on the row asks for its edit form; the editor calls setEditorOpen()
//   hoverChanged(item, hovered)     the pointer entered or left a row (Ctrl+C copies the hovered one); a row
//                                   entered without the one before being left is a change too
//   copiedNotice(key)               call to show the row's "copied" notice for a second
//   nothingToCopyNotice(key)        the same place tells that there was nothing to copy
class ReminderRowContext : public QObject
{
    Q_OBJECT
public:
    ReminderRowContext(RemindersService &service, CompletionController &completion, PopoverOpenState &popoverOpen,
                       QObject *parent = nullptr);

    CompletionController &completion() const { return m_completion; }
    PopoverOpenState &popoverOpen() const { return m_popoverOpen; }
    RowSettings settings() const;

    // The row under the pointer: one row widget, also where a reminder shows in two sections.
    bool isHoveredRow(const QObject *row) const { return row && m_hoveredRow == row; }
    // Per-row state by row key; it outlives the row widgets.
    bool isEditorOpen(const QString &key) const { return m_editorOpen.value(key, false); }
    void setEditorOpen(const QString &key, bool open);

    // A row may still show what a file held before another program changed it: what acts on a row's reminder starts
    // from its file read again, once, when it acts (the menu's entries and the edit form read it themselves).
    EKReminderPtr readAgain(const EKReminderPtr &reminder) const;

    // Called by the rows. Entering a row makes it the hovered one, whether the row left before has been told it was
    // left or not; leaving a row that is no longer the hovered one changes nothing.
    void rowHovered(const ReminderItem &item, bool hovered, const QObject *row);
    void requestMenu(const ReminderItem &item, const QPoint &globalPos) { Q_EMIT menuRequested(item, globalPos); }
    void requestEdit(const ReminderItem &item) { Q_EMIT editRequested(item); }
    void showCopiedNotice(const QString &key) { Q_EMIT copiedNotice(key); }
    void showNothingToCopyNotice(const QString &key) { Q_EMIT nothingToCopyNotice(key); }

Q_SIGNALS:
    void menuRequested(const ReminderItem &item, const QPoint &globalPos);
    void editRequested(const ReminderItem &item);
    void hoverChanged(const ReminderItem &item, bool hovered);
    void editorOpenChanged(const QString &key, bool open);
    void copiedNotice(const QString &key);
    void nothingToCopyNotice(const QString &key);

private:
    RemindersService &m_service;
    CompletionController &m_completion;
    PopoverOpenState &m_popoverOpen;
    QPointer<const QObject> m_hoveredRow;
    QHash<QString, bool> m_editorOpen;
};
