/*
 * Defines the version numbers, zero until start-up, and the debug switches.
 */
#include "core/version.h"

int32_t version = 0;
int32_t min_load_version = 0;
int32_t movie_version = 0;

bool debug_gamelog = true;
bool debug_visible_ambushers = false;
bool debug_megafast = false;
