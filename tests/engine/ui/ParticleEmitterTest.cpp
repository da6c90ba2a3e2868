/*
 * Steps particle systems by hand with fixed time steps and checks how many particles live, where
 * they are and what is drawn for them. Time passes only through Simulate, called directly or
 * through Run, so counts follow from rate, lifetime and playback speed. An emitter must be told to
 * Play before it emits. Some tests then call Stop and let the living particles age on, which
 * separates emission from movement and death.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Sprite.h"

using namespace Engine;

namespace {

// The test framework builds a fresh fixture for each test, so the Runtime and its emitters do not
// carry over. A new emitter from Make is not playing yet.
struct EmitterFixture : ::testing::Test {
    ParticleSystem* Make(float rate, float lifetime) {
        auto* o = rt.CreateObject("Smoke");
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->SetEmissionRate(rate);
        ps->SetStartLifetime(lifetime);
        return ps;
    }
    // Steps of a fixed frame time, as a frame loop would.
    static void Run(ParticleSystem* ps, float seconds, float step = 0.0625f) {
        // The step count is rounded to the nearest whole step: 0.6 s / 0.0625 = 9.6 becomes 10
        // steps, or 0.625 s. The default step is 1/16, which a float holds exactly, so adding
        // steps up brings no drift.
        for (int i = 0; i < int(seconds / step + 0.5f); ++i) ps->Simulate(step);
    }
    Runtime rt;
};

}  // namespace

TEST_F(EmitterFixture, EmitsAtItsRateOnlyWhilePlayingAndParticlesLiveTheirLifetime) {
    auto* ps = Make(10.0f, 1.0f);
    Run(ps, 1.0f);
    EXPECT_EQ(ps->ParticleCount(), 0u);  // not playing
    ps->Play();
    Run(ps, 0.5f);
    // 10 per second for 0.5 s gives 5. The second simulated before Play is not made up for.
    EXPECT_EQ(ps->ParticleCount(), 5u);
    Run(ps, 1.5f);
    EXPECT_EQ(ps->ParticleCount(), 10u);  // steady state: rate x lifetime
    for (const Particle& p : ps->Particles()) EXPECT_LT(p.age, 1.0f);
    ps->Stop();
    Run(ps, 0.5f);
    EXPECT_EQ(ps->ParticleCount(), 5u);  // no new ones; the living finish
    // Those left were born in the last half second before Stop. After 0.5 + 0.625 s even the
    // youngest is past its lifetime of 1 s.
    Run(ps, 0.6f);
    EXPECT_EQ(ps->ParticleCount(), 0u);
}

TEST_F(EmitterFixture, PlaybackSpeedScalesTheClock) {
    struct Case {
        float speed;
        size_t afterHalfSecond;
    };
    // The expected count is 10 x 0.5 x speed. At half speed that is 2.5, and the unfinished
    // particle is not born yet. The lifetime of 5 s keeps deaths out of the count.
    for (const Case& c : {Case{1.0f, 5u}, Case{2.0f, 10u}, Case{0.5f, 2u}, Case{0.0f, 0u}}) {
        auto* ps = Make(10.0f, 5.0f);
        ps->SetPlaybackSpeed(c.speed);
        ps->Play();
        Run(ps, 0.5f);
        EXPECT_EQ(ps->ParticleCount(), c.afterHalfSecond) << "speed " << c.speed;
    }
}

TEST_F(EmitterFixture, ParticlesTakeTheStartColourAtBirthAndMoveOutFromTheEmitter) {
    auto* ps = Make(4.0f, 10.0f);
    ps->transform().SetPosition({3, 0, 0});
    ps->SetStartSpeed(2.0f);
    ps->SetStartColor({1, 0, 0, 1});
    ps->Play();
    // At 4 per second, each step of 0.25 s brings one particle, so the colour change falls between
    // two births.
    ps->Simulate(0.25f);
    ps->SetStartColor({0, 0, 1, 1});
    ps->Simulate(0.25f);
    ASSERT_EQ(ps->ParticleCount(), 2u);
    EXPECT_EQ(ps->Particles()[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(ps->Particles()[1].color, glm::vec4(0, 0, 1, 1));
    const Particle& first = ps->Particles()[0];
    // The distance is checked against the particle's own age, so the test does not depend on the
    // exact moment of birth. The dot product limit of 0.99 below asks for directions at least
    // about 8 degrees apart.
    EXPECT_NEAR(glm::length(first.position - glm::vec3(3, 0, 0)), 2.0f * first.age, 1e-4f);
    // Directions differ from one particle to the next.
    EXPECT_LT(glm::dot(glm::normalize(ps->Particles()[0].velocity), glm::normalize(ps->Particles()[1].velocity)), 0.99f);
}

TEST_F(EmitterFixture, TheTransformScaleScalesSizeAndSpeedAndQuadsFaceTheGivenAxes) {
    auto* ps = Make(1.0f, 10.0f);
    ps->transform().SetLocalScale(glm::vec3(0.2f));
    ps->SetStartSize(1.0f);
    // Without speed the particle stays at the origin, so the quad's corners are plain offsets: a
    // size of 0.2 reaches 0.1 to either side.
    ps->SetStartSpeed(0.0f);
    ps->Play();
    ps->Simulate(1.0f);
    ASSERT_EQ(ps->ParticleCount(), 1u);
    EXPECT_FLOAT_EQ(ps->Particles()[0].size, 0.2f);
    std::vector<ParticleQuad> quads;
    ps->Quads({1, 0, 0}, {0, 1, 0}, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].corners[0].x, -0.1f, 1e-6f);
    EXPECT_NEAR(quads[0].corners[2].y, 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(quads[0].corners[0].z, 0.0f);
}

TEST_F(EmitterFixture, MaxParticlesCapsTheLivingAndTheMainTextureIsDrawn) {
    auto* ps = Make(100.0f, 10.0f);
    ps->SetMaxParticles(7);
    ps->Play();
    Run(ps, 1.0f);
    // The rate would give 100 particles in that second and none would die, so only the cap can
    // explain 7.
    EXPECT_EQ(ps->ParticleCount(), 7u);
    EXPECT_EQ(ps->DrawnTexture(), SpriteTexture::White());
    auto tex = std::make_shared<SpriteTexture>(1, 1, std::vector<unsigned char>{1, 2, 3, 4});
    ps->SetMainTexture(tex);
    EXPECT_EQ(ps->DrawnTexture(), tex);
}

// An emitter on a sphere facing along it: its particles fly over that sphere, turned about
// the world origin by the orbit speed, and land a lifetime's worth of degrees away.
TEST_F(EmitterFixture, OrbitingParticlesFlyAlongTheGreatCircleOfTheEmittersForward) {
    auto* ps = Make(4.0f, 2.9f);
    ps->SetStartSpeed(0.0f);
    ps->SetOrbitSpeed(90.0f / 2.9f);
    ps->transform().SetPosition({0, 0, 5});
    ps->transform().LookAt({1, 0, 5}, {0, 0, 1});  // forward +x, up away from the centre
    ps->Play();
    // A quarter of a second at 4 per second gives one particle, and Stop keeps it the only one.
    Run(ps, 0.25f);
    ASSERT_EQ(ps->ParticleCount(), 1u);
    ps->Stop();
    // This is a copy, because the next Run changes the emitter's particles and the old age is
    // compared later.
    const Particle first = ps->Particles().front();
    Run(ps, 2.5f);
    ASSERT_EQ(ps->ParticleCount(), 1u);
    const Particle& p = ps->Particles().front();
    // The particle keeps the radius of 5 and stays in the plane y = 0. The angle is measured from
    // +z, where it started; at about 31 degrees per second, an age of 2.5 s means about 78
    // degrees.
    EXPECT_NEAR(glm::length(p.position), 5.0f, 1e-3f);
    EXPECT_NEAR(p.position.y, 0.0f, 1e-4f);
    // Degrees turned so far: the orbit speed times the particle's age, towards +x.
    const float turned = glm::degrees(std::atan2(p.position.x, p.position.z));
    EXPECT_NEAR(turned, 90.0f / 2.9f * p.age, 1e-2f);
    EXPECT_GT(p.age, first.age);
    // Without an orbit speed nothing turns.
    auto* still = Make(4.0f, 2.9f);
    still->SetStartSpeed(0.0f);
    still->transform().SetPosition({0, 0, 5});
    still->Play();
    Run(still, 1.0f);
    for (const Particle& q : still->Particles()) EXPECT_NEAR(glm::distance(q.position, glm::vec3(0, 0, 5)), 0.0f, 1e-5f);
}
