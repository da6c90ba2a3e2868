// The offer queue with small test offers in a test host: order, white list, answers,
// interrupts, unique offers and the tick period.
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/GameStateSystem/GameStateGraph.h"
#include "framework/GameStateSystem/GameStateHandler.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "meta/Offers/OfferBase.h"
#include "meta/Offers/OfferSystem.h"
#include "screens/Offers/OfferPopUp.h"

using namespace TQ::Offers;
using TQ::GameStates::StateData;
using TQ::GameStates::StateDataMap;

namespace OffersTest {

// A minimal offer whose answers are set by the test. A true answer lets the queue close the offer
// and a false one keeps it on screen, while the counters show which offer was really asked.
class Offer : public OfferBase {
public:
    std::string Name() const override { return name; }
    bool TryApproveOffer() override { ++approves; return approveAnswer; }
    bool TryRejectOffer() override { ++rejects; return rejectAnswer; }
    // The false means that the show conditions are respected, so a request can be refused.
    bool Request() { return TryRequestOffer(*this, false); }

    std::string name = "Offer";
    bool approveAnswer = true;
    bool rejectAnswer = true;
    int approves = 0;
    int rejects = 0;
};
// Adds nothing but a type of its own, which is what the interrupt test needs to tell exact class
// matches from base class matches.
class Derived : public Offer {};
// The marker interface alone changes the queue's treatment: a second request is dropped while one
// is still waiting.
class Unique : public Offer, public IUniqueOffer {};
class Interrupter : public Offer, public IOfferInterrupter {
public:
    Engine::Event<std::type_index>& OnInterruptOfferByType() override { return interrupt; }
    Engine::Event<std::type_index> interrupt;
};

// Raises the keys that move the test graph between its states.
class Raiser : public Engine::Object, public IEntityComponent, public TQ::GameStates::IGameStateTransition {
public:
    TransitionEvent& OnTransition() override { return _event; }
    // These keys must match the TransitionKey values in the fixture's graph, or Raise moves
    // nothing.
    std::vector<std::string> TransitionKeys() const override { return {"choose", "idle", "menu"}; }
    void Raise(const std::string& key, StateData data = nullptr) { _event(key, data); }

private:
    TransitionEvent _event;
};

}  // namespace OffersTest

// The graph finds the raiser through this name, so it has to equal the TypeName written in the
// edges.
ENGINE_TYPE(OffersTest::Raiser, "OffersTest.Raiser", IEntityComponent, TQ::GameStates::IGameStateTransition);

namespace {

using OffersTest::Offer;

// The button references are paths that start at the template's root name, so renaming PopUp,
// Approve or Reject means changing the references too.
std::shared_ptr<const Engine::Template> PopUpTemplate() {
    return std::make_shared<Engine::Template>(Engine::Json::parse(R"({"name": "PopUp", "components": [
        {"$type": "Engine.RectTransform"},
        {"$type": "TQ.UI.OfferPopUp", "approveButton": {"$ref": "PopUp/Approve"}, "rejectButton": {"$ref": "PopUp/Reject"}}],
      "children": [
        {"name": "Approve", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Button"}]},
        {"name": "Reject", "components": [{"$type": "Engine.RectTransform"}, {"$type": "Engine.Button"}]}]})"));
}

class OfferQueue : public ::testing::Test {
protected:
    void SetUp() override {
        auto* object = runtime.CreateObject("Systems");
        systems = object->AddComponent<SystemHandler>();
        host = object->AddComponent<EntitySystem>();
        host->SetAllowInheritance(false);
        // The tests add several offers of one class to the same host, which needs duplicates to be
        // allowed.
        host->SetAllowDuplication(true);
        auto graph = std::make_shared<TQ::GameStates::GameStateGraph>();
        // All three states get the same edges, so a test can raise any key from any state, even
        // the one that leads back to the current state. There is no edge for the queue's own
        // offer_request and offer_closed, so showing an offer leaves this graph where it is.
        std::string edges = R"([{"TransitionKey": "choose", "TypeName": "OffersTest.Raiser", "port": ["Choose"]},
                               {"TransitionKey": "idle", "TypeName": "OffersTest.Raiser", "port": ["Idle"]},
                               {"TransitionKey": "menu", "TypeName": "OffersTest.Raiser", "port": ["Menu"]}])";
        // The graph starts in Choose, which is not on the white list, so nothing shows until a
        // test raises the idle key.
        graph->Read(Engine::Json::parse(R"({"_current": "Choose", "nodes": [{"name": "Choose", "transitions": )" + edges +
                                        R"(}, {"name": "Idle", "transitions": )" + edges + R"(}, {"name": "Menu", "transitions": )" +
                                        edges + "}]}"));
        auto handler = std::make_shared<TQ::GameStates::GameStateHandler>();
        handler->SetStateGraph(graph);
        host->AddEntityComponent(handler);
        states = handler.get();
        auto raiserPtr = std::make_shared<OffersTest::Raiser>();
        raiser = raiserPtr.get();
        host->AddEntityComponent(raiserPtr);
        auto queuePtr = std::make_shared<OfferSystem>();
        queue = queuePtr.get();
        queue->SetWhiteList({"Idle"}, {"store"});
        content = runtime.CreateObject("Offers");
        queue->SetOffersContent(content);
        host->AddEntityComponent(queuePtr);
        // Nothing is initialized yet. That is left to Boot, so a test can first add its offers.
        systems->AddSystem(object);
    }

    // Call it before Boot, whose initialization lets the queue register the offers found in the
    // host. The host keeps the offer alive, so the returned pointer is good for the whole test. A
    // lower priority number shows earlier.
    template <class T = Offer>
    T* Add(const std::string& name, int priority) {
        auto offer = std::make_shared<T>();
        offer->name = name;
        offer->SetPriority(priority);
        offer->SetPopUpTemplate(PopUpTemplate());
        host->AddEntityComponent(offer);
        return offer.get();
    }

    // The recorders are attached after Initialize, so they hold only what the test itself causes.
    void Boot() {
        host->Initialize(*systems);
        queue->OnTransition() += [this](const std::string& key, const StateData&) { transitions.push_back(key); };
        queue->OnOfferRequested += [this](const std::string& name) { requested.push_back(name); };
    }

    // Frames of dt seconds of level time; the host updates after each.
    void Step(double seconds, float dt = 0.1f) {
        // The small slack keeps rounding in the summed time from deciding the number of frames:
        // Step(1.1) runs 11 of them at the default dt.
        for (double t = 0; t < seconds - 1e-6; t += dt) {
            // Time advances before the components update, so they read the new frame's time.
            Engine::Time::BeginFrame(dt);
            for (auto* c : host->UpdateComponents()) c->Update(dt, *host);
        }
    }

    // Gives an empty string when no offer is on screen, since the cast of a null pointer is null
    // as well.
    std::string Current() const {
        auto* offer = dynamic_cast<Offer*>(queue->CurrentOffer());
        return offer ? offer->name : "";
    }

    // Approves every offer as it comes up, recording the order.
    std::vector<std::string> ShowAll() {
        std::vector<std::string> shown;
        // The limit of 20 rounds ends the loop even if the queue never drains, for example while
        // the state is not white-listed.
        for (int i = 0; i < 20 && (queue->CurrentOffer() || queue->QueueLength() > 0); ++i) {
            // Slightly longer than the one-second tick, so each round contains at least one look
            // at the queue.
            Step(1.1);
            if (!queue->CurrentOffer()) continue;
            shown.push_back(Current());
            // Closes the offer only while its approveAnswer is true. With false it would stay
            // current and be recorded again in each later round.
            dynamic_cast<Offer*>(queue->CurrentOffer())->PopUp()->ForceApprove();
        }
        return shown;
    }

    Engine::Runtime runtime;
    SystemHandler* systems = nullptr;
    EntitySystem* host = nullptr;
    TQ::GameStates::GameStateHandler* states = nullptr;
    OffersTest::Raiser* raiser = nullptr;
    OfferSystem* queue = nullptr;
    Engine::GameObject* content = nullptr;
    std::vector<std::string> transitions;
    std::vector<std::string> requested;
};

TEST_F(OfferQueue, RegistrationMakesEveryPopUpOnceUnderTheContentAndHidesIt) {
    auto* a = Add("A", 1);
    auto* b = Add("B", 2);
    Boot();
    ASSERT_EQ(queue->Offers().size(), 2u);
    ASSERT_NE(a->PopUp(), nullptr);
    ASSERT_NE(b->PopUp(), nullptr);
    EXPECT_EQ(content->ChildCount(), 2u);
    EXPECT_FALSE(a->PopUp()->gameObject()->ActiveSelf());
    // A second Create returns the pop-up made at registration, and the child count below proves
    // that no other was built.
    EXPECT_EQ(a->Create(content), a->PopUp());
    EXPECT_EQ(content->ChildCount(), 2u);
    EXPECT_EQ(queue->QueueName(), "OfferSystem");
    EXPECT_EQ(queue->TransitionKeys(), (std::vector<std::string>{"offer_closed", "offer_request"}));
}

TEST_F(OfferQueue, OutsideTheWhiteListNothingShowsThenTheLowestPriorityFirstAndEqualOnesInRequestOrder) {
    auto* a = Add("A", 5);
    auto* b = Add("B", 1);
    auto* c = Add("C", 5);
    Boot();
    EXPECT_TRUE(a->Request());
    EXPECT_TRUE(b->Request());
    EXPECT_TRUE(c->Request());
    EXPECT_EQ(requested, (std::vector<std::string>{"A", "B", "C"}));
    // Three seconds hold several ticks, so the empty screen is due to the state and not to timing.
    Step(3);
    EXPECT_EQ(queue->CurrentOffer(), nullptr);  // still choosing a country
    EXPECT_EQ(queue->QueueLength(), 3);

    raiser->Raise("idle");
    Step(1.1);
    EXPECT_EQ(Current(), "B");
    // An offer leaves the queue when it is shown, so three requests minus the one on screen make
    // two.
    EXPECT_EQ(queue->QueueLength(), 2);
    EXPECT_TRUE(b->PopUp()->gameObject()->ActiveSelf());
    EXPECT_EQ(transitions, std::vector<std::string>{"offer_request"});
    b->PopUp()->ForceApprove();
    EXPECT_EQ(transitions, (std::vector<std::string>{"offer_request", "offer_closed"}));
    EXPECT_FALSE(b->PopUp()->gameObject()->ActiveSelf());
    // A and C share priority 5, so the order of their requests decides.
    EXPECT_EQ(ShowAll(), (std::vector<std::string>{"A", "C"}));
}

TEST_F(OfferQueue, AnOfferRequestedThreeTimesShowsThreeTimesAUniqueOneOnce) {
    auto* plain = Add("Plain", 1);
    auto* unique = Add<OffersTest::Unique>("Unique", 2);
    Boot();
    for (int i = 0; i < 3; ++i) {
        plain->Request();
        unique->Request();
    }
    // Three plain entries and a single unique one. Later requests for the unique offer are dropped
    // because its first entry is still waiting.
    EXPECT_EQ(queue->QueueLength(), 4);
    EXPECT_EQ(requested.size(), 4u);  // the dropped requests raise nothing
    raiser->Raise("idle");
    EXPECT_EQ(ShowAll(), (std::vector<std::string>{"Plain", "Plain", "Plain", "Unique"}));
}

TEST_F(OfferQueue, AUniqueOfferOnScreenDoesNotBlockItsNextEntry) {
    auto* unique = Add<OffersTest::Unique>("Unique", 2);
    Boot();
    raiser->Raise("idle");
    unique->Request();
    Step(1.1);
    ASSERT_EQ(Current(), "Unique");
    // The shown offer is no longer in the queue, and uniqueness is checked only among waiting
    // entries, so this request is accepted.
    unique->Request();
    EXPECT_EQ(queue->QueueLength(), 1);
}

struct SubStateCase {
    const char* name;
    StateData data;
    bool shows;
};

// The sub-state only matters when the data carries one: null data and data without the key pass on
// the state name alone. A listed sub-state does not rescue an unlisted state, as Menu with store
// shows.
TEST_F(OfferQueue, TheSubStateOfTheStateDataMustBeListedWhenItIsThere) {
    const std::vector<SubStateCase> cases = {
        {"null data", nullptr, true},
        {"data without sub_state", std::make_shared<StateDataMap>(StateDataMap{{"other", "x"}}), true},
        {"listed sub_state", std::make_shared<StateDataMap>(StateDataMap{{"sub_state", "store"}}), true},
        {"unlisted sub_state", std::make_shared<StateDataMap>(StateDataMap{{"sub_state", "x"}}), false},
    };
    Boot();
    for (const auto& c : cases) {
        EXPECT_EQ(queue->InWhiteListState("Idle", c.data), c.shows) << c.name;
        EXPECT_FALSE(queue->InWhiteListState("Menu", c.data)) << c.name;
    }
}

TEST_F(OfferQueue, AnUnlistedSubStateShowsNothingInTheScene) {
    auto* a = Add("A", 1);
    Boot();
    raiser->Raise("idle", std::make_shared<StateDataMap>(StateDataMap{{"sub_state", "x"}}));
    a->Request();
    Step(3);
    EXPECT_EQ(queue->CurrentOffer(), nullptr);
    // Idle is entered again from Idle, this time with null data. That removes the unlisted
    // sub-state, and the request that was waiting all along shows at the next tick.
    raiser->Raise("idle");
    Step(1.1);
    EXPECT_EQ(Current(), "A");
}

TEST_F(OfferQueue, AFalseAnswerKeepsThePopUpAndRaisesNoClose) {
    auto* a = Add("A", 1);
    a->approveAnswer = false;
    a->rejectAnswer = false;
    Boot();
    raiser->Raise("idle");
    a->Request();
    Step(1.1);
    ASSERT_EQ(Current(), "A");
    // Both answers are asked for and refused, so each counter reaches 1 while the offer stays
    // current and no offer_closed is raised.
    a->PopUp()->ForceApprove();
    a->PopUp()->ForceReject();
    EXPECT_EQ(a->approves, 1);
    EXPECT_EQ(a->rejects, 1);
    EXPECT_EQ(Current(), "A");
    EXPECT_TRUE(a->PopUp()->gameObject()->ActiveSelf());
    EXPECT_EQ(transitions, std::vector<std::string>{"offer_request"});

    std::vector<std::string> rejected;
    queue->OnOfferRejected += [&](const std::string& n) { rejected.push_back(n); };
    a->rejectAnswer = true;
    // Goes through the button this time. With the answer now true, the same offer closes, reports
    // its rejection by name and raises offer_closed.
    a->PopUp()->RejectButton()->Press();
    EXPECT_EQ(rejected, std::vector<std::string>{"A"});
    EXPECT_EQ(queue->CurrentOffer(), nullptr);
    EXPECT_EQ(transitions.back(), "offer_closed");
}

TEST_F(OfferQueue, APressOnAnyPopUpActsOnTheCurrentOffer) {
    auto* a = Add("A", 1);
    auto* b = Add("B", 2);
    Boot();
    raiser->Raise("idle");
    b->Request();
    Step(1.1);
    ASSERT_EQ(Current(), "B");
    a->PopUp()->ForceApprove();  // A's button, B on screen
    EXPECT_EQ(a->approves, 0);
    EXPECT_EQ(b->approves, 1);
    EXPECT_EQ(queue->CurrentOffer(), nullptr);
    a->PopUp()->ForceApprove();  // nothing current: nothing happens
    EXPECT_EQ(a->approves, 0);
    // B's request and B's close. The press with no current offer adds no third transition.
    EXPECT_EQ(transitions.size(), 2u);
}

TEST_F(OfferQueue, AnInterruptRemovesQueuedEntriesOfExactlyThatClassOnly) {
    auto* interrupter = Add<OffersTest::Interrupter>("Interrupter", 0);
    auto* plain = Add("Plain", 1);
    auto* derived = Add<OffersTest::Derived>("Derived", 1);
    Boot();
    raiser->Raise("idle");
    plain->Request();
    Step(1.1);
    ASSERT_EQ(Current(), "Plain");
    plain->Request();
    derived->Request();
    plain->Request();
    std::vector<int> lengths;
    // Attached after the requests, so only the change made by the interrupt is recorded.
    queue->OnQueueChanged() += [&](int n) { lengths.push_back(n); };
    // Plain, Derived and Plain are waiting. Only entries whose class is exactly Offer go, so
    // Derived stays although it inherits from it. Both removals are reported as one change, with
    // the final length 1.
    interrupter->interrupt.Invoke(typeid(Offer));
    EXPECT_EQ(lengths, std::vector<int>{1});
    EXPECT_EQ(Current(), "Plain");  // the one on screen stays
    ASSERT_EQ(queue->QueuedOffers().size(), 1u);
    EXPECT_EQ(queue->QueuedOffers()[0], derived);
}

// The offer never joins a host, so no queue has given it a request callback. The request must end
// in a logged error and false, not in a call through an empty callback.
TEST_F(OfferQueue, ARequestBeforeRegistrationLogsAndReturnsFalse) {
    Offer loose;
    loose.name = "Loose";
    Engine::LogCapture log;
    EXPECT_FALSE(loose.Request());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Offer request callback is not set for Loose"));
}

TEST_F(OfferQueue, UnmetShowConditionsRefuseTheRequestUnlessIgnored) {
    auto* a = Add("A", 1);
    a->SetConditions(Conditions::Core::ConditionManager({nullptr}));  // a null entry counts as false
    Boot();
    EXPECT_FALSE(a->Request());
    EXPECT_EQ(queue->QueueLength(), 0);
    // The second argument skips the conditions, so the offer that was just refused enters the
    // queue.
    EXPECT_TRUE(a->TryRequestOffer(*a, true));
    EXPECT_EQ(queue->QueueLength(), 1);
}

// Ticks follow a fixed period and are not started by a request. The first falls in the frame at
// 0.1 s and the next is due at 1.1 s, so a request at 0.2 s is still waiting at 0.9 s and is shown
// by 1.2 s.
TEST_F(OfferQueue, ARequestAtTwoTenthsOfASecondWaitsForTheNextTick) {
    auto* a = Add("A", 1);
    Boot();
    raiser->Raise("idle");
    Step(0.1);  // the first tick runs in the first frame, with an empty queue
    Step(0.1);
    a->Request();  // at 0.2 s
    Step(0.7);     // 0.9 s
    EXPECT_EQ(queue->CurrentOffer(), nullptr);
    Step(0.3);  // 1.2 s: past the tick due at 1.1 s
    EXPECT_EQ(Current(), "A");
}

}  // namespace
