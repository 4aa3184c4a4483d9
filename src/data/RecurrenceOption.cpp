/*
 * Maps between the recurrence menu's options and recurrence rules. A table ties the four simple
 * options to a frequency and a label key. A rule list counts as one of them only when it holds
 * exactly one rule with interval 1, no day, week, month or position constraints, and a frequency
 * found in the table. Any other non-empty list is custom. Options outside the table get no rule.
 */
#include "data/RecurrenceOption.h"

#include "data/Localization.h"

#include <algorithm>
#include <iterator>

namespace {

struct SimpleRecurrence
{
    NvlRecurrenceOption option;
    EKRecurrenceFrequency frequency;
    LocalizedKey label;
};

// Each option and each frequency appears once, so the first match found by findSimple is the only
// one.
constexpr SimpleRecurrence simpleRecurrences[] = {
    {NvlRecurrenceOption::daily, EKRecurrenceFrequency::Daily, LocalizedKey::reminderRecurrenceDailyLabel},
    {NvlRecurrenceOption::weekly, EKRecurrenceFrequency::Weekly, LocalizedKey::reminderRecurrenceWeeklyLabel},
    {NvlRecurrenceOption::monthly, EKRecurrenceFrequency::Monthly, LocalizedKey::reminderRecurrenceMonthlyLabel},
    {NvlRecurrenceOption::yearly, EKRecurrenceFrequency::Yearly, LocalizedKey::reminderRecurrenceYearlyLabel},
};

template <typename Predicate>
const SimpleRecurrence *findSimple(Predicate predicate)
{
    const auto found = std::find_if(std::begin(simpleRecurrences), std::end(simpleRecurrences), predicate);
    return found == std::end(simpleRecurrences) ? nullptr : found;
}

const SimpleRecurrence *simpleRecurrence(EKRecurrenceFrequency frequency)
{
    return findSimple([frequency](const SimpleRecurrence &simple) { return simple.frequency == frequency; });
}

const SimpleRecurrence *simpleRecurrence(NvlRecurrenceOption option)
{
    return findSimple([option](const SimpleRecurrence &simple) { return simple.option == option; });
}

} // namespace

bool isSimple(const EKRecurrenceRule &rule)
{
    // Any one constraint list present makes the rule custom, even when its frequency is in the
    // table.
    return !rule.daysOfTheWeek() && !rule.daysOfTheMonth() && !rule.daysOfTheYear() && !rule.weeksOfTheYear()
        && !rule.monthsOfTheYear() && !rule.setPositions();
}

QString intervalDescription(const EKRecurrenceRule &rule)
{
    const SimpleRecurrence *simple = simpleRecurrence(rule.frequency());
    // The interval is passed to the label: a weekly rule with interval 2 gets the weekly label
    // with 2. A frequency outside the table gives an empty string.
    return simple ? nvlLocalized(simple->label, {qint64(rule.interval())}) : QString();
}

QString title(NvlRecurrenceOption option)
{
    if (option == NvlRecurrenceOption::none)
        return nvlLocalized(LocalizedKey::reminderRecurrenceNoneLabel);
    if (option == NvlRecurrenceOption::custom)
        return nvlLocalized(LocalizedKey::reminderRecurrenceCustomLabel);
    const std::optional<EKRecurrenceRule> rule = recurrenceRule(option);
    return rule ? intervalDescription(*rule) : QString();
}

std::optional<EKRecurrenceRule> recurrenceRule(NvlRecurrenceOption option)
{
    if (const SimpleRecurrence *simple = simpleRecurrence(option))
        return EKRecurrenceRule(simple->frequency, 1);
    return std::nullopt;
}

NvlRecurrenceOption recurrenceOption(const QList<EKRecurrenceRule> &rules)
{
    if (rules.isEmpty())
        return NvlRecurrenceOption::none;
    const EKRecurrenceRule &rule = rules.first();
    const SimpleRecurrence *simple = simpleRecurrence(rule.frequency());
    // Only the first rule's frequency is looked up; example: a weekly rule with interval 2, or any
    // second rule, gives custom.
    if (rules.size() > 1 || rule.interval() != 1 || !isSimple(rule) || !simple)
        return NvlRecurrenceOption::custom;
    return simple->option;
}
