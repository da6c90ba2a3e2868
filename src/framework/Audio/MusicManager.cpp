/*
 * Keeps one manager's music going from song to song. Awake claims the static instance and checks
 * the playlists, Start begins the first song, and Update polls the source and asks for the next
 * song when one ends. Automatic and requested choices alike write the playlist's Index and then
 * pass through PlayCurrent, which starts the clip and announces it. The static calls look up the
 * instance first and come back empty-handed when there is none.
 */
#include "framework/Audio/MusicManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeReflection.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"

namespace TQ::Gameplay::Audio {

namespace {
// A missing key and an explicit null both leave the default in place, so "volume": null still
// gives 1.
template <class T>
void Take(const nlohmann::json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it != j.end() && !it->is_null()) it->get_to(out);
}
}  // namespace

void from_json(const nlohmann::json& j, MusicManager::Song& song) {
    Take(j, "clip", song.clip);
    Take(j, "name", song.name);
    Take(j, "displayName", song.displayName);
    Take(j, "volume", song.volume);
}

void from_json(const nlohmann::json& j, MusicManager::Playlist& list) {
    Take(j, "name", list.name);
    Take(j, "shuffleType", list.shuffleType);
    Take(j, "songs", list.songs);
}

Engine::WeakRef<MusicManager> MusicManager::_instance;

void MusicManager::Reflect(Engine::TypeBuilder<MusicManager>& t) {
    t.Field("autoPlay", &MusicManager::autoPlay).Field("source", &MusicManager::source).Field("playlists", &MusicManager::playlists);
}

// The pointer leads into the songs vector, so it holds only until that vector is changed.
const MusicManager::Song* MusicManager::Playlist::CurrentSong() const {
    return Index >= 0 && Index < static_cast<int>(songs.size()) ? &songs[static_cast<size_t>(Index)] : nullptr;
}

MusicManager* MusicManager::Instance() { return _instance.Get(); }

// The first manager to wake keeps the slot. The flag holds the copy's Start and Update idle should
// they still run after Destroy. The instance is set before Initialize, so a manager with unusable
// playlists still owns the slot, which is why the static calls test _initialized as well.
void MusicManager::Awake() {
    if (MusicManager* other = _instance.Get(); other && other != this) {
        _duplicate = true;
        runtime().Destroy(gameObject());
        return;
    }
    _instance = this;
    Initialize();
    runtime().DontDestroyOnLoad(gameObject());
}

// A single empty playlist leaves the whole manager uninitialized. In return NextSong can count on
// at least one song in whichever list is selected.
void MusicManager::Initialize() {
    bool empty = playlists.empty() || std::any_of(playlists.begin(), playlists.end(), [](const Playlist& p) { return p.songs.empty(); });
    if (empty) {
        Engine::Log::Error("Playlists array is empty or playlist's songs array is empty!");
        return;
    }
    if (!source.Get()) source = GetComponent<Engine::AudioSource>();
    _initialized = source.Get() != nullptr;
}

void MusicManager::Start() {
    if (_duplicate) return;
    if (autoPlay) NextSong();
}

void MusicManager::Update() {
    if (_duplicate || !_initialized) return;
    Engine::AudioSource* s = source.Get();
    if (!s) return;
    // A paused source is not playing either; without the IsPaused test, Pause would skip to the
    // next song.
    if (_playing) {
        const auto& clip = s->Clip();
        // A frame may step over the last 16 ms; a source that stopped by itself has ended too.
        bool ended = !clip || s->Time() >= clip->Length() - EndMargin || (!s->IsPlaying() && !s->IsPaused());
        if (ended) {
            // Cleared first, so that if PlayCurrent finds no song the manager rests instead of
            // asking again each frame.
            _playing = false;
            NextSong();
        }
    }
    float target = _songVolume * _volumeMultiplier;
    float volume = s->Volume();
    if (std::fabs(volume - target) > 0.01f) {
        // At 60 frames a second the step is 4/60, about 0.067: from 1.0 towards 0.5 the first
        // frame gives about 0.967. The clamp makes a frame of 0.25 s or longer land on the target
        // instead of overshooting it.
        float step = std::clamp(Engine::Time::UnscaledDeltaTime() * VolumeChangeSpeed, 0.0f, 1.0f);
        s->SetVolume(volume + (target - volume) * step);
    } else {
        s->SetVolume(target);
    }
}

void MusicManager::NextSong() {
    if (!_initialized) return;
    Playlist& list = playlists[static_cast<size_t>(_playlistIndex)];
    int count = static_cast<int>(list.songs.size());
    int index = 0;
    // With three songs and Index 2, Direct gives 3 >= 3 and wraps to 0, while Reverse gives 1.
    // Random redraws until the index differs from PrevIndex, which could not end with a single
    // song, hence the count test; on a fresh list PrevIndex is -1 and excludes nothing.
    switch (list.shuffleType) {
        case ShuffleTypes::Random:
            if (count > 1) {
                do index = Engine::Random::Global().Range(0, count);
                while (index == list.PrevIndex);
            }
            break;
        case ShuffleTypes::Direct:
            index = list.Index + 1 >= count ? 0 : list.Index + 1;
            break;
        case ShuffleTypes::Reverse:
            index = list.Index - 1 < 0 ? count - 1 : list.Index - 1;
            break;
        case ShuffleTypes::Repeat:
            index = list.PrevIndex >= 0 && list.PrevIndex < count ? list.PrevIndex : 0;
            break;
    }
    list.Index = index;
    PlayCurrent();
}

// Expects Index to be chosen already. The volume is not set on the source here: Update glides it
// to _songVolume from wherever the last song left it. _playing is set before the event, so
// listeners calling CurrentSong already get the new song.
void MusicManager::PlayCurrent() {
    Playlist& list = playlists[static_cast<size_t>(_playlistIndex)];
    const Song* song = list.CurrentSong();
    if (!song) return;
    list.PrevIndex = list.Index;
    _songVolume = song->volume;
    if (Engine::AudioSource* s = source.Get()) {
        s->Stop();
        s->SetClip(song->clip);
        s->Play();
    }
    _playing = true;
    onSongChanged.Invoke(this, *song);
}

// A refused index leaves the current song and the playlist's position untouched.
void MusicManager::PlayIndex(int index) {
    if (!_initialized) return;
    Playlist& list = playlists[static_cast<size_t>(_playlistIndex)];
    if (index < 0 || index >= static_cast<int>(list.songs.size())) {
        Engine::Log::Error("Index is out of the range!");
        return;
    }
    _playing = false;
    list.Index = index;
    PlayCurrent();
}

void MusicManager::Play() {
    if (auto* m = Instance()) m->NextSong();
}

void MusicManager::Play(int index) {
    if (auto* m = Instance()) m->PlayIndex(index);
}

// The first song of that name in the current playlist wins; an unknown name is ignored without a
// log.
void MusicManager::Play(const std::string& name) {
    auto* m = Instance();
    if (!m || !m->_initialized) return;
    const auto& songs = m->playlists[static_cast<size_t>(m->_playlistIndex)].songs;
    for (size_t i = 0; i < songs.size(); ++i)
        if (songs[i].name == name) {
            m->PlayIndex(static_cast<int>(i));
            return;
        }
}

// _playing stays as it is, so Update goes on watching the same song after it resumes.
void MusicManager::Pause() {
    auto* m = Instance();
    Engine::AudioSource* s = m ? m->source.Get() : nullptr;
    if (!s) return;
    if (s->IsPlaying()) s->Pause();
    else s->UnPause();
}

// Only the factor changes here; Update then moves the source towards the new product over the next
// frames.
void MusicManager::ChangeVolume(float newVolume) {
    if (auto* m = Instance()) m->_volumeMultiplier = newVolume;
}

void MusicManager::ResetVolume() { ChangeVolume(1.0f); }

const MusicManager::Song* MusicManager::CurrentSong() {
    auto* m = Instance();
    if (!m || !m->_playing || !m->_initialized) return nullptr;
    return m->playlists[static_cast<size_t>(m->_playlistIndex)].CurrentSong();
}

// _playlistIndex changes nowhere else, so this range check is what lets the other methods index
// playlists directly. Each list keeps its own Index and PrevIndex: coming back to a Direct list
// goes on after the song it last played.
void MusicManager::SetPlaylist(int index) {
    auto* m = Instance();
    if (!m || !m->_initialized) return;
    if (index < 0 || index >= static_cast<int>(m->playlists.size())) {
        Engine::Log::Error("Index is out of the range!");
        return;
    }
    m->_playlistIndex = index;
    m->_playing = false;
    m->NextSong();
}

void MusicManager::SetPlaylist(const std::string& name) {
    auto* m = Instance();
    if (!m || !m->_initialized) return;
    for (size_t i = 0; i < m->playlists.size(); ++i)
        if (m->playlists[i].name == name) {
            SetPlaylist(static_cast<int>(i));
            return;
        }
}

// Works on an uninitialized manager too, so the range check also covers an empty list of
// playlists.
MusicManager::Playlist* MusicManager::CurrentPlaylist() {
    auto* m = Instance();
    if (!m || m->_playlistIndex < 0 || m->_playlistIndex >= static_cast<int>(m->playlists.size())) return nullptr;
    return &m->playlists[static_cast<size_t>(m->_playlistIndex)];
}

bool MusicManager::Playing() {
    auto* m = Instance();
    return m && m->_playing;
}

// Touches the flag alone, not the source. With false the sound runs on, but Update no longer looks
// for its end and CurrentSong returns null.
void MusicManager::SetPlaying(bool playing) {
    if (auto* m = Instance()) m->_playing = playing;
}

}  // namespace TQ::Gameplay::Audio

ENGINE_TYPE(TQ::Gameplay::Audio::MusicManager, "TQ.Gameplay.Audio.MusicManager", Engine::Component);
