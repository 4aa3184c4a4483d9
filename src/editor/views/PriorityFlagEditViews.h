#pragma once

#include <QList>
#include <QWidget>

class OptionButton;

// The priority row: none, low, medium, high. A button writes its value also when it is already chosen; a value
// other than 0, 1, 5 or 9 shows no button chosen.
class PriorityEditView : public QWidget
{
    Q_OBJECT
public:
    explicit PriorityEditView(QWidget *parent = nullptr);
    void setPriority(int priority);
    // The values of the buttons, in their order.
    static QList<int> optionValues() { return {0, 9, 5, 1}; }
    OptionButton *optionButton(int index) const { return m_buttons.value(index); }

Q_SIGNALS:
    void priorityChosen(int priority);

private:
    // The buttons' texts in the language now chosen.
    void retranslate();
    // A screen reader hears which button is chosen, in the interface language.
    static void describeChosen(OptionButton *button);

    QList<OptionButton *> m_buttons;
};

// The flag row: the flag toggle and, where the system has urgency, the urgent toggle.
class FlagUrgentEditView : public QWidget
{
    Q_OBJECT
public:
    explicit FlagUrgentEditView(QWidget *parent = nullptr);
    void setFlagged(bool flagged);
    void setUrgent(bool urgent);
    OptionButton *flagButton() const { return m_flag; }
    OptionButton *urgentButton() const { return m_urgent; }

Q_SIGNALS:
    void flaggedToggled(bool flagged);
    void urgentToggled(bool urgent);

private:
    void retranslate();
    void tintFlag();
    void tintUrgent();

    OptionButton *m_flag;
    OptionButton *m_urgent = nullptr;
};
