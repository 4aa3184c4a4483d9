/*
 * Keeps the create form's shown state and signals only real changes. A starting typing hand-off
 * opens the form; a dismissal closes it and cancels the coordinator's queued keys.
 */
#include "editor/CreateFormPresenter.h"

#include "editor/NewReminderTypingCoordinator.h"

CreateFormPresenter::CreateFormPresenter(NewReminderTypingCoordinator *typing, QObject *parent)
    : QObject(parent), m_typing(typing)
{
    if (typing) {
        // Only the start of a hand-off acts here; its end leaves the form open.
        connect(typing, &NewReminderTypingCoordinator::isHandoffActiveChanged, this, [this](bool active) {
            if (active && !m_showing)
                setShowing(true);
        });
    }
}

void CreateFormPresenter::open()
{
    setShowing(true);
}

void CreateFormPresenter::dismissed()
{
    setShowing(false);
    if (m_typing)
        m_typing->cancel();
}

void CreateFormPresenter::popoverClosed()
{
    dismissed();
}

void CreateFormPresenter::setShowing(bool showing)
{
    // Repeated opens or closes emit nothing.
    if (m_showing == showing)
        return;
    m_showing = showing;
    Q_EMIT showingCreateViewChanged(showing);
}
