/*
 * Plays voices through OpenAL, either on a real device or on a loopback device that renders into
 * memory. Each voice wraps one OpenAL source and asks the output for its clip's buffer, which is
 * uploaded once and shared between voices. Buffers hold clips weakly and voices hold them
 * strongly, so EndFrame can free a buffer once its clip has died. Voices refer back to the output
 * and must be destroyed before it.
 */
#include "engine/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {
namespace {
// Gains above 1 come from groups raised above 0 dB; OpenAL would clamp them at 1.
constexpr float kMaxGain = 100.0f;

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Keeps its own play state and mirrors it to the OpenAL source. When no source could be had,
// _source is 0, the OpenAL calls are skipped and the state still changes as usual.
class OpenAlVoice : public AudioVoice {
public:
    explicit OpenAlVoice(OpenAlOutput& output) : _output(output) {
        // Clears an older error so that the check below sees only the result of alGenSources.
        alGetError();
        alGenSources(1, &_source);
        if (alGetError() != AL_NO_ERROR) {
            _source = 0;
            Log::Error("OpenAL has no source left; a sound stays silent");
            return;
        }
        // The mixer computes distance gain and direction itself.
        alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
        // Turns off OpenAL's own distance attenuation, which would otherwise count on top of the
        // mixer's.
        alSourcef(_source, AL_ROLLOFF_FACTOR, 0.0f);
        // A group and its master both at +20 dB give 10 x 10 = 100, which still fits under this
        // limit.
        alSourcef(_source, AL_MAX_GAIN, kMaxGain);
    }

    ~OpenAlVoice() override {
        if (!_source) return;
        alSourceStop(_source);
        // OpenAL does not delete a buffer that is attached to a source, so it is detached here.
        alSourcei(_source, AL_BUFFER, 0);
        alDeleteSources(1, &_source);
    }

    void SetClip(AudioClipPtr clip) override {
        if (_source) {
            // The buffer of a playing or paused source cannot be changed, so the source stops
            // first.
            alSourceStop(_source);
            alSourcei(_source, AL_BUFFER, 0);
        }
        // The clip is held for as long as its buffer is attached.
        _clip = std::move(clip);
        // BufferFor gives 0 when the upload fails, which leaves the source without a buffer.
        if (_source && _clip) alSourcei(_source, AL_BUFFER, static_cast<ALint>(_output.BufferFor(_clip)));
        _state = VoiceState::Stopped;
        _startAt = 0.0;
    }

    void SetLoop(bool loop) override {
        if (_source) alSourcei(_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }

    void Play() override {
        if (!_clip) return;
        if (_state != VoiceState::Stopped) {
            // Without the stop, alSourcePlay would resume a paused source where it was held
            // instead of starting over.
            if (_source) alSourceStop(_source);
            _startAt = 0.0;
        }
        if (_source) {
            // An offset set on a stopped source applies when it starts, before anything is mixed.
            if (_startAt > 0.0) alSourcef(_source, AL_SEC_OFFSET, static_cast<float>(_startAt));
            alSourcePlay(_source);
        }
        // The start position is used once; a Play after the clip has ended begins at 0.
        _startAt = 0.0;
        _state = VoiceState::Playing;
    }

    void Pause() override {
        if (_state != VoiceState::Playing) return;
        if (_source) alSourcePause(_source);
        _state = VoiceState::Paused;
    }

    void Resume() override {
        if (_state != VoiceState::Paused) return;
        // On a paused source alSourcePlay carries on from the held position.
        if (_source) alSourcePlay(_source);
        _state = VoiceState::Playing;
    }

    void Stop() override {
        if (_source) alSourceStop(_source);
        _state = VoiceState::Stopped;
        _startAt = 0.0;
    }

    VoiceState State() const override { return _state; }

    double Time() const override {
        // A stopped voice reports where it will start, not the device's offset.
        if (_state == VoiceState::Stopped || !_source) return _startAt;
        ALfloat t = 0.0f;
        alGetSourcef(_source, AL_SEC_OFFSET, &t);
        return t;
    }

    void SetTime(double seconds) override {
        if (!_clip || !std::isfinite(seconds)) return;
        // OpenAL refuses an offset at or past the end.
        double last = std::max(0.0, _clip->Length() - 1.0 / _clip->Frequency());
        // A clip of 48000 frames at 48000 Hz lasts 1 s, so the latest position is 47999 / 48000,
        // about 0.99998 s. An empty clip gives 0.
        double t = std::clamp(seconds, 0.0, last);
        // A stopped voice remembers the position for Play; a playing or paused one moves at once.
        if (_state == VoiceState::Stopped || !_source) _startAt = t;
        else alSourcef(_source, AL_SEC_OFFSET, static_cast<float>(t));
    }

    void Apply(const VoiceMix& mix) override {
        if (!_source) return;
        // Only values that changed go to OpenAL; _applied makes the first call send all three,
        // even those equal to the defaults.
        if (!_applied || mix.gain != _mix.gain) alSourcef(_source, AL_GAIN, std::min(mix.gain, kMaxGain));
        if (!_applied || mix.pitch != _mix.pitch) alSourcef(_source, AL_PITCH, std::max(0.0f, mix.pitch));
        if (!_applied || mix.direction != _mix.direction)
            alSource3f(_source, AL_POSITION, mix.direction.x, mix.direction.y, mix.direction.z);
        _mix = mix;
        _applied = true;
    }

    // The device keeps the time, so the frame's seconds are not used. This is where the end of a
    // clip is noticed: until then State() still says Playing.
    void Advance(double) override {
        if (_state != VoiceState::Playing) return;
        // This start value also ends a voice without a source at its first Advance, even when it
        // loops.
        ALint state = AL_STOPPED;
        if (_source) alGetSourcei(_source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            _state = VoiceState::Stopped;
            _startAt = 0.0;
        }
    }

private:
    OpenAlOutput& _output;
    ALuint _source = 0;
    AudioClipPtr _clip;
    VoiceState _state = VoiceState::Stopped;
    double _startAt = 0.0;  // where a stopped voice starts
    VoiceMix _mix;
    bool _applied = false;
};
}  // namespace

// Takes over the device and context, which the destructor closes. The render function is null for
// a real device, and Render then returns false.
OpenAlOutput::OpenAlOutput(void* device, void* context, std::string name, int frequency, void* render)
    : _device(device), _context(context), _name(std::move(name)), _frequency(frequency), _renderSamples(render) {}

// The order matters: deleting buffers needs the current context, a context must not be current
// when it is destroyed, and the device closes last.
OpenAlOutput::~OpenAlOutput() {
    for (auto& [id, b] : _buffers) alDeleteBuffers(1, &b.id);
    _buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
}

// A null name asks for the default device. On failure everything opened so far is closed, the
// reason goes to error if given, and the result is null.
std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenDevice(const char* deviceName, std::string* error) {
    ALCdevice* device = alcOpenDevice(deviceName);
    if (!device) {
        SetError(error, deviceName ? fmt::format("OpenAL could not open the device \"{}\"", deviceName)
                                   : std::string("OpenAL found no playback device"));
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        SetError(error, fmt::format("OpenAL could not start on the device (error {:#x})", alcGetError(device)));
        // The context may exist and still have failed to become current; it has to go before its
        // device closes.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    ALCint frequency = 0;
    // Asks for the rate the device really runs at, since none was requested.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context, name ? name : "", frequency, nullptr));
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback(int frequency, std::string* error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        SetError(error, "OpenAL has no loopback device (ALC_SOFT_loopback)");
        return nullptr;
    }
    // Extension functions are not linked directly; their addresses are looked up at run time.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    void* render = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device || !supported || !render) {
        SetError(error, "OpenAL could not open a loopback device");
        // The device may have opened even though one of the other functions is missing.
        if (device) alcCloseDevice(device);
        return nullptr;
    }
    if (!supported(device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        SetError(error, fmt::format("OpenAL cannot render stereo floats at {} Hz", frequency));
        alcCloseDevice(device);
        return nullptr;
    }
    // Plain stereo panning without a limiter, so rendered levels follow the gains exactly.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY, frequency, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    // The attributes are key and value pairs closed by a single 0.
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context || !alcMakeContextCurrent(context)) {
        SetError(error, "OpenAL could not start on the loopback device");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context, "loopback", frequency, render));
}

std::string OpenAlOutput::Name() const { return "OpenAL (" + _name + ")"; }

std::unique_ptr<AudioVoice> OpenAlOutput::CreateVoice() { return std::make_unique<OpenAlVoice>(*this); }

// Works on a loopback output only. The out array must hold frames x 2 floats, as the loopback
// renders stereo.
bool OpenAlOutput::Render(float* out, int frames) {
    if (!_renderSamples || frames < 0) return false;
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(_renderSamples)(static_cast<ALCdevice*>(_device), out, frames);
    return true;
}

// Returns the clip's buffer, uploading it on first use, or 0 for a null clip or a failed upload.
unsigned OpenAlOutput::BufferFor(const AudioClipPtr& clip) {
    if (!clip) return 0;
    if (auto it = _buffers.find(clip->Id()); it != _buffers.end()) return it->second.id;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    const auto& samples = clip->Samples();
    alBufferData(id, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip->Frequency());
    // One check covers both creating and filling the buffer. A failure is not remembered, so the
    // next voice given this clip tries again.
    if (ALenum e = alGetError(); e != AL_NO_ERROR) {
        Log::Error("Audio clip {} could not be uploaded to OpenAL (error {:#x})", clip->Name(), e);
        alDeleteBuffers(1, &id);
        return 0;
    }
    // Keyed by id rather than address, because a later clip could be placed where a dead one was.
    _buffers.emplace(clip->Id(), Buffer{clip, id});
    return id;
}

void OpenAlOutput::EndFrame() {
    // A clip nobody holds is detached from every source, so its buffer can go.
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        // Voices hold their clip while its buffer is attached, so an expired clip means the delete
        // will not be refused. Clips in the load cache stay held and keep their buffers.
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
