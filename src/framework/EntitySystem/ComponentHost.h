#pragma once
// The lifecycle every entity host shares. At its boot turn a host builds its index, keeps
// the handler, then walks its list once in list order: each init-kind component is
// initialised, and each update-kind component joins the update set (once, however often
// it is listed). The update set only grows; the host runs it at its own pace (every
// frame, or every fixed step). The other hooks reach the components of their kind in
// list order. Hosts differ only in their init and update kinds and how they call them.
#include <unordered_set>
#include <vector>

#include "framework/EntitySystem/Entity.h"

class SystemHandler;

template <class T, class TInit, class TUpdate>
class ComponentHost : public Entity<T> {
public:
    // The handler that initialised the host; null before its boot turn.
    SystemHandler* Systems() const { return _systems; }
    // Insertion order, which is list order; no repeats.
    const std::vector<TUpdate*>& UpdateComponents() const { return _updateComponents; }

protected:
    // init(TInit&) runs for every init-kind component. Components added meanwhile are
    // neither initialised nor updated.
    template <class Init>
    void InitializeHost(SystemHandler& handler, Init&& init) {
        this->BuildIndex();
        _systems = &handler;
        for (const auto& component : std::vector(this->_componentsList)) {
            if (!component) continue;
            if (auto* c = dynamic_cast<TInit*>(component.get())) init(*c);
            if (auto* update = dynamic_cast<TUpdate*>(component.get()))
                if (_updateSet.insert(update).second) _updateComponents.push_back(update);
        }
    }

    // update(TUpdate&) for every member of the update set, in insertion order.
    template <class Update>
    void UpdateEach(Update&& update) {
        for (size_t i = 0; i < _updateComponents.size(); ++i) update(*_updateComponents[i]);
    }

    // call(Kind&) for every listed component of that kind, in list order; the list may
    // change during the pass.
    template <class Kind, class Call>
    void ForEach(Call&& call) {
        for (const auto& component : std::vector(this->_componentsList))
            if (auto* c = dynamic_cast<Kind*>(component.get())) call(*c);
    }

private:
    SystemHandler* _systems = nullptr;
    std::vector<TUpdate*> _updateComponents;
    std::unordered_set<TUpdate*> _updateSet;
};
