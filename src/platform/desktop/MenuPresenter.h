#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class QMenu;

// Pops up a menu and returns once it has closed (after its chosen action ran). Tests choose an item instead.
class MenuPresenter
{
public:
    virtual ~MenuPresenter() = default;
    virtual void popup(QMenu *menu, const QPoint &globalPosition) = 0;

    static MenuPresenter &shared();
    // nullptr restores the real menu; the caller keeps ownership.
    static void setShared(MenuPresenter *presenter);

    // The texts of the menu's items, separators as empty texts.
    static QStringList itemTexts(const QMenu *menu);
};

class QMenuPresenter final : public MenuPresenter
{
public:
    void popup(QMenu *menu, const QPoint &globalPosition) override;
};

// Keeps the items of each menu it is given and triggers the item with the text in `choose` (nothing when empty).
class ScriptedMenuPresenter final : public MenuPresenter
{
public:
    void popup(QMenu *menu, const QPoint &globalPosition) override;

    QString choose;
    QList<QStringList> shownItems;
    QPoint lastPosition;
};
