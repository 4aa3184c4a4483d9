#include "popover/ReminderMenuActions.h"

#include "data/Localization.h"
#include "data/ReminderProperties.h"
#include "data/RemindersService.h"
#include "data/TextUtilities.h"
#include "platform/calendarstore/EKEventStore.h"
#include "platform/desktop/AlertPresenter.h"

#include <memory>

ReminderMenuActions::ReminderMenuActions(RemindersService *service, FailureReporter reporter)
    : m_service(service ? *service : RemindersService::shared())
    , m_reporter(reporter ? std::move(reporter) : FailureReporter(&ReminderMenuActions::alertReporter))
{
}

bool ReminderMenuActions::setPriority(const EKReminderPtr &shown, int priority)
{
    const EKReminderPtr reminder = m_service.currentReminder(shown);
    const EKCalendarPtr before = reminder->calendar();
    reminder->setPriority(priority);
    return save(reminder, before);
}

bool ReminderMenuActions::moveReminder(const EKReminderPtr &shown, const EKCalendarPtr &calendar)
{
    const EKReminderPtr reminder = m_service.currentReminder(shown);
    const EKCalendarPtr before = reminder->calendar();
    if (!calendar || (before && before->calendarIdentifier() == calendar->calendarIdentifier()))
        return true;
    reminder->setCalendar(calendar);
    // Its parent stays behind in the old list, where the new list's sections would never show the subtask.
    reminder->setParentReminderIdentifier(std::nullopt);
    return save(reminder, before);
}

bool ReminderMenuActions::applyOption(const EKReminderPtr &shown, DueDateMenu::ScheduleOption option,
                                      const QDateTime &now, const QList<Qt::DayOfWeek> &weekend)
{
    const EKReminderPtr reminder = m_service.currentReminder(shown);
    const EKCalendarPtr before = reminder->calendar();
    const QDateTime base = dueDate(*reminder).value_or(now);
    const QDateTime date = DueDateMenu::scheduledDate(option, base, now, weekend);
    const bool timed = hasTime(*reminder);
    removeDueDate(*reminder);
    setDueDate(*reminder, date, timed);
    return save(reminder, before);
}

bool ReminderMenuActions::clearDueDate(const EKReminderPtr &shown)
{
    const EKReminderPtr reminder = m_service.currentReminder(shown);
    const EKCalendarPtr before = reminder->calendar();
    removeDueDateAlarmsAndRecurrence(*reminder);
    return save(reminder, before);
}

void ReminderMenuActions::revertToSaved(EKReminder &reminder, const EKCalendarPtr &calendar)
{
    if (reminder.isNew())
        return;
    const nvl::calendarstore::ReminderRecord saved = reminder.readRecord();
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
    m_reporter(nvlLocalized(LocalizedKey::reminderSaveFailedAlertTitle), error);
    return false;
}

ReminderRemoval::ReminderRemoval(RemindersService *service, ReminderMenuActions::FailureReporter reporter)
    : m_service(service ? *service : RemindersService::shared())
    , m_reporter(reporter ? std::move(reporter)
                          : ReminderMenuActions::FailureReporter(&ReminderMenuActions::alertReporter))
{
}

Alert ReminderRemoval::confirmation(const EKReminder &reminder, bool hasChildren)
{
    Alert alert;
    alert.messageText = nvlLocalized(LocalizedKey::removeReminderAlertTitle);
    alert.informativeText = nvlLocalized(hasChildren ? LocalizedKey::removeReminderWithSubtasksAlertMessage
                                                     : LocalizedKey::removeReminderAlertMessage,
                                         {isolatedUserText(reminder.title())});
    alert.buttons = {nvlLocalized(LocalizedKey::removeReminderAlertConfirmButton),
                     nvlLocalized(LocalizedKey::removeReminderAlertCancelButton)};
    alert.destructiveButton = 0;
    alert.cancelButton = 1;
    alert.style = Alert::Style::Warning;
    return alert;
}

void ReminderRemoval::remove(const EKReminderPtr &shown, std::function<void(bool removed)> done)
{
    RemindersService &service = m_service;
    const EKReminderPtr reminder = service.currentReminder(shown);
    const auto report = m_reporter;
    const QString uid = reminder->calendarItemIdentifier();
    EKEventStore &store = service.eventStore();
    store.fetchReminders(store.predicateForReminders(std::nullopt),
                         [&service, report, reminder, uid, done](std::optional<QList<EKReminderPtr>> all) {
                             const QString failed = nvlLocalized(LocalizedKey::reminderRemoveFailedAlertTitle);
                             if (!all) {
                                 report(failed, QString());
                                 if (done)
                                     done(false);
                                 return;
                             }
                             QString error;
                             for (const EKReminderPtr &candidate : *all) {
                                 if (candidate->parentReminderIdentifier() != uid)
                                     continue;
                                 if (!service.removeReminder(candidate, &error)) {
                                     report(failed, error);
                                     if (done)
                                         done(false);
                                     return;
                                 }
                             }
                             const bool removed = service.removeReminder(reminder, &error);
                             if (!removed)
                                 report(failed, error);
                             if (done)
                                 done(removed);
                         });
}

void removeReminderAlert(const EKReminderPtr &shown, bool hasChildren, std::function<void()> afterRemoval)
{
    // The question names the reminder as its file holds it now.
    const EKReminderPtr reminder = RemindersService::shared().currentReminder(shown);
    const Alert alert = ReminderRemoval::confirmation(*reminder, hasChildren);
    if (AlertPresenter::shared().runModal(alert) != AlertPresenter::firstButton)
        return;
    ReminderRemoval().remove(reminder, [afterRemoval](bool removed) {
        if (removed && afterRemoval)
            afterRemoval();
    });
}
