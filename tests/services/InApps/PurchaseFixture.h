/*
 * Builds the whole purchase side over a temporary directory and lets a test end and restart it.
 * Start creates the save store, ledger, store, purchaser and front in that order; Drop destroys
 * them in reverse and leaves the files, from which a later Start picks up. Frame moves orders and
 * answers along, and the results land in a list through the front's static event. The analytics
 * objects live as long as the fixture, so their event file spans restarts.
 */
#pragma once
// A data directory with the local store, the store purchaser over a save-backed grant ledger,
// the purchase front and the analytics services writing to their local file. Restart() is a
// new start of the program over the same directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/io/DataDirectory.h"
#include "engine/services/AnalyticsBackend.h"
#include "engine/services/LocalStore.h"
#include "framework/SaveSystem/SaveManager.h"
#include "services/Analytics/AnalyticsServices.h"
#include "services/InApps/GrantLedger.h"
#include "services/InApps/MobileInAppPurchaser.h"
#include "services/InApps/PurchaseManager.h"
#include "support/TempDir.h"

namespace PurchaseTest {

using Vostrand::InApps::GrantLedger;
using Vostrand::InApps::MobileInAppPurchaser;
using Vostrand::InApps::PurchaseManager;

inline Engine::StoreCatalogue Catalogue() {
    std::string error;
    auto c = Engine::StoreCatalogue::Parse(R"({"products": [
      {"id": "tq.skips_pack_1", "title": {"en": "Skip tickets"}, "price": 1.99, "currency": "USD", "priceString": "$1.99"},
      {"id": "tq.hard_pack_rub", "title": {"en": "Crystals"}, "price": 149, "currency": "RUB", "priceString": "149 ₽"},
      {"id": "tq.noads", "type": "NonConsumable", "title": {"en": "No ads"}, "price": 3.99, "currency": "USD", "priceString": "$3.99"}]})",
                                           error);
    return *c;
}

class PurchaseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The assets root is shared by the whole process, so the old one is kept here and put back
        // in TearDown.
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        Engine::LogOutput::SetConsole(false);
        Engine::DataDirectory::Set(dir.Path());
        backend.SetCollection(true);
        resultListener = PurchaseManager::e_onPurchaseResult.Add(
            [this](const std::string& sku, bool ok) { results.emplace_back(sku, ok); });
    }
    void TearDown() override {
        // Removed before Drop, so nothing raised while the purchase side goes down can reach the
        // results, and the static event keeps no pointer to this fixture.
        PurchaseManager::e_onPurchaseResult.Remove(resultListener);
        Drop();
        Engine::LogOutput::SetConsole(true);
        Engine::Assets::SetRoot(previousRoot);
    }

    // Starts the program's purchase side; the store answers at the next Frame.
    void Start(Engine::StoreScript script = {}, bool initialise = true) {
        // Call Drop before a second Start: this assignment destroys the previous SaveManager while
        // the old ledger and purchaser built over it would still exist.
        saves = std::make_unique<Game::SaveSystem::Core::SaveManager>();
        ledger = std::make_unique<GrantLedger>(*saves);
        store = std::make_unique<Engine::LocalStore>(Catalogue(), dir.Path(), "en", std::move(script));
        purchaser = std::make_unique<MobileInAppPurchaser>(store.get(), nullptr, ledger.get());
        // These settings have to be in place before the purchaser's Start below; m_initOnStart
        // decides there whether it initialises at all.
        purchaser->m_adsFreeSKU = "tq.noads";
        purchaser->consumablesSKUs = {"tq.skips_pack_1", "tq.hard_pack_rub"};
        purchaser->m_initOnStart = initialise;
        manager = std::make_unique<PurchaseManager>();
        // The front starts before the purchaser, so it is already there when the first results
        // arrive.
        manager->Start();
        purchaser->Start();
        // Lets the store answer the initialisation, so products can be bought as soon as this
        // function returns.
        Frame();
    }
    // The program ends without quitting: nothing is flushed on the way out.
    void Drop() {
        // Users go before what they use: the purchaser was given plain pointers to the store and
        // the ledger, which do not keep them alive.
        manager.reset();
        purchaser.reset();
        store.reset();
        ledger.reset();
        saves.reset();
    }
    void Frame() {
        purchaser->Update();
        // The store comes last, so an order placed before this call has its answer when the call
        // returns.
        store->Update();
    }
    int CountNamed(const std::string& name) {
        // Events still held in memory are written out first, or the count would miss the latest
        // ones.
        backend.Flush();
        std::ifstream in(backend.FilePath());
        int n = 0;
        // The file holds one JSON object per line. The comparison adds 1 for a match and 0
        // otherwise, also for a line without a name.
        for (std::string line; std::getline(in, line);) n += nlohmann::json::parse(line)["name"] == name;
        return n;
    }

    // Declared first because the backend below is built from its path; as members are destroyed in
    // reverse, the directory also outlasts everything that writes into it.
    TestSupport::TempDir dir{"orb-purchase"};
    std::filesystem::path previousRoot;
    Engine::LogCapture log;
    Engine::AnalyticsBackend backend{dir.Path()};
    TQ::SDK::EventMeterComp eventMeter{backend};
    TQ::SDK::AttributorComp attributor{backend};
    TQ::SDK::AnalyticsManager analytics{backend, &eventMeter, &attributor};
    std::unique_ptr<Game::SaveSystem::Core::SaveManager> saves;
    std::unique_ptr<GrantLedger> ledger;
    std::unique_ptr<Engine::LocalStore> store;
    std::unique_ptr<MobileInAppPurchaser> purchaser;
    std::unique_ptr<PurchaseManager> manager;
    std::vector<std::pair<std::string, bool>> results;
    Engine::ListenerId resultListener = 0;
};

}  // namespace PurchaseTest
