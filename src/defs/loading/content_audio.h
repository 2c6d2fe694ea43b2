#pragma once
// The audio of a content set, which the audio area reads (the sound
// definition files below the set's `sound` folder: custom songs and sounds,
// each given its slot and its load started). Definitions may not reach the
// audio area, so it is reached through a loader registered at start-up;
// until then a content set's audio is passed over. The loaders of definitions
// call it once per content set, in load order, before the second passes of
// the MUSIC and SOUND definitions look their files up.

#include <filesystem>
#include <functional>

using content_set_audio_loader = std::function<void(const std::filesystem::path &content_folder)>;

// Replaces the loader; an empty one restores the default (nothing).
void set_content_set_audio_loader(content_set_audio_loader loader);
void load_content_set_audio(const std::filesystem::path &content_folder);

// The audio of every active content set in load order, with
// content_set_index naming the set meanwhile (put back afterwards).
void load_active_content_set_audio();
