#pragma once

#include <QObject>
#include <QPointer>

class NewReminderTypingCoordinator;

// Whether the create form shows. A click, Ctrl+N and the start of a typing hand-off open it (once); its dismissal
// and the popover closing close it and end any hand-off, so the next keys start a new one.
class CreateFormPresenter : public QObject
{
    Q_OBJECT
public:
    explicit CreateFormPresenter(NewReminderTypingCoordinator *typing, QObject *parent = nullptr);

    bool isShowingCreateView() const { return m_showing; }
    void open();
    void dismissed();
    void popoverClosed();

Q_SIGNALS:
    void showingCreateViewChanged(bool showing);

private:
    void setShowing(bool showing);

    QPointer<NewReminderTypingCoordinator> m_typing;
    bool m_showing = false;
};
