/*
 * Turns announcement requests into reports the player can read. add_announcement first drops what
 * the current mode or the type's flags rule out, then may queue a popup box, writes the game log
 * and files a report, which joins the announcement list only when the mode's display flag is set.
 * The type's word in d_init.announcement_flags steers nearly every step. announce_at_tile fills a
 * blank request and sends it down the same path into the world's own report store.
 */
#include "keepstead/announcement.h"

#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/announcement_tokens.h"
#include "defs/d_init.h"
#include "keepstead/report.h"
#include "render/screen.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/world.h"

void init_map_pos_spec(announcement_requestst &request) { request = announcement_requestst(); }

bool is_announcement_shown(const uint32_t *type_flags, int16_t type)
{
  if (type < 0 || type >= ANNOUNCEMENT_TYPE_COUNT) return false;
  uint32_t flags = type_flags[type];
  // Outside keepstead mode the adventure flag alone decides. In keepstead mode a type that goes
  // only to the combat reports counts as shown too.
  if (gamemode != GAMEMODE_KEEPSTEAD) return (flags & ANNOUNCEMENT_FLAG_A_DISPLAY) != 0;
  return (flags & (ANNOUNCEMENT_FLAG_D_DISPLAY | ANNOUNCEMENT_FLAG_UNIT_COMBAT_REPORT |
                   ANNOUNCEMENT_FLAG_UNIT_COMBAT_REPORT_ALL_ACTIVE)) != 0;
}

namespace {

// Types whose sounds carry whatever the adventurer can see.
bool is_heard_anywhere(int16_t type) { return type == 144 || type == 163 || type == 177 || type == 179; }

// Queues the popup box; the box keeps showing the oldest waiting one.
void queue_mega_announcement(report_listsst &store, const std::string &text, const announcement_requestst &request)
{
  auto *mega = new mega_announcementst();
  mega->text = text;
  mega->color = request.color;
  mega->bright = request.bright;
  mega->figure_id = request.figure_id;
  store.mega_announcements.push_back(mega);
  // The queue owns its boxes, so the oldest is deleted before its pointer is erased. This runs
  // before the front box is shown, which keeps the display off a deleted one.
  while (store.mega_announcements.size() > MEGA_ANNOUNCEMENT_QUEUE_CAP) {
    delete store.mega_announcements.front();
    store.mega_announcements.erase(store.mega_announcements.begin());
  }
  store.show_front_mega_announcement();
  gps.request_redraw(2);
}

}  // namespace

void add_announcement(report_listsst &store, const std::string &text, const announcement_requestst &request)
{
  // Off while no game is in play (creation screens, loading, leaving for the
  // title): what happens then is not news to the player.
  if (!world.announcements_allowed) return;
  int16_t type = request.type;
  // Checked before the type indexes the flag table; a blank request, with type -1, ends here.
  if (type < 0 || type >= ANNOUNCEMENT_TYPE_COUNT) return;
  if (text.empty()) {
    errorlog_write_string("Empty announcement " + std::to_string(type));
    return;
  }
  uint32_t flags = d_init.announcement_flags[type];
  bool adventure = gamemode == GAMEMODE_ADVENTURE;
  if (adventure) {
    // A blank position means the event has no place and counts as seen. The short circuit also
    // keeps -30000 from reaching the tile lookup.
    bool seen = request.pos.x == -30000 || is_heard_anywhere(type) ||
                (get_tile_designation(world, request.pos.x, request.pos.y, request.pos.z) & 0x10) != 0;
    if (!seen) return;
  } else {
    bool has_unit = request.unit_a || request.unit_d;
    // A type flagged only for combat reports needs a unit in the request. Raised through
    // announce_at_tile, which leaves both units null, it is dropped here.
    bool pass = (flags & (ANNOUNCEMENT_FLAG_BOX | ANNOUNCEMENT_FLAG_D_DISPLAY)) ||
                ((flags & ANNOUNCEMENT_FLAG_UNIT_COMBAT_REPORT) && has_unit);
    if (!pass) return;
  }

  if (flags & ANNOUNCEMENT_FLAG_BOX) {
    // An unconscious adventurer gets no popup, but the text is still logged and filed below.
    const bool adventurer_out = adventure && world.adventurer && world.adventurer->unconscious > 0;
    if (!adventurer_out) queue_mega_announcement(store, text, request);
  }

  gamelog_write(text);
  reportst *report = report_new(false, store);
  report->type = type;
  report->text = text;
  report->color = request.color;
  report->bright = request.bright;
  report->duration = 100;
  report->pos.x = request.pos.x;
  report->pos.y = request.pos.y;
  report->pos.z = request.pos.z;
  report->pos2.x = request.pos2.x;
  report->pos2.y = request.pos2.y;
  report->pos2.z = request.pos2.z;
  report->year = year;
  report->tick = season_count;

  // Being filed and being listed are separate: a type with only the box flag gets its report but
  // no place in the list, and the store's display_time stays as it was.
  bool listed = (flags & (adventure ? ANNOUNCEMENT_FLAG_A_DISPLAY : ANNOUNCEMENT_FLAG_D_DISPLAY)) != 0;
  if (listed) {
    id_vector_insert(report, store.announcements);
    report->flags |= REPORT_FLAG_ANNOUNCEMENT;
    store.display_time = request.display_time;
  }
}

void announce_at_tile(int16_t type, const std::string &text, int16_t x, int16_t y, int16_t z)
{
  announcement_requestst request;
  request.type = type;
  request.pos.x = x;
  request.pos.y = y;
  request.pos.z = z;
  add_announcement(world.reports, text, request);
}
