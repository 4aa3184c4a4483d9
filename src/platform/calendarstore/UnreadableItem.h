#pragma once

#include <QString>

// A file of a list that holds a reminder, or may hold one, but cannot be shown: which file and why. The store keeps
// such files as they are; the list tells the user about them instead of leaving them out without a word.
struct UnreadableItem
{
    enum class Reason {
        tooLarge,           // over the size the store reads
        severalReminders,   // more than one reminder in one file: none of them can be edited without the others
        notReadable,        // cannot be opened (permissions); `detail` says why
        notAFile,           // not a regular file (a pipe, a link to a folder)
        invalid,            // not an iCalendar object, or its to-do has no UID
        nameNotUtf8,        // its name is not UTF-8: `fileName` shows the bytes that are not as U+FFFD
    };

    QString fileName;
    Reason reason = Reason::invalid;
    QString detail;   // the system's or the reader's own words

    friend bool operator==(const UnreadableItem &, const UnreadableItem &) = default;
};
