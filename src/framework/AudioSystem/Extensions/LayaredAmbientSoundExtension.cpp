/*
 * Runs the ambient music as a set of looping controllers that share one channel of the
 * AudioCreator. StartLayaredAmbient replaces what the channel plays, AddLayerToAmbient joins a new
 * track to it at a matching position, and RemoveLayerFromAmbient takes one out with a fade. No
 * state is kept here: the channel's controller list tells which layers belong to the music.
 */
#include "framework/AudioSystem/Extensions/LayaredAmbientSoundExtension.h"

#include "framework/AudioSystem/Core/AudioController.h"
#include "framework/AudioSystem/Core/AudioCreator.h"

namespace Game::AudioSystem::Extensions {

namespace {
const std::string kMusic = Core::AudioCreator::C_AmbientChannelName;

void Release(Core::AudioController* c) { c->StopAndRelease(); }
}  // namespace

void LayaredAmbientSoundExtension::HardStopAmbient(AudioCreator& creator) { creator.HardStopChannel(kMusic); }

void LayaredAmbientSoundExtension::SoftStopAmbient(AudioCreator& creator) { creator.SoftStopChannel(kMusic); }

std::vector<Core::AudioController*> LayaredAmbientSoundExtension::StartLayaredAmbient(AudioCreator& creator,
                                                                                     const std::vector<std::string>& keys,
                                                                                     bool softChangeFromPrevious) {
    std::vector<AudioController*> started;
    bool stopped = false;
    for (const auto& key : keys) {
        AudioController* controller = creator.CreateSimpleAudio(key);
        if (!controller) continue;
        // Waiting for the first key that yields a controller leaves the old music playing when no
        // key does. The stop comes before AddToChannel, so it does not hit the new layers.
        if (!stopped) {
            stopped = true;
            if (creator.ChannelExists(kMusic)) {
                if (softChangeFromPrevious) creator.SoftStopChannel(kMusic);
                else creator.HardStopChannel(kMusic);
            }
        }
        started.push_back(controller);
        creator.AddToChannel(controller, kMusic);
        controller->SetLoop(true);
        controller->Play();
        if (softChangeFromPrevious && controller->HandedOut())
            controller->SoftRaiseVolume(creator.VolumeChangeDuration(*controller), 0.0f, controller->CurrentVolume(), nullptr);
    }
    return started;
}

Core::AudioController* LayaredAmbientSoundExtension::AddLayerToAmbient(AudioCreator& creator, const std::string& key) {
    AudioController* controller = creator.CreateSimpleAudio(key);
    if (!controller) return nullptr;
    creator.AddToChannel(controller, kMusic);
    controller->SetLoop(true);
    AudioController* first = nullptr;
    // The new controller has already been added to the channel, so the search has to pass over it.
    if (const auto* channel = creator.GetChannel(kMusic))
        for (AudioController* c : channel->Controllers())
            if (c != controller) {
                first = c;
                break;
            }
    // At 30 s of a 120 s clip the fraction is 0.25, so a 60 s layer starts at 15 s. With no other
    // layer it starts at the beginning.
    float position = first ? first->NormalizedProgress() : 0.0f;
    float fadeProgress = first && first->IsChangingVolume() ? first->ChangeVolumeProgress() : 0.0f;
    // A stopped source starts from the position it was given.
    controller->SetNormalizedProgress(position);
    controller->Play();
    if (controller->HandedOut())
        controller->SoftRaiseVolume(creator.VolumeChangeDuration(*controller), fadeProgress, controller->CurrentVolume(), nullptr);
    return controller;
}

void LayaredAmbientSoundExtension::RemoveLayerFromAmbient(AudioCreator& creator, AudioController* controller) {
    if (!controller) return;
    // Done before the fade, so that later channel stops and AddLayerToAmbient's search for a first
    // layer no longer meet this controller while it fades.
    creator.RemoveFromChannels(controller);
    controller->SoftOmitVolume(creator.VolumeChangeDuration(*controller), Release);
}

}  // namespace Game::AudioSystem::Extensions
