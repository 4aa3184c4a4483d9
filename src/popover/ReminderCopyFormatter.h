#pragma once

#include "data/CopyProperty.h"

#include <QList>
#include <QMap>
#include <QString>

class EKReminder;

// A reminder as plain text in the user's copy layout, the settings' preview of that layout, and the write to the
// clipboard.
namespace ReminderCopyFormatter {

// One text per field; an empty text means the field has nothing to show.
using CopyValues = QMap<CopyProperty, QString>;

// The web address of the preview's sample reminder.
inline constexpr char16_t sampleUrl[] = u"https://example.com/dentist";

CopyValues copyValues(const EKReminder &reminder);

// The enabled fields in layout order, one line each ("Name: value" with names), empty ones left out, joined by
// line feeds; no enabled field with a value gives the empty text.
QString copyText(const QList<CopyPropertyOption> &options, const CopyValues &values, bool includeNames);

// What copying a sample reminder gives with these settings; touches nothing.
QString sampleCopyText(const QList<CopyPropertyOption> &options, bool includeNames);

// The reminder's text in the layout of the settings, put on the clipboard when it is not empty. Returns whether
// anything was put there: with nothing to copy the clipboard keeps what it held.
bool copyToPasteboard(const EKReminder &reminder);

} // namespace ReminderCopyFormatter
