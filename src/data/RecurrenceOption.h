#pragma once

#include "platform/calendarstore/EKRecurrenceRule.h"

#include <QList>
#include <QString>

#include <optional>

// The repeat choices of the reminder editor. `custom` stands for rules the editor cannot show; saving it leaves the
// stored rules alone.
enum class NvlRecurrenceOption { none, daily, weekly, monthly, yearly, custom };

// A rule without any by-day, by-month, by-week or set-position part (an empty list counts as a part).
bool isSimple(const EKRecurrenceRule &rule);
// "Every 3 weeks"; empty for a frequency other than daily, weekly, monthly and yearly.
QString intervalDescription(const EKRecurrenceRule &rule);

QString title(NvlRecurrenceOption option);
// The rule saved for the option: its frequency, interval 1, no end; nothing for `none` and `custom`.
std::optional<EKRecurrenceRule> recurrenceRule(NvlRecurrenceOption option);
// The option that shows a reminder's rules. A rule's end plays no part.
NvlRecurrenceOption recurrenceOption(const QList<EKRecurrenceRule> &rules);
