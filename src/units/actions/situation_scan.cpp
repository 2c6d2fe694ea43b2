// The unit situation scan: whom the unit sees this tick, which opponent of its
// conflicts is the most urgent, and how strong its side and the opposing
// sides are.

#include "units/actions/situation_scan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/personality_vocab.h"
#include "defs/world_raws.h"
#include "history/army_controller.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_world_lists.h"
#include "objects/job.h"
#include "render/row_workers.h"
#include "units/activity.h"
#include "units/actions/conflict.h"
#include "units/active_unit_index.h"
#include "units/personality.h"
#include "units/skill_roll_plan.h"
#include "units/syndromes/death_report.h"
#include "units/unit.h"
#include "units/unit_batches.h"
#include "units/unit_action.h"
#include "units/unit_facing.h"
#include "units/unit_knowledge.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/line_of_sight.h"
#include "world/map_access.h"
#include "world/block_square_events.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/path_moves.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr uint32_t SCAN_FLAGS1_OFF_MAP = 1u << 8;
constexpr uint32_t SCAN_FLAGS3_ALL_AROUND = 1u << 24;
constexpr uint32_t SCAN_FLAGS3_KEPT_OUT = 1u << 22;
constexpr int16_t STATUS_FLEEING = 23;
constexpr int32_t BUILDING_SHELTER = 9;
constexpr int32_t SIGHT_BOX = 26;
constexpr int32_t SCAN_PROFESSION_CHILD = 103, SCAN_PROFESSION_BABY = 104;
// The seen units' marks that a watcher's needs to see beasts answer to.
constexpr uint32_t SCAN_FLAGS4_GREAT_BEAST = 1u << 2, SCAN_FLAGS4_ANIMAL = 1u << 3;
constexpr int32_t SEEN_NEED_LEVEL = 400;
constexpr uint32_t NEEDS_FEED_CHANCE = 42949673;  // 2 in 100 of the 31-bit draw

const caste_rawst *caste_of(const unitst &u) { return world.raws.creatures.get_caste(u.race, u.caste); }

bool is_helpless(const unitst &u) { return u.unconscious > 0 || u.webbed >= 10 || u.paralysis >= 100; }

bool perceives(const unitst &u)
{
    if (u.mood == 5 || u.mood == 6 || u.mood == 8 || u.mood == 9) return false;
    if (u.soldier_mood == 3 || u.soldier_mood == 4) return false;
    if (u.flags3 & UNIT_FLAGS3_GHOST) return false;
    // A raised body watches only while what raised it still drives it.
    return !u.undead_info || u.undead_info->watch_counter > 0;
}

// The reach of sight at a tile: visibility and light.
void tile_ranges(int16_t x, int16_t y, int16_t z, int32_t low_light, int32_t &visibility, int32_t &light)
{
    const map_blockst *b = world.get_map_block(x, y, z);
    visibility = 25;
    light = 3;
    if (b && (b->designation[x & 15][y & 15] & DESIG_OUTSIDE)) {
        light = 25;
        if (world.world_data) {
            int16_t sx, sy;
            get_region_square_of_tile(world, sx, sy, x, y, z);
            visibility = std::min(world.world_data->get_weather_visibility(sx, sy), 25);
            light = std::min(world.world_data->get_daylight_level(sx, 0, sx, sy), 25);
        }
    }
    if (light < 25) light = std::min(25, std::max(light + 1, light * (low_light + 100) / 100));
}

int32_t low_light_bonus(const unitst &u)
{
    if (u.flags3 & UNIT_FLAGS3_GHOST) return 10000;
    const caste_rawst *c = caste_of(u);
    return c ? c->low_light_vision : 0;
}

bool lacks_extravision(const unitst &u)
{
    if ((u.flags3 & ((1u << 10) | UNIT_FLAGS3_GHOST)) || u.undead_info) return false;
    return !u.has_caste_flag(CASTE_RAW_FLAG_EXTRAVISION);
}

// The level (0 unseen, 1 side vision, 2 direct) at which the unit sees the
// offset in adventure mode, by its facing and its caste's vision arcs.
// The near cone: offsets within 10 tiles, 21 cells a side.
constexpr int32_t NEAR_CONE_REACH = 10, NEAR_CONE_SIDE = 2 * NEAR_CONE_REACH + 1;

int32_t sight_level(const unitst &u, bool all_around, int32_t dx, int32_t dy)
{
    if (all_around) return 2;
    const caste_rawst *c = caste_of(u);
    const int32_t direct = c ? c->vision_arc_full : 0;
    const int32_t side = c ? c->vision_arc_peripheral : 0;
    if (direct >= 360) return 2;
    if (side >= 360 && direct == 0) return 1;
    const double dot = double(dy * u.facing_y + dx * u.facing_x) * 100;
    const double len = std::floor(std::sqrt(double(dx * dx + dy * dy))) *
                       std::sqrt(double(u.facing_x * u.facing_x + u.facing_y * u.facing_y));
    const double pi = 3.14159265358979323846;
    if (dot >= len * 100 * std::cos(direct * pi / 360)) return 2;
    if (dot >= len * 100 * std::cos(side * pi / 360)) return 1;
    return 0;
}

bool is_open_tile(int16_t x, int16_t y, int16_t z)
{
    if (x < 0 || y < 0 || x >= world.map_size_x || y >= world.map_size_y) return true;
    return !tiletype_is_solid(world.get_tiletype(x, y, z));
}

// Whether any of the four horizontal neighbours of the tile is closed. The
// neighbours inside the tile's own block `b` are read from it at once, which
// spares a block look-up for each in the many hiding tests of a tick.
bool any_side_closed(const map_blockst *b, int16_t x, int16_t y, int16_t z)
{
    const int16_t lx = int16_t(x & 15), ly = int16_t(y & 15);
    if (!b) return !is_open_tile(int16_t(x - 1), y, z) || !is_open_tile(int16_t(x + 1), y, z) ||
                   !is_open_tile(x, int16_t(y - 1), z) || !is_open_tile(x, int16_t(y + 1), z);
    // A neighbour across the block's edge is read from its own block.
    auto closed = [&](int16_t nx, int16_t ny, int16_t nlx, int16_t nly, bool inside) {
        return inside ? tiletype_is_solid(b->tiletype[nlx][nly]) : !is_open_tile(nx, ny, z);
    };
    return closed(int16_t(x - 1), y, int16_t(lx - 1), ly, lx > 0) ||
           closed(int16_t(x + 1), y, int16_t(lx + 1), ly, lx < 15) ||
           closed(x, int16_t(y - 1), lx, int16_t(ly - 1), ly > 0) ||
           closed(x, int16_t(y + 1), lx, int16_t(ly + 1), ly < 15);
}

// What the observer brings to every hiding test of its scan: its low-light
// bonus, and the range that bonus gives under a roof (visibility 25, light 3),
// where most hiders of a keepstead stand.
struct hide_observerst {
    int32_t low_light = 0;
    int32_t roofed_range = 0;
};

hide_observerst hide_observer(int32_t low_light)
{
    hide_observerst o;
    o.low_light = low_light;
    int32_t visibility = 25, light = 3;
    if (light < 25) light = std::min(25, std::max(light + 1, light * (low_light + 100) / 100));
    o.roofed_range = std::min(visibility, light);
    return o;
}

// What a hiding test takes of the hider alone, at its tile: whether the tile
// is under the sky (its light then depends on the viewer's bonus), whether a
// side is closed, whether its stealth falls short of the tile's cover, and
// its stealth once its posture and actions are counted.
struct hide_factst {
    bool outside = false;
    bool side_closed = false;
    bool under_cover = false;
    bool sneaking = false;
    int32_t stealth = 0;
};

hide_factst hide_facts_of(const unitst &y, int16_t x, int16_t yy, int16_t z)
{
    hide_factst f;
    const map_blockst *b = world.get_map_block(x, yy, z);
    const int16_t lx = int16_t(x & 15), ly = int16_t(yy & 15);
    f.outside = b && (b->designation[lx][ly] & DESIG_OUTSIDE);
    f.side_closed = any_side_closed(b, x, yy, z);
    int32_t s = y.stealth;
    if (y.flags1 & UNIT_FLAGS1_PRONE) s /= 4;
    const uint16_t tile = b ? b->tiletype[lx][ly] : 0;
    int32_t cover = tile == 34 || tile == 389 ? 400 : 0;
    // Tall grass hides as well as a bush, middling grass half as well.
    if (b && !b->block_events.empty())
        if (const block_square_event_grassst *grass = b->find_grass_at(lx, ly)) {
            const int32_t amount = grass->amount[lx][ly];
            if (amount >= 67) cover = 400;
            else if (amount > 33) cover = std::max(cover, 200);
        }
    f.under_cover = s < cover;
    int32_t fastest = 10000;
    for (const unit_actionst *a : y.actions) {
        switch (a->kind) {
        case UNIT_ACTION_MOVE: fastest = std::min(fastest, a->data.move.full_delay); break;
        case UNIT_ACTION_CLIMB: fastest = std::min(fastest, a->data.climb.full_delay); break;
        case UNIT_ACTION_ATTACK:
        case UNIT_ACTION_JUMP:
        case UNIT_ACTION_PARRY:
        case UNIT_ACTION_BLOCK:
        case UNIT_ACTION_DODGE: s *= 2; break;
        default: break;
        }
    }
    if (fastest < 25) s = (75 - 2 * fastest) * s / 25;
    f.stealth = s;
    f.sneaking = (y.flags1 & UNIT_FLAGS1_HIDDEN) != 0;
    return f;
}

// Y's stealth against the observer at distance d and sight level, from its
// facts; writes the score the hiding test needs, or answers false when Y is
// plainly seen.
bool needs_hide_test(const hide_observerst &o, const hide_factst &f, int16_t x, int16_t yy, int16_t z, int32_t d,
                     int32_t level, int32_t &score)
{
    int32_t range = o.roofed_range;
    if (f.outside) {
        int32_t visibility, light;
        tile_ranges(x, yy, z, o.low_light, visibility, light);
        range = std::min(visibility, light);
    }
    if (f.side_closed) range /= 2;
    if (f.under_cover) range /= 2;
    int32_t r = level == 1 ? range / 4 : range;
    const int32_t s = f.stealth;
    if (s >= 500)
        r += s / 100;
    else if (s < 200)
        r = r * s / 200;
    if (d < r || (level != 1 && d < 2)) return false;
    score = (d - r + 1) * 5;
    return true;
}

bool in_grip_with(const unitst &u, const unitst &y)
{
    for (const unit_hold_entryst &h : u.holds)
        if (h.target_id == y.id) return true;
    for (const unit_hold_entryst &h : y.holds)
        if (h.target_id == u.id) return true;
    return false;
}

// A unit marching with a group leaves alone the people its group acts for,
// unless it is already fighting them.
bool spared_by_group(const unitst &u, const army_controllerst *group, const unitst &y)
{
    if (!group || y.army_controller_id == u.army_controller_id) return false;
    const int32_t entity = group->entity_id;
    bool theirs = entity != -1 && y.civ_id == entity;
    // The figure is looked up without the unit's lookup hint: other scans
    // may read Y at the same time.
    if (!theirs && entity != -1 && y.hist_figure_id != -1)
        if (const history_figurest *figure = world.history.find_figure(y.hist_figure_id))
            for (const histfig_entity_linkst *link : figure->entity_links)
                if (link && link->entity_id == entity) theirs = true;
    return theirs && get_conflict_level(u, y) == -1;
}

// Whether the unit's caste senses the class of creature Y belongs to.
bool senses(const caste_rawst *own, const unitst &y)
{
    if (!own || own->sense_creature_class.empty()) return false;
    const caste_rawst *theirs = caste_of(y);
    if (!theirs) return false;
    for (const std::string &sensed : own->sense_creature_class)
        if (std::find(theirs->creature_class.begin(), theirs->creature_class.end(), sensed) !=
            theirs->creature_class.end())
            return true;
    return false;
}

template <class F> void for_each_listed(F &&visit) { for_each_batched_unit(world, visit); }

// The listed units binned by columns of GRID_CELL x GRID_CELL tiles (every
// level alike), each cell holding the units' places in the list in
// ascending order. Units off the map and units of a glowing caste (seen as
// far as full light reaches, where the others are seen only as far as the
// viewer's light) are kept apart and always looked at. A unit that moves
// while the grid is held changes cells; a change to the list remakes the
// grid before its next use.
constexpr int32_t GRID_CELL = 4;

// What the scans read first of a listed unit, kept beside the list so that a
// scan weighs the units of the cells near it by distance, and knows those it
// saw last tick, without touching their records (large, one a page, and
// mostly beyond the viewer's light). The id never changes; the position
// follows note_unit_moved.
struct sight_entryst {
    int16_t x = 0, y = 0, z = 0;
    int32_t id = -1;
};

struct sight_gridst {
    bool held = false;
    bool stale = true;
    int32_t cells_x = 0, cells_y = 0;
    std::vector<unitst *> listed;                  // the scan's candidates in list order
    std::vector<unitst *> relisted;                // the list being made, kept for its capacity
    std::vector<sight_entryst> entries;            // by place: where the unit stands
    // By place, while a sight_facts_holdst is held: what its hiding tests
    // read of the unit.
    bool facts_held = false;
    std::vector<hide_factst> facts;
    std::vector<std::vector<int32_t>> cells;       // places in `listed`, by cell
    std::vector<int32_t> always;                   // places of units looked at from anywhere
    std::vector<int32_t> cell_of;                  // by place: the cell, or -1 when always looked at
    std::vector<std::pair<unitst *, int32_t>> by_unit;  // (unit, place), by unit
};

sight_gridst &sight_grid()
{
    static sight_gridst grid;
    return grid;
}

int32_t grid_cell_of(const sight_gridst &g, const unitst *y)
{
    if (!y || y->pos.x < 0 || y->pos.y < 0 || y->pos.x >= world.map_size_x || y->pos.y >= world.map_size_y) return -1;
    const caste_rawst *c = caste_of(*y);
    if (c && c->glowbright != 0) return -1;
    return (y->pos.y / GRID_CELL) * g.cells_x + y->pos.x / GRID_CELL;
}

void insert_sorted(std::vector<int32_t> &v, int32_t place) { v.insert(std::lower_bound(v.begin(), v.end(), place), place); }

void erase_sorted(std::vector<int32_t> &v, int32_t place)
{
    const auto it = std::lower_bound(v.begin(), v.end(), place);
    if (it != v.end() && *it == place) v.erase(it);
}

void build_sight_grid(sight_gridst &g)
{
    // The units' places only change with the list, which most ticks leave
    // as it was: the look-up by unit is sorted again only then.
    g.relisted.clear();
    for_each_listed([&](unitst *y) { g.relisted.push_back(y); });
    const bool same_list = g.relisted == g.listed && g.by_unit.size() == g.listed.size();
    g.listed.swap(g.relisted);
    g.cells_x = std::max(1, (world.map_size_x + GRID_CELL - 1) / GRID_CELL);
    g.cells_y = std::max(1, (world.map_size_y + GRID_CELL - 1) / GRID_CELL);
    g.cells.resize(size_t(g.cells_x) * size_t(g.cells_y));
    for (std::vector<int32_t> &cell : g.cells) cell.clear();
    g.always.clear();
    g.cell_of.resize(g.listed.size());
    g.entries.resize(g.listed.size());
    if (!same_list) g.by_unit.clear();
    for (size_t i = 0; i < g.listed.size(); ++i) {
        const int32_t c = grid_cell_of(g, g.listed[i]);
        g.cell_of[i] = c;
        if (const unitst *y = g.listed[i]) g.entries[i] = {y->pos.x, y->pos.y, y->pos.z, y->id};
        (c < 0 ? g.always : g.cells[size_t(c)]).push_back(int32_t(i));
        if (!same_list) g.by_unit.emplace_back(g.listed[i], int32_t(i));
    }
    if (!same_list) std::sort(g.by_unit.begin(), g.by_unit.end());
    g.stale = false;
}

// Visits, in list order, every listed unit that may be seen from (x, y, z):
// those of the cells within `reach` tiles across that lie in the sight box
// and, unless `box_only`, within `limit` by the distance table; and the units
// always looked at. Without a held grid, every listed unit. The visit gets
// the unit, where it stands and its hiding facts while they are held (null
// otherwise).
template <class F>
void for_each_candidate(int16_t x, int16_t y, int16_t z, int32_t reach, int32_t limit, bool box_only, F &&visit)
{
    sight_gridst &g = sight_grid();
    if (!g.held) {
        for_each_listed([&](unitst *u) { visit(u, sight_entryst{u->pos.x, u->pos.y, u->pos.z, u->id}, nullptr); });
        return;
    }
    if (g.stale) build_sight_grid(g);
    // The candidates' places are marked in a bit set over the list, which
    // gives them back in list order without a sort.
    thread_local std::vector<uint64_t> marks;
    thread_local std::vector<int32_t> near;
    marks.assign((g.listed.size() + 63) / 64, 0);
    for (const int32_t i : g.always) marks[size_t(i) >> 6] |= uint64_t(1) << (i & 63);
    const auto &distance = world.geometry_tables.distance;
    const sight_entryst *entries = g.entries.data();
    const int32_t x0 = std::max(0, (x - reach) / GRID_CELL), x1 = std::min(g.cells_x - 1, (x + reach) / GRID_CELL);
    const int32_t y0 = std::max(0, (y - reach) / GRID_CELL), y1 = std::min(g.cells_y - 1, (y + reach) / GRID_CELL);
    if (x + reach >= 0 && y + reach >= 0)
        for (int32_t cy = y0; cy <= y1; ++cy)
            for (int32_t cx = x0; cx <= x1; ++cx)
                for (const int32_t i : g.cells[size_t(cy) * size_t(g.cells_x) + size_t(cx)]) {
                    // A unit of a cell glows not, so beyond the light's range
                    // it is never seen (unless the viewer senses creatures,
                    // when the box alone counts).
                    const sight_entryst &e = entries[size_t(i)];
                    const int32_t dx = e.x - x, dy = e.y - y, dz = e.z - z;
                    if (std::abs(dx) > SIGHT_BOX || std::abs(dy) > SIGHT_BOX || std::abs(dz) > SIGHT_BOX) continue;
                    if (!box_only && distance[dx + SIGHT_BOX][dy + SIGHT_BOX] > limit) continue;
                    marks[size_t(i) >> 6] |= uint64_t(1) << (i & 63);
                }
    near.clear();
    for (size_t w = 0; w < marks.size(); ++w)
        for (uint64_t m = marks[w]; m != 0; m &= m - 1) near.push_back(int32_t(w * 64 + size_t(__builtin_ctzll(m))));
    // Each candidate is a large record of its own, of which a hiding test
    // reads the flags, the stealth and the actions: asking for them a few
    // candidates ahead lets the reads overlap rather than wait on memory one
    // by one.
    constexpr size_t AHEAD = 4;
    for (size_t k = 0; k < near.size(); ++k) {
        if (k + AHEAD < near.size() && !g.facts_held)
            if (const unitst *ahead = g.listed[size_t(near[k + AHEAD])]) {
                __builtin_prefetch(&ahead->flags1);
                __builtin_prefetch(&ahead->stealth);
                __builtin_prefetch(&ahead->actions);
            }
        visit(g.listed[size_t(near[k])], entries[size_t(near[k])],
              g.facts_held ? &g.facts[size_t(near[k])] : nullptr);
    }
}

}  // namespace

sight_grid_holdst::sight_grid_holdst()
{
    sight_gridst &g = sight_grid();
    if (g.held) return;
    g.held = true;
    // Made here, not on first use: the adventure pass's sight phases read
    // it from several threads at once.
    build_sight_grid(g);
    owns_ = true;
}

sight_grid_holdst::~sight_grid_holdst()
{
    if (owns_) sight_grid().held = false;
}

void refresh_sight_grid()
{
    sight_gridst &g = sight_grid();
    if (g.held && g.stale) build_sight_grid(g);
}

sight_facts_holdst::sight_facts_holdst()
{
    sight_gridst &g = sight_grid();
    if (!g.held || g.facts_held) return;
    if (g.stale) build_sight_grid(g);
    g.facts.resize(g.listed.size());
    for (size_t i = 0; i < g.listed.size(); ++i)
        if (const unitst *y = g.listed[i]) g.facts[i] = hide_facts_of(*y, y->pos.x, y->pos.y, y->pos.z);
    g.facts_held = true;
    owns_ = true;
}

sight_facts_holdst::~sight_facts_holdst()
{
    if (owns_) sight_grid().facts_held = false;
}

namespace {

// Units per band of the parallel scans.
constexpr int32_t SCAN_BAND = 16;

row_workers &scan_workers()
{
    static row_workers workers(int32_t(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)) - 1);
    return workers;
}

}  // namespace

void run_scan_bands(int32_t count, const std::function<void(int32_t)> &step)
{
    const int32_t bands = (count + SCAN_BAND - 1) / SCAN_BAND;
    scan_workers().run(bands, [&](int32_t band) {
        const int32_t end = std::min(count, (band + 1) * SCAN_BAND);
        for (int32_t i = band * SCAN_BAND; i < end; ++i) step(i);
    });
}

void note_unit_moved(const unitst &unit)
{
    note_active_unit_moved(unit);
    sight_gridst &g = sight_grid();
    if (!g.held || g.stale) return;
    const auto it = std::lower_bound(g.by_unit.begin(), g.by_unit.end(), std::make_pair(const_cast<unitst *>(&unit), 0));
    if (it == g.by_unit.end() || it->first != &unit) return;
    const int32_t place = it->second;
    g.entries[size_t(place)] = {unit.pos.x, unit.pos.y, unit.pos.z, unit.id};
    const int32_t from = g.cell_of[size_t(place)], to = grid_cell_of(g, &unit);
    if (from == to) return;
    erase_sorted(from < 0 ? g.always : g.cells[size_t(from)], place);
    insert_sorted(to < 0 ? g.always : g.cells[size_t(to)], place);
    g.cell_of[size_t(place)] = to;
}

void note_unit_list_changed() { sight_grid().stale = true; }

void scan_add_seen(scan_workst &work, unitst *other, int32_t key)
{
    int32_t at;
    if (work.seen_count < SITUATION_MAX_SEEN) {
        at = work.seen_count++;
    } else {
        if (key >= work.keys[SITUATION_MAX_SEEN - 1]) return;
        at = SITUATION_MAX_SEEN - 1;
    }
    work.seen[at] = other;
    work.keys[at] = key;
    while (at > 0 && key < work.keys[at / 2]) {
        std::swap(work.seen[at], work.seen[at / 2]);
        std::swap(work.keys[at], work.keys[at / 2]);
        at /= 2;
    }
}

void scan_sight_phase(unitst &u, scan_workst &work)
{
    work.perceives = perceives(u);
    const bool asleep_at_bed = u.current_job && u.current_job->job_type == JOB_SLEEP &&
                               u.current_job->pos.x == u.pos.x && u.current_job->pos.y == u.pos.y;
    work.sighted = work.perceives && !(u.flags1 & (UNIT_FLAGS1_INACTIVE | SCAN_FLAGS1_OFF_MAP | UNIT_FLAGS1_CAGED)) &&
                   u.unconscious <= 0 && !asleep_at_bed;
    if (!work.sighted) return;
    const int32_t old_count = u.seen_unit_count;
    int32_t old_ids[SITUATION_MAX_SEEN];
    std::copy(u.seen_unit_ids, u.seen_unit_ids + old_count, old_ids);
    std::sort(old_ids, old_ids + old_count);
    const int32_t low_light = low_light_bonus(u);
    int32_t visibility, light;
    tile_ranges(u.pos.x, u.pos.y, u.pos.z, low_light, visibility, light);
    const int32_t full_range = visibility, limited_range = std::min(visibility, light);
    work.full_range = full_range;
    bool all_around = !lacks_extravision(u);
    if (!all_around && u.has_caste_flag(CASTE_RAW_FLAG_MULTIPART_FULL_VISION)) {
        u.update_body_capability_flags();
        all_around = (u.flags3 & SCAN_FLAGS3_ALL_AROUND) != 0;
    }
    const bool adventure = gamemode == GAMEMODE_ADVENTURE;
    if (adventure && u.facing_x == 0 && u.facing_y == 0) return;
    // Near sight reads the cone cache; it is the scan's own unit, so a
    // parallel scan may rebuild it.
    if (adventure && (u.vision_cone.size() != size_t(NEAR_CONE_SIDE * NEAR_CONE_SIDE) ||
                      (u.flags3 & UNIT_FLAGS3_FACING_CHANGED)))
        u.update_vision_cone();
    const auto &distance = world.geometry_tables.distance;
    const army_controllerst *group = u.army_controller;
    if (!group && u.army_controller_id != -1)
        group = get_from_global_id_vector(u.army_controller_id, world.army_controllers);
    const caste_rawst *own_caste = caste_of(u);
    // Only a sensed creature counts across the whole sight box, and only a
    // glowing one (always looked at) beyond the light's range; the
    // distance table is never below the larger offset.
    const bool senses_any = own_caste && !own_caste->sense_creature_class.empty();
    const int32_t reach = senses_any ? SIGHT_BOX : std::clamp(limited_range, 0, SIGHT_BOX);
    const hide_observerst observer = hide_observer(low_light);
    const int16_t ux = u.pos.x, uy = u.pos.y, uz = u.pos.z;
    // Most lines of sight of a scan are short ones to the viewer within its
    // light. When every tile of the level around it within that reach lets
    // sight through by itself, each of those lines is clear, known without
    // walking it; the tiles are looked at once, on the first line asked.
    const int32_t near_reach = std::clamp(limited_range, 0, SIGHT_BOX);
    const bool viewer_on_map = world.tile_in_map(ux, uy, uz);
    int32_t near_clear = -1;  // not yet looked at
    auto sight_line = [&](const sight_entryst &at, int32_t dx, int32_t dy, int32_t dz, bool from_viewer) {
        if (dz == 0 && viewer_on_map && std::abs(dx) <= near_reach && std::abs(dy) <= near_reach &&
            world.tile_in_map(at.x, at.y, at.z)) {
            if (near_clear < 0)
                near_clear = level_box_lets_sight(world, ux - near_reach, uy - near_reach, ux + near_reach,
                                                  uy + near_reach, uz);
            if (near_clear) return true;
        }
        return from_viewer ? has_line_of_sight(world, ux, uy, uz, at.x, at.y, at.z, 0)
                           : has_line_of_sight(world, at.x, at.y, at.z, ux, uy, uz, 1);
    };
    for_each_candidate(ux, uy, uz, reach, limited_range, senses_any,
                       [&](unitst *y, const sight_entryst &at, const hide_factst *facts) {
        if (y == &u) return;
        if (!u.scan_skip_ids.empty() &&
            std::find(u.scan_skip_ids.begin(), u.scan_skip_ids.end(), at.id) != u.scan_skip_ids.end())
            return;
        if (group && spared_by_group(u, group, *y)) return;
        const int32_t dx = at.x - ux, dy = at.y - uy, dz = at.z - uz;
        if (std::abs(dx) > SIGHT_BOX || std::abs(dy) > SIGHT_BOX || std::abs(dz) > SIGHT_BOX) return;
        const int32_t key = std::abs(dx) + std::abs(dy) + std::abs(dz);
        auto see = [&](bool sneaking) {
            work.saw_sneaker |= sneaking;
            scan_add_seen(work, y, key);
        };
        auto sneaks = [&] { return facts ? facts->sneaking : (y->flags1 & UNIT_FLAGS1_HIDDEN) != 0; };
        // A sensed creature is known through walls of light and cover alike.
        if (senses_any && senses(own_caste, *y)) {
            if (sight_line(at, dx, dy, dz, true)) see(sneaks());
            return;
        }
        const int32_t d = distance[dx + SIGHT_BOX][dy + SIGHT_BOX];
        // Only a glowing unit is seen beyond the light's range (the full
        // range is never the shorter), so its caste is looked up only then.
        if (d > limited_range) {
            const caste_rawst *yc = caste_of(*y);
            const bool lit = y->unconscious <= 0 && yc && yc->glowbright != 0;
            if (!lit || d > full_range) return;
        }
        if (!sight_line(at, dx, dy, dz, false)) return;
        if (std::binary_search(old_ids, old_ids + old_count, at.id)) {
            see(sneaks());
            return;
        }
        int32_t level = 2;
        if (adventure)
            level = d <= NEAR_CONE_REACH
                        ? u.vision_cone[size_t((dx + NEAR_CONE_REACH) * NEAR_CONE_SIDE + dy + NEAR_CONE_REACH)]
                        : sight_level(u, all_around, dx, dy);
        if (level == 0) return;
        const hide_factst f = facts ? *facts : hide_facts_of(*y, at.x, at.y, at.z);
        int32_t score = 0;
        if (!needs_hide_test(observer, f, at.x, at.y, at.z, d, level, score)) {
            see(f.sneaking);
            return;
        }
        work.hide_tests.push_back({y, score, f.sneaking, key});
    });
    // The observer's awareness roll is the same but for its draws in every
    // test, and no test changes the observer: its plan is made once.
    if (!work.hide_tests.empty()) {
        std::fill(work.awareness.finished, work.awareness.finished + 64, -1);
        plan_plain_skill_roll(u, 14, 10, 1, work.awareness);
    }
}

int32_t unit_sight_of(const unitst &viewer, const unitst &target)
{
    if (target.flags1 & UNIT_FLAGS1_HIDDEN) {
        const int32_t *ids = viewer.seen_unit_ids;
        const int32_t count = std::clamp(viewer.seen_unit_count, 0, 200);
        if (std::find(ids, ids + count, target.id) == ids + count) return 0;
    }
    if (gamemode != GAMEMODE_ADVENTURE) return 2;
    return sight_level(viewer, (viewer.flags3 & SCAN_FLAGS3_ALL_AROUND) != 0, target.pos.x - viewer.pos.x,
                       target.pos.y - viewer.pos.y);
}

namespace {

constexpr int16_t JOB_KEEPS_FROM_BODIES = 221;
constexpr int32_t KEEPSTEAD_BODY_REACH = 4;
constexpr int32_t KNOWLEDGE_FOUND_BODY = 1;

// Whether the unit's knowledge, its own or its figure's, names the incident.
bool knows_incident(const unitst &u, int32_t incident_id)
{
    auto names = [&](const std::vector<incident_reportst *> &known) {
        for (const incident_reportst *r : known)
            if (r && r->incident_id == incident_id) return true;
        return false;
    };
    if (names(u.incident_reports)) return true;
    const history_figurest *figure = u.get_historical_figure();
    return figure && figure->info && figure->info->knowledge && names(figure->info->knowledge->incident_reports);
}

// A body in sight tells the unit of the death: a citizen's is announced in
// the keepstead when nobody knew of it, and anyone but the killer learns of
// it and feels it. Run on the simulation thread, in the order of the scans,
// since the incident and the announcement are shared.
void discover_bodies(unitst &u, const scan_workst &work)
{
    if (u.soldier_mood != -1 || u.mood != -1 || u.undead_info || !u.can_learn()) return;
    if (u.current_job && u.current_job->job_type == JOB_KEEPS_FROM_BODIES) return;
    const bool adventure = gamemode == GAMEMODE_ADVENTURE;
    const std::vector<itemst *> *bodies = world.items.list(WORLD_ITEM_LIST_BODY_COMPONENTS);
    if (!bodies) return;
    const auto &distance = world.geometry_tables.distance;
    for (itemst *item : *bodies) {
        const auto *body = dynamic_cast<const item_body_componentst *>(item);
        if (!body || body->unit_id == -1 || !(item->flags & ITEM_FLAG_ON_GROUND) || (item->flags & ITEM_FLAG_REMOVED))
            continue;
        int16_t x, y, z;
        item->get_map_position(x, y, z);
        if (x == -30000) continue;
        const int32_t dx = x - u.pos.x, dy = y - u.pos.y, dz = z - u.pos.z;
        if (adventure) {
            if (std::abs(dx) > SIGHT_BOX || std::abs(dy) > SIGHT_BOX ||
                distance[dx + SIGHT_BOX][dy + SIGHT_BOX] > work.full_range)
                continue;
        } else if (std::sqrt(double(dx * dx + dy * dy + dz * dz)) > KEEPSTEAD_BODY_REACH) {
            continue;
        }
        if (!has_line_of_sight(world, u.pos.x, u.pos.y, u.pos.z, x, y, z, 0)) continue;
        unitst *dead = find_unit_by_id(world.units_all, body->unit_id);
        const int32_t at = dead ? id_vector_search(world.incidents, dead->incident_id) : -1;
        if (at < 0) continue;
        incidentst &incident = *world.incidents[size_t(at)];
        if (!adventure && !(incident.flags & INCIDENT_FLAG_DISCOVERED) && incident.discovered_year == -1 &&
            dead->is_player_civ_member())
            announce_death(*dead, false, incident.death_cause);
        if (incident.participants[1].unit_id == u.id || knows_incident(u, incident.id)) continue;
        learn_incident(u, incident, KNOWLEDGE_FOUND_BODY, 1);
    }
}

}  // namespace

void scan_serial_phase(unitst &u, scan_workst &work)
{
    for (const scan_hide_testst &t : work.hide_tests) {
        int32_t score = t.score;
        if (t.sneaking) score += t.other->compute_skill_roll(13, 10, 1, 0, 0, nullptr, nullptr, 0, -1, -1);
        if (roll_planned_skill(u, work.awareness) <= score) continue;
        work.saw_sneaker |= t.sneaking;
        scan_add_seen(work, t.other, t.key);
    }
    work.hide_tests.clear();
    // In adventure play every scan feeds the needs to see beasts and looks
    // for bodies; a keepstead unit's now and then.
    work.feeds_needs = gamemode == GAMEMODE_ADVENTURE ||
                       (gamemode == GAMEMODE_KEEPSTEAD && work.sighted && random_draw() < NEEDS_FEED_CHANCE);
    if (work.sighted && work.feeds_needs) discover_bodies(u, work);
    // No unit seen sneaked when it was seen, and only this phase (which only
    // gives sneakers away) runs between the sight and here: nothing to give
    // away, and the seen records need not be read.
    if (!work.saw_sneaker || gamemode != GAMEMODE_KEEPSTEAD || !u.is_player_civ_member()) return;
    // A citizen who spots a sneaking stranger gives it away.
    for (int32_t i = 0; i < work.seen_count; ++i) {
        unitst *y = work.seen[i];
        if ((y->flags1 & UNIT_FLAGS1_HIDDEN) && !y->is_player_civ_member()) y->flags1 &= ~UNIT_FLAGS1_HIDDEN;
    }
}

void count_side_strength(conflict_sidest &side)
{
    int32_t strength = 0;
    for (int32_t id : side.unit_ids) {
        const unitst *y = find_unit_by_id(world.units_all, id);
        if (!y || (y->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_CAGED)) || (y->flags3 & SCAN_FLAGS3_KEPT_OUT) ||
            is_helpless(*y))
            continue;
        bool fleeing = false;
        for (const unit_status_counterst *c : y->status_counters) fleeing |= c && c->kind == STATUS_FLEEING;
        if (fleeing) continue;
        const caste_rawst *caste = caste_of(*y);
        strength += caste ? caste->army_strength : 1;
    }
    side.strength = strength;
    side.peak_strength = std::max(side.peak_strength, strength);
}

namespace {

template <class F> void for_each_conflict_event(const unitst &u, F &&visit)
{
    for (int32_t activity_id : u.activities) {
        const int32_t at = id_vector_search(world.activities, activity_id);
        if (at < 0) continue;
        activity_entryst *activity = world.activities[size_t(at)];
        if (activity->type != ACTIVITY_KIND_CONFLICT) continue;
        for (activity_eventst *e : activity->events)
            if (e->get_type() == ACTIVITY_EVENT_CONFLICT && !(e->flags & ACTIVITY_EVENT_FINISHED))
                visit(*static_cast<activity_event_conflictst *>(e));
    }
}

}  // namespace

void count_conflict_sides_of(const unitst &u)
{
    for_each_conflict_event(u, [&](activity_event_conflictst &event) {
        for (conflict_sidest *side : event.sides)
            if (side->strength == -1) count_side_strength(*side);
    });
}

namespace {

// Seeing a great beast or an animal meets the soul's needs to see one.
void feed_sight_needs(unitst &u, const scan_workst &work)
{
    if (!u.current_soul) return;
    bool beast = false, animal = false;
    for (int32_t i = 0; i < work.seen_count; ++i) {
        beast |= (work.seen[i]->flags4 & SCAN_FLAGS4_GREAT_BEAST) != 0;
        animal |= (work.seen[i]->flags4 & SCAN_FLAGS4_ANIMAL) != 0;
    }
    if (!beast && !animal) return;
    personalityst &p = u.current_soul->personality;
    for (need_entryst *need : p.need) {
        if (!need || !((beast && need->type == NEED_SEE_GREAT_BEAST) || (animal && need->type == NEED_SEE_ANIMAL)))
            continue;
        need->level = SEEN_NEED_LEVEL;
        p.flags &= ~PERSONALITY_FLAG_FOCUS_CURRENT;
    }
}

}  // namespace

void scan_finish_phase(unitst &u, unit_situationst &s, scan_workst &work)
{
    if (work.sighted) {
        s.seen_count = work.seen_count;
        u.seen_unit_count = work.seen_count;
        for (int32_t i = 0; i < work.seen_count; ++i) {
            s.seen_units[i] = work.seen[i];
            u.seen_unit_ids[i] = work.seen[i]->id;
        }
        if (work.feeds_needs) feed_sight_needs(u, work);
    } else {
        u.seen_unit_count = 0;
    }
    if (work.perceives) {
        const bool thinking = !u.undead_info && u.can_learn();
        int32_t best = 0;
        for_each_conflict_event(u, [&](activity_event_conflictst &event) {
            for (conflict_sidest *own : event.sides) {
                if (!own->holds(u.hist_figure_id, u.id)) continue;
                if (own->strength == -1) count_side_strength(*own);
                s.own_strength = std::max(s.own_strength, own->strength);
                s.own_losses = std::max(s.own_losses, own->peak_strength - own->strength);
                for (const conflict_opponentst *o : own->opponents) {
                    if (o->side_id == own->id || (o->level == 0 && thinking)) continue;
                    const int32_t at = id_vector_search(event.sides, o->side_id);
                    if (at < 0) continue;
                    conflict_sidest &enemy = *event.sides[size_t(at)];
                    bool supplied = false;
                    for (int32_t id : enemy.unit_ids) {
                        unitst *y = find_unit_by_id(world.units_all, id);
                        if (!y || y == &u || (y->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_CAGED))) continue;
                        if ((y->flags3 & SCAN_FLAGS3_KEPT_OUT) && o->level < 6 && thinking) continue;
                        if ((y->flags1 & UNIT_FLAGS1_PRONE) && o->level < 4) continue;
                        if (o->level == 3 && (y->profession == SCAN_PROFESSION_CHILD || y->profession == SCAN_PROFESSION_BABY))
                            continue;
                        supplied = true;
                        s.flags |= SITUATION_HAS_OPPONENT;
                        int32_t score = 0;
                        const bool can_step = is_step_possible(world, {y->pos.x, y->pos.y, y->pos.z},
                                                               {u.pos.x, u.pos.y, u.pos.z});
                        if (can_step) {
                            score += 1000000;
                            s.flags |= SITUATION_OPPONENT_CAN_STEP;
                        }
                        static const int32_t level_score[7] = {0, 500, 1000, 2000, 3000, 4000, 5000};
                        if (o->level >= 0 && o->level <= 6) score += level_score[o->level];
                        for (const unit_actionst *a : y->actions)
                            if (a->kind == UNIT_ACTION_ATTACK && a->data.attack.target_unit_id == u.id) score += 10000;
                        const bool seen = std::find(s.seen_units, s.seen_units + s.seen_count, y) !=
                                          s.seen_units + s.seen_count;
                        if (seen) score += 500000;
                        if (in_grip_with(u, *y)) score += 2000000;
                        const int32_t dx = y->pos.x - u.pos.x, dy = y->pos.y - u.pos.y, dz = y->pos.z - u.pos.z;
                        const int32_t value =
                            score - int32_t(std::sqrt(double(dx * dx + dy * dy + dz * dz))) + 10000;
                        if (!s.target || value > best) {
                            best = value;
                            s.target = y;
                            s.target_level = o->level;
                            s.conflict_event = &event;
                            s.flags &= ~(SITUATION_TARGET_CAN_STEP | SITUATION_TARGET_SEEN);
                            if (can_step) s.flags |= SITUATION_TARGET_CAN_STEP;
                            if (seen) s.flags |= SITUATION_TARGET_SEEN;
                        }
                    }
                    if (supplied) {
                        if (enemy.strength == -1) count_side_strength(enemy);
                        s.enemy_strength += enemy.strength;
                        s.enemy_losses += enemy.peak_strength - enemy.strength;
                    }
                }
            }
        });
    }
    if (!(s.flags & SITUATION_HAS_OPPONENT) || s.target != u.opponent) u.opponent = nullptr;
}

void unitst::scan_situation(unit_situationst &situation)
{
    // The hide tests keep their capacity from scan to scan, so that a tick's
    // scans allocate nothing once the list has grown.
    thread_local std::vector<scan_hide_testst> kept_hide_tests;
    scan_workst work;
    work.hide_tests.swap(kept_hide_tests);
    work.hide_tests.clear();
    scan_sight_phase(*this, work);
    scan_serial_phase(*this, work);
    scan_finish_phase(*this, situation, work);
    kept_hide_tests.swap(work.hide_tests);
}

int32_t unit_vision_range(const unitst &u)
{
    int32_t visibility, light;
    tile_ranges(u.pos.x, u.pos.y, u.pos.z, low_light_bonus(u), visibility, light);
    return visibility;
}
