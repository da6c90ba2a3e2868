#pragma once
// Shows the player's flag on a set of UI images, refreshed at every change of the country.
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "framework/EntitySystem/IEntityComponentInit.h"
#include "world/Countries/ICountry.h"

namespace TQ::Gameplay::Controllers {

class PlayerContryFlagImages : public Engine::Object, public IEntityComponentInit {
public:
    void Initialize(EntitySystem& system) override;
    void PlayerCountrySelected(const std::shared_ptr<ICountry>& country);
    void Refresh();

    void SetImages(std::vector<Engine::Image*> images);

    static void Reflect(Engine::TypeBuilder<PlayerContryFlagImages>& t);

private:
    void Listen(const std::shared_ptr<ICountry>& country);

    std::vector<Engine::Ref<Engine::Image>> _images;
    std::shared_ptr<ICountry> _playerCountry;
};

}  // namespace TQ::Gameplay::Controllers
