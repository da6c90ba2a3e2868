#include "screens/Battle/BattleIndicator.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Label.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "gameplay/Controllers/Battle/BattleHandler.h"
#include "gameplay/Controllers/FunnelHandler.h"

namespace TQ::UI {

using TQ::Gameplay::Controllers::BattleHandler;
using TQ::Gameplay::Controllers::FunnelHandler;

namespace {
float Troops(const IRegion& region) {
    auto army = std::dynamic_pointer_cast<RegionArmyData>(region.GetMetaData(RegionMetaData::Army));
    float sum = 0;
    if (army)
        for (const auto& e : army->Data) sum += e.Amount;
    return sum;
}
}  // namespace

std::string BattleIndicator::Describe(const BattleHandler& battles, const FunnelHandler& funnels) {
    std::vector<const IRegion*> shown;
    std::string out;
    for (const auto& funnel : funnels.Funnels()) {
        const auto& target = funnel->EndRegion();
        if (!target || std::find(shown.begin(), shown.end(), target.get()) != shown.end()) continue;
        const BattleHandler::Attackers* attackers = battles.Battle(target);
        if (!attackers || attackers->empty()) continue;
        shown.push_back(target.get());
        float attack = 0;
        for (const auto& a : *attackers)
            if (a.AttackerRegion()) attack += Troops(*a.AttackerRegion());
        if (!out.empty()) out += '\n';
        out += fmt::format("Battle: {} {:.0f} vs {:.0f}", target->Name(), attack, Troops(*target));
    }
    return out;
}

bool BattleIndicator::FindHandlers() {
    if (_battles && _funnels) return true;
    Engine::Runtime* runtime = Engine::Runtime::Current();
    SystemHandler* systems = runtime ? runtime->FindObjectOfType<SystemHandler>() : nullptr;
    if (!systems) return false;
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _battles);
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _funnels);
    return _battles && _funnels;
}

void BattleIndicator::SetParts(Engine::GameObject* box, Engine::Label* label) {
    _box = box;
    _label = label;
}

void BattleIndicator::Refresh() {
    std::string text = FindHandlers() ? Describe(*_battles, *_funnels) : std::string();
    if (auto* box = _box.Get()) {
        if (box->ActiveSelf() != !text.empty()) box->SetActive(!text.empty());
    }
    if (text == _text) return;
    _text = std::move(text);
    if (auto* label = _label.Get()) label->SetText(_text);
}

void BattleIndicator::Reflect(Engine::TypeBuilder<BattleIndicator>& t) {
    t.Field("_box", &BattleIndicator::_box).Field("_label", &BattleIndicator::_label);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::BattleIndicator, "TQ.UI.BattleIndicator", Engine::Component);
