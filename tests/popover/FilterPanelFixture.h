#pragma once

#include "data/RemindersData.h"
#include "platform/desktop/Popover.h"
#include "popover/FilterPanel.h"

#include <QWidget>

// The filter panel switching a popover of the test's own while the fixture lives; the panel is closed and the popover
// let go of when it goes.
struct FilterPanelOverPopover
{
    FilterPanelOverPopover() { controller.setPopover(&popover); }
    ~FilterPanelOverPopover()
    {
        controller.close();
        controller.setPopover(nullptr);
    }
    FilterPanelOverPopover(const FilterPanelOverPopover &) = delete;
    FilterPanelOverPopover &operator=(const FilterPanelOverPopover &) = delete;

    // Opens the panel for `data` under an anchor of its own.
    void show(RemindersData &data)
    {
        anchor.show();
        controller.show(&anchor, data);
    }

    Popover popover;
    FilterPanelController &controller = FilterPanelController::shared();
    QWidget anchor;
};
