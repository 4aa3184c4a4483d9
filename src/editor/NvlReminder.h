#pragma once

#include "editor/HighlightedText.h"
#include "editor/NvlReminderFields.h"

#include <QObject>

#include <memory>

// The working copy of one reminder behind the create and edit form. Setting the title runs the smart-typing
// parsers over the whole title and folds what they find into the fields; a value chosen by hand is left alone, or
// comes back when its typed word disappears. Each field's signal fires only when the field really changed, once
// the whole change is done.
class NvlReminder : public QObject
{
    Q_OBJECT
public:
    // The parts of a reminder the form edits, one by one: another program may change any of them while the form
    // is open.
    enum class Part { title, notes, dueDate, recurrence, priority, flag, urgency, tags, list };
    Q_ENUM(Part)
    static constexpr Part allParts[] = {Part::title, Part::notes,   Part::dueDate, Part::recurrence, Part::priority,
                                        Part::flag,  Part::urgency, Part::tags,    Part::list};

    // A new reminder: no due date, the date at the next full hour today, no list.
    explicit NvlReminder(QObject *parent = nullptr);
    static std::unique_ptr<NvlReminder> makeNewReminder();
    static std::unique_ptr<NvlReminder> makeFromReminder(const EKReminderPtr &reminder);
    // The same working copy as a new object, so a save can prepare it while the form keeps what was typed.
    std::unique_ptr<NvlReminder> clone() const;

    const EKReminderPtr &originalReminder() const { return m.originalReminder; }
    bool isPreparingToSave() const { return m.isPreparingToSave; }
    const QString &title() const { return m.title; }
    const QString &notes() const { return m.notes; }
    const QDateTime &date() const { return m.date; }
    bool hasDueDate() const { return m.hasDueDate; }
    bool hasTime() const { return m.hasTime; }
    NvlRecurrenceOption recurrence() const { return m.recurrence; }
    int priority() const { return m.priority; }
    bool isFlagged() const { return m.isFlagged; }
    bool isUrgent() const { return m.isUrgent; }
    const QList<Tag> &tags() const { return m.tags; }
    const EKCalendarPtr &calendar() const { return m.calendar; }
    const NvlReminderFields &fields() const { return m; }

    void setTitle(const QString &title);
    // Written by the form directly, without further effect.
    void setNotes(const QString &notes);
    // The `removed` characters of the notes at `position` become `inserted`: a key typed into long notes changes
    // them where it was typed, in place, where setting them whole would copy them all.
    void replaceNotes(qsizetype position, qsizetype removed, const QString &inserted);
    void setPriority(int priority);
    void setRecurrence(NvlRecurrenceOption recurrence);

    // Choices made by hand in the form.
    void setDateByHand(const QDateTime &date);
    void setHasDueDateByHand(bool on);
    void setHasTimeByHand(bool on);
    void setUrgentByHand(bool on);
    void setFlaggedByHand(bool on);
    // Choosing no list changes nothing.
    void setCalendar(const EKCalendarPtr &calendar);
    void addTag(const QString &name);
    void removeTag(const QString &name);

    // Whether both copies hold the same value of `part`.
    bool samePart(const NvlReminder &other, Part part) const;
    // Takes the value of `part` from `other`, a copy of a stored reminder (a title taken so is not searched for
    // recognised words).
    void takePart(const NvlReminder &other, Part part);
    // The stored reminder that the due date, the recurrence and the private fields are compared with from now on.
    void setOriginalReminder(const EKReminderPtr &reminder) { m.originalReminder = reminder; }

    // The create form's start when the user wants today suggested: a due date without time, kept as the fallback.
    void suggestToday();
    // The save routine's first step: the title loses its recognised words without the parsers running again.
    void prepareToSave();

    // Date in blue, list in its colour, priority red, urgency purple, flag orange (five entries, empty ranges
    // included), then each tag word purple.
    QList<HighlightedText> highlightedTexts() const;
    QString titleWithoutParsedTokens() const { return reminderrules::titleWithoutParsedTokens(m); }
    // Tags, flag or urgency differ from the stored reminder's (for a new one: any is set).
    bool needsPrivateSave() const;
    // The due date must be written again. False when neither side has a due date, so an undated reminder's
    // alarms stay.
    bool dateChanged() const;
    bool recurrenceChanged() const;

Q_SIGNALS:
    void titleChanged();
    void notesChanged();
    // Comes before notesChanged: the `removed` characters at `position` became `inserted` characters (a change of
    // the whole notes names all of them).
    void notesReplaced(qsizetype position, qsizetype removed, qsizetype inserted);
    void dateValueChanged();
    void hasDueDateChanged();
    void hasTimeChanged();
    void recurrenceValueChanged();
    void priorityChanged();
    void isFlaggedChanged();
    void isUrgentChanged();
    void tagsChanged();
    void calendarChanged();
    void highlightedTextsChanged();

private:
    template <typename Change>
    void change(Change &&apply)
    {
        NvlReminderFields next = m;
        apply(next);
        publish(std::move(next));
    }
    void publish(NvlReminderFields next);

    NvlReminderFields m;
};
