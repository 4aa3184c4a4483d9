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
// The moment as a DATE-TIME value in UTC.
nvl::ical::TimeValue utcValue(const QDateTime &moment);

// Where a DATE-TIME value of `line` (DTSTART, DUE, EXDATE, RDATE...) stands in time: the moment its Z, else its TZID
// (the system's time-zone database first, else the file's VTIMEZONE), names. Nothing for a day or a floating time,
// which name no moment, nor for a TZID that neither knows.
std::optional<QDateTime> momentNamed(const ParsedContent &c, const ContentLine &line,
                                     const nvl::ical::TimeValue &value);
// The same for the values of one line, in order (a zone of the file's own is read once for all).
QList<std::optional<QDateTime>> momentsNamed(const ParsedContent &c, const ContentLine &line,
                                             const QList<nvl::ical::TimeValue> &values);
// The value that names `moment` written as `like` on `line` is: in UTC where `like` is, else as the wall clock of the
// line's TZID. Nothing for a day or a floating `like`, nor for a TZID that neither the system nor the file knows.
std::optional<nvl::ical::TimeValue> valueNaming(const ParsedContent &c, const ContentLine &line,
                                                const nvl::ical::TimeValue &like, const QDateTime &moment);
// The same for many moments, in order.
QList<std::optional<nvl::ical::TimeValue>> valuesNaming(const ParsedContent &c, const ContentLine &line,
                                                        const nvl::ical::TimeValue &like,
                                                        const QList<QDateTime> &moments);

// What reading and writing both look up in a parsed file.
// The main VTODO's first property line of `name`, if any.
const ContentLine *firstTodoLine(const ParsedContent &c, const char *name);
// A RELATED-TO line that names the parent: RELTYPE=PARENT, or no RELTYPE (RFC 5545's default).
bool isParentRelation(const ContentLine &line);
// The file's VTIMEZONE for `tzid`, as its bytes; empty when the file has none.
QByteArray vtimezoneText(const ParsedContent &c, const QByteArray &tzid);

} // namespace nvl::calendarstore
