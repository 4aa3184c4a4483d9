#pragma once

#include "data/LocalizedKey.h"
#include "data/Localization.h"
#include "data/ReminderExternalLinks.h"
#include "editor/EditorInput.h"
#include "editor/NvlReminder.h"
#include "editor/TextLinks.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTimer;
class RemindersData;
class RemindersService;

// The create and edit form without its widgets: the working copy, the save and the removal, the focus order of
// the three text inputs and the copy feedback. The widgets show its state and forward the user's actions.
class ReminderEditModel : public QObject
{
    Q_OBJECT
public:
    enum class Field { title, notes, tags };
    Q_ENUM(Field)
    using Part = NvlReminder::Part;
    // The user's answer when another program changed, since the form opened, a part the user changed too, or
    // deleted the reminder.
    enum class ConflictChoice {
        backToForm,   // nothing is written; the form stays as typed
        keepMine,     // the user's value is written over the other program's; a deleted reminder is written again
        takeTheirs,   // the other program's value stays; the user's other changes are written. A deletion stands:
                      // nothing is written and the form closes
    };
    Q_ENUM(ConflictChoice)
    // What the user is asked about on saving.
    struct Conflict
    {
        QStringList partNames;   // the parts (by name) both changed; none when the reminder was deleted
        bool deleted = false;    // another program deleted the reminder
    };

    struct Mode
    {
        EKReminderPtr reminder;          // null: a new reminder
        bool reminderHasChildren = false;   // the row shows subtasks under it; the form asks the store too

        static Mode create() { return {}; }
        static Mode edit(EKReminderPtr reminder, bool hasChildren) { return {std::move(reminder), hasChildren}; }
    };

    // What the form reaches outside itself; the popover fills these in. Empty functions do nothing.
    struct Services
    {
        RemindersService *service = nullptr;   // the shared service when null
        RemindersData *remindersData = nullptr;
        std::function<void()> closePopover;
        // Puts the stored reminder on the clipboard; true when something was copied.
        std::function<bool(const EKReminderPtr &)> copyToPasteboard;
        // Asks the user to confirm the removal; true to go on.
        std::function<bool(const EKReminderPtr &)> confirmRemoval;
        // Asks and removes, calling `afterRemoval` only once the reminder is gone and `removalFailed` with the
        // reason when it is not. When set it stands in for `confirmRemoval` and the form's own removal.
        std::function<void(const EKReminderPtr &, std::function<void()> afterRemoval,
                           std::function<void(const QString &reason)> removalFailed)>
            removeWithAlert;
        // Tells the user which parts another program changed that the user changed too, or that it deleted the
        // reminder, and asks whose to keep. Empty: the other program's values are kept, or its deletion.
        std::function<ConflictChoice(const Conflict &conflict)> resolveConflict;
    };

    enum class SaveOutcome {
        saved,
        closedWithoutWrite, // nothing changed in an edited reminder, or its deletion by another program stands
        blocked,            // no title besides the recognised words, or no list
        failed,             // the store refused; the form stays open with everything as typed
        keptOpen,           // the user went back to the form rather than choose between two changes
    };
    Q_ENUM(SaveOutcome)

    ReminderEditModel(Mode mode, Services services, QObject *parent = nullptr);
    ~ReminderEditModel() override;

    NvlReminder &reminder() const { return *m_reminder; }
    bool isEditMode() const { return bool(m_mode.reminder); }
    // The stored reminder as last read from its file (the form follows its file while it is open).
    const EKReminderPtr &storedReminder() const { return m_current; }
    RemindersData *remindersData() const { return m_services.remindersData; }
    // A reminder with open subtasks in the store keeps its list: the form shows no list row for it.
    bool showsListRow() const { return !(isEditMode() && m_mode.reminderHasChildren); }

    // Reads the stored reminder's file again: the parts the user has not changed take the file's values, and a
    // part both changed is left for the save to ask about. The form does this whenever the store changes.
    void followStoredReminder();
    // The parts another program changed since the user last saw them, which the user changed too.
    QList<Part> conflictingParts() const;
    static QString partName(Part part);

    // Run when the form is shown: a new reminder starts in the list used last and, when the user wants it, today.
    void prepareNewReminder();

    bool canSave() const;
    // Why saving is not possible although a title is there (no list); empty otherwise.
    QString saveHint() const;
    SaveOutcome save();
    void cancel();
    // Removes the stored reminder after the user confirmed; a failure keeps the form open and says so. With
    // `removeWithAlert` the answer is whether the removal was asked for.
    bool remove();
    // The stored reminder, without the form's unsaved changes. The copied state shows for 1.5 s after the last
    // click that copied something; a click that found nothing to copy (every copy field switched off) says so
    // for as long.
    void copy();
    bool isCopied() const { return m_copied; }
    bool isNothingToCopy() const { return m_nothingToCopy; }
    // The last failure, shown in the form until the next attempt, in the language now chosen; empty when there is
    // none.
    QString errorMessage() const;
    // Another program deleted the stored reminder while the form was open (its file is gone). A save then asks:
    // kept, it is written again in its list, under its own UID (so its subtasks keep their parent), with the form's
    // values; else the deletion stands. Cancelling leaves it deleted.
    bool isDeletedElsewhere() const { return m_deletedElsewhere; }
    // A whole time typed into the time field that it cannot read: the form says so until the time changes.
    void reportUnreadableTime(const QString &typed);
    // What the form says above its buttons, in the interface language: the last failure, else a time it could not
    // read, else that the reminder was deleted elsewhere, else why it cannot be saved; empty when all is well.
    QString message() const;

    // Text typed into the tags input and not made a tag yet. A save makes it a tag first, so it is not lost.
    void setPendingTagText(const QString &text);
    const QString &pendingTagText() const { return m_pendingTagText; }

    void removeLastTag();
    ReminderExternalLinks externalLinks() const;

    void focus(Field field);
    void moveFocus(Field from, editorinput::FocusDirection direction);

    static constexpr int copiedFeedbackMilliseconds = 1500;

Q_SIGNALS:
    void closeRequested();
    // Parts of the working copy took the file's values; a field that has the focus shows them too.
    void storedPartsTaken();
    void canSaveChanged();
    // Whatever `message()` says may have changed.
    void messageChanged();
    void pendingTagTextChanged();
    void isCopiedChanged();
    void focusRequested(ReminderEditModel::Field field);

private:
    RemindersService &service() const;
    // The list the reminder is saved into; a reminder with subtasks always its own.
    EKCalendarPtr listForSaving() const;
    // The user's answer, or the other program's side when nobody can be asked.
    ConflictChoice ask(const Conflict &conflict) const;
    bool settleConflicts();
    // The title holds words the smart typing recognised (the user typed into it).
    bool titleHasRecognisedWords() const;
    void setDeletedElsewhere(bool deleted);
    void commitPendingTag();
    // The stored reminder made again, with its UID, from what was last read and the prepared working copy.
    EKReminderPtr remade(const NvlReminder &prepared) const;
    struct Failure
    {
        LocalizedKey key;
        QList<LocalizedArgument> arguments;
        // Why, in the store's or the system's words, on a line of its own; empty when the sentence says it all.
        QString reason;
        friend bool operator==(const Failure &, const Failure &) = default;
    };
    std::optional<Failure> saveFailure(const EKReminder &target, const EKCalendarPtr &list, const QString &storeText);
    void setFailure(const std::optional<Failure> &failure);
    void setUnreadableTime(const QString &typed);
    void refreshCanSave();

    Mode m_mode;
    Services m_services;
    EKReminderPtr m_current;
    // The stored reminder's parts as the user last saw them: a part of the working copy that differs was changed by
    // the user.
    std::unique_ptr<NvlReminder> m_base;
    std::unique_ptr<NvlReminder> m_reminder;
    // The links of the working copy's notes, found again only where the notes change.
    TextLinks m_notesLinks;
    bool m_canSave = false;
    bool m_copied = false;
    bool m_nothingToCopy = false;
    std::optional<Failure> m_failure;
    QString m_unreadableTime;
    QString m_pendingTagText;
    bool m_deletedElsewhere = false;
    QTimer *m_copiedTimer;
};
