// Hit sounds from the scene's pool of positional sources, on plain objects.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/scene/Runtime.h"
#include "presentation/Planet/OrblingSoundInvoker.h"
#include "presentation/Planet/PlanetSoundHandler.h"

namespace {
// Each test gets its own runtime holding one active handler, reachable through
// PlanetSoundHandler::Instance(). Invokers find it there rather than being given a pointer, so
// SetUp must finish before the first sound is played.
class PlanetSounds : public ::testing::Test {
protected:
    void SetUp() override {
        // When ORB_ASSETS is unset the root stays as it was. The cache is emptied after the root
        // is chosen, so nothing loaded under an earlier root is served to this test.
        if (const char* root = std::getenv("ORB_ASSETS")) Engine::Assets::SetRoot(root);
        Engine::Assets::ClearCache();
        Engine::Audio::UseSilent();
        // The generator is global, so reseeding gives each test of this fixture the same random
        // sequence whatever ran before it.
        Engine::Random::Global().Seed(11);
        auto* object = rt.CreateObject("PlanetSoundHandler");
        // The object stays inactive while the component is added and its fields are read, so the
        // handler does not start before its template and clips are set.
        object->SetActive(false);
        handler = object->AddComponent<PlanetSoundHandler>();
        // As the game scene authors it.
        Engine::TypeRegistry::Instance().ReadFields(*handler, {{"_sourceTemplate", "AudioSystem/PlanetHitSource"},
                                                               {"_damageBallClips", {"Audio/Hit1", "Audio/Hit2", "Audio/Hit3"}}});
        object->SetActive(true);
        rt.Step(1.0 / 60.0);  // the handler registers as it starts
    }
    OrblingSoundInvoker* Invoker(glm::vec3 at) {
        auto* object = rt.CreateObject("Orbling");
        object->transform().SetPosition(at);
        return object->AddComponent<OrblingSoundInvoker>();
    }

    Engine::Runtime rt;
    PlanetSoundHandler* handler = nullptr;
};
}  // namespace

TEST_F(PlanetSounds, ThreeAtOnceMakeThreeSourcesThatTheNextThreeReuse) {
    ASSERT_EQ(PlanetSoundHandler::Instance(), handler);
    std::vector<OrblingSoundInvoker*> first{Invoker({5, 0, 0}), Invoker({0, 5, 0}), Invoker({0, 0, 5})};
    std::set<Engine::AudioSource*> sources;
    for (auto* invoker : first) {
        invoker->PlayHitSound();
        Engine::AudioSource* s = invoker->Source();
        ASSERT_NE(s, nullptr);
        // Equal pointers collapse in the set, so a size of 3 after the loop proves that no two
        // invokers share a source.
        sources.insert(s);
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_EQ(s->transform().Position(), invoker->transform().Position());
        EXPECT_EQ(s->gameObject()->Parent(), handler->gameObject());
        // Fully 3D, on the planet group.
        EXPECT_FLOAT_EQ(s->SpatialBlend(), 1.0f);
        EXPECT_EQ(s->OutputAudioMixerGroup(), Engine::Audio::Mixer().FindGroup("Planet"));
        std::string clip = s->Clip()->Name();
        EXPECT_TRUE(clip == "Hit1" || clip == "Hit2" || clip == "Hit3") << clip;
    }
    EXPECT_EQ(sources.size(), 3u);
    EXPECT_EQ(handler->CreatedSources(), 3);
    // Releasing has two visible effects: the pool counts the source as idle again, and the invoker
    // forgets it.
    for (auto* invoker : first) invoker->ReleaseSound();
    EXPECT_EQ(handler->IdleSources(), 3);
    EXPECT_EQ(first[0]->Source(), nullptr);

    std::vector<OrblingSoundInvoker*> next{Invoker({-5, 0, 0}), Invoker({0, -5, 0}), Invoker({0, 0, -5})};
    for (auto* invoker : next) {
        invoker->PlayHitSound();
        EXPECT_TRUE(sources.count(invoker->Source()));
    }
    EXPECT_EQ(handler->CreatedSources(), 3);
    // Three created and none idle means that all three old sources are in use again.
    EXPECT_EQ(handler->IdleSources(), 0);
}

TEST_F(PlanetSounds, TwoPlaysWithoutReleaseUseOneSourceFollowingTheInvoker) {
    auto* invoker = Invoker({5, 0, 0});
    invoker->PlayHitSound();
    Engine::AudioSource* s = invoker->Source();
    // Gives the source a frame of playing, so the zero time checked after the second play means a
    // restart.
    rt.Step(1.0 / 60.0);
    invoker->transform().SetPosition({0, 5, 0});
    invoker->PlayHitSound();
    EXPECT_EQ(invoker->Source(), s);
    EXPECT_EQ(s->transform().Position(), glm::vec3(0, 5, 0));
    EXPECT_EQ(s->Time(), 0.0);  // started again
    EXPECT_EQ(handler->CreatedSources(), 1);
    // A destroyed invoker gives its source back.
    rt.DestroyImmediate(invoker->gameObject());
    EXPECT_EQ(handler->IdleSources(), 1);
    // The new invoker takes the source left idle by the destroyed one, so the created count stays
    // at 1.
    Invoker({1, 1, 1})->PlayHitSound();
    EXPECT_EQ(handler->CreatedSources(), 1);
}

// A plain TEST without the fixture, so no handler exists. Playing and releasing must both cope
// with a null Instance().
TEST(PlanetSoundsWithoutHandler, AnInvokerAloneStaysSilent) {
    Engine::Runtime rt;
    auto* invoker = rt.CreateObject("Orbling")->AddComponent<OrblingSoundInvoker>();
    invoker->PlayHitSound();
    invoker->ReleaseSound();
    EXPECT_EQ(invoker->Source(), nullptr);
    EXPECT_EQ(PlanetSoundHandler::Instance(), nullptr);
}
