/*
 * Frees the definitions world_rawsst owns through plain pointers, in the destructor or one list at
 * a time; its other members clean up after themselves.
 */
#include "defs/world_raws.h"

#include "core/id_vector.h"
#include "defs/entity_raw.h"
#include "defs/misc/music_definition.h"
#include "defs/misc/sound_raw.h"

world_rawsst::~world_rawsst()
{
  clear_entity_definitions();
  clear_music();
  clear_sounds();
}

void world_rawsst::clear_entity_definitions()
{
  clear_owned_pointer_list(entity_definitions);
}

void world_rawsst::clear_music() { clear_owned_pointer_list(music); }

void world_rawsst::clear_sounds() { clear_owned_pointer_list(sounds); }
