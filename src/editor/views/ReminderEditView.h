#pragma once

#include "data/ReminderExternalLinks.h"
#include "editor/ReminderEditModel.h"

#include <QPointer>
#include <QWidget>

class ConfirmButton;
class DateTimeEditRow;
class FlagUrgentEditView;
class HighlightingTextField;
class ListEditView;
class NewReminderTypingCoordinator;
class PriorityEditView;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class RecurrenceEditView;
class ReminderExternalLinksView;
class TagsEditView;

// The create and edit form: the smart-typing title, the notes and every row editor over one working copy. It
// only shows the model's state and forwards the user's actions; the model saves. Hosted inside the popover window
// (as an overlay page or beside a row), so using it never counts as a click outside the popover.
class ReminderEditView : public QWidget
{
    Q_OBJECT
public:
    // The coordinator, when given, replays keys typed before the title field had the focus.
    ReminderEditView(ReminderEditModel::Mode mode, ReminderEditModel::Services services,
                     NewReminderTypingCoordinator *typing = nullptr, QWidget *parent = nullptr);
    ~ReminderEditView() override;

    ReminderEditModel &model() const { return *m_model; }
    HighlightingTextField *titleField() const { return m_title; }
    HighlightingTextField *notesField() const { return m_notes; }
    TagsEditView *tagsView() const { return m_tags; }
    ConfirmButton *saveButton() const { return m_save; }
    QToolButton *cancelButton() const { return m_cancel; }
    // The stacked links of the reminder; none while it has no links.
    ReminderExternalLinksView *linksView() const { return m_linksView; }
    QScrollArea *scrollArea() const { return m_scroll; }

    // Puts the caret into the title (the form does so when first shown).
    void focusTitle();

Q_SIGNALS:
    // The form is done (saved, cancelled or removed); the host takes it away.
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    // Every text of the form in the language now chosen; what it holds stays as it is.
    void retranslate();
    void connectModel();
    void refreshFromModel();
    void refreshLinks();
    void refreshSaveState();
    void refreshCopyButton();
    void focusField(ReminderEditModel::Field field);

    std::unique_ptr<ReminderEditModel> m_model;
    QPointer<NewReminderTypingCoordinator> m_typing;
    bool m_prepared = false;

    HighlightingTextField *m_title = nullptr;
    HighlightingTextField *m_notes = nullptr;
    DateTimeEditRow *m_dateRow = nullptr;
    DateTimeEditRow *m_timeRow = nullptr;
    RecurrenceEditView *m_recurrence = nullptr;
    FlagUrgentEditView *m_flags = nullptr;
    PriorityEditView *m_priority = nullptr;
    TagsEditView *m_tags = nullptr;
    ListEditView *m_list = nullptr;
    QScrollArea *m_scroll = nullptr;
    QToolButton *m_cancel = nullptr;
    QVBoxLayout *m_links = nullptr;
    QLabel *m_linksLabel = nullptr;
    QLabel *m_noLinks = nullptr;
    ReminderExternalLinksView *m_linksView = nullptr;
    ReminderExternalLinks m_shownLinks;
    QLabel *m_message = nullptr;
    QToolButton *m_remove = nullptr;
    QToolButton *m_copy = nullptr;
    ConfirmButton *m_save = nullptr;
};
