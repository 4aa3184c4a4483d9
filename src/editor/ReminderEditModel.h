#pragma once

#include "data/ReminderExternalLinks.h"
#include "editor/EditorInput.h"
#include "editor/NvlReminder.h"

#include <QObject>
#include <QString>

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

    struct Mode
    {
        EKReminderPtr reminder;          // null: a new reminder
        bool reminderHasChildren = false;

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
        // Asks, removes and reports a failure itself, calling `afterRemoval` only once the reminder is gone. When
        // set it stands in for `confirmRemoval` and the form's own removal.
        std::function<void(const EKReminderPtr &, bool hasChildren, std::function<void()> afterRemoval)>
            removeWithAlert;
    };

    enum class SaveOutcome {
        saved,
        closedWithoutWrite, // nothing changed in an edited reminder
        blocked,            // no title besides the recognised words, or no list
        failed,             // the store refused; the form stays open with everything as typed
    };

    ReminderEditModel(Mode mode, Services services, QObject *parent = nullptr);
    ~ReminderEditModel() override;

    NvlReminder &reminder() const { return *m_reminder; }
    bool isEditMode() const { return bool(m_mode.reminder); }
    const EKReminderPtr &storedReminder() const { return m_mode.reminder; }
    RemindersData *remindersData() const { return m_services.remindersData; }
    // A reminder with subtasks keeps its list: the form shows no list row for it.
    bool showsListRow() const { return !(isEditMode() && m_mode.reminderHasChildren); }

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
    // The last failure, shown in the form until the next attempt; empty when there is none.
    const QString &errorMessage() const { return m_errorMessage; }

    void removeLastTag();
    ReminderExternalLinks externalLinks() const;

    void focus(Field field);
    void moveFocus(Field from, editorinput::FocusDirection direction);

    static constexpr int copiedFeedbackMilliseconds = 1500;

Q_SIGNALS:
    void closeRequested();
    void canSaveChanged();
    void errorMessageChanged();
    void isCopiedChanged();
    void focusRequested(ReminderEditModel::Field field);

private:
    RemindersService &service() const;
    // The list the reminder is saved into; a reminder with subtasks always its own.
    EKCalendarPtr listForSaving() const;
    void setErrorMessage(const QString &message);
    void refreshCanSave();

    Mode m_mode;
    Services m_services;
    std::unique_ptr<NvlReminder> m_reminder;
    bool m_canSave = false;
    bool m_copied = false;
    bool m_nothingToCopy = false;
    QString m_errorMessage;
    QTimer *m_copiedTimer;
};
