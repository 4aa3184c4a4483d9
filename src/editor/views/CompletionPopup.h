#pragma once

#include <QObject>
#include <QStringList>

class QCompleter;
class QKeyEvent;
class QRect;
class QStringListModel;
class QWidget;

// The completion list of a text input, with its first row chosen. While it shows, it takes Return, Tab and Escape;
// the completer then still hands the key to the input, which asks `takesKey` and drops it, so a key that chose a
// completion never also saves the form or moves the focus.
class CompletionPopup : public QObject
{
    Q_OBJECT
public:
    explicit CompletionPopup(QWidget *input);

    // Makes the list's window ahead of its first showing, which would otherwise fall on a keystroke.
    void prepare();
    void show(const QStringList &completions, const QRect &caret);
    void hide();
    bool isShown() const;
    QStringList completions() const;
    // The key was the list's own (it chose or dismissed a completion); the input must not act on it again.
    bool takesKey(const QKeyEvent *event);

Q_SIGNALS:
    void chosen(const QString &completion);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCompleter *m_completer;
    QStringListModel *m_model;
    const QKeyEvent *m_lastListKey = nullptr;
    int m_listKey = 0;
};
