// The border objects the factory makes for the loader, their shown state, the painter's
// repaint on a change of owner and the selection by taps.
#include "BordersFixture.h"

#include <map>

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "framework/InputSystem/InputSystem.h"

using namespace BordersTest;

namespace {

// Builds a small planet through the shared fixture and checks that border objects, country
// ownership and tap selection stay in step. A region changes owner through the handler, and the
// border then shows it in two places, its country key and the second UV set of its meshes. Taps
// are fed in with a ray the test chooses, and the handler's selection events are written down as
// text in order. The last test sets the owner from saved records before the build, so the repaint
// has to happen during start.
bool AllUv2(const CountryBorderGroup& border, glm::vec2 uv) {
    for (const auto& mesh : border.Meshes())
        for (const auto& v : mesh->UV2())
            if (v != uv) return false;
    // A border without meshes counts as a failure; otherwise the loops would find nothing wrong
    // and pass it.
    return !border.Meshes().empty();
}

}  // namespace

class BorderObjects : public BordersFixture {
protected:
    // The tests call this after Build, and after any change of owner, so the list holds only what
    // the taps cause. Each entry names the country before the region.
    void ListenToSelections() {
        handler->OnRegionSelected += [this](auto c, auto r, float) { events.push_back("selected " + c->Key() + " " + r->Key()); };
        handler->OnRegionDeselected += [this](auto c, auto r) { events.push_back("deselected " + c->Key() + " " + r->Key()); };
    }
    std::vector<std::string> events;
};

TEST_F(BorderObjects, EachRegionGetsAGroupWithOneRendererOnTheBorderMaterial) {
    Build();
    ASSERT_EQ(planet->CountryBorders.size(), 6u);
    for (auto* b : planet->CountryBorders) {
        auto* group = CountryBorderGroup::Of(b);
        ASSERT_NE(group, nullptr);
        // Mesh holder, group, renderer, then the loader's collider.
        const auto& components = group->gameObject()->Components();
        // The exact count guards against a second collider or renderer being added; the checks
        // below rely on this order when they index the list.
        ASSERT_EQ(components.size(), 4u);
        EXPECT_NE(dynamic_cast<Engine::MeshFilter*>(components[0].get()), nullptr);
        EXPECT_EQ(components[1].get(), group);
        EXPECT_NE(dynamic_cast<Engine::MeshRenderer*>(components[2].get()), nullptr);
        EXPECT_NE(dynamic_cast<Engine::MeshCollider*>(components[3].get()), nullptr);
        // Sub-loading finds the group itself under the region key.
        auto* subload = group->gameObject()->GetComponent<ISubloadObject>();
        ASSERT_NE(subload, nullptr);
        // The lookup is by interface, so the cast back proves that the group itself answers and
        // not some helper component.
        EXPECT_EQ(dynamic_cast<CountryBorderGroup*>(subload), group);
        EXPECT_EQ(subload->Key(), group->REGION_KEY);
        EXPECT_EQ(subload->Object(), group->gameObject());
        ASSERT_EQ(group->Renderers.size(), 1u);
        EXPECT_EQ(group->Renderers[0], components[2].get());
        EXPECT_EQ(group->Renderers[0]->SharedMaterial(), planet->BorderMaterial);
        EXPECT_EQ(group->Filter()->SharedMesh(), group->Meshes()[0]);
        EXPECT_EQ(group->CountryKey(), group->COUNTRY_KEY);
    }
    auto* levels = planetObject->GetComponent<PlanetMeshLODGroup>();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->Meshes().size(), 2u);
}

TEST_F(BorderObjects, ShowingSwitchesTheRenderersAndAnnouncesOnlyChanges) {
    Build();
    auto* b = Border("AA-1");
    std::vector<std::string> seen;
    b->ActiveChanged() += [&](const std::string& key, bool shown) { seen.push_back(key + (shown ? " on" : " off")); };
    // The border is hidden already, so this call must not announce anything.
    b->SetActive(false);  // starts hidden
    b->SetActive(true);
    b->SetActive(true);
    EXPECT_TRUE(b->Shown());
    EXPECT_TRUE(b->Renderers[0]->Enabled());
    b->SetActive(false);
    EXPECT_FALSE(b->Renderers[0]->Enabled());
    // Four calls but two entries: the first repeats the hidden state and the third repeats the
    // shown one.
    EXPECT_EQ(seen, (std::vector<std::string>{"AA-1 on", "AA-1 off"}));
}

TEST_F(BorderObjects, ANewOwnerRepaintsTheBorderAndTapsFollowIt) {
    Build();
    auto bb = handler->GetCountry("BB"), aa = handler->GetCountry("AA");
    EXPECT_TRUE(AllUv2(*Border("BB-2"), {0.5f, 0}));
    // The final argument makes the handler announce the move, which is what the repaint depends
    // on. The test with false there shows the border keeping its old owner.
    handler->SwitchRegion(bb, handler->GetRegionByKey("BB-2"), aa, true);
    EXPECT_EQ(Border("BB-2")->COUNTRY_KEY, "AA");
    // In this fixture x is 0.5 for BB, 0 for AA and 0.75 for CC, so the paint alone tells which
    // owner a border shows.
    EXPECT_TRUE(AllUv2(*Border("BB-2"), {0.0f, 0}));
    ListenToSelections();
    camera->ray = RayOnto(3);
    taps->PointerUp(InputType::Direct);
    // The tap reports AA, the new owner, although the region's key still begins with BB.
    EXPECT_EQ(events, (std::vector<std::string>{"selected AA BB-2"}));
}

TEST_F(BorderObjects, AQuietMoveLeavesTheBorderOnItsOldOwner) {
    Build();
    handler->SwitchRegion(handler->GetCountry("BB"), handler->GetRegionByKey("BB-1"), handler->GetCountry("CC"), false);
    EXPECT_EQ(Border("BB-1")->COUNTRY_KEY, "BB");
    EXPECT_TRUE(AllUv2(*Border("BB-1"), {0.5f, 0}));
}

TEST_F(BorderObjects, TapsOnTheSameRegionToggleTheSelectionAndDragsAreNoTaps) {
    Build();
    ListenToSelections();
    camera->ray = RayOnto(3);  // BB-2
    taps->PointerUp(InputType::Direct);
    taps->PointerUp(InputType::Direct);
    taps->PointerUp(InputType::Direct);
    taps->PointerUp(InputType::Drag);
    taps->PointerUp(InputType::Multi);
    // Three direct taps alternate between select, deselect and select. The drag and the
    // multi-touch add nothing, so the region is left selected.
    EXPECT_EQ(events, (std::vector<std::string>{"selected BB BB-2", "deselected BB BB-2", "selected BB BB-2"}));
    EXPECT_EQ(handler->SelectedRegion()->Key(), "BB-2");
    camera->ray.reset();  // a locked raycaster gives no ray
    taps->PointerUp(InputType::Direct);
    camera->ray = Engine::Ray{{0, 20, 0}, {0, 1, 0}};  // into the sky
    taps->PointerUp(InputType::Direct);
    // Neither a missing ray nor one that hits nothing counts as a tap on the selected region, so
    // no deselection is added to the three events.
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(BorderObjects, TapsArriveThroughTheInputSystemUntilThePlanetGoes) {
    // The input system exists before the planet is built, so the planet's tap handling can
    // subscribe to it during Build.
    auto* input = runtime.CreateObject("Input")->AddComponent<InputSystem>();
    ASSERT_EQ(InputSystem::Instance(), input);
    Build();
    ListenToSelections();
    camera->ray = RayOnto(5);
    input->OnPointerUp.Invoke(InputType::Direct);
    EXPECT_EQ(events, (std::vector<std::string>{"selected CC CC-1"}));
    // Counted while the planet is alive. Exactly one listener must leave with it; one left behind
    // would be called for a destroyed object.
    const size_t listening = input->OnPointerUp.Count();
    runtime.DestroyImmediate(planetObject);
    EXPECT_EQ(input->OnPointerUp.Count(), listening - 1);
}

namespace {
// Answers the planet save subject's load requests from records kept in memory.
class RecordStore {
public:
    std::map<std::string, Engine::Json> store;
    void LoadInto(TQ::Gameplay::SaveLoad::ISaveSubject& subject) {
        // The subject may ask again later, and each request is answered from the store as it is at
        // that moment.
        subject.SubscribeLoadRequest([this](TQ::Gameplay::SaveLoad::ISaveSubject& s) { Answer(s); });
        // Answers once straight away too, so the subject has its data without having to ask.
        Answer(subject);
    }

private:
    void Answer(TQ::Gameplay::SaveLoad::ISaveSubject& subject) {
        auto it = store.find(subject.Key());
        // A key without a record still gets an answer, carrying a default-constructed value, so
        // Load is called either way.
        Engine::SaveValue value = it == store.end() ? Engine::SaveValue() : Engine::SaveValue::Record(it->second);
        subject.Load(TQ::Gameplay::SaveLoad::SaveData(subject.Key(), value, 0));
    }
};
}  // namespace

TEST_F(BorderObjects, ASavedOwnerIsRepaintedWhileThePlanetStarts) {
    RecordStore records;
    // The planet's record only lists region keys; the details of BB-1 sit in a record under its
    // own key, so both entries are needed.
    records.store["Planet"] = Engine::Json::array({"BB-1"});
    records.store["BB-1"] = {{"CountryKey", "CC"}, {"CapitalKey", ""}, {"CountryName", "Ceeland"}, {"Explored", true},
                             {"Buildings", Engine::Json::array()}, {"Armies", Engine::Json::array()}, {"MetaData", nullptr}};
    auto subject = std::make_shared<PlanetSaveSubject>();
    // Must come before Build, which reads the owners from the subject while it starts the planet.
    records.LoadInto(*subject);
    Build(subject);
    EXPECT_EQ(handler->GetCountryByRegion(handler->GetRegionByKey("BB-1"))->Key(), "CC");
    EXPECT_EQ(Border("BB-1")->COUNTRY_KEY, "CC");
    // 0.75 is the paint of CC. A border painted before the saved owner was applied, and not
    // repainted, would still show 0.5 for BB.
    EXPECT_TRUE(AllUv2(*Border("BB-1"), {0.75f, 0}));
}
