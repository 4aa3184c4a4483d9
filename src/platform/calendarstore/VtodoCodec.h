#pragma once

#include "ContentLines.h"
#include "ReminderRecord.h"
#include "ical/IcalValues.h"

#include <QDateTime>

#include <optional>

// Reading a VTODO into a ReminderRecord (VtodoCodec.cpp, whose readRecord() maps each property to its field) and
// writing changed fields back as line edits (VtodoCodecWrite.cpp).
namespace nvl::calendarstore {

// Nothing (with *error) when the file is not one reminder. A date or recurrence value that does not parse leaves its
// field absent; the names of such properties go to *unreadable.
std::optional<ReminderRecord> readRecord(const ParsedContent &content, QString *error,
                                         QStringList *unreadable = nullptr);

// Writes into `content` the fields in which `wanted` differs from `before`, and sets LAST-MODIFIED and DTSTAMP to
// `now`; every other line stays byte for byte.
QByteArray writeChanges(const ParsedContent &content, const ReminderRecord &before, const ReminderRecord &wanted,
                        const QDateTime &now);

// The text of a new file holding just a VTODO with `uid` (the fields are then written with writeChanges).
QByteArray newFileSkeleton(const QString &uid, const QDateTime &now);

// Normalised priority as written: 1-4 -> 1, 5 -> 5, 6-9 -> 9, else 0.
int normalizedPriority(int priority);
// Tags as stored: one per lower-cased name, first spelling wins, empty names dropped.
QStringList normalizedTags(const QStringList &tags);
// The components' wall-clock fields as a DATE or DATE-TIME value (no zone).
nvl::ical::TimeValue wallClockOf(const DateComponents &d);

// What reading and writing both look up in a parsed file.
// The main VTODO's first property line of `name`, if any.
const ContentLine *firstTodoLine(const ParsedContent &c, const char *name);
// A RELATED-TO line that names the parent: RELTYPE=PARENT, or no RELTYPE (RFC 5545's default).
bool isParentRelation(const ContentLine &line);
// The file's VTIMEZONE for `tzid`, as its bytes; empty when the file has none.
QByteArray vtimezoneText(const ParsedContent &c, const QByteArray &tzid);

} // namespace nvl::calendarstore
