// Finding views: the active container, the type cache (built once per class, switched-off
// objects included, nothing cached for a miss) and the key cache.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/ButtonWidget.h"
#include "framework/UI/Base/UIService.h"

using namespace TQ::UI;

namespace {

// Found by type through IUIElementType. ViewB derives from it, so a ViewB object also turns up in
// a search for ViewA, but not the other way round.
class ViewA : public Engine::Component, public IUIElementType {};
class ViewB : public ViewA {};
// Found by key, that is by its object's name followed by a slash, as in "Menu/".
class Keyed : public BaseUIElement {};

class UIServiceTest : public ::testing::Test {
protected:
    Engine::GameObject* Container(const char* name) {
        auto* o = rt.CreateObject(name);
        o->AddComponent<UIContainer>();
        return o;
    }
    template <class T>
    T* View(const char* name, Engine::GameObject* parent) {
        return rt.CreateObject(name, parent)->AddComponent<T>();
    }
    // Hands the service a new SystemHandler. The test adds its containers before this call and
    // does not initialise them itself, so the service's Initialize has to take care of that.
    void Boot(UIService& service) {
        auto* boot = rt.CreateObject("Boot");
        service.Initialize(*boot->AddComponent<SystemHandler>());
    }

    Engine::Runtime rt;
};

}  // namespace

TEST_F(UIServiceTest, ActiveContainerIsTheFirstSwitchedOnAndOnlyItIsSearched) {
    auto* first = Container("First");
    auto* second = Container("Second");
    View<ViewA>("InFirst", first);
    auto* inSecond = View<ViewA>("InSecond", second);
    // Both containers hold a ViewA, so with the first one off the result shows which of them was
    // searched.
    first->SetActive(false);
    auto* service = rt.CreateObject("Systems")->AddComponent<UIService>();
    service->AddContainer(first->GetComponent<UIContainer>());
    service->AddContainer(second->GetComponent<UIContainer>());
    Boot(*service);

    EXPECT_EQ(service->GetActiveContainer(), second->GetComponent<UIContainer>());
    EXPECT_EQ(service->GetElementByType<ViewA>(), inSecond);
    // With both containers off there is none to search, and the type look-up gives null although
    // the second container answered it a moment ago.
    second->SetActive(false);
    EXPECT_EQ(service->GetActiveContainer(), nullptr);
    EXPECT_EQ(service->GetElementByType<ViewA>(), nullptr);
    // The key look-up asks the first container whatever its state.
    Keyed* key = View<Keyed>("Menu", first);
    EXPECT_EQ(service->GetElementByKey("Menu/"), key);
}

TEST_F(UIServiceTest, TypeSearchIsDepthFirstIncludesSwitchedOffViewsAndIsCachedOnce) {
    auto* root = Container("UI");
    auto* container = root->GetComponent<UIContainer>();
    EXPECT_EQ(container->GetElementByType<ViewA>(), nullptr);  // not initialised: nothing
    container->Initialize();

    auto* branch = rt.CreateObject("Branch", root);
    auto* deep = View<ViewA>("Deep", branch);
    auto* late = View<ViewB>("Sibling", root);
    branch->SetActive(false);
    // Added last but expected first: the search starts with the container's own object, then goes
    // down through Branch to Deep before it reaches Sibling.
    auto* own = root->AddComponent<ViewA>();

    EXPECT_EQ(container->GetElementsByType<ViewA>(), (std::vector<ViewA*>{own, deep, late}));
    EXPECT_EQ(container->GetElementByType<ViewA>(1), deep);
    // The list holds three views, so 2 is the last valid index and 3 gives null instead of an
    // error.
    EXPECT_EQ(container->GetElementByType<ViewA>(3), nullptr);
    // A subclass has its own list.
    EXPECT_EQ(container->GetElementsByType<ViewB>(), std::vector<ViewB*>{late});

    // The ViewA list was stored by the first request, so this view is not in it and the size stays
    // 3.
    View<ViewA>("AddedLater", root);
    EXPECT_EQ(container->GetElementsByType<ViewA>().size(), 3u);
}

TEST_F(UIServiceTest, AMissIsNotCachedSoTheNextRequestSearchesAgain) {
    auto* root = Container("UI");
    auto* container = root->GetComponent<UIContainer>();
    container->Initialize();
    EXPECT_EQ(container->GetElementByType<ViewB>(), nullptr);
    EXPECT_TRUE(container->GetElementsByType<ViewB>().empty());
    // Created after two failed requests; had either of them stored its empty result, the next
    // look-up would still give null.
    auto* view = View<ViewB>("Now", root);
    EXPECT_EQ(container->GetElementByType<ViewB>(), view);
}

TEST_F(UIServiceTest, KeyLookUpResolvesADirectChildOnceAndFailsLoudlyOtherwise) {
    auto* root = Container("UI");
    auto* container = root->GetComponent<UIContainer>();
    container->Initialize();
    auto* debug = View<Keyed>("DebugGameState", root);
    auto* nested = rt.CreateObject("Holder", root);
    // A grandchild of the container, there to show that key look-up does not go below direct
    // children.
    View<Keyed>("Nested", nested);

    EXPECT_EQ(container->GetElementByKey("DebugGameState/"), debug);
    debug->gameObject()->SetName("Renamed");  // the cache answers without searching
    EXPECT_EQ(container->GetElementByKey("DebugGameState/"), debug);
    // FindElement goes by the current name and so fails after the rename, while GetElementByKey
    // still answers from its cache.
    EXPECT_EQ(container->FindElement("DebugGameState/"), nullptr);

    // Three ways to miss: a bare name that belongs to a grandchild, a path through its parent, and
    // a name that does not exist.
    for (const char* key : {"Nested", "Holder/Nested", "Missing/"}) {
        try {
            container->GetElementByKey(key);
            ADD_FAILURE() << key << " was found";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "UIElement is missing!") << key;
        }
    }
    // The nested view is counted here although no key above reached it.
    EXPECT_EQ(container->GetAllElements().size(), 2u);
}

TEST_F(UIServiceTest, ButtonWidgetListenersAccumulateOnItsButton) {
    auto* o = rt.CreateObject("Button");
    o->AddComponent<Engine::RectTransform>();
    auto* button = o->AddComponent<Engine::Button>();
    auto* widget = o->AddComponent<ButtonWidget>();
    std::vector<int> calls;
    widget->AddListener([&] { calls.push_back(1); });
    // A null listener is dropped instead of stored, so the count at the end is 2 and Invoke has no
    // empty function to call.
    widget->AddListener(nullptr);
    widget->AddListener([&] { calls.push_back(2); });
    // Invoked twice to show that listeners stay subscribed and run in the order they were added.
    button->onClick.Invoke();
    button->onClick.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(button->onClick.Count(), 2u);
}
