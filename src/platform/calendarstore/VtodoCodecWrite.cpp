/*
 * Turns the differences between two ReminderRecords into edits of a parsed VTODO file, and renders
 * the edited bytes. writeChanges compares the records field by field and calls a Writer for each
 * field that differs. The Writer records line replacements, insertions and removals in a
 * ContentEditor, and result() applies them at the end. Every lookup reads the unedited
 * ParsedContent, so all edit positions refer to the original file, and that content must outlive
 * the Writer. Dates go through setDate, which chooses the DATE, floating, TZID or UTC form and may
 * insert a VTIMEZONE; alarms are tied to the VALARM blocks read earlier by their exact bytes.
 */
#include "VtodoCodec.h"

#include "ical/IcalValues.h"

#include <QSet>
#include <QTimeZone>

namespace nvl::calendarstore {
namespace {

using nvl::ical::TimeValue;

// Indices of the main VTODO's own property lines called `name`, in the order the component lists
// them; lines inside its VALARM children sit in their own components and are not included.
QList<int> todoLines(const ParsedContent &c, const char *name)
{
    QList<int> out;
    for (int li : c.components[c.todo].properties)
        if (c.lines[li].name == name)
            out.append(li);
    return out;
}

// Parameters of `old` minus those named in `dropped`, in their original order; no old line gives
// none. Callers drop VALUE and TZID before adding their own, so a line never carries two of
// either.
QList<Param> keptParams(const ContentLine *old, std::initializer_list<const char *> dropped)
{
    QList<Param> out;
    if (!old)
        return out;
    for (const Param &p : old->params) {
        bool drop = false;
        for (const char *d : dropped)
            drop = drop || p.name == d;
        if (!drop)
            out.append(p);
    }
    return out;
}

// Edits are only recorded until result(), and every lookup reads the unedited m_c, so two calls
// touching the same lines both see the original file.
class Writer
{
public:
    Writer(const ParsedContent &c) : m_c(c), m_editor(c) {}

    // All lines of `name` (that `filter` accepts) become `value` (none when it is empty), keeping the first old
    // line's parameters except `dropped`, adding `added`.
    template <typename Filter>
    void setProperty(const char *name, const std::optional<QByteArray> &value, Filter filter,
                     const QList<Param> &added = {}, std::initializer_list<const char *> dropped = {})
    {
        // Only lines the filter accepts are replaced; RELATED-TO passes isParentRelation, so
        // relations of other kinds survive.
        QList<int> lines;
        for (int li : todoLines(m_c, name))
            if (filter(m_c.lines[li]))
                lines.append(li);
        QByteArray text;
        if (value) {
            // The first old line lends its parameters, so parameters another program put there are
            // kept; with no old line only `added` is written.
            const ContentLine *old = lines.isEmpty() ? nullptr : &m_c.lines[lines.first()];
            text = formLine(name, keptParams(old, dropped) + added, *value, m_c.eol);
        }
        // All matching lines give way to at most one line, so duplicates of a property collapse
        // into one.
        m_editor.replaceLines(lines, text);
    }
    void setProperty(const char *name, const std::optional<QByteArray> &value, const QList<Param> &added = {},
                     std::initializer_list<const char *> dropped = {})
    {
        setProperty(name, value, [](const ContentLine &) { return true; }, added, dropped);
    }

    void setText(const char *name, const QString &text)
    {
        // An empty string removes the property rather than writing an empty value.
        setProperty(name, text.isEmpty() ? std::nullopt : std::optional(nvl::ical::formText(text)));
    }

    void setDate(const char *name, const std::optional<DateComponents> &d)
    {
        // A value without year, month and day (time fields only, or none) removes the property.
        if (!d || !d->hasDate()) {
            setProperty(name, std::nullopt);
            return;
        }
        const std::initializer_list<const char *> dropped = {"VALUE", "TZID"};
        // A day alone gets VALUE=DATE, and any old TZID is dropped because a DATE carries no zone.
        if (!d->hasTime()) {
            setProperty(name, nvl::ical::formTime(wallClockOf(*d)), {{"VALUE", "DATE"}}, dropped);
            return;
        }
        // No zone means a floating time, written with neither TZID nor Z.
        if (!d->timeZone) {
            setProperty(name, nvl::ical::formTime(wallClockOf(*d)), {}, dropped);
            return;
        }
        const QByteArray id = d->timeZone->id();
        // These identifiers are written as a Z time, not a TZID, so they need no VTIMEZONE.
        const bool isUtc = id == "UTC" || id == "Etc/UTC" || id == "UTC+00:00" || id == "GMT";
        // When libical cannot build the zone, control falls through to UTC, which names the same
        // moment but not in the zone's wall clock.
        if (!isUtc && ensureVtimezone(id)) {
            setProperty(name, nvl::ical::formTime(wallClockOf(*d)), {{"TZID", quoteParam(id)}}, dropped);
            return;
        }
        setProperty(name, nvl::ical::formTime(utcValue(d->toDateTime())), {}, dropped);
    }

    void setUtc(const char *name, const std::optional<QDateTime> &moment)
    {
        // VALUE and TZID of the old line are dropped so they cannot contradict the Z value.
        setProperty(name, moment ? std::optional(nvl::ical::formTime(utcValue(*moment))) : std::nullopt, {},
                    {"VALUE", "TZID"});
    }

    // A VTIMEZONE for `id` in the file, added before the VTODO when missing; false when libical cannot make one.
    bool ensureVtimezone(const QByteArray &id)
    {
        // vtimezoneText sees only the original file, so m_addedZones stops a second insertion when
        // DUE and DTSTART use the same new zone in one write.
        if (!vtimezoneText(m_c, id).isEmpty() || m_addedZones.contains(id))
            return true;
        const QByteArray zone = nvl::ical::vtimezoneFor(id, m_c.eol);
        if (zone.isEmpty())
            return false;
        // Inserted where the VTODO begins, so the zone comes before the lines that name it.
        m_editor.insertAt(m_c.beginOf(m_c.todo), zone);
        m_addedZones.insert(id);
        return true;
    }

    void writeAlarms(const ReminderRecord &before, const ReminderRecord &wanted)
    {
        // Marks which read alarms and which wanted alarms are already paired with a block.
        QList<bool> usedBefore(before.alarms.size(), false);
        QList<bool> usedWanted(wanted.alarms.size(), false);
        for (int child : m_c.components[m_c.todo].children) {
            if (m_c.components[child].name != "VALARM")
                continue;
            // The VALARM's exact bytes from BEGIN through END, the key that ties an AlarmRecord to
            // its block.
            const QByteArray block = m_c.raw.mid(m_c.beginOf(child), m_c.endOf(child) - m_c.beginOf(child));
            qsizetype readIndex = -1;
            // The first unused read alarm with identical bytes; two identical blocks pair with
            // before.alarms[0] and then [1].
            for (qsizetype i = 0; i < before.alarms.size() && readIndex < 0; ++i)
                if (!usedBefore[i] && before.alarms[i].block == block)
                    readIndex = i;
            if (readIndex < 0)
                continue;   // not the alarm we read: another program's, kept
            usedBefore[readIndex] = true;
            // Identical blocks are matched one to one, so that removing one of two identical alarms removes one.
            const AlarmRecord *kept = nullptr;
            for (qsizetype i = 0; i < wanted.alarms.size() && !kept; ++i)
                if (!usedWanted[i] && wanted.alarms[i].block == block) {
                    usedWanted[i] = true;
                    kept = &wanted.alarms[i];
                }
            // A read alarm with no wanted counterpart is removed whole.
            if (!kept) {
                m_editor.removeRange(m_c.beginOf(child), m_c.endOf(child));
                continue;
            }
            // An unchanged value leaves the block byte for byte.
            if (kept->value == before.alarms[readIndex].value)
                continue;
            QList<int> triggers;
            for (int li : m_c.components[child].properties)
                if (m_c.lines[li].name == "TRIGGER")
                    triggers.append(li);
            const QByteArray trigger = triggerLine(kept->value);
            // Only TRIGGER lines change; a block without one gets the new trigger before its
            // END:VALARM line.
            if (triggers.isEmpty())
                m_editor.insertAt(m_c.lines[m_c.components[child].endLine].begin, trigger);
            else
                m_editor.replaceLines(triggers, trigger);
        }
        // A wanted alarm with an empty block is new, and becomes a DISPLAY alarm saying the wanted
        // title, added at the VTODO's end.
        for (const AlarmRecord &w : wanted.alarms) {
            if (!w.block.isEmpty())
                continue;
            const QByteArray &e = m_c.eol;
            QByteArray block = "BEGIN:VALARM" + e + "ACTION:DISPLAY" + e;
            block += formLine("DESCRIPTION", {}, nvl::ical::formText(alarmText(wanted.title)), e);
            block += triggerLine(w.value) + "END:VALARM" + e;
            m_editor.insertAt(m_editor.todoEndPoint(), block);
        }
    }

    // A display alarm that says the reminder's title (as read, or as the file holds it now) says the new one, so
    // that it rings with the title the reminder has. Alarms with other texts or actions keep theirs.
    void retitleDisplayAlarms(const QString &oldTitle, const QString &newTitle)
    {
        // A file without SUMMARY compares as the empty title, whose alarm text is "Reminder".
        const ContentLine *summary = firstTodoLine(m_c, "SUMMARY");
        const QString fileTitle = summary ? unescapeText(summary->value) : QString();
        const QString text = alarmText(newTitle);
        for (int child : m_c.components[m_c.todo].children) {
            const Component &alarm = m_c.components[child];
            if (alarm.name != "VALARM")
                continue;
            const ContentLine *action = nullptr;
            QList<int> descriptions;
            for (int li : alarm.properties) {
                const ContentLine &line = m_c.lines[li];
                if (line.name == "ACTION" && !action)
                    action = &line;
                else if (line.name == "DESCRIPTION")
                    descriptions.append(li);
            }
            // Skips alarms with no ACTION, an action other than DISPLAY (compared trimmed and
            // upper-cased), or zero or several DESCRIPTION lines.
            if (!action || action->value.trimmed().toUpper() != "DISPLAY" || descriptions.size() != 1)
                continue;
            const ContentLine &old = m_c.lines[descriptions.first()];
            const QString said = comparable(unescapeText(old.value));
            // A text matching either title follows the rename; a text the user wrote stays.
            if (said != comparable(alarmText(oldTitle)) && said != comparable(alarmText(fileTitle)))
                continue;
            // The old DESCRIPTION's parameters are kept.
            m_editor.replaceLines(descriptions, formLine("DESCRIPTION", old.params, nvl::ical::formText(text),
                                                         m_c.eol));
        }
    }

    // What a display alarm of a reminder with this title says.
    static QString alarmText(const QString &title)
    {
        // retitleDisplayAlarms applies the same fallback when it compares, so an untitled
        // reminder's alarm is still recognised.
        return title.isEmpty() ? QStringLiteral("Reminder") : title;
    }

    // An alarm's text as it is compared with a title: the title is written into an alarm without its control
    // characters (here too), and other programs write it without the spaces around it.
    static QString comparable(QString text)
    {
        // For example "  Pay rent\r" becomes "Pay rent"; tab and line feed survive unless trimming
        // removes them at the ends.
        text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n'; });
        return text.trimmed();
    }

    QByteArray triggerLine(const AlarmValue &value) const
    {
        // An absolute trigger is written in UTC with VALUE=DATE-TIME; a relative one with no
        // offset gets a zero duration.
        if (value.absoluteDate)
            return formLine("TRIGGER", {{"VALUE", "DATE-TIME"}}, nvl::ical::formTime(utcValue(*value.absoluteDate)),
                            m_c.eol);
        // RELATED is always written: without it a reader takes the offset from the start (RFC 5545's default).
        return formLine("TRIGGER", {{"RELATED", value.relativeToStart ? "START" : "END"}},
                        nvl::ical::formDuration(value.relativeOffset.value_or(0)), m_c.eol);
    }

    // Every line of `name` becomes `text` (whole lines, possibly several or none).
    void replaceAll(const char *name, const QByteArray &text) { m_editor.replaceLines(todoLines(m_c, name), text); }

    // Applies the recorded edits to the original content and returns the new file.
    QByteArray result() const { return m_editor.apply(); }

private:
    // Every position handed to m_editor comes from this content.
    const ParsedContent &m_c;
    ContentEditor m_editor;
    // Zones inserted during this write, by identifier.
    QSet<QByteArray> m_addedZones;
};

} // namespace

QByteArray writeChanges(const ParsedContent &c, const ReminderRecord &before, const ReminderRecord &wanted,
                        const QDateTime &now)
{
    Writer w(c);
    if (before.uid != wanted.uid)
        w.setText("UID", wanted.uid);
    if (before.title != wanted.title)
        w.setText("SUMMARY", wanted.title);
    if (before.notes != wanted.notes)
        w.setText("DESCRIPTION", wanted.notes);
    // Priorities compare after normalising: changing 2 to 3 writes nothing (both are 1), 7 writes
    // 9, and 0 removes PRIORITY.
    if (normalizedPriority(before.priority) != normalizedPriority(wanted.priority)) {
        const int p = normalizedPriority(wanted.priority);
        w.setProperty("PRIORITY", p ? std::optional(QByteArray::number(p)) : std::nullopt);
    }
    if (before.due != wanted.due) {
        // Setting DUE removes DURATION; clearing DUE leaves any DURATION in place.
        w.setDate("DUE", wanted.due);
        if (wanted.due)
            w.setProperty("DURATION", std::nullopt);   // DUE and DURATION exclude each other
    }
    if (before.start != wanted.start)
        w.setDate("DTSTART", wanted.start);
    // A change of completion date alone still rewrites STATUS, COMPLETED and PERCENT-COMPLETE
    // together.
    if (before.completed != wanted.completed || before.completionDate != wanted.completionDate) {
        if (wanted.completed) {
            w.setProperty("STATUS", QByteArray("COMPLETED"));
            // With no completion date, the moment of this write is used.
            w.setUtc("COMPLETED", wanted.completionDate.value_or(now));
            w.setProperty("PERCENT-COMPLETE", QByteArray("100"));
        } else {
            w.setProperty("STATUS", QByteArray("NEEDS-ACTION"));
            w.setProperty("COMPLETED", std::nullopt);
            w.setProperty("PERCENT-COMPLETE", std::nullopt);
        }
    }
    if (before.rules != wanted.rules) {
        QByteArray lines;
        // Rules are written for dates when the start, or failing that the due date, has no time;
        // with neither date dateOnly is false.
        const bool dateOnly = wanted.start ? !wanted.start->hasTime() : (wanted.due && !wanted.due->hasTime());
        for (const EKRecurrenceRule &rule : wanted.rules)
            lines += formLine("RRULE", {}, rule.toRRule(dateOnly), c.eol);
        // All RRULE lines are replaced by the new list at once; an empty list removes them.
        w.replaceAll("RRULE", lines);
    }
    if (before.flagged != wanted.flagged)
        w.setProperty("X-NUVOLET-FLAGGED", wanted.flagged ? std::optional(QByteArray("TRUE")) : std::nullopt);
    if (before.urgent != wanted.urgent)
        w.setProperty("X-NUVOLET-URGENT", wanted.urgent ? std::optional(QByteArray("TRUE")) : std::nullopt);
    // Tags compare after normalising, so ["Home", "home"] against ["Home"] writes nothing.
    if (normalizedTags(before.tags) != normalizedTags(wanted.tags)) {
        QList<QByteArray> values;
        for (const QString &tag : normalizedTags(wanted.tags))
            values.append(nvl::ical::formText(tag));
        // One CATEGORIES line of escaped tags joined by commas replaces all existing ones.
        w.setProperty("CATEGORIES", values.isEmpty() ? std::nullopt : std::optional(values.join(',')));
    }
    // Only parent relations are touched; RELTYPE is dropped, so the new line relies on the default
    // parent meaning.
    if (before.parentId != wanted.parentId)
        w.setProperty("RELATED-TO",
                      wanted.parentId ? std::optional(nvl::ical::formText(*wanted.parentId)) : std::nullopt,
                      isParentRelation, {}, {"RELTYPE"});
    // An empty URL counts as none and removes the property.
    if (before.url != wanted.url)
        w.setProperty("URL", wanted.url && !wanted.url->isEmpty()
                                 ? std::optional(wanted.url->toEncoded()) : std::nullopt);
    if (before.sortOrder != wanted.sortOrder)
        w.setProperty("X-APPLE-SORT-ORDER",
                      wanted.sortOrder ? std::optional(QByteArray::number(*wanted.sortOrder)) : std::nullopt);
    if (before.alarms != wanted.alarms)
        w.writeAlarms(before, wanted);
    // Alarms added in this write are not in m_c and already say the new title; only existing
    // blocks are retitled.
    if (before.title != wanted.title)
        w.retitleDisplayAlarms(before.title, wanted.title);
    // Stamped on every call, even when no field differed.
    w.setUtc("LAST-MODIFIED", now);
    w.setUtc("DTSTAMP", now);
    return w.result();
}

// Always uses CRLF and holds only UID and CREATED; DTSTAMP and LAST-MODIFIED come from the first
// writeChanges.
QByteArray newFileSkeleton(const QString &uid, const QDateTime &now)
{
    const QByteArray e = "\r\n";
    return "BEGIN:VCALENDAR" + e + "VERSION:2.0" + e + "PRODID:-//Nuvolet//Nuvolet//EN" + e + "BEGIN:VTODO" + e
        + formLine("UID", {}, nvl::ical::formText(uid), e) + "CREATED:" + nvl::ical::formTime(utcValue(now)) + e
        + "END:VTODO" + e + "END:VCALENDAR" + e;
}

// Absent fields become 0; the time fields are filled even for a date, and toIcal ignores them
// there.
nvl::ical::TimeValue wallClockOf(const DateComponents &d)
{
    nvl::ical::TimeValue v;
    v.year = d.year.value_or(0);
    v.month = d.month.value_or(0);
    v.day = d.day.value_or(0);
    v.isDate = !d.hasTime();
    v.hour = d.hour.value_or(0);
    v.minute = d.minute.value_or(0);
    v.second = d.second.value_or(0);
    return v;
}

} // namespace nvl::calendarstore
