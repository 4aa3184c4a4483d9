#pragma once

#include "data/LocalizedKey.h"
#include "data/TextFormatter.h"
#include "platform/calendarstore/FolderProblem.h"
#include "platform/calendarstore/UnreadableItem.h"

#include <QList>
#include <QString>

#include <utility>

// Which folder cannot be used and why, as the key of one sentence for the user and its arguments.
std::pair<LocalizedKey, QList<LocalizedArgument>> folderProblemText(const FolderProblem &problem);
// The same sentence in the interface language.
QString folderProblemMessage(const FolderProblem &problem);

// What a list says of its files that cannot be read: how many, then each file's name and why, the first few of
// them one to a line, then how many more there are.
QString unreadableItemsMessage(const QList<UnreadableItem> &items);
// The same note in two parts: how many, and the first `named` files (all of them when there are no more), one to a
// line; and the line that counts the others, empty when every file is named.
QString unreadableItemsNamed(const QList<UnreadableItem> &items, qsizetype named);
QString unreadableItemsMoreLine(const QList<UnreadableItem> &items, qsizetype named);
// How many files the short note names.
inline constexpr qsizetype unreadableItemsNamedFirst = 3;
