/*
 * Gives the program one menu presenter, either one set through setShared or a built-in one that
 * runs the menu's own event loop, and also provides a scripted presenter that records each menu it
 * is given.
 */
#include "platform/desktop/MenuPresenter.h"

#include <QAction>
#include <QMenu>

namespace {
MenuPresenter *g_shared = nullptr;
}

MenuPresenter &MenuPresenter::shared()
{
    static QMenuPresenter menus;
    // A presenter set through setShared takes precedence, so passing nullptr falls back to this
    // static one.
    return g_shared ? *g_shared : menus;
}

void MenuPresenter::setShared(MenuPresenter *presenter)
{
    g_shared = presenter;
}

QStringList MenuPresenter::itemTexts(const QMenu *menu)
{
    QStringList texts;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions)
        texts.append(action->isSeparator() ? QString() : action->text());
    return texts;
}

void QMenuPresenter::popup(QMenu *menu, const QPoint &globalPosition)
{
    menu->exec(globalPosition);
}

void ScriptedMenuPresenter::popup(QMenu *menu, const QPoint &globalPosition)
{
    shownItems.append(itemTexts(menu));
    lastPosition = globalPosition;
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        // Only the first matching action that is not a separator runs. An empty `choose` triggers
        // nothing, even though itemTexts gives separators empty texts.
        if (!choose.isEmpty() && !action->isSeparator() && action->text() == choose) {
            action->trigger();
            return;
        }
    }
}
