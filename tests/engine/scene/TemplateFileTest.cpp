/*
 * Checks how references and nested templates are resolved when objects are built from JSON files,
 * and when existing objects are copied. The fixture points the static assets root at a temporary
 * folder, writes two small templates there, and puts the old root back afterwards. Templates are
 * cached, so the cache is emptied on both sides of each test. The tests then load scenes or
 * instantiate templates and compare the pointers held by a test component with the objects found
 * by name or path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/LogOutput.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Runtime.h"

using namespace Engine;

namespace {
// Holds the three kinds of link that a file can fill in: a single object, a template, and a list
// of objects.
class Pointer : public Component {
public:
    Ref<GameObject> _target;
    TemplateRef _spawn;
    std::vector<Ref<GameObject>> _list;
    static void Reflect(TypeBuilder<Pointer>& t) {
        t.Field("_target", &Pointer::_target).Field("_spawn", &Pointer::_spawn).Field("_list", &Pointer::_list);
    }
};
// Has no fields. The tests only ask whether it is there.
class Marker : public Component {
public:
    static void Reflect(TypeBuilder<Marker>&) {}
};
}  // namespace

ENGINE_TYPE(Pointer, "Tests.Scene.Pointer", Engine::Component);
ENGINE_TYPE(Marker, "Tests.Scene.Marker", Engine::Component);

// Template and scene files in a temporary assets folder.
class TemplateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The assets root is static and shared with other tests, so it is saved here for TearDown
        // to restore.
        previous = Assets::Root();
        // The process id keeps test runs that go on at the same time out of each other's folders.
        root = std::filesystem::temp_directory_path() / ("orb-templates-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Templates");
        Assets::SetRoot(root);
        // Templates cached by earlier tests under the same paths must not be used in place of the
        // files written here.
        Template::ClearCache();
        // The path starts with the template's own root name, so "Orb/Body" leads to the child
        // within the same instance.
        Write("Templates/Orb", R"({"name": "Orb", "components": [{"$type": "Tests.Scene.Pointer", "_target": {"$ref": "Orb/Body"}}],
                                   "children": [{"name": "Body", "transform": {"position": [0, 1, 0], "scale": 2}}]})");
        // The target is not part of this template. It can only be found in a scene that places the
        // template and has a Spawner.
        Write("Templates/Leash", R"({"name": "Leash", "components": [{"$type": "Tests.Scene.Pointer", "_target": {"$ref": "Spawner"}}]})");
    }
    void TearDown() override {
        Assets::SetRoot(previous);
        // Emptied again, so that later tests do not get templates from the folder that is about to
        // be removed.
        Template::ClearCache();
        std::filesystem::remove_all(root);
    }
    // Adds ".json" itself, so paths are given as in the scene files. The folder must already
    // exist. The stream closes at the end of the statement, so the text is on disk when the call
    // returns.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / (path + ".json")) << text; }

    std::filesystem::path root, previous;
    Runtime rt;
};

TEST_F(TemplateFileTest, ReferencesInsideATemplateLeadToTheInstancesOwnObjects) {
    GameObject* a = rt.Instantiate("Templates/Orb");
    GameObject* b = rt.Instantiate("Templates/Orb");
    ASSERT_TRUE(a && b);
    // With two instances alive, each reference must lead to the Body of its own instance and not
    // to the first one built.
    EXPECT_EQ(a->GetComponent<Pointer>()->_target.Get(), a->FindChild("Body"));
    EXPECT_EQ(b->GetComponent<Pointer>()->_target.Get(), b->FindChild("Body"));
    // A single number in the file sets the scale on all three axes, so 2 becomes (2, 2, 2).
    EXPECT_EQ(a->FindChild("Body")->transform().LocalScale(), glm::vec3(2));
    // A path without a file gives null instead of an empty object.
    EXPECT_EQ(rt.Instantiate("Templates/Missing"), nullptr);
}

TEST_F(TemplateFileTest, SceneFilesNestTemplatesWithOverrides) {
    rt.LoadSceneNow(Json::parse(R"({"objects": [
        {"name": "World", "children": [
            {"$template": "Templates/Orb", "name": "First", "transform": {"position": [5, 0, 0]}},
            {"$template": "Templates/Orb", "name": "Second", "active": false}]},
        {"name": "Spawner", "components": [{"$type": "Tests.Scene.Pointer", "_target": {"$ref": "World/First"},
                                            "_spawn": "Templates/Orb"}]},
        {"name": "Inner", "components": [{"$type": "Tests.Scene.Pointer", "_target": {"$ref": "World/Second/Body"}}]},
        {"$template": "Templates/Leash"}]})"),
                    "S");
    GameObject* first = rt.Find("World/First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().LocalPosition(), glm::vec3(5, 0, 0));
    // The placement renames the root to "First", yet the template's "Orb/Body" still leads to its
    // own child. The reference does not depend on the name given by the scene.
    EXPECT_EQ(first->GetComponent<Pointer>()->_target.Get(), first->FindChild("Body"));
    // The "active": false given where the template is placed applies to the built object, so only
    // the search with inactive objects finds it.
    EXPECT_EQ(rt.Find("World/Second"), nullptr);
    EXPECT_NE(rt.Find("World/Second", true), nullptr);
    auto* spawner = rt.Find("Spawner")->GetComponent<Pointer>();
    EXPECT_EQ(spawner->_target.Get(), first);
    // An object inside a nested template is reached by its path through the template's copy.
    EXPECT_EQ(rt.Find("Inner")->GetComponent<Pointer>()->_target.Get(), rt.Find("World/Second/Body", true));
    // A path the template does not hold leads into the file that placed it.
    EXPECT_EQ(rt.Find("Leash")->GetComponent<Pointer>()->_target.Get(), rt.Find("Spawner"));
    ASSERT_TRUE(spawner->_spawn);
    // The second argument is the parent, so the new object hangs below World and does not become a
    // root.
    GameObject* spawned = rt.Instantiate(*spawner->_spawn.Get(), rt.Find("World"));
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->Parent(), rt.Find("World"));
}

TEST_F(TemplateFileTest, ACopyKeepsReferencesThatLeadOutOfTheCopiedTree) {
    rt.LoadSceneNow(Json::parse(R"({"objects": [
        {"name": "Target"},
        {"name": "Holder", "components": [{"$type": "Tests.Scene.Pointer", "_target": {"$ref": "Target"}}]}]})"),
                    "S");
    // Only Holder is copied and Target is not, so the copy has no object of its own to point to
    // and must keep the original one.
    GameObject* copy = rt.Instantiate(*rt.Find("Holder"));
    EXPECT_EQ(copy->GetComponent<Pointer>()->_target.Get(), rt.Find("Target"));
    // Values set in code after the load are copied too.
    GameObject* other = rt.CreateObject("Other");
    // Overwrites what the file gave. The next copy must follow this value, which shows that it is
    // taken from the live component and not from the JSON.
    rt.Find("Holder")->GetComponent<Pointer>()->_target = other;
    GameObject* copy2 = rt.Instantiate(*rt.Find("Holder"));
    EXPECT_EQ(copy2->GetComponent<Pointer>()->_target.Get(), other);
}

TEST_F(TemplateFileTest, ABadReferenceIsNullAndLogged) {
    LogOutput::SetConsole(false);
    LogCapture log;
    rt.LoadSceneNow(Json::parse(R"({"objects": [
        {"name": "Holder", "components": [{"$type": "Tests.Scene.Pointer", "_target": {"$ref": "Nowhere/Else"}}]}]})"),
                    "S");
    EXPECT_EQ(rt.Find("Holder")->GetComponent<Pointer>()->_target.Get(), nullptr);
    // The warning contains the path as written, so the bad entry can be found. The rest of the
    // object is still built.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nowhere/Else"));
    LogOutput::SetConsole(true);
}

// Objects, components and list entries marked "$developer" come only into developer builds;
// everything else of the file is the same in both.
TEST_F(TemplateFileTest, DeveloperEntriesAreBuiltOnlyInDeveloperBuilds) {
    Write("Templates/Tool", R"({"name": "Tool"})");
    Write("Templates/Panel", R"({"name": "Panel", "children": [
        {"name": "Kept"},
        {"name": "DevChild", "$developer": true},
        {"$template": "Templates/Tool", "$developer": true},
        {"name": "Holder", "components": [
          {"$type": "Tests.Scene.Pointer", "_list": [{"$ref": "Panel/Kept"}, {"$ref": "Panel/Holder", "$developer": true}, {"$ref": "Panel/Kept"}]},
          {"$type": "Tests.Scene.Marker", "$developer": true}]}]})");
    GameObject* panel = rt.Instantiate("Templates/Panel");
    ASSERT_TRUE(panel);
    // Asks the build which kind it is, so the same test holds in both.
    const bool dev = SceneFile::KeepsDeveloperEntries();
    GameObject* kept = panel->FindChild("Kept");
    GameObject* holder = panel->FindChild("Holder");
    ASSERT_TRUE(kept && holder);
    EXPECT_EQ(panel->FindChild("DevChild") != nullptr, dev);
    // The mark is on the place where the template is used. The Tool file itself carries none.
    EXPECT_EQ(panel->FindChild("Tool") != nullptr, dev);
    EXPECT_EQ(holder->GetComponent<Marker>() != nullptr, dev);
    auto* pointer = holder->GetComponent<Pointer>();
    ASSERT_TRUE(pointer);
    std::vector<GameObject*> list;
    for (const auto& r : pointer->_list) list.push_back(r.Get());
    // A left out entry leaves no null behind: the list has 3 entries in a developer build and
    // closes up to 2 otherwise.
    if (dev)
        EXPECT_EQ(list, (std::vector<GameObject*>{kept, holder, kept}));
    else
        EXPECT_EQ(list, (std::vector<GameObject*>{kept, kept}));
}
