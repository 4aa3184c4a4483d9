#pragma once

// The edit form's benchmarks: one reminder file written into a store, read back, and its form shown as the popover
// shows it.

#include "data/RemindersService.h"
#include "data/UserPreferences.h"
#include "editor/views/ReminderEditView.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <memory>
#include <optional>

namespace benchform {

// Writes one reminder, `lines` inside its VTODO, into the list "work" of the store at `root`, and gives it as the
// store reads it; the program ends when it does not read exactly that one.
inline EKReminderPtr storedReminder(RemindersService &service, const QString &root, const QByteArray &lines)
{
    const QString list = root + QStringLiteral("/work");
    QDir().mkpath(list);
    QFile file(list + QStringLiteral("/stored.ics"));
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VTODO\r\nUID:stored\r\n" + lines
               + "END:VTODO\r\nEND:VCALENDAR\r\n");
    if (file.size() >= 1024 * 1024)
        std::abort(); // the store would skip it
    file.close();
    std::optional<QList<EKReminderPtr>> found;
    service.eventStore().fetchReminders(service.eventStore().predicateForReminders(std::nullopt),
                                        [&](std::optional<QList<EKReminderPtr>> reminders) { found = reminders; });
    while (!found)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (found->size() != 1)
        std::abort();
    return found->first();
}

// The reminder's edit form, at the popover's default size, shown, with the events its showing leaves behind run.
inline std::unique_ptr<ReminderEditView> shownForm(const EKReminderPtr &reminder, RemindersService &service)
{
    ReminderEditModel::Services services;
    services.service = &service;
    auto form = std::make_unique<ReminderEditView>(ReminderEditModel::Mode::edit(reminder, false), services);
    form->setFixedSize(int(UserPreferences::defaultPopoverWidth), int(UserPreferences::defaultPopoverHeight));
    form->show();
    QApplication::processEvents();
    QApplication::processEvents();
    return form;
}

} // namespace benchform
