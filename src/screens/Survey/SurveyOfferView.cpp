/*
 * Connects the inspection controller, the wallet and the camera to the offer panel and the strip.
 * Initialize finds these objects and subscribes to their events; after that, selection events
 * store the pivot and cost and open or close the offer, wallet events renew it, and Update sets
 * its visibility and position. The pivot, wallet and camera are held through weak handles and
 * checked before use, since each may disappear while the view lives.
 */
#include "screens/Survey/SurveyOfferView.h"

#include <algorithm>

#include "engine/core/TypeReflection.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "framework/Economy/Currency/Wallet.h"
#include "framework/EntitySystem/EntitySystem.h"
#include "framework/EntitySystem/SystemHandlerExtension.h"
#include "framework/SystemHandler/SystemHandler.h"
#include "framework/UI/Base/UIService.h"
#include "gameplay/Controllers/Survey/SurveySystem.h"
#include "presentation/CameraSystem/CameraController.h"
#include "screens/Survey/SurveyOfferPanel.h"
#include "screens/Survey/SurveyStripPanel.h"
#include "world/Planet/CountryHandler.h"
#include "world/Planet/PlanetChunkSystem.h"
#include "world/Planet/PlanetSystem.h"

namespace TQ::UI {

using TQ::Gameplay::Controllers::InspectionSystem;
using TQ::Gameplay::Currency::ResourceType;
using TQ::Gameplay::Currency::Wallet;
namespace Planet = TQ::Gameplay::Planet;

void InspectionSystemView::Initialize(EntitySystem& system) {
    SystemHandler* systems = system.Systems();
    if (!systems) return;
    if (auto* ui = systems->GetSystemOfType<UIService>()) {
        _currentInspectionsPanel = ui->GetElementByType<CurrentInspectionsPanel>();
        _inspectionPanel = ui->GetElementByType<InspectionPanel>();
    }
    Planet::CountryHandler* countries = Planet::CountryHandler::From(systems);
    if (auto* planet = systems->GetSystemOfType<Planet::PlanetSystem>()) planet->TryGetEntityComponent(_chunkSystem);
    SystemHandlerExtension::TryGetEntitySystemComponent(*systems, _inspectionSystem);
    if (auto* rig = systems->GetSystemOfType<TQ::Gameplay::CameraSystem::CameraController>()) SetCamera(rig->Camera());
    // Without the controller neither panel gets a callback and no event is subscribed, but the
    // camera has already been set.
    if (!_inspectionSystem) return;
    if (_inspectionPanel) {
        _inspectionPanel->Hide();
        // The close button asks the country handler to deselect instead of hiding the panel
        // directly.
        if (countries) _inspectionPanel->SetCloseCallback([countries] { countries->Deselect(); });
        _inspectionPanel->SetInspectionCallback([this](bool byAd) { _inspectionSystem->Inspect(byAd); });
    }
    if (_currentInspectionsPanel)
        _currentInspectionsPanel->OnClicked += [this](const std::string& key) { _inspectionSystem->InspectFromView(key); };
    _inspectionSystem->OnRegionToInspectSelected += [this](SphereObject* pivot, const BigNumber& cost) { RegionToInspectSelected(pivot, cost); };
    _inspectionSystem->OnRegionToInspectDeselected += [this] { RegionToInspectDeselected(); };
    _inspectionSystem->OnInspectionDataChanged +=
        [this](const std::vector<TQ::Gameplay::Services::InpectionUIData>& data) { InspectionDataChanged(data); };
    if (auto* wallet = Wallet::Instance()) {
        _wallet = wallet;
        // Assignment groups from the right, so += adds the listener first and the id it returns is
        // then stored for Disable.
        _walletListener = wallet->OnDataChanged += [this](Wallet&) { WalletChanged(); };
    }
}

void InspectionSystemView::SetCamera(Engine::Camera* camera) {
    // The two members must change together: the raw pointer is used for calls, while the weak
    // handle tells whether the camera still exists.
    _camera = camera;
    _cameraLife = camera;
}

bool InspectionSystemView::CanPay() const {
    const Wallet* wallet = _wallet.Get();
    // A missing wallet counts as unable to pay, so the offer then shows the ad button.
    return wallet && wallet->IsEnough(ResourceType::Soft, _currentCost);
}

void InspectionSystemView::RegionToInspectSelected(SphereObject* pivot, const BigNumber& cost) {
    _pivotPoint = pivot;
    // Remembers that an offer was made even after the weak pivot turns null, so Update keeps
    // running and can hide the panel.
    _hasPivot = pivot != nullptr;
    // Stored before Show because CanPay compares the wallet with _currentCost, not with the
    // argument.
    _currentCost = cost;
    if (_inspectionPanel) _inspectionPanel->Show(cost.ToString(), CanPay());
}

void InspectionSystemView::RegionToInspectDeselected() {
    _pivotPoint = nullptr;
    _hasPivot = false;
    if (_inspectionPanel) _inspectionPanel->Hide();
}

void InspectionSystemView::WalletChanged() {
    // Only a panel on screen follows the balance; a hidden one is refreshed when it opens.
    if (_inspectionPanel && _inspectionPanel->Active()) _inspectionPanel->Show(_currentCost.ToString(), CanPay());
}

void InspectionSystemView::InspectionDataChanged(const std::vector<TQ::Gameplay::Services::InpectionUIData>& data) {
    if (_currentInspectionsPanel) _currentInspectionsPanel->UpdateData(data);
}

bool InspectionSystemView::PivotInView() const {
    SphereObject* pivot = _pivotPoint.Get();
    if (!pivot || !_chunkSystem) return false;
    Engine::GameObject* part = pivot->ChildObject.Get();
    // Chunks are searched for the pivot's child object when it has one, otherwise for the pivot's
    // own object. A missing pivot or chunk system has already been answered as out of view.
    if (!part) part = pivot->gameObject();
    for (const auto* chunk : _chunkSystem->ActiveChunks())
        if (chunk && std::find(chunk->ChunkObjects.begin(), chunk->ChunkObjects.end(), part) != chunk->ChunkObjects.end()) return true;
    return false;
}

void InspectionSystemView::Update(float, EntitySystem&) {
    if (!_hasPivot || !_inspectionPanel) return;
    SphereObject* pivot = _pivotPoint.Get();
    // An orbling destroyed while offered leaves the offer out of view.
    _inspectionPanel->SetVisible(PivotInView());
    // Comes after SetVisible, so a lost pivot or camera stops only the positioning and the
    // visibility is still updated.
    if (!pivot || !_cameraLife.Get() || !_camera) return;
    const glm::vec3 screen = _camera->WorldToScreenPoint(pivot->transform().Position());
    _inspectionPanel->SetScreenPosition(glm::vec2(screen.x, screen.y));
}

void InspectionSystemView::Disable() {
    // The wallet may already be gone, in which case there is nothing to detach from; the id is
    // reset either way.
    if (auto* wallet = _wallet.Get()) wallet->OnDataChanged.Remove(_walletListener);
    _walletListener = 0;
}

}  // namespace TQ::UI

ENGINE_TYPE(TQ::UI::InspectionSystemView, "TQ.UI.InspectionSystemView", IEntityComponentInit, IEntityComponentUpdate,
            IEntityComponentDisable);
