#include "gameplay/Controllers/Economy/Booster.h"

#include <chrono>
#include <cstdint>

#include "engine/core/Format.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/PlayerCountryHandler.h"
#include "world/Planet/CountryHandler.h"

namespace TQ::Gameplay::Controllers {

namespace {
std::chrono::microseconds Seconds(double s) { return std::chrono::microseconds(static_cast<std::int64_t>(s * 1e6)); }
}  // namespace

double Booster::IncomeETA() const {
    auto end = _timeStamp + Seconds(_coolDownTime);
    return std::chrono::duration<double>(end - Engine::Clock::UtcNow()).count();
}

bool Booster::CanBoost() const {
    return std::chrono::duration<double>(Engine::Clock::UtcNow() - _timeStamp).count() > double(_coolDownTime);
}

std::string Booster::TimerText() const {
    // Components of the span, each cut toward zero as a time span gives them.
    auto span = (_timeStamp + Seconds(_coolDownTime)) - Engine::Clock::UtcNow();
    std::int64_t total = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    std::int64_t hours = (total / 3600) % 24, minutes = (total / 60) % 60, seconds = total % 60;
    return Engine::Format::Apply("{0:00}:{1:00}:{2:00}", hours, minutes, seconds);
}

void Booster::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    Connect(system, systems);
    if (systems) SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _playerCountryHandler);
    if (auto* handler = TQ::Gameplay::Planet::CountryHandler::From(systems)) {
        handler->OnRegionStatusChanged += [this](const CountryPtr&, const RegionPtr& region) {
            if (region && region == _selectedRegion) Refresh();
        };
        handler->OnRegionSelected += [this](const CountryPtr&, const RegionPtr& region, float) { RegionSelected(region); };
        handler->OnRegionDeselected += [this](const CountryPtr&, const RegionPtr&) { _selectedRegion = nullptr; };
    }
}

void Booster::RegionSelected(const RegionPtr& region) {
    _selectedRegion = region;
    Refresh();
    if (!CanBoost()) {
        _currentMultiplier = Factor();
        ApplyFactor(_currentMultiplier);
        _used = true;
    }
}

void Booster::Refresh() { RefreshButton(TimerText(), CanBoost()); }

bool Booster::PanelShown() const {
    Engine::Component* panel = PanelComponent();
    return panel && panel->gameObject() && panel->gameObject()->ActiveInHierarchy();
}

void Booster::Update(float, EntitySystem&) {
    if (_used && CanBoost()) {
        _currentMultiplier = 1.0f;
        ApplyFactor(1.0f);
        _used = false;
    }
    if (_selectedRegion && PanelShown()) Refresh();
}

void Booster::AskForBoost() {
    if (_onRewardADRequest.Empty()) return;
    auto request = std::make_shared<LumeGames::LumeAds::AdRequest>(Placement());
    request->OnReward += [this] { Reward(); };
    _onRewardADRequest.Invoke(request);
}

void Booster::Reward() {
    _used = true;
    _currentMultiplier = Factor();
    ApplyFactor(_currentMultiplier);
    if (_selectedRegion) _selectedRegion->TriggerChangeEvent();
    SetTimeStamp(Engine::Clock::UtcNow());
}

void Booster::SetTimeStamp(const Engine::TimePoint& stamp) {
    if (stamp == _timeStamp) return;
    _timeStamp = stamp;
    OnDataChanged.Invoke(*this);
}

void Booster::Load(const SaveLoad::SaveData& data) {
    if (data.Data.Tag() == Engine::SaveTag::DateTime) {
        _timeStamp = data.Data.AsDateTime();
        return;
    }
    // Nothing saved yet: the first boost is available at once.
    SetTimeStamp(Engine::Clock::UtcNow());
    SetTimeStamp(_timeStamp - Seconds(_coolDownTime));
}

SaveLoad::SaveData Booster::GetData() { return SaveLoad::SaveData(SaveKey(), Engine::SaveValue::DateTime(_timeStamp), 0); }

}  // namespace TQ::Gameplay::Controllers
