// Screenshot mode of the offer pop-ups: "soft_income" (three hours away at 10 coins a
// second: 600 coins, the full wait, the hard-currency choice affordable); "chain_offer" (the
// scene's chain of six, the first available) and "rewards_chain" (the scene's
// chain, two links claimed); "quiz_start", "quiz_question" (a question 12 s into the 40 s of
// level 1, two hearts left) and "quiz_win"; "rate_us" (the rating at two) and "settings" (the
// settings panel, beside the offers for want of a screen file of its own). It hides the
// country selection of a first start.
#include "engine/core/Registration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "framework/UI/Settings/SettingsPanel.h"
#include "framework/UI/Base/UIContainer.h"
#include "gameplay/Services/ScreensServices.h"
#include "screens/Offers/ChainOfferPopUp.h"
#include "screens/Offers/FlagQuizPopUp.h"
#include "screens/Offers/OfferPopUp.h"
#include "screens/Offers/OfflineIncomePopUp.h"
#include "screens/Offers/OfflineSoftIncomePopUp.h"
#include "screens/Offers/RateUsOfferPopUp.h"
#include "screens/Offers/RewardsChainPopUp.h"
#include "screens/ScreenshotMode/ScreenshotMode.h"
#include "engine/ui/Sprite.h"

namespace TQ::UI {

namespace {

void OfflineSoftIncome(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* popUp = scene.container.gameObject()->GetComponentInChildren<OfflineSoftIncomePopUp>(true);
    if (!popUp) return;
    popUp->Setup(2, 3, 20);
    popUp->UpdateReward("600", 1.0f, 120);
    popUp->SetHardButtonInteractable(true);
    popUp->gameObject()->SetActive(true);
}

void RestoreArmy(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* popUp = scene.container.gameObject()->GetComponentInChildren<ArmyByADOfferPopUp>(true);
    if (!popUp) return;
    popUp->UpdateIncome("400<sprite=30>");
    popUp->gameObject()->SetActive(true);
}

void OfflineEntries(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* popUp = scene.container.gameObject()->GetComponentInChildren<OfflineIncomePopUp>(true);
    if (!popUp) return;
    const float fills[] = {1.0f, 0.5f, 0.0f};
    const float minutes[] = {60, 240, 480};
    for (size_t i = 0; i < popUp->Entries().size() && i < 3; ++i) {
        const float fill = fills[i];
        popUp->Entries()[i]->SetProgressCallback([fill] { return fill; }, minutes[i]);
    }
    popUp->UpdateClaimAllButton();
    popUp->gameObject()->SetActive(true);
}

// A pop-up the scene does not hold, made here from its template.
template <class T>
T* MakePopUp(ScreenshotMode::Scene& scene, const char* path) {
    auto source = Engine::Template::Load(path);
    if (!source) return nullptr;
    Engine::GameObject* made = scene.container.runtime().Instantiate(*source, scene.container.gameObject());
    return made ? made->GetComponent<T>() : nullptr;
}

void ChainOffer(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    // The scene's chain offer made its pop-up from the shipped chain; its HUD button's press
    // reads the store's prices as an opening does.
    if (auto* open = scene.runtime.Find("UI/Content/ChainOfferButton", true))
        if (auto* button = open->GetComponent<Engine::Button>()) button->onClick.Invoke();
    auto* popUp = scene.container.gameObject()->GetComponentInChildren<ChainOfferPopUp>(true);
    if (!popUp || popUp->ViewsInUse() == 0) {
        popUp = MakePopUp<ChainOfferPopUp>(scene, "UI/Offers/ChainOfferPopUp");
        if (!popUp) return;
        for (int i = 0; i < 6; ++i) {
            auto* link = popUp->AddNewOffer();
            if (!link) return;
            link->SetRewardText(i % 2 ? "50<sprite=1>+5<sprite=2>" : "100<sprite=0>+5<sprite=1>");
            link->SetClaimButtonStyle(i % 2 == 1, i % 2 ? "$1.99 USD" : "Free");
            link->SetStatus(i == 0 ? 1 : 0);
        }
    }
    popUp->gameObject()->SetActive(true);
}

// The save-reset and the big-spend offers' pop-ups of the scene's offer host.
void SaveResetOfferShot(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* popUp = scene.container.gameObject()->GetComponentInChildren<SaveResetOfferPopUp>(true);
    if (!popUp) popUp = MakePopUp<SaveResetOfferPopUp>(scene, "UI/Offers/SaveResetOfferPopUp");
    if (popUp) popUp->gameObject()->SetActive(true);
}

void SoftByAdOfferShot(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* popUp = scene.container.gameObject()->GetComponentInChildren<SoftByADOfferPopUp>(true);
    if (!popUp) popUp = MakePopUp<SoftByADOfferPopUp>(scene, "UI/Offers/SoftByADOfferPopUp");
    if (!popUp) return;
    popUp->UpdateIncome("15<sprite=0>");
    popUp->gameObject()->SetActive(true);
}

// The scene's chain at an income of 10 a second, two links claimed.
void RewardsChain(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* popUp = scene.container.gameObject()->GetComponentInChildren<RewardsChainPopUp>(true);
    if (!popUp) return;
    const char* texts[] = {"600<sprite=0>\n", "1<sprite=2>\n", "1200<sprite=0>\n", "5<sprite=1>\n", "3000<sprite=0>\n+5<sprite=1>\n"};
    for (int i = 0; i < int(popUp->Links().size()) && i < 5; ++i) {
        popUp->UpdateReward(i, texts[i]);
        popUp->Links()[size_t(i)]->SetStatus(i < 2 ? 2 : i == 2 ? 1 : 0);
    }
    popUp->gameObject()->SetActive(true);
}

// The rate-us pop-up (no offer yet) with the slider at two: the sad face.
void RateUs(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* popUp = MakePopUp<RateUsOfferPopUp>(scene, "UI/Offers/RateUsOfferPopUp");
    if (!popUp) return;
    popUp->gameObject()->SetActive(true);
    if (auto* slider = popUp->gameObject()->FindChild("Window/Main/Slider"))
        if (auto* s = slider->GetComponent<Engine::Slider>()) s->SetValue(2);
}

// The settings panel, open.
void Settings(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    if (auto* panel = scene.container.gameObject()->GetComponentInChildren<SettingsPanel>(true)) panel->gameObject()->SetActive(true);
}

FlagQuizPopUp* QuizPopUp(ScreenshotMode::Scene& scene) {
    ScreenshotMode::HideCountryChoice(scene);
    auto* popUp = scene.container.gameObject()->GetComponentInChildren<FlagQuizPopUp>(true);
    if (popUp) popUp->gameObject()->SetActive(true);
    return popUp;
}

void QuizStart(ScreenshotMode::Scene& scene) {
    auto* popUp = QuizPopUp(scene);
    if (!popUp) return;
    popUp->SetHeader(3, 1);
    popUp->SetStartScreen("150", "4/5", "07H", false, true);
}

void QuizQuestion(ScreenshotMode::Scene& scene) {
    auto* popUp = QuizPopUp(scene);
    if (!popUp) return;
    popUp->SetHeader(2, 1);
    std::vector<Engine::SpritePtr> flags;
    for (const char* code : {"US", "GB", "CA", "AU"}) flags.push_back(Engine::Sprite::Find(std::string("Planets/Earth/Flags/") + code + ".png"));
    Engine::WeakRef<FlagQuizPopUp> view(popUp);
    popUp->SetQuizScreen("3/5", flags, "Canada", [view] {
        if (auto* p = view.Get()) p->StartTimer(28, 40);
    });
}

void QuizWin(ScreenshotMode::Scene& scene) {
    auto* popUp = QuizPopUp(scene);
    if (!popUp) return;
    popUp->SetHeader(1, 2);
    popUp->SetWinScreen("150");
}

ENGINE_REGISTER(ScreenshotMode::Registrar("chain_offer", ChainOffer));
ENGINE_REGISTER(ScreenshotMode::Registrar("quiz_question", QuizQuestion));
ENGINE_REGISTER(ScreenshotMode::Registrar("quiz_start", QuizStart));
ENGINE_REGISTER(ScreenshotMode::Registrar("quiz_win", QuizWin));
ENGINE_REGISTER(ScreenshotMode::Registrar("rate_us", RateUs));
ENGINE_REGISTER(ScreenshotMode::Registrar("rewards_chain", RewardsChain));
ENGINE_REGISTER(ScreenshotMode::Registrar("settings", Settings));
ENGINE_REGISTER(ScreenshotMode::Registrar("soft_income", OfflineSoftIncome));
ENGINE_REGISTER(ScreenshotMode::Registrar("offline_entries", OfflineEntries));
ENGINE_REGISTER(ScreenshotMode::Registrar("restore_army", RestoreArmy));
ENGINE_REGISTER(ScreenshotMode::Registrar("save_reset_offer", SaveResetOfferShot));
ENGINE_REGISTER(ScreenshotMode::Registrar("soft_by_ad_offer", SoftByAdOfferShot));

}  // namespace

}  // namespace TQ::UI
