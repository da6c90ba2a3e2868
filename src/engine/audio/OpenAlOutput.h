#pragma once
// OpenAL Soft output. Every voice is an OpenAL source relative to the listener: the mixer
// works out gain and direction itself (VoiceMix), OpenAL pans, resamples and mixes. Clips
// are uploaded once per output and dropped when no one holds them any more.
//
//   OpenAlOutput::OpenDevice(name, error)      a playback device (null name: the default one)
//   OpenAlOutput::OpenLoopback(rate, error)    no device: Render() mixes into memory (tests)
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace Engine {

class OpenAlOutput : public AudioOutput {
public:
    // Null with the reason in `error` when OpenAL cannot open it.
    static std::unique_ptr<OpenAlOutput> OpenDevice(const char* deviceName, std::string* error = nullptr);
    static std::unique_ptr<OpenAlOutput> OpenLoopback(int frequency, std::string* error = nullptr);
    ~OpenAlOutput() override;

    std::string Name() const override;
    bool IsSilent() const override { return false; }
    std::unique_ptr<AudioVoice> CreateVoice() override;
    void EndFrame() override;

    bool IsLoopback() const { return _renderSamples != nullptr; }
    int Frequency() const { return _frequency; }
    // Loopback only: mixes `frames` stereo frames as interleaved floats (left, right).
    bool Render(float* out, int frames);

    // The OpenAL buffer holding a clip, uploaded on first use (0 when the upload fails).
    unsigned BufferFor(const AudioClipPtr& clip);
    size_t BufferCount() const { return _buffers.size(); }

private:
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned id = 0;
    };
    OpenAlOutput(void* device, void* context, std::string name, int frequency, void* render);

    void* _device;
    void* _context;
    std::string _name;
    int _frequency;
    void* _renderSamples;  // alcRenderSamplesSOFT of a loopback device
    std::map<std::uint64_t, Buffer> _buffers;
};

}  // namespace Engine
