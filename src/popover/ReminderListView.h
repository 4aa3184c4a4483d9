#pragma once

#include "popover/PopoverContentModel.h"

#include <QHash>
#include <QScrollArea>

class QVBoxLayout;
class ReminderItemView;
class ReminderRowContext;

// The popover's scrolling list of sections and rows. Widgets are made only for the entries that come into view
// (and a screen ahead); a new list of entries reuses the widgets of entries with the same key, so a reload keeps
// each row (and its state) as long as its reminder stays.
class ReminderListView : public QScrollArea
{
    Q_OBJECT
public:
    ReminderListView(ReminderRowContext &context, QWidget *parent = nullptr);

    void setEntries(QList<ListEntry> entries);
    const QList<ListEntry> &entries() const { return m_entries; }
    qsizetype builtCount() const { return m_built; }
    // The built row of a reminder, the first one when it shows in several sections.
    ReminderItemView *rowOf(const QString &reminderId) const;
    QList<ReminderItemView *> builtRows() const;
    // Works every built row out again (the day changed, a setting changed).
    void refreshRows();
    // Builds more entries when fewer than a screen ahead of the visible part are built.
    void ensureBuilt();

Q_SIGNALS:
    void showMoreClicked(const QString &sectionId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeWidget(const ListEntry &entry);
    void reuse(QWidget *widget, const ListEntry &entry);
    void relayout();
    int builtHeight() const;

    ReminderRowContext &m_context;
    QWidget *m_container;
    QVBoxLayout *m_layout;
    QList<ListEntry> m_entries;
    QList<QWidget *> m_widgets; // one per built entry, in order
    qsizetype m_built = 0;
};
