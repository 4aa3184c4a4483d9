#include "platform/desktop/AlertPresenter.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace {
AlertPresenter *g_shared = nullptr;
}

AlertPresenter &AlertPresenter::shared()
{
    static MessageBoxAlertPresenter messageBox;
    return g_shared ? *g_shared : messageBox;
}

void AlertPresenter::setShared(AlertPresenter *presenter)
{
    g_shared = presenter;
}

int MessageBoxAlertPresenter::runModal(const Alert &alert)
{
    QMessageBox box;
    box.setWindowTitle(alert.windowTitle);
    box.setText(alert.messageText);
    box.setInformativeText(alert.informativeText);
    box.setDetailedText(alert.detailedText);
    box.setIcon(alert.style == Alert::Style::Information ? QMessageBox::Information
                : alert.style == Alert::Style::Warning   ? QMessageBox::Warning
                                                         : QMessageBox::Critical);
    const QStringList titles = alert.buttons.isEmpty() ? QStringList{QMessageBox::tr("OK")} : alert.buttons;
    QList<QAbstractButton *> buttons;
    for (int i = 0; i < titles.size(); ++i) {
        // Only the first button may answer Escape: the others act (open something, quit).
        const auto role = i == alert.destructiveButton ? QMessageBox::DestructiveRole
                          : i == 0                     ? QMessageBox::AcceptRole
                                                       : QMessageBox::ActionRole;
        buttons.append(box.addButton(titles.at(i), role));
    }
    box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    box.setEscapeButton(buttons.first());
    box.exec();
    const qsizetype chosen = buttons.indexOf(box.clickedButton());
    // Escape and closing the window count as the first button, as Return would.
    return firstButton + int(chosen < 0 ? 0 : chosen);
}
