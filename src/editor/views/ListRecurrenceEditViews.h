#pragma once

#include "data/RecurrenceOption.h"
#include "platform/calendarstore/EKCalendar.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;

// The list row: the store's lists in store order, each with its colour dot. There is no item for "no list"; a
// selection that is none of them shows no item chosen.
class ListEditView : public QWidget
{
    Q_OBJECT
public:
    explicit ListEditView(QWidget *parent = nullptr);
    void setCalendars(const QList<EKCalendarPtr> &calendars);
    void setSelection(const EKCalendarPtr &selection);
    QComboBox *menu() const { return m_menu; }

Q_SIGNALS:
    void calendarChosen(const EKCalendarPtr &calendar);

private:
    void retranslate();

    QList<EKCalendarPtr> m_calendars;
    EKCalendarPtr m_selection;
    QComboBox *m_menu;
};

// The recurrence row: a menu of none, daily, weekly, monthly and yearly, disabled without a due date; a recurrence
// the menu cannot show is a row of its own with a note and a clear button.
class RecurrenceEditView : public QWidget
{
    Q_OBJECT
public:
    explicit RecurrenceEditView(QWidget *parent = nullptr);
    void setRecurrence(NvlRecurrenceOption recurrence);
    void setMenuEnabled(bool enabled);
    QComboBox *menu() const { return m_menu; }
    QWidget *customRow() const { return m_custom; }
    QToolButton *clearCustomButton() const { return m_clearCustom; }

Q_SIGNALS:
    void recurrenceChosen(NvlRecurrenceOption recurrence);

private:
    // The menu's items and the custom row's texts in the language now chosen.
    void retranslate();

    NvlRecurrenceOption m_recurrence = NvlRecurrenceOption::none;
    QWidget *m_menuRow;
    QComboBox *m_menu;
    QWidget *m_custom;
    QLabel *m_customLabel;
    QToolButton *m_clearCustom;
    QLabel *m_customNote;
};
