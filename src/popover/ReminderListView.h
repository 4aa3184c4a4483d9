#pragma once

#include "popover/EntryPositions.h"
#include "popover/PopoverContentModel.h"

#include <QHash>
#include <QSet>
#include <QScrollArea>

class QSpacerItem;
class QVBoxLayout;
class ReminderItemView;
class ReminderRowContext;

// The popover's scrolling list of sections and rows. Widgets are kept only for a window of entries around the
// visible part (a screen above and below it); a spacer above and one below stand for the entries outside it, with
// the heights those entries had when last built, else the average height of their kind. So the scroll bar covers
// the whole list from the start, and scrolling anywhere builds only the rows shown there. A new list of entries
// reuses the widgets of entries with the same key, so a reload keeps each row (and its state) as long as its
// reminder stays. A circle that a new list of entries moves under the pointer is told to the completion controller.
//
// A widget cannot be taller than about 16.7 million pixels: a list taller than `heightLimit` has its spacers drawn
// shorter by one factor, while the built entries keep their heights, so the scroll bar still reaches every entry and
// scrolling through the built ones moves them pixel by pixel.
class ReminderListView : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr qint64 heightLimit = 8'000'000;

    ReminderListView(ReminderRowContext &context, QWidget *parent = nullptr);

    void setEntries(QList<ListEntry> entries);
    const QList<ListEntry> &entries() const { return m_entries; }
    // The entries with widgets are those from firstBuilt() up to (not including) builtEnd().
    qsizetype builtCount() const { return m_widgets.size(); }
    qsizetype firstBuilt() const { return m_first; }
    qsizetype builtEnd() const { return m_first + m_widgets.size(); }
    // The built row of a reminder, the first one when it shows in several sections.
    ReminderItemView *rowOf(const QString &reminderId) const;
    QList<ReminderItemView *> builtRows() const;
    // Works every built row out again (the day changed, a setting changed).
    void refreshRows();
    // Moves the window of built entries when less than half a screen around the visible part is built, and puts
    // measured heights in place of estimated ones without moving what is shown.
    void ensureBuilt();

Q_SIGNALS:
    void showMoreClicked(const QString &sectionId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeWidget(const ListEntry &entry);
    void reuse(QWidget *widget, const ListEntry &entry);
    void dropWidget(QWidget *widget, bool rowLeavesList);
    void placeWindow(qsizetype first, qsizetype end, QHash<QString, QWidget *> &spare);
    void relayout();
    bool measureWindow();
    // Sets the spacers for the entries' positions and the built window.
    void placeSpacers();
    // The reminder whose completion circle is under the pointer, if any.
    QString circleUnderPointer() const;

    ReminderRowContext &m_context;
    QWidget *m_container;
    QVBoxLayout *m_layout;
    QSpacerItem *m_above = nullptr;
    QSpacerItem *m_below = nullptr;
    QList<ListEntry> m_entries;
    QList<QWidget *> m_widgets; // one per built entry, in order, from m_first
    qsizetype m_first = 0;
    // The entries' heights at m_measuredWidth and where each starts, and the height of every entry measured so far
    // by key.
    EntryPositions m_positions;
    QHash<QString, int> m_measured;
    // The notes of unreadable files that show every file, by entry key: a rebuild makes such a note anew.
    QSet<QString> m_expandedNotes;
    int m_measuredWidth = -1;
    bool m_updating = false;

    // Where the list's entries (from 0 to `total`) stand in the scrolled widget: the built window at its own
    // height, what lies above and below it drawn `scale` times as high (1 while the list is not too tall).
    struct Extent
    {
        qint64 windowTop = 0;
        qint64 windowBottom = 0;
        qint64 total = 0;
        int above = 0;
        int below = 0;
        double scale = 1.0;

        static Extent make(const EntryPositions &positions, qsizetype first, qsizetype end);
        int heightInWidget() const { return above + int(windowBottom - windowTop) + below; }
        // A position in the entries in the widget, and back.
        qint64 toWidget(qint64 y) const;
        qint64 toEntries(qint64 y) const;
    };
    Extent m_extent;
};
