#pragma once

// What the tests of the popover's content share: a store of their own, the content shown over it, and ways to reach
// its rows and give it keys.
#include "StoreServiceFixture.h"
#include "data/RemindersData.h"
#include "platform/desktop/MenuPresenter.h"
#include "popover/ContentView.h"
#include "popover/ReminderItemView.h"
#include "popover/ReminderListView.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The popover's content over `service`, shown at the popover's size (or `width` wide) with its data loaded and its
// lists built; null when it did not show or load.
inline std::unique_ptr<ContentView> shownContentView(RemindersService *service, int width = 360)
{
    auto view = std::make_unique<ContentView>(nullptr, nullptr, service);
    view->resize(width, 600);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        return nullptr;
    QSignalSpy loaded(&view->remindersData(), &RemindersData::updateFinished);
    if (!loaded.wait(5000))
        return nullptr;
    view->rebuildNow();
    return view;
}

// A real menu takes the pointer: the row under it is left before the chosen entry runs.
class LeavingMenuPresenter final : public MenuPresenter
{
public:
    void popup(QMenu *menu, const QPoint &) override
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(row, &leave);
        for (QAction *action : menu->actions())
            if (action->text() == choose)
                action->trigger();
    }
    QWidget *row = nullptr;
    QString choose;
};

// Each test starts from the pinned settings and a store of its own: in the list "work" the high-priority "report"
// tagged "Office" with its subtask "step" and "soon", due at 12:01:30; in "home" "late", due yesterday; and the
// popover's content shown over it, the pointer away from its rows. Call reset() in init() and clear() in cleanup().
class ContentViewFixture : protected StoreServiceFixture<>
{
protected:
    bool reset()
    {
        const bool filled = resetStore([this](StoreFixture &store) {
            store.addList(u"work"_qs, "Work");
            store.addList(u"home"_qs, "Home");
            // 10 March 2026, 12:00 in Berlin.
            add(u"work"_qs, "report", "Write <b>report</b> & send", "PRIORITY:1|CATEGORIES:Office");
            add(u"work"_qs, "step", "First step", "RELATED-TO:report");
            add(u"work"_qs, "soon", "Call soon", "DUE:20260310T110130Z");
            add(u"home"_qs, "late", "Water plants", "DUE;VALUE=DATE:20260309");
        });
        if (!filled)
            return false;
        // The pointer rests away from the rows, whatever a test before left under it.
        QCursor::setPos(0, 0);
        return showView();
    }

    void clear()
    {
        m_view.reset();
        clearStore();
    }

    // A reminder file with its own title, put in place as another program does; `lines` are added inside the VTODO,
    // one per "|"-separated piece.
    void add(const QString &list, const QByteArray &uid, const QByteArray &title, const QByteArray &lines = {})
    {
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Nuvolet tests//EN\r\nBEGIN:VTODO\r\nUID:" + uid
                          + "\r\nSUMMARY:" + title + "\r\nDTSTAMP:20260101T000000Z\r\n";
        for (const QByteArray &line : lines.split('|'))
            if (!line.isEmpty())
                text += line + "\r\n";
        replaceReminderFile(m_store->root(), list, QString::fromLatin1(uid) + u".ics"_qs,
                            text + "END:VTODO\r\nEND:VCALENDAR\r\n");
    }

    // The popover's content over the store, its data loaded and its lists built.
    bool showView()
    {
        m_view = shownContentView(m_service.get());
        return m_view != nullptr;
    }

    // Keys reach the focused control, as the window system delivers them.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : m_view.get(), key, modifiers);
    }

    ReminderItemView *row(const QString &id) const { return m_view->listView()->rowOf(id); }

    std::unique_ptr<ContentView> m_view;
};
