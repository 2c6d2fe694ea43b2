#pragma once
// The older music player (global `musicsound`): the music and sounds of every
// screen outside adventure mode. It holds the song state (the numbers of the
// custom sounds follow the default ones; their table is the definitions'
// custom sound table); the sound system itself is a backend behind it. This
// build has no sound library, so the default backend never starts and the
// player stays off: every operation that would play does nothing and every
// query answers "nothing plays". A backend can be put in its place (tests
// record what the player asks of it).
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/paths.h"

// The sound system side of the player: loaded songs and sounds by slot, and
// the song channel.
class musicsound_backendst {
public:
    virtual ~musicsound_backendst() = default;

    // Creates the sound system; false when there is none.
    virtual bool init() { return false; }
    // Opens the file as a stream into the song slot (replacing what it held).
    virtual bool load_song(const std::string &path, int32_t slot, bool loops) { return false; }
    // Loads the file whole into the sound slot.
    virtual bool load_sound(const std::string &path, int32_t slot) { return false; }
    // Starts the slot's song on the song channel at volume 0.
    virtual void start_song(int32_t slot) {}
    virtual bool song_playing() const { return false; }
    virtual float song_volume() const { return 0.0f; }
    virtual void set_song_volume(float volume) {}
    // Stops the song channel at once.
    virtual void stop_song() {}
    // One pass of the sound system.
    virtual void update() {}
};

// Bits of musicsoundst::event_flags.
enum music_event_flag : int32_t {
    MUSIC_EVENT_PENDING = 1,
    MUSIC_EVENT_SONG_RUNNING = 2,
    MUSIC_EVENT_SONG_FADING_OUT = 4,
    MUSIC_EVENT_AMBIENCE_FADING_IN = 8,
};

// Screen ids of the per-screen song choice.
inline constexpr int32_t MUSIC_SCREEN_TITLE = 78;
inline constexpr int32_t MUSIC_SCREEN_MENUS = 99;
// Milliseconds over which a song or the ambience fades in.
inline constexpr uint32_t MUSIC_FADE_IN_MS = 10000;

// A custom song: its slot (-1 when absent or when its load failed), and what
// the in-game menu shows of it.
struct custom_songst {
    int32_t slot = -1;
    std::string title;
    std::string author;
};

// The result of one custom load: a song, or a sound's slot (-1: failed).
struct loading_music_filest {
    std::string token;
    bool is_song = false;
    custom_songst song;
    int32_t sound_slot = -1;
};

class musicsoundst {
public:
    static constexpr int32_t SONG_SLOTS = 1000;

    musicsoundst();
    ~musicsoundst();
    musicsoundst(const musicsoundst &) = delete;
    musicsoundst &operator=(const musicsoundst &) = delete;

    // Advances the sound system once; nothing while the player is off.
    void update();
    // Forgets the chosen songs, the queued interludes and the play counts.
    void reset_music_selection();

    // Starts the backend; on success the player is on with no song.
    bool start();
    // The backend's load when the player is on, else false.
    bool load_song(const std::string &path, int32_t slot, bool loops);
    bool load_sound(const std::string &path, int32_t slot);
    // Starts a song, or queues it while another one plays; nothing while off.
    void play_song(int32_t slot);
    // The song on the song channel while it plays, else -1.
    int32_t get_playing_song() const;
    // Silences the player's music at once, for the adventure's own engine to
    // take over: the song channel stops and no song is current.
    void stop_song();

    // ---- custom songs and sounds (audio/musicsound_custom.cpp) ----
    // Registers a custom song or sound of a sound definition file: a token
    // already merged is passed over; otherwise the next custom slot is spent
    // and, when the file exists in either root, its load starts as a task
    // ("No file found at " + the path in the error log when it does not).
    void set_custom_song(const std::string &token, const relative_pathst &file, const std::string &title,
                         const std::string &author, bool loops);
    void set_custom_sound(const std::string &token, const relative_pathst &file);
    // Waits for every pending load and merges what loaded into the maps (a
    // later entry of a token replaces an earlier one).
    void finish_pending_loads();
    // The merged entry of the token after finishing the pending loads, or
    // slot -1 with an empty title and author.
    custom_songst find_custom_song(const std::string &token);

    // The sound definition files (music_file_*.txt, sound_file_*.txt) below
    // the content folder's `sound` folder, each entry registered in file
    // order (audio/sound_definition_files.cpp).
    void read_sound_definitions(const std::filesystem::path &content_folder);

    // Slots the next custom song and sound take; custom songs follow the 121
    // built-in ones, custom sounds the 19 default ones.
    int32_t next_custom_song = 121;
    int32_t next_custom_sound = 19;
    std::unordered_map<std::string, custom_songst> custom_songs;
    std::unordered_map<int32_t, custom_songst> custom_songs_by_slot;
    std::unordered_map<std::string, int32_t> custom_sounds;
    std::vector<std::future<loading_music_filest>> pending_loads;

    // Replaces the backend (the player is then off until started again).
    void set_backend(std::unique_ptr<musicsound_backendst> new_backend);
    musicsound_backendst &sound_system() { return *backend; }
    const musicsound_backendst &sound_system() const { return *backend; }

    // What the keepstead did in its last twenty periods of ten steps, newest
    // last; the step shifts it one place every ten steps.
    int32_t activity_history[20] = {};
    uint32_t silence_length_ms = 0;  // the pause before the next song
    uint32_t song_start_tick = 0;    // when play_song last started a song
    int32_t ambience_fade_in_tick = 0;

    // The default sounds are numbers 0 to 18; custom sounds follow them.
    static constexpr int32_t DEFAULT_SOUND_COUNT = 19;

    int32_t interlude_song = -1;
    int32_t queued_song = -1;
    uint32_t queued_song_tick = 0;
    int32_t next_song = -1;
    std::vector<int32_t> interlude_queue;
    int32_t event_flags = 0;  // music_event_flag
    int32_t play_count[SONG_SLOTS] = {};
    int32_t recent_songs[3] = {-1, -1, -1};  // newest first
    // Per layer slot: the ambience variant in use and when it last changed.
    int32_t layer_variant[SONG_SLOTS] = {};
    uint32_t layer_variant_tick[SONG_SLOTS] = {};
    int32_t current_song = -1;
    // An event asked of the music (bit 0: pending), the one asked, and when
    // the last such event played (milliseconds).
    uint32_t pending_events = 0;
    int32_t requested_event = -1;
    uint32_t event_stamp_ms = 0;
    // The sound system exists; every operation that would play first checks it.
    bool on = false;
    // What the local map saw while it was drawn this frame: units taking part
    // in social activities, performers among them, and units at work in a
    // building. The map drawing adds to them and may ask for a performance
    // event (`requested_event` 4 or 5 with bit 0 of `pending_events`) against
    // `event_stamp_ms`; each pass of `update` starts them afresh.
    int32_t activity_unit_count = 0;
    int32_t performer_count = 0;
    int32_t job_count = 0;

private:
    std::unique_ptr<musicsound_backendst> backend;
};

extern musicsoundst musicsound;

// The older player's song choice for a screen, once per logic step: so far
// only the ambience fade-in that the loading screen starts, which ends after
// MUSIC_FADE_IN_MS.
void update_screen_music(int32_t screen_id);

// The volume curve of the player and of the settings' volumes, 256 steps:
// curve[0] = 0, curve[i] = 10^(-2.5 (255 - i) / 255) = 10^((i - 255) / 102),
// linear in decibels over 50 dB up to curve[255] = 1 (51 gives 0.01, 153
// gives 0.1). A level outside 0..255 takes the nearer end.
float music_volume_curve(int32_t level);
