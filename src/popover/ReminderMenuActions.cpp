/*
 * Carries out the single-step changes from a reminder row's menu, and the removal of a reminder
 * with everything below it. Each change re-reads the reminder from the service, notes its list,
 * edits it and passes it to save. On failure, save puts the reminder back to its file's content in
 * that list and calls the failure reporter. Removal has three steps: subtree collects what lies
 * below, the confirmation alert gives the count, and remove passes the subtasks and then the
 * parent to the service in one call. removeReminderAlert queues the question on the event loop,
 * and askAndRemove asks again whenever the store has grown past the confirmed count.
 */
#include "popover/ReminderMenuActions.h"

#include "data/Localization.h"
#include "data/ReminderProperties.h"
#include "data/RemindersService.h"
#include "data/TextUtilities.h"
#include "platform/calendarstore/EKEventStore.h"
#include "platform/desktop/AlertPresenter.h"

#include <QCoreApplication>

#include <algorithm>

// A null service falls back to the shared one and an empty reporter to alertReporter, so callers
// may pass neither.
ReminderMenuActions::ReminderMenuActions(RemindersService *service, FailureReporter reporter)
    : m_service(service ? *service : RemindersService::shared())
    , m_reporter(reporter ? std::move(reporter) : FailureReporter(&ReminderMenuActions::alertReporter))
{
}

bool ReminderMenuActions::setPriority(const EKReminderPtr &shown, int priority)
{
    // The edit is made to the reminder as the store holds it now, not to the older one the row
    // showed; `before` is taken ahead of any edit so that a failed save can restore the old list.
    const EKReminderPtr reminder = m_service.readAgain(shown).reminder;
    const EKCalendarPtr before = reminder->calendar();
    reminder->setPriority(priority);
    return save(reminder, before);
}

bool ReminderMenuActions::moveReminder(const EKReminderPtr &shown, const EKCalendarPtr &calendar)
{
    const EKReminderPtr reminder = m_service.readAgain(shown).reminder;
    const EKCalendarPtr before = reminder->calendar();
    // Succeeds without writing when no list is given or when the reminder's calendar identifier
    // already matches the target's.
    if (!calendar || (before && before->calendarIdentifier() == calendar->calendarIdentifier()))
        return true;
    // A subtask keeps its parent (RELATED-TO), as the form's list picker does: the new list's section shows it on its
    // own, and other programs still know it as a subtask.
    reminder->setCalendar(calendar);
    return save(reminder, before);
}

bool ReminderMenuActions::applyOption(const EKReminderPtr &shown, DueDateMenu::ScheduleOption option,
                                      const QDateTime &now, const QList<Qt::DayOfWeek> &weekend)
{
    const EKReminderPtr reminder = m_service.readAgain(shown).reminder;
    const EKCalendarPtr before = reminder->calendar();
    // A reminder without a due date is scheduled from now. The timed flag is read before the old
    // due date is removed, so the new date keeps the old one's kind.
    const QDateTime base = dueDate(*reminder).value_or(now);
    const QDateTime date = DueDateMenu::scheduledDate(option, base, now, weekend);
    const bool timed = hasTime(*reminder);
    removeDueDate(*reminder);
    setDueDate(*reminder, date, timed);
    return save(reminder, before);
}

bool ReminderMenuActions::clearDueDate(const EKReminderPtr &shown)
{
    const EKReminderPtr reminder = m_service.readAgain(shown).reminder;
    const EKCalendarPtr before = reminder->calendar();
    removeDueDateAlarmsAndRecurrence(*reminder);
    return save(reminder, before);
}

void ReminderMenuActions::revertToSaved(EKReminder &reminder, const EKCalendarPtr &calendar)
{
    // A reminder never written has no record on disk to return to, so it stays as edited.
    if (reminder.isNew())
        return;
    const nvl::calendarstore::ReminderRecord saved = reminder.readRecord();
    // Loading the file's record with the earlier calendar undoes a list change as well as the
    // edited fields.
    reminder.load(saved, calendar, reminder.readCalendarIdentifier(), reminder.fileName(), reminder.identity());
}

void ReminderMenuActions::alertReporter(const QString &message, const QString &detail)
{
    Alert alert;
    alert.messageText = message;
    alert.informativeText = detail;
    alert.style = Alert::Style::Warning;
    alert.buttons = {nvlLocalized(LocalizedKey::okButton)};
    AlertPresenter::shared().runModal(alert);
}

bool ReminderMenuActions::save(const EKReminderPtr &reminder, const EKCalendarPtr &calendarBefore)
{
    QString error;
    if (m_service.saveReminder(reminder, &error))
        return true;
    revertToSaved(*reminder, calendarBefore);
    // The store's error text becomes the detail under the generic save-failed title.
    m_reporter(nvlLocalized(LocalizedKey::reminderSaveFailedAlertTitle), error);
    return false;
}

ReminderRemoval::ReminderRemoval(RemindersService *service, ReminderMenuActions::FailureReporter reporter)
    : m_service(service ? *service : RemindersService::shared())
    , m_reporter(reporter ? std::move(reporter)
                          : ReminderMenuActions::FailureReporter(&ReminderMenuActions::alertReporter))
{
}

Alert ReminderRemoval::confirmation(const EKReminder &reminder, qsizetype subtasks)
{
    Alert alert;
    alert.messageText = nvlLocalized(LocalizedKey::removeReminderAlertTitle);
    // NUL characters are stripped from the title and it is isolated as user text before it goes
    // into the localized message.
    const QString title = isolatedUserText(withoutNul(reminder.title()));
    alert.informativeText =
        subtasks > 0
            ? nvlLocalized(LocalizedKey::removeReminderWithSubtasksAlertMessage, {qint64(subtasks), title})
            : nvlLocalized(LocalizedKey::removeReminderAlertMessage, {title});
    alert.buttons = {nvlLocalized(LocalizedKey::removeReminderAlertConfirmButton),
                     nvlLocalized(LocalizedKey::removeReminderAlertCancelButton)};
    // The confirm button at index 0 is marked destructive; askAndRemove treats only the first
    // button as a yes.
    alert.destructiveButton = 0;
    alert.cancelButton = 1;
    alert.style = Alert::Style::Warning;
    return alert;
}

std::optional<ReminderRemoval::Subtree> ReminderRemoval::subtree(const EKReminderPtr &reminder)
{
    std::optional<QList<EKReminderPtr>> below = m_service.remindersBelow(*reminder);
    if (!below) {
        // An unreadable store is reported with an empty detail; the caller then neither asks nor
        // removes.
        m_reporter(nvlLocalized(LocalizedKey::reminderRemoveFailedAlertTitle), QString());
        return std::nullopt;
    }
    // Found level by level from the top: backwards, every subtask comes before its parent.
    std::reverse(below->begin(), below->end());
    return Subtree{reminder, std::move(*below)};
}

bool ReminderRemoval::remove(const Subtree &tree)
{
    // The parent last: should one fail after all (another program acting in between), no subtask is left without its
    // parent.
    const QList<EKReminderPtr> all = tree.subtasks + QList<EKReminderPtr>{tree.reminder};
    QString error;
    if (m_service.removeReminders(all, &error))
        return true;
    m_reporter(nvlLocalized(LocalizedKey::reminderRemoveFailedAlertTitle), refusal(tree, all, error));
    return false;
}

QString ReminderRemoval::refusal(const Subtree &tree, const QList<EKReminderPtr> &all, const QString &error) const
{
    // The first one in a read-only folder, in the order the store tried them, kept the others: it is named, in the
    // words of a removal.
    for (const EKReminderPtr &reminder : all) {
        const std::optional<FolderProblem> problem = m_service.eventStore().writeProblem(*reminder);
        // Only a notWritable folder counts; other folder problems, or none, move on to the next
        // reminder.
        if (!problem || problem->kind != FolderProblem::Kind::notWritable)
            continue;
        // Pointer equality with the tree's top reminder picks the parent's message over the
        // subtask's.
        if (reminder == tree.reminder)
            return nvlLocalized(LocalizedKey::removeReminderReadOnlyFolderMessage, {problem->path});
        return nvlLocalized(LocalizedKey::removeReminderSubtaskReadOnlyMessage,
                            {isolatedUserText(withoutNul(reminder->title())), problem->path});
    }
    // When no reminder lies in a read-only folder, the store's own error text is shown.
    return error;
}

namespace {

// `confirmedSubtasks` tells how many subtasks the user confirmed removing, if the user confirmed yet.
void askAndRemove(const EKReminderPtr &reminder, std::optional<qsizetype> confirmedSubtasks,
                  const std::function<void()> &afterRemoval, const ReminderMenuActions::FailureReporter &reporter)
{
    ReminderRemoval removal(nullptr, reporter);
    // Each call builds the subtree anew, so the second call sees what the store holds after the
    // user answered.
    const std::optional<ReminderRemoval::Subtree> tree = removal.subtree(reminder);
    if (!tree)
        return;
    const qsizetype subtasks = tree->subtasks.size();
    // Example: the user confirmed 2 and the store now holds 3, so the question is asked again with
    // 3. If the store now holds 1, removal goes ahead without asking.
    if (!confirmedSubtasks || subtasks > *confirmedSubtasks) {
        if (AlertPresenter::shared().runModal(ReminderRemoval::confirmation(*reminder, subtasks))
            != AlertPresenter::firstButton)
            return;
        // What goes is what the store holds once the user answered.
        askAndRemove(reminder, subtasks, afterRemoval, reporter);
        return;
    }
    if (removal.remove(*tree) && afterRemoval)
        afterRemoval();
}

} // namespace

void removeReminderAlert(const EKReminderPtr &reminder, std::function<void()> afterRemoval,
                         ReminderMenuActions::FailureReporter reporter)
{
    // Queued on the application object, the question runs on a later turn of the event loop. The
    // lambda keeps its own reminder, callback and reporter until then.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [reminder, afterRemoval = std::move(afterRemoval), reporter = std::move(reporter)] {
            askAndRemove(reminder, std::nullopt, afterRemoval, reporter);
        },
        Qt::QueuedConnection);
}
