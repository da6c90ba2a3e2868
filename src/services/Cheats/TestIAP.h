#pragma once
// Developer hook: AddSkip, given a bought store product, credits 10 ad-skip tickets for the
// skip tickets pack and only logs any other product. With _bindToPurchases it listens to the
// store purchaser's granted purchases itself. Developer builds only.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/services/LocalStore.h"

class TestIAP : public Engine::Component {
public:
    static constexpr const char* SkipsPackSKU = "tq.skips_pack_1";
    static constexpr int SkipsPerPack = 10;

    void AddSkip(const Engine::StoreProduct& product);

    void Start() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder<TestIAP>& t);

private:
    bool _bindToPurchases = false;
    Engine::ListenerId _listener = 0;
    void* _purchaser = nullptr;
};
