#include "editor/ReminderEditModel.h"

#include "data/Localization.h"
#include "data/ReminderProperties.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"
#include "data/StoreProblemText.h"
#include "data/TextUtilities.h"
#include "data/UserPreferences.h"
#include "editor/ReminderUpdate.h"
#include "editor/SmartTypingText.h"
#include "platform/calendarstore/EKEventStore.h"
#include "platform/foundation/SystemVersion.h"

#include <QPointer>
#include <QTimer>

ReminderEditModel::ReminderEditModel(Mode mode, Services services, QObject *parent)
    : QObject(parent)
    , m_mode(std::move(mode))
    , m_services(std::move(services))
    , m_copiedTimer(new QTimer(this))
{
    // An edit starts from the file as it is now, not from the copy the lists last read.
    if (isEditMode()) {
        const EKEventStore::Reading now = service().readAgain(m_mode.reminder);
        m_current = now.reminder;
        m_deletedElsewhere = now.state == EKEventStore::Reading::State::gone;
        m_base = NvlReminder::makeFromReminder(m_current);
        // The row it was opened from may show none of its subtasks (upcoming, search, "recently changed", a tag).
        m_mode.reminderHasChildren = m_mode.reminderHasChildren || service().hasOpenSubtasks(*m_current);
        connect(&service().eventStore(), &EKEventStore::storeChanged, this,
                &ReminderEditModel::followStoredReminder);
    }
    m_reminder = m_current ? NvlReminder::makeFromReminder(m_current) : NvlReminder::makeNewReminder();
    m_notesLinks.reset(m_reminder->notes());
    connect(m_reminder.get(), &NvlReminder::notesReplaced, this,
            [this](qsizetype position, qsizetype removed, qsizetype inserted) {
                m_notesLinks.replace(m_reminder->notes(), position, removed, inserted);
            });
    m_copiedTimer->setSingleShot(true);
    m_copiedTimer->setInterval(copiedFeedbackMilliseconds);
    connect(m_copiedTimer, &QTimer::timeout, this, [this] {
        m_copied = false;
        m_nothingToCopy = false;
        Q_EMIT isCopiedChanged();
    });
    for (auto signal : {&NvlReminder::titleChanged, &NvlReminder::calendarChanged,
                        &NvlReminder::highlightedTextsChanged})
        connect(m_reminder.get(), signal, this, &ReminderEditModel::refreshCanSave);
    // A time the field could not read is no longer the news once the time is set some other way.
    for (auto signal : {&NvlReminder::dateValueChanged, &NvlReminder::hasTimeChanged})
        connect(m_reminder.get(), signal, this, [this] { setUnreadableTime({}); });
    m_canSave = canSave();
}

ReminderEditModel::~ReminderEditModel() = default;

RemindersService &ReminderEditModel::service() const
{
    return m_services.service ? *m_services.service : RemindersService::shared();
}

void ReminderEditModel::prepareNewReminder()
{
    if (isEditMode())
        return;
    if (m_services.remindersData && m_services.remindersData->calendarForSaving())
        m_reminder->setCalendar(m_services.remindersData->calendarForSaving());
    if (UserPreferences::shared().autoSuggestToday())
        m_reminder->suggestToday();
}

void ReminderEditModel::followStoredReminder()
{
    if (!isEditMode())
        return;
    using State = EKEventStore::Reading::State;
    const auto [state, now] = service().readAgain(m_current);
    // A file that cannot be read for a moment (another program is writing it) is not a deleted reminder.
    setDeletedElsewhere(state == State::gone);
    if (state == State::gone || state == State::unreadable)
        return;
    m_current = now;
    const std::unique_ptr<NvlReminder> theirs = NvlReminder::makeFromReminder(now);
    const bool recognisedWords = titleHasRecognisedWords();
    bool taken = false;
    for (const Part part : NvlReminder::allParts) {
        if (theirs->samePart(*m_base, part))
            continue;
        const bool untouched = m_reminder->samePart(*m_base, part) && !(part == Part::title && recognisedWords);
        if (untouched)
            m_reminder->takePart(*theirs, part);
        if (untouched || m_reminder->samePart(*theirs, part))
            m_base->takePart(*theirs, part);
        taken = taken || untouched;
    }
    m_reminder->setOriginalReminder(now);
    if (taken)
        Q_EMIT storedPartsTaken();
}

bool ReminderEditModel::titleHasRecognisedWords() const
{
    const QList<HighlightedText> words = m_reminder->highlightedTexts();
    return std::any_of(words.cbegin(), words.cend(), [](const HighlightedText &w) { return w.range.length > 0; });
}

QList<ReminderEditModel::Part> ReminderEditModel::conflictingParts() const
{
    QList<Part> parts;
    if (!isEditMode())
        return parts;
    const std::unique_ptr<NvlReminder> theirs = NvlReminder::makeFromReminder(m_current);
    for (const Part part : NvlReminder::allParts)
        if (!m_reminder->samePart(*m_base, part) && !theirs->samePart(*m_base, part)
            && !m_reminder->samePart(*theirs, part))
            parts.append(part);
    return parts;
}

QString ReminderEditModel::partName(Part part)
{
    switch (part) {
    case Part::title: return nvlLocalized(LocalizedKey::copyPropertyTitle);
    case Part::notes: return nvlLocalized(LocalizedKey::copyPropertyNotes);
    case Part::dueDate: return nvlLocalized(LocalizedKey::copyPropertyDate);
    case Part::recurrence: return nvlLocalized(LocalizedKey::editReminderRepeatPartName);
    case Part::priority: return nvlLocalized(LocalizedKey::copyPropertyPriority);
    case Part::flag: return nvlLocalized(LocalizedKey::editReminderFlaggedOption);
    case Part::urgency: return nvlLocalized(LocalizedKey::editReminderUrgentOption);
    case Part::tags: return nvlLocalized(LocalizedKey::copyPropertyTags);
    case Part::list: return nvlLocalized(LocalizedKey::copyPropertyList);
    }
    return {};
}

ReminderEditModel::ConflictChoice ReminderEditModel::ask(const Conflict &conflict) const
{
    return m_services.resolveConflict ? m_services.resolveConflict(conflict) : ConflictChoice::takeTheirs;
}

// Asks about the parts both the user and another program changed; false when the user went back to the form.
bool ReminderEditModel::settleConflicts()
{
    const QList<Part> parts = conflictingParts();
    if (parts.isEmpty())
        return true;
    QStringList names;
    for (const Part part : parts)
        names.append(partName(part));
    const ConflictChoice choice = ask({names, false});
    if (choice == ConflictChoice::backToForm)
        return false;
    const std::unique_ptr<NvlReminder> theirs = NvlReminder::makeFromReminder(m_current);
    for (const Part part : parts) {
        if (choice == ConflictChoice::takeTheirs)
            m_reminder->takePart(*theirs, part);
        // Decided: a failed save tried again does not ask a second time.
        m_base->takePart(*theirs, part);
    }
    return true;
}

EKCalendarPtr ReminderEditModel::listForSaving() const
{
    if (isEditMode() && m_mode.reminderHasChildren)
        return m_current->calendar();
    return m_reminder->calendar();
}

bool ReminderEditModel::canSave() const
{
    return !m_reminder->titleWithoutParsedTokens().isEmpty() && listForSaving();
}

QString ReminderEditModel::saveHint() const
{
    if (listForSaving())
        return {};
    return nvlLocalized(LocalizedKey::editReminderNoListMessage);
}

void ReminderEditModel::refreshCanSave()
{
    const bool now = canSave();
    if (now == m_canSave)
        return;
    m_canSave = now;
    Q_EMIT canSaveChanged();
}

ReminderEditModel::SaveOutcome ReminderEditModel::save()
{
    if (!canSave())
        return SaveOutcome::blocked;
    commitPendingTag();
    setUnreadableTime({});
    // The file may have changed a moment ago, before the store heard of it.
    followStoredReminder();
    const bool remake = isEditMode() && m_deletedElsewhere;
    if (remake) {
        // Written again only when the user says so: else the other program's deletion stands.
        const ConflictChoice choice = ask({{}, true});
        if (choice == ConflictChoice::backToForm)
            return SaveOutcome::keptOpen;
        if (choice == ConflictChoice::takeTheirs) {
            setFailure(std::nullopt);
            Q_EMIT closeRequested();
            return SaveOutcome::closedWithoutWrite;
        }
    } else if (isEditMode() && !settleConflicts()) {
        return SaveOutcome::keptOpen;
    }
    const EKCalendarPtr list = listForSaving();

    // The save works on a copy of the working copy, so a failed write leaves the form as the user typed it.
    const std::unique_ptr<NvlReminder> prepared = m_reminder->clone();
    // Only what the user typed is trimmed and cleaned: a title or notes left alone go back as the file holds them,
    // spaces and control characters included.
    const EKReminderPtr stored = isEditMode() && !remake ? m_current : nullptr;
    // The form shows them without NUL.
    const bool titleLeftAlone =
        stored && m_reminder->title() == withoutNul(stored->title()) && !titleHasRecognisedWords();
    prepared->prepareToSave();
    prepared->setTitle(titleLeftAlone ? stored->title() : editorinput::withoutControlCharacters(prepared->title()));
    const bool notesLeftAlone = stored && prepared->notes() == withoutNul(stored->notes());
    prepared->setNotes(notesLeftAlone ? stored->notes() : editorinput::withoutControlCharacters(prepared->notes()));
    if (smarttyping::trimmedSpacesAndTabs(prepared->title()).isEmpty())
        return SaveOutcome::blocked;

    // An edited reminder is changed as a copy; the one the lists show takes the new state only once it is written.
    EKReminderPtr target;
    if (remake) {
        target = remade(*prepared);
    } else {
        target = isEditMode() ? m_current->detachedCopy()
                              : EKReminder::reminderWithEventStore(&service().eventStore());
        updateReminder(*target, *prepared);
    }
    target->setCalendar(list);
    // Tags, flag and urgency are fields of the same file: they go with the one write below.
    setTags(*target, prepared->tags());
    if (SystemVersion::isAtLeast(26))
        setUrgent(*target, prepared->isUrgent());
    setFlagged(*target, prepared->isFlagged());

    if (isEditMode() && !remake && !target->hasChanges()) {
        setFailure(std::nullopt);
        Q_EMIT closeRequested();
        return SaveOutcome::closedWithoutWrite;
    }
    // The service logs the store's own words; the form says what happened in the interface language, and why.
    QString storeText;
    if (!service().saveReminder(target, &storeText)) {
        setFailure(saveFailure(*target, list, storeText));
        return SaveOutcome::failed;
    }
    setFailure(std::nullopt);
    // A reminder made again comes to the lists with the reload: the copy they showed is gone.
    if (isEditMode() && !remake) {
        m_mode.reminder->adoptSavedState(*target);
        m_current = target;
    } else if (!isEditMode()) {
        // Closed first: a note on where the reminder went, which a close takes away, then waits for the next opening.
        if (UserPreferences::shared().closePopoverAfterCreatingReminder() && m_services.closePopover)
            m_services.closePopover();
        if (m_services.remindersData)
            m_services.remindersData->newReminderSaved(list);
    }
    m_reminder->prepareToSave();
    Q_EMIT closeRequested();
    return SaveOutcome::saved;
}

void ReminderEditModel::cancel()
{
    Q_EMIT closeRequested();
}

bool ReminderEditModel::remove()
{
    if (!isEditMode())
        return false;
    // Already deleted elsewhere: there is nothing left to ask about or to remove.
    followStoredReminder();
    if (m_deletedElsewhere) {
        Q_EMIT closeRequested();
        return true;
    }
    if (m_services.removeWithAlert) {
        QPointer<ReminderEditModel> self(this);
        m_services.removeWithAlert(
            m_current,
            [self] {
                if (self)
                    Q_EMIT self->closeRequested();
            },
            [self](const QString &reason) {
                if (self)
                    self->setFailure(Failure{LocalizedKey::reminderRemoveFailedAlertTitle, {}, reason});
            });
        return true;
    }
    if (m_services.confirmRemoval && !m_services.confirmRemoval(m_current))
        return false;
    if (!service().removeReminder(m_current)) {
        setFailure(Failure{LocalizedKey::editReminderRemoveFailedNotice, {}, {}});
        return false;
    }
    setFailure(std::nullopt);
    Q_EMIT closeRequested();
    return true;
}

void ReminderEditModel::copy()
{
    if (!isEditMode() || !m_services.copyToPasteboard)
        return;
    const bool copied = m_services.copyToPasteboard(m_current);
    m_copiedTimer->start();
    if (m_copied != copied || m_nothingToCopy == copied) {
        m_copied = copied;
        m_nothingToCopy = !copied;
        Q_EMIT isCopiedChanged();
    }
}

QString ReminderEditModel::errorMessage() const
{
    if (!m_failure)
        return {};
    const QString message = nvlLocalized(m_failure->key, m_failure->arguments);
    return m_failure->reason.isEmpty() ? message : message + u'\n' + m_failure->reason;
}

void ReminderEditModel::setFailure(const std::optional<Failure> &failure)
{
    if (m_failure == failure)
        return;
    m_failure = failure;
    Q_EMIT messageChanged();
}

std::optional<ReminderEditModel::Failure> ReminderEditModel::saveFailure(const EKReminder &target,
                                                                         const EKCalendarPtr &list,
                                                                         const QString &storeText)
{
    // The file may have gone during the save: the form then says so, and the next save makes the reminder again.
    if (isEditMode() && !m_deletedElsewhere) {
        followStoredReminder();
        if (m_deletedElsewhere)
            return std::nullopt;
    }
    if (list && !service().eventStore().calendarWithIdentifier(list->calendarIdentifier()))
        return Failure{LocalizedKey::editReminderListGoneMessage, {list->title()}, {}};
    if (const std::optional<FolderProblem> problem = service().eventStore().writeProblem(target)) {
        const auto [key, arguments] = folderProblemText(*problem);
        return Failure{key, arguments, {}};
    }
    if (service().eventStore().isTooLargeToSave(target))
        return Failure{LocalizedKey::editReminderTooLargeMessage, {}, {}};
    // The cause as the store gives it (a full disk), as the row menus tell it.
    return Failure{LocalizedKey::editReminderSaveFailedNotice, {}, storeText};
}

void ReminderEditModel::setDeletedElsewhere(bool deleted)
{
    if (m_deletedElsewhere == deleted)
        return;
    m_deletedElsewhere = deleted;
    Q_EMIT messageChanged();
}

void ReminderEditModel::reportUnreadableTime(const QString &typed)
{
    setUnreadableTime(typed);
}

void ReminderEditModel::setUnreadableTime(const QString &typed)
{
    if (m_unreadableTime == typed)
        return;
    m_unreadableTime = typed;
    Q_EMIT messageChanged();
}

QString ReminderEditModel::message() const
{
    if (m_failure)
        return errorMessage();
    if (!m_unreadableTime.isEmpty())
        return nvlLocalized(LocalizedKey::editReminderUnreadableTimeMessage, {m_unreadableTime});
    if (m_deletedElsewhere)
        return nvlLocalized(LocalizedKey::editReminderDeletedElsewhereMessage);
    return saveHint();
}

void ReminderEditModel::setPendingTagText(const QString &text)
{
    if (m_pendingTagText == text)
        return;
    m_pendingTagText = text;
    Q_EMIT pendingTagTextChanged();
}

void ReminderEditModel::commitPendingTag()
{
    const QStringList names = editorinput::tagNamesToCommit(m_pendingTagText);
    setPendingTagText({});
    for (const QString &name : names)
        m_reminder->addTag(name);
}

EKReminderPtr ReminderEditModel::remade(const NvlReminder &prepared) const
{
    // Under its own UID, which its subtasks name as their parent.
    const EKReminderPtr made = EKReminder::reminderInPlaceOf(*m_current, &service().eventStore());
    // Compared with no stored reminder, every value of the form is written.
    const std::unique_ptr<NvlReminder> values = prepared.clone();
    values->setOriginalReminder(nullptr);
    updateReminder(*made, *values);
    // What the form keeps without showing it comes from the copy last read.
    if (values->recurrence() == NvlRecurrenceOption::custom)
        for (const EKRecurrenceRule &rule : m_current->recurrenceRules())
            made->addRecurrenceRule(rule);
    made->setAttachedURL(m_current->attachedURL());
    made->setParentReminderIdentifier(m_current->parentReminderIdentifier());
    if (m_current->isCompleted()) {
        made->setCompleted(true);
        made->setCompletionDate(m_current->completionDate());
    }
    return made;
}

void ReminderEditModel::removeLastTag()
{
    if (!m_reminder->tags().isEmpty())
        m_reminder->removeTag(m_reminder->tags().constLast().name);
}

ReminderExternalLinks ReminderEditModel::externalLinks() const
{
    return ReminderExternalLinks::collectLinksWithNotesLinks(m_current.get(), m_reminder->title(),
                                                             m_notesLinks.urls());
}

void ReminderEditModel::focus(Field field)
{
    Q_EMIT focusRequested(field);
}

void ReminderEditModel::moveFocus(Field from, editorinput::FocusDirection direction)
{
    static constexpr Field order[] = {Field::title, Field::notes, Field::tags};
    constexpr int n = 3;
    const int i = static_cast<int>(std::find(std::begin(order), std::end(order), from) - std::begin(order));
    const int j = direction == editorinput::FocusDirection::forward ? i + 1 : i - 1;
    focus(order[(j + n) % n]);
}
