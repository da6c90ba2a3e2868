#pragma once
// The fight at a conquered region: two fight visuals (the winner's first) beside the
// defender's orbling, the two orbling copies moved onto their stands, both sides animated
// over the display time. It ends when both sides are done or when its time runs out; the
// stop removes the visuals, both orbling copies and itself.
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "presentation/Cutscenes/Cutscene.h"
#include "presentation/Cutscenes/FightVisual.h"

namespace TQ::Gameplay::Cutscenes {

class FightCutscene : public Cutscene {
public:
    using ArmyAmounts = FightVisual::ArmyAmounts;

    float Time() const override { return _time; }
    float TargetZoom() const override { return _targetZoom; }
    // Arguments: attacker's army, defender's army (ArmyAmounts), whether the attacker wins,
    // the attacker's and the defender's orbling (transforms), the display time in seconds.
    glm::vec3 InitializeCutscene(const CutsceneObjects& arguments) override;
    void StartCutscene() override;
    void StopCutscene() override;
    void UpdateCutscene(float delta, CustomCameraOffset& offset) override;
    CutsceneObjects GetObjects() override { return {static_cast<Cutscene*>(this)}; }

    // The winner's side first.
    std::vector<FightVisual*> Fights() const;
    // 0.45 of every amount, cut toward zero.
    static ArmyAmounts WeakenedArmy(const ArmyAmounts& army);

    static void Reflect(Engine::TypeBuilder<FightCutscene>& t);

private:
    FightVisual* MakeSide(Engine::GameObject* defender, float yaw, const ArmyAmounts& army);
    void AnimationEnd();

    int _defendStrengthEmote = 0;
    int _defendWeakEmote = 0;
    float _targetZoom = 0.0f;
    Engine::TemplateRef _fightVisual;
    CutsceneCameraOffset _zoomOffset;

    std::vector<Engine::WeakRef<FightVisual>> _fights;
    Engine::WeakRef<Engine::GameObject> _attackerBall;
    Engine::WeakRef<Engine::GameObject> _defenderBall;
    bool _isWin = false;
    float _time = 0.0f;
    int _animationsComplete = 0;
    float _currentTime = 0.0f;
};

}  // namespace TQ::Gameplay::Cutscenes
