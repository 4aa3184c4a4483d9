/*
 * Checks that PopoverKeyRouter::route, given only a Context of flags and a Key (code, modifiers,
 * text), picks the expected Action. Each data row starts from lists(), a key in the popover window
 * with calendars present, and changes one or two flags to show which state wins. These include
 * recent, search, no calendars, an attached sheet, a hand-off, a row editor, the filter panel and
 * another window. shouldRouteKeys fetches each row and compares the returned Action, so no widget
 * or event is built.
 */
#include "NvlTest.h"
#include "popover/PopoverKeyRouter.h"

using Action = PopoverKeyRouter::Action;
using Context = PopoverKeyRouter::Context;
using Key = PopoverKeyRouter::Key;

// Registering Context and Key as metatypes lets them travel through QTest::addColumn and QFETCH as
// data columns.
Q_DECLARE_METATYPE(Context)
Q_DECLARE_METATYPE(Key)

namespace {

// The baseline: a key in the popover window with calendars present, every other flag as a
// default-constructed Context leaves it.
Context lists()
{
    Context context;
    context.inPopoverWindow = true;
    context.hasCalendars = true;
    return context;
}

// Builds a Key whose code, unless given, is the first UTF-16 unit of the text upper-cased. For
// example, "a" gives 'A' (0x41) and an empty text gives 0. For the emoji beyond the BMP that code
// is a lone high surrogate, not the character itself.
Key typed(const QString &text, Qt::KeyboardModifiers modifiers = {}, int key = 0)
{
    return {key ? key : (text.isEmpty() ? 0 : text.at(0).toUpper().unicode()), modifiers, text};
}

// One Escape key shared by many contexts, so the rows show the same key routed to endRecent,
// endSearch, closePopover or passOn depending on the state.
const Key escape{Qt::Key_Escape, {}, u"\x1b"_qs};

} // namespace

class PopoverKeyRouterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shouldRouteKeys_data()
    {
        QTest::addColumn<Context>("context");
        QTest::addColumn<Key>("key");
        QTest::addColumn<Action>("expected");

        const Action enqueue = Action::enqueueForNewReminder;
        QTest::newRow("letter over the lists") << lists() << typed(u"a"_qs) << enqueue;
        QTest::newRow("space") << lists() << typed(u" "_qs, {}, Qt::Key_Space) << enqueue;
        QTest::newRow("shifted letter") << lists() << typed(u"A"_qs, Qt::ShiftModifier) << enqueue;
        // Alt alone does not stop queueing, while the Ctrl and Meta rows below pass on.
        QTest::newRow("letter with Alt (AltGr)") << lists() << typed(u"é"_qs, Qt::AltModifier) << enqueue;
        QTest::newRow("emoji beyond the BMP") << lists() << typed(u"😀"_qs) << enqueue;
        // Ctrl+A arrives with a control character as its text; the key code is set explicitly
        // since the text's first unit is not the letter.
        QTest::newRow("Ctrl+letter") << lists() << typed(u"\x01"_qs, Qt::ControlModifier, Qt::Key_A) << Action::passOn;
        QTest::newRow("Ctrl+Shift+letter") << lists() << typed(u"A"_qs, Qt::ControlModifier | Qt::ShiftModifier)
                                           << Action::passOn;
        QTest::newRow("Super+letter") << lists() << typed(u"a"_qs, Qt::MetaModifier) << Action::passOn;
        QTest::newRow("Return") << lists() << typed(u"\r"_qs, {}, Qt::Key_Return) << Action::passOn;
        QTest::newRow("Tab") << lists() << typed(u"\t"_qs, {}, Qt::Key_Tab) << Action::passOn;
        QTest::newRow("Delete") << lists() << typed(u"\x7f"_qs, {}, Qt::Key_Delete) << Action::passOn;
        QTest::newRow("arrow without text") << lists() << Key{Qt::Key_Down, {}, {}} << Action::passOn;
        // U+F700 is in the private-use range and U+200B is a zero-width format character; both
        // carry text yet are not queued.
        QTest::newRow("private-use character") << lists() << typed(u"\uF700"_qs) << Action::passOn;
        QTest::newRow("format character") << lists() << typed(u"\u200B"_qs) << Action::passOn;

        Context recent = lists();
        recent.showingRecent = true;
        QTest::newRow("letter over recent") << recent << typed(u"a"_qs) << enqueue;
        QTest::newRow("Escape over recent") << recent << escape << Action::endRecent;
        QTest::newRow("Escape over the lists") << lists() << escape << Action::closePopover;

        Context search = lists();
        search.showingSearch = true;
        // In search, letters are left to the search field rather than queued.
        QTest::newRow("letter in search goes to the field") << search << typed(u"a"_qs) << Action::passOn;
        QTest::newRow("Escape in search") << search << escape << Action::endSearch;
        // The coordinator leaves it to the field when the field has a selection.
        QTest::newRow("Ctrl+C in search is for the hovered result")
            << search << typed(u"\x03"_qs, Qt::ControlModifier, Qt::Key_C) << Action::copyShortcut;
        // Ctrl+C routes to copyShortcut both in search and over the lists.
        QTest::newRow("Ctrl+C over the lists") << lists() << typed(u"\x03"_qs, Qt::ControlModifier, Qt::Key_C)
                                               << Action::copyShortcut;

        Context noLists = lists();
        noLists.hasCalendars = false;
        const Action explain = Action::explainListNeeded;
        // Without calendars, letters and Ctrl+N ask for a list to be explained, while
        // Ctrl+Shift+N, Return and Escape keep their usual routes.
        QTest::newRow("no lists: a letter needs a list") << noLists << typed(u"a"_qs) << explain;
        QTest::newRow("no lists: Ctrl+N needs a list") << noLists << typed(u"\x0e"_qs, Qt::ControlModifier, Qt::Key_N)
                                                       << explain;
        QTest::newRow("no lists: Ctrl+Shift+N passes")
            << noLists << typed(u"N"_qs, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_N) << Action::passOn;
        QTest::newRow("no lists: Return passes") << noLists << typed(u"\r"_qs, {}, Qt::Key_Return) << Action::passOn;
        QTest::newRow("no lists: Escape closes") << noLists << escape << Action::closePopover;
        Context noListsSheet = noLists;
        noListsSheet.sheetAttached = true;
        // An attached form outranks the missing-list rule, so letters pass on instead of
        // explainListNeeded.
        QTest::newRow("no lists, a form open: letters pass") << noListsSheet << typed(u"a"_qs) << Action::passOn;

        Context rowPopover = lists();
        rowPopover.rowPopoverOpen = true;
        // An open row editor takes both letters and Escape, even with calendars present.
        QTest::newRow("row editor open: letters pass") << rowPopover << typed(u"a"_qs) << Action::passOn;
        QTest::newRow("row editor open: Escape passes") << rowPopover << escape << Action::passOn;
        Context panel = lists();
        panel.filterPanelVisible = true;
        QTest::newRow("filter panel: Escape passes") << panel << escape << Action::passOn;
        Context elsewhere = lists();
        elsewhere.inPopoverWindow = false;
        QTest::newRow("another window") << elsewhere << typed(u"a"_qs) << Action::passOn;

        Context sheet = lists();
        sheet.sheetAttached = true;
        QTest::newRow("create form without hand-off: letters pass") << sheet << typed(u"a"_qs) << Action::passOn;
        QTest::newRow("create form without hand-off: Escape passes") << sheet << escape << Action::passOn;
        Context handoff = sheet;
        handoff.handoffActive = true;
        // handoffActive restores queueing for letters under an attached form, but Escape still
        // passes to the form.
        QTest::newRow("during the hand-off letters are still queued") << handoff << typed(u"b"_qs) << enqueue;
        QTest::newRow("during the hand-off Escape passes") << handoff << escape << Action::passOn;
    }

    void shouldRouteKeys()
    {
        QFETCH(Context, context);
        QFETCH(Key, key);
        QFETCH(Action, expected);
        QCOMPARE(PopoverKeyRouter::route(context, key), expected);
    }
};

NVL_TEST_MAIN(PopoverKeyRouterTest)
#include "tst_popoverkeyrouter.moc"
