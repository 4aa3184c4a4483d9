#pragma once

#include <QString>
#include <QTime>

#include <optional>

// A whole time of day as a person types it into the form's time field.
namespace typedtime {

// The words the field's locale writes for the two halves of the day ("AM" and "PM" in English). "am", "a.m.",
// "a", "pm", "p.m." and "p" are read in every language.
struct DayPeriods
{
    QString am;
    QString pm;
};

// Reads "9:30 AM", "9:30am", "930", "9.30", "21:30", "9", "0930", "9h30" and "9:30 Uhr": hours and minutes with a
// colon, a dot, an "h" or nothing between them, then an optional half of the day. Without one the hour counts on a
// 24-hour clock, whichever clock the field shows. Nothing when the text is no time of day.
std::optional<QTime> timeFromText(const QString &text, const DayPeriods &periods);

} // namespace typedtime
