// The chain and rewards-chain pop-ups: link statuses, claims and the approve order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/LogCapture.h"
#include "engine/l10n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "screens/Offers/ChainOfferPopUp.h"
#include "screens/Offers/RewardsChainPopUp.h"

namespace {

// Builds one template object. Braced lists in nlohmann::json change kind with their content: {}
// becomes null, and a single component may collapse into a plain object. Both are turned into an
// array first, because the insert below works only on arrays. The RectTransform always ends up
// first, so callers never list it.
Engine::Json Node(const std::string& name, Engine::Json components, Engine::Json children = Engine::Json::array()) {
    // A lone component arrives as an object, none as null.
    if (components.is_null()) components = Engine::Json::array();
    if (components.is_object()) components = Engine::Json::array({components});
    components.insert(components.begin(), Engine::Json{{"$type", "Engine.RectTransform"}});
    return {{"name", name}, {"components", components}, {"children", children}};
}
// The path starts at the template's root, for example Chain/Link0/Claim.
Engine::Json Ref(const std::string& path) { return {{"$ref", path}}; }

// Describes one link with its children. Before is shown until the claim and After from then on.
// Green for free offers and blue for store offers let the tests tell from the glow which style was
// applied.
Engine::Json ChainLink(const std::string& root, int i) {
    const std::string name = "Link" + std::to_string(i), p = root + "/" + name + "/";
    Engine::Json view = {{"$type", "ChainOfferLinkView"},
                         {"_rewardText", Ref(p + "Reward")},
                         {"_claimButton", Ref(p + "Claim")},
                         {"_claimButtonText", Ref(p + "Claim/Text")},
                         {"_buttonGlow", Ref(p + "Glow")},
                         {"_disableOnPurchase", {Ref(p + "Before")}},
                         {"_enableOnPurchase", {Ref(p + "After")}},
                         {"_enabledFreeOfferGlowColor", {0, 1, 0, 1}},
                         {"_enabledIAPOfferGlowColor", {0, 0, 1, 1}}};
    return Node(name, {view},
                {Node("Reward", {{{"$type", "Engine.Label"}}}),
                 Node("Claim", {{{"$type", "Engine.Image"}}, {{"$type", "Engine.Button"}}}, {Node("Text", {{{"$type", "Engine.Label"}}})}),
                 Node("Glow", {{{"$type", "Engine.Image"}}}), Node("Before", {}), Node("After", {})});
}

// Builds both pop-ups from templates written here, not from shipped ones. The asset root, the
// asset cache and the locale are shared by the whole process, so SetUp() brings them to a known
// state and TearDown() puts the root back and clears the rest for the tests that follow.
class ChainPopUps : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be read before the root is changed, or TearDown() would have nothing to go back to.
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        // Anything cached under the earlier root must not be served for the new one.
        Engine::Assets::ClearCache();
        Engine::Localization::Reset();
    }
    void TearDown() override {
        Engine::Localization::Reset();
        Engine::Assets::SetRoot(previousRoot);
        Engine::Assets::ClearCache();
    }

    // The links are all written into the template up front, and the pop-up's list refers to them
    // in order. AddNewOffer() hands them out one by one, so the count given here is also the
    // limit.
    ChainOfferPopUp* Chain(int links) {
        Engine::Json views = Engine::Json::array(), children = Engine::Json::array();
        for (int i = 0; i < links; ++i) {
            views.push_back(Ref("Chain/Link" + std::to_string(i)));
            children.push_back(ChainLink("Chain", i));
        }
        Engine::Json data = Node("Chain", {{{"$type", "ChainOfferPopUp"}, {"_chainOfferLinkViews", views}}}, children);
        return runtime.Instantiate(Engine::Template(data))->GetComponent<ChainOfferPopUp>();
    }

    // Unlike the chain offer, this pop-up holds a single link as a pattern and makes copies of it
    // in the Links container. With reject false, the Reject object still exists but the pop-up has
    // no reference to it.
    RewardsChainPopUp* Rewards(bool reject) {
        Engine::Json link = Node("Link",
                                 {{{"$type", "Engine.CanvasGroup"}},
                                  {{"$type", "RewardsChainLinkView"},
                                   {"_claimButton", Ref("Rewards/Link/Claim")},
                                   {"_rewardText", Ref("Rewards/Link/Reward")},
                                   {"_icon", Ref("Rewards/Link/Icon")},
                                   {"_canvasGroup", Ref("Rewards/Link")},
                                   {"_claimedMask", Ref("Rewards/Link/Mask")}}},
                                 {Node("Claim", {{{"$type", "Engine.Image"}}, {{"$type", "Engine.Button"}}}),
                                  Node("Reward", {{{"$type", "Engine.Label"}}}), Node("Icon", {{{"$type", "Engine.Image"}}}),
                                  Node("Mask", {})});
        // The pattern is inactive, so it does not show up as a link of its own.
        link["active"] = false;
        Engine::Json fields = {{"$type", "RewardsChainPopUp"}, {"_chainLinkPrefab", Ref("Rewards/Link")},
                               {"_chainLinksContainer", Ref("Rewards/Links")}};
        if (reject) fields["rejectButton"] = Ref("Rewards/Reject");
        Engine::Json data = Node("Rewards", {fields}, {link, Node("Links", {}), Node("Reject", {{{"$type", "Engine.Button"}}})});
        return runtime.Instantiate(Engine::Template(data))->GetComponent<RewardsChainPopUp>();
    }

    static std::string ButtonText(ChainOfferLinkView* link) {
        return link->gameObject()->FindChild("Claim/Text")->GetComponent<Engine::Label>()->Text();
    }
    // Reads the child's own flag, so the state of its parents does not matter.
    static bool Shown(Engine::Component* view, const char* child) { return view->gameObject()->FindChild(child)->ActiveSelf(); }

    std::filesystem::path previousRoot;
    // As a member it is destroyed only after TearDown(), so the pop-ups stay valid for the whole
    // test body.
    Engine::Runtime runtime;
};

// The three statuses as the table shows them: 0 is locked, 1 is open with the glow on, 2 is
// claimed. Only status 1 accepts a press, and only status 2 swaps Before for After.
TEST_F(ChainPopUps, StatusesDriveTheButtonTheGlowAndThePurchaseObjects) {
    auto* link = Chain(1)->AddNewOffer();
    ASSERT_NE(link, nullptr);
    struct Case {
        int status;
        bool interactable, glow, before, after;
    };
    for (const Case& c : std::vector<Case>{{0, false, false, true, false}, {1, true, true, true, false}, {2, false, false, false, true}}) {
        link->SetStatus(c.status);
        EXPECT_EQ(link->IsInteractable(), c.interactable) << c.status;
        EXPECT_EQ(Shown(link, "Glow"), c.glow) << c.status;
        EXPECT_EQ(Shown(link, "Before"), c.before) << c.status;
        EXPECT_EQ(Shown(link, "After"), c.after) << c.status;
    }
    // The loop left the link claimed. It is opened first, so that any effect of the unknown status
    // 7 would be visible; the link must stay open.
    link->SetStatus(1);
    link->SetStatus(7);
    EXPECT_TRUE(link->IsInteractable());
    EXPECT_TRUE(Shown(link, "Glow"));
}

// Claiming link i marks it as claimed, runs its callback and opens link i + 1, leaving the ones
// further on locked.
TEST_F(ChainPopUps, ClaimingALinkMarksItAndOpensOnlyTheNext) {
    auto* popUp = Chain(3);
    std::vector<ChainOfferLinkView*> links;
    std::vector<int> claims(3, 0);
    for (int i = 0; i < 3; ++i) {
        links.push_back(popUp->AddNewOffer());
        links[i]->SetClaimButtonStyle(false, "Free");
        // The index is captured by value, so each callback counts for its own link after the loop
        // variable is gone.
        links[i]->SetClaimCallback([&claims, i] { ++claims[i]; });
        links[i]->SetStatus(i == 0 ? 1 : 0);
    }
    EXPECT_EQ(popUp->GetViewInUse(2), links[2]);
    // Indexes outside 0 to 2 give null instead of reading past the list.
    EXPECT_EQ(popUp->GetViewInUse(3), nullptr);
    EXPECT_EQ(popUp->GetViewInUse(-1), nullptr);

    // Goes through the button; the later claims call ClaimOffer() directly. Both ways must have
    // the same effect.
    links[0]->ButtonObject()->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(claims, (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(Shown(links[0], "After"));
    EXPECT_TRUE(links[1]->IsInteractable());
    EXPECT_FALSE(links[2]->IsInteractable());
    EXPECT_FALSE(Shown(links[2], "Glow"));

    links[1]->ClaimOffer();
    // The last link has no successor, so the claim must end here without looking for one.
    links[2]->ClaimOffer();
    EXPECT_EQ(claims, (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(Shown(links[2], "After"));
    // Later claims leave the earlier ones claimed; opening the next link never reopens a previous
    // one.
    EXPECT_TRUE(Shown(links[0], "After"));
    EXPECT_FALSE(links[0]->IsInteractable());
    EXPECT_FALSE(links[1]->IsInteractable());
}

// With the store style, a press alone neither runs the callback nor changes the status. The claim
// happens when the purchase reports success, and from then on it works like a free one: callback,
// claimed mark, next link opened.
TEST_F(ChainPopUps, AStoreLinkIsClaimedOnlyByItsPurchase) {
    auto* popUp = Chain(2);
    auto* first = popUp->AddNewOffer();
    auto* second = popUp->AddNewOffer();
    int claims = 0;
    first->SetClaimButtonStyle(true, "$1.99");
    first->SetClaimCallback([&] { ++claims; });
    first->SetStatus(1);
    second->SetStatus(0);
    first->ButtonObject()->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(claims, 0);
    EXPECT_TRUE(first->IsInteractable());
    EXPECT_EQ(ButtonText(first), "$1.99");
    // Blue is the store colour from the template; a free link would glow green.
    EXPECT_EQ(first->gameObject()->FindChild("Glow")->GetComponent<Engine::Image>()->Color(), glm::vec4(0, 0, 1, 1));
    first->OnIAPPurchaseSucceeeded();
    EXPECT_EQ(claims, 1);
    EXPECT_TRUE(Shown(first, "After"));
    EXPECT_TRUE(second->IsInteractable());
}

TEST_F(ChainPopUps, AnyFreeTextShowsTheLocalizedFreeOnceTheLookUpFinishes) {
    // The locale is set before the buttons get their text, and the test stops if German is not
    // available, since every expected "Gratis" depends on it.
    ASSERT_TRUE(Engine::Localization::SetLocale("de"));
    auto* popUp = Chain(4);
    struct Case {
        const char* text;
        const char* shown;
    };
    // Any text that contains "free", in upper or lower case, is replaced as a whole: "Get it
    // FrEe!" turns into just "Gratis". A price has no such word and stays as given.
    const std::vector<Case> cases{{"FREE", "Gratis"}, {"free", "Gratis"}, {"Get it FrEe!", "Gratis"}, {"$1.99", "$1.99"}};
    std::vector<ChainOfferLinkView*> links;
    for (const Case& c : cases) {
        links.push_back(popUp->AddNewOffer());
        links.back()->SetClaimButtonStyle(false, c.text);
    }
    // The translated text does not have to be there straight after the call; a few steps give the
    // look-up time to finish.
    for (int i = 0; i < 3; ++i) runtime.Step(0.1);
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(ButtonText(links[i]), cases[i].shown) << cases[i].text;
    EXPECT_EQ(links[0]->gameObject()->FindChild("Glow")->GetComponent<Engine::Image>()->Color(), glm::vec4(0, 1, 0, 1));
}

TEST_F(ChainPopUps, HandingOutMoreLinksThanAuthoredIsAnError) {
    auto* popUp = Chain(1);
    ASSERT_NE(popUp->AddNewOffer(), nullptr);
    // Capturing starts after the first, valid request, so the message can only come from the
    // second.
    Engine::LogCapture log;
    EXPECT_EQ(popUp->AddNewOffer(), nullptr);
    // The refused request must not count as a link in use.
    EXPECT_EQ(popUp->ViewsInUse(), 1);
    EXPECT_TRUE(log.Contains("no link at index 1"));
}

// A press runs the link's own claim callbacks first and approve last, so the reward is handled
// before the pop-up's owner is told.
TEST_F(ChainPopUps, ARewardsLinkRunsTheOffersCallbacksThenApproveOnce) {
    auto* popUp = Rewards(true);
    std::vector<std::string> order;
    int rejects = 0;
    popUp->SetUpCallbacks([&] { order.push_back("approve"); }, [&] { ++rejects; });
    for (int i = 0; i < 2; ++i) {
        auto* link = popUp->CreateNewLink();
        ASSERT_NE(link, nullptr);
        link->AddClaimCallback([&order, i] { order.push_back("claim" + std::to_string(i)); });
        link->SetStatus(i == 0 ? 1 : 0);
    }
    ASSERT_EQ(popUp->Links().size(), 2u);
    // The copies hang under the container, not beside the pattern they were made from.
    EXPECT_EQ(popUp->Links()[0]->gameObject()->Parent(), popUp->gameObject()->FindChild("Links"));
    popUp->Links()[0]->ClaimButton()->Press();
    EXPECT_EQ(order, (std::vector<std::string>{"claim0", "approve"}));
    // The locked link ignores the press.
    popUp->Links()[1]->ClaimButton()->Press();
    EXPECT_EQ(order.size(), 2u);
    // ForceApprove() takes the first link through the same sequence as a press, even after that
    // link was pressed. The second link's callback is not run.
    popUp->ForceApprove();
    EXPECT_EQ(order, (std::vector<std::string>{"claim0", "approve", "claim0", "approve"}));
    popUp->RejectButton()->Press();
    EXPECT_EQ(rejects, 1);
}

TEST_F(ChainPopUps, RewardsLinksFollowTheirStatusAndTheClaimedIndex) {
    auto* popUp = Rewards(false);
    // Only the first link starts open; the others are locked.
    for (int i = 0; i < 3; ++i) popUp->CreateNewLink()->SetStatus(i == 0 ? 1 : 0);
    popUp->UpdateReward(1, "500<sprite=0>");
    // No link has index 9, so the call must pass without effect.
    popUp->UpdateReward(9, "ignored");
    EXPECT_EQ(popUp->Links()[1]->gameObject()->FindChild("Reward")->GetComponent<Engine::Label>()->Text(), "500<sprite=0>");
    auto alpha = [&](int i) { return popUp->Links()[size_t(i)]->gameObject()->GetComponent<Engine::CanvasGroup>()->Alpha(); };
    auto interactable = [&](int i) { return popUp->Links()[size_t(i)]->gameObject()->GetComponent<Engine::CanvasGroup>()->Interactable(); };
    auto mask = [&](int i) { return Shown(popUp->Links()[size_t(i)], "Mask"); };
    // A locked link is faded to 0.3 and takes no input. Open and claimed links are both at full
    // alpha; the mask is what tells them apart.
    EXPECT_FLOAT_EQ(alpha(1), 0.3f);
    EXPECT_FALSE(interactable(1));

    // Marks link 0 as claimed and opens link 1, with no press involved.
    popUp->OnChainLinkClaimed(0);
    EXPECT_TRUE(mask(0));
    EXPECT_FALSE(interactable(0));
    EXPECT_FLOAT_EQ(alpha(0), 1.0f);
    EXPECT_TRUE(interactable(1));
    EXPECT_FLOAT_EQ(alpha(1), 1.0f);
    EXPECT_FALSE(mask(1));

    // Claims the last link out of order. There is no link after it to open, and link 1 before it
    // must stay open and unmasked.
    popUp->OnChainLinkClaimed(2);
    EXPECT_TRUE(mask(2));
    EXPECT_TRUE(interactable(1));
    EXPECT_FALSE(mask(1));
}

TEST_F(ChainPopUps, RewardsForceApproveWithoutLinksDoesNothing) {
    auto* popUp = Rewards(true);
    int approves = 0;
    // A null reject callback is accepted here; only approve matters in this test.
    popUp->SetUpCallbacks([&] { ++approves; }, nullptr);
    popUp->ForceApprove();
    EXPECT_EQ(approves, 0);
    // A link made before the set-up still approves once per press.
    auto* early = Rewards(true);
    // The opposite order to the other test: the link exists before the callbacks do, so approve
    // must still reach links made earlier.
    early->CreateNewLink()->SetStatus(1);
    early->SetUpCallbacks([&] { ++approves; }, nullptr);
    early->ForceApprove();
    // The count was 0 after the call without links, so 1 means that approve ran exactly once.
    EXPECT_EQ(approves, 1);
}

}  // namespace
