/*
 * Stages a fight between two FightVisual sides and reports when it is over. InitializeCutscene
 * must come first: it reads the arguments by position, builds the sides and fills _fights and
 * _time. StartCutscene then animates the sides, and each finished animation counts in AnimationEnd
 * until the last one raises OnCutsceneEnd. Sides and balls are held by weak references, so one
 * destroyed elsewhere is skipped at the stop.
 */
#include "presentation/Cutscenes/FightCutscene.h"
#include "presentation/Cutscenes/CutsceneArguments.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace TQ::Gameplay::Cutscenes {

ENGINE_TYPE(FightCutscene, "TQ.Gameplay.Cutscenes.FightCutscene", Cutscene);

void FightCutscene::Reflect(Engine::TypeBuilder<FightCutscene>& t) {
    t.Field("_defendStrengthEmote", &FightCutscene::_defendStrengthEmote)
        .Field("_defendWeakEmote", &FightCutscene::_defendWeakEmote)
        .Field("_targetZoom", &FightCutscene::_targetZoom)
        .Field("_fightVisual", &FightCutscene::_fightVisual)
        .Field("_zoomOffset", &FightCutscene::_zoomOffset);
}

namespace {
Engine::Animator* AnimatorOf(Engine::GameObject* ball) {
    return ball ? ball->GetComponentInChildren<Engine::Animator>(true) : nullptr;
}
}  // namespace

FightCutscene::ArmyAmounts FightCutscene::WeakenedArmy(const ArmyAmounts& army) {
    ArmyAmounts out;
    out.reserve(army.size());
    // An amount of 10 becomes 4, and 1 becomes 0 but keeps its entry.
    for (const auto& [key, amount] : army) out.emplace_back(key, static_cast<int>(static_cast<float>(amount) * 0.45f));
    return out;
}

std::vector<FightVisual*> FightCutscene::Fights() const {
    std::vector<FightVisual*> out;
    for (const auto& f : _fights)
        if (auto* v = f.Get()) out.push_back(v);
    return out;
}

FightVisual* FightCutscene::MakeSide(Engine::GameObject* defender, float yaw, const ArmyAmounts& army) {
    auto source = _fightVisual.Get();
    if (!source) return nullptr;
    Engine::GameObject* object = runtime().Instantiate(*source, defender);
    auto* visual = object->GetComponent<FightVisual>();
    if (!visual) {
        Engine::Log::Error("FightCutscene: the fight visual template holds no FightVisual");
        runtime().Destroy(object);
        return nullptr;
    }
    object->SetActive(true);
    // Position and yaw are set while the defender is still the parent, so they count from it.
    object->transform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    object->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    for (const auto& [key, amount] : army) visual->SetActiveArmy(key, amount);
    // Detached before InitializeCutscene moves the defender onto its stand; as a child, the visual
    // would move along with it.
    object->SetParent(nullptr, true);
    return visual;
}

glm::vec3 FightCutscene::InitializeCutscene(const CutsceneObjects& arguments) {
    const auto attackerArmy = Argument<ArmyAmounts>(arguments, 0);
    const auto defenderArmy = Argument<ArmyAmounts>(arguments, 1);
    _isWin = Argument<bool>(arguments, 2);
    Engine::GameObject* attacker = ObjectArgument(arguments, 3);
    Engine::GameObject* defender = ObjectArgument(arguments, 4);
    // A missing argument leaves 0, and the system's first step then ends the scene.
    _time = Argument<float>(arguments, 5);
    _fights.clear();
    _animationsComplete = 0;
    _currentTime = 0.0f;
    _attackerBall = attacker;
    _defenderBall = defender;
    // Taken before the defender is moved below, so the camera looks at where it stood.
    const glm::vec3 point = defender ? defender->transform().Position() : transform().Position();

    FightVisual* a = MakeSide(defender, -90.0f, attackerArmy);
    FightVisual* b = MakeSide(defender, 90.0f, defenderArmy);
    if (a) _fights.emplace_back(a);
    if (b) {
        // The order matters to StartCutscene, which passes true to Animate for index 0 alone.
        if (_isWin)
            _fights.emplace_back(b);
        else
            _fights.insert(_fights.begin(), Engine::WeakRef<FightVisual>(b));
    }
    // Each side is given the other's army. Only the attacker's is weakened, whoever wins.
    if (a) a->SetArmyData(defenderArmy);
    if (b) b->SetArmyData(WeakenedArmy(attackerArmy));

    if (defender && b && b->BallPlace()) defender->transform().SetPosition(b->BallPlace()->transform().Position());
    if (attacker && a && a->BallPlace()) attacker->transform().SetPosition(a->BallPlace()->transform().Position());

    Engine::Animator* attackerAnimator = AnimatorOf(attacker);
    Engine::Animator* defenderAnimator = AnimatorOf(defender);
    // Both animators are needed: if one is missing, neither ball plays an emote.
    if (attackerAnimator && defenderAnimator) {
        if (_isWin) {
            attackerAnimator->SetInteger("Emotion", _defendStrengthEmote);
        } else {
            attackerAnimator->SetInteger("Emotion", _defendWeakEmote);
            defenderAnimator->SetInteger("Emotion", _defendStrengthEmote);
        }
        attackerAnimator->SetTrigger("Emote");
        defenderAnimator->SetTrigger("Emote");
    }
    for (Engine::GameObject* ball : {attacker, defender})
        if (auto* indicator = ball ? ball->FindChild("UpgradeIndicator") : nullptr) indicator->SetActive(false);

    return point + glm::vec3(0.0f, 1.0f, 0.0f);
}

void FightCutscene::StartCutscene() {
    StartEvent.Invoke();
    auto fights = Fights();
    for (auto* f : fights) f->gameObject()->SetActive(true);
    if (fights.empty()) {
        // A template without its visual: nothing to wait for.
        OnCutsceneEnd.Invoke(this);
        return;
    }
    // An animation may finish after the scene is destroyed, so its callback tests this weak
    // reference before touching the scene.
    auto token = Engine::WeakRef<Cutscene>(this);
    for (size_t i = 0; i < fights.size(); ++i)
        fights[i]->Animate(_time, i == 0, [this, token] {
            if (token) AnimationEnd();
        });
}

void FightCutscene::AnimationEnd() {
    ++_animationsComplete;
    // With two sides, the first finish counts 1 and the second raises the end. This stays the last
    // statement, because the system answers by stopping the scene, which destroys this object.
    if (_animationsComplete == static_cast<int>(_fights.size())) OnCutsceneEnd.Invoke(this);
}

void FightCutscene::UpdateCutscene(float delta, CustomCameraOffset& offset) {
    if (Type != CutsceneType::CAMERA_LOCK) return;
    _currentTime += delta;
    // One second into a 4 s fight reads the curve at 0.25; a time of 0 reads it at 1 instead of
    // dividing by zero. Only x is used.
    offset.ZoomOffset = _zoomOffset.Evaluate(_time > 0.0f ? _currentTime / _time : 1.0f).x;
}

void FightCutscene::StopCutscene() {
    EndEvent.Invoke();
    for (auto* f : Fights()) runtime().Destroy(f->gameObject());
    if (auto* ball = _attackerBall.Get()) runtime().Destroy(ball);
    if (auto* ball = _defenderBall.Get()) runtime().Destroy(ball);
    // The scene's own object goes last, after the members that name the others have been read.
    runtime().Destroy(gameObject());
}

}  // namespace TQ::Gameplay::Cutscenes
