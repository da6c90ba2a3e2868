#pragma once
// The audio service: the mixer, the output every source plays on, and the listener.
//
//   Audio::Mixer()                    the one mixer (groups, exposed dB parameters)
//   Audio::UseSilent()                headless runs; the default
//   Audio::OpenDevice([name])         window build: OpenAL on the device, else the silent
//                                     output with one warning; true when the device opened
//   Audio::SetOutput(output)          any output (tests: an OpenAL loopback); live sources move
//                                     over with their clip, state and position
//   Audio::SetListener(pose)          where the sound is heard; while an AudioListener is on
//                                     (on the camera), each frame takes its place instead
//   Audio::Update(seconds)            once per frame (Runtime::Step, after LateUpdate)
//   Audio::Reset()                    a new runtime: mixer back to 0 dB, listener at the origin
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"

namespace Engine {

class AudioListener;
class AudioSource;

struct ListenerPose {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
};

class Audio {
public:
    static AudioMixer& Mixer();
    static AudioOutput& Output();
    static void SetOutput(std::unique_ptr<AudioOutput> output);
    static void UseSilent();
    static bool OpenDevice(const char* deviceName = nullptr);

    static const ListenerPose& Listener();
    static void SetListener(const ListenerPose& pose);

    static void Update(double seconds);
    static void Reset();

    // Sources that have a voice, in the order they got it.
    static const std::vector<AudioSource*>& Sources();

private:
    friend class AudioListener;
    friend class AudioSource;
    static void Register(AudioSource& source);
    static void Unregister(AudioSource& source);
    static void AddListener(AudioListener& listener);
    static void RemoveListener(AudioListener& listener);
};

}  // namespace Engine
