// The shipped offer pop-up templates: each makes its pop-up switched off, with the buttons
// and widgets its class reads.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "screens/Offers/ChainOfferPopUp.h"
#include "screens/Offers/FlagQuizPopUp.h"
#include "screens/Offers/OfferPopUp.h"
#include "screens/Offers/OfflineIncomePopUp.h"
#include "screens/Offers/OfflineSoftIncomePopUp.h"
#include "screens/Offers/RewardsChainPopUp.h"
#include "services/UI/IAPButton.h"
#include "services/UI/IAPButtonView.h"

namespace {

// Loads the shipped templates by name and checks that each one gives its pop-up class the widgets
// it needs, then drives some of them through their buttons. SetUp points the asset root at the
// shipped files and TearDown puts the earlier root back, with the caches emptied both times. Make
// returns the base class, so a test that needs more casts the result, and that cast also proves
// that the template carries the right class. Templates start switched off, so tests that need a
// live screen activate it first.
class OfferTemplates : public ::testing::Test {
protected:
    // The earlier root is saved before it is replaced. The caches are emptied after the change,
    // because an entry loaded under another root could otherwise be returned for the same name.
    void SetUp() override {
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::getenv("ORB_ASSETS") ? std::getenv("ORB_ASSETS") : "assets");
        Engine::Assets::ClearCache();
        Engine::Template::ClearCache();
    }
    // The root and the caches are shared by the whole process, so they are reset here for the
    // tests that run afterwards.
    void TearDown() override {
        Engine::Assets::SetRoot(previousRoot);
        Engine::Assets::ClearCache();
        Engine::Template::ClearCache();
    }
    // Returns null when the template does not load, when nothing is instantiated or when the
    // object has no offer pop-up. A dynamic_cast of null is null too, so callers can cast first
    // and check once.
    TQ::UI::OfferPopUp* Make(const std::string& name) {
        auto source = Engine::Template::Load("UI/Offers/" + name);
        if (!source) return nullptr;
        Engine::GameObject* made = runtime.Instantiate(*source);
        return made ? made->GetComponent<TQ::UI::OfferPopUp>() : nullptr;
    }

    std::filesystem::path previousRoot;
    Engine::Runtime runtime;
};

TEST_F(OfferTemplates, EveryPopUpHasItsButtonsAndStartsHidden) {
    struct Case {
        const char* name;
        // False marks pop-ups without a single approve button. They are accepted in other ways,
        // such as the ads and hard currency buttons or the three store buttons checked below.
        bool approve;
    };
    for (const Case& c : std::vector<Case>{{"ArmyByADOfferPopUp", true}, {"InterOfferPopUp", true}, {"LostRegionOfferPopUp", true},
                                           {"NoAdsOfferPopUp", true}, {"NoAdsPlusOfferPopUp", true},
                                           {"NoAdsPremiumOfferPopUp", true}, {"SaveResetOfferPopUp", true}, {"SkinOfferPopUp", true},
                                           {"SkipOfferPopUp", false}, {"SkipsTutorOfferPopup", true}, {"SoftByADOfferPopUp", true},
                                           {"OfflineSoftIncomePopUp", false}, {"OfflineIncomePopUp", false},
                                           {"RateUsOfferPopUp", true}, {"ChainOfferPopUp", false},
                                           {"RewardsChainPopUp", false}}) {
        auto* popUp = Make(c.name);
        ASSERT_NE(popUp, nullptr) << c.name;
        EXPECT_FALSE(popUp->gameObject()->ActiveSelf()) << c.name;
        EXPECT_NE(popUp->RejectButton(), nullptr) << c.name;
        // Compared in both directions, so an approve button that turns up where none is expected
        // fails as well as a missing one.
        EXPECT_EQ(popUp->ApproveButton() != nullptr, c.approve) << c.name;
    }
    auto* soft = dynamic_cast<OfflineSoftIncomePopUp*>(Make("OfflineSoftIncomePopUp"));
    ASSERT_NE(soft, nullptr);
    EXPECT_TRUE(soft->AdsButton() && soft->HardCurrencyButton());
    auto* entries = dynamic_cast<OfflineIncomePopUp*>(Make("OfflineIncomePopUp"));
    ASSERT_NE(entries, nullptr);
    EXPECT_NE(entries->ClaimAllButton(), nullptr);
    auto* skip = dynamic_cast<TQ::UI::SkipOfferPopUp*>(Make("SkipOfferPopUp"));
    ASSERT_NE(skip, nullptr);
    // The exact count is asserted before the loop, since a loop over an empty list would pass
    // without checking anything.
    ASSERT_EQ(skip->Buttons().size(), 3u);
    for (auto* button : skip->Buttons()) {
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->GetComponent<TQ::UI::IAPButtonView>(), nullptr) << button->Name();
        auto* store = button->GetComponent<TQ::UI::IAPButton>();
        ASSERT_NE(store, nullptr) << button->Name();
        EXPECT_FALSE(store->SKU().empty()) << button->Name();
    }
}

TEST_F(OfferTemplates, TheAdRemovalPopUpsSellTheAdRemovalOnApprove) {
    // Three templates share one class and one product id, so the approve button of each sells the
    // same item.
    for (const char* name : {"NoAdsOfferPopUp", "NoAdsPlusOfferPopUp", "NoAdsPremiumOfferPopUp"}) {
        auto* popUp = dynamic_cast<TQ::UI::NoAdsOfferPopUp*>(Make(name));
        ASSERT_NE(popUp, nullptr) << name;
        auto* store = popUp->ApproveButton()->GetComponent<TQ::UI::IAPButton>();
        ASSERT_NE(store, nullptr) << name;
        EXPECT_EQ(store->SKU(), "tq.noads") << name;
    }
}

TEST_F(OfferTemplates, TheChainTemplatesHandOutWorkingLinks) {
    auto* chain = dynamic_cast<ChainOfferPopUp*>(Make("ChainOfferPopUp"));
    ASSERT_NE(chain, nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* link = chain->AddNewOffer();
        ASSERT_NE(link, nullptr) << i;
        ASSERT_NE(link->ButtonObject(), nullptr) << i;
        // Only the first link gets status 1. From this state, claiming it must pass the turn on:
        // link 1 becomes interactable and link 0 stops being so.
        link->SetStatus(i == 0 ? 1 : 0);
    }
    chain->GetViewInUse(0)->ClaimOffer();
    EXPECT_TRUE(chain->GetViewInUse(1)->IsInteractable());
    EXPECT_FALSE(chain->GetViewInUse(0)->IsInteractable());

    auto* rewards = dynamic_cast<RewardsChainPopUp*>(Make("RewardsChainPopUp"));
    ASSERT_NE(rewards, nullptr);
    int approves = 0;
    // A null reject callback is accepted, as this test only follows claims.
    rewards->SetUpCallbacks([&] { ++approves; }, nullptr);
    for (int i = 0; i < 7; ++i) ASSERT_NE(rewards->CreateNewLink(), nullptr) << i;
    rewards->Links()[0]->SetStatus(1);
    // A claim on a single link reaches the approve callback of the whole pop-up.
    rewards->Links()[0]->ClaimButton()->onClick.Invoke();
    EXPECT_EQ(approves, 1);
    // New links have to be placed under the "Links" object and not directly under the pop-up.
    EXPECT_EQ(rewards->Links()[0]->gameObject()->Parent()->Name(), "Links");
}

TEST_F(OfferTemplates, TheQuizTemplateHoldsFourAnswersThreeHeartsAndEveryScreen) {
    auto* quiz = dynamic_cast<FlagQuizPopUp*>(Make("FlagQuizPopUp"));
    ASSERT_NE(quiz, nullptr);
    EXPECT_FALSE(quiz->gameObject()->ActiveSelf());
    EXPECT_EQ(quiz->MaxAnswerVarinats(), 4);
    EXPECT_EQ(quiz->MaxHearhtsCount(), 3);
    for (int i = 0; i < 4; ++i) EXPECT_NE(quiz->AnswerButton(i), nullptr) << i;
    EXPECT_TRUE(quiz->PlayButton() && quiz->RestartButton() && quiz->NextLevelButton() && quiz->QuitButton());
    // The countdown runs from green at the start to red at the end.
    EXPECT_GT(quiz->GradientAt(1).g, quiz->GradientAt(1).r);
    // The argument is the share of time left, so it runs from 1 down to 0; swapping the ends would
    // make the countdown start red.
    EXPECT_GT(quiz->GradientAt(0).r, quiz->GradientAt(0).g);
    int presses = 0;
    // The first of the five callbacks belongs to the play button and receives the quiz itself. The
    // other four may be null.
    quiz->SetUpCustomCallbacks([&](FlagQuizPopUp&) { ++presses; }, nullptr, nullptr, nullptr, nullptr);
    quiz->PlayButton()->onClick.Invoke();
    EXPECT_EQ(presses, 1);
}

TEST_F(OfferTemplates, TheQuizMasksMarkTheChosenAnswerDimTheOthersAndGoAtTheNextQuestion) {
    auto* quiz = dynamic_cast<FlagQuizPopUp*>(Make("FlagQuizPopUp"));
    ASSERT_NE(quiz, nullptr);
    quiz->gameObject()->SetActive(true);
    Engine::GameObject* correct = runtime.Find("FlagQuizPopUp/Window/Quiz/Correct", true);
    Engine::GameObject* wrong = runtime.Find("FlagQuizPopUp/Window/Quiz/Wrong", true);
    ASSERT_TRUE(correct && wrong);
    auto alpha = [&](int i) { return quiz->AnswerButton(i)->GetComponent<Engine::Image>()->Color().a; };
    struct Case {
        int index;
        // Each answer is chosen once. The two wrong answers follow each other, 0 and then 3, so
        // the same mask has to move while it is already shown.
        bool correct;
    } cases[] = {{2, true}, {0, false}, {3, false}, {1, true}};
    for (const auto& c : cases) {
        quiz->SetQuizMarkers(c.index, c.correct);
        Engine::GameObject* mask = c.correct ? correct : wrong;
        EXPECT_TRUE(mask->ActiveSelf()) << c.index;
        // The mask must match the button in its anchors as well as its position, because an
        // anchored position is measured from the anchors and equal numbers alone could mean
        // different places.
        auto* at = Engine::RectTransform::Of(mask);
        auto* button = Engine::RectTransform::Of(quiz->AnswerButton(c.index)->gameObject());
        EXPECT_EQ(at->AnchoredPosition(), button->AnchoredPosition()) << c.index;
        EXPECT_EQ(at->AnchorMin(), button->AnchorMin()) << c.index;
        EXPECT_EQ(at->AnchorMax(), button->AnchorMax()) << c.index;
        // The chosen answer must also get its full opacity back: answer 0 is dimmed to 0.5 by the
        // first case and has to return to 1 when the second case chooses it.
        for (int i = 0; i < quiz->MaxAnswerVarinats(); ++i) EXPECT_FLOAT_EQ(alpha(i), i == c.index ? 1.0f : 0.5f) << c.index << " " << i;
    }
    // The next question hides both masks and shows every flag at full opacity.
    quiz->SetQuizScreen("4", {}, "Chad", nullptr);
    // Eight frames of 0.1 seconds let 0.8 seconds pass before the check, which leaves room for a
    // change that takes several frames.
    for (int i = 0; i < 8; ++i) runtime.Step(0.1);
    EXPECT_FALSE(correct->ActiveSelf());
    EXPECT_FALSE(wrong->ActiveSelf());
    for (int i = 0; i < quiz->MaxAnswerVarinats(); ++i) EXPECT_FLOAT_EQ(alpha(i), 1.0f) << i;
}

}  // namespace

namespace {

// The rate-us face: its animator reads the controller "RateUsFace", one state per rating,
// each with its own face; the slider drives it through the pop-up.
TEST_F(OfferTemplates, TheRateUsFaceTakesTheStateAndFaceOfEachRating) {
    auto* popUp = Make("RateUsOfferPopUp");
    ASSERT_NE(popUp, nullptr);
    popUp->gameObject()->SetActive(true);
    auto* main = popUp->gameObject()->FindChild("Window/Main");
    ASSERT_NE(main, nullptr);
    auto* slider = main->FindChild("Slider")->GetComponent<Engine::Slider>();
    auto* face = main->FindChild("Face");
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(face, nullptr);
    auto* animator = face->GetComponent<Engine::Animator>();
    auto* image = face->GetComponent<Engine::Image>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(animator->Controller(), "RateUsFace");
    // Listed by rating from 1 to 5, so rating 2 reads entry 1, the sad face.
    const char* faces[] = {"Orblings/Faces/ANGRY.png", "Skins/Faces/SAD.png", "Orblings/Faces/DEFAULT.png",
                           "Orblings/Faces/HAPPY.png", "Skins/Faces/LOVE.png"};
    // The ratings jump about, for instance from 2 to 5, so each state must be reachable without
    // passing through its neighbours.
    for (int rating : {2, 5, 1, 4, 3}) {
        slider->SetValue(static_cast<float>(rating));
        // The slider only sets the animator's "emo" number. The animator is advanced by hand so
        // that it takes the matching state and writes the sprite before they are read.
        animator->Advance(0.1f);
        EXPECT_EQ(animator->GetInteger("emo"), rating);
        EXPECT_EQ(animator->CurrentClip(), "Emo" + std::to_string(rating));
        ASSERT_NE(image->GetSprite(), nullptr) << rating;
        EXPECT_EQ(image->GetSprite(), Engine::Sprite::Find(faces[rating - 1])) << rating;
    }
    // Zero is raised to one: the angry face.
    slider->SetValue(0.0f);
    animator->Advance(0.1f);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(animator->CurrentClip(), "Emo1");
    EXPECT_EQ(image->GetSprite(), Engine::Sprite::Find(faces[0]));
}

}  // namespace
