// The box designation's orders on trees, shrubs and stone: felling,
// gathering, smoothing, carving tracks, engraving, fortifications and the
// engraving flag toggle.
#include "keepstead/designate_box_rules.h"
#include "keepstead/game.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/plant_gathering_zone.h"
#include "render/screen.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/plant.h"
#include "world/standing.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

using namespace designate_rules;

// smoothable accepts these types for a smoothing order, and track_tiletype_fits lets a track run
// over them.
bool smoothed_floor_group(uint16_t t) { return tiletype_in_ranges(t, {{332, 343}, {437, 440}}); }
// None of these types fits a track, so smooth leaves the track bits alone for them.
bool rough_wall_kind(uint16_t t) { return tiletype_in_ranges(t, {{215, 215}, {327, 327}, {331, 331}, {360, 360}, {436, 436}}); }
bool pillar(uint16_t t) { return tiletype_in_ranges(t, {{79, 83}, {491, 491}}); }
// Fortifications and the kinds of wall already carved or cut.
bool never_engraved(uint16_t t)
{
    return tiletype_in_ranges(t, {{65, 65}, {322, 323}, {356, 356}, {432, 432}, {490, 490}});
}

// Occupancy bits 0-2: a building that stands in the way of stone work.
bool blocking_building(int16_t x, int16_t y, int16_t z)
{
    const int32_t kind = world.get_building_occupancy(x, y, z);
    return kind >= 3 && kind <= 6;
}

// A floodgate or a well covering the tile keeps its stone untouched.
bool building_skip(int16_t x, int16_t y, int16_t z)
{
    for (building_list list : {BUILDING_LIST_FLOODGATE, BUILDING_LIST_WELL})
        for (const buildingst *b : world.building_handler.lists[list])
            if (b && b->z == z && b->covers_tile(x, y)) return true;
    return false;
}

// Walls are worked from beside: one of the eight tiles around on the same level must be standable.
// The tile itself does not count.
bool standable_neighbour(int16_t x, int16_t y, int16_t z)
{
    for (int16_t dx = -1; dx <= 1; ++dx)
        for (int16_t dy = -1; dy <= 1; ++dy)
            if ((dx || dy) && can_stand_at(world, int16_t(x + dx), int16_t(y + dy), z, false, 0)) return true;
    return false;
}

bool engraved(int16_t x, int16_t y, int16_t z)
{
    for (const engravingst *e : world.engravings)
        if (e && e->x == x && e->y == y && e->z == z) return true;
    return false;
}

// Sets the bits without marking the block, so callers follow with mark_block. Blocks are 16 x 16
// tiles: x = 35 gives index 35 & 15 = 3. A tile without a block is skipped.
void set_designation_bits(int16_t x, int16_t y, int16_t z, uint32_t bits)
{
    if (map_blockst *block = world.get_map_block(x, y, z)) block->designation[x & 15][y & 15] |= bits;
}

void fell(int16_t x, int16_t y, int16_t z)
{
    if (!tree_trunk_tile(world.get_tiletype(x, y, z)) || hidden(x, y, z)) return;
    // One tile of a tree keeps the order: the last of the box in walk order.
    if (const plantst *plant = find_plant_at(world, x, y, z)) clear_tree_body_orders(*plant);
    set_dig_code(x, y, z, DIG_CODE_DIG);
    mark_and_prioritise(x, y, z);
    help_popupst &help = game.main_interface.help_popup;
    // Bit 0x2 records that the tutorial topic has seen a felling order, so the redraw is asked for
    // once.
    if (help.open && help.topic == 6 && !(help.flags & 0x2)) {
        help.flags |= 0x2;
        gps.request_redraw(2);
    }
}

void gather(int16_t x, int16_t y, int16_t z)
{
    if (hidden(x, y, z) || !shrub_has_gatherables(x, y, z)) return;
    set_dig_code(x, y, z, DIG_CODE_DIG);
    mark_and_prioritise(x, y, z);
}

void smooth(int16_t x, int16_t y, int16_t z)
{
    if (building_skip(x, y, z) || !smoothable(x, y, z)) return;
    // smoothable ignores existing orders, so a tile already marked is caught here and keeps its
    // priority.
    if (get_tile_designation(world, x, y, z) & DESIG_SMOOTH) return;
    const bool wall = rough_wall_kind(world.get_tiletype(x, y, z));
    set_designation_bits(x, y, z, DESIG_SMOOTH);
    mark_block(x, y, z);
    if (!wall) world.clear_occupancy_bits(x, y, z, OCC_TRACKS);
    mark_and_prioritise(x, y, z);
}

void engrave(int16_t x, int16_t y, int16_t z)
{
    if (building_skip(x, y, z) || !engravable(x, y, z)) return;
    if (get_tile_designation(world, x, y, z) & DESIG_ENGRAVE) return;
    // Engraving replaces a smoothing or track order, so both are cleared and one kind of work
    // remains.
    map_clear_designation_bits(world, x, y, z, DESIG_SMOOTH);
    set_designation_bits(x, y, z, DESIG_ENGRAVE);
    mark_block(x, y, z);
    world.clear_occupancy_bits(x, y, z, OCC_TRACKS);
    mark_and_prioritise(x, y, z);
}

// Fortifying uses the DESIG_SMOOTH bit just as smoothing does, so a tile that already has it is
// left as it is.
void fortify(int16_t x, int16_t y, int16_t z)
{
    if (!fortifiable(x, y, z) || (get_tile_designation(world, x, y, z) & DESIG_SMOOTH)) return;
    set_designation_bits(x, y, z, DESIG_SMOOTH);
    mark_block(x, y, z);
    map_clear_designation_bits(world, x, y, z, DESIG_ENGRAVE);
    mark_and_prioritise(x, y, z);
}

// Flips bit 0x20, so a second pass over the same tile restores it. Every engraving on the tile is
// flipped, and no block is marked for jobs.
void toggle_engraving_flag(int16_t x, int16_t y, int16_t z)
{
    for (engravingst *e : world.engravings)
        if (e && e->x == x && e->y == y && e->z == z) e->flags ^= 0x20;
}

// New directions join those already waiting in the occupancy word, so crossing lines connect:
// TRACK_N and TRACK_S plus TRACK_E and TRACK_W make a four-way crossing.
void carve_track_tile(int16_t x, int16_t y, int16_t z, uint32_t wanted)
{
    if (building_skip(x, y, z)) return;
    const uint32_t add = track_directions_to_add(x, y, z, wanted);
    if (!add) return;
    if (map_blockst *block = world.get_map_block(x, y, z)) block->occupancy[x & 15][y & 15] |= add;
    mark_block(x, y, z);
    map_clear_designation_bits(world, x, y, z, DESIG_WORK_MARKS);
    mark_and_prioritise(x, y, z);
}

}  // namespace

namespace designate_rules {

bool tree_trunk_tile(uint16_t tiletype) { return tiletype_is_tree_subclass(tiletype); }

// The body is a grid of w x h cells per level, stored row by row and centred on the plant, with
// level 0 at the plant's z. With w = 5 and tree.pos.x = 40, bx covers x = 38 to 42. A plant
// without a body is left alone.
void clear_tree_body_orders(const plantst &tree)
{
    const plant_tree_bodyst *body = tree.tree.get();
    if (!body || body->width <= 0) return;
    const int32_t w = body->width, h = body->height;
    for (int32_t bx = 0; bx < w; ++bx)
        for (int32_t by = 0; by < h; ++by)
            for (size_t level = body->levels.size(); level-- > 0;) {
                const std::vector<uint16_t> &cells = body->levels[level];
                const size_t cell = size_t(bx + w * by);
                // A cell with no bit but 0x80 counts as empty: 0x80 is skipped, while 0x81 has its
                // tile cleared.
                if (cell >= cells.size() || !(cells[cell] & ~uint16_t(0x80))) continue;
                const int16_t x = int16_t(tree.pos.x - w / 2 + bx), y = int16_t(tree.pos.y - h / 2 + by);
                map_clear_designation_bits(world, x, y, int16_t(tree.pos.z + int32_t(level)), DESIG_DIG);
            }
}

bool smoothable(int16_t x, int16_t y, int16_t z)
{
    if (hidden(x, y, z)) return false;
    const uint16_t t = world.get_tiletype(x, y, z);
    // Rough walls are decided before the building test, so a building on the tile does not stop
    // them; the other types need the tile free of one.
    if (rough_wall_kind(t)) return standable_neighbour(x, y, z);
    if (blocking_building(x, y, z)) return false;
    return smoothed_floor_group(t) || (t >= 515 && !tiletype_is_construction(t)) ||
           tiletype_in_ranges(t, {{254, 256}, {258, 258}, {398, 400}, {441, 441}});
}

bool engravable(int16_t x, int16_t y, int16_t z)
{
    const uint16_t t = world.get_tiletype(x, y, z);
    if (never_engraved(t)) return false;
    const bool floor = tiletype_in_ranges(t, {{43, 47}, {473, 476}, {489, 489}}) && !blocking_building(x, y, z);
    if (!pillar(t) && !tiletype_is_wall(t) && !floor) return false;
    // engraved walks the whole engraving list, so it comes last, after the cheaper tests.
    return !hidden(x, y, z) && standable_neighbour(x, y, z) && !engraved(x, y, z);
}

bool fortifiable(int16_t x, int16_t y, int16_t z)
{
    if (!world.tile_in_map(x, y, z)) return false;
    const uint16_t t = world.get_tiletype(x, y, z);
    if (never_engraved(t) || (!pillar(t) && !tiletype_is_wall(t))) return false;
    return !hidden(x, y, z) && standable_neighbour(x, y, z);
}

bool track_tiletype_fits(uint16_t t)
{
    return smoothed_floor_group(t) || t >= 515 || tiletype_in_ranges(t, {{43, 47}, {233, 236}, {241, 241}, {254, 256}, {258, 258}});
}

// Directions already carved are taken out, and 0 comes back when the rest are already ordered.
// TRACK_N and TRACK_S wanted on a tile with TRACK_N carved leaves TRACK_S; if TRACK_S is waiting
// too, nothing is added.
uint32_t track_directions_to_add(int16_t x, int16_t y, int16_t z, uint32_t wanted)
{
    const uint16_t t = world.get_tiletype(x, y, z);
    if (blocking_building(x, y, z) || tiletype_is_construction(t) || !track_tiletype_fits(t)) return 0;
    const uint32_t add = wanted & ~tiletype_track_directions(t);
    if (!add || (world.get_occupancy(x, y, z) & add) == add || hidden(x, y, z)) return 0;
    return add;
}

// Kind 10 has no case here, because a track tile's directions depend on its place in the line;
// carve_track_line handles it.
void apply_work_rule(const designation_boxst &box, int16_t x, int16_t y, int16_t z)
{
    switch (box.kind) {
    case 7: fell(x, y, z); break;
    case 8: gather(x, y, z); break;
    case 9: smooth(x, y, z); break;
    case 11: engrave(x, y, z); break;
    case 12: fortify(x, y, z); break;
    case 22: toggle_engraving_flag(x, y, z); break;
    default: break;
    }
}

// End tiles get one direction and inner tiles two, so the track stops at the box: for y = 5 to 7
// the tiles get S, then N and S, then N. A single tile is no line and gives false. The corners
// must be in order.
bool carve_track_line(const designation_boxst &box)
{
    if (box.z1 != box.z2) return false;
    const bool north_south = box.x1 == box.x2 && box.y1 != box.y2;
    const bool east_west = box.y1 == box.y2 && box.x1 != box.x2;
    if (!north_south && !east_west) return false;
    if (north_south) {
        for (int16_t y = box.y1; y <= box.y2; ++y) {
            uint32_t wanted = 0;
            if (y > box.y1) wanted |= TRACK_N;
            if (y < box.y2) wanted |= TRACK_S;
            carve_track_tile(box.x1, y, box.z1, wanted);
        }
    } else {
        for (int16_t x = box.x1; x <= box.x2; ++x) {
            uint32_t wanted = 0;
            if (x > box.x1) wanted |= TRACK_W;
            if (x < box.x2) wanted |= TRACK_E;
            carve_track_tile(x, box.y1, box.z1, wanted);
        }
    }
    return true;
}

}  // namespace designate_rules
