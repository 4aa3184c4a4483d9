/*
 * Turns one key press and a snapshot of the popover's state into a single action. route() runs a
 * fixed order of checks, and the first match wins. The helpers are static tests of the key's text
 * and modifiers, and no state is kept between calls.
 */
#include "popover/PopoverKeyRouter.h"

#include <QList>
#include <QStringView>

bool PopoverKeyRouter::containsNonTypingCharacters(const QString &text)
{
    // toUcs4() joins surrogate pairs first, so an emoji outside the basic plane is tested as one
    // character and counts as typing.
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

bool PopoverKeyRouter::isTyping(const Key &key)
{
    // Ctrl or Meta makes a chord, never typing, even when the key carries text. Shift and Alt are
    // allowed, so a character typed with Alt still counts.
    if (key.modifiers & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    return !key.text.isEmpty() && !containsNonTypingCharacters(key.text);
}

bool PopoverKeyRouter::isCtrlChord(const Key &key, int letter)
{
    // Only the four chord modifiers are compared, so keypad flags do not spoil the match, while
    // Ctrl+Shift+C is no chord.
    const Qt::KeyboardModifiers chord =
        key.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return key.key == letter && chord == Qt::ControlModifier;
}

bool PopoverKeyRouter::isTypeToCreate(const Context &context, const Key &key)
{
    if (context.showingSearch || !context.hasCalendars)
        return false;
    // While a sheet covers the lists, typing goes to a new reminder only while the handoff takes
    // keys.
    if (context.sheetAttached && !context.handoffActive)
        return false;
    return isTyping(key);
}

PopoverKeyRouter::Action PopoverKeyRouter::route(const Context &context, const Key &key)
{
    // Example: with no calendars, a printable key fails isTypeToCreate(), gets past the sheet test
    // when no sheet is attached, and comes to explainListNeeded.
    if (!context.inPopoverWindow || context.rowPopoverOpen || context.filterPanelVisible)
        return Action::passOn;
    if (isTypeToCreate(context, key))
        return Action::enqueueForNewReminder;
    if (context.sheetAttached)
        return Action::passOn;
    // Nothing typed here is kept without a list to put it in: the user is told instead.
    if (!context.hasCalendars && (isTyping(key) || isCtrlChord(key, Qt::Key_N)))
        return Action::explainListNeeded;
    // Escape steps back one level at a time: the search first, then the recent view, and only then
    // the popover closes.
    if (key.key == Qt::Key_Escape) {
        if (context.showingSearch)
            return Action::endSearch;
        return context.showingRecent ? Action::endRecent : Action::closePopover;
    }
    if (isCtrlChord(key, Qt::Key_C))
        return Action::copyShortcut;
    return Action::passOn;
}
