/*
 * Answers questions about a material named by type and index, along two lookup paths. Flags,
 * reaction lists, temperatures, state colours and the diet kind go through `decode_material`,
 * where a missing plant, creature or inorganic is answered from a built-in entry. The tile
 * character and the display, build, tile and dye colours go through `own_material`, which yields
 * null for built-in and missing materials alike, so each of those functions carries its own fixed
 * answer. The colour setters leave their result in the shared `gps` state, so they must run just
 * before the caller draws.
 */
#include "world/material_properties.h"

#include "defs/creature_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/misc/descriptors.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "render/screen.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// The temperature point kinds of materialst::get_temperature_point.
enum : int32_t { SPEC_HEAT = 0, BOILING = 1, MELTING = 2, HEATDAM = 3, COLDDAM = 4, IGNITE = 5 };

// A plant's, a creature's or an inorganic's own material; null for anything
// else (the built-in materials included).
const materialst *own_material(worldst &world, int16_t type, int32_t index)
{
    // The offset from 419 is the material's number within its plant: type 421 with index 7 is
    // `materials[2]` of plant 7. A number past the plant's list gives null.
    if (type >= 419 && type <= 618) {
        if (index < 0 || (size_t)index >= world.raws.plants.plants.size()) return nullptr;
        const plant_rawst *plant = world.raws.plants.plants[(size_t)index];
        const size_t at = (size_t)(type - 419);
        return plant && at < plant->materials.size() ? plant->materials[at] : nullptr;
    }
    // This range spans both creature materials (19-218) and those of historical figures (219-418),
    // where the index is a figure id. That is why the index is passed on unchecked here.
    if (type >= 19 && type <= 418) return world.raws.creatures.get_creature_material(type, index);
    if (type == 0) {
        const auto &list = world.raws.inorganics.inorganics;
        if (index < 0 || (size_t)index >= list.size() || !list[(size_t)index]) return nullptr;
        return &list[(size_t)index]->material;
    }
    return nullptr;
}

bool list_holds(const std::vector<std::string> &list, const std::string &s)
{
    // Counting down with the test before the decrement keeps the unsigned index from wrapping, and
    // an empty list falls straight through to false.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == s) return true;
    return false;
}

// The palette colour the material's state shows, through its colour pattern;
// false when there is none.
bool state_colour(worldst &world, int16_t type, int32_t index, int16_t state, int16_t &fg, int16_t &br)
{
    // `fg` and `br` are written only on success, so a caller's starting values survive every false
    // return.
    const materialst *m = decode_material(world, type, index);
    if (!m || state < 0 || state >= MATERIAL_STATE_COUNT) return false;
    // Two lookups follow: the state gives a position in the colour patterns, and the pattern's
    // first entry gives a position in the colour table. Later colours of a pattern play no part.
    const int32_t pattern = m->state_color[state];
    const auto &patterns = world.raws.descriptors.color_patterns;
    if (pattern < 0 || (size_t)pattern >= patterns.size() || !patterns[(size_t)pattern]) return false;
    const auto &colours = patterns[(size_t)pattern]->color;
    const auto &table = world.raws.descriptors.colors;
    if (colours.empty() || colours[0] < 0 || (size_t)colours[0] >= table.size() || !table[(size_t)colours[0]])
        return false;
    fg = table[(size_t)colours[0]]->col_f;
    br = table[(size_t)colours[0]]->col_br;
    return true;
}

// Any nonzero `br` counts as bright.
void set_screen_colour(int16_t fg, int16_t bg, int16_t br) { gps.set_color((int8_t)fg, (int8_t)bg, br != 0); }

}  // namespace

bool material_has_flag(worldst &world, int32_t bit, int16_t type, int32_t index)
{
    const materialst *m = decode_material(world, type, index);
    // Because of the fallback in `decode_material`, a plant material that is missing is tested
    // against the flags of built-in entry 419. Only an undecodable type gives false without a
    // test.
    return m && m->flags.is_set(bit);
}

bool material_has_reaction_class(worldst &world, const std::string &name, int16_t type, int32_t index)
{
    const materialst *m = decode_material(world, type, index);
    return m && list_holds(m->reaction_class, name);
}

bool material_has_reaction_product(worldst &world, const std::string &id, int16_t type, int32_t index)
{
    const materialst *m = decode_material(world, type, index);
    return m && list_holds(m->reaction_product_class, id);
}

// The property numbers passed by these six wrappers must keep the order of
// `material_temperature_property`, since they travel unchanged to `get_temperature_point`.
uint16_t get_material_spec_heat(worldst &w, int16_t t, int32_t i) { return get_material_temperature(w, t, i, SPEC_HEAT); }
uint16_t get_material_heatdam_point(worldst &w, int16_t t, int32_t i) { return get_material_temperature(w, t, i, HEATDAM); }
uint16_t get_material_colddam_point(worldst &w, int16_t t, int32_t i) { return get_material_temperature(w, t, i, COLDDAM); }
uint16_t get_material_ignite_point(worldst &w, int16_t t, int32_t i) { return get_material_temperature(w, t, i, IGNITE); }
uint16_t get_material_melting_point(worldst &w, int16_t t, int32_t i) { return get_material_temperature(w, t, i, MELTING); }
uint16_t get_material_boiling_point(worldst &w, int16_t t, int32_t i) { return get_material_temperature(w, t, i, BOILING); }

uint8_t get_material_tile_char(worldst &world, int16_t type, int32_t index)
{
    const materialst *m = own_material(world, type, index);
    return m ? m->tile : 219;
}

void get_material_display_color(worldst &world, int16_t type, int32_t index, int16_t &fg, int16_t &br)
{
    // An own material's colours are returned as stored, with no check that they show up against a
    // background; callers that draw do that themselves.
    if (const materialst *m = own_material(world, type, index)) {
        fg = m->color_f;
        br = m->color_br;
        return;
    }
    // Reached by built-in types and by plants, creatures or inorganics that were not found. A
    // missing inorganic (type 0) and types above 618 take the default, 7 without bright.
    switch (type) {
    case 1: case 12: case 15: case 18: fg = 6; br = 0; break;
    case 2: case 5: case 10: case 11: case 14: fg = 7; br = 1; break;
    case 3: case 13: fg = 2; br = 0; break;
    case 4: fg = 3; br = 0; break;
    case 6: fg = 3; br = 1; break;
    case 7: case 8: fg = 0; br = 1; break;
    case 16: fg = 6; br = 1; break;
    default: fg = 7; br = 0; break;
    }
}

int16_t get_material_color_on_background(worldst &world, int16_t type, int32_t index, int16_t background)
{
    int16_t fg = 7, br = 0;
    get_material_display_color(world, type, index, fg, br);
    // Text in its background's colour would vanish, so brightness is forced on. Type 3 gives 2 and
    // 0; over background 2 it is drawn, and returned, with bright 1.
    if (fg == background) br = 1;
    set_screen_colour(fg, background, br);
    return br;
}

namespace {

void set_fixed_colour(worldst &world, int16_t type, int32_t index)
{
    int16_t fg = 7, br = 0;
    // Both callers have already found no own material, so this lookup always ends in the fixed
    // table.
    get_material_display_color(world, type, index, fg, br);
    set_screen_colour(fg, 0, fg == 0 ? 1 : br);
}

}  // namespace

void get_material_build_color(worldst &world, int16_t type, int32_t index)
{
    // The material's own build colours include a background and are used exactly as stored; only
    // the fixed answer is drawn on background 0.
    if (const materialst *m = own_material(world, type, index))
        set_screen_colour(m->build_color_f, m->build_color_b, m->build_color_br);
    else
        set_fixed_colour(world, type, index);
}

void get_material_tile_color(worldst &world, int16_t type, int32_t index)
{
    if (const materialst *m = own_material(world, type, index))
        set_screen_colour(m->tile_color_f, m->tile_color_b, m->tile_color_br);
    else
        set_fixed_colour(world, type, index);
}

void get_material_state_color(worldst &world, int16_t type, int32_t index, int16_t state)
{
    int16_t fg = 7, br = 0;
    if (!state_colour(world, type, index, state, fg, br)) {
        set_screen_colour(7, 0, 0);
        return;
    }
    // On background 0 a foreground of 0 would be invisible, so it is made bright.
    set_screen_colour(fg, 0, fg == 0 ? 1 : br);
}

void get_material_state_color_on_background(worldst &world, int16_t type, int32_t index, int16_t state,
                                            int16_t background)
{
    int16_t fg = 4, br = 1;
    // Without a state colour the result is bright 4 on background 0, whatever `background` was
    // passed.
    if (!state_colour(world, type, index, state, fg, br)) {
        set_screen_colour(4, 0, 1);
        return;
    }
    set_screen_colour(fg, background, fg == background ? 1 : br);
}

int16_t get_material_color_descriptor(worldst &world, int16_t type, int32_t index)
{
    const materialst *m = own_material(world, type, index);
    // Built-in materials give -1 as well, because `own_material` never returns them.
    return m ? m->powder_dye_color : int16_t(-1);
}

int32_t get_material_temp_diet_info(worldst &world, int16_t type, int32_t index)
{
    const materialst *m = decode_material(world, type, index);
    // Going through `uint16_t` keeps a stored "none" at 65535, so it stays distinct from the -1
    // that means no material.
    return m ? (int32_t)(uint16_t)m->temp_diet_info : -1;
}
