#pragma once

#include "data/ReminderItem.h"
#include "popover/PopoverDrawing.h"
#include "popover/ReminderRowModel.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class QHBoxLayout;
class QTimer;
class ReminderRowContext;
class WallClockTimer;

// The circle at the leading edge of a row: completes or reopens its reminder through the completion controller.
class ReminderCompleteButton : public QAbstractButton
{
    Q_OBJECT
public:
    ReminderCompleteButton(ReminderRowContext &context, QWidget *parent = nullptr);
    void setItem(const ReminderItem &item, const QColor &color);
    bool isDrawnFilled() const;
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateAccessibleName();

    ReminderRowContext &m_context;
    std::optional<ReminderItem> m_item;
    QColor m_color;
};

// One reminder of the popover's lists: completion circle, flag and priority, title, notes, tags, date line, list
// name and a divider; subtasks are rows of their own, indented. It shows a ReminderRowModel and forwards clicks.
//
// Seams: ellipsisButton() and right clicks ask the context for the row's menu; a click on the row asks for the
// edit form; tagsAndLinksSlot() is where the links-and-tags view goes (tags show as pills until then).
class ReminderItemView : public QWidget
{
    Q_OBJECT
public:
    ReminderItemView(ReminderRowContext &context, QWidget *parent = nullptr);

    // Shows the item; a changed item (or list-name choice) rebuilds the row's content and ends a waiting completion.
    void setItem(const ReminderItem &item, bool showCalendarTitle);
    const ReminderItem &item() const { return *m_item; }
    const ReminderRowModel &model() const { return m_model; }
    // Works the row out again at this moment (its due time came, or the day changed).
    void invalidateDate();

    QWidget *tagsAndLinksSlot() const { return m_tagsSlot; }
    QAbstractButton *ellipsisButton() const { return m_ellipsis; }
    ReminderCompleteButton *completeButton() const { return m_complete; }
    QLabel *dateLabel() const { return m_dateLabel; }
    QLabel *titleLabel() const { return m_title; }
    // "Copied", or with `copied` false that there was nothing to copy.
    void showCopiedNotice(bool copied = true);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    void updateState();
    void scheduleDueDateExpiration();
    bool takesInput() const;
    void showMenu(const QPoint &globalPos);

    ReminderRowContext &m_context;
    std::optional<ReminderItem> m_item;
    bool m_showCalendarTitle = false;
    bool m_showingMenu = false;
    bool m_rebuildPending = false;
    ReminderRowModel m_model;

    ReminderCompleteButton *m_complete = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_columnLayout = nullptr;
    QHBoxLayout *m_titleLayout = nullptr;
    QWidget *m_symbols = nullptr;
    LinkedTextLabel *m_title = nullptr;
    QAbstractButton *m_ellipsis = nullptr;
    QLabel *m_copied = nullptr;
    QWidget *m_details = nullptr;
    QWidget *m_tagsSlot = nullptr;
    QWidget *m_links = nullptr;
    QLabel *m_dateLabel = nullptr;
    WallClockTimer *m_expiry = nullptr;
    QTimer *m_copiedTimer = nullptr;
};
