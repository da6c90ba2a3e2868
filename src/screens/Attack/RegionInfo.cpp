/*
 * Shows a region's flag, name and army rows, and lets each row blink to mark losses. RegionInfo
 * matches units to rows by key and switches row objects on and off; that switching drives the
 * enable and disable hooks of UnitInfo, which reset the tint and forget the blink.
 */
#include "screens/Attack/RegionInfo.h"

#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace TQ::UI {

// Each level fills a fifth of the bar: level 3 gives 0.6.
void UnitInfo::Set(const std::string&, int level) {
    if (auto* image = stars.Get()) image->SetFillAmount(static_cast<float>(level) * 0.2f);
}

// Fades green and blue together: 0 is white, 0.5 is pink and 1 is pure red.
void UnitInfo::SetTint(float m) {
    if (auto* image = stars.Get()) image->SetColor({1.0f, 1.0f - m, 1.0f - m, 1.0f});
}

void UnitInfo::AnimateLosses(bool animate) {
    SetTint(0.0f);
    // The running blink must end before another starts, or two sequences would write the tint in
    // turn.
    if (_blink) StopSequence(_blink);
    _blink = 0;
    if (animate && gameObject()->ActiveInHierarchy()) _blink = StartSequence(Blink(), Engine::SequenceStop::WhenHostInactive);
}

Engine::Sequence UnitInfo::Blink() {
    for (;;) {
        float m = 0.0f;
        // At 3 units per second the rise takes about 0.37 seconds and the fall back about 0.4,
        // whatever the frame rate.
        while (m < 1.1f) {
            SetTint(m);
            m += 3.0f * Engine::Time::DeltaTime();
            co_await Engine::NextFrame();
        }
        while (m > -0.1f) {
            SetTint(m);
            m -= 3.0f * Engine::Time::DeltaTime();
            co_await Engine::NextFrame();
        }
    }
}

// A blink cut off by switching the row off can leave it partly red, so it starts white again.
void UnitInfo::OnEnable() { SetTint(0.0f); }

// The blink was started to stop with its host, so its id is dropped here and not stopped later.
void UnitInfo::OnDisable() { _blink = 0; }

void UnitInfo::Reflect(Engine::TypeBuilder<UnitInfo>& t) { t.Field("key", &UnitInfo::key).Field("stars", &UnitInfo::stars); }

void RegionInfo::SetInfo(Engine::SpritePtr flag, const std::string& name, const std::vector<UnitData>& units) {
    if (auto* image = countryFlag.Get()) image->SetSprite(std::move(flag));
    if (auto* label = countryName.Get()) label->SetText(name);
    SetInfo(units);
}

void RegionInfo::SetInfo(const std::vector<UnitData>& units) {
    // Hiding all rows first means a unit missing from the new list loses its row.
    for (auto& row : unitInfos)
        if (auto* info = row.Get()) info->gameObject()->SetActive(false);
    for (size_t i = 0; i < units.size() && i < unitInfos.size(); ++i) {
        for (auto& row : unitInfos) {
            UnitInfo* info = row.Get();
            if (!info || info->Key() != units[i].Key) continue;
            info->gameObject()->SetActive(true);
            info->Set(units[i].Key, units[i].Level);
            // Only the first row with the key is used. If two units share a key, the later one's
            // level overwrites the earlier.
            break;
        }
    }
}

void RegionInfo::Reflect(Engine::TypeBuilder<RegionInfo>& t) {
    t.Field("countryFlag", &RegionInfo::countryFlag).Field("countryName", &RegionInfo::countryName).Field("unitInfos", &RegionInfo::unitInfos);
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::UnitInfo, "TQ.UI.UnitInfo", Engine::Component);
ENGINE_TYPE(TQ::UI::RegionInfo, "TQ.UI.RegionInfo", Engine::Component);
