#pragma once
// The seven kinds of gameplay event pop-ups. The region kinds hang their pivot under the
// orbling of the region the event names; the pickup kind under the planet, at the tap.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Sprite.h"
#include "screens/EventPopUps/IGameplayEventPopUp.h"

namespace TQ::UI {

// Shared by the region kinds: a pop-up over the orbling of a region.
class RegionPopUpBase : public Engine::Object, public IGameplayEventPopUp {
public:
    bool HasBinding() const override { return true; }

protected:
    // The label and a pivot "Pivot" under the region's orbling at `local`; null when the
    // region has no orbling.
    static EventPopUpPanel* Make(const Engine::TemplateRef& panelTemplate, SystemHandler& systems, Engine::GameObject*& pivot,
                                 const std::string& regionKey, const glm::vec3& local, const std::string& text,
                                 Engine::SpritePtr picture, const std::string& key);
    // The key of the region at `index` of the arguments; "" when it is none.
    static std::string RegionKeyAt(const TQ::Gameplay::Base::EventArgs& args, size_t index);
};

class ArmyUpgradePopUp : public RegionPopUpBase {
public:
    std::string EventCode() const override { return "army_upgrade"; }
    float LifeTime() const override { return _lifeTime; }
    EventPopUpPanel* Create(const Engine::TemplateRef& panelTemplate, SystemHandler& systems, Engine::GameObject*& pivot,
                            const TQ::Gameplay::Base::EventArgs& args) override;
    static void Reflect(Engine::TypeBuilder<ArmyUpgradePopUp>& t);

private:
    float _lifeTime = 0.5f;
};

class BuildingUpgradePopUp : public RegionPopUpBase {
public:
    std::string EventCode() const override { return "building_upgrade"; }
    float LifeTime() const override { return _lifeTime; }
    EventPopUpPanel* Create(const Engine::TemplateRef& panelTemplate, SystemHandler& systems, Engine::GameObject*& pivot,
                            const TQ::Gameplay::Base::EventArgs& args) override;
    static void Reflect(Engine::TypeBuilder<BuildingUpgradePopUp>& t);

private:
    float _lifeTime = 0.5f;
};

// A localized hint over the region in the first argument.
class HintPopUp : public RegionPopUpBase {
public:
    float LifeTime() const override { return _lifeTime; }
    EventPopUpPanel* Create(const Engine::TemplateRef& panelTemplate, SystemHandler& systems, Engine::GameObject*& pivot,
                            const TQ::Gameplay::Base::EventArgs& args) override;

protected:
    HintPopUp(std::string messageKey, float forward) : _messageKey(std::move(messageKey)), _forward(forward) {}
    virtual Engine::SpritePtr Picture() const { return nullptr; }

    std::string _messageKey;
    float _lifeTime = 1.0f;
    float _forward;
};

class ChooseFactoryRegionPopUp : public HintPopUp {
public:
    ChooseFactoryRegionPopUp() : HintPopUp("[FactoryRegion]", -1.0f) {}
    std::string EventCode() const override { return "choose_factory"; }
    static void Reflect(Engine::TypeBuilder<ChooseFactoryRegionPopUp>& t);
};

class ThisIsYourRegionPopUp : public HintPopUp {
public:
    ThisIsYourRegionPopUp() : HintPopUp("[YourRegion]", -1.0f) {}
    std::string EventCode() const override { return "this_your_region"; }
    static void Reflect(Engine::TypeBuilder<ThisIsYourRegionPopUp>& t);
};

class RegionInspectingPopUp : public HintPopUp {
public:
    RegionInspectingPopUp() : HintPopUp("[RegionInspecting]", -3.0f) {}
    std::string EventCode() const override { return "region_inspecting"; }
    static void Reflect(Engine::TypeBuilder<RegionInspectingPopUp>& t);

protected:
    Engine::SpritePtr Picture() const override { return _picture; }

private:
    Engine::SpritePtr _picture;
};

// Shown as it is, not localized.
class RegionInBattlePopUp : public RegionPopUpBase {
public:
    std::string EventCode() const override { return "region_in_battle"; }
    float LifeTime() const override { return _lifeTime; }
    EventPopUpPanel* Create(const Engine::TemplateRef& panelTemplate, SystemHandler& systems, Engine::GameObject*& pivot,
                            const TQ::Gameplay::Base::EventArgs& args) override;
    static void Reflect(Engine::TypeBuilder<RegionInBattlePopUp>& t);

private:
    std::string _message = "Region is in battle!";
    float _lifeTime = 1.0f;
};

// "+" and the resource text of every resource of the taken pickup, one a line, at the tap.
class CollectableInteractEvent : public Engine::Object, public IGameplayEventPopUp {
public:
    std::string EventCode() const override { return "collectable_interact"; }
    float LifeTime() const override { return _lifeTime; }
    bool HasBinding() const override { return true; }
    EventPopUpPanel* Create(const Engine::TemplateRef& panelTemplate, SystemHandler& systems, Engine::GameObject*& pivot,
                            const TQ::Gameplay::Base::EventArgs& args) override;
    static void Reflect(Engine::TypeBuilder<CollectableInteractEvent>& t);

private:
    float _lifeTime = 1.0f;
};

}  // namespace TQ::UI
