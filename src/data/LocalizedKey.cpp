/*
 * Gives a LocalizedKey's case name as a QString, empty for an out-of-range value.
 */
#include "data/LocalizedKey.h"

QString keyName(LocalizedKey key)
{
    const int index = static_cast<int>(key);
    if (index >= localizedKeyCount)
        return {};
    const std::u16string_view name = localizedKeyNames[index];
    return QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
}
