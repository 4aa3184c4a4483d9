/*
 * Builds the reminder form shown in the popover and binds it to a ReminderEditModel that it owns.
 * Widgets write the user's edits into the model's reminder. The reminder's change signals lead
 * back to refreshFromModel, which sets every row from the reminder again, so the rows show the
 * reminder and not their own click state. Save, cancel, remove, copy, focus moves and conflicts go
 * through the model, which answers with signals for the save button, the message line, the focus
 * and closing. Alerts answer the removal and conflict questions when the caller's services leave
 * them empty.
 */
#include "editor/views/ReminderEditView.h"

#include "app/PopoverResizeHandle.h"
#include "app/StyleKit.h"
#include "data/Localization.h"
#include "data/RemindersData.h"
#include "data/UserPreferences.h"
#include "editor/NewReminderTypingCoordinator.h"
#include "editor/views/DateTimeEditRow.h"
#include "editor/views/EditorStyle.h"
#include "editor/views/HighlightingTextField.h"
#include "editor/views/ListRecurrenceEditViews.h"
#include "editor/views/PriorityFlagEditViews.h"
#include "editor/views/TagsEditView.h"
#include "editor/views/WrappingLayout.h"
#include "platform/desktop/AlertPresenter.h"
#include "popover/ReminderExternalLinksView.h"
#include "popover/ReminderMenuActions.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int formMargin = 10;

// A thin line between groups of rows, in the secondary colour.
QFrame *divider(QWidget *parent)
{
    auto *line = new DividerLine(parent);
    editorstyle::useSecondaryColor(line, QPalette::WindowText, 150);
    return line;
}

// Plain text, so what the label shows is never read as markup; callers that pass an empty text set
// it later.
QLabel *secondaryLabel(const QString &text, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    label->setFont(f);
    editorstyle::useSecondaryColor(label);
    return label;
}

// Asks before removing, as the rows' own removal does.
bool confirmRemovalByAlert(const EKReminderPtr &reminder)
{
    // True only when the first button is chosen; any other answer keeps the reminder.
    return AlertPresenter::shared().runModal(ReminderRemoval::confirmation(*reminder, 0))
           == AlertPresenter::firstButton;
}

// Another program changed what the user changed too, or deleted the reminder: the user decides. Escape and closing
// go back to the form, so nothing is written over either change without an answer.
ReminderEditModel::ConflictChoice askAboutConflictByAlert(const ReminderEditModel::Conflict &conflict)
{
    using Choice = ReminderEditModel::ConflictChoice;
    Alert alert;
    if (conflict.deleted) {
        alert.messageText = nvlLocalized(LocalizedKey::editReminderDeletedAlertTitle);
        alert.informativeText = nvlLocalized(LocalizedKey::editReminderDeletedAlertMessage);
    } else {
        alert.messageText = nvlLocalized(LocalizedKey::editReminderConflictAlertTitle);
        alert.informativeText =
            nvlLocalized(LocalizedKey::editReminderConflictAlertMessage, {conflict.partNames.join(u", ")});
    }
    // Button order sets the answer: runModal's result minus firstButton gives 0 for back, 1 for
    // keep mine and 2 for take theirs.
    alert.buttons = {nvlLocalized(LocalizedKey::editReminderConflictBackButton),
                     nvlLocalized(LocalizedKey::editReminderConflictKeepMineButton),
                     nvlLocalized(LocalizedKey::editReminderConflictTakeTheirsButton)};
    // Index 1, keep mine, is marked destructive: it writes over the other change.
    alert.destructiveButton = 1;
    switch (AlertPresenter::shared().runModal(alert) - AlertPresenter::firstButton) {
    case 1: return Choice::keepMine;
    case 2: return Choice::takeTheirs;
    // Any other result, including the ones for Escape and for closing the alert, lands here.
    default: return Choice::backToForm;
    }
}

} // namespace

ReminderEditView::ReminderEditView(ReminderEditModel::Mode mode, ReminderEditModel::Services services,
                                   NewReminderTypingCoordinator *typing, QWidget *parent)
    : QWidget(parent), m_typing(typing)
{
    // The defaults are filled in before the services move into the model; a caller that supplies
    // its own keeps it.
    if (!services.confirmRemoval)
        services.confirmRemoval = confirmRemovalByAlert;
    if (!services.resolveConflict)
        services.resolveConflict = askAboutConflictByAlert;
    m_model = std::make_unique<ReminderEditModel>(std::move(mode), std::move(services));
    setObjectName(u"reminderEditView"_qs);
    // Like the popover's rows the form draws no background of its own: the popover's, which follows the
    // transparent-background setting, shows through.
    setAutoFillBackground(false);
    // The order matters: connectModel needs the widgets that buildLayout makes, and retranslate
    // relies on m_remove and m_copy having been made, or not, for this mode.
    buildLayout();
    connectModel();
    refreshFromModel();
    retranslate();
    connect(&UserPreferences::shared(), &UserPreferences::preferredLanguageChanged, this,
            &ReminderEditView::retranslate);
}

ReminderEditView::~ReminderEditView() = default;

void ReminderEditView::buildLayout()
{
    // The cancel and save bars stay in view; what lies between scrolls up and down when the popover is low, and
    // every row wraps or cuts its text rather than widen the form beyond the popover.
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(8);
    outer->setContentsMargins(formMargin, 8, formMargin, formMargin);
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setSpacing(8);
    layout->setContentsMargins(0, 0, 0, 0);
    // The rows go into body, inside the scroll area; the cancel bar, the message and the bottom
    // bar go into the outer layout, outside the scrolling part.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"formScrollArea"_qs);
    m_scroll->setWidget(body);
    m_scroll->setWidgetResizable(true);
    body->setAutoFillBackground(false); // the scroll area turned it on
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // Without horizontal scrolling, a row wider than the popover has to wrap or cut its text.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editorstyle::useThinScrollBar(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);

    auto *top = new QHBoxLayout;
    top->addStretch(1);
    auto *cancel = m_cancel = new QToolButton(this);
    cancel->setObjectName(u"cancelButton"_qs);
    // The text stays "esc" in every language; retranslate gives the button its name.
    cancel->setText(u"esc"_qs);
    // The cross is retinted on each palette change, so it keeps the form's secondary colour as the
    // appearance changes.
    editorstyle::followPalette(cancel, [this, cancel] {
        cancel->setIcon(editorstyle::tintedIcon(NvlSymbol::xmark, editorstyle::secondaryColor(this), 8));
    });
    cancel->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cancel->setAutoRaise(true);
    cancel->setCursor(Qt::PointingHandCursor);
    connect(cancel, &QToolButton::clicked, m_model.get(), &ReminderEditModel::cancel);
    top->addWidget(cancel);
    outer->addLayout(top);
    outer->addWidget(m_scroll, 1);

    m_title = new HighlightingTextField(body);
    m_title->setObjectName(u"titleField"_qs);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(17);
    m_title->setFont(titleFont);
    m_title->setMaximumLines(3);
    // Only the title offers completions.
    m_title->setCompletionSource(&editorinput::completionsAt);
    layout->addWidget(m_title);

    m_notes = new HighlightingTextField(body);
    m_notes->setObjectName(u"notesField"_qs);
    m_notes->setAllowsLineBreaks(true);
    m_notes->setHoldsLongText(true);
    m_notes->setMaximumLines(3);
    layout->addWidget(m_notes);
    layout->addWidget(divider(body));

    // Date and time side by side in two columns, or one above the other when they do not fit.
    auto *dates = new WrappingLayout(WrappingLayout::Mode::columns);
    dates->setSpacing(8);
    m_dateRow = new DateTimeEditRow(DateTimeEditRow::Component::date, body);
    m_timeRow = new DateTimeEditRow(DateTimeEditRow::Component::time, body);
    dates->addWidget(m_dateRow);
    dates->addWidget(m_timeRow);
    layout->addLayout(dates);
    m_recurrence = new RecurrenceEditView(body);
    layout->addWidget(m_recurrence);
    layout->addWidget(divider(body));

    m_flags = new FlagUrgentEditView(body);
    layout->addWidget(m_flags);
    m_priority = new PriorityEditView(body);
    layout->addWidget(m_priority);
    layout->addWidget(divider(body));

    m_tags = new TagsEditView(body);
    layout->addWidget(m_tags);
    // The list row exists only when the model asks for it; every later use of m_list checks it
    // first.
    if (m_model->showsListRow()) {
        layout->addWidget(divider(body));
        m_list = new ListEditView(body);
        layout->addWidget(m_list);
    }
    layout->addWidget(divider(body));

    auto *links = new QHBoxLayout;
    QLabel *linkIcon = editorstyle::rowIcon(NvlSymbol::link, body);
    linkIcon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    links->addWidget(linkIcon, 0, Qt::AlignTop);
    // This column holds the view-only label, the empty note, and, when there are links, the links
    // view that refreshLinks adds and replaces.
    m_links = new QVBoxLayout;
    m_links->setSpacing(6);
    m_linksLabel = secondaryLabel(QString(), 12, body);
    m_linksLabel->setWordWrap(true);
    m_links->addWidget(m_linksLabel);
    m_noLinks = secondaryLabel(QString(), 11, body);
    m_noLinks->setWordWrap(true);
    m_links->addWidget(m_noLinks);
    links->addLayout(m_links, 1);
    layout->addLayout(links);
    layout->addStretch(1);

    m_message = new QLabel(this);
    m_message->setObjectName(u"formMessage"_qs);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    QPalette warning = m_message->palette();
    // A fixed red that stays the same when the palette changes.
    warning.setColor(QPalette::WindowText, QColor(0xd0, 0x3b, 0x30));
    m_message->setPalette(warning);
    // Hidden until the model has a message; refreshSaveState shows and hides it.
    m_message->hide();
    outer->addWidget(m_message);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    // The popover's resize handle sits in one of the bottom corners: the buttons stay clear of both.
    const int handleRoom = PopoverResizeHandle::sideLength + 6 - formMargin;
    bottom->setContentsMargins(handleRoom, 0, handleRoom, 0);
    // Remove and copy exist only in edit mode; retranslate and connectModel skip them otherwise.
    if (m_model->isEditMode()) {
        m_remove = editorstyle::symbolButton(NvlSymbol::trash, QString(), this);
        m_remove->setObjectName(u"removeButton"_qs);
        m_remove->setIconSize(QSize(16, 16));
        connect(m_remove, &QToolButton::clicked, m_model.get(), &ReminderEditModel::remove);
        bottom->addWidget(m_remove);
        m_copy = new CollapsingToolButton(this);
        editorstyle::setUpSymbolButton(m_copy, NvlSymbol::docOnDoc, QString());
        editorstyle::followPalette(m_copy, [this] { refreshCopyButton(); });
        m_copy->setObjectName(u"copyButton"_qs);
        connect(m_copy, &QToolButton::clicked, m_model.get(), &ReminderEditModel::copy);
        bottom->addWidget(m_copy);
    }
    bottom->addStretch(1);
    m_save = new ConfirmButton(QString(), this);
    m_save->setObjectName(u"saveButton"_qs);
    // The form decides Return itself; the button must not be a default button that fires a second time.
    m_save->setAutoDefault(false);
    m_save->setDefault(false);
    connect(m_save, &QPushButton::clicked, this, [this] { m_model->save(); });
    bottom->addWidget(m_save);
    outer->addLayout(bottom);
}

void ReminderEditView::retranslate()
{
    // The form's accessible name reuses the text of the edit-reminder button.
    setAccessibleName(nvlLocalized(LocalizedKey::editReminderButton));
    editorstyle::setButtonName(m_cancel, nvlLocalized(LocalizedKey::editReminderCancelButton));
    m_title->setPlaceholderText(nvlLocalized(LocalizedKey::editReminderTitleTextFieldPlaceholder));
    m_title->setAccessibleName(m_title->placeholderText());
    m_notes->setPlaceholderText(nvlLocalized(LocalizedKey::editReminderNotesTextFieldPlaceholder));
    m_notes->setAccessibleName(m_notes->placeholderText());
    // A text edit draws its placeholder anew only when it shows or hides it, not when its words change.
    m_title->viewport()->update();
    m_notes->viewport()->update();
    m_linksLabel->setText(nvlLocalized(LocalizedKey::editReminderExternalLinksViewOnlyLabel));
    m_noLinks->setText(nvlLocalized(LocalizedKey::editReminderExternalLinksEmptyMessage));
    if (m_remove)
        editorstyle::setButtonName(m_remove, nvlLocalized(LocalizedKey::removeReminderButton));
    if (m_copy) {
        editorstyle::setButtonName(m_copy, nvlLocalized(LocalizedKey::copyReminderButton));
        refreshCopyButton();
    }
    // The save text is followed by two spaces and a Return symbol that points to the key.
    m_save->setText(nvlLocalized(LocalizedKey::reminderEditPopoverSaveButton) + u"  \u23ce"_qs);
    refreshSaveState();
}

void ReminderEditView::connectModel()
{
    // The reminder lives inside the model, which this view owns; connections that use it as
    // receiver end with the model.
    NvlReminder &r = m_model->reminder();
    // Field edits go into the reminder; the change signals connected below write the reminder's
    // values back into the fields.
    connect(m_title, &HighlightingTextField::textEdited, &r, &NvlReminder::setTitle);
    connect(m_notes, &HighlightingTextField::textReplaced, &r, &NvlReminder::replaceNotes);
    for (HighlightingTextField *field : {m_title, m_notes}) {
        connect(field, &HighlightingTextField::submitted, this, [this] { m_model->save(); });
        connect(field, &HighlightingTextField::cancelRequested, m_model.get(), &ReminderEditModel::cancel);
    }
    connect(m_title, &HighlightingTextField::focusMoveRequested, this,
            [this](editorinput::FocusDirection d) { m_model->moveFocus(ReminderEditModel::Field::title, d); });
    connect(m_notes, &HighlightingTextField::focusMoveRequested, this,
            [this](editorinput::FocusDirection d) { m_model->moveFocus(ReminderEditModel::Field::notes, d); });
    connect(m_tags, &TagsEditView::focusMoveRequested, this,
            [this](editorinput::FocusDirection d) { m_model->moveFocus(ReminderEditModel::Field::tags, d); });
    connect(m_title, &HighlightingTextField::focusedIn, this, [this] {
        // Keys typed into the popover before the form showed reach the title once it is laid out and focused.
        QTimer::singleShot(0, this, [this] {
            if (m_typing && m_title->hasFocus())
                m_typing->replayPendingEvents(m_title);
        });
    });

    connect(&r, &NvlReminder::titleChanged, this, [this] { m_title->setText(m_model->reminder().title()); });
    connect(&r, &NvlReminder::notesChanged, this, [this] { m_notes->setText(m_model->reminder().notes()); });
    connect(&r, &NvlReminder::highlightedTextsChanged, this,
            [this] { m_title->setHighlights(m_model->reminder().highlightedTexts()); });
    // Any of these changes refreshes the whole form, not just the row concerned.
    for (auto signal : {&NvlReminder::dateValueChanged, &NvlReminder::hasDueDateChanged, &NvlReminder::hasTimeChanged,
                        &NvlReminder::recurrenceValueChanged, &NvlReminder::priorityChanged,
                        &NvlReminder::isFlaggedChanged, &NvlReminder::isUrgentChanged, &NvlReminder::tagsChanged,
                        &NvlReminder::calendarChanged})
        connect(&r, signal, this, &ReminderEditView::refreshFromModel);
    // The links depend on the title and the notes; refreshLinks itself skips rebuilding when they
    // stay the same.
    connect(&r, &NvlReminder::titleChanged, this, &ReminderEditView::refreshLinks);
    connect(&r, &NvlReminder::notesChanged, this, &ReminderEditView::refreshLinks);

    // Both rows hand the whole date to the reminder.
    connect(m_dateRow, &DateTimeEditRow::dateEdited, &r, &NvlReminder::setDateByHand);
    connect(m_timeRow, &DateTimeEditRow::dateEdited, &r, &NvlReminder::setDateByHand);
    connect(m_dateRow, &DateTimeEditRow::hasComponentRequested, &r, &NvlReminder::setHasDueDateByHand);
    connect(m_timeRow, &DateTimeEditRow::hasComponentRequested, &r, &NvlReminder::setHasTimeByHand);
    connect(m_recurrence, &RecurrenceEditView::recurrenceChosen, &r, &NvlReminder::setRecurrence);
    connect(m_flags, &FlagUrgentEditView::flaggedToggled, &r, &NvlReminder::setFlaggedByHand);
    connect(m_flags, &FlagUrgentEditView::urgentToggled, &r, &NvlReminder::setUrgentByHand);
    connect(m_priority, &PriorityEditView::priorityChosen, &r, &NvlReminder::setPriority);
    connect(m_tags, &TagsEditView::tagCommitted, &r, &NvlReminder::addTag);
    connect(m_tags, &TagsEditView::tagRemovalRequested, &r, &NvlReminder::removeTag);
    connect(m_tags, &TagsEditView::lastTagRemovalRequested, m_model.get(), &ReminderEditModel::removeLastTag);
    connect(m_tags, &TagsEditView::submitted, this, [this] { m_model->save(); });
    // Text left in the tags input goes with the save; the save empties the input once it made it a tag.
    // Read when told: a commit inside the input's edit signal empties it before the edit's own change signal comes.
    connect(m_tags->input(), &QLineEdit::textChanged, this,
            [this] { m_model->setPendingTagText(m_tags->input()->text()); });
    connect(m_model.get(), &ReminderEditModel::pendingTagTextChanged, this, [this] {
        // The comparison stops an echo: setText would fire textChanged, which would call
        // setPendingTagText again with the same text.
        if (m_tags->input()->text() != m_model->pendingTagText())
            m_tags->input()->setText(m_model->pendingTagText());
    });
    connect(m_timeRow, &DateTimeEditRow::unreadableTimeTyped, m_model.get(), &ReminderEditModel::reportUnreadableTime);
    if (m_list) {
        connect(m_list, &ListEditView::calendarChosen, &r, &NvlReminder::setCalendar);
        // Without a store, the list row gets no calendars and so shows no items.
        if (RemindersData *store = m_model->remindersData()) {
            connect(store, &RemindersData::availableCalendarsChanged, this,
                    [this, store] { m_list->setCalendars(store->availableCalendars()); });
            // Filled now too, because the signal covers only later changes.
            m_list->setCalendars(store->availableCalendars());
        }
    }

    connect(m_model.get(), &ReminderEditModel::canSaveChanged, this, &ReminderEditView::refreshSaveState);
    connect(m_model.get(), &ReminderEditModel::messageChanged, this, &ReminderEditView::refreshSaveState);
    connect(m_model.get(), &ReminderEditModel::focusRequested, this, &ReminderEditView::focusField);
    connect(m_model.get(), &ReminderEditModel::closeRequested, this, &ReminderEditView::closed);
    connect(m_model.get(), &ReminderEditModel::storedPartsTaken, this, [this] {
        m_title->replaceText(m_model->reminder().title());
        m_notes->replaceText(m_model->reminder().notes());
    });
    if (m_copy) {
        // Copy shows only when the model has a stored reminder; this code sets its visibility
        // once, here.
        m_copy->setVisible(bool(m_model->storedReminder()));
        connect(m_model.get(), &ReminderEditModel::isCopiedChanged, this, &ReminderEditView::refreshCopyButton);
    }
}

void ReminderEditView::refreshCopyButton()
{
    const bool copied = m_model->isCopied();
    // Copied shows the copied text with a green checkmark; otherwise a reminder with nothing to
    // copy shows that message; else the plain copy label.
    m_copy->setText(nvlLocalized(copied                        ? LocalizedKey::copiedToastMessage
                                 : m_model->isNothingToCopy() ? LocalizedKey::nothingToCopyToastMessage
                                                              : LocalizedKey::copyReminderButton));
    m_copy->setIcon(editorstyle::tintedIcon(copied ? NvlSymbol::checkmark : NvlSymbol::docOnDoc,
                                            copied ? QColor(0x34, 0xc7, 0x59) : editorstyle::secondaryColor(this)));
}

void ReminderEditView::refreshFromModel()
{
    const NvlReminder &r = m_model->reminder();
    m_title->setText(r.title());
    m_title->setHighlights(r.highlightedTexts());
    m_notes->setText(r.notes());
    // Both rows get the same date; setHasComponent decides whether each row shows its part.
    m_dateRow->setDate(r.date());
    m_timeRow->setDate(r.date());
    m_dateRow->setHasComponent(r.hasDueDate());
    m_timeRow->setHasComponent(r.hasTime());
    m_recurrence->setRecurrence(r.recurrence());
    // Recurrence can be chosen only when there is a due date.
    m_recurrence->setMenuEnabled(r.hasDueDate());
    m_flags->setFlagged(r.isFlagged());
    m_flags->setUrgent(r.isUrgent());
    m_priority->setPriority(r.priority());
    // The tags row takes only the names of the reminder's tags, in their order.
    QStringList names;
    for (const Tag &tag : r.tags())
        names.append(tag.name);
    m_tags->setTagNames(names);
    if (m_list)
        m_list->setSelection(r.calendar());
    refreshLinks();
    refreshSaveState();
}

void ReminderEditView::refreshLinks()
{
    // Rebuilt only when the links change, not on every key typed into the title or the notes.
    const ReminderExternalLinks links = m_model->externalLinks();
    // The first call always builds, because m_linksView is still null. Later calls with unchanged
    // links return here. With no links m_linksView stays null, so every call passes this check and
    // repeats the small empty-case work.
    if (m_linksView && links.links == m_shownLinks.links)
        return;
    m_shownLinks = links;
    // The old view goes before a new one is added, so at most one links view shows.
    delete m_linksView;
    m_linksView = nullptr;
    m_noLinks->setVisible(links.links.isEmpty());
    if (links.links.isEmpty())
        return;
    // Its parent is the widget that holds m_noLinks, so the view scrolls with the other rows.
    m_linksView = new ReminderExternalLinksView(links, false, m_noLinks->parentWidget());
    m_linksView->setObjectName(u"externalLinksView"_qs);
    m_links->addWidget(m_linksView);
}

void ReminderEditView::refreshSaveState()
{
    m_save->setEnabled(m_model->canSave());
    m_save->setToolTip(m_model->saveHint());
    const QString message = m_model->message();
    m_message->setText(message);
    // The message line takes space only when there is a message.
    m_message->setVisible(!message.isEmpty());
}

void ReminderEditView::focusField(ReminderEditModel::Field field)
{
    switch (field) {
    case ReminderEditModel::Field::title:
        m_title->focusAtEnd();
        // Scrolls the field into view, for when the popover is too low to show the whole form.
        m_scroll->ensureWidgetVisible(m_title);
        break;
    case ReminderEditModel::Field::notes:
        m_notes->focusAtEnd();
        m_scroll->ensureWidgetVisible(m_notes);
        break;
    case ReminderEditModel::Field::tags:
        m_tags->input()->setFocus(Qt::TabFocusReason);
        // The cursor goes to the end of the tags input without selecting text.
        m_tags->input()->end(false);
        m_scroll->ensureWidgetVisible(m_tags);
        break;
    }
}

void ReminderEditView::focusTitle()
{
    m_title->focusAtEnd();
}

void ReminderEditView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show prepares the new reminder; later shows only refocus the title.
    if (!m_prepared) {
        m_prepared = true;
        m_model->prepareNewReminder();
        refreshFromModel();
    }
    focusTitle();
}

void ReminderEditView::keyPressEvent(QKeyEvent *event)
{
    // Keys the focused control left alone: Escape cancels, plain Return saves.
    const Qt::KeyboardModifiers modifiers = editorinput::relevantModifiers(event->modifiers());
    // Escape or Return with any relevant modifier falls through to the base class.
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        m_model->cancel();
        return;
    }
    // Both the main Return key and the keypad Enter key save.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        m_model->save();
        return;
    }
    // Other keys go to the base handler, which passes them on to the parent.
    QWidget::keyPressEvent(event);
}
