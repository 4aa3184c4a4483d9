#pragma once

#include "data/RemindersData.h"
#include "popover/ContentView.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The popover's content over `service`, shown at the popover's size with its data loaded and its lists built; null
// when it did not show or load.
inline std::unique_ptr<ContentView> shownContentView(RemindersService *service)
{
    auto view = std::make_unique<ContentView>(nullptr, nullptr, service);
    view->resize(360, 600);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        return nullptr;
    QSignalSpy loaded(&view->remindersData(), &RemindersData::updateFinished);
    if (!loaded.wait(5000))
        return nullptr;
    view->rebuildNow();
    return view;
}
