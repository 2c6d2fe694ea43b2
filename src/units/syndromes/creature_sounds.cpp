/*
 * Sets the random first waits for a unit's calls and plays single calls in adventure mode. The
 * countdowns run parallel to the caste's sound list, so the same index means the same sound in
 * both. When a call is played, its noise is recorded first, and only then is it decided whether
 * the player is told, so a call can leave a noise without any message. Distance from the
 * adventurer and sight of the caller pick the sentence.
 */
#include "units/syndromes/creature_sounds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/world_raws.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr int16_t ANNOUNCEMENT_CREATURE_SOUND = 144;
constexpr int32_t SOUND_KIND_ALERT = 0;
constexpr int32_t SOUND_METHOD_VOCALIZATION = 0;
constexpr int32_t NOISE_KIND_CREATURE_CALL = 2;

}  // namespace

void init_sound_countdowns(unitst &unit)
{
    const caste_rawst *caste = world.raws.creatures.get_caste(unit.race, unit.caste);
    if (!caste) return;
    unit.sound_countdowns.resize(caste->sounds.size());
    for (size_t i = 0; i < caste->sounds.size(); ++i) {
        const caste_soundst *sound = caste->sounds[i];
        if (!sound || sound->kind == SOUND_KIND_ALERT) {
            unit.sound_countdowns[i] = 0;
            continue;
        }
        // With an interval of 100, n is 150 and the wait is drawn from 0 to 150. The max keeps a
        // negative interval from turning into a huge unsigned bound.
        const int32_t n = sound->interval * 3 / 2;
        unit.sound_countdowns[i] = int32_t(random_below(uint32_t(std::max(n, 0) + 1)));
    }
}

void emit_creature_sound(unitst &unit, const caste_soundst &sound, int16_t x, int16_t y, int16_t z)
{
    if (gamemode != GAMEMODE_ADVENTURE) return;
    if (sound.method == SOUND_METHOD_VOCALIZATION && unit.get_breathing_state() != 2) return;
    add_heard_noise(adventure, NOISE_KIND_CREATURE_CALL, x, y, z, int16_t(sound.range));
    if (!is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_CREATURE_SOUND)) return;
    unitst *adventurer = world.adventurer;
    if (!adventurer) return;
    int16_t lx = 0, ly = 0, lz = 0;
    get_unit_position(*adventurer, lx, ly, lz);
    if (lx == -30000) return;
    const float dx = float(lx - x), dy = float(ly - y), dz = float(lz - z);
    // The fraction is cut off and height counts like the other axes: an offset of 3, 4 and 1 gives
    // 5, so a sound of range 5 is still heard.
    const int32_t distance = int32_t(std::sqrt(dx * dx + dy * dy + dz * dz));
    if (distance > sound.range) return;

    const bool is_adventurer = &unit == adventurer;
    // The adventurer's own call counts as seen. Otherwise the caller must not be hidden and its
    // tile must be marked seen; failing that, the sentence leaves out who called.
    const bool seen = is_adventurer || (!unit.is_hidden_from_player() &&
                                        (get_tile_designation(world, x, y, z) & DESIG_SEEN) != 0);
    std::string text;
    if (seen) {
        unit.get_name_for_text(text, true, true, true);
        text += " ";
        text += is_adventurer ? sound.text_1 : sound.text_2;
        text += ".";
    } else {
        text = "You hear " + sound.text_3 + ".";
    }
    announcement_requestst request;
    request.type = ANNOUNCEMENT_CREATURE_SOUND;
    request.color = 3;
    request.bright = 1;
    request.display_time = 2000;
    request.pos = {x, y, z};
    request.unit_a = &unit;
    request.unit_d = adventurer;
    add_announcement(world.reports, text, request);
}
