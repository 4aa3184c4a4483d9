#pragma once

#include <QKeySequenceEdit>

class GlobalShortcuts;

// Records one key combination for a named shortcut and stores it at once; the clear button clears the shortcut.
// A combination needs Ctrl, Alt or Meta unless its key is a function key, since a plain key taken system-wide
// would no longer type anywhere. While the recorder has focus the shortcuts are paused, so the current one can be
// recorded again.
class ShortcutRecorder : public QKeySequenceEdit
{
    Q_OBJECT
public:
    ShortcutRecorder(QString name, GlobalShortcuts &shortcuts, QWidget *parent = nullptr);
    ~ShortcutRecorder() override;

    static bool isAcceptable(QKeyCombination combination);
    // What the empty recorder asks for, which is also what a screen reader calls it: the toolkit's own prompt is
    // always English.
    void setPrompt(const QString &prompt);
    // Shows the stored shortcut, with the key names of the interface language now chosen.
    void showStored();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showPrompt();

    QString m_name;
    GlobalShortcuts &m_shortcuts;
    QString m_prompt;
};
