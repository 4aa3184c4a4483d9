#pragma once

#include "popover/PopoverContentModel.h"

#include <QUrl>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

// Fills the popover when the store has no reminder lists: how a list is made, and a button that opens
// `remindersFolder` when given, or says that it could not. A reminder typed or asked for meanwhile is answered with
// the note that it needs a list (showListNeeded), until the popover closes.
class NoReminderListsView : public QWidget
{
    Q_OBJECT
public:
    explicit NoReminderListsView(const QUrl &remindersFolder, QWidget *parent = nullptr);

    void showListNeeded();
    void hideListNeeded();
    // What keeps folders of the store from being lists (their names are not UTF-8); hidden when empty.
    void setFolderNote(const QString &note);

private:
    QLabel *m_openFailed = nullptr;
    QLabel *m_listNeeded = nullptr;
    QLabel *m_folderNote = nullptr;
};

// Fills the popover when the store's folder cannot be used: which folder, and what is wrong with it.
class StoreProblemView : public QWidget
{
    Q_OBJECT
public:
    explicit StoreProblemView(QWidget *parent = nullptr);
    void setMessage(const QString &message);
    QString message() const;

private:
    QLabel *m_message = nullptr;
};

// Fills the popover when the filter selects nothing to show.
class NoFilterSelectedView : public QWidget
{
    Q_OBJECT
public:
    explicit NoFilterSelectedView(QWidget *parent = nullptr);
};

// The one-line message of a section without rows.
class NoReminderItemsView : public QWidget
{
    Q_OBJECT
public:
    explicit NoReminderItemsView(EmptyListType type, QWidget *parent = nullptr);
};

// The line of a list section whose folder cannot be read, in place of its reminders; or the note of the files a list
// cannot show, which names the first few and counts the others on a button that shows them all (and, pressed again,
// only the first few).
class ListProblemView : public QWidget
{
    Q_OBJECT
public:
    // `symbol` is the name of the symbol before the message; a folder's problem by default.
    explicit ListProblemView(const QString &message, QWidget *parent = nullptr, const QString &symbol = {});
    ListProblemView(const QList<UnreadableItem> &items, bool expanded, QWidget *parent = nullptr);
    bool isExpanded() const { return m_expanded; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    void showItems();

    QVBoxLayout *m_column = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_more = nullptr;
    QList<UnreadableItem> m_items;
    bool m_expanded = false;
};

// A small spinner with a message, while a section's data is fetched.
class ReminderLoadingView : public QWidget
{
    Q_OBJECT
public:
    explicit ReminderLoadingView(const QString &message, QWidget *parent = nullptr);
};

// A section's header: the coloured title, then the filter symbol when the header has one.
class CalendarTitle : public QWidget
{
    Q_OBJECT
public:
    explicit CalendarTitle(const SectionHeader &header, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The name in its section's colour, one that the popover's background would hide made visible.
    void applyColor();

    QColor m_color;
    QWidget *m_title;
};

// The full-width button at the end of a long list that shows 50 more rows.
class ShowMoreRemindersButton : public QWidget
{
    Q_OBJECT
public:
    explicit ShowMoreRemindersButton(QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();
};
