#pragma once
// Decides when an interstitial is due: by a play-time timer that runs only in white-listed
// game states, and after every n-th fight of the player. Its start offset and cooldown come
// from the install campaign's tags. A due interstitial that can be shown is not shown here:
// OnInterstitialRequested lets a pre-interstitial pop-up count down first, and the pop-up
// calls ShowInterstitial. A request that cannot be served (no loaded interstitial, its
// cooldown rules, no network, the ad removal owned) is tried again the next frame.
// Interstitials displayed are counted in the preference "inters".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "framework/EntitySystem/IEntityComponentDestroy.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "framework/EntitySystem/IEntityComponentUpdate.h"
#include "services/Ads/InterstitialCheatMode.h"

namespace TQ::GameStates {
class GameStateHandler;
}
namespace TQ::Gameplay {
class GlobalEventStatistics;
}

namespace TQ::SDK {

class ADSInterstitialManager : public Engine::Object,
                               public IEntityComponentInit,
                               public IEntityComponentUpdate,
                               public IEntityComponentDestroy,
                               public IInterstitialCheatMode {
public:
    static constexpr const char* ShownCountKey = "inters";
    static constexpr const char* Placement = "on_map_interstitial";

    ADSInterstitialManager() = default;
    ~ADSInterstitialManager() override;

    // Interstitials displayed so far.
    static int ShownCount();

    // Queries
    bool InWhiteListState() const;
    float Timer() const { return _timer; }
    float Cooldown() const { return _cooldown; }
    int StartFights() const { return _startFights; }
    int NextAdvertiseFight() const { return _nextAdvertiseFight; }
    bool Blocked() const { return _blocked; }
    bool Showing() const { return _showing; }
    bool CheatMode() const { return _cheatMode; }

    // Changes
    // Shows the interstitial now (the pop-up's countdown ended).
    void ShowInterstitial();
    void SetCheatMode(bool on) override { _cheatMode = on; }
    // Tests: the data the scene carries.
    void Configure(int startFights, int showPeriod, std::vector<std::string> whiteListed,
                   std::vector<std::string> exceptedSubStates = {});

    void Initialize(EntitySystem& system) override;
    void Update(float delta, EntitySystem& system) override;
    void Destroy() override;

    Engine::Event<> OnInterstitialRequested;
    // The running count after each displayed interstitial.
    Engine::Event<int> OnInterstitialShown;

    static void Reflect(Engine::TypeBuilder<ADSInterstitialManager>& t);

private:
    void ReadTags();
    void AfterFight();
    bool Request();
    int FightCount() const;

    bool _afterFightCutscene = false;
    int _startFights = 1;
    int _showPeriod = 3;
    float _adTimer = 180;
    std::vector<std::string> _whiteListStates;
    std::vector<std::string> _exceptedSubStates;

    float _cooldown = 180;
    float _timer = 180;
    bool _blocked = false;
    int _nextAdvertiseFight = 0;
    bool _cheatMode = false;
    bool _showing = false;
    GameStates::GameStateHandler* _states = nullptr;
    Gameplay::GlobalEventStatistics* _statistics = nullptr;
    // Read by the actions handed to the orchestrator, which may outlive the scheduler.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace TQ::SDK
