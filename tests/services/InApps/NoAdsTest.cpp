// The ad-free product: owned once bought (store or web flow), remembered by the store and the
// save store at the next start, raised once; the content rectangle keeps room for the banner
// above the safe area until then.
#include "PurchaseFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "services/SDK/NoADSIAP.h"
#include "services/Vostrand/PayDesk.h"

using namespace PurchaseTest;

namespace {

// Checks how the ad-free state is reached, announced and remembered. A purchase result for the
// ad-free sku, from the store or from the web flow, makes the front report the ads as removed and
// raise its event, which the fixture counts. Drop followed by a new start shows which side still
// knows: the store for its own purchases, the save store for those paid on the web. The content
// rectangle listens to the same state and gives the banner's room back.
class NoAdsTest : public PurchaseFixture {
protected:
    void SetUp() override {
        PurchaseFixture::SetUp();
        // Added before any start, because a removal remembered from an earlier start is raised
        // again during the next one and has to be counted too.
        removedListener = PurchaseManager::e_onAdsRemoved.Add([this] { ++removed; });
    }
    void TearDown() override {
        // The event is static and outlives the test; a listener left behind would write into a
        // destroyed fixture.
        PurchaseManager::e_onAdsRemoved.Remove(removedListener);
        PurchaseFixture::TearDown();
    }
    // As the scene does: the front keeps the removal in the save store.
    void StartKept(Engine::StoreScript script = {}) {
        Start(std::move(script));
        // Start made a front without a save store. It is destroyed first, since assigning a new
        // one directly would build the second while the first still existed and listened.
        manager.reset();
        manager = std::make_unique<PurchaseManager>();
        manager->Start(saves.get());
    }
    int removed = 0;
    Engine::ListenerId removedListener = 0;
};

TEST_F(NoAdsTest, BuyingTheAdFreeProductRemovesAdsOnceAndOnlyIt) {
    Start({true, {}, {Engine::StoreOutcome::Buy, Engine::StoreOutcome::Buy}});
    ASSERT_TRUE(purchaser->IsInitialized());
    EXPECT_FALSE(PurchaseManager::AdsRemoved());
    ASSERT_TRUE(PurchaseManager::BuyProduct("tq.skips_pack_1"));
    Frame();
    EXPECT_FALSE(PurchaseManager::AdsRemoved());
    EXPECT_EQ(removed, 0);
    // Bought on the purchaser itself, past the front, which still has to learn of it from the
    // result.
    ASSERT_TRUE(purchaser->BuyProductInner("tq.noads"));
    Frame();
    EXPECT_TRUE(PurchaseManager::AdsRemoved());
    EXPECT_EQ(removed, 1);
}

TEST_F(NoAdsTest, AFailedPurchaseOfTheAdFreeProductKeepsTheAds) {
    Start({true, {}, {Engine::StoreOutcome::Cancel}});
    ASSERT_TRUE(purchaser->BuyProductInner("tq.noads"));
    Frame();
    EXPECT_EQ(results, (std::vector<std::pair<std::string, bool>>{{"tq.noads", false}}));
    EXPECT_FALSE(PurchaseManager::AdsRemoved());
    EXPECT_EQ(removed, 0);
}

TEST_F(NoAdsTest, TheStoreRemembersTheOwnedProductAtTheNextStart) {
    Start({true, {}, {Engine::StoreOutcome::Buy}});
    ASSERT_TRUE(purchaser->BuyProductInner("tq.noads"));
    Frame();
    ASSERT_TRUE(PurchaseManager::AdsRemoved());
    Drop();
    EXPECT_FALSE(PurchaseManager::AdsRemoved());  // no front, no answer
    Start();
    EXPECT_TRUE(PurchaseManager::AdsRemoved());
    EXPECT_EQ(removed, 2);  // once per start
}

TEST_F(NoAdsTest, AWebPaidRemovalIsKeptInTheSaveStore) {
    StartKept();
    // The web flow's result is raised by hand; the local store sees no purchase, so it has nothing
    // to remember.
    Vostrand::PayDesk::e_onPurchaseResult.Invoke("tq.noads", true);
    ASSERT_TRUE(PurchaseManager::AdsRemoved());
    // Drop flushes nothing, so the removal is written out here before the program ends.
    saves->SaveCacheToDisk();
    Drop();
    // The store does not own a product paid on the web; the save store does.
    StartKept();
    EXPECT_FALSE(store->Owns("tq.noads"));
    EXPECT_TRUE(PurchaseManager::AdsRemoved());
}

TEST_F(NoAdsTest, AWebPaidRemovalOutlivesASaveReset) {
    StartKept();
    Vostrand::PayDesk::e_onPurchaseResult.Invoke("tq.noads", true);
    ASSERT_TRUE(PurchaseManager::AdsRemoved());
    saves->Save<std::string>("Progress", "level 9");
    // No explicit write to disk follows, yet the removal has to be found after Drop, while
    // ordinary progress is gone.
    saves->DeleteAllButKept();
    EXPECT_EQ(saves->Load<std::string>("Progress", "none"), "none");
    Drop();
    StartKept();
    EXPECT_TRUE(PurchaseManager::AdsRemoved());
}

TEST_F(NoAdsTest, TheContentLeavesRoomForTheBannerUntilAdsAreRemoved) {
    Engine::UIScreen::SetSize(glm::vec2(1080, 1920));
    Engine::UIScreen::SetSafeArea(glm::vec4(0, 96, 1080, 1800));
    Engine::Runtime runtime;
    auto* object = runtime.CreateObject("Main");
    auto* rect = object->AddComponent<Engine::RectTransform>();
    // Values other than zero, so that the checks below prove that Setup resets position and size.
    rect->SetAnchoredPosition({5, 7});
    rect->SetSizeDelta({-20, -30});
    Start({true, {}, {Engine::StoreOutcome::Buy}});
    TQ::SDK::NoADSIAP room;
    // The banner takes 192 / 1920 = 0.1 of the height and the safe area starts at 96 / 1920 =
    // 0.05, so the lower anchor becomes 0.15.
    room.Setup(rect, 192);
    EXPECT_FLOAT_EQ(room.BannerOffset(), 0.1f);
    EXPECT_FLOAT_EQ(rect->AnchorMin().x, 0);
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 0.05f + 0.1f);
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(rect->SizeDelta(), glm::vec2(0, 0));
    ASSERT_TRUE(purchaser->BuyProductInner("tq.noads"));
    Frame();
    // Setup is not called again: the removal alone brings the anchor down to the safe area's 0.05.
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 0.05f);
    Engine::UIScreen::Reset();
}

}  // namespace
