// The ad button's icon: the skip ticket while the wallet holds one, else the ad.
#include "services/Vostrand/VostrandAdsFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/Economy/Currency/Wallet.h"
#include "services/Ads/WatchADButtonData.h"

using namespace VostrandTest;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;

TEST_F(VostrandAdsFixture, TheIconShowsATicketWhileTheWalletHoldsOneAndSwitchesInTheSameFrame) {
    // The orchestrator is opened without ad services, since the icon is expected to depend on the
    // wallet alone.
    ASSERT_NE(Open({}, false), nullptr);
    Engine::Json button = {
        {"name", "Button"},
        {"components", Engine::Json::array({{{"$type", "TQ.UI.WatchADButtonData"}, {"_icon", {{"$ref", "Button/Icon"}}},
                                             {"_adSprite", "UI/SpriteAtlas:ad"}, {"_skipSprite", "UI/SpriteAtlas:ticket"}}})},
        {"children", Engine::Json::array({{{"name", "Icon"}, {"components", Engine::Json::array({{{"$type", "Engine.RectTransform"}}, {{"$type", "Engine.Image"}}})}}})}};
    // This local root hides the fixture's member of the same name, which still points to the
    // orchestrator's object.
    Engine::GameObject* root = runtime->Instantiate(Engine::Template(button));
    auto* icon = root->FindChild("Icon")->GetComponent<Engine::Image>();
    Frames(1);
    // A missing sprite reads as an empty name, so it fails a comparison instead of dereferencing
    // null.
    auto sprite = [&] { return icon->GetSprite() ? icon->GetSprite()->Name() : std::string(); };
    EXPECT_EQ(sprite(), "ad");

    Wallet* wallet = Wallet::Instance();
    ASSERT_NE(wallet, nullptr);
    // No frame is run between a wallet change and its check, so the icon has to follow the change
    // itself. The count goes from 2 to 1, still a ticket, and then to 0, the ad.
    wallet->Add(ResourceType::Advertise_skip, 2.0f);
    EXPECT_EQ(sprite(), "ticket");
    wallet->Spend(ResourceType::Advertise_skip, TQ::Gameplay::Base::BigNumber(1.0f));
    EXPECT_EQ(sprite(), "ticket");
    wallet->Spend(ResourceType::Advertise_skip, TQ::Gameplay::Base::BigNumber(1.0f));
    EXPECT_EQ(sprite(), "ad") << "the last ticket spent";
    // Other money does not matter.
    wallet->Add(ResourceType::Soft, 1000.0f);
    EXPECT_EQ(sprite(), "ad");

    // A change while hidden shows when the button comes back.
    root->SetActive(false);
    // The button is inactive during this change, so the icon has to be brought up to date by the
    // activation that follows.
    wallet->Set(ResourceType::Advertise_skip, TQ::Gameplay::Base::BigNumber(1.0f));
    root->SetActive(true);
    EXPECT_EQ(sprite(), "ticket");

    // Destroyed, it no longer listens.
    size_t listeners = wallet->OnDataChanged.Count();
    runtime->DestroyImmediate(root);
    // The count is compared with the one taken just before, as other objects may be listening to
    // the wallet too.
    EXPECT_EQ(wallet->OnDataChanged.Count(), listeners - 1);
}
