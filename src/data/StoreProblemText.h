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
// them one to a line.
QString unreadableItemsMessage(const QList<UnreadableItem> &items);
