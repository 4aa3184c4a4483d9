#pragma once

#include "platform/calendarstore/EKReminder.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The links of a reminder, each once, in the order attached link, mail message, title, notes.
struct ReminderExternalLinks
{
    enum class Source { attached, mail, text };

    struct Link
    {
        QUrl url;
        Source source;

        // The identity of a link: its full encoded form, so links that differ only in a trailing slash differ.
        QString id() const { return url.toString(QUrl::FullyEncoded); }
        friend bool operator==(const Link &a, const Link &b) { return a.id() == b.id() && a.source == b.source; }
    };

    QList<Link> links;

    // `reminder` may be null (a reminder not yet saved); the title and notes are those shown or being edited.
    static ReminderExternalLinks collectLinks(const EKReminder *reminder, const QString &title,
                                              const std::optional<QString> &notes);
    // The same with the links of the notes already found, as an editor keeps them while the notes are typed.
    static ReminderExternalLinks collectLinksWithNotesLinks(const EKReminder *reminder, const QString &title,
                                                            const QList<QUrl> &notesLinks);
};
