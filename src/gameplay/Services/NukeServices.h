#pragma once
// What the HUD ticker calls in the nuclear strike controller (NukeController): its buttons,
// its countdown and its selection mode.
#include "engine/core/Event.h"
#include "engine/core/Format.h"

namespace TQ::Gameplay::Services {

class INukeController {
public:
    virtual ~INukeController() = default;
    // The main panel's strike button: enters the target selection.
    virtual void SelectButton() = 0;
    // The nuke panel's cancel button: leaves it.
    virtual void CancelButton() = 0;
    // Time left until the next strike, whether one can be launched now, and the cooldown's
    // fill from 0 to 1.
    virtual Engine::TimeSpan NukeETA() const = 0;
    virtual bool CanNuke() const = 0;
    virtual float NukeTimerNormalized() const = 0;
    // Raised with true on entering the target selection, false on leaving it.
    virtual Engine::Event<bool>& OnNukeSelectionChanged() = 0;
};

}  // namespace TQ::Gameplay::Services
