/*
 * Declares a scene component that is also the engine store's dialog interface, so the store can
 * drive it through Show and Hide without knowing the concrete type.
 */
#pragma once
// The local store's purchase dialog on screen: the product's title and price, Buy and Cancel.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/services/LocalStore.h"

namespace Engine {
class Button;
class GameObject;
class Label;
}  // namespace Engine

namespace Vostrand::InApps {

class StorePurchaseDialog : public Engine::Component, public Engine::IStorePurchaseDialog {
public:
    static constexpr const char* TemplatePath = "Store/PurchaseDialog";

    bool IsShown() const;
    // The answer receives true for Buy and false for Cancel.
    void Show(const std::string& title, const std::string& price, std::function<void(bool buy)> answer) override;
    // Closes the panel only; a waiting answer stays stored.
    void Hide() override;

    void Awake() override;
    static void Reflect(Engine::TypeBuilder<StorePurchaseDialog>& t);

private:
    void Answer(bool buy);

    Engine::Ref<Engine::GameObject> _panel;
    Engine::Ref<Engine::Label> _title;
    Engine::Ref<Engine::Label> _price;
    Engine::Ref<Engine::Button> _buy;
    Engine::Ref<Engine::Button> _cancel;
    // The callback of the purchase on screen; empty before the first Show and again once Answer
    // has taken it.
    std::function<void(bool)> _answer;
};

}  // namespace Vostrand::InApps
