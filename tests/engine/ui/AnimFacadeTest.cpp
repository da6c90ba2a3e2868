// The animation facades keep what views asked of them.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/scene/Runtime.h"

using namespace Engine;

TEST(AnimFacades, AnimatorRecordsParametersInOrder) {
    Runtime rt;
    auto* a = rt.CreateObject("Face")->AddComponent<Animator>();
    a->SetInteger("emo", 3);
    a->SetBool("Showing", true);
    a->SetTrigger("Open");
    // Setting the same parameter again replaces its value but adds another entry to the call list,
    // so the getter gives false while both calls are counted below.
    a->SetBool("Showing", false);
    EXPECT_EQ(a->GetInteger("emo"), 3);
    EXPECT_FALSE(a->GetBool("Showing"));
    EXPECT_TRUE(a->IsTriggerSet("Open"));
    a->ResetTrigger("Open");
    EXPECT_FALSE(a->IsTriggerSet("Open"));
    using K = AnimatorCall::Kind;
    // Values are recorded as numbers: true and a set trigger as 1, false and a reset trigger as 0.
    EXPECT_EQ(a->Calls(), (std::vector<AnimatorCall>{{K::SetInteger, "emo", 3},
                                                      {K::SetBool, "Showing", 1},
                                                      {K::SetTrigger, "Open", 1},
                                                      {K::SetBool, "Showing", 0},
                                                      {K::ResetTrigger, "Open", 0}}));
    EXPECT_EQ(a->CountOf(K::SetBool, "Showing"), 2);
}

TEST(AnimFacades, LegacyClipPlaysForItsLength) {
    Runtime rt;
    auto* anim = rt.CreateObject("Reward")->AddComponent<Animation>();
    anim->AddClip({"Pop", 0.5f, false});
    anim->AddClip({"Idle", 1.0f, true});
    anim->SetDefaultClip("Pop");
    // An unknown name returns false and starts nothing, yet it is recorded in PlayCalls as a
    // request.
    EXPECT_FALSE(anim->Play("Missing"));
    // Without a name the default clip plays, and it is recorded under its own name, Pop.
    EXPECT_TRUE(anim->Play());
    EXPECT_TRUE(anim->IsPlaying("Pop"));
    // 40 frames are about 0.67 s, past the 0.5 s of a clip that doesn't loop, so it ends by
    // itself.
    for (int i = 0; i < 40; ++i) rt.Step(1.0 / 60);
    EXPECT_FALSE(anim->IsPlaying());
    anim->Play("Idle");
    // Two seconds are twice the length of the looping clip, which must still be playing.
    for (int i = 0; i < 120; ++i) rt.Step(1.0 / 60);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(anim->PlayCalls(), (std::vector<std::string>{"Missing", "Pop", "Idle"}));
    // Counts the explicit Stop; the natural end of Pop isn't included.
    EXPECT_EQ(anim->StopCount(), 1);
}

TEST(AnimFacades, ParticleStartColourAndPlay) {
    Runtime rt;
    auto* ps = rt.CreateObject("Glow")->AddComponent<ParticleSystem>();
    ps->SetStartColor({1, 0.5f, 0, 1});
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->StartColor(), glm::vec4(1, 0.5f, 0, 1));
    // Setting the colour is recorded apart from playing, so a test can tell how often a view asked
    // for each.
    EXPECT_EQ(ps->StartColorCalls().size(), 1u);
    EXPECT_EQ(ps->PlayCount(), 1);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
}
