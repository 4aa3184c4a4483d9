#pragma once

#include <QString>
#include <Qt>

// Where a key pressed in the popover goes. Printable keys start a new reminder (type-to-create), Escape steps back
// (search, then recent, then the popover closes), Ctrl+C over a row is for the copy shortcut (in the search too: the
// coordinator leaves it to the field when the field has a selection); everything else, and every key while a row's
// own popover or the filter panel is open, is passed on to the focused control. While no list exists, what would start
// a new reminder (a printable key, Ctrl+N) is told that a list is needed first.
class PopoverKeyRouter
{
public:
    enum class Action {
        passOn,
        enqueueForNewReminder,
        endSearch,
        endRecent,
        closePopover,
        copyShortcut,
        explainListNeeded,
    };

    // The state of the popover at the moment of the key.
    struct Context
    {
        bool inPopoverWindow = false;   // the key belongs to the popover's window
        bool sheetAttached = false;     // an overlay page (the create form) covers the lists
        bool handoffActive = false;     // typed keys are being handed to the create form
        bool rowPopoverOpen = false;    // a row's edit form is open
        bool filterPanelVisible = false;
        bool showingSearch = false;
        bool showingRecent = false;
        bool hasCalendars = false;
    };

    struct Key
    {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };

    static Action route(const Context &context, const Key &key);

    // Whether the text holds a control, format, surrogate, private-use or unassigned character: such a key is
    // no typing (Return, Tab, Delete, arrows and function keys).
    static bool containsNonTypingCharacters(const QString &text);
    static bool isTypeToCreate(const Context &context, const Key &key);

private:
    // A key that types text: printable, without Ctrl or Meta.
    static bool isTyping(const Key &key);
    // Ctrl alone with C, or with N.
    static bool isCtrlChord(const Key &key, int letter);
};
