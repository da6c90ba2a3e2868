/*
 * Assembles a scene of reward systems around a wallet and a clock that tests move by hand, so a
 * payment can be traced from its trigger to the balance. SetUp installs the clock, and a test then
 * calls BuildMeta, which stores the assembly steps in beforeInit and hands over to Build. The
 * pointers to the systems stay null until that hook has run. Ad requests and notifications end in
 * recorders, whose vectors a test reads or answers from.
 */
#pragma once
// The gameplay fixture with the meta-game's reward systems: a reward list panel in the UI,
// a persisted wallet, an income handler, a recording ad broker and notifier, and a manual
// clock (UTC, no offset) starting 2024-03-01 12:00.
#include <chrono>

#include "gameplay/GameplayFixture.h"
#include "engine/core/Clock.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/SaveSystem/SaveLoad/SaveObserver.h"
#include "gameplay/Controllers/Economy/IncomeHandler.h"
#include "gameplay/Services/IRewardADRequestable.h"
#include "meta/Rewards/DailyRewardsSystem.h"
#include "meta/Rewards/Reward.h"
#include "meta/Rewards/RewardByFightSystem.h"
#include "meta/Services/NotificationServices.h"
#include "screens/Rewards/RewardListPanel.h"

namespace MetaTest {

using namespace GameplayTest;
using LumeGames::LumeAds::AdRequestPtr;
using TQ::Gameplay::Base::BigNumber;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
using namespace TQ::Gameplay::Rewards;

class AdBroker : public Engine::Object, public IEntityComponentInit {
public:
    // Subscribes to the requesters present at this moment, so one added to the systems later is
    // not heard. The handler captures this, so the broker must live as long as the requesters can
    // raise the event.
    void Initialize(EntitySystem& system) override {
        for (auto* requester : SystemHandlerExtension::GetEntitiesOfType<TQ::SDK::IRewardADRequestable>(*system.Systems()))
            requester->OnRewardADRequest() += [this](const AdRequestPtr& request) { requests.push_back(request); };
    }
    // Pays the last request as a watched ad would.
    void Pay() { requests.back()->OnReward.Invoke(); }
    // In order of arrival. Pay rewards the last entry and leaves it in place, so it needs at least
    // one request, and a second call rewards the same one again.
    std::vector<AdRequestPtr> requests;
};

class Notifier : public TQ::Gameplay::Services::INotificationsHandler {
public:
    struct Scheduled {
        int id;
        std::string title, text;
        Engine::TimePoint at;
        std::string small, large;
    };
    int ScheduleNotification(const std::string& title, const std::string& text, Engine::TimePoint at, const std::string& small,
                             const std::string& large) override {
        // The entry takes the id before the increment below, so the stored id and the returned one
        // agree: 41 for the first call, 42 for the next.
        pending.push_back({nextId, title, text, at, small, large});
        return nextId++;
    }
    void CancelNotification(int id) override {
        // The id is recorded even if nothing pending carries it, so a test can also see
        // cancellations that had no effect on the pending list.
        cancelled.push_back(id);
        std::erase_if(pending, [id](const Scheduled& s) { return s.id == id; });
    }
    std::vector<Scheduled> pending;
    std::vector<int> cancelled;
    int nextId = 41;
};

// The registered type name picks the class that is built, and T is only the type it is handled as
// afterwards. The fields are the same JSON that authored data would carry.
template <class T>
std::shared_ptr<T> Make(const char* type, const Engine::Json& fields) {
    return std::shared_ptr<T>(Engine::TypeRegistry::Instance().CreateAs<T>(type, fields));
}

// A wallet reward of `amount` in one currency.
inline RewardPtr Coins(ResourceType type, float amount) {
    return Make<Reward>("TQ.Gameplay.Rewards.WalletReward",
                        {{"_resources", Engine::Json::array({{{"resourceType", int(type)}, {"value", {{"number", amount}, {"prefixIndex", 0}}}}})}});
}

// A preset of `days` soft rewards paying base + 1, base + 2, ...
inline RewardPresetPtr SoftDays(int days, float base) {
    auto preset = std::make_shared<RewardPreset>();
    std::vector<RewardPtr> rewards;
    // The loop index starts at 0 and the pay at base + 1, so SoftDays(7, 100) pays 101 on the
    // first day and 107 on the last.
    for (int i = 0; i < days; ++i) rewards.push_back(Coins(ResourceType::Soft, base + float(i + 1)));
    preset->SetRewards(std::move(rewards));
    return preset;
}

class MetaFixture : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        clock = std::make_shared<Engine::ManualClock>(Start());
        Engine::Clock::Set(clock);
    }
    // The base goes down first, while the manual clock is still installed, and only then is the
    // global clock cleared so that the next test does not inherit it.
    void TearDown() override {
        GameplayFixture::TearDown();
        Engine::Clock::Set(nullptr);
    }

    static Engine::TimePoint Start() {
        using namespace std::chrono;
        return time_point_cast<microseconds>(sys_days(year(2024) / March / 1) + hours(12));
    }
    // Counts from Start, not from the present reading, so repeated calls do not add up. At(1.5)
    // gives 5.4e9 microseconds, which is 13:30 on the first day.
    void At(double hoursFromStart) {
        clock->Set(Start() + std::chrono::microseconds(static_cast<long long>(hoursFromStart * 3600e6)));
    }

    void BuildMeta() {
        withScreen = true;
        beforeInit = [this] {
            auto* ui = runtime->Find("UI");
            rewardList = runtime->CreateObject("RewardListPanel", ui)->AddComponent<TQ::UI::RewardListPanel>();
            wallet = Wallet::Instance();
            auto* observerObject = runtime->CreateObject("WalletObserver");
            // The observer gets its wallet object while inactive and is switched on afterwards, so
            // it does not become active with an empty look-up list.
            observerObject->SetActive(false);
            auto* saveObserver = observerObject->AddComponent<TQ::Gameplay::SaveLoad::SaveObserver>();
            saveObserver->SetLookUpObjects({wallet->gameObject()});
            observerObject->SetActive(true);
            income = Add<TQ::Gameplay::Controllers::IncomeHandler>();
            byFight = Add<RewardByFightSystem>();
            daily = Add<DailyRewardsSystem>();
            daily->SetPresets(presets);
            daily->SetNotifications(&notifier);
            broker = Add<AdBroker>();
            // Comes last, so a test's own hook finds each system above already added and can still
            // change it.
            if (beforeMetaInit) beforeMetaInit();
        };
        Build();
    }

    int Stored(const char* key, int def) { return Saves().Load<int>(key, def); }
    float Soft() const { return wallet->Get(ResourceType::Soft).Value().Number(); }

    std::shared_ptr<Engine::ManualClock> clock;
    // The two presets pay 1 to 7 and 101 to 107, so an amount alone tells both the preset and the
    // day. Tests that want others replace them before BuildMeta.
    std::vector<RewardPresetPtr> presets{SoftDays(7, 0), SoftDays(7, 100)};
    TQ::UI::RewardListPanel* rewardList = nullptr;
    Wallet* wallet = nullptr;
    TQ::Gameplay::Controllers::IncomeHandler* income = nullptr;
    RewardByFightSystem* byFight = nullptr;
    DailyRewardsSystem* daily = nullptr;
    AdBroker* broker = nullptr;
    Notifier notifier;
    std::function<void()> beforeMetaInit;
};

}  // namespace MetaTest
