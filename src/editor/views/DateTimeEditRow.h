#pragma once

#include <QDateTime>
#include <QWidget>

class QDateTimeEdit;
class QToolButton;

// One row of the form for half of the due date: the day or the time. With the half set it shows an editor and a
// clear button, else an add button. Edits are reported as the full date with the other half unchanged.
class DateTimeEditRow : public QWidget
{
    Q_OBJECT
public:
    enum class Component { date, time };

    explicit DateTimeEditRow(Component component, QWidget *parent = nullptr);

    Component component() const { return m_component; }
    void setDate(const QDateTime &date);
    void setHasComponent(bool has);
    bool hasComponent() const { return m_has; }

    QDateTimeEdit *editor() const { return m_editor; }
    QToolButton *addButton() const { return m_add; }
    QToolButton *clearButton() const { return m_clear; }

Q_SIGNALS:
    void dateEdited(const QDateTime &date);
    void hasComponentRequested(bool has);
    // The time row was given a whole time it cannot read; it kept its time.
    void unreadableTimeTyped(const QString &typed);

private:
    void showEditor();
    // The texts of the row in the language now chosen, and its format.
    void retranslate();
    // The display format and width from the app locale's patterns: the language and the hour cycle now chosen.
    void applyFormat();

    Component m_component;
    QDateTime m_date;
    bool m_has = false;
    QDateTimeEdit *m_editor;
    QToolButton *m_clear;
    QToolButton *m_add;
};
