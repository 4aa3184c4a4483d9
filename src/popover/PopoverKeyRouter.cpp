#include "popover/PopoverKeyRouter.h"

#include <QList>
#include <QStringView>

bool PopoverKeyRouter::containsNonTypingCharacters(const QString &text)
{
    for (const char32_t scalar : QStringView(text).toUcs4()) {
        switch (QChar::category(scalar)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
            return true;
        default:
            break;
        }
    }
    return false;
}

bool PopoverKeyRouter::isTypeToCreate(const Context &context, const Key &key)
{
    if (context.showingSearch || !context.hasCalendars)
        return false;
    if (context.sheetAttached && !context.handoffActive)
        return false;
    if (key.modifiers & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    if (key.text.isEmpty())
        return false;
    return !containsNonTypingCharacters(key.text);
}

PopoverKeyRouter::Action PopoverKeyRouter::route(const Context &context, const Key &key)
{
    if (!context.inPopoverWindow || context.rowPopoverOpen || context.filterPanelVisible)
        return Action::passOn;
    if (isTypeToCreate(context, key))
        return Action::enqueueForNewReminder;
    if (context.sheetAttached)
        return Action::passOn;
    if (key.key == Qt::Key_Escape) {
        if (context.showingSearch)
            return Action::endSearch;
        return context.showingRecent ? Action::endRecent : Action::closePopover;
    }
    // The search field copies its own selection.
    const Qt::KeyboardModifiers chord =
        key.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key.key == Qt::Key_C && chord == Qt::ControlModifier && !context.showingSearch)
        return Action::copyShortcut;
    return Action::passOn;
}
