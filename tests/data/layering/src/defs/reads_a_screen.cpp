// Layering check fixture: a definition reader that reaches up into a screen
// and into audio; core and the world are below it.
#include "core/errorlog.h"
#include "screens/world_gen_param.h"
#include "world/world.h"
#include "audio/musicsound.h"
