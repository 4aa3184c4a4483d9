#pragma once

#include <QList>

// Where the pieces of one form row go when the row is narrower than the pieces side by side: the priority
// buttons, the flag toggles and the date and time halves wrap onto further lines instead of widening the form.
namespace rowwrapping {

struct Slot
{
    int line = 0;
    int x = 0;
    int width = 0;

    friend bool operator==(const Slot &, const Slot &) = default;
};

// Each piece at its own width, left to right; a piece that does not fit after the ones before it starts a new
// line. A piece wider than the whole row gets a line of its own, narrowed to the row.
QList<Slot> flow(const QList<int> &widths, int spacing, int available);

// Pieces in columns: as many columns (up to `maxColumns`, at least one) as fit with every piece at least its
// minimum width. The columns share the row equally unless a piece needs more than its share. Every piece is as
// wide as its column.
QList<Slot> columns(const QList<int> &minimumWidths, int spacing, int available, int maxColumns);

// The number of lines the slots take (0 without slots).
int lineCount(const QList<Slot> &slots);

} // namespace rowwrapping
