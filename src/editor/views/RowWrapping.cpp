/*
 * Turns the widths of a row's pieces into one slot per piece, in the same order. flow packs the
 * pieces left to right at their own widths, and columns deals them round-robin into as many
 * columns as fit. Both number lines upward in piece order, so lineCount needs only the last slot.
 */
#include "editor/views/RowWrapping.h"

#include <algorithm>

namespace rowwrapping {

QList<Slot> flow(const QList<int> &widths, int spacing, int available)
{
    available = std::max(available, 0);
    QList<Slot> slots;
    slots.reserve(widths.size());
    int line = 0;
    int x = 0;
    bool lineIsEmpty = true;
    for (const int natural : widths) {
        const int width = std::min(std::max(natural, 0), available);
        if (!lineIsEmpty && x + spacing + width > available) {
            ++line;
            lineIsEmpty = true;
        }
        const int left = lineIsEmpty ? 0 : x + spacing;
        slots.append({line, left, width});
        x = left + width;
        lineIsEmpty = false;
    }
    return slots;
}

QList<Slot> columns(const QList<int> &minimumWidths, int spacing, int available, int maxColumns)
{
    available = std::max(available, 0);
    int count = std::max(1, std::min<int>(maxColumns, int(minimumWidths.size())));
    QList<int> columnMinimums;
    const auto fits = [&](int columns) {
        columnMinimums = QList<int>(columns, 0);
        for (qsizetype i = 0; i < minimumWidths.size(); ++i)
            columnMinimums[i % columns] = std::max(columnMinimums[i % columns], minimumWidths[i]);
        int needed = (columns - 1) * spacing;
        for (const int minimum : columnMinimums)
            needed += minimum;
        return needed <= available;
    };
    while (count > 1 && !fits(count))
        --count;
    // fits() leaves columnMinimums for the last count it tried. That may be count + 1, or nothing
    // at all for a single column, so they are computed again for the count chosen.
    fits(count);

    // Equal shares, except that a column whose pieces need more than a share gets what they need and the others
    // share the rest.
    QList<int> widths(count, 0);
    QList<bool> settled(count, false);
    int room = std::max(0, available - (count - 1) * spacing);
    int open = count;
    for (bool changed = true; changed && open > 0;) {
        changed = false;
        const int share = room / open;
        for (int c = 0; c < count; ++c) {
            // A single column is never settled and takes the whole room, even below its minimum.
            // Example: room 190, minimums 130 and 40: the share is 95, so column 0 settles at 130
            // and column 1 later gets the 60 left.
            if (!settled[c] && count > 1 && columnMinimums[c] > share) {
                settled[c] = true;
                widths[c] = columnMinimums[c];
                room -= widths[c];
                --open;
                changed = true;
            }
        }
    }
    for (int c = 0, left = open; c < count; ++c) {
        if (settled[c])
            continue;
        // Dividing what is left by the columns left puts the remainder on the later ones: 100 over
        // three gives 33, 33, 34.
        widths[c] = room / left;
        room -= widths[c];
        --left;
    }

    QList<Slot> slots;
    slots.reserve(minimumWidths.size());
    for (int i = 0; i < minimumWidths.size(); ++i) {
        const int column = i % count;
        int x = 0;
        for (int c = 0; c < column; ++c)
            x += widths[c] + spacing;
        slots.append({i / count, x, widths[column]});
    }
    return slots;
}

int lineCount(const QList<Slot> &slots)
{
    return slots.isEmpty() ? 0 : slots.constLast().line + 1;
}

} // namespace rowwrapping
