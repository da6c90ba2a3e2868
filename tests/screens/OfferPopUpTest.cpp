// The offer pop-up base and the soft-income pop-up: callbacks on the buttons, forced
// presses, the reward-type choice and the time texts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "screens/Offers/OfferPopUp.h"
#include "screens/Offers/OfflineSoftIncomePopUp.h"
#include "screens/Offers/RateUsOfferPopUp.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace {

// Builds small pop-ups in memory from JSON, presses their buttons and compares the callbacks,
// texts and images that result. The free helpers describe single child widgets, and Make joins
// them with one pop-up component under a root named "PopUp" and instantiates the whole. Fields of
// the component point at the children by "$ref" paths that start with that root name, so a child's
// name and its path must agree. Base and Soft are ready-made calls of Make for the pop-ups that
// several tests share, while the other tests pass their own fields.
Engine::Json Button(const char* name) {
    return {{"name", name}, {"components", {{{"$type", "Engine.RectTransform"}}, {{"$type", "Engine.Button"}}}}};
}
Engine::Json Label(const char* name) {
    return {{"name", name}, {"components", {{{"$type", "Engine.RectTransform"}}, {{"$type", "Engine.Label"}}}}};
}

class OfferPopUps : public ::testing::Test {
protected:
    // The fields arrive by value, so adding the type here leaves the caller's object unchanged.
    // The root gets a RectTransform before the pop-up component, and the result is looked up as T,
    // which may be a base class of the type named in the JSON.
    template <class T>
    T* Make(const char* type, Engine::Json fields, Engine::Json children) {
        fields["$type"] = type;
        Engine::Json data = {{"name", "PopUp"}, {"components", {{{"$type", "Engine.RectTransform"}}, fields}}, {"children", children}};
        Engine::GameObject* made = runtime.Instantiate(Engine::Template(data));
        return made->GetComponent<T>();
    }
    // Both button children are made in either case. A false flag only leaves out the reference, so
    // the pop-up then has no button of that kind although a child with that name exists.
    TQ::UI::OfferPopUp* Base(bool approve, bool reject) {
        Engine::Json fields = Engine::Json::object();
        if (approve) fields["approveButton"] = {{"$ref", "PopUp/Approve"}};
        if (reject) fields["rejectButton"] = {{"$ref", "PopUp/Reject"}};
        return Make<TQ::UI::OfferPopUp>("TQ.UI.OfferPopUp", fields, {Button("Approve"), Button("Reject")});
    }
    // No approveButton is given, because this pop-up is accepted through its ads, hard currency
    // and reject buttons. The reward format puts the amount in place of {0}, so "600" becomes
    // "600<sprite=0>".
    OfflineSoftIncomePopUp* Soft() {
        Engine::Json fields = {{"rejectButton", {{"$ref", "PopUp/Reject"}}},
                               {"_adsButton", {{"$ref", "PopUp/Ads"}}},
                               {"_hardCurrencyButton", {{"$ref", "PopUp/Hard"}}},
                               {"_rewardText", {{"$ref", "PopUp/Reward"}}},
                               {"_rewardAwaitTimeText", {{"$ref", "PopUp/Time"}}},
                               {"_adsMultiplicatorText", {{"$ref", "PopUp/AdsX"}}},
                               {"_hardCurrencyMultiplicatorText", {{"$ref", "PopUp/HardX"}}},
                               {"_hardCurrencyMultiplyPriceText", {{"$ref", "PopUp/Price"}}},
                               {"_rewardTextFormat", "{0}<sprite=0>"}};
        return Make<OfflineSoftIncomePopUp>("OfflineSoftIncomePopUp", fields,
                                            {Button("Reject"), Button("Ads"), Button("Hard"), Label("Reward"), Label("Time"),
                                             Label("AdsX"), Label("HardX"), Label("Price")});
    }
    // Reads the label of the pop-up's own child, which keeps the pop-ups of one test apart
    // although all their roots are named "PopUp". The child must exist and carry a label, since
    // neither lookup is checked.
    static std::string Text(Engine::Component* popUp, const char* child) {
        return popUp->gameObject()->FindChild(child)->GetComponent<Engine::Label>()->Text();
    }

    // Each test gets a new runtime with its fixture object, so pop-ups do not carry over from one
    // test to the next.
    Engine::Runtime runtime;
};

TEST_F(OfferPopUps, ForcedPressesRunEveryListenerAndNothingWithoutTheButton) {
    auto* none = Base(false, false);
    int approves = 0, rejects = 0;
    none->SetUpCallbacks([&] { ++approves; }, [&] { ++rejects; });
    // With no button referenced, a forced press has nothing to go through, so the callbacks stay
    // unused even though they were set.
    none->ForceApprove();
    none->ForceReject();
    EXPECT_EQ(approves + rejects, 0);

    auto* both = Base(true, true);
    int other = 0;
    // This listener is put on the button directly and before the callbacks. That it still runs
    // shows two things: a forced press goes through the button's own click event, and
    // SetUpCallbacks adds to the listeners already there instead of replacing them.
    both->ApproveButton()->onClick.Add([&] { ++other; });
    both->SetUpCallbacks([&] { ++approves; }, [&] { ++rejects; });
    both->ForceApprove();
    EXPECT_EQ(other, 1);
    EXPECT_EQ(approves, 1);
    EXPECT_EQ(rejects, 0);
    both->ForceReject();
    EXPECT_EQ(rejects, 1);
}

TEST_F(OfferPopUps, CallbacksSetUpTwiceRunTwicePerPress) {
    auto* popUp = Base(true, true);
    int approves = 0, rejects = 0;
    // Every call adds another pair of listeners, so after two calls one press counts 2. Code that
    // reuses a pop-up must therefore set its callbacks once only.
    for (int i = 0; i < 2; ++i) popUp->SetUpCallbacks([&] { ++approves; }, [&] { ++rejects; });
    popUp->ApproveButton()->Press();
    popUp->RejectButton()->Press();
    EXPECT_EQ(approves, 2);
    EXPECT_EQ(rejects, 2);
}

TEST_F(OfferPopUps, EverySoftIncomeButtonApprovesWithItsRewardTypeAndRejectIsKept) {
    auto* popUp = Soft();
    std::vector<OfflineSoftIncomePopUp::RewardType> approved;
    int rejects = 0;
    // The callback reads the reward type while it runs, so the pop-up must store the type before
    // it calls approve. Storing it afterwards would record the type of the previous press.
    popUp->SetUpCallbacks([&] { approved.push_back(popUp->SelectedRewardType()); }, [&] { ++rejects; });
    using R = OfflineSoftIncomePopUp::RewardType;
    popUp->AdsButton()->Press();
    popUp->HardCurrencyButton()->Press();
    // Pressing reject here also approves, with the Normal type. The reject callback is not run by
    // the press but kept as the close action, which is why the count is still 0 until the test
    // calls that action.
    popUp->RejectButton()->Press();
    EXPECT_EQ(approved, (std::vector<R>{R::Ads, R::HardCurrency, R::Normal}));
    EXPECT_EQ(rejects, 0);
    ASSERT_TRUE(popUp->CloseAction());
    popUp->CloseAction()();
    EXPECT_EQ(rejects, 1);
}

TEST_F(OfferPopUps, SoftIncomeTextsFollowTheirFormats) {
    struct Case {
        int maximum;
        float progress;
        const char* time;
    };
    auto* popUp = Soft();
    // The maximum is in minutes and the progress is the share of it already waited: 720 x 0.25 =
    // 180 minutes, shown as "3H 0M". The text starts at the largest unit that is not zero and
    // keeps the smaller ones even at zero, so 1440 minutes give "1D 0H 0M", while zero minutes
    // give just "0M".
    for (const Case& c : std::vector<Case>{{720, 0.25f, "3H 0M/12H 0M"},
                                           {30, 1.0f, "30M/30M"},
                                           {2880, 0.5f, "1D 0H 0M/2D 0H 0M"},
                                           {120, 0.0f, "0M/2H 0M"},
                                           {90, 1.0f, "1H 30M/1H 30M"},
                                           {1500, 1.0f, "1D 1H 0M/1D 1H 0M"}}) {
        // The same pop-up takes all cases in turn, so each call has to replace the whole text left
        // by the one before.
        popUp->UpdateReward("600", c.progress, c.maximum);
        EXPECT_EQ(Text(popUp, "Time"), c.time) << c.maximum << " " << c.progress;
    }
    EXPECT_EQ(Text(popUp, "Reward"), "600<sprite=0>");
    popUp->Setup(2, 3, 20);
    EXPECT_EQ(Text(popUp, "AdsX"), "x2");
    EXPECT_EQ(Text(popUp, "HardX"), "x3");
    EXPECT_EQ(Text(popUp, "Price"), "20");
}

Engine::Json ImageChild(const char* name) {
    return {{"name", name}, {"components", {{{"$type", "Engine.RectTransform"}}, {{"$type", "Engine.Image"}}}}};
}

TEST_F(OfferPopUps, TheSimplePopUpsWriteTheirValuesStraightIntoTheirWidgets) {
    auto flag = Engine::Sprite::Find("UI/SpriteAtlas:flag");
    auto other = Engine::Sprite::Find("UI/SpriteAtlas:crown");
    auto image = [](Engine::Component* p, const char* child) { return p->gameObject()->FindChild(child)->GetComponent<Engine::Image>(); };

    // The income text arrives complete with its sprite tag and is shown unchanged; no format is
    // applied as in the soft-income pop-up.
    auto* army = Make<TQ::UI::ArmyByADOfferPopUp>("TQ.UI.ArmyByADOfferPopUp", {{"_incomeText", {{"$ref", "PopUp/Text"}}}}, {Label("Text")});
    army->UpdateIncome("400<sprite=30>");
    EXPECT_EQ(Text(army, "Text"), "400<sprite=30>");

    // A second root named "PopUp" now exists in the runtime. Its references must resolve to its
    // own children, otherwise this text would land in the first pop-up's label.
    auto* soft = Make<TQ::UI::SoftByADOfferPopUp>("TQ.UI.SoftByADOfferPopUp", {{"_incomeText", {{"$ref", "PopUp/Text"}}}}, {Label("Text")});
    soft->UpdateIncome("1.5K<sprite=0>");
    EXPECT_EQ(Text(soft, "Text"), "1.5K<sprite=0>");

    auto* inter = Make<TQ::UI::InterOfferPopUp>("TQ.UI.InterOfferPopUp",
                                                {{"_arrowImage", {{"$ref", "PopUp/Arrow"}}}, {"_rewardText", {{"$ref", "PopUp/Text"}}}},
                                                {ImageChild("Arrow"), Label("Text")});
    // The progress, from 0 to 1, is used directly as the fill amount of the arrow image.
    inter->UpdateProgress(0.25f);
    inter->SetReward("90<sprite=0>");
    EXPECT_FLOAT_EQ(image(inter, "Arrow")->FillAmount(), 0.25f);
    EXPECT_EQ(Text(inter, "Text"), "90<sprite=0>");

    auto* lost = Make<TQ::UI::LostRegionOfferPopUp>(
        "TQ.UI.LostRegionOfferPopUp", {{"_flagAttackerImage", {{"$ref", "PopUp/A"}}}, {"_flagDefenderImage", {{"$ref", "PopUp/D"}}}},
        {ImageChild("A"), ImageChild("D")});
    // The first sprite belongs to the attacker's image and the second to the defender's.
    lost->Initialize(flag, other);
    EXPECT_EQ(image(lost, "A")->GetSprite(), flag);
    EXPECT_EQ(image(lost, "D")->GetSprite(), other);

    auto* skin = Make<TQ::UI::SkinOfferPopUp>("TQ.UI.SkinOfferPopUp",
                                              {{"_flagImage", {{"$ref", "PopUp/Flag"}}}, {"_countryText", {{"$ref", "PopUp/Text"}}}},
                                              {ImageChild("Flag"), Label("Text")});
    skin->Initialize(flag, "France");
    EXPECT_EQ(image(skin, "Flag")->GetSprite(), flag);
    EXPECT_EQ(Text(skin, "Text"), "France");

    auto* tutor = Make<TQ::UI::SkipsTutorOfferPopup>("TQ.UI.SkipsTutorOfferPopup", {{"_flagImage", {{"$ref", "PopUp/Flag"}}}}, {ImageChild("Flag")});
    tutor->SetFlag(other);
    EXPECT_EQ(image(tutor, "Flag")->GetSprite(), other);

    // The list holds references to game objects, not to button components, and keeps the order in
    // which they are written: entry 1 is "Two".
    auto* skip = Make<TQ::UI::SkipOfferPopUp>("TQ.UI.SkipOfferPopUp", {{"_buttons", {{{"$ref", "PopUp/One"}}, {{"$ref", "PopUp/Two"}}}}},
                                              {Button("One"), Button("Two")});
    ASSERT_EQ(skip->Buttons().size(), 2u);
    EXPECT_EQ(skip->Buttons()[1], skip->gameObject()->FindChild("Two"));

    // These two types are looked up through the base class and created without fields or children,
    // so a pop-up must accept having no buttons at all.
    for (const char* type : {"TQ.UI.NoAdsOfferPopUp", "TQ.UI.SaveResetOfferPopUp"})
        EXPECT_NE(Make<TQ::UI::OfferPopUp>(type, Engine::Json::object(), Engine::Json::array()), nullptr) << type;
}

TEST_F(OfferPopUps, TheRateUsFaceFollowsTheSliderAndBothCloseButtonsReject) {
    Engine::Json fields = {{"approveButton", {{"$ref", "PopUp/Rate"}}}, {"rejectButton", {{"$ref", "PopUp/Close"}}},
                           {"secondRejectButton", {{"$ref", "PopUp/Later"}}}, {"slider", {{"$ref", "PopUp/Slider"}}},
                           {"animator", {{"$ref", "PopUp/Face"}}}, {"mainpanel", {{"$ref", "PopUp/Main"}}}, {"whypanel", {{"$ref", "PopUp/Why"}}}};
    Engine::Json slider = {{"name", "Slider"},
                           {"components", {{{"$type", "Engine.RectTransform"}}, {{"$type", "Engine.Slider"}, {"_minValue", 0}, {"_maxValue", 5}}}}};
    Engine::Json face = {{"name", "Face"}, {"components", {{{"$type", "Engine.RectTransform"}}, {{"$type", "Engine.Animator"}}}}};
    Engine::Json main = {{"name", "Main"}, {"components", {{{"$type", "Engine.RectTransform"}}}}};
    // This panel starts switched off so that the change to mail mode can be seen on both panels.
    Engine::Json why = {{"name", "Why"}, {"active", false}, {"components", {{{"$type", "Engine.RectTransform"}}}}};
    auto* popUp = Make<RateUsOfferPopUp>("RateUsOfferPopUp", fields, {Button("Rate"), Button("Close"), Button("Later"), slider, face, main, why});
    auto* s = popUp->gameObject()->FindChild("Slider")->GetComponent<Engine::Slider>();
    auto* a = popUp->gameObject()->FindChild("Face")->GetComponent<Engine::Animator>();
    // A rating of 0 is raised to 1, and the raised value goes to the slider as well as to the
    // animator, so the two cannot disagree.
    popUp->ChangeEmo(0);
    EXPECT_FLOAT_EQ(s->Value(), 1);
    EXPECT_EQ(a->GetInteger("emo"), 1);
    // Only the slider is moved here, so the pop-up has to follow its changes by itself. The value
    // is cut down, not rounded: 3.7 gives 3 where rounding would give 4.
    s->SetValue(3.7f);
    EXPECT_EQ(a->GetInteger("emo"), 3);
    EXPECT_EQ(popUp->SliderValue(), 3);

    int rejects = 0;
    // One reject callback serves both close buttons, so one press of each makes 2.
    popUp->SetUpCallbacks([] {}, [&] { ++rejects; });
    popUp->gameObject()->FindChild("Close")->GetComponent<Engine::Button>()->Press();
    popUp->gameObject()->FindChild("Later")->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(rejects, 2);
    popUp->MailMode();
    EXPECT_FALSE(popUp->gameObject()->FindChild("Main")->ActiveSelf());
    EXPECT_TRUE(popUp->gameObject()->FindChild("Why")->ActiveSelf());
}

}  // namespace
