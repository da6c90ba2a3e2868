#pragma once
// Plays songs from authored playlists one after another on its own sound source, its volume
// following the song's volume x a global factor softly (4 x real frame time of the difference
// per frame, snapping within 0.01). One manager lives across scene loads; a later copy
// removes itself. The operations are class-wide and act on that manager.
//
// Next song by the playlist's shuffle type: Random (another song than the one just played;
// the only one when there is one), Direct (the next, wrapping; a fresh playlist starts with
// its second song), Reverse (the previous, wrapping), Repeat (the song just played; song 0
// on a fresh playlist). A song ends when the source reaches its length minus 0.016 s, or
// stops on its own.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"

namespace Engine {
class AudioSource;
}

namespace TQ::Gameplay::Audio {

class MusicManager : public Engine::Component {
public:
    enum class ShuffleTypes { Random = 0, Direct = 1, Reverse = 2, Repeat = 3 };

    struct Song {
        Engine::AudioClipPtr clip;
        std::string name;
        std::string displayName;
        float volume = 1.0f;
    };

    struct Playlist {
        std::string name;
        ShuffleTypes shuffleType = ShuffleTypes::Random;
        std::vector<Song> songs;
        int Index = 0;       // the song now or last played
        int PrevIndex = -1;  // the song played before the current choice

        const Song* CurrentSong() const;
    };

    static constexpr float VolumeChangeSpeed = 4.0f;
    static constexpr double EndMargin = 0.016;

    // The live manager, or null.
    static MusicManager* Instance();
    static void Play();
    static void Play(int index);
    static void Play(const std::string& name);
    // Pauses a playing song, otherwise resumes.
    static void Pause();
    static void ChangeVolume(float newVolume);
    static void ResetVolume();
    // The current song while one plays, else null.
    static const Song* CurrentSong();
    static void SetPlaylist(int index);
    static void SetPlaylist(const std::string& name);
    static Playlist* CurrentPlaylist();
    static bool Playing();
    static void SetPlaying(bool playing);

    // (manager, new song)
    Engine::Event<MusicManager*, const Song&> onSongChanged;

    bool Initialized() const { return _initialized; }
    float SongVolume() const { return _songVolume; }
    float VolumeMultiplier() const { return _volumeMultiplier; }
    int PlaylistIndex() const { return _playlistIndex; }
    Engine::AudioSource* Source() const { return source.Get(); }
    const std::vector<Playlist>& Playlists() const { return playlists; }

    // Authoring, before the object wakes.
    void SetPlaylists(std::vector<Playlist> lists) { playlists = std::move(lists); }
    void SetAutoPlay(bool on) { autoPlay = on; }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(Engine::TypeBuilder<MusicManager>& t);

private:
    void Initialize();
    void NextSong();
    void PlayIndex(int index);
    void PlayCurrent();

    bool autoPlay = true;
    Engine::Ref<Engine::AudioSource> source;
    std::vector<Playlist> playlists;
    int _playlistIndex = 0;
    float _songVolume = 1.0f;
    float _volumeMultiplier = 1.0f;
    bool _initialized = false;
    bool _playing = false;
    bool _duplicate = false;

    static Engine::WeakRef<MusicManager> _instance;
};

}  // namespace TQ::Gameplay::Audio
