#pragma once

#include "popover/PopoverContentModel.h"

#include <QList>

#include <array>

// Where each entry of the popover's list starts, from the heights measured when an entry was last built; an entry
// never measured counts as the average measured height of its kind. The positions are kept as running sums of the
// measured heights and of the entries not measured yet, per kind, so that asking for one costs the same however long
// the list is, a changed height updates only the sums after it (on the next question), and a changed average updates
// none.
class EntryPositions
{
public:
    // One kind and one height (-1: never measured) per entry.
    void assign(const QList<ListEntry::Kind> &kinds, QList<int> heights);
    // Every entry unmeasured again (the list's width changed).
    void forgetHeights();
    // Returns whether the height changed.
    bool setHeight(qsizetype index, int height);

    qsizetype size() const { return m_heights.size(); }
    const QList<int> &heights() const { return m_heights; }
    // The top of entry `index`, for 0 <= index <= size(); top(size()) is the height of the whole list.
    qint64 top(qsizetype index) const;
    qint64 total() const { return top(size()); }
    // The last entry starting at or above `y`, -1 if none.
    qsizetype entryAt(qint64 y) const;
    // The first entry starting at or below `y`, size() if none.
    qsizetype firstFrom(qint64 y) const;

private:
    static constexpr int kindCount = 3;
    static int kindOf(ListEntry::Kind kind);

    // The running sums before an entry: of the measured heights, and the count of unmeasured entries of each kind.
    struct Sums
    {
        qint64 measured = 0;
        std::array<qint32, kindCount> unmeasured{};
    };

    void countHeight(qsizetype index, int sign);
    void updateAverage(int kind);
    void settle() const;
    qint64 at(qsizetype index) const;

    QList<quint8> m_kinds;
    QList<int> m_heights;
    std::array<qint64, kindCount> m_measuredSum{};
    std::array<qint64, kindCount> m_measuredCount{};
    std::array<qint64, kindCount> m_averages{};
    // m_sums[i] holds the sums over the entries before i; those past m_settled wait for the next question.
    mutable QList<Sums> m_sums{Sums()};
    mutable qsizetype m_settled = 0;
};
