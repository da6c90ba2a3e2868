// The player's country name and flag images: the typed text is trimmed and cut to the
// field's limit, an empty field brings back the first name, a later start keeps that first
// name, and the flag images follow the player country from its approval on.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Image.h"
#include "gameplay/Controllers/PlayerContryFlagImages.h"
#include "gameplay/Controllers/PlayerCountryNameChanger.h"

namespace GameplayTest {
namespace {

using TQ::Gameplay::Controllers::PlayerCountryNameChanger;

TEST(PlayerNameClean, TrimsAndCutsToTheFieldsLimit) {
    struct Case {
        std::string typed, clean;
    } cases[] = {
        {"  Ruritania  ", "Ruritania"},
        {std::string(40, 'a'), std::string(32, 'a')},
        {"\t\n", ""},
        {"<color=red>X", "<color=red>X"},  // kept as typed; escaped where it meets markup
        // 33 two-byte letters: cut after whole letters, never inside one.
        {[] { std::string s; for (int i = 0; i < 33; ++i) s += "\xC3\xA9"; return s; }(),
         [] { std::string s; for (int i = 0; i < 32; ++i) s += "\xC3\xA9"; return s; }()},
    };
    for (const auto& c : cases) EXPECT_EQ(PlayerCountryNameChanger::CleanName(c.typed), c.clean) << c.typed;
}

class PlayerName : public GameplayFixture {
protected:
    void BuildWithField() {
        beforeInit = [this] {
            field = runtime->CreateObject("NameField")->AddComponent<Engine::InputField>();
            auto changer = std::make_shared<PlayerCountryNameChanger>();
            changer->SetNameInputField(field);
            names = host->AddEntityComponent(changer);
        };
        Build();
    }
    Engine::InputField* field = nullptr;
    PlayerCountryNameChanger* names = nullptr;
};

TEST_F(PlayerName, ClearingTheFieldRestoresTheFirstNameAndALaterStartKeepsIt) {
    BuildWithField();
    EXPECT_FALSE(names->PlayerName().has_value());
    field->SetText("ignored before the player has a country");
    Approve("BB");
    const std::string first = Country("BB")->Name();
    EXPECT_EQ(field->Text(), first);
    field->SetText("  Ruritania  ");
    EXPECT_EQ(Country("BB")->Name(), "Ruritania");
    field->SetText("");
    EXPECT_EQ(Country("BB")->Name(), first);
    field->SetText("Ruritania");
    Saves().SaveCacheToDisk();
    Restart();
    BuildWithField();
    EXPECT_EQ(names->PlayerName(), "Ruritania");
    field->SetText("");
    EXPECT_EQ(Country("BB")->Name(), first);  // not the name of the later start
}

TEST_F(PlayerName, ARenameToThePlaceholderKeepsTheCountryInPlay) {
    BuildWithField();
    Approve("BB");
    field->SetText("UNDEFINED");
    EXPECT_EQ(Country("BB")->Name(), "UNDEFINED");
    EXPECT_FALSE(countryHandler->Exceptor().IsBlacklisted(*Country("BB")));
    EXPECT_EQ(player->PlayerCountry(), Country("BB"));
}

}  // namespace
}  // namespace GameplayTest

namespace GameplayTest {
namespace {

class PlayerFlag : public GameplayFixture {};

TEST_F(PlayerFlag, TheImagesTakeTheFlagAtApprovalAndFollowItsChanges) {
    Engine::Image* image = nullptr;
    TQ::Gameplay::Controllers::PlayerContryFlagImages* flags = nullptr;
    beforeInit = [&] {
        image = runtime->CreateObject("Flag")->AddComponent<Engine::Image>();
        auto f = std::make_shared<TQ::Gameplay::Controllers::PlayerContryFlagImages>();
        f->SetImages({image});
        flags = host->AddEntityComponent(f);
    };
    Build();
    countryHandler->ChangeCountryFlag("BB", Engine::Sprite::FromTexture("bb", Engine::SpriteTexture::White()));
    EXPECT_EQ(image->GetSprite(), nullptr);
    Approve("BB");
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->Name(), "bb");
    countryHandler->ChangeCountryFlag("BB", Engine::Sprite::FromTexture("bb2", Engine::SpriteTexture::White()));
    EXPECT_EQ(image->GetSprite()->Name(), "bb2");
    // Another country's change leaves the images alone.
    countryHandler->ChangeCountryFlag("AA", Engine::Sprite::FromTexture("aa", Engine::SpriteTexture::White()));
    EXPECT_EQ(image->GetSprite()->Name(), "bb2");
}

}  // namespace
}  // namespace GameplayTest
