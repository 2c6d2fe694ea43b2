/*
 * Fills an announcement request with the unit, its position and the caller's display choices and
 * passes it to the world's reports, or does nothing when the settings hide that type.
 */
#include "units/unit_announcement.h"

#include "defs/d_init.h"
#include "keepstead/announcement.h"
#include "units/unit.h"
#include "world/world.h"

void announce_about_unit(unitst &u, int16_t type, const std::string &text, int16_t color, bool bright,
                         int16_t display_time)
{
    if (!is_announcement_shown(d_init.announcement_flags, type)) return;
    announcement_requestst request;
    request.type = type;
    request.color = color;
    request.bright = bright ? 1 : 0;
    request.display_time = display_time;
    request.pos = {u.pos.x, u.pos.y, u.pos.z};
    request.unit_a = &u;
    add_announcement(world.reports, text, request);
}
