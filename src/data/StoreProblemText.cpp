/*
 * Turns what the store reports about its folder and its unreadable files into sentences for the
 * user in the interface language. Each folder problem kind gets one localized key with the path as
 * argument. The unreadable-files note joins a count line, one line per file for the first few
 * files (made through itemLine), and a line that counts the rest.
 */
#include "data/StoreProblemText.h"

#include "data/Localization.h"
#include "data/TextUtilities.h"

namespace {

// Each file's name is isolated for bidirectional text before it enters the sentence for its
// reason. The invalid reason, and any reason the switch does not list, gets the invalid line.
QString itemLine(const UnreadableItem &item)
{
    const QString name = isolatedUserText(item.fileName);
    switch (item.reason) {
    case UnreadableItem::Reason::tooLarge: return nvlLocalized(LocalizedKey::unreadableReminderTooLargeLine, {name});
    case UnreadableItem::Reason::severalReminders:
        return nvlLocalized(LocalizedKey::unreadableReminderSeveralLine, {name});
    case UnreadableItem::Reason::notReadable: {
        // The sentence ends with its own full stop, before the next file's name.
        QString detail = item.detail;
        // Only one trailing dot goes: "Permission denied." becomes "Permission denied", while
        // "..." keeps two dots.
        if (detail.endsWith(u'.'))
            detail.chop(1);
        return nvlLocalized(LocalizedKey::unreadableReminderNotReadableLine, {name, detail});
    }
    case UnreadableItem::Reason::notAFile: return nvlLocalized(LocalizedKey::unreadableReminderNotAFileLine, {name});
    case UnreadableItem::Reason::nameNotUtf8:
        return nvlLocalized(LocalizedKey::unreadableReminderNameNotUtf8Line, {name});
    case UnreadableItem::Reason::invalid: break;
    }
    return nvlLocalized(LocalizedKey::unreadableReminderInvalidLine, {name});
}

} // namespace

std::pair<LocalizedKey, QList<LocalizedArgument>> folderProblemText(const FolderProblem &problem)
{
    switch (problem.kind) {
    case FolderProblem::Kind::missing: return {LocalizedKey::storeFolderMissingMessage, {problem.path}};
    case FolderProblem::Kind::notAFolder: return {LocalizedKey::storeFolderNotAFolderMessage, {problem.path}};
    case FolderProblem::Kind::notReadable: return {LocalizedKey::storeFolderNotReadableMessage, {problem.path}};
    case FolderProblem::Kind::notWritable: return {LocalizedKey::storeFolderReadOnlyMessage, {problem.path}};
    case FolderProblem::Kind::other: break;
    }
    // The other kind, and any kind the switch does not list, also carries the system's own text
    // after the path.
    return {LocalizedKey::storeFolderErrorMessage, {problem.path, problem.systemText}};
}

QString folderProblemMessage(const FolderProblem &problem)
{
    const auto [key, arguments] = folderProblemText(problem);
    return nvlLocalized(key, arguments);
}

QString unreadableItemsNamed(const QList<UnreadableItem> &items, qsizetype named)
{
    // The count covers every file, not only the named ones: five files with named at three give a
    // count of five and three file lines.
    QStringList lines{nvlLocalized(LocalizedKey::unreadableRemindersMessage, {qint64(items.size())})};
    for (qsizetype i = 0; i < std::min(items.size(), named); ++i)
        lines << itemLine(items.at(i));
    return lines.join(u'\n');
}

QString unreadableItemsMoreLine(const QList<UnreadableItem> &items, qsizetype named)
{
    // Five files with three named give the line for two more. Three files or fewer give an empty
    // text, and unreadableItemsMessage then adds no line.
    if (items.size() <= named)
        return {};
    return nvlLocalized(LocalizedKey::unreadableRemindersMoreLine, {qint64(items.size() - named)});
}

QString unreadableItemsMessage(const QList<UnreadableItem> &items)
{
    // More files than a few are counted, not named: the note stays a few lines long.
    const QString more = unreadableItemsMoreLine(items, unreadableItemsNamedFirst);
    const QString named = unreadableItemsNamed(items, unreadableItemsNamedFirst);
    return more.isEmpty() ? named : named + u'\n' + more;
}
