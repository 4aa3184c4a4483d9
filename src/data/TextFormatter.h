#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

// A format argument of a localized text: a string for "%@", an integer for "%d".
using LocalizedArgument = std::variant<QString, qint64>;

enum class PlaceholderType { string, integer };

// The argument types a format asks for, in argument order. "%@" takes a string and "%d" an integer, the next
// argument each; "%2$@" and "%1$d" name their argument, so a translation can reorder them (a format uses one
// style or the other, and names every argument up to the highest). "%%" is a percent sign. Anything else after
// a "%" makes the format malformed: nothing.
std::optional<QList<PlaceholderType>> placeholderTypes(QStringView format);

// The format with its placeholders replaced, integers in plain decimal digits. Nothing when the format is
// malformed or its placeholders do not match the arguments in count and type: a translated text must never
// decide how an argument is read.
std::optional<QString> formatText(QStringView format, const QList<LocalizedArgument> &arguments);
