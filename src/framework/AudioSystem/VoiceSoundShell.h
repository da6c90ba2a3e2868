#pragma once
// Spoken phrases of the offer pop-ups. VoiceSoundShell (one per scene, Instance()) plays a
// phrase on the effects channel and drops any other phrase for its cool-down after it.
// OfferEnableSound, on a pop-up, plays one of its phrases when its object becomes active,
// with a chance in percent (a whole draw 0..99 at most the chance).
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "framework/AudioSystem/Core/AudioMeta.h"

namespace Game::AudioSystem {

class VoiceSoundShell : public Engine::Component {
public:
    static VoiceSoundShell* Instance() { return _instance.Get(); }

    // False when dropped (a phrase's cool-down runs) or nothing could play.
    bool PlaySound(const Core::AudioKey& key);
    bool CoolingDown() const { return _running; }

    void Awake() override;
    static void Reflect(Engine::TypeBuilder<VoiceSoundShell>& t);

private:
    float _coolDown = 0.5f;
    bool _running = false;
    static inline Engine::WeakRef<VoiceSoundShell> _instance;
};

}  // namespace Game::AudioSystem

class OfferEnableSound : public Engine::Component {
public:
    void OnEnable() override;
    static void Reflect(Engine::TypeBuilder<OfferEnableSound>& t);

private:
    float _chance = 100;
    std::vector<Game::AudioSystem::Core::AudioKey> _phrases;
};
