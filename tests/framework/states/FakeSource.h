/*
 * Lets a test play the part of a game system that moves the state graph: the keys given at
 * construction are what the source declares, while Raise fires the event directly with whatever
 * key it is handed, optionally with data such as SubState's panel name.
 */
#pragma once
// A transition source the test raises by hand.
#include <string>
#include <vector>

#include "framework/GameStateSystem/IGameStateTransition.h"

#include <nlohmann/json.hpp>

namespace StatesTest {

class FakeSource : public TQ::GameStates::IGameStateTransition {
public:
    explicit FakeSource(std::vector<std::string> keys = {}) : _keys(std::move(keys)) {}
    TransitionEvent& OnTransition() override { return _onTransition; }
    std::vector<std::string> TransitionKeys() const override { return _keys; }

    void Raise(const std::string& key, TQ::GameStates::StateData data = nullptr) { _onTransition(key, data); }

private:
    std::vector<std::string> _keys;
    TransitionEvent _onTransition;
};

inline TQ::GameStates::StateData SubState(const std::string& panel) {
    return std::make_shared<TQ::GameStates::StateDataMap>(TQ::GameStates::StateDataMap{{"sub_state", panel}});
}

}  // namespace StatesTest
