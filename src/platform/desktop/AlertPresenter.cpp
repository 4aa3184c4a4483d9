#include "platform/desktop/AlertPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {
AlertPresenter *g_shared = nullptr;

// The window the alert belongs to: the one the user works in (the popover, the settings window, another alert);
// when none is active (a menu of it just closed and took the focus along), the only window shown.
QWidget *owningWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    QWidget *shown = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (!window->isVisible() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        if (shown)
            return nullptr;
        shown = window;
    }
    return shown;
}
} // namespace

AlertPresenter &AlertPresenter::shared()
{
    static MessageBoxAlertPresenter messageBox;
    return g_shared ? *g_shared : messageBox;
}

void AlertPresenter::setShared(AlertPresenter *presenter)
{
    g_shared = presenter;
}

AlertButtonRoles AlertButtonRoles::of(const Alert &alert)
{
    const int count = alert.buttons.isEmpty() ? 1 : int(alert.buttons.size());
    AlertButtonRoles roles;
    // Escape and the window's close answer the button that does nothing; a button that destroys never does.
    if (alert.cancelButton >= 0 && alert.cancelButton < count && alert.cancelButton != alert.destructiveButton)
        roles.escapeButton = alert.cancelButton;
    // Return answers the first button, unless that one destroys: then the one that does nothing.
    roles.defaultButton = alert.destructiveButton == 0 ? roles.escapeButton : 0;
    return roles;
}

int MessageBoxAlertPresenter::runModal(const Alert &alert)
{
    QWidget *owner = owningWindow();
    // The owner may go away while the alert runs (the popover rebuilt): the box goes with it, never twice.
    QPointer<QMessageBox> box = new QMessageBox(owner);
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    box->setWindowTitle(alert.windowTitle);
    // Titles, notes and error texts come from other people's files: never rich text, never a link to follow.
    box->setTextFormat(Qt::PlainText);
    box->setText(alert.messageText);
    box->setInformativeText(alert.informativeText);
    for (QLabel *label : box->findChildren<QLabel *>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
    box->setDetailedText(alert.detailedText);
    box->setIcon(alert.style == Alert::Style::Information ? QMessageBox::Information
                 : alert.style == Alert::Style::Warning   ? QMessageBox::Warning
                                                          : QMessageBox::Critical);
    const QStringList titles = alert.buttons.isEmpty() ? QStringList{QMessageBox::tr("OK")} : alert.buttons;
    const AlertButtonRoles roles = AlertButtonRoles::of(alert);
    QList<QAbstractButton *> buttons;
    // The roles only place the buttons; which one answers Return and Escape is set below. No button gets the reject
    // role unless it answers Escape: the message box would otherwise take it for the escape button of its own.
    for (int i = 0; i < titles.size(); ++i) {
        const auto role = i == alert.destructiveButton ? QMessageBox::DestructiveRole
                          : i == roles.defaultButton   ? QMessageBox::AcceptRole
                          : i == roles.escapeButton    ? QMessageBox::RejectRole
                                                       : QMessageBox::ActionRole;
        buttons.append(box->addButton(titles.at(i), role));
    }
    // No escape button (an alert that names no button doing nothing): Escape and the window's close do nothing.
    box->setEscapeButton(roles.escapeButton >= 0 ? buttons.at(roles.escapeButton) : nullptr);
    box->setDefaultButton(roles.defaultButton >= 0 ? qobject_cast<QPushButton *>(buttons.at(roles.defaultButton))
                                                   : nullptr);
    box->exec();
    if (!box)
        return noButton;
    const qsizetype chosen = buttons.indexOf(box->clickedButton());
    delete box;
    // The keys go back to the window the alert came from, as they would under a window manager.
    if (owner && owner->isVisible())
        owner->activateWindow();
    // Escape and closing the window count as the button that does nothing.
    if (chosen >= 0)
        return firstButton + int(chosen);
    return roles.escapeButton >= 0 ? firstButton + roles.escapeButton : noButton;
}
