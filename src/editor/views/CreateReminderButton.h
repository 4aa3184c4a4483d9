#pragma once

#include "editor/CreateFormPresenter.h"
#include "editor/NewReminderTypingCoordinator.h"
#include "editor/ReminderEditModel.h"

#include "app/StyleKit.h"

#include <QPointer>

#include <functional>

class NewReminderTypingCoordinator;
class ReminderEditView;

// The toolbar's first button: it opens the create form on a click, on Ctrl+N and when typing over the lists
// starts a hand-off. The popover shows the form as an overlay page through `showOverlay` and takes it away
// through `closeOverlay`; `popoverClosed` ends everything when the popover closes. The program's primary action:
// drawn on the accent colour, fuller when hovered.
class CreateReminderButton : public ConfirmButton
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<void(QWidget *form)> showOverlay;
        std::function<void(QWidget *form)> closeOverlay;
    };

    CreateReminderButton(NewReminderTypingCoordinator *typing, ReminderEditModel::Services services, Host host,
                         QWidget *parent = nullptr);
    ~CreateReminderButton() override;

    CreateFormPresenter &presenter() { return m_presenter; }
    ReminderEditView *form() const { return m_form; }
    void popoverClosed() { m_presenter.popoverClosed(); }
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showForm(bool showing);

    QPointer<NewReminderTypingCoordinator> m_typing;
    ReminderEditModel::Services m_services;
    Host m_host;
    CreateFormPresenter m_presenter;
    QPointer<ReminderEditView> m_form;
};
