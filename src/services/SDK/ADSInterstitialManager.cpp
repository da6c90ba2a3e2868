/*
 * Two triggers lead to one request: Update runs a timer down in permitted game states, and
 * AfterFight compares the fight count with the next due fight. Both go through Request, which
 * checks the conditions and raises OnInterstitialRequested; whoever listens calls ShowInterstitial
 * later, and that hands an AdRequest to the orchestrator. A granted request resets both _timer and
 * _nextAdvertiseFight, so one trigger also postpones the other. Initialize has to come first,
 * since it reads the tags and finds the neighbours the other methods use.
 */
#include "services/SDK/ADSInterstitialManager.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "gameplay/Controllers/GameplayEventTracker.h"
#include "gameplay/Controllers/GlobalEventStatistics.h"
#include "gameplay/Services/AdRequest.h"
#include "gameplay/Services/Neighbours.h"
#include "services/Ads/AdsWork.h"
#include "services/Ads/RewardADManager.h"
#include "services/Attribution/GameProductionAttributesManager.h"
#include "services/Publisher/AdsManager.h"
#include "services/SDK/AdRemoval.h"
#include "services/Startup/InternetConnectivityChecker.h"

namespace TQ::SDK {

using LumeGames::LumeAds::AdRequest;
using LumeGames::LumeAds::AdsWork;
using TQ::Gameplay::Services::FindNeighbour;

namespace {
bool HasTag(const char* tag) { return GameProductionAttributesManager::HasStaticAttributionTag(tag); }

// The connectivity checker is asked if it exists, otherwise the platform's reachability. With
// neither a checker nor a runtime the answer is offline.
bool NetworkAvailable() {
    if (auto* watch = InternetConnectivityChecker::Instance()) return watch->CheckInternetConnection();
    auto* runtime = Engine::Runtime::Current();
    return runtime && runtime->Platform().NetworkReachable();
}
}  // namespace

ADSInterstitialManager::~ADSInterstitialManager() { *_alive = false; }

// The handlers subscribed in Initialize are not removed. They hold a weak reference to this flag
// and do nothing once it is false or gone, which covers the time between Destroy and destruction
// as well as afterwards.
void ADSInterstitialManager::Destroy() { *_alive = false; }

int ADSInterstitialManager::ShownCount() { return Engine::Prefs::GetInt(ShownCountKey, 0); }

void ADSInterstitialManager::Configure(int startFights, int showPeriod, std::vector<std::string> whiteListed,
                                       std::vector<std::string> exceptedSubStates) {
    _startFights = startFights;
    _showPeriod = showPeriod;
    _whiteListStates = std::move(whiteListed);
    _exceptedSubStates = std::move(exceptedSubStates);
}

// Runs once from Initialize, after the scene data is set, and may replace _startFights. The
// branches are exclusive: with "InterHardcore" present, the later start tags are not looked at.
void ADSInterstitialManager::ReadTags() {
    // Start offset: the first tag present.
    float offset = -1;
    if (HasTag("InterHardcore")) {
        _startFights = 0;
    } else if (HasTag("IntOnTutor")) {
        _startFights = 1;
    } else if (HasTag("IntOn10min")) {
        _startFights = 0;
        offset = 600;
    } else {
        static constexpr std::pair<const char*, int> dayTags[] = {{"IntOn1day", 1}, {"IntOn3day", 3}, {"IntOn7day", 7}};
        for (const auto& [tag, days] : dayTags) {
            if (!HasTag(tag)) continue;
            const auto since = Engine::Clock::UtcNow() - GameProductionAttributesManager::InstallationTime();
            // Installed 20 hours ago with "IntOn1day", 20 < 24 blocks the timer; at exactly 24
            // hours it is free. The answer is not recomputed, so a block lasts for the whole run.
            _blocked = since < std::chrono::hours(24 * days);
            break;
        }
    }
    // Cooldown: the first tag present, else a dynamic one, else the design-time value.
    _cooldown = _adTimer;
    static constexpr std::pair<const char*, int> cooldownTags[] = {{"IntCD30", 30},   {"IntCD45", 45},   {"IntCD60", 60},
                                                                   {"IntCD90", 90},   {"IntCD120", 120}, {"IntCD180", 180},
                                                                   {"IntCD300", 300}};
    bool found = false;
    for (const auto& [tag, seconds] : cooldownTags)
        if (HasTag(tag)) {
            _cooldown = static_cast<float>(seconds);
            found = true;
            break;
        }
    float param = -1;
    // The dynamic tag counts only when no fixed one matched: "IntCD45" gives 45 whatever "IntCD"
    // carries.
    if (!found && GameProductionAttributesManager::HasDynamicAttributionTag("IntCD", param)) _cooldown = param;
    // The offset delays only the first interstitial. "IntOn10min" with "IntCD60" waits 600 seconds
    // once and 60 after that. -1 marks the absence of an offset.
    _timer = offset >= 0 ? offset : _cooldown;
}

void ADSInterstitialManager::Initialize(EntitySystem& system) {
    ReadTags();
    SystemHandler* systems = system.Systems();
    std::weak_ptr<bool> alive = _alive;
    if (auto* bus = FindNeighbour<Gameplay::Controllers::GameplayEventTracker>(systems))
        bus->OnEventTriggered += [this, alive](const std::string& code, const Gameplay::Base::EventArgs&) {
            auto live = alive.lock();
            if (!live || !*live) return;
            // With _afterFightCutscene set, the fight counts as over when its cutscene ends, so a
            // request does not interrupt the cutscene.
            if (code == (_afterFightCutscene ? "player_fight_cutscene_end" : "player_fight")) AfterFight();
        };
    _states = FindNeighbour<GameStates::GameStateHandler>(systems);
    _statistics = FindNeighbour<Gameplay::GlobalEventStatistics>(systems);
    // Has to follow the lookup of _statistics, because without it FightCount() is 0. A count of 10
    // and a period of 3 make fight 13 the next due one.
    _nextAdvertiseFight = FightCount() + _showPeriod;
    if (auto* broker = FindNeighbour<RewardADManager>(systems))
        broker->OnRewardShown += [this, alive](int) {
            // A rewarded ad restarts the timer, so a timed interstitial does not follow right
            // behind it.
            auto live = alive.lock();
            if (live && *live) _timer = _cooldown;
        };
}

// Without statistics the count stays 0, so any _startFights above 0 keeps both triggers silent.
int ADSInterstitialManager::FightCount() const { return _statistics ? _statistics->PlayerFightsCount() : 0; }

bool ADSInterstitialManager::InWhiteListState() const {
    if (!_states) return false;
    const std::string& state = _states->CurrentState();
    if (std::find(_whiteListStates.begin(), _whiteListStates.end(), state) == _whiteListStates.end()) return false;
    const auto& data = _states->CurrentStateData();
    // The sub-state can only exclude. A white-listed state with no data, no "sub_state" or one
    // that is not a string is accepted, and the string check has to come before get_ref reads it
    // as a string.
    if (!data) return true;
    auto it = data->find("sub_state");
    if (it == data->end() || !it->second.is_string()) return true;
    const auto& sub = it->second.get_ref<const std::string&>();
    return std::find(_exceptedSubStates.begin(), _exceptedSubStates.end(), sub) == _exceptedSubStates.end();
}

void ADSInterstitialManager::Update(float delta, EntitySystem&) {
    // Returning before the subtraction pauses the timer: time spent in other states, before the
    // first required fight or while blocked is not counted.
    if (!InWhiteListState()) return;
    if (FightCount() < _startFights || _blocked) return;
    _timer -= delta;
    if (_timer > 0) return;
    if (Request()) {
        _timer = _cooldown;
        _nextAdvertiseFight = FightCount() + _showPeriod;
    }
}

void ADSInterstitialManager::AfterFight() {
    const int fights = FightCount();
    if (fights < _startFights) return;
    // A refused request leaves the due fight unchanged, so the next fight event tries again. The
    // next one counts from the fight that succeeded: due at 13 but granted at 14 with period 3, it
    // becomes 17.
    if (fights >= _nextAdvertiseFight && Request()) {
        _timer = _cooldown;
        _nextAdvertiseFight = fights + _showPeriod;
    }
}

bool ADSInterstitialManager::Request() {
    // Cheat mode reports success without raising the event, so the callers restart their waits and
    // no interstitial appears.
    if (_cheatMode) return true;
    if (AdRemoval::AdsRemoved()) return false;
    if (!AdsManager::HasLoadedAd(EAdType::INTER, true) || !NetworkAvailable()) return false;
    OnInterstitialRequested();
    return true;
}

void ADSInterstitialManager::ShowInterstitial() {
    if (_showing) return;
    auto* orchestrator = AdsWork::Manager();
    if (!orchestrator) {
        Engine::Log::Error("ADSInterstitialManager: no ad orchestrator for the interstitial");
        return;
    }
    // Set only once an orchestrator exists, so a failed call does not lock out later ones, and
    // before CallInterstitial, so a callback raised inside that call can clear it again.
    _showing = true;
    auto request = std::make_shared<AdRequest>(Placement);
    std::weak_ptr<bool> alive = _alive;
    auto done = [this, alive] {
        auto live = alive.lock();
        if (live && *live) _showing = false;
    };
    request->OnDisplay += [this, alive] {
        auto live = alive.lock();
        // The display is counted before the liveness check: the preference belongs to the player
        // and must grow even if this object is already gone. Only the event and _showing need the
        // object.
        const int count = ShownCount() + 1;
        Engine::Prefs::SetInt(ShownCountKey, count);
        if (!live || !*live) return;
        _showing = false;
        OnInterstitialShown(count);
    };
    request->OnClose += done;
    request->OnNotWaited += done;
    orchestrator->CallInterstitial(request);
    // Request's caller already restarted the timer, but it may have run on during the pop-up.
    // Restarting it here measures the cooldown from the hand-over.
    _timer = _cooldown;
}

// _cooldown and _timer are left out because ReadTags derives them from _adTimer and the tags.
void ADSInterstitialManager::Reflect(Engine::TypeBuilder<ADSInterstitialManager>& t) {
    t.Field("_afterFightCutscene", &ADSInterstitialManager::_afterFightCutscene)
        .Field("_startFights", &ADSInterstitialManager::_startFights)
        .Field("_showPeriod", &ADSInterstitialManager::_showPeriod)
        .Field("_adTimer", &ADSInterstitialManager::_adTimer)
        .Field("_whiteListStates", &ADSInterstitialManager::_whiteListStates)
        .Field("_exceptedSubStates", &ADSInterstitialManager::_exceptedSubStates)
        .Field("_cheatMode", &ADSInterstitialManager::_cheatMode);
}

}  // namespace TQ::SDK

ENGINE_TYPE(TQ::SDK::IInterstitialCheatMode, "TQ.SDK.IInterstitialCheatMode");
ENGINE_TYPE(TQ::SDK::ADSInterstitialManager, "TQ.SDK.ADSInterstitialManager", IEntityComponentInit,
            IEntityComponentUpdate, IEntityComponentDestroy, TQ::SDK::IInterstitialCheatMode);
