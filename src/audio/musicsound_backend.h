#pragma once
// The music player's sound system on the platform's sound layer: 32 channels,
// songs opened as streams into song slots, one-shot sounds into sound slots,
// and the song channel. A file that cannot be loaded writes
// "Could not load file <path>: <reason>" to errorlog.txt.
#include <memory>

class musicsound_backendst;

std::unique_ptr<musicsound_backendst> make_musicsound_sound_system_backend();
