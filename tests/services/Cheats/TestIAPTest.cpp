// The developer purchase hook: the skip tickets pack credits ten tickets, any other product
// only logs. A build without the developer switch has none of it.
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"

#ifdef ORB_CHEATS

#include <cmath>

#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "framework/Economy/Currency/Wallet.h"
#include "services/Cheats/TestIAP.h"

using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;

namespace {

// Runs the purchase hook on four product ids and compares the wallet before and after. Balance
// turns a stored number and its power-of-1000 prefix into one plain amount, so differences can be
// taken directly.
double Balance(ResourceType type) {
    const auto& value = Wallet::Instance()->Get(type).Value();
    return value.Number() * std::pow(1000.0, value.PrefixIndex());
}

TEST(TestIAPHook, OnlyTheSkipTicketsPackCreditsTenTickets) {
    struct Case {
        const char* id;
        double tickets;
    };
    // The second pack differs from the first by one digit, so a match on the common beginning
    // would be caught; an empty id must also pass through without a credit.
    for (const Case& c : {Case{"tq.skips_pack_1", 10}, Case{"tq.skips_pack_2", 0}, Case{"tq.noads", 0}, Case{"", 0}}) {
        Engine::LogOutput::SetConsole(false);
        Engine::LogCapture log;
        // A new runtime and hook for each id keep one purchase from affecting the next, and the
        // balances are read just before the call.
        Engine::Runtime runtime;
        auto* hook = runtime.CreateObject("TestIAP")->AddComponent<TestIAP>();
        const double soft = Balance(ResourceType::Soft), hard = Balance(ResourceType::Hard);
        const double skips = Balance(ResourceType::Advertise_skip);
        Engine::StoreProduct product;
        product.id = c.id;
        hook->AddSkip(product);
        EXPECT_EQ(Balance(ResourceType::Advertise_skip) - skips, c.tickets) << c.id;
        EXPECT_EQ(Balance(ResourceType::Soft), soft) << c.id;
        EXPECT_EQ(Balance(ResourceType::Hard), hard) << c.id;
        // The id is logged in all four cases, including the one that pays.
        EXPECT_TRUE(log.Contains(std::string(c.id) + " : product")) << c.id;
        Engine::LogOutput::SetConsole(true);
    }
}

}  // namespace

#else

TEST(TestIAPHook, AReleaseBuildHasNoHook) { EXPECT_EQ(Engine::TypeRegistry::Instance().Find("TestIAP"), nullptr); }

#endif
