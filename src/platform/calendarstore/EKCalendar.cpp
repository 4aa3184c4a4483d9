#include "EKCalendar.h"

#include "VdirIndex.h"

std::optional<QStringList> EKCalendar::reminderIdentifiersOrdering() const
{
    const auto index = m_index.lock();
    if (!index)
        return std::nullopt;
    return index->ordering(m_identifier);
}

QColor EKCalendar::defaultColor()
{
    // The colour of a list without a usable `color` file: a clear blue.
    return QColor(0x1e, 0x88, 0xe5);
}
