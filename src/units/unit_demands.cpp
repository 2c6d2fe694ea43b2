#include "units/unit_demands.h"

#include <algorithm>
#include <string>

#include "core/random.h"
#include "defs/d_init.h"
#include "keepstead/announcement.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

void announce_wish(unitst &u, int16_t type, int16_t color, const char *what)
{
    if (!is_announcement_shown(d_init.announcement_flags, type)) return;
    std::string text;
    u.get_name_for_text(text);
    text += what;
    announcement_requestst request;
    request.type = type;
    request.color = color;
    request.bright = 1;
    request.display_time = 2000;
    request.pos = {u.pos.x, u.pos.y, u.pos.z};
    request.unit_a = &u;
    add_announcement(world.reports, text, request);
}

}  // namespace

void age_demands(unitst &u)
{
    for (size_t i = u.demands.size(); i-- > 0;) {
        unit_demandst &d = u.demands[i];
        if (++d.age <= d.timeout) continue;
        announce_wish(u, ANNOUNCEMENT_DEMAND_FORGOTTEN, 1, " has forgotten a demand.");
        u.demands.erase(u.demands.begin() + (std::ptrdiff_t)i);
    }
}

int32_t demand_thought_level(int32_t n, int32_t d)
{
    if (n >= d && n >= 3) return 3;
    if (n >= d / 2 && n >= 2) return 2;
    if (n >= d / 4 && n >= 1) return 1;
    if (n <= -d && n <= -3) return -3;
    if (n <= -(d / 2) && n <= -2) return -2;
    if (n <= -(d / 4) && n <= -1) return -1;
    return 0;
}

bool raise_price_factor(int32_t &factor, unitst *&setter, unitst &noble, int32_t noble_precedence,
                        int32_t setter_precedence)
{
    if (mt_genrand() >= 715827883u) return false;
    const int32_t b = factor;
    if (b >= PRICE_FACTOR_MAX) return false;
    const int32_t c = b >= 16 ? random_below_int(b / 16 + 1) : 0;
    const int32_t d = std::min(b + b / 16 + c, PRICE_FACTOR_MAX);
    if (d <= b) return false;
    if (setter && setter != &noble && noble_precedence < setter_precedence) {
        if (b <= 128) return false;
        factor = d;
        return true;
    }
    factor = d;
    setter = &noble;
    return true;
}
