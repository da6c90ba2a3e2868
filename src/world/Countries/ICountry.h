#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "world/Countries/IRegion.h"

class ICountry : public virtual TQ::Gameplay::Base::IItem, public virtual TQ::Gameplay::Base::IChangeNotifier {
public:
    virtual const std::string& Name() const = 0;
    virtual void SetName(const std::string& name) = 0;
    // The flag as loaded or set so far; null before LoadFlag when it comes from a file.
    virtual std::shared_ptr<Engine::Sprite> Flag() const = 0;
    // Loads the authored flag picture on the first call, then answers as Flag().
    virtual std::shared_ptr<Engine::Sprite> LoadFlag() = 0;
    // Raises the country's change event.
    virtual void SetFlag(std::shared_ptr<Engine::Sprite> flag) = 0;
    virtual const glm::vec4& Color() const = 0;
    virtual void SetColor(const glm::vec4& color) = 0;
    virtual const glm::vec3& MiddlePosition() const = 0;
    virtual void SetMiddlePosition(const glm::vec3& position) = 0;
    // The capital region: the cached one, else the region of the capital key, else the
    // first region; null without regions. Stores nothing.
    virtual std::shared_ptr<IRegion> Capital() const = 0;
    virtual void SetCapital(std::shared_ptr<IRegion> region) = 0;
    // The live list: authored order first, acquisitions appended.
    virtual const std::vector<std::shared_ptr<IRegion>>& Regions() const = 0;
    virtual void AddRegion(std::shared_ptr<IRegion> region) = 0;
    virtual bool RemoveRegion(const std::shared_ptr<IRegion>& region) = 0;
    virtual std::shared_ptr<IRegion> GetRegion(const std::string& key) const = 0;
};
