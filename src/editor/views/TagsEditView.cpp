/*
 * Builds the tags row. TagInput turns typed text into tag names and key actions and offers
 * completions through its popup. TagsEditView passes these on as signals without changing its own
 * names. The owner sets the names back through setTagNames, and showPills then reuses, renames,
 * adds or deletes pill widgets so that the last m_pills.size() names each have one, in order,
 * between the count button and the input.
 */
#include "editor/views/TagsEditView.h"

#include "app/StyleKit.h"
#include "data/Localization.h"
#include "data/TextUtilities.h"
#include "data/UserPreferences.h"
#include "editor/TagParser.h"
#include "editor/views/CompletionPopup.h"
#include "editor/views/EditorStyle.h"
#include "editor/views/TabKey.h"
#include "platform/desktop/PlainToolTip.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

TagInput::TagInput(QWidget *parent) : QLineEdit(parent), m_completions(new CompletionPopup(this))
{
    setFrame(false);
    retranslate();
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Through the style sheet: a palette set here was polished over with the appearance the form was made in.
    setStyleSheet(u"QLineEdit { background: transparent; }"_qs);
    // The size hint follows the text, so every change asks the layout to measure the input again.
    // Only user edits reach handleTextEdited, since setText and clear emit textChanged but not
    // textEdited.
    connect(this, &QLineEdit::textEdited, this, &TagInput::handleTextEdited);
    connect(this, &QLineEdit::textChanged, this, &QWidget::updateGeometry);
    connect(m_completions, &CompletionPopup::chosen, this, &TagInput::choose);
}

void TagInput::retranslate()
{
    setPlaceholderText(nvlLocalized(LocalizedKey::editReminderTagsTextFieldPlaceholder));
    setAccessibleName(placeholderText());
    updateGeometry();   // while empty, as wide as the placeholder
}

QSize TagInput::minimumSizeHint() const
{
    // As wide as what it shows (the placeholder while empty) and at least leastWidth: the strip scrolls instead of
    // cutting the text off.
    const QString shown = text().isEmpty() ? placeholderText() : text();
    const QMargins margins = textMargins();
    // Example: a text 50 pixels wide with no margins gives 56, so leastWidth 60 wins; a text 100
    // pixels wide gives 106.
    const int width = fontMetrics().horizontalAdvance(shown) + margins.left() + margins.right() + 6;
    return {std::max(leastWidth, width), QLineEdit::minimumSizeHint().height()};
}

QSize TagInput::sizeHint() const
{
    return minimumSizeHint();
}

bool TagInput::isCompletionShown() const
{
    return m_completions->isShown();
}

QStringList TagInput::shownCompletions() const
{
    return m_completions->completions();
}

void TagInput::handleTextEdited(const QString &text)
{
    // Comparing with the length after the previous edit tells a deletion from typing: after
    // Backspace the completions are hidden instead of offered for the shorter word.
    const bool deleted = text.size() < m_lastLength;
    m_lastLength = int(text.size());
    if (editorinput::endsWithTagSeparator(text)) {
        commit();
        return;
    }
    if (deleted || text.isEmpty()) {
        m_completions->hide();
        return;
    }
    // Suggestions are for the word just before the caret; with no such word the popup is given an
    // empty list.
    const editorinput::PartialWord partial = editorinput::partialWordBefore(text, cursorPosition());
    m_completions->show(partial.word.isEmpty() ? QStringList()
                                               : TagParser::shared().autoCompleteSuggestions(partial.word));
}

void TagInput::commit()
{
    const QStringList names = editorinput::tagNamesToCommit(text());
    // clear() emits no textEdited, so the length is reset by hand; otherwise the next character
    // typed would be shorter than the old text and be taken for a deletion.
    clear();
    m_lastLength = 0;
    m_completions->hide();
    if (!names.isEmpty())
        Q_EMIT tagsCommitted(names);
}

void TagInput::choose(const QString &completion)
{
    const editorinput::PartialWord partial = editorinput::partialWordBefore(text(), cursorPosition());
    // The partial word, from its start to the caret, is replaced by the completion, and the text
    // after the caret is kept; the caret ends just after the completion.
    setText(text().left(partial.location) + completion + text().mid(cursorPosition()));
    setCursorPosition(int(partial.location + completion.size()));
    // setText emits no textEdited, so the length is brought up to date here; otherwise the next
    // key would be compared with the text from before the completion.
    m_lastLength = int(text().size());
}

bool TagInput::event(QEvent *event)
{
    // Tab and Shift-Tab reach keyPressEvent instead of moving the focus, so the tag key mapping
    // decides what they do.
    return takeTabKey(event, [this](QKeyEvent *key) { keyPressEvent(key); }) || QLineEdit::event(event);
}

void TagInput::keyPressEvent(QKeyEvent *event)
{
    // The completion popup has the first say over every key; a key it takes goes no further.
    if (m_completions->takesKey(event)) {
        event->accept();
        return;
    }
    using editorinput::TagKeyAction;
    switch (editorinput::tagFieldKey(event->key(), event->modifiers(), text().isEmpty())) {
    case TagKeyAction::commit:
        commit();
        break;
    case TagKeyAction::submitForm:
        Q_EMIT submitted();
        break;
    case TagKeyAction::moveFocusForward:
        Q_EMIT focusMoveRequested(editorinput::FocusDirection::forward);
        break;
    case TagKeyAction::moveFocusBackward:
        Q_EMIT focusMoveRequested(editorinput::FocusDirection::backward);
        break;
    case TagKeyAction::removeLastTag:
        Q_EMIT lastTagRemovalRequested();
        break;
    // Left unaccepted: the line edit's own handling decides, as for any ordinary key.
    case TagKeyAction::passOn:
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
}

TagsEditView::TagsEditView(QWidget *parent)
    : QWidget(parent), m_scroll(new QScrollArea(this)), m_strip(new QWidget), m_input(new TagInput(m_strip))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(editorstyle::rowIcon(NvlSymbol::hashtag, this));

    m_stripLayout = new QHBoxLayout(m_strip);
    m_stripLayout->setContentsMargins(0, 0, 0, 0);
    m_stripLayout->setSpacing(4);
    m_more = new QToolButton(m_strip);
    m_more->setObjectName(u"moreTagsButton"_qs);
    m_more->setAutoRaise(true);
    QFont small = m_more->font();
    small.setPixelSize(11);
    m_more->setFont(small);
    m_more->hide();
    // Each press lets another pillBatch of earlier tags get pills. showPills then renames the
    // existing pills, since the first name shown moves back.
    connect(m_more, &QToolButton::clicked, this, [this] {
        m_pillLimit += pillBatch;
        showPills();
    });
    m_stripLayout->addWidget(m_more);
    m_input->setObjectName(u"tagInput"_qs);
    m_stripLayout->addWidget(m_input, 1);

    m_scroll->setWidget(m_strip);
    m_scroll->setWidgetResizable(true);
    m_strip->setAutoFillBackground(false); // the scroll area turned it on
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setFixedHeight(22);
    layout->addWidget(m_scroll, 1);

    connect(m_input, &TagInput::tagsCommitted, this, [this](const QStringList &names) {
        for (const QString &name : names)
            Q_EMIT tagCommitted(name);
    });
    connect(m_input, &TagInput::submitted, this, &TagsEditView::submitted);
    connect(m_input, &TagInput::lastTagRemovalRequested, this, &TagsEditView::lastTagRemovalRequested);
    connect(m_input, &TagInput::focusMoveRequested, this, &TagsEditView::focusMoveRequested);
    connect(m_input, &QLineEdit::textChanged, this, &TagsEditView::scrollToEnd);
    // Whenever the strip grows or the row narrows, its trailing end (the input) comes into view.
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [bar = m_scroll->horizontalScrollBar()](int, int maximum) { bar->setValue(maximum); });
    connect(&UserPreferences::shared(), &UserPreferences::preferredLanguageChanged, this, &TagsEditView::retranslate);
}

void TagsEditView::retranslate()
{
    m_input->retranslate();
    for (const Pill &pill : std::as_const(m_pills))
        nameRemoveButton(pill.remove, pill.name);
    refreshMoreButton();
}

QToolButton *TagsEditView::moreTagsButton() const
{
    return m_more->isHidden() ? nullptr : m_more;
}

void TagsEditView::setTagNames(const QStringList &names)
{
    if (names == m_names)
        return;
    m_names = names;
    showPills();
}

void TagsEditView::showPills()
{
    // While a "#" word is typed into the title its tag changes with every key: the pills stay and take the new
    // names, and only a changed count adds or removes one.
    const qsizetype count = std::min(m_names.size(), m_pillLimit);
    // Example: 120 names with the limit at 50 give pills to names 70 to 119 and leave 70 hidden.
    // One press of the count button raises the limit to 100, so pills cover names 20 to 119.
    const qsizetype first = m_names.size() - count;
    // Pills are removed from the end, so the ones left keep their places in the strip and their
    // indices.
    while (m_pills.size() > count)
        delete m_pills.takeLast().widget;
    for (qsizetype i = 0; i < count; ++i) {
        const QString &name = m_names[first + i];
        // A pill that reaches this index is new and falls through to be set up; an existing pill
        // is touched only when its name differs.
        if (i == m_pills.size())
            addPill();
        else if (m_pills[i].name == name)
            continue;
        Pill &pill = m_pills[i];
        pill.name = name;
        pill.label->setAccessibleName(name);
        fitPill(pill);
        nameRemoveButton(pill.remove, name);
        pill.remove->setObjectName(u"removeTag:"_qs + name);
    }
    refreshMoreButton();
    scrollToEnd();
}

void TagsEditView::nameRemoveButton(QToolButton *remove, const QString &tagName)
{
    remove->setAccessibleName(nvlLocalized(LocalizedKey::editReminderRemoveTagButton, {isolatedUserText(tagName)}));
    remove->setToolTip(plainToolTip(remove->accessibleName()));
}

void TagsEditView::refreshMoreButton()
{
    // Counts the tags before the first pill.
    const qsizetype hidden = m_names.size() - m_pills.size();
    m_more->setText(nvlLocalized(LocalizedKey::editReminderMoreTagsButton, {int(hidden)}));
    m_more->setAccessibleName(m_more->text());
    m_more->setVisible(hidden > 0);
}

void TagsEditView::addPill()
{
    auto *pill = new QWidget(m_strip);
    auto *pillLayout = new QHBoxLayout(pill);
    pillLayout->setContentsMargins(0, 0, 0, 0);
    pillLayout->setSpacing(0);
    auto *label = new TagPill(QString(), TagPill::Size::regular, pill);
    pillLayout->addWidget(label);
    QToolButton *remove = editorstyle::symbolButton(NvlSymbol::xmark, QString(), pill);
    remove->setIconSize(QSize(7, 7));
    // The pill keeps its place in the strip, so its place, counted from the last tag, names its tag.
    const qsizetype index = m_pills.size();
    connect(remove, &QToolButton::clicked, this, [this, index] {
        // The index is worked out at click time, so it stays right after the names or the pills
        // change: with 5 names and 3 pills, pill 1 stands for names[3].
        const qsizetype at = m_names.size() - m_pills.size() + index;
        if (at >= 0 && at < m_names.size())
            Q_EMIT tagRemovalRequested(m_names[at]);
    });
    pillLayout->addWidget(remove);
    // Pills are only appended and only deleted from the end, so index + 1 keeps them in tag order
    // between the count button and the input.
    m_stripLayout->insertWidget(int(index) + 1, pill);   // after the count button
    m_pills.append({pill, label, remove, QString()});
}

void TagsEditView::fitPill(const Pill &pill)
{
    const QMargins margins = pill.label->contentsMargins();
    // The room is what the scroll area shows, minus the input's least width, the remove button,
    // the two gaps and the label's margins, so the input stays in view beside any single pill.
    const int room = m_scroll->width() - TagInput::leastWidth - pill.remove->sizeHint().width()
                     - 2 * m_stripLayout->spacing() - margins.left() - margins.right();
    // Never narrower than 40, even when the row leaves less room.
    pill.label->setText(pill.label->fontMetrics().elidedText(pill.name, Qt::ElideRight, std::max(room, 40)));
}

void TagsEditView::resizeEvent(QResizeEvent *event)
{
    // A narrower form (the popover made smaller, a scroll bar shown) must not push the input out of view.
    QWidget::resizeEvent(event);
    for (const Pill &pill : std::as_const(m_pills))
        fitPill(pill);
    scrollToEnd();
}

void TagsEditView::scrollToEnd()
{
    // Deferred to the event loop, so the scroll bar's maximum reflects the strip after pending
    // layout changes. With m_scroll as the context, the call is dropped if the scroll area is
    // gone.
    QTimer::singleShot(0, m_scroll, [scroll = m_scroll] {
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    });
}
