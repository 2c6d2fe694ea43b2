// The custom songs and sounds that the sound definition files name: each
// gets a slot at once and loads on a task of its own; the merge into the
// lookup maps waits for the tasks only when a definition asks for a token.
#include <utility>

#include "audio/musicsound.h"
#include "core/errorlog.h"

namespace {

// The file as it exists, or its path under the root it would be read from,
// with the message for a missing one written.
bool existing_file(const relative_pathst &file, std::string &path)
{
    // An entry without a FILE tag names no file at all.
    const resolved_pathst resolved = file.path.empty() ? resolved_pathst{} : path_resolve_existing(file);
    if (resolved.found) {
        path = resolved.full_path.string();
        return true;
    }
    const bool install = file.install || portable_mode();
    const std::filesystem::path missing = install ? path_in_install_folder(file) : path_in_pref_folder(file);
    errorlog_write_string("No file found at " + missing.string());
    return false;
}

}  // namespace

void musicsoundst::set_custom_song(const std::string &token, const relative_pathst &file, const std::string &title,
                                   const std::string &author, bool loops)
{
    if (custom_songs.count(token))
        return;
    const int32_t slot = next_custom_song++;
    std::string path;
    if (!existing_file(file, path))
        return;
    // The task has its own copies; the player's state it needs is read now.
    musicsound_backendst *sound_system = backend.get();
    const bool player_on = on;
    pending_loads.push_back(std::async([=]() {
        loading_music_filest result;
        result.token = token;
        result.is_song = true;
        result.song = {slot, title, author};
        if (!player_on || !sound_system->load_song(path, slot, loops)) {
            errorlog_write_string("Could not load music file " + path);
            result.song.slot = -1;
        }
        return result;
    }));
}

void musicsoundst::set_custom_sound(const std::string &token, const relative_pathst &file)
{
    if (custom_sounds.count(token))
        return;
    const int32_t slot = next_custom_sound++;
    std::string path;
    if (!existing_file(file, path))
        return;
    musicsound_backendst *sound_system = backend.get();
    const bool player_on = on;
    pending_loads.push_back(std::async([=]() {
        loading_music_filest result;
        result.token = token;
        result.sound_slot = slot;
        if (!player_on || !sound_system->load_sound(path, slot)) {
            errorlog_write_string("Could not load sound file " + path);
            result.sound_slot = -1;
        }
        return result;
    }));
}

void musicsoundst::finish_pending_loads()
{
    if (pending_loads.empty())
        return;
    for (std::future<loading_music_filest> &load : pending_loads) {
        loading_music_filest result = load.get();
        if (result.token.empty())
            continue;
        if (!result.is_song) {
            if (result.sound_slot != -1)
                custom_sounds[result.token] = result.sound_slot;
        } else if (result.song.slot != -1) {
            custom_songs_by_slot[result.song.slot] = result.song;
            custom_songs[result.token] = std::move(result.song);
        }
    }
    pending_loads.clear();
}

custom_songst musicsoundst::find_custom_song(const std::string &token)
{
    finish_pending_loads();
    auto found = custom_songs.find(token);
    return found == custom_songs.end() ? custom_songst{} : found->second;
}
