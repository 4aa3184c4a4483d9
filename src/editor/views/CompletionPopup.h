#pragma once

#include <QObject>
#include <QStringList>

class QKeyEvent;
class QListView;
class QStringListModel;
class QWidget;

// The completion list of a text input, with its first row chosen. It lies over the input's own window rather than
// in a window of its own: showing a pop-up window would cost the desktop a new window, a keyboard grab and their
// round trips on every keystroke that brings the list back. The keys stay with the input, which asks `takesKey`
// first: while the list shows, Return, Enter and Tab choose its current row, Escape and Shift-Tab close it, and the
// arrow and page keys move through it, so a key that chose a completion never also saves the form or moves the
// focus. A click on a row chooses it; a press anywhere else or the input losing the focus closes the list.
class CompletionPopup : public QObject
{
    Q_OBJECT
public:
    explicit CompletionPopup(QWidget *input);
    ~CompletionPopup() override;

    // Builds the list ahead of its first showing, which would otherwise fall on a keystroke.
    void prepare();
    // Shows the list under the input, as wide as it; no completions hide it.
    void show(const QStringList &completions);
    void hide();
    bool isShown() const;
    QStringList completions() const;
    // The key was the list's own (it chose, dismissed or moved through a completion); the input must not act on it.
    bool takesKey(const QKeyEvent *event);

Q_SIGNALS:
    void chosen(const QString &completion);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListView *list();
    void choose(int row);
    void moveCurrent(int key);

    QWidget *m_input;
    QStringListModel *m_model;
    QListView *m_list = nullptr;
};
