#include "world/engravings.h"

#include <string>

#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "world/environment.h"
#include "world/map_event_lists.h"
#include "world/world.h"

void destroy_engravings_at(worldst &world, int16_t x, int16_t y, int16_t z, const char *before, const char *after,
                           int16_t announcement_type, int16_t method)
{
  for (size_t i = world.engravings.size(); i-- > 0;) {
    if (i >= world.engravings.size()) continue;
    engravingst *e = world.engravings[i];
    if (e->x != x || e->y != y || e->z != z) continue;
    history_figurest *artist = e->quality == 5 ? world.history.find_figure(e->artist) : nullptr;
    if (artist) {
      std::string name;
      artist->name.get_native_name(name);
      announce_at_tile(announcement_type, before + name + after, x, y, z);
      if (e->masterpiece_event != -1) {
        auto *lost = new history_event_masterpiece_lostst();
        lost->creation_event = e->masterpiece_event;
        lost->method = method;
        lost->site = find_site_at(world, x, y, z);
        world.history.register_event(lost);
        artist->note_lost_masterpiece(e->masterpiece_event);
      }
    }
    delete_engraving(world, e);
  }
}
