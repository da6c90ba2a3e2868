/*
 * Turns audio system events into log lines, each held back unless _debugMode is on. Initialisation
 * and created sounds are plain messages, missing keys, channels and mixer groups are warnings, and
 * missing mixer parameters are errors.
 */
#include "framework/AudioSystem/Core/AudioSystemLogger.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeReflection.h"

ENGINE_TYPE(Game::AudioSystem::Core::AudioSystemLogger, "Game.AudioSystem.Core.AudioSystemLogger", Engine::Component);

namespace Game::AudioSystem::Core {

void AudioSystemLogger::Reflect(Engine::TypeBuilder<AudioSystemLogger>& t) { t.Field("_debugMode", &AudioSystemLogger::_debugMode); }

// AudioSystemBase::Init calls this as its last step, after the modules' OnInit, so the line marks
// a finished set-up.
void AudioSystemLogger::OnAudioSystemInit() {
    if (_debugMode) Engine::Log::Message("AudioSystem Init");
}

void AudioSystemLogger::OnAudioCreated(const std::string& clipName) {
    if (_debugMode) Engine::Log::Message("Audio Created: " + clipName);
}

void AudioSystemLogger::OnMetaNotFound(const std::string& key) {
    if (_debugMode) Engine::Log::Warning(Engine::Format::Apply("Probably outdated key {0}! No meta found!", key));
}

void AudioSystemLogger::OnChannelNotFound(const std::string& channel) {
    if (_debugMode) Engine::Log::Warning(Engine::Format::Apply("Channel {0} not found!", channel));
}

void AudioSystemLogger::OnMixerGroupNotFound(const std::string& channel) {
    if (_debugMode)
        Engine::Log::Warning(Engine::Format::Apply(
            "MixerGroup {0} not found! You will not be able to controle volume of sounds over channel.", channel));
}

void AudioSystemLogger::OnAudioMixerParameterNotFound(const std::string& parameter) {
    if (!_debugMode) return;
    // The match is case-sensitive and may fall anywhere in the name: "MusicVolume" gets the hint
    // about exposing the parameter, "musicvolume" and "Cutoff" the plain error.
    if (parameter.find("Volume") != std::string::npos)
        Engine::Log::Error(Engine::Format::Apply(
            "Volume parameter {0} not found! You should expose this parameter in AudioMixer, parameter name should be "
            "\"<AUDIO_MIXER_GROUP_NAME>Volume\".",
            parameter));
    else
        Engine::Log::Error(Engine::Format::Apply("Parameter {0} not found in AudioMixer!", parameter));
}

}  // namespace Game::AudioSystem::Core
