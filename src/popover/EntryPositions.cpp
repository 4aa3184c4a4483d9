#include "popover/EntryPositions.h"

#include <algorithm>
#include <ranges>

namespace {

// The heights of a kind (headers, rows, the rest: messages and the button that shows more rows) before any entry of
// it has been measured, near what they measure at the usual font: a header with the gap above it about 30 px, a row
// about 40 (30 with its title alone, about 50 with a line of details). Once entries of a kind are measured, their
// mean stands for the others of that kind: rows of one store look alike more often than not, while headers and
// messages differ from rows, so the kinds are kept apart. The mean is rounded down to whole pixels, as the layout
// places widgets. A guess only ever moves the scroll bar's thumb: the list puts the measured height in its place
// without moving what it shows.
constexpr std::array<qint64, 3> firstGuesses{30, 40, 40};

} // namespace

int EntryPositions::kindOf(ListEntry::Kind kind)
{
    return kind == ListEntry::Kind::header ? 0 : kind == ListEntry::Kind::row ? 1 : 2;
}

void EntryPositions::assign(const QList<ListEntry::Kind> &kinds, QList<int> heights)
{
    Q_ASSERT(kinds.size() == heights.size());
    m_kinds.resize(kinds.size());
    for (qsizetype i = 0; i < kinds.size(); ++i)
        m_kinds[i] = quint8(kindOf(kinds.at(i)));
    m_heights = std::move(heights);
    m_measuredSum.fill(0);
    m_measuredCount.fill(0);
    for (qsizetype i = 0; i < m_heights.size(); ++i) {
        if (m_heights.at(i) >= 0)
            countHeight(i, 1);
    }
    for (int kind = 0; kind < kindCount; ++kind)
        updateAverage(kind);
    m_sums.resize(m_heights.size() + 1);
    m_settled = 0;
}

void EntryPositions::forgetHeights()
{
    m_heights.fill(-1);
    m_measuredSum.fill(0);
    m_measuredCount.fill(0);
    for (int kind = 0; kind < kindCount; ++kind)
        updateAverage(kind);
    m_settled = 0;
}

bool EntryPositions::setHeight(qsizetype index, int height)
{
    if (m_heights.at(index) == height)
        return false;
    if (m_heights.at(index) >= 0)
        countHeight(index, -1);
    m_heights[index] = height;
    if (height >= 0)
        countHeight(index, 1);
    updateAverage(m_kinds.at(index));
    m_settled = std::min(m_settled, index);
    return true;
}

void EntryPositions::countHeight(qsizetype index, int sign)
{
    const int kind = m_kinds.at(index);
    m_measuredSum[kind] += sign * qint64(m_heights.at(index));
    m_measuredCount[kind] += sign;
}

void EntryPositions::updateAverage(int kind)
{
    m_averages[kind] = m_measuredCount[kind] > 0 ? m_measuredSum[kind] / m_measuredCount[kind] : firstGuesses[kind];
}

void EntryPositions::settle() const
{
    for (qsizetype i = m_settled; i < m_heights.size(); ++i) {
        Sums next = m_sums.at(i);
        if (const int height = m_heights.at(i); height >= 0)
            next.measured += height;
        else
            ++next.unmeasured[m_kinds.at(i)];
        m_sums[i + 1] = next;
    }
    m_settled = m_heights.size();
}

qint64 EntryPositions::at(qsizetype index) const
{
    const Sums &sums = m_sums.at(index);
    qint64 y = sums.measured;
    for (int kind = 0; kind < kindCount; ++kind)
        y += sums.unmeasured[kind] * m_averages[kind];
    return y;
}

qint64 EntryPositions::top(qsizetype index) const
{
    settle();
    return at(index);
}

qsizetype EntryPositions::entryAt(qint64 y) const
{
    settle();
    const auto entries = std::views::iota(qsizetype(0), size());
    return std::ranges::upper_bound(entries, y, {}, [this](qsizetype i) { return at(i); }) - entries.begin() - 1;
}

qsizetype EntryPositions::firstFrom(qint64 y) const
{
    settle();
    const auto entries = std::views::iota(qsizetype(0), size());
    return std::ranges::lower_bound(entries, y, {}, [this](qsizetype i) { return at(i); }) - entries.begin();
}
