// Region and country outlines on the unit-test planet, with outline points laid by hand as
// unit squares so the shared borders are known.
#include <set>

#include "BordersFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "presentation/Planet/OutlineHandler.h"
#include "presentation/Planet/OutlineView.h"
#include "world/Countries/Country.h"
#include "world/Countries/Region.h"

using namespace BordersTest;

namespace {

// A unit square with its lower-left corner at (x, y), on the plane z = 10.
std::vector<glm::vec3> Square(float x, float y) {
    // The corners run round the square and the first is not repeated at the end, since the strips
    // close themselves.
    return {{x, y, 10}, {x + 1, y, 10}, {x + 1, y + 1, 10}, {x, y + 1, 10}};
}

using Segment = std::pair<glm::ivec2, glm::ivec2>;

// The closed strip's segments as unordered integer pairs.
std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> Segments(const Engine::LineRenderer& line) {
    // Makes strips comparable wherever they start and whichever way they run. Positions are
    // rounded to whole x and y and z is dropped, which suits the flat squares used here.
    std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> out;
    const auto& p = line.Positions();
    for (size_t i = 0; i < p.size(); ++i) {
        // The modulo joins the last point to the first, so the closing segment is included.
        glm::ivec2 a(glm::round(glm::vec2(p[i]))), b(glm::round(glm::vec2(p[(i + 1) % p.size()])));
        auto pa = std::make_pair(a.x, a.y), pb = std::make_pair(b.x, b.y);
        // The smaller end goes first: (1,1) to (1,0) and (1,0) to (1,1) both become (1,0), (1,1).
        // A segment drawn twice collapses into one entry, which shows up as a set smaller than the
        // number of points.
        out.insert(pa < pb ? std::make_pair(pa, pb) : std::make_pair(pb, pa));
    }
    return out;
}

// Fixture for the outline tests. The lookups Region and Country hide the classes of the same names
// inside it, so a test that creates such an object has to write ::Region or ::Country.
class Outlines : public BordersFixture {
protected:
    void BuildOutlines(bool filtered = true) {
        Build(nullptr, [&] {
            outlines = planet->Add(std::make_shared<OutlineHandler>());
            auto v = std::make_shared<OutlineView>();
            v->SetHasFilteredOutline(filtered);
            // Country strips belong to the first list and region strips to the second, so no band
            // shows both kinds.
            v->SetLodLevels({"Countries"}, {"Regions", "Close"});
            view = planet->Add(v);
        });
        // Starts with nothing explored, so a country's strip is made just from the regions a test
        // lays down itself.
        for (const auto& c : handler->Countries())
            for (const auto& r : c->Regions()) r->SetExplored(false);
    }
    std::shared_ptr<IRegion> Region(const std::string& key) const {
        for (const auto& c : handler->Countries())
            for (const auto& r : c->Regions())
                if (r->Key() == key) return r;
        return nullptr;
    }
    std::shared_ptr<ICountry> Country(const std::string& key) const {
        for (const auto& c : handler->Countries())
            if (c->Key() == key) return c;
        return nullptr;
    }
    // The points are set before the explored flag, so whatever reacts to the flag already finds
    // the new outline.
    void Lay(const std::string& region, std::vector<glm::vec3> points, bool explored = true) {
        auto r = Region(region);
        r->SetOutlineVertices(std::move(points));
        r->SetExplored(explored);
    }
    // Skips entries whose strip object is gone. The tests compare the result with sorted lists, so
    // they count on the outlines being held in key order.
    std::vector<std::string> CountryKeys() const {
        std::vector<std::string> keys;
        for (const auto& [k, strip] : outlines->CountryOutlines())
            if (strip.Get()) keys.push_back(k);
        return keys;
    }
    // The key is the country's key, an underscore and a number from 0, such as "AA_0". The answer
    // is null both for a missing entry and for a strip that has been destroyed.
    Engine::LineRenderer* Strip(const std::string& key) const {
        auto it = outlines->CountryOutlines().find(key);
        return it == outlines->CountryOutlines().end() ? nullptr : it->second.Get();
    }
    Engine::LineRenderer* RegionStrip(const std::string& key) const {
        auto it = outlines->RegionOutlines().find(key);
        return it == outlines->RegionOutlines().end() ? nullptr : it->second.Get();
    }

    OutlineHandler* outlines = nullptr;
    OutlineView* view = nullptr;
};

TEST_F(Outlines, EveryRegionGetsAThinDarkClosedStripUnderOutlines) {
    BuildOutlines();
    EXPECT_EQ(outlines->RegionOutlines().size(), 6u);
    auto* parent = planetObject->FindChild("Outlines");
    ASSERT_NE(parent, nullptr);
    auto* strip = RegionStrip("BB-2");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->gameObject()->Parent(), parent);
    EXPECT_TRUE(strip->Loop());
    // The points are in the parent's space, so scaling "Outlines" lifts the strips with it.
    EXPECT_FALSE(strip->UseWorldSpace());
    EXPECT_EQ(strip->StartColor(), glm::vec4(0, 0, 0, 0.5f));
    EXPECT_EQ(strip->Positions(), Region("BB-2")->OutlineVertices());
    EXPECT_EQ(strip->SortingOrder(), 0);
}

TEST_F(Outlines, AdjacentExploredRegionsMakeOneStripWithoutTheSharedSegment) {
    BuildOutlines();
    Lay("AA-1", Square(0, 0));
    Lay("AA-2", Square(1, 0));
    outlines->CreateOutlineFor(Country("AA"), true);
    ASSERT_EQ(CountryKeys(), std::vector<std::string>{"AA_0"});
    auto* strip = Strip("AA_0");
    // The two squares have eight corners, of which (1,0) and (1,1) occur twice, leaving six. Of
    // the eight sides the shared one drops out of both squares, which leaves six segments as well.
    EXPECT_EQ(strip->PositionCount(), 6u);
    auto segments = Segments(*strip);
    EXPECT_EQ(segments.size(), 6u);
    EXPECT_FALSE(segments.count({{1, 0}, {1, 1}})) << "the shared border is drawn";
    EXPECT_TRUE(segments.count({{0, 0}, {0, 1}}));
    EXPECT_TRUE(segments.count({{2, 0}, {2, 1}}));
    EXPECT_EQ(strip->StartColor(), Country("AA")->Color());
    EXPECT_EQ(strip->SortingOrder(), 1) << "country strips draw over region strips";
}

TEST_F(Outlines, RegionsApartMakeTwoStripsAndUnexploredOnesNone) {
    BuildOutlines();
    Lay("AA-1", Square(0, 0));
    // At x = 5 the second square shares no point with the first, so each piece gets a strip of its
    // own, numbered from 0.
    Lay("AA-2", Square(5, 0));
    outlines->CreateOutlineFor(Country("AA"), true);
    EXPECT_EQ(CountryKeys(), (std::vector<std::string>{"AA_0", "AA_1"}));

    // Nothing explored any more: the old strips go.
    Region("AA-1")->SetExplored(false);
    Region("AA-2")->SetExplored(false);
    outlines->CreateOutlineFor(Country("AA"), true);
    // Steps one frame so that strips marked for destruction are really gone before the table and
    // the object tree are checked.
    runtime.Step(0.0f);
    EXPECT_TRUE(CountryKeys().empty());
    EXPECT_EQ(planetObject->FindChild("Outlines/AA_0"), nullptr);
}

TEST_F(Outlines, ARebuildKeepsTheStripsOfOtherCountriesAlsoUnderALongerKey) {
    BuildOutlines();
    Lay("AA-1", Square(0, 0));
    Lay("BB-1", Square(5, 0));
    outlines->CreateOutlineFor(Country("AA"), true);
    outlines->CreateOutlineFor(Country("BB"), true);
    // A country whose key starts with "AA_".
    auto longer = std::make_shared<::Country>("Longer", "AA_1", nullptr);
    auto region = std::make_shared<::Region>("X-1");
    region->SetOutlineVertices(Square(9, 0));
    region->SetExplored(true);
    longer->AddRegion(region);
    outlines->CreateOutlineFor(longer, true);
    EXPECT_EQ(CountryKeys(), (std::vector<std::string>{"AA_0", "AA_1_0", "BB_0"}));

    // With AA still explored the rebuild replaces AA_0 and the list stays the same. Once AA-1 is
    // unexplored, the same call may take away AA_0 and nothing else.
    outlines->CreateOutlineFor(Country("AA"), true);
    EXPECT_EQ(CountryKeys(), (std::vector<std::string>{"AA_0", "AA_1_0", "BB_0"}));
    Region("AA-1")->SetExplored(false);
    outlines->CreateOutlineFor(Country("AA"), true);
    EXPECT_EQ(CountryKeys(), (std::vector<std::string>{"AA_1_0", "BB_0"}));
}

TEST_F(Outlines, ADeadEndJumpsOnlyWithinTheLengthThreshold) {
    // Two squares touching at one corner: the walk dead-ends at (0, 0) with (1, 2) left,
    // 5 away squared.
    struct Case {
        float threshold;
        size_t points;
    };
    BuildOutlines();
    Lay("AA-1", Square(0, 0));
    Lay("AA-2", Square(1, 1));
    // The squares have seven distinct corners. The threshold is compared with the squared distance
    // and includes its own value, so 10 and 5 both allow the jump and give seven points. At 4 the
    // walk ends with four points, and the rest makes no second strip.
    for (Case c : {Case{10.0f, 7u}, Case{5.0f, 7u}, Case{4.0f, 4u}}) {
        SCOPED_TRACE(c.threshold);
        outlines->SetLengthThreshold(c.threshold);
        outlines->CreateOutlineFor(Country("AA"), true);
        ASSERT_EQ(CountryKeys(), std::vector<std::string>{"AA_0"});
        EXPECT_EQ(Strip("AA_0")->PositionCount(), c.points);
    }
}

TEST_F(Outlines, TerritoryChangesRebuildTheCountry) {
    BuildOutlines();
    Lay("AA-1", Square(0, 0));
    Lay("AA-2", Square(1, 0));
    // Raises the event without calling CreateOutlineFor, so the strip can appear just because the
    // handler listens.
    handler->OnRegionTerritoryChanged.Invoke(Country("AA"), Region("AA-1"));
    EXPECT_EQ(CountryKeys(), std::vector<std::string>{"AA_0"});
}

TEST_F(Outlines, BandsShowEachKindAndTheFieldOfViewSetsWidthAndLift) {
    BuildOutlines();
    Lay("AA-1", Square(0, 0));
    outlines->CreateOutlineFor(Country("AA"), true);
    view->CameraStateChanged("Regions");
    EXPECT_TRUE(RegionStrip("AA-1")->gameObject()->ActiveSelf());
    EXPECT_FALSE(Strip("AA_0")->gameObject()->ActiveSelf());
    view->CameraStateChanged("Countries");
    EXPECT_FALSE(RegionStrip("AA-1")->gameObject()->ActiveSelf());
    EXPECT_TRUE(Strip("AA_0")->gameObject()->ActiveSelf());

    auto* camObject = runtime.CreateObject("Cam");
    auto* cam = camObject->AddComponent<Engine::Camera>();
    cam->SetFieldOfView(40.0f);
    view->SetCamera(cam);
    view->Update(0.0f, *planet);
    // At a field of view of 40 a region strip is 0.008 wide and a country strip 0.02. The common
    // parent is scaled to 1.00055, which holds the lines slightly above the surface.
    EXPECT_FLOAT_EQ(RegionStrip("AA-1")->Width(), 0.0002f * 40.0f);
    EXPECT_FLOAT_EQ(Strip("AA_0")->Width(), 0.0005f * 40.0f);
    EXPECT_FLOAT_EQ(planetObject->FindChild("Outlines")->transform().LocalScale().x, 40.0f * 0.00001f + 1.00015f);
}

TEST_F(Outlines, StripsBuiltAfterSizingAreSizedAtTheNextUpdateAndAFieldOfViewChangeResizesAll) {
    BuildOutlines();
    Lay("AA-1", Square(0, 0));
    outlines->CreateOutlineFor(Country("AA"), true);
    auto* cam = runtime.CreateObject("Cam")->AddComponent<Engine::Camera>();
    cam->SetFieldOfView(40.0f);
    view->SetCamera(cam);
    view->Update(0.0f, *planet);
    // A rebuild at the same field of view makes new strips at the handler's own width.
    Lay("AA-2", Square(5, 0));
    outlines->CreateOutlineFor(Country("AA"), true);
    ASSERT_NE(Strip("AA_1"), nullptr);
    // The field of view is the same as at the last Update, so a view that resized on a change of
    // it alone would leave the new AA_1 at the wrong width.
    view->Update(0.0f, *planet);
    EXPECT_FLOAT_EQ(Strip("AA_0")->Width(), 0.0005f * 40.0f);
    EXPECT_FLOAT_EQ(Strip("AA_1")->Width(), 0.0005f * 40.0f);
    // Now the value does change, and older strips must follow too: 0.005 for countries, 0.002 for
    // regions and a parent scale of 1.00025.
    cam->SetFieldOfView(10.0f);
    view->Update(0.0f, *planet);
    EXPECT_FLOAT_EQ(Strip("AA_1")->Width(), 0.0005f * 10.0f);
    EXPECT_FLOAT_EQ(RegionStrip("AA-1")->Width(), 0.0002f * 10.0f);
    EXPECT_FLOAT_EQ(planetObject->FindChild("Outlines")->transform().LocalScale().x, 10.0f * 0.00001f + 1.00015f);
}

TEST_F(Outlines, FiltersPaintTheirRegionsRedAndGiveOthersTheirOwnColourBack) {
    BuildOutlines();
    auto* filters = SelectionFilter::Of(*planet);
    ASSERT_NE(filters, nullptr);
    // The colour region strips are built with. Going back to it includes the alpha of 0.5, not
    // just the black.
    const glm::vec4 own(0, 0, 0, 0.5f);
    auto filter = std::make_shared<WhiteListFilter>("AA-1");
    // Adding a filter recolours at once, at both ends of the strip.
    filters->AddFilter(filter);
    EXPECT_EQ(RegionStrip("AA-1")->StartColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(RegionStrip("AA-1")->EndColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(RegionStrip("AA-2")->StartColor(), own);
    // The region left the filter: no red left behind, and no opaque black once nothing is listed.
    filter->RemoveKey("AA-1");
    filter->AddKey("BB-1");
    // The filter's keys were edited in place, so the change is announced by hand before the
    // colours are checked.
    filters->TriggerChangeEvent();
    EXPECT_EQ(RegionStrip("AA-1")->StartColor(), own);
    EXPECT_EQ(RegionStrip("BB-1")->StartColor(), glm::vec4(1, 0, 0, 1));
    filters->RemoveFilter<WhiteListFilter>();
    EXPECT_EQ(RegionStrip("BB-1")->StartColor(), own);
    EXPECT_EQ(RegionStrip("CC-1")->StartColor(), own);
}

TEST_F(Outlines, WithoutFilteredOutlineFiltersRecolourNothing) {
    // The filter is the same as in the test above, but the view was built with filtered outlines
    // off, so the strip keeps its half-transparent black.
    BuildOutlines(false);
    SelectionFilter::Of(*planet)->AddFilter(std::make_shared<WhiteListFilter>("AA-1"));
    EXPECT_EQ(RegionStrip("AA-1")->StartColor(), glm::vec4(0, 0, 0, 0.5f));
}

}  // namespace
