#pragma once
// A data asset loaded on first use. A missing asset is tried again at the next access.
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/Assets.h"

namespace TQ::Gameplay::Utils {

template <class T>
class ResourceProperty {
public:
    explicit ResourceProperty(std::string searchName) : searchName(std::move(searchName)) {}

    const std::shared_ptr<T>& Value() {
        if (!value) value = Engine::Assets::Load<T>(searchName);
        return value;
    }

    std::string searchName;

private:
    std::shared_ptr<T> value;
};

}  // namespace TQ::Gameplay::Utils
