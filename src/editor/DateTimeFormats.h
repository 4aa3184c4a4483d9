#pragma once

#include <QString>

class Locale;

// The display formats of the form's date and time editors, built from the app locale's own patterns (its hour
// cycle included) rather than from Qt's locale data.
namespace datetimeformats {

// An ICU date pattern ("d.M.yy", "h:mm\u202fa") in Qt's display-format letters ("d.M.yy", "h:mm\u202fAP").
QString qtDisplayFormat(const QString &icuPattern);
QString dateEditFormat(const Locale &locale);
QString timeEditFormat(const Locale &locale);

} // namespace datetimeformats
