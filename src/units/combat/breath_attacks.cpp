// Breath, spit and web attacks: the announcement, the shield check in front
// of the breather, and the flow or projectile each attack makes.

#include "units/combat/breath_attacks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature/can_do_interaction.h"
#include "defs/d_init.h"
#include "defs/material.h"
#include "defs/skills.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/name.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_type_name.h"
#include "units/combat/ranged_shot.h"
#include "units/projectile.h"
#include "units/status/fire_block.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "world/flow_guides.h"
#include "world/flows.h"
#include "world/line_of_sight.h"
#include "world/map_block.h"
#include "world/map_pos.h"
#include "world/material_reference.h"
#include "world/open_list.h"
#include "world/world.h"

namespace breath_attack_parts {

constexpr int16_t ANN_BREATHE_FIRE = 129;
constexpr int16_t ANN_SHOOT_WEB = 130;
constexpr int16_t ANN_MAT_BREATH = 134;
constexpr int16_t MESSAGE_TIME = 2000;
// Material types in this range, ends included, carry a historical figure's id in `mat_index`;
// `append_breath_material_phrase` looks the figure up by it to name the owner.
constexpr int32_t FIGURE_MATERIAL_FIRST = 219, FIGURE_MATERIAL_LAST = 418;
// Point counts asked of `lay_line`. Jets and the scattered aim want the full count and do without
// when the line comes out shorter; a trail takes what it gets. `TRAIL_POINTS` also bounds the
// writes into a guide's `trail`, so it must not exceed that array's size.
constexpr int32_t JET_POINTS = 60, TRAIL_POINTS = 15, SCATTER_POINTS = 100;
constexpr int32_t FIRE_NEEDED = 5, DRAGONFIRE_NEEDED = 10, BREATH_NEEDED = 10;
// A unit with either of these bits is passed over by `shields_block`, as is one with the container
// bit below.
constexpr uint32_t FLAGS1_SKIPPED = 0x2 | 0x10000;
constexpr uint32_t FLAGS1_IN_CONTAINER = 0x2000000;
constexpr uint32_t FLAGS2_SLOW_LEARNING = 0x2;
constexpr uint32_t FLAGS3_WIDE = 0x400;
constexpr uint32_t ITEM_FLAG_IN_FLIGHT = 1u << 1;
constexpr int32_t FIRE_IMMUNE_SUPER = 2;

bool is_adventurer(const unitst &u) { return gamemode == GAMEMODE_ADVENTURE && world.adventurer == &u; }

// "<name> <verb><object>!" announced from the breather's tile.
void announce_attack(unitst &unit, const can_do_interactionst &usable, int16_t type, const char *adventurer_verb,
                     const char *verb, const std::string &object)
{
    // Only the message depends on this setting. The callers carry on with the attack whether or
    // not anything was announced.
    if (!is_announcement_shown(d_init.announcement_flags, type)) return;
    std::string text;
    unit.get_name_for_text(text, true, true, true);
    // A verb given by the interaction replaces both the default verb and the object, so "a cloud
    // of ..." is dropped with it. `verb[0]` alone decides this: when it is filled, `verb[1]` is
    // used for everyone but the adventurer, even if it is empty.
    if (!usable.verb[0].empty()) {
        text += " ";
        text += is_adventurer(unit) ? usable.verb[0] : usable.verb[1];
    } else {
        // No space is added here because the default verbs and objects bring their own leading
        // one: " breathes" and " fire" give "<name> breathes fire!".
        text += is_adventurer(unit) ? adventurer_verb : verb;
        text += object;
    }
    text += "!";
    announcement_requestst request;
    request.type = type;
    request.color = 4;
    request.bright = 1;
    request.pos = {unit.pos.x, unit.pos.y, unit.pos.z};
    request.display_time = MESSAGE_TIME;
    request.unit_a = &unit;
    add_announcement(world.reports, text, request);
}

// One buffer in the world's path state serves every line, so its points are those of the last line
// laid. Whoever needs them must read or copy them before another path is laid.
point_bufferst &line_buffer() { return world.path_state.points(); }

// Lays a straight line of n points from the breather through the target,
// walls not tested; the line runs on past the target.
int32_t lay_line(int16_t x, int16_t y, int16_t z, int16_t tx, int16_t ty, int16_t tz, int32_t n)
{
    // Called for the points it leaves in row 0 of the shared buffer. The count read back may be
    // below n, which is why callers compare it with what they asked for.
    projectile_path_clear(world, x, y, z, tx, ty, tz, false, false, n, 0);
    return line_buffer().count[0];
}

// The index is not checked here. It must be below `count[0]`, since entries from there on do not
// belong to the current line.
map_posst line_point(int32_t i) { return line_buffer().entries[0][i]; }

// Whether the unit stands where the breath leaves the breather: its own tile
// (or its container's), or beside it for a unit that fills the tiles around.
bool covers_tile(const unitst &u, const map_posst &p)
{
    if (u.pos.z != p.z) return false;
    // A wide unit covers a 3 by 3 square on its own level: standing at (10, 10) it covers (11, 9)
    // but not (12, 10).
    if (u.flags3 & FLAGS3_WIDE) return std::abs(u.pos.x - p.x) <= 1 && std::abs(u.pos.y - p.y) <= 1;
    return u.pos.x == p.x && u.pos.y == p.y;
}

// Every unit standing at the point tries its shields; true when any blocked
// (all of them try, and each that blocks says so).
bool shields_block(const map_posst &p, int32_t needed, int32_t kind)
{
    if (!world.get_map_block(p.x, p.y, p.z)) return false;
    // The occupancy bits answer for the tile at once, so the walk over all active units happens
    // only when somebody stands or lies there.
    if (!(world.get_occupancy(p.x, p.y, p.z) & (OCC_UNIT | OCC_UNIT_PRONE))) return false;
    bool blocked = false;
    for (unitst *u : world.units_active) {
        if (!u || (u->flags1 & (FLAGS1_SKIPPED | FLAGS1_IN_CONTAINER))) continue;
        // A unit at exactly this immunity level is not asked to block, whatever the kind of
        // attack, so it never stops the breath for those behind it.
        if (u->get_fire_immunity_level() == FIRE_IMMUNE_SUPER || !covers_tile(*u, p)) continue;
        if (try_block_fire(*u, needed, kind)) blocked = true;
    }
    return blocked;
}

// The shield check at the first point of the line just laid; a line that
// never left the breather has nobody in front of it.
bool blocked_in_front(int32_t needed, int32_t kind)
{
    // Index 1 needs at least two points; with fewer, the entry read would not be part of this
    // line. The answer then is "not blocked".
    if (line_buffer().count[0] < 2) return false;
    return shields_block(line_point(1), needed, kind);
}

// Returns the text to put after the material's name and sets `state` to the index of the name to
// use. Vapor takes the liquid's name plus a suffix, so a liquid named "water" reads "water vapor".
// Types without a case of their own, such as the solid glob and the sharp rock, use the solid
// name.
const char *state_suffix(int16_t breath_type, int32_t &state)
{
    switch (breath_type) {
    case BREATH_TRAILING_DUST_FLOW:
    case BREATH_UNDIRECTED_DUST: state = MATERIAL_STATE_POWDER; return "";
    case BREATH_TRAILING_VAPOR_FLOW:
    case BREATH_UNDIRECTED_VAPOR: state = MATERIAL_STATE_LIQUID; return " vapor";
    case BREATH_TRAILING_GAS_FLOW:
    case BREATH_UNDIRECTED_GAS: state = MATERIAL_STATE_GAS; return "";
    case BREATH_LIQUID_GLOB: state = MATERIAL_STATE_LIQUID; return "";
    default: state = MATERIAL_STATE_SOLID; return "";
    }
}

std::string item_noun(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index)
{
    std::string noun;
    get_item_type_name(noun, item_type, item_subtype, mat_type, mat_index, 2);
    return noun;
}

// Starts the flow for a dust, vapor or gas breath at the given tile. The trailing and undirected
// forms make the same flow; what sets them apart is the guide that `breathe_trailing_flow`
// attaches afterwards. `flow` is always written, and is null for other breath types, so callers
// must test it before use.
void thicken_trailing_material(int16_t breath_type, int16_t x, int16_t y, int16_t z, int16_t mat_type,
                               int32_t mat_index, flowst *&flow)
{
    switch (breath_type) {
    case BREATH_TRAILING_DUST_FLOW:
    case BREATH_UNDIRECTED_DUST: flow = add_material_dust_flow(world, x, y, z, mat_type, mat_index, 100); break;
    case BREATH_TRAILING_VAPOR_FLOW:
    case BREATH_UNDIRECTED_VAPOR: flow = add_material_vapor_flow(world, x, y, z, mat_type, mat_index, 100); break;
    case BREATH_TRAILING_GAS_FLOW:
    case BREATH_UNDIRECTED_GAS: flow = add_material_flow(world, x, y, z, mat_type, mat_index, 100); break;
    default: flow = nullptr; break;
    }
}

// The guide's trail: the 15 points of the line from the breather through
// the target.
void lay_trail(flow_guide_trailing_flowst &guide, int16_t x, int16_t y, int16_t z, int16_t tx, int16_t ty,
               int16_t tz)
{
    // The cap keeps the loop inside `trail` whatever count comes back. If the line is shorter, the
    // remaining entries stay as `new_flow_guide` left them.
    const int32_t n = std::min(lay_line(x, y, z, tx, ty, tz, TRAIL_POINTS), TRAIL_POINTS);
    for (int32_t i = 0; i < n; ++i) {
        const map_posst p = line_point(i);
        guide.trail[i] = {p.x, p.y, p.z};
    }
}

// Starts a flow one step in front of the breather and sends it to the last point of the jet line.
// The buffer must still hold a full line of `JET_POINTS` points: the callers check the length
// first, and nothing between that check and this call may lay another line.
void fire_flow(int16_t kind, int16_t mat_type, int32_t mat_index)
{
    const map_posst from = line_point(1), to = line_point(JET_POINTS - 1);
    flowst *flow = create_flow(world, kind, from.x, from.y, from.z, mat_type, mat_index, 100);
    if (!flow) return;
    // The destination is the end of the 60-point line, not the target, so a jet aimed at something
    // close is sent on past it.
    flow->dest_x = to.x;
    flow->dest_y = to.y;
    flow->dest_z = to.z;
    // What the flow does to whatever stands on its tile is the flow update's
    // work, which reaches it at its next pass.
}

void fire_jet(unitst &unit, int16_t x, int16_t y, int16_t z, int16_t tx, int16_t ty, int16_t tz,
              const can_do_interactionst &usable, bool dragonfire)
{
    // A line that falls short ends the attack before the announcement, so no message appears for a
    // jet that is not made.
    if (lay_line(x, y, z, tx, ty, tz, JET_POINTS) < JET_POINTS) return;
    announce_attack(unit, usable, ANN_BREATHE_FIRE, " breathe", " breathes", " fire");
    // The announcement has already gone out here: a blocked jet is still reported as breathed, but
    // no flow is created. Dragonfire asks for 10 where plain fire asks for 5.
    if (blocked_in_front(dragonfire ? DRAGONFIRE_NEEDED : FIRE_NEEDED,
                         dragonfire ? FIRE_BLOCK_DRAGONFIRE : FIRE_BLOCK_FIRE))
        return;
    fire_flow(dragonfire ? FLOW_DRAGONFIRE : FLOW_FIRE, -1, -1);
}

// The temperature a spat solid leaves with: its fixed temperature, else a
// little below its melting or boiling point, else the spitter's own.
uint16_t solid_temperature(const materialst *m, const unitst &unit)
{
    // Each property is compared with `TEMPERATURE_NONE` before use, because that marker would
    // otherwise be taken for a real temperature. The order matters too: a fixed temperature
    // overrides the melting and boiling points.
    if (m && m->temp_fixed != TEMPERATURE_NONE) return m->temp_fixed;
    // Ten below melting keeps the glob solid. The floor of 0 is applied before narrowing to 16
    // bits: a melting point of 5 gives -5 and then 0, where a bare cast would wrap to 65531.
    if (m && m->temp_melting_point != TEMPERATURE_NONE) return uint16_t(std::max(0, m->temp_melting_point - 10));
    if (m && m->temp_boiling_point != TEMPERATURE_NONE) return uint16_t(std::max(0, m->temp_boiling_point - 10));
    if (!unit.body_part_temperatures.empty()) return unit.body_part_temperatures.front().temperature;
    return 10000;
}

// Picks a temperature at which the material is liquid. With both points known it takes the middle,
// so 10000 and 10180 give 10090; with one known it goes 10 above melting or 10 below boiling.
// Otherwise the spitter's first body part decides, then a constant.
uint16_t liquid_temperature(const materialst *m, const unitst &unit)
{
    int32_t t;
    const bool melts = m && m->temp_melting_point != TEMPERATURE_NONE;
    const bool boils = m && m->temp_boiling_point != TEMPERATURE_NONE;
    if (m && m->temp_fixed != TEMPERATURE_NONE) t = std::min<int32_t>(m->temp_fixed, 60000);
    else if (melts && boils) t = (m->temp_melting_point + m->temp_boiling_point) / 2;
    else if (melts) t = m->temp_melting_point + 10;
    else if (boils) t = m->temp_boiling_point - 10;
    else if (!unit.body_part_temperatures.empty()) t = unit.body_part_temperatures.front().temperature;
    else t = 10015;
    // The sum is worked out in 32 bits and clamped before the cast, so neither a result below 0
    // nor one above 60000 can wrap.
    return uint16_t(std::clamp(t, 0, 60000));
}

// Length of the straight line over all three axes, with the fraction cut off: offsets of 3, 4 and
// 0 give 5, while 1, 1 and 0 give 1.
int32_t straight_distance(const unitst &u, int16_t x, int16_t y, int16_t z)
{
    const double dx = x - u.pos.x, dy = y - u.pos.y, dz = z - u.pos.z;
    return int32_t(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// What a fireball and a spat item share: the flight from the breather's tile
// toward a scattered aim, the accuracy, experience and the recovery action.
unit_actionst *aim_and_launch(unitst &unit, projst &p, int16_t tx, int16_t ty, int16_t tz)
{
    // The flight starts from the unit's own position, not from the x, y, z handed to the callers.
    p.origin_pos = p.cur_pos = p.prev_pos = {unit.pos.x, unit.pos.y, unit.pos.z};
    const int32_t spread = unit.get_aim_error(nullptr, nullptr, 10);
    // The exact target stands unless the scatter below replaces it. That needs a target in another
    // column, a positive aim error and a full line of 100 points.
    p.target_pos = {tx, ty, tz};
    if (!(unit.pos.x == tx && unit.pos.y == ty) && spread > 0 &&
        lay_line(unit.pos.x, unit.pos.y, unit.pos.z, tx, ty, tz, SCATTER_POINTS) >= SCATTER_POINTS) {
        // Scatter is applied at the far end of the long line, so the same error moves the path
        // less near a close target than at full range.
        const map_posst end = line_point(SCATTER_POINTS - 1);
        // The span covers both sides and the middle: a spread of 3 gives 7 outcomes, 0 to 6, and
        // so an offset of -3 to +3 on each axis. The level is not scattered.
        const uint32_t span = uint32_t(2 * spread + 1);
        const int32_t r1 = int32_t(random_below(span));
        const int32_t r2 = int32_t(random_below(span));
        p.target_pos = {int16_t(end.x - spread + r1), int16_t(end.y - spread + r2), end.z};
    }
    // Distance in tiles is the larger of the two horizontal offsets, ignoring levels, and is
    // measured to the intended target rather than the scattered aim. Offsets of 7 and 3 give 7,
    // and a `hit_min_distance` of 3.
    const int32_t distance = std::max(std::abs(tx - unit.pos.x), std::abs(ty - unit.pos.y));
    p.distance_flown = 0;
    p.hit_min_distance = distance / 2;
    // Against a prone opponent the range ends at the target's distance, so for 7 tiles the range
    // is 7 and `low_hit_distance` 6; otherwise they are 60 and 59. The test looks at
    // `unit.opponent`, not at who stands on the target tile.
    p.max_range = unit.opponent && (unit.opponent->flags1 & UNIT_FLAGS1_PRONE) ? distance : 60;
    p.low_hit_distance = p.max_range - 1;
    p.firer = &unit;
    p.step_wait = p.step_delay = 0;
    int32_t accuracy = unit.compute_skill_roll(10, 11, 15, 50, 0, nullptr, nullptr, 1, -1, -1);
    // Unlike the tile distance above, this one counts levels as well.
    scale_accuracy_by_distance(accuracy, straight_distance(unit, tx, ty, tz));
    p.accuracy = accuracy;
    if (unit.soldier_mood == 2) p.flags |= PROJ_FLAG_ANY_TARGET;
    // Experience is earned at launch, whether or not anything is hit, and the full amount goes to
    // both skills. A slow learner gets a fifth of it.
    const int32_t experience = (unit.flags2 & FLAGS2_SLOW_LEARNING) ? 6 : 30;
    unit.add_skill_experience(SKILL_THROW, experience);
    unit.add_skill_experience(SKILL_RANGED_COMBAT, experience);
    // The recovery action goes on the unit itself. The pointer is handed back only so a caller can
    // adjust it, and it may be null.
    unit_actionst *action = unit.new_action();
    if (action) {
        action->kind = UNIT_ACTION_RANGED_RECOVERY;
        action->data.ranged_recovery.timer = 2;
    }
    return action;
}

}  // namespace breath_attack_parts

// Appends, in order, the owner's possessive, the material's prefix, its name in the state that
// suits the breath, and the vapor suffix. It only adds to `out`, so callers can begin with "a
// cloud of" or "a glob of".
void append_breath_material_phrase(std::string &out, int16_t mat_type, int32_t mat_index, int16_t breath_type)
{
    using namespace breath_attack_parts;
    if (mat_type >= FIGURE_MATERIAL_FIRST && mat_type <= FIGURE_MATERIAL_LAST) {
        if (const history_figurest *figure = world.history.find_figure(mat_index)) {
            // A figure living under another identity is named by that identity. If the id is -1 or
            // finds nothing, the figure's own name is used, and a figure without a name adds no
            // possessive.
            const int32_t identity_id = figure->info ? figure->info->current_identity_id : -1;
            const identityst *identity = identity_id != -1 ? find_identity(identity_id) : nullptr;
            const namest &name = identity ? identity->get_name() : figure->name;
            if (name.has_name) {
                std::string spelled;
                name.get_translated_name(spelled, true, false);
                out += spelled + "'s ";
            }
        }
    }
    const materialst *m = decode_material(world, mat_type, mat_index);
    if (!m) {
        out += "unknown material";
        return;
    }
    if (!m->prefix.empty()) out += m->prefix + " ";
    int32_t state = MATERIAL_STATE_SOLID;
    const char *suffix = state_suffix(breath_type, state);
    out += m->state_name[state];
    out += suffix;
}

void breathe_dragonfire(unitst &unit, int16_t x, int16_t y, int16_t z, int16_t tx, int16_t ty, int16_t tz,
                        const can_do_interactionst &usable)
{
    breath_attack_parts::fire_jet(unit, x, y, z, tx, ty, tz, usable, true);
}

void breathe_fire_jet(unitst &unit, int16_t x, int16_t y, int16_t z, int16_t tx, int16_t ty, int16_t tz,
                      const can_do_interactionst &usable)
{
    breath_attack_parts::fire_jet(unit, x, y, z, tx, ty, tz, usable, false);
}

void shoot_web(unitst &unit, int16_t mat_type, int32_t mat_index, int16_t x, int16_t y, int16_t z, int16_t tx,
               int16_t ty, int16_t tz, const can_do_interactionst &usable)
{
    using namespace breath_attack_parts;
    // As with fire, a short line means no message and no web. Unlike fire, a web is not checked
    // against shields, and its flow carries a material.
    if (lay_line(x, y, z, tx, ty, tz, JET_POINTS) < JET_POINTS) return;
    announce_attack(unit, usable, ANN_SHOOT_WEB, " shoot", " shoots", " out thick strands of webbing");
    fire_flow(FLOW_WEB, mat_type, mat_index);
}

void breathe_trailing_flow(unitst &unit, int16_t mat_type, int32_t mat_index, int16_t breath_type, int16_t x,
                           int16_t y, int16_t z, int16_t tx, int16_t ty, int16_t tz,
                           const can_do_interactionst &usable)
{
    using namespace breath_attack_parts;
    std::string object = " a cloud of ";
    append_breath_material_phrase(object, mat_type, mat_index, breath_type);
    announce_attack(unit, usable, ANN_MAT_BREATH, " breathe", " breathes", object);
    // This range test relies on the trailing types being consecutive, dust first and gas last. A
    // type outside it has been announced by now but makes no flow.
    if (breath_type < BREATH_TRAILING_DUST_FLOW || breath_type > BREATH_TRAILING_GAS_FLOW) return;
    if (blocked_in_front(BREATH_NEEDED, FIRE_BLOCK_BREATH)) return;
    flowst *flow = nullptr;
    thicken_trailing_material(breath_type, x, y, z, mat_type, mat_index, flow);
    // The guide is made only once a flow exists to follow it, so a failed flow leaves no guide
    // behind. The two are tied by the guide's id alone.
    if (!flow) return;
    auto *guide = static_cast<flow_guide_trailing_flowst *>(new_flow_guide(world, FLOW_GUIDE_TRAILING_FLOW));
    lay_trail(*guide, x, y, z, tx, ty, tz);
    flow->guide_id = guide->id;
}

void breathe_undirected_cloud(unitst &unit, int16_t mat_type, int32_t mat_index, int16_t breath_type, int16_t x,
                              int16_t y, int16_t z, const can_do_interactionst &usable)
{
    using namespace breath_attack_parts;
    std::string object = " a cloud of ";
    append_breath_material_phrase(object, mat_type, mat_index, breath_type);
    announce_attack(unit, usable, ANN_MAT_BREATH, " breathe", " breathes", object);
    // A cloud around the breather has no heading, so no shield stands in its
    // way.
    if (breath_type < BREATH_UNDIRECTED_GAS || breath_type > BREATH_UNDIRECTED_DUST) return;
    // The flow gets no guide id, so it has no trail to follow.
    flowst *flow = nullptr;
    thicken_trailing_material(breath_type, x, y, z, mat_type, mat_index, flow);
}

void breathe_item_flow(unitst &unit, int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index,
                       int16_t x, int16_t y, int16_t z, int16_t tx, int16_t ty, int16_t tz,
                       const can_do_interactionst &usable)
{
    using namespace breath_attack_parts;
    announce_attack(unit, usable, ANN_MAT_BREATH, " breathe", " breathes",
                    " a cloud of " + item_noun(item_type, item_subtype, mat_type, mat_index));
    if (blocked_in_front(BREATH_NEEDED, FIRE_BLOCK_BREATH)) return;
    // Off the loaded map nothing is made. Testing this before `new_flow_guide` avoids registering
    // a guide for a cloud that has no tile.
    if (!world.get_map_block(x, y, z)) return;
    auto *guide = static_cast<flow_guide_item_cloudst *>(new_flow_guide(world, FLOW_GUIDE_ITEM_CLOUD));
    guide->item_type = item_type;
    guide->item_subtype = item_subtype;
    guide->mat_type = mat_type;
    guide->mat_index = mat_index;
    guide->amount = 0;
    // A directed guide holds the trail of this one breath and so cannot be shared. The flag also
    // keeps the search in `breathe_item_cloud` from picking it.
    guide->flags = ITEM_CLOUD_DIRECTED;
    lay_trail(*guide, x, y, z, tx, ty, tz);
    if (flowst *flow = create_flow(world, FLOW_ITEM_CLOUD, x, y, z, -1, -1, 100)) flow->guide_id = guide->id;
}

void breathe_item_cloud(unitst &unit, int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index,
                        int16_t x, int16_t y, int16_t z, const can_do_interactionst &usable)
{
    using namespace breath_attack_parts;
    announce_attack(unit, usable, ANN_MAT_BREATH, " breathe", " breathes",
                    " a cloud of " + item_noun(item_type, item_subtype, mat_type, mat_index));
    if (!world.get_map_block(x, y, z)) return;
    // Undirected clouds have no trail, so all clouds of the same item and material can use one
    // guide. An existing one is looked for first, which keeps repeated breaths from adding a guide
    // each time.
    flow_guide_item_cloudst *shared = nullptr;
    for (flow_guidest *g : world.flow_guides) {
        auto *cloud = g && g->get_type() == FLOW_GUIDE_ITEM_CLOUD ? static_cast<flow_guide_item_cloudst *>(g) : nullptr;
        // Everything must match exactly, `flags` included: a guide with any further bit set, or
        // with an amount other than 0, is left alone.
        if (cloud && cloud->item_type == item_type && cloud->item_subtype == item_subtype &&
            cloud->mat_type == mat_type && cloud->mat_index == mat_index && cloud->amount == 0 &&
            cloud->flags == ITEM_CLOUD_UNDIRECTED) {
            shared = cloud;
            break;
        }
    }
    if (!shared) {
        shared = static_cast<flow_guide_item_cloudst *>(new_flow_guide(world, FLOW_GUIDE_ITEM_CLOUD));
        shared->item_type = item_type;
        shared->item_subtype = item_subtype;
        shared->mat_type = mat_type;
        shared->mat_index = mat_index;
        shared->flags = ITEM_CLOUD_UNDIRECTED;
    }
    if (flowst *flow = create_flow(world, FLOW_ITEM_CLOUD, x, y, z, -1, -1, 100)) flow->guide_id = shared->id;
}

// Returns the recovery action from `aim_and_launch`, which may be null. No shield is tried at
// launch, as the ball travels as a projectile rather than a flow.
unit_actionst *hurl_fireball(unitst &unit, int16_t x, int16_t y, int16_t z, int16_t tx, int16_t ty, int16_t tz,
                             const can_do_interactionst &usable)
{
    using namespace breath_attack_parts;
    announce_attack(unit, usable, ANN_BREATHE_FIRE, " hurl", " hurls", " a ball of fire");
    auto *ball = new proj_magicst(false);
    ball->no_effects = 0;  // a ball of fire: it leaves fire behind it
    ball->magic_power = 10;
    return aim_and_launch(unit, *ball, tx, ty, tz);
}

void spit_glob(unitst &unit, int16_t mat_type, int32_t mat_index, int16_t breath_type, int16_t x, int16_t y,
               int16_t z, int16_t tx, int16_t ty, int16_t tz, const can_do_interactionst &usable,
               int32_t target_unit_id)
{
    using namespace breath_attack_parts;
    std::string object = " a glob of ";
    append_breath_material_phrase(object, mat_type, mat_index, breath_type);
    announce_attack(unit, usable, ANN_MAT_BREATH, " breathe", " breathes", object);
    const materialst *m = decode_material(world, mat_type, mat_index);
    itemst *item = nullptr;
    uint16_t temperature = 0;
    // The breath type chooses the kind of item and how its temperature is found. Any other type
    // leaves here, after the announcement but before anything is created.
    if (breath_type == BREATH_SOLID_GLOB) {
        item = new item_globst(false);
        temperature = solid_temperature(m, unit);
    } else if (breath_type == BREATH_LIQUID_GLOB) {
        item = new item_liquid_miscst(false);
        temperature = liquid_temperature(m, unit);
    } else if (breath_type == BREATH_SHARP_ROCK) {
        auto *rock = new item_rockst(false);
        // The edge comes from the material; 1 stands in when the material cannot be decoded.
        rock->edge = m ? m->max_edge : 1;
        item = rock;
        temperature = solid_temperature(m, unit);
    } else {
        return;
    }
    item->set_mat_type(mat_type);
    item->set_mat_index(mat_index);
    item->set_stack_size(1);
    item->set_temperature(temperature, true, false);
    item->pos.x = unit.pos.x, item->pos.y = unit.pos.y, item->pos.z = unit.pos.z;
    item->add_to_world_lists(true);
    proj_itemst *p = new_item_projectile();
    // Item and projectile are linked both ways: the projectile points at the item, while the item
    // holds a reference with the projectile's id and is flagged as in flight. Keep the three steps
    // together, or one side will not know of the other.
    p->item = item;
    item->add_general_ref(GENERAL_REF_PROJECTILE, p->id);
    item->flags |= ITEM_FLAG_IN_FLIGHT;
    p->target_unit_id = target_unit_id;
    p->velocity = 100;
    // Position, aim, range and accuracy are filled in only here, so the projectile is not ready to
    // fly before this call. The recovery action stays with the unit; its pointer is not passed on.
    aim_and_launch(unit, *p, tx, ty, tz);
}
