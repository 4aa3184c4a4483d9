#pragma once

#include "SharedSettingsFixture.h"
#include "StoreFixture.h"
#include "data/RemindersData.h"
#include "data/RemindersService.h"

#include <functional>
#include <memory>

// What a test over a real store starts from: the shared settings empty, no smart-typing feed left by a test before,
// a store of its own that `fill` puts lists and reminders into, and the service `Service` over it. Call resetStore()
// in init() and clearStore() in cleanup(), after whatever reads through the service is gone.
template <typename Service = RemindersService>
class StoreServiceFixture
{
protected:
    bool resetStore(const std::function<void(StoreFixture &)> &fill)
    {
        if (!m_settings.reset())
            return false;
        RemindersData::setSmartTypingFeed({});
        m_store = std::make_unique<StoreFixture>();
        fill(*m_store);
        m_service = std::make_unique<Service>(std::make_unique<EKEventStore>(m_store->root()));
        return true;
    }

    void clearStore()
    {
        m_service.reset();
        m_store.reset();
    }

    SharedSettingsFixture m_settings;
    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<Service> m_service;
};
