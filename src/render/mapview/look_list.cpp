/*
 * Gathers what lies on one map tile and turns it into the coloured text lines of a look list.
 * build_look_list empties the shared looklist, then hands the tile to seen_tile or, in adventure
 * mode when the tile is out of view, to unseen_tile. Those collectors make an entry of a given
 * kind, fill in the fields that kind uses and pass it to add, which has the entry describe itself
 * before it is stored. The order in which they run is the order of the lines. Collectors read the
 * world passed in, while ids and names are looked up in the global world, so both must be the same
 * one.
 */
#include "render/mapview/look_list.h"

#include <algorithm>
#include <cstdlib>

#include "adventure/adventure_state.h"
#include "adventure/track_display.h"
#include "core/game_mode.h"
#include "core/text_helpers.h"
#include "defs/caste_body.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "objects/item_type_name.h"
#include "render/map_viewport.h"
#include "render/mapview/map_view_frame.h"
#include "units/creature_senses.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "world/block_square_events.h"
#include "world/flow_guides.h"
#include "world/flows.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/memory_glyph.h"
#include "world/material_reference.h"
#include "world/tile_material.h"
#include "world/tile_names.h"
#include "world/world.h"

// Refilled from scratch on each build, so references into its lines do not outlive the next call
// of build_look_list or looklist_clear.
look_listst looklist;
int32_t modepage = 0;

// The helpers sit in a namespace of their own: the sources of a unity batch
// share one translation unit.
namespace {
namespace looks {

// Masks for a tile's designation word. The lowest three bits are not flags but the liquid depth,
// which seen_tile reads as designation & 7.
constexpr uint32_t DESIG_IN_SIGHT = 1u << 3;
constexpr uint32_t DESIG_REMEMBERED_STRUCTURE = 1u << 5, DESIG_REMEMBERED_OBJECT = 1u << 6,
                   DESIG_REMEMBERED_CREATURE = 1u << 7;
constexpr uint32_t DESIG_HIDDEN = 1u << 9;
constexpr uint32_t DESIG_MAGMA_NOT_LAVA = 1u << 15;
constexpr uint32_t DESIG_MOLTEN = 1u << 21;
constexpr uint32_t DESIG_STAGNANT = 1u << 30, DESIG_SALT = 1u << 31;
// Splits a tile's items into two groups: seen_tile lists those without the bit near the top and
// those with it at the very end.
constexpr uint32_t ITEM_FLAG_BIT_24 = 1u << 24;
constexpr uint32_t NOISE_SOURCE_OUT_OF_SIGHT = 0x2;

// A null result covers both a negative id, which is not looked up at all, and an id the search
// does not find, so callers must test it.
itemst *item_by_id(int32_t id) { return id < 0 ? nullptr : find_item_by_id(world.items.all_items, id); }

// The fields an entry's kind needs must be set before this call, because the text and colours are
// worked out here, once, from those fields.
void add(look_entryst entry) {
    entry.describe();
    looklist.lines.push_back(std::move(entry));
}

// Setting the kind resets every other field, so an entry has to start here and be filled
// afterwards.
look_entryst of_kind(int32_t kind) {
    look_entryst entry;
    entry.set_kind(kind);
    return entry;
}

// A unit is on the tile; a large creature also on the tiles around it.
bool stands_on_tile(const unitst &unit, int16_t x, int16_t y, int16_t z) {
    if (unit.pos.z != z) return false;
    // With this bit set the unit fills a three by three square: one at x 10, y 10 is found on
    // tiles 9 to 11 in both directions. The level must still match exactly.
    if (unit.flags3 & (1u << 10)) return std::abs(unit.pos.x - x) <= 1 && std::abs(unit.pos.y - y) <= 1;
    return unit.pos.x == x && unit.pos.y == y;
}

bool item_lies_at(const itemst &item, int16_t x, int16_t y, int16_t z) {
    return item.pos.x == x && item.pos.y == y && item.pos.z == z;
}

// A block's item list serves all of its 16 by 16 tiles, so each item's own position is compared as
// well. Ids that no longer resolve are skipped.
void add_block_items(const map_blockst &block, int16_t x, int16_t y, int16_t z, bool flagged) {
    for (const int32_t id : block.items) {
        const itemst *item = item_by_id(id);
        if (!item || bool(item->flags & ITEM_FLAG_BIT_24) != flagged || !item_lies_at(*item, x, y, z)) continue;
        look_entryst entry = of_kind(LOOK_ITEM);
        entry.id = item->id;
        add(entry);
    }
}

// Gives 1 for 49, 2 for 50 to 99 and 3 from 100 up. describe_spatter subtracts one to index its
// wording tables, so the classes must stay 1 to 3.
int32_t amount_class(int32_t amount) { return amount < 50 ? 1 : amount < 100 ? 2 : 3; }

// What the adventurer heard or remembers at a tile out of sight.
void unseen_tile(worldst &w, const map_blockst &, uint32_t designation, int16_t x, int16_t y, int16_t z) {
    // The in-sight bit and the view test in build_look_list are separate checks. A tile that fails
    // the view test but carries the bit gets no lines at all.
    if ((designation & DESIG_IN_SIGHT) || !w.adventurer) return;
    // Starts one slot after next_noise and ends on next_noise itself, so each slot of the ring is
    // visited once. With next_noise at 0 the order is 1, 2 and so on, then 0.
    for (int32_t step = 1; step <= NOISE_RING_SIZE; ++step) {
        const noise_recordst &n = adventure.noises[(adventure.next_noise + step) % NOISE_RING_SIZE];
        if (n.kind == -1 || !(n.flags & NOISE_SOURCE_OUT_OF_SIGHT) || n.countdown <= 0) continue;
        if (n.shown_x != x || n.shown_y != y || n.shown_z != z) continue;
        look_entryst entry = of_kind(LOOK_SOUND);
        // Entry fields are shared between kinds: here flow_kind carries the kind of noise and
        // amount its countdown, which describe_sound reads to tell recent noises from older ones.
        entry.flow_kind = n.kind;
        entry.loudness = n.loudness;
        entry.amount = n.countdown;
        add(entry);
    }
    // The noises were added before this test, so a tile that fails it can still list sounds, but
    // no sensed creatures and no memories.
    if (!map_view.tile_in_view(x, y, z, 0, true, false)) return;
    for (unitst *unit : w.units_active) {
        if (!unit || (unit->flags1 & (1u << 1)) || (unit->flags1 & (1u << 25))) continue;
        creature_sense_symbolst sense;
        // This call fills the symbol and colours that the lambda below copies, so it has to
        // succeed first. Units with the flags3 bit that stands_on_tile treats as large are left
        // out.
        if (!get_creature_sense_symbol(*w.adventurer, *unit, sense) || (unit->flags3 & (1u << 10))) continue;
        const auto sensed = [&] {
            look_entryst entry = of_kind(LOOK_SENSED_BLOOD);
            entry.sense_symbol = sense.symbol;
            entry.sense_fg = sense.foreground;
            entry.sense_bg = sense.background;
            entry.sense_bright = sense.bright;
            add(entry);
        };
        // A creature carried or caged is where its carrier is.
        int16_t ux, uy, uz;
        // The trail test below uses the unit's own pos, while the final test uses the position
        // worked out here. The two differ when the unit is carried.
        get_unit_position(*unit, ux, uy, uz);
        // The blood it trails is sensed on its last two tiles beside it
        // (their level is not compared).
        if (unit->flags2 & UNIT_FLAGS2_GUTS_SPILLED)
            for (const auto &p : unit->remembered_pos)
                if (std::abs(p.x - unit->pos.x) <= 1 && std::abs(p.y - unit->pos.y) <= 1 && p.x == x && p.y == y)
                    sensed();
        // The trail lines above do not depend on this test. A creature can therefore add a line
        // for each matching trail position and one more for where it is now.
        if (ux != x || uy != y || uz != z) continue;
        sensed();
    }
        // The kinds here and in GLYPHS are indexes into the WORDS table of look_entryst::describe,
        // so the three tables must change together.
        static constexpr struct {
        uint32_t bit;
        int32_t kind;
    } REMEMBERED[3] = {{DESIG_REMEMBERED_CREATURE, 0}, {DESIG_REMEMBERED_OBJECT, 1}, {DESIG_REMEMBERED_STRUCTURE, 2}};
    // The bits are independent and there is no break, so one tile can list a remembered creature,
    // object and structure together.
    for (const auto &r : REMEMBERED) {
        if (!(designation & r.bit)) continue;
        look_entryst entry = of_kind(LOOK_REMEMBERED);
        entry.flow_kind = r.kind;
        add(entry);
    }
    // The character last seen there names the terrain remembered.
    static constexpr struct {
        uint8_t glyph;
        int32_t kind;
    } GLYPHS[8] = {{219, 3}, {'<', 4}, {'>', 5}, {'X', 6}, {30, 7}, {31, 8}, {'.', 9}, {' ', 10}};
    // At most one terrain line comes from the glyph: '<' gives kind 4, "Upward stair
    // (remembered)". A glyph outside the table adds nothing.
    const uint8_t glyph = get_memory_glyph(w, x, y, z);
    for (const auto &g : GLYPHS) {
        if (g.glyph != glyph) continue;
        look_entryst entry = of_kind(LOOK_REMEMBERED);
        entry.flow_kind = g.kind;
        add(entry);
        break;
    }
}

// The tile's track, when the adventurer sees the tile and has found the
// track there (the adventure's ring of found tracks holds global squares).
void add_found_track(const worldst &w, const map_blockst &block, uint32_t designation, int16_t x, int16_t y,
                     int16_t z) {
    if (!(designation & DESIG_IN_SIGHT)) return;
    // Position within the 16 by 16 block: x 37 gives 5. The spoor arrays are indexed by these,
    // whereas the entry keeps the full map coordinates.
    const int16_t bx = int16_t(x & 15), by = int16_t(y & 15);
    const block_square_event_spoorst *spoor = block.find_spoor_at(bx, by);
    if (spoor == nullptr) return;
    // Region offsets count in steps of 48 tiles across but single levels in z. With region_x 2,
    // tile x 5 becomes global 101.
    const int32_t gx = x + w.region_x * 48, gy = y + w.region_y * 48, gz = z + w.region_z;
    const auto &found = tracked_positions(adventure);
    for (int32_t i = 0; i < ADVENTURE_TRIPLE_COUNT; ++i) {
        // The ring is three parallel arrays, so slot i of all three together makes one position.
        if (found[0][i] != gx || found[1][i] != gy || found[2][i] != gz) continue;
        look_entryst entry = of_kind(LOOK_SPOOR);
        // The position is kept because print_liquid goes back to the block at this tile to find
        // what the print was made in.
        entry.x = x;
        entry.y = y;
        entry.z = z;
        entry.spoor_flags = spoor->flag_word[bx][by];
        entry.spoor_kind = spoor->kind[bx][by];
        for (int32_t k = 0; k < 3; ++k) entry.spoor_values[k] = spoor->maker[k][bx][by];
        add(entry);
        // Stopping at the first match keeps the track to one line even if the ring holds the same
        // square twice.
        return;
    }
}

void seen_tile(worldst &w, const map_blockst &block, uint32_t designation, int16_t x, int16_t y, int16_t z) {
    // A hidden tile gives an empty list, without even its tile line. Outside adventure mode this
    // is the only visibility check on the tile itself.
    if (designation & DESIG_HIDDEN) return;
    for (const unitst *unit : w.units_active) {
        if (!unit || (unit->flags1 & (1u << 1)) || (unit->flags1 & (1u << 25)) || unit->is_hidden_from_player() ||
            !stands_on_tile(*unit, x, y, z))
            continue;
        look_entryst entry = of_kind(LOOK_UNIT);
        entry.id = unit->id;
        add(entry);
    }
    for (const verminst *v : w.vermin) {
        if (!v || !v->active || v->x != x || v->y != y || v->z != z) continue;
        look_entryst entry = of_kind(LOOK_VERMIN);
        entry.race = v->race;
        entry.caste = v->caste;
        entry.flags = v->flags;
        entry.amount = v->count;
        // Setting the id makes describe_vermin name the item and ignore race, caste and count.
        if (v->item) entry.id = v->item->id;
        add(entry);
    }
    add_block_items(block, x, y, z, false);
    for (const proj_list_linkst *link = w.proj_list.next; link; link = link->next) {
        // The cast yields null both for an empty link and for a projectile that is not an item, so
        // one test covers both. Items in flight become ordinary item lines.
        const auto *flying = dynamic_cast<const proj_itemst *>(link->projectile);
        if (!flying || (flying->flags & (1u << 5)) || !flying->item) continue;
        if (flying->cur_pos.x != x || flying->cur_pos.y != y || flying->cur_pos.z != z) continue;
        look_entryst entry = of_kind(LOOK_ITEM);
        entry.id = flying->item->id;
        add(entry);
    }
    for (buildingst *building : w.building_handler.lists[BUILDING_LIST_IN_PLAY]) {
        if (!building || !building->is_shown() || building->z != z || !building->covers_tile(x, y)) continue;
        look_entryst entry = of_kind(LOOK_BUILDING);
        entry.id = building->id;
        add(entry);
        // Contents are listed only in adventure mode. They must directly follow their building's
        // line, since describe marks them just by a leading space.
        if (gamemode != GAMEMODE_ADVENTURE || !building->is_actual()) continue;
        for (const building_itemst *held : building->contained_items) {
            if (!held || !held->item) continue;
            look_entryst item = of_kind(LOOK_BUILDING_ITEM);
            item.id = held->item->id;
            add(item);
        }
    }
    for (const flowst *flow : block.flows) {
        // The range 0 to 13 matches the 14 entries of FLOW_WORDS; a new flow type needs both
        // changed.
        if (!flow || flow->type < 0 || flow->type > 13 || flow->x != x || flow->y != y || flow->z != z) continue;
        look_entryst entry = of_kind(LOOK_FLOW);
        entry.flow_kind = flow->type;
        entry.mat_type = flow->mat_type;
        entry.mat_index = flow->mat_index;
        entry.id = flow->guide_id;
        // Taken from the tile and not from the flow, because describe_flow needs it to choose
        // between "Magma Mist" and "Lava Mist".
        entry.flags = (designation & DESIG_MAGMA_NOT_LAVA) ? 1 : 0;
        add(entry);
    }
    for (const firest *fire : w.fires)
        if (fire && fire->x == x && fire->y == y && fire->z == z) add(of_kind(LOOK_FIRE));
    for (const campfirest *fire : w.campfires)
        if (fire && fire->x == x && fire->y == y && fire->z == z) add(of_kind(LOOK_CAMPFIRE));

    // Added without a condition, so a tile that is not hidden has at least this line.
    look_entryst tile = of_kind(LOOK_TILE);
    tile.x = x;
    tile.y = y;
    tile.z = z;
    add(tile);

    // Depth runs from 0 to 7, and 0 adds no line. Low bits 101 give 5, which is shown as "Water
    // [5/7]".
    if (const int32_t depth = int32_t(designation & 7); depth >= 1) {
        look_entryst liquid = of_kind((designation & DESIG_MOLTEN) ? LOOK_MAGMA : LOOK_WATER);
        if (designation & DESIG_MOLTEN)
            liquid.flags = (designation & DESIG_MAGMA_NOT_LAVA) ? 1 : 0;
        else
            liquid.flags = ((designation & DESIG_SALT) ? 2 : 0) | ((designation & DESIG_STAGNANT) ? 1 : 0);
        // The meaning of flags depends on the kind: for water, bit 0 is stagnant and bit 1 is
        // salt; for magma, bit 0 picks "Magma" over "Lava". describe reads them the same way.
        liquid.amount = depth;
        add(liquid);
    }
    const int32_t bx = x & 15, by = y & 15;
    // Walks from the last event to the first. Testing i before lowering it keeps the unsigned
    // index from wrapping, and an empty list skips the loop.
    for (size_t i = block.block_events.size(); i-- > 0;) {
        const block_square_eventst *event = block.block_events[i];
        if (const auto *m = dynamic_cast<const block_square_event_material_spatterst *>(event)) {
            if (m->amount[bx][by] == 0) continue;
            look_entryst entry = of_kind(LOOK_SPATTER);
            entry.mat_type = m->mat_type;
            entry.mat_index = m->mat_index;
            entry.mat_state = m->mat_state;
            entry.amount = amount_class(m->amount[bx][by]);
            add(entry);
        } else if (const auto *s = dynamic_cast<const block_square_event_item_spatterst *>(event)) {
            if (s->amount[bx][by] <= 0) continue;
            look_entryst entry = of_kind(LOOK_SPATTER);
            // describe_spatter tells item spatter from material spatter by item_type not being -1,
            // so the material branch above leaves that field alone.
            entry.item_type = s->item_type;
            entry.item_subtype = s->item_subtype;
            entry.mat_type = s->mat_type;
            entry.mat_index = s->mat_index;
            entry.mat_state = 0;
            entry.amount = amount_class(s->amount[bx][by]);
            add(entry);
        }
    }
    add_found_track(w, block, designation, x, y, z);
    // The second pass over the same items, this time those with bit 24, which puts them below
    // everything else on the tile.
    add_block_items(block, x, y, z, true);
}

// The material's name in a state, "unknown material" when it does not decode.
std::string material_in_state(int32_t type, int32_t index, int32_t state) {
    std::string out;
    get_material_class_word(world, out, int16_t(type), index, 0, false, int16_t(state));
    return out;
}

// Indexed by flow type. The null entries are types that describe_flow words in cases of their own,
// and type 1 is also caught there before the table is read.
const char *const FLOW_WORDS[14] = {"Miasma", "Mist",  "Mist",  nullptr, nullptr, "Smoke",         "Dragonfire",
                                    "Fire",   "A Web", nullptr, nullptr, "An Ocean Wave", "Sea Foam", nullptr};

void describe_flow(look_entryst &e) {
    switch (e.flow_kind) {
        case 1: e.text = e.mat_type == 1 ? "Steam" : "Mist"; return;
        case 3: e.text = material_in_state(e.mat_type, e.mat_index, 3); return;
        case 4: e.text = (e.flags & 1) ? "Magma Mist" : "Lava Mist"; return;
        case 9: e.text = material_in_state(e.mat_type, e.mat_index, 2); return;
        case 10: e.text = material_in_state(e.mat_type, e.mat_index, 1) + " vapor"; return;
        case 13: {
            const auto &guides = world.flow_guides;
            // The binary search relies on the guides being sorted by ascending id and holding no
            // null pointers.
            const auto at = std::lower_bound(guides.begin(), guides.end(), e.id,
                                             [](const flow_guidest *g, int32_t id) { return g->id < id; });
            // lower_bound returns the first guide whose id is not smaller, which may be a
            // different one, so the id is compared again.
            if (at != guides.end() && (*at)->id == e.id)
                if (const auto *cloud = dynamic_cast<const flow_guide_item_cloudst *>(*at))
                    get_item_type_name(e.text, cloud->item_type, cloud->item_subtype, cloud->mat_type, cloud->mat_index,
                                       2);
            // Covers a guide that is not found, one that is not an item cloud, and an item type
            // that yields no name.
            if (e.text.empty()) e.text = "Item Cloud";
            return;
        }
        default:
            if (e.flow_kind >= 0 && e.flow_kind < 14 && FLOW_WORDS[e.flow_kind]) e.text = FLOW_WORDS[e.flow_kind];
    }
}

void describe_vermin(look_entryst &e) {
    if (e.id != -1) {
        // If the item is not found the text stays empty, and the line is still listed.
        if (const itemst *item = item_by_id(e.id)) item->get_full_name(e.text, 0, 0);
        return;
    }
    const auto &creatures = world.raws.creatures.creatures;
    std::string plural;
    if (e.race >= 0 && size_t(e.race) < creatures.size()) get_creature_name(e.race, plural, true, -1);
    // As an unsigned value a negative count becomes huge and reads as a swarm. Otherwise 0 and 1
    // give the caste's singular name, 2 to 9 the plural, 10 to 49 "many" and 50 or more "a swarm
    // of".
    const uint32_t amount = uint32_t(e.amount);
    // Tested before the count, so a colony is worded as one whatever its amount.
    if (e.flags & 2)
        e.text = "a colony of " + plural;
    else if (amount <= 1)
        get_creature_name(e.race, e.text, false, e.caste);
    else if (amount < 10)
        e.text = plural;
    else if (amount < 50)
        e.text = "many " + plural;
    else
        e.text = "a swarm of " + plural;
}

// The display colour of a material in a state; fore 4 bright when the
// material, its pattern or the pattern's colour cannot be found.
void spatter_colours(look_entryst &e) {
    // Set first so that each early return below leaves these fallback colours in place.
    e.fg = 4;
    e.bright = true;
    const materialst *m = decode_material(world, int16_t(e.mat_type), e.mat_index);
    if (!m || e.mat_state < 0 || e.mat_state >= MATERIAL_STATE_COUNT) return;
    const auto &patterns = world.raws.descriptors.color_patterns;
    const int32_t p = m->state_color[e.mat_state];
    if (p < 0 || size_t(p) >= patterns.size() || !patterns[size_t(p)] || patterns[size_t(p)]->color.empty()) return;
    // Only the first colour of a pattern is used, even if it has several.
    const int32_t c = patterns[size_t(p)]->color[0];
    const auto &colors = world.raws.descriptors.colors;
    if (c < 0 || size_t(c) >= colors.size() || !colors[size_t(c)]) return;
    e.fg = int8_t(colors[size_t(c)]->col_f);
    // Colour 0 is forced bright because describe has set the background to 0, and the text would
    // otherwise vanish into it.
    e.bright = colors[size_t(c)]->col_br != 0 || e.fg == 0;
}

void describe_spatter(look_entryst &e) {
    if (e.item_type != -1) {
        get_item_type_name(e.text, int16_t(e.item_type), int16_t(e.item_subtype), int16_t(e.mat_type), e.mat_index, 2);
        capitalize_string_first_word(e.text);
        e.fg = 2;
        return;
    }
    static const char *const LIQUID[3] = {"A spattering of ", "A smear of ", "A pool of "};
    static const char *const OTHER[3] = {"A dusting of ", "A small pile of ", "A pile of "};
    // Classes 1 to 3 become indexes 0 to 2. An amount of 70 is class 2, so it reads "A smear of"
    // in state 1 and "A small pile of" in other states.
    const int32_t c = std::clamp(e.amount, 1, 3) - 1;
    e.text = std::string(e.mat_state == 1 ? LIQUID[c] : OTHER[c]) + material_in_state(e.mat_type, e.mat_index, e.mat_state);
    spatter_colours(e);
}

void describe_sound(look_entryst &e) {
    static const char *const QUIET[9] = {"Quiet movement",    "Light combat",    "Quiet vocalization",
                                         "Quiet grinding",    "Storytelling",    "Poem recitation",
                                         "Musical voice",     "Dancing",         "Preaching"};
    static const char *const LOUD[9] = {"Loud movement",   "Heavy combat",    "Loud vocalization",
                                        "Loud grinding",   "Storytelling",    "Poem recitation",
                                        "Musical voice",   "Dancing",         "Preaching"};
    // The split is at loudness 10: kind 1 is "Light combat" at 9 and "Heavy combat" at 10. A kind
    // outside the table leaves only the "(heard)" part.
    if (e.flow_kind >= 0 && e.flow_kind < 9) e.text = (e.loudness < 10 ? QUIET : LOUD)[e.flow_kind];
    e.text += " (heard";
    if (e.amount > 74) e.text += " recently";
    e.text += ")";
}

// The liquid a print was made in: the block's liquid spatter with the most
// at the tile (the first of equals), or water.
void print_liquid(const look_entryst &e, int16_t &mat_type, int32_t &mat_index) {
    constexpr int16_t WATER = 6;
    // The fallback is written first, so a negative x, an absent block or no matching spatter all
    // end with water.
    mat_type = WATER;
    mat_index = -1;
    const map_blockst *block = e.x < 0 ? nullptr : world.get_map_block(e.x, e.y, e.z);
    if (block == nullptr) return;
    int32_t most = 0;
    for (const block_square_eventst *event : block->block_events) {
        const auto *m = dynamic_cast<const block_square_event_material_spatterst *>(event);
        if (!m || m->mat_state != 1) continue;
        const int32_t amount = m->amount[e.x & 15][e.y & 15];
        // Starting from 0 and requiring strictly more skips spatters with nothing on this tile and
        // keeps the first of two equal amounts.
        if (amount <= most) continue;
        most = amount;
        mat_type = m->mat_type;
        mat_index = m->mat_index;
    }
}

std::string print_liquid_adjective(const look_entryst &e) {
    int16_t mat_type = 0;
    int32_t mat_index = -1;
    print_liquid(e, mat_type, mat_index);
    std::string out;
    get_material_class_word(world, out, mat_type, mat_index, 0, true, 1);
    return out;
}

// A creature's print: whose, in what, with which part.
void describe_creature_print(look_entryst &e) {
    const creature_handlerst &creatures = world.raws.creatures;
    // The creature and its caste come from one flat index into two parallel lists, so it is
    // checked against the size of both.
    const int32_t index = e.spoor_values[1];
    int32_t race = -1, caste_index = -1;
    if (index >= 0 && size_t(index) < creatures.caste_creature.size() && size_t(index) < creatures.caste_index.size()) {
        race = creatures.caste_creature[size_t(index)];
        caste_index = creatures.caste_index[size_t(index)];
    }
    const caste_rawst *caste = creatures.get_caste(race, caste_index);
    if (caste && !caste->caste_name.empty())
        e.text += caste->caste_name;
    else if (const creature_rawst *creature = creatures.get_creature(race))
        e.text += creature->name[0];
    const bool liquid = (e.spoor_flags & 0x40) != 0;
    // The possessive is written once, here or before the part. With the name dog, the part paw and
    // the adjective bloody, a liquid print reads "dog's bloody paw print" and a dry one "dog's paw
    // imprint".
    if (liquid) e.text += "'s " + print_liquid_adjective(e);
    const int32_t part = e.spoor_values[2];
    if (caste && part >= 0 && size_t(part) < caste->body_info.body_parts.size()) {
        const caste_body_partst *p = caste->body_info.body_parts[size_t(part)];
        if (p && !p->name_singular.empty()) e.text += (liquid ? " " : "'s ") + p->name_singular[0];
    }
    e.text += liquid ? " print" : " imprint";
}

// A footwear print: the liquid, the side and the footwear.
void describe_footwear_print(look_entryst &e) {
    const bool liquid = (e.spoor_flags & 0x40) != 0;
    if (liquid) e.text += print_liquid_adjective(e) + " ";
    // Bit 0 is the right side and bit 1 the left. If both are set right wins, and with neither no
    // side is named.
    if (e.spoor_values[2] & 1)
        e.text += "right ";
    else if (e.spoor_values[2] & 2)
        e.text += "left ";
    std::string noun;
    get_item_type_name(noun, int16_t(e.spoor_values[0]), int16_t(e.spoor_values[1]), -1, -1, 1);
    e.text += noun;
    e.text += liquid ? " print" : " imprint";
}

void describe_spoor(look_entryst &e) {
    if (gamemode == GAMEMODE_KEEPSTEAD) {
        e.text = "Track/Spoor";
        return;
    }
    if (gamemode != GAMEMODE_ADVENTURE) return;
    e.text = "Track/Spoor: ";
    // The kind decides how spoor_values are read: value 1 is a caste index for a creature print
    // but an item subtype for footwear.
    switch (e.spoor_kind) {
        case 0: e.text += "broken vegetation"; break;
        case 1: describe_creature_print(e); break;
        case 2: describe_footwear_print(e); break;
        case 3: e.text += "unintelligible"; break;
        default: break;
    }
    // Shortening comes before the suffixes so that direction and ownership are not cut off. The
    // finished text can therefore exceed 50 characters.
    if (e.text.size() > 50) abbreviate_string(e.text, 50);
    static const char *const DIRECTIONS[8] = {"/N", "/S", "/E", "/NE", "/W", "/NW", "/SE", "/SW"};
    // Bit 1 says whether there is a direction, and bits 2 to 4 choose it: flags 0x0E give index 3,
    // "/NE".
    if (e.spoor_flags & 2) e.text += DIRECTIONS[(e.spoor_flags >> 2) & 7];
    if (e.spoor_flags & 0x20) e.text += "/yours or companion's";
}

}  // namespace looks
}  // namespace

// Wipes the whole entry, text included, so it must come before any other field is set.
void look_entryst::set_kind(int32_t new_kind) {
    *this = look_entryst{};
    kind = new_kind;
    if (kind == LOOK_VERMIN) race = caste = 0;
}

// Can be run again on the same entry, since it clears the text first. Background 0 and bright are
// defaults that a case may override; spatter and sensed blood choose their own foreground. A
// subject that cannot be found leaves the text empty.
void look_entryst::describe() {
    text.clear();
    bg = 0;
    bright = true;
    switch (kind) {
        case LOOK_ITEM:
        case LOOK_BUILDING_ITEM:
            fg = 6;
            if (const itemst *item = looks::item_by_id(id)) {
                std::string name;
                item->get_full_name(name, 0, 0);
                text = (kind == LOOK_BUILDING_ITEM ? " " : "") + name;
            }
            return;
        case LOOK_TILE:
            fg = 1;
            get_tile_name(world, text, x, y, z, true);
            return;
        case LOOK_UNIT: {
            fg = 7;
            const unitst *unit = find_unit_by_id(world.units_all, id);
            if (!unit) return;
            if (gamemode == GAMEMODE_KEEPSTEAD)
                unit->get_name_with_training(text, false);
            else if (gamemode == GAMEMODE_ADVENTURE)
                unit->get_name_for_text(text, false, true, true);
            return;
        }
        case LOOK_BUILDING:
            fg = 3;
            if (const buildingst *building = find_building(id)) building->get_name(text);
            return;
        case LOOK_VERMIN: fg = 2; looks::describe_vermin(*this); return;
        case LOOK_FLOW: fg = 5; looks::describe_flow(*this); return;
        case LOOK_CAMPFIRE: fg = 4; text = "A Campfire"; return;
        case LOOK_FIRE: fg = 4; text = "A Fire"; return;
        case LOOK_SPATTER: looks::describe_spatter(*this); return;
        case LOOK_WATER:
            fg = 1;
            // Both bits together are tested first, as either single test would also match them.
            text = (flags & 3) == 3 ? "Stagnant salt water [" : (flags & 1) ? "Stagnant water [" : (flags & 2) ? "Salt water [" : "Water [";
            text += std::to_string(amount) + "/7]";
            return;
        case LOOK_MAGMA:
            fg = 4;
            text = std::string((flags & 1) ? "Magma [" : "Lava [") + std::to_string(amount) + "/7]";
            return;
        case LOOK_SOUND: fg = 3; looks::describe_sound(*this); return;
        case LOOK_REMEMBERED: {
            fg = 0;
            static const char *const WORDS[11] = {
                "Creature (remembered)",       "Object (remembered)",       "Structure (remembered)",
                "Wall (remembered)",           "Upward stair (remembered)", "Downward stair (remembered)",
                "Updown stair (remembered)",   "Upward ramp (remembered)",  "Downward ramp (remembered)",
                "Floor (remembered)",          "Open air (remembered)"};
            if (flow_kind >= 0 && flow_kind < 11) text = WORDS[flow_kind];
            return;
        }
        case LOOK_SPOOR: fg = 2; looks::describe_spoor(*this); return;
        case LOOK_SENSED_BLOOD:
            text = "Blood of the living (sensed)";
            // These colours come from what unseen_tile copied out of the sense symbol, so the line
            // matches that creature's symbol.
            fg = int8_t(sense_fg);
            bg = int8_t(sense_bg);
            bright = sense_bright != 0;
            return;
        default: return;
    }
}

void looklist_clear() { looklist.lines.clear(); }

void build_look_list(worldst &w, int16_t x, int16_t y, int16_t z) {
    map_view.prepare();
    modepage = 0;
    // Cleared before the checks below, so a position off the map gives an empty list and not the
    // previous tile's lines.
    looklist_clear();
    if (x < 0 || y < 0 || z < 0 || x >= w.map_size_x || y >= w.map_size_y || z >= w.map_size_z) return;
    const map_blockst *block = w.get_map_block(x, y, z);
    // These two checks come before the designation is read, since that needs a valid block.
    // Tiletype 0 counts as nothing to list.
    if (!block || w.get_tiletype(x, y, z) == 0) return;
    const uint32_t designation = block->designation[x & 15][y & 15];
    // Only adventure mode limits the list to what is in view; other modes go straight to
    // seen_tile.
    if (gamemode == GAMEMODE_ADVENTURE && !map_view.tile_in_view(x, y, z, 1, true, true)) {
        looks::unseen_tile(w, *block, designation, x, y, z);
        return;
    }
    looks::seen_tile(w, *block, designation, x, y, z);
}
