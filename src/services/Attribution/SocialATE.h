#pragma once
// The start-up scene's place for the social tracking extension; the local services need none.
#include "engine/scene/Component.h"

namespace TQ::SDK {

class SocialATE : public Engine::Component {
public:
    SocialATE() = default;
};

}  // namespace TQ::SDK
