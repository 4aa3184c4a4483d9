/*
 * Gathers a reminder's external links into one list without repeats. collectLinks finds the links
 * in the notes and passes them on to collectLinksWithNotesLinks. That function adds candidates in
 * a fixed order, so when one URL turns up in several places only its first source is kept.
 */
#include "data/ReminderExternalLinks.h"

#include "data/ReminderProperties.h"
#include "data/TextUtilities.h"

#include <QSet>

ReminderExternalLinks ReminderExternalLinks::collectLinks(const EKReminder *reminder, const QString &title,
                                                          const std::optional<QString> &notes)
{
    // Without notes, only the reminder and the title add links.
    return collectLinksWithNotesLinks(reminder, title, notes ? detectedLinks(*notes) : QList<QUrl>());
}

ReminderExternalLinks ReminderExternalLinks::collectLinksWithNotesLinks(const EKReminder *reminder,
                                                                        const QString &title,
                                                                        const QList<QUrl> &notesLinks)
{
    ReminderExternalLinks result;
    QSet<QString> seen;
    const auto add = [&](const std::optional<QUrl> &url, Source source) {
        if (!url)
            return;
        Link link{*url, source};
        // Repeats are found by id() alone, so a later source's copy of a URL is dropped even
        // though Link equality also compares the source.
        if (seen.contains(link.id()))
            return;
        seen.insert(link.id());
        result.links.append(std::move(link));
    };
    if (reminder) {
        add(attachedURL(*reminder), Source::attached);
        add(mailMessageURL(*reminder), Source::mail);
    }
    for (const QUrl &url : detectedLinks(title))
        add(url, Source::text);
    for (const QUrl &url : notesLinks)
        add(url, Source::text);
    return result;
}
