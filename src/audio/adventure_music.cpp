/*
 * Defines the adventure music state and its reset, which leaves music_playing alone.
 */
#include "audio/adventure_music.h"

adventure_music_statest adventure_music;
uint8_t music_playing = 0;

void reset_adventure_music_state()
{
  adventure_music = adventure_music_statest{};
}
