/*
 * Turns parsed iCalendar content into a ReminderRecord and converts between the file's time values
 * and QDateTime moments in both directions. A TZID is resolved through the system zone database
 * first, including prefixed and Windows names, with results cached per thread; failing that, the
 * file's own VTIMEZONE supplies a fixed offset for the time in question. readRecord walks the
 * VTODO's properties once, then reads its time lines and VALARM children. A value that does not
 * parse does not fail the record: its property name is collected in the unreadable list and its
 * field stays absent.
 */
#include "VtodoCodec.h"

#include "ical/IcalValues.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>

namespace nvl::calendarstore {

const ContentLine *firstTodoLine(const ParsedContent &c, const char *name)
{
    for (int li : c.components[c.todo].properties)
        if (c.lines[li].name == name)
            return &c.lines[li];
    return nullptr;
}

// A RELATED-TO without RELTYPE counts as a parent link. The comparison ignores case and
// surrounding spaces, so " parent" matches while CHILD or SIBLING do not.
bool isParentRelation(const ContentLine &line)
{
    const auto relType = line.param("RELTYPE");
    return !relType || relType->trimmed().toUpper() == "PARENT";
}

// Searches only the direct children of the top component and matches TZID byte for byte. Returns
// the VTIMEZONE's raw text from c.raw, or an empty array when none matches.
QByteArray vtimezoneText(const ParsedContent &c, const QByteArray &tzid)
{
    for (int child : c.components[0].children) {
        const Component &comp = c.components[child];
        if (comp.name != "VTIMEZONE")
            continue;
        for (int li : comp.properties)
            if (c.lines[li].name == "TZID" && c.lines[li].value == tzid)
                return c.raw.mid(c.beginOf(child), c.endOf(child) - c.beginOf(child));
    }
    return {};
}

namespace {

using nvl::ical::TimeValue;

std::optional<QTimeZone> zoneFromId(const QByteArray &tzid)
{
    // Failures are cached too, so an unknown TZID is looked up only once per thread.
    thread_local QHash<QByteArray, std::optional<QTimeZone>> cache;
    const auto it = cache.constFind(tzid);
    if (it != cache.constEnd())
        return *it;
    std::optional<QTimeZone> result;
    if (QTimeZone::isTimeZoneIdAvailable(tzid)) {
        result = QTimeZone(tzid);
    } else {
        // Prefixed names ("/mozilla.org/20050126_1/Europe/Berlin", "/freeassociation.sourceforge.net/...").
        for (qsizetype slash = tzid.indexOf('/'); slash >= 0 && !result; slash = tzid.indexOf('/', slash + 1)) {
            const QByteArray suffix = tzid.mid(slash + 1);
            // Trace for "/mozilla.org/20050126_1/Europe/Berlin": the suffix after each slash is
            // tried in turn until "Europe/Berlin" is found. Because a suffix must itself contain a
            // slash, a bare last segment such as "Berlin" is never tried alone.
            if (suffix.contains('/') && QTimeZone::isTimeZoneIdAvailable(suffix))
                result = QTimeZone(suffix);
        }
        if (!result) {
            // Maps a Windows zone name to its default IANA id; an empty result means Windows does
            // not know the name either.
            const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(tzid);
            if (!iana.isEmpty())
                result = QTimeZone(iana);
        }
    }
    cache.insert(tzid, result);
    return result;
}

// The zone a TZID names: the system's database first, else the file's own VTIMEZONE (as a fixed offset at
// that time); nothing when neither knows it.
std::optional<QTimeZone> resolveZone(const ParsedContent &c, const QByteArray &tzid, const TimeValue &wall)
{
    if (auto zone = zoneFromId(tzid))
        return zone;
    // The offset is taken at this value's own wall time, so a time on the far side of a
    // daylight-saving change gets its own offset rather than a single offset for the whole zone.
    const QByteArray vtimezone = vtimezoneText(c, tzid);
    if (!vtimezone.isEmpty())
        if (const auto offset = nvl::ical::utcOffsetInVtimezone(vtimezone, wall))
            return QTimeZone(*offset);
    return std::nullopt;
}

struct ReadTime
{
    TimeValue value;
    std::optional<QTimeZone> zone;   // UTC, a TZID's zone, or none (floating)
};

// Rejects a line marked VALUE=DATE that holds a date-time. A date returns with no zone. A TZID
// that neither source resolves also leaves the zone empty, so that time is read as floating local
// time.
std::optional<ReadTime> readTime(const ParsedContent &c, const ContentLine &line)
{
    auto value = nvl::ical::parseTime(line.value);
    if (!value)
        return std::nullopt;
    ReadTime out{*value, std::nullopt};
    if (line.param("VALUE").value_or(QByteArray()).trimmed().toUpper() == "DATE" && !value->isDate)
        return std::nullopt;
    if (value->isDate)
        return out;
    if (value->isUtc) {
        // One zone object for every UTC time: QTimeZone::utc() makes a new one per call, and each look-up of a
        // reminder's zone would then compare it with the last one by name.
        static const QTimeZone utc = QTimeZone::utc();
        out.zone = utc;
    }
    else if (const auto tzid = line.param("TZID"))
        out.zone = resolveZone(c, *tzid, *value);
    return out;
}

// Era is 1 for positive years and 0 otherwise. A date-only value leaves hour, minute, second and
// zone unset, which keeps it date-only.
DateComponents componentsOf(const ReadTime &t)
{
    DateComponents d;
    d.calendar = QStringLiteral("gregorian");
    d.era = t.value.year > 0 ? 1 : 0;
    d.year = t.value.year;
    d.month = t.value.month;
    d.day = t.value.day;
    if (!t.value.isDate) {
        d.hour = t.value.hour;
        d.minute = t.value.minute;
        d.second = t.value.second;
        d.timeZone = t.zone;
    }
    return d;
}

QDateTime momentOf(const ReadTime &t)
{
    const QDate date(t.value.year, t.value.month, t.value.day);
    // QTime rejects a leap second, so 23:59:60 is read as 23:59:59.
    const QTime time(t.value.hour, t.value.minute, qMin(t.value.second, 59));
    // A UTC moment as a UTC date-time, not one in the UTC zone: the same instant, but held in the value itself, so
    // the thousands that a reload copies, compares and sorts need no shared data of their own.
    if (t.value.isUtc)
        return QDateTime(date, time, Qt::UTC);
    if (t.zone)
        return QDateTime(date, time, *t.zone);
    return QDateTime(date, time);
}

// An absent line returns nothing silently. A line that is present but unparseable also adds its
// property name to *bad, which must therefore be non-null.
std::optional<QDateTime> readMoment(const ParsedContent &c, const char *name, QStringList *bad)
{
    const ContentLine *line = firstTodoLine(c, name);
    if (!line)
        return std::nullopt;
    const auto t = readTime(c, *line);
    if (!t) {
        bad->append(QString::fromLatin1(name));
        return std::nullopt;
    }
    return momentOf(*t);
}

// Keeps the raw VALARM text in block so it can be written back unchanged. Only the first TRIGGER
// is looked at, even when it fails to parse; such an alarm then has neither a date nor an offset.
std::optional<AlarmRecord> readAlarm(const ParsedContent &c, int component)
{
    const Component &comp = c.components[component];
    AlarmRecord alarm;
    alarm.block = c.raw.mid(c.beginOf(component), c.endOf(component) - c.beginOf(component));
    for (int li : comp.properties) {
        const ContentLine &line = c.lines[li];
        if (line.name != "TRIGGER")
            continue;
        if (line.param("VALUE").value_or(QByteArray()).trimmed().toUpper() == "DATE-TIME") {
            if (const auto t = readTime(c, line))
                alarm.value.absoluteDate = momentOf(*t).toUTC();
        } else if (const auto seconds = nvl::ical::parseDuration(line.value)) {
            alarm.value.relativeOffset = *seconds;
            // Without RELATED the offset is taken from the due date, as the clients that write such alarms mean.
            alarm.value.relativeToStart = line.param("RELATED").value_or(QByteArray()).trimmed().toUpper() == "START";
        }
        break;
    }
    return alarm;
}

} // namespace

// Folds the nine levels into three: 1–4 give 1, 5 gives 5, 6–9 give 9. Zero, values out of range
// and non-numbers give 0 (toInt yields 0 on failure). For example, 3 gives 1 and 7 gives 9.
int normalizedPriority(int priority)
{
    if (priority >= 1 && priority <= 4)
        return 1;
    if (priority == 5)
        return 5;
    if (priority >= 6 && priority <= 9)
        return 9;
    return 0;
}

// Trims each tag, drops empty ones, and removes duplicates ignoring case while keeping the first
// spelling. For example, ["Work", " work ", ""] gives ["Work"].
QStringList normalizedTags(const QStringList &tags)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString &tag : tags) {
        const QString name = tag.trimmed();
        if (name.isEmpty() || seen.contains(name.toLower()))
            continue;
        seen.insert(name.toLower());
        out.append(name);
    }
    return out;
}

namespace {

// Copies the wall-clock fields in whatever zone the date-time is held; the isUtc and isDate flags
// keep their defaults.
TimeValue fieldsOf(const QDateTime &dateTime)
{
    TimeValue v;
    v.year = dateTime.date().year();
    v.month = dateTime.date().month();
    v.day = dateTime.date().day();
    v.hour = dateTime.time().hour();
    v.minute = dateTime.time().minute();
    v.second = dateTime.time().second();
    return v;
}

} // namespace

TimeValue utcValue(const QDateTime &moment)
{
    // Converts before copying, so 10:00 at +02:00 becomes 08:00 flagged as UTC.
    TimeValue v = fieldsOf(moment.toUTC());
    v.isUtc = true;
    return v;
}

QList<std::optional<QDateTime>> momentsNamed(const ParsedContent &c, const ContentLine &line,
                                             const QList<TimeValue> &values)
{
    // Dates and floating values (no UTC flag, no TZID) stay empty. Values with a TZID the system
    // does not know are gathered so the file's VTIMEZONE is consulted once for all of them.
    QList<std::optional<QDateTime>> out(values.size());
    const auto tzid = line.param("TZID");
    const std::optional<QTimeZone> known = tzid ? zoneFromId(*tzid) : std::nullopt;
    QList<qsizetype> inFileZone;
    QList<TimeValue> inFileZoneValues;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const TimeValue &value = values[i];
        if (value.isDate)
            continue;
        if (value.isUtc || known) {
            out[i] = momentOf({value, known});
        } else if (tzid) {
            inFileZone.append(i);
            inFileZoneValues.append(value);
        }
    }
    // tzid is always set here when inFileZone is non-empty, because values are gathered only in
    // the tzid branch.
    const QByteArray vtimezone = inFileZone.isEmpty() ? QByteArray() : vtimezoneText(c, *tzid);
    if (vtimezone.isEmpty())
        return out;
    // One offset per value, each for that value's own date.
    const QList<std::optional<int>> offsets = nvl::ical::utcOffsetsInVtimezone(vtimezone, inFileZoneValues);
    for (qsizetype k = 0; k < inFileZone.size(); ++k)
        if (offsets[k])
            out[inFileZone[k]] = momentOf({inFileZoneValues[k], QTimeZone(*offsets[k])});
    return out;
}

std::optional<QDateTime> momentNamed(const ParsedContent &c, const ContentLine &line, const TimeValue &value)
{
    return momentsNamed(c, line, {value}).first();
}

// The inverse of momentsNamed: it writes each moment the way `like` is written. That means UTC
// when `like` is UTC, otherwise the wall clock in the line's TZID zone. A date or floating `like`
// gives all-empty results, as does an unknown TZID with no matching VTIMEZONE.
QList<std::optional<TimeValue>> valuesNaming(const ParsedContent &c, const ContentLine &line, const TimeValue &like,
                                             const QList<QDateTime> &moments)
{
    QList<std::optional<TimeValue>> out(moments.size());
    const auto tzid = line.param("TZID");
    const std::optional<QTimeZone> known = tzid ? zoneFromId(*tzid) : std::nullopt;
    if (like.isDate || (!like.isUtc && !tzid))
        return out;
    if (like.isUtc || known) {
        for (qsizetype i = 0; i < moments.size(); ++i)
            out[i] = like.isUtc ? utcValue(moments[i]) : fieldsOf(moments[i].toTimeZone(*known));
        return out;
    }
    const QByteArray vtimezone = vtimezoneText(c, *tzid);
    if (vtimezone.isEmpty())
        return out;
    QList<TimeValue> utc;
    for (const QDateTime &moment : moments)
        utc.append(utcValue(moment));
    return nvl::ical::wallClocksInVtimezone(vtimezone, utc);
}

std::optional<TimeValue> valueNaming(const ParsedContent &c, const ContentLine &line, const TimeValue &like,
                                     const QDateTime &moment)
{
    return valuesNaming(c, line, like, {moment}).first();
}

// Fails with *error only when there is no VTODO, the UID is missing or empty, or the file holds
// several items; otherwise it returns a record.
std::optional<ReminderRecord> readRecord(const ParsedContent &c, QString *error, QStringList *unreadable)
{
    if (c.todo < 0) {
        *error = QStringLiteral("no VTODO");
        return std::nullopt;
    }
    ReminderRecord r;
    QStringList bad;
    const ContentLine *uid = firstTodoLine(c, "UID");
    if (!uid || uid->value.isEmpty()) {
        *error = QStringLiteral("the VTODO has no UID");
        return std::nullopt;
    }
    // Several items in one file can be neither shown nor edited without losing one.
    if (holdsSeveralItems(c)) {
        *error = QStringLiteral("the file holds more than one reminder");
        return std::nullopt;
    }
    r.uid = unescapeText(uid->value);
    QStringList tags;
    // For SUMMARY, DESCRIPTION, URL, the mail ATTACH, the sort order and the parent, the first
    // usable line wins. For PRIORITY and the two flags, the last line wins.
    for (int li : c.components[c.todo].properties) {
        const ContentLine &line = c.lines[li];
        const QByteArray &n = line.name;
        if (n == "SUMMARY" && r.title.isEmpty())
            r.title = unescapeText(line.value);
        else if (n == "DESCRIPTION" && r.notes.isEmpty())
            r.notes = unescapeText(line.value);
        else if (n == "PRIORITY")
            r.priority = normalizedPriority(line.value.trimmed().toInt());
        else if (n == "STATUS") {
            const QByteArray status = line.value.trimmed().toUpper();
            // STATUS can only set completed, never clear it, so a COMPLETED line keeps the
            // reminder done even when STATUS says NEEDS-ACTION.
            r.completed = r.completed || status == "COMPLETED" || status == "CANCELLED";
        } else if (n == "COMPLETED")
            r.completed = true;
        else if (n == "X-NUVOLET-FLAGGED")
            r.flagged = line.value.trimmed().toUpper() == "TRUE";
        else if (n == "X-NUVOLET-URGENT")
            r.urgent = line.value.trimmed().toUpper() == "TRUE";
        else if (n == "CATEGORIES")
            tags += splitTextList(line.value);
        else if (n == "RELATED-TO" && !r.parentId && isParentRelation(line))
            r.parentId = unescapeText(line.value);
        else if (n == "URL" && !r.url)
            r.url = QUrl(QString::fromUtf8(line.value.trimmed()));
        else if (n == "ATTACH" && !r.mailUrl) {
            const QByteArray v = line.value.trimmed();
            // Eight characters cover "message:", the longer prefix. A line with an ENCODING
            // parameter holds inline data rather than a link, so it is never taken.
            const QByteArray lower = v.left(8).toLower();
            if (!line.param("ENCODING") && (lower.startsWith("message:") || lower.startsWith("mid:")))
                r.mailUrl = QUrl(QString::fromUtf8(v));
        } else if (n == "X-APPLE-SORT-ORDER" && !r.sortOrder) {
            bool ok = false;
            const qint64 order = line.value.trimmed().toLongLong(&ok);
            if (ok)
                r.sortOrder = order;
        } else if (n == "RRULE") {
            if (auto rule = EKRecurrenceRule::fromRRule(line.value))
                r.rules.append(*rule);
            else
                bad.append(QStringLiteral("RRULE"));
        }
    }
    r.tags = normalizedTags(tags);
    r.completionDate = readMoment(c, "COMPLETED", &bad);
    r.creationDate = readMoment(c, "CREATED", &bad);
    r.lastModifiedDate = readMoment(c, "LAST-MODIFIED", &bad);
    // DTSTAMP stands in only when there is no LAST-MODIFIED line or it fails to parse.
    if (!r.lastModifiedDate)
        r.lastModifiedDate = readMoment(c, "DTSTAMP", &bad);
    // DUE and DTSTART are kept as date components rather than moments, so a date-only due date
    // stays date-only and a floating time stays floating.
    for (const char *name : {"DUE", "DTSTART"}) {
        if (const ContentLine *line = firstTodoLine(c, name)) {
            const auto t = readTime(c, *line);
            if (!t)
                bad.append(QString::fromLatin1(name));
            else
                (qstrcmp(name, "DUE") == 0 ? r.due : r.start) = componentsOf(*t);
        }
    }
    for (int child : c.components[c.todo].children)
        if (c.components[child].name == "VALARM")
            if (auto alarm = readAlarm(c, child))
                r.alarms.append(*alarm);
    // A value that does not parse leaves its field absent; its line stays in the file until that field is edited.
    if (unreadable)
        *unreadable = bad;
    return r;
}

} // namespace nvl::calendarstore
