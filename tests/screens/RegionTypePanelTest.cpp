// The region type panel and its cards, from the shipped template.
#include "EconomyPanelsFixture.h"
#include "support/TempDir.h"
#include "gameplay/Services/IRegionTypePanel.h"
#include "screens/RegionType/RegionTypePanel.h"
#include "screens/RegionType/RegionTypePanelElement.h"

using namespace EconomyScreensTest;
using TQ::Gameplay::Services::RegionTypeData;
using TQ::UI::RegionTypePanel;
using TQ::UI::RegionTypePanelElement;

namespace {

// Checks how the panel fills its cards, wires their clicks and announces itself. OpenPanel loads
// the template as data, can add a third card to it, finds the panel through the container and
// records its menu events. A test then adds its listeners and calls Show, which fills one card per
// entry. The first Show also wires the cards it fills, while later ones just refill them, so
// listeners have to be added before the first. Clicks through the driver end up in the list of
// chosen types.
class TypePanel : public EconomyPanelsFixture {
protected:
    // The shipped panel, with a third card copied from the second when asked.
    void OpenPanel(int cards = 2) {
        Engine::Json data = Shipped("UI/Panels/RegionTypePanel");
        if (cards == 3) {
            // Takes a full copy of the second card, so the edits below leave the original alone.
            // The indices rely on the template's layout: the root's second child holds the cards,
            // and its third component holds the list of elements.
            Engine::Json third = data["children"][1]["children"][1];
            third["name"] = "Third";
            for (auto& component : third["components"])
                for (const char* field : {"_regionsCountText", "_availableBuildingsText"})
                    if (component.contains(field)) {
                        // The copied references still lead to the second card's labels, so the
                        // third would write over them. Only the last part of the path is kept: one
                        // ending in "/Count" becomes "RegionTypePanel/Cards/Third/Count".
                        std::string path = component[field]["$ref"];
                        component[field]["$ref"] = "RegionTypePanel/Cards/Third" + path.substr(path.rfind('/'));
                    }
            data["children"][1]["children"].push_back(third);
            // The object alone is not enough: the panel works through its list of elements, so the
            // new card has to be entered there too.
            data["components"][2]["_elements"].push_back({{"$ref", "RegionTypePanel/Cards/Third"}});
        }
        Open({data});
        panel = container->GetElementByType<RegionTypePanel>();
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(container->GetElementByType<TQ::Gameplay::Services::IRegionTypePanel>(), panel);
        // Attached before any Show, so the very first opening is recorded as well.
        panel->OnMenuActive += [this](const std::string& key, bool shown, TQ::UI::UIPanel*) {
            events.push_back(key + (shown ? " shown" : " hidden"));
        };
    }
    static std::vector<RegionTypeData> Entries(int n) {
        std::vector<RegionTypeData> out{{"EconomicRegionType", "<sprite=36><sprite=37>", 2}, {"FactoryRegionType", "<sprite=39>", 1},
                                        {"ThirdType", "<sprite=40>", 0}};
        // Cuts the list to its first n entries. n should be at most 3, since a larger value would
        // add blank entries.
        out.resize(n);
        return out;
    }

    RegionTypePanel* panel = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> chosen;
};

}  // namespace

TEST(RegionTypePanelElement, TheCountLineHoldsTheCountBothPlanetIconsAndTheOwnedText) {
    EXPECT_EQ(RegionTypePanelElement::CountText(3, "<sprite=4>", "[Owened]"), "<color=#313642>3<sprite=4></color><sprite=4> [Owened]");
    // The "*" shows which part comes from the argument: the icon inside the colour tag is fixed,
    // and the one after it is the caller's.
    EXPECT_EQ(RegionTypePanelElement::CountText(0, "*", "owned"), "<color=#313642>0<sprite=4></color>* owned");
}

TEST_F(TypePanel, ACardShowsItsBuildingsAndCountWithTheOwnedKeyWhenTheTableLacksIt) {
    OpenPanel();
    // No string tables from here on: the look-up falls back to the key.
    TestSupport::TempDir empty("orb-no-tables");
    // Done after OpenPanel, which still needs the shipped template. With the tables gone the key
    // itself is shown, so its spelling "[Owened]" is part of the expected text.
    Engine::Assets::SetRoot(empty.Path());
    Engine::Localization::Reset();
    panel->Show({{"EconomicRegionType", "<sprite=36>", 3}});
    EXPECT_EQ(Text("RegionTypePanel/Cards/Economic/Buildings"), "<sprite=36>");
    driver->PumpFrames(1);
    EXPECT_EQ(Text("RegionTypePanel/Cards/Economic/Count"), "<color=#313642>3<sprite=4></color><sprite=4> [Owened]");
}

TEST_F(TypePanel, TheCountLineIsLocalized) {
    OpenPanel();
    panel->Show(Entries(2));
    driver->PumpFrames(1);
    // The same line as with the bare key, but here the table turns the key into "owned".
    EXPECT_EQ(Text("RegionTypePanel/Cards/Economic/Count"), "<color=#313642>2<sprite=4></color><sprite=4> owned");
    EXPECT_EQ(Text("RegionTypePanel/Cards/Factory/Count"), "<color=#313642>1<sprite=4></color><sprite=4> owned");
    EXPECT_EQ(Text("RegionTypePanel/Cards/Economic/Title"), "Economy");
    EXPECT_EQ(Text("RegionTypePanel/Cards/Factory/Title"), "Factory");
}

TEST_F(TypePanel, ACardClickRaisesTheTypeOfItsEntryToTheListenersOfTheFirstShow) {
    OpenPanel();
    // Added before the first Show, because that is when the cards take over the listeners.
    panel->OnTypeSelected() += [this](const std::string& type) { chosen.push_back(type); };
    panel->Show(Entries(2));
    // Added after the first Show: the cards never call it.
    panel->OnTypeSelected() += [this](const std::string& type) { chosen.push_back("late " + type); };
    EXPECT_TRUE(Click("RegionTypePanel/Cards/Factory"));
    EXPECT_TRUE(Click("RegionTypePanel/Cards/Economic"));
    EXPECT_EQ(chosen, (std::vector<std::string>{"FactoryRegionType", "EconomicRegionType"}));
    // A second Show refills but does not wire again.
    panel->Show(Entries(2));
    Click("RegionTypePanel/Cards/Factory");
    // One more call and not two or more: the second Show added no further listener to the card,
    // and the late one is still not called.
    EXPECT_EQ(chosen.size(), 3u);
}

TEST_F(TypePanel, AFirstShowWithTwoEntriesLeavesALaterThirdCardUnwired) {
    OpenPanel(3);
    ASSERT_EQ(panel->ElementCount(), 3u);
    panel->OnTypeSelected() += [this](const std::string& type) { chosen.push_back(type); };
    // The panel has three cards but gets two entries, and only cards with an entry are wired.
    panel->Show(Entries(2));
    EXPECT_TRUE(panel->Element(0)->IsInitialized());
    EXPECT_TRUE(panel->Element(1)->IsInitialized());
    EXPECT_FALSE(panel->Element(2)->IsInitialized());
    // The third card now gets its texts, but wiring belongs to the first Show, so it stays without
    // a click handler.
    panel->Show(Entries(3));
    driver->PumpFrames(1);
    EXPECT_EQ(Text("RegionTypePanel/Cards/Third/Buildings"), "<sprite=40>");
    EXPECT_EQ(Text("RegionTypePanel/Cards/Third/Count"), "<color=#313642>0<sprite=4></color><sprite=4> owned");
    EXPECT_FALSE(panel->Element(2)->IsInitialized());
    Click("RegionTypePanel/Cards/Third");
    EXPECT_TRUE(chosen.empty());
}

TEST_F(TypePanel, ShowAnnouncesTheOpeningTwiceAndHideOnce) {
    OpenPanel();
    EXPECT_FALSE(Active("RegionTypePanel"));
    // One of the two announcements comes from the object being switched on, as the end of this
    // test shows with SetActive alone; the other comes from Show itself.
    panel->Show(Entries(2));
    EXPECT_TRUE(Active("RegionTypePanel"));
    panel->Hide();
    EXPECT_FALSE(Active("RegionTypePanel"));
    EXPECT_EQ(events, (std::vector<std::string>{"region_type_select_panel shown", "region_type_select_panel shown",
                                                "region_type_select_panel hidden"}));
    // Switched on from elsewhere, it still announces itself.
    events.clear();
    Object("RegionTypePanel")->SetActive(true);
    EXPECT_EQ(events, std::vector<std::string>{"region_type_select_panel shown"});
}
