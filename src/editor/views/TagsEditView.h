#pragma once

#include "editor/EditorInput.h"

#include <QLineEdit>
#include <QStringList>
#include <QWidget>

class CompletionPopup;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QToolButton;

// The one-line input of the tags row. Text ending in a comma or a space, Return and Tab turn what was typed into
// tags; on the empty input Return saves the form, Tab and Shift-Tab move the focus and Backspace removes the last
// tag. Known tags are offered while a word is typed.
class TagInput : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr int leastWidth = 60;

    explicit TagInput(QWidget *parent = nullptr);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    bool isCompletionShown() const;
    QStringList shownCompletions() const;
    // The placeholder and name in the language now chosen.
    void retranslate();

Q_SIGNALS:
    void tagsCommitted(const QStringList &names);
    void submitted();
    void lastTagRemovalRequested();
    void focusMoveRequested(editorinput::FocusDirection direction);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void handleTextEdited(const QString &text);
    void commit();
    void choose(const QString &completion);

    CompletionPopup *m_completions;
    bool m_lastEditDeleted = false;
    int m_lastLength = 0;
};

// The tags row: a pill per tag, each with its remove button, then the input, in a strip that scrolls so the input
// stays in view; a pill never needs more than the strip shows, a long name is cut at its end. Of many tags only the last pills are made (the ones beside the input, which the strip shows), after
// a button that counts the others and shows more of them.
class TagsEditView : public QWidget
{
    Q_OBJECT
public:
    // Pills made at first, and made more by each press of the count button.
    static constexpr qsizetype pillBatch = 50;

    explicit TagsEditView(QWidget *parent = nullptr);
    void setTagNames(const QStringList &names);
    const QStringList &tagNames() const { return m_names; }
    TagInput *input() const { return m_input; }
    // The tags without a pill, counted on the button before the pills; null while every tag has its pill.
    QToolButton *moreTagsButton() const;

Q_SIGNALS:
    void tagCommitted(const QString &name);
    void tagRemovalRequested(const QString &name);
    void lastTagRemovalRequested();
    void submitted();
    void focusMoveRequested(editorinput::FocusDirection direction);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Pill
    {
        QWidget *widget;
        QLabel *label;
        QToolButton *remove;
        QString name;
    };
    void addPill();
    // A pill at most as wide as the strip shows beside the input: a longer name is cut at its end.
    void fitPill(const Pill &pill);
    void showPills();
    void nameRemoveButton(QToolButton *remove, const QString &tagName);
    void refreshMoreButton();
    // The input's, the pills' and the count button's texts in the language now chosen.
    void retranslate();
    void scrollToEnd();

    QStringList m_names;
    QScrollArea *m_scroll;
    QWidget *m_strip;
    QHBoxLayout *m_stripLayout;
    QList<Pill> m_pills;   // the pills of the last m_pills.size() tags
    qsizetype m_pillLimit = pillBatch;
    QToolButton *m_more;
    TagInput *m_input;
};
