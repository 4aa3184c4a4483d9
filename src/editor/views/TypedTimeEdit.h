#pragma once

#include <QTimeEdit>

// The time row's editor. Beside editing the hour and the minutes one at a time, it takes a whole time typed over
// the selected text ("9:30 AM", "930", "21:30"): once the whole text is selected (or gone) a typed character starts
// such a time, and Return, Tab or leaving the field sets it. What cannot be read leaves the time as it was and is
// reported.
class TypedTimeEdit : public QTimeEdit
{
    Q_OBJECT
public:
    explicit TypedTimeEdit(QWidget *parent = nullptr);

Q_SIGNALS:
    // A whole time was typed that cannot be read; the field shows its time as before.
    void unreadableTimeTyped(const QString &typed);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Sets the typed time, or shows the time as it was (also when nothing was typed); false when the typed text
    // cannot be read.
    bool finishTyping();
    void showTime();

    bool m_typing = false;
};
