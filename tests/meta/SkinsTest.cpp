// The minimal skin shop and the player's skin selector: first loads unlock the starting
// skins, later loads keep the saved ones, and nothing reaches the orbling before the player
// has a country.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Template.h"
#include "engine/scene/Runtime.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "gameplay/Controllers/PlayerSkinSelector.h"
#include "meta/Skins/SkinShop.h"
#include "support/TempDir.h"
#include "world/Countries/Country.h"

using TQ::Gameplay::Controllers::PlayerSkinSelector;
using TQ::Gameplay::Services::IOrblingAttributeHandler;
using TQ::Gameplay::Services::SkinType;
using TQ::Gameplay::Skins::SkinShop;

namespace {

// Records what the selector puts on the capital orbling.
class Dresser : public Engine::Object, public virtual IEntityComponent, public IOrblingAttributeHandler {
public:
    std::vector<std::string> calls;
    void SetFaceToCapitalBall(const std::shared_ptr<Engine::Sprite>&, const std::string& key) override { calls.push_back("face " + key); }
    void SetFlagToCapitalBall(const std::shared_ptr<Engine::Sprite>& flag, const std::string& key) override {
        calls.push_back("flag " + key + (flag ? " " + flag->Name() : " none"));
    }
    void SetHatToCapitalBall(const Engine::TemplateRef&, const std::string& key) override { calls.push_back("hat " + key); }
    ChangedEvent& OnOrblingAttributeChanged() override { return _changed; }

private:
    ChangedEvent _changed;
};

}  // namespace

class Skins : public ::testing::Test {
protected:
    void SetUp() override { Engine::Prefs::SetDataDirectory(data.Path()); }

    void Start(bool unlockStart) {
        runtime = std::make_unique<Engine::Runtime>();
        auto* systemsObject = runtime->CreateObject("Systems");
        systems = systemsObject->AddComponent<SystemHandler>();
        auto* hostObject = runtime->CreateObject("Controllers");
        host = hostObject->AddComponent<EntitySystem>();
        shop = host->AddEntityComponent(std::make_shared<SkinShop>());
        dresser = host->AddEntityComponent(std::make_shared<Dresser>());
        auto s = std::make_shared<PlayerSkinSelector>();
        s->SetUnlockStartAttributes(unlockStart);
        selector = host->AddEntityComponent(s);
        systems->AddSystem(systemsObject);
        systems->AddSystem(hostObject);
        host->Initialize(*systems);
    }

    std::shared_ptr<ICountry> Country(const std::string& key) { return std::make_shared<::Country>(key + " land", key, nullptr); }

    TestSupport::TempDir data{"skins"};
    std::unique_ptr<Engine::Runtime> runtime;
    SystemHandler* systems = nullptr;
    EntitySystem* host = nullptr;
    SkinShop* shop = nullptr;
    Dresser* dresser = nullptr;
    PlayerSkinSelector* selector = nullptr;
};

struct StartCase {
    bool unlockStart;
    const char* face;
    const char* hat;
};
class FirstLoad : public Skins, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FirstLoad, UnlocksAndSelectsTheStartingSkins) {
    Start(GetParam().unlockStart);
    selector->PlayerCountrySelected(Country("FR"));
    EXPECT_EQ(shop->Selected(SkinType::Face), GetParam().face);
    EXPECT_EQ(shop->Selected(SkinType::Flag), "FR");  // the own flag either way
    EXPECT_EQ(shop->Selected(SkinType::Hat), GetParam().hat);
    EXPECT_TRUE(shop->IsPurchased(SkinType::Face, GetParam().face));
    EXPECT_TRUE(shop->IsPurchased(SkinType::Flag, "FR"));
    EXPECT_EQ(dresser->calls, (std::vector<std::string>{"face FR", "flag FR Planets/Earth/Flags/FR.png", "hat FR"}));
}
// No face or hat is called "FR", so the shop falls back to "DEFAULT" for them.
INSTANTIATE_TEST_SUITE_P(Unlock, FirstLoad,
                         ::testing::Values(StartCase{false, "DEFAULT", "DEFAULT"}, StartCase{true, "DEFAULT", "DEFAULT"}));

TEST_F(Skins, AStartUnlockWithAKnownKeyTakesThatKey) {
    Start(true);
    selector->PlayerCountrySelected(Country("COOL"));
    EXPECT_EQ(shop->Selected(SkinType::Face), "COOL");
    EXPECT_EQ(shop->Selected(SkinType::Hat), "DEFAULT");  // no hat of that name
}

TEST_F(Skins, ALaterLoadKeepsTheSavedSkinsAndUnlocksNothing) {
    Start(false);
    shop->UnlockFullSkinItem(SkinType::Hat, "CROWN", true);
    shop->UnlockFullSkinItem(SkinType::Face, "HAPPY", true);
    shop->UnlockFullSkinItem(SkinType::Flag, "DE", true);
    EXPECT_TRUE(dresser->calls.empty());  // no player country yet: ignored
    Engine::Prefs::Save();
    Start(false);
    selector->PlayerCountrySelected(Country("FR"));
    EXPECT_EQ(shop->Selected(SkinType::Hat), "CROWN");
    EXPECT_EQ(shop->Selected(SkinType::Face), "HAPPY");
    EXPECT_EQ(dresser->calls, (std::vector<std::string>{"face FR", "flag FR Planets/Earth/Flags/DE.png", "hat FR"}));
}

TEST_F(Skins, AnUnknownKeyUnlocksTheDefault) {
    Start(false);
    std::vector<std::string> seen;
    shop->OnHatSelected() += [&](const std::optional<std::string>& key) { seen.push_back(key.value_or("none")); };
    shop->UnlockFullSkinItem(SkinType::Hat, "SOMBRERO", true);
    shop->UnlockFullSkinItem(SkinType::Hat, "CAP", false);
    EXPECT_EQ(seen, (std::vector<std::string>{"DEFAULT"}));
    EXPECT_TRUE(shop->IsPurchased(SkinType::Hat, "CAP"));
    EXPECT_FALSE(shop->IsPurchased(SkinType::Hat, "SOMBRERO"));
    EXPECT_EQ(shop->Keys(SkinType::Face), (std::vector<std::string>{"DEFAULT", "HAPPY", "ANGRY", "COOL", "SLEEPY"}));
}

// Every face of the game's catalogue is a picture and every hat a template that draws one.
TEST_F(Skins, TheCataloguesFacesAndHatsPointAtTheirArt) {
    Start(false);
    for (const std::string& key : shop->Keys(SkinType::Face)) {
        auto face = shop->GetFace(key);
        ASSERT_NE(face, nullptr) << key;
        EXPECT_EQ(face->Name(), "Orblings/Faces/" + key + ".png");
    }
    EXPECT_EQ(shop->Keys(SkinType::Face).size(), 5u);
    ASSERT_EQ(shop->Keys(SkinType::Hat), (std::vector<std::string>{"DEFAULT", "CROWN", "TOPHAT", "CAP"}));
    for (const std::string& key : shop->Keys(SkinType::Hat)) {
        Engine::TemplateRef hat = shop->GetHat(key);
        ASSERT_NE(hat.Get(), nullptr) << key;
        Engine::GameObject* copy = runtime->Instantiate(*hat.Get());
        ASSERT_NE(copy, nullptr) << key;
        auto* sprite = copy->GetComponentInChildren<Engine::SpriteRenderer>(true);
        ASSERT_NE(sprite, nullptr) << key;
        ASSERT_NE(sprite->GetSprite(), nullptr) << key;
        EXPECT_EQ(sprite->GetSprite()->Name(), "Orblings/Hats/" + key + ".png");
    }
}
