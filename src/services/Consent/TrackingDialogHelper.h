#pragma once
// The start-up scene's place for a tracking-permission dialog; the desktop has none to ask.
#include "engine/scene/Component.h"

namespace TQ::SDK {

class TrackingDialogHelper : public Engine::Component {
public:
    TrackingDialogHelper() = default;
};

}  // namespace TQ::SDK
