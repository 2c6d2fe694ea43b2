// How an item shows in text mode: its character, from its type and, for some
// types, its material or definition; and its colours, by the rule of its
// kind, written into the screen object's print colour.

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "core/record_utils.h"

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item_types.h"
#include "defs/itemdef_flags.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/misc/descriptors.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_improvement.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "units/unit.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// One row of the table that get_item_display_char searches before its switch, so a type with a row
// here does not reach the switch.
struct type_charst {
    int16_t type;
    uint8_t ch;
};

// Characters that depend on nothing but the type.
constexpr type_charst TYPE_CHARS[] = {
    {ITEM_TYPE_BAR, 240},         {ITEM_TYPE_SMALLGEM, 4},        {ITEM_TYPE_GEM, 4},
    {ITEM_TYPE_BLOCKS, 254},      {ITEM_TYPE_ROUGH, 15},          {ITEM_TYPE_WOOD, 22},
    {ITEM_TYPE_BED, 233},         {ITEM_TYPE_CHAIR, 210},         {ITEM_TYPE_CHAIN, 21},
    {ITEM_TYPE_FLASK, 173},       {ITEM_TYPE_GOBLET, 20},         {ITEM_TYPE_INSTRUMENT, 168},
    {ITEM_TYPE_TOY, 145},         {ITEM_TYPE_WINDOW, 177},        {ITEM_TYPE_CAGE, 19},
    {ITEM_TYPE_BARREL, 246},      {ITEM_TYPE_BUCKET, 150},        {ITEM_TYPE_ANIMALTRAP, 127},
    {ITEM_TYPE_TABLE, 209},       {ITEM_TYPE_COFFIN, 48},         {ITEM_TYPE_STATUE, 234},
    {ITEM_TYPE_CORPSE, 37},       {ITEM_TYPE_CHEESE, 37},         {ITEM_TYPE_FOOD, 37},
    {ITEM_TYPE_WEAPON, 47},       {ITEM_TYPE_AMMO, 47},           {ITEM_TYPE_ARMOR, 91},
    {ITEM_TYPE_SHOES, 91},        {ITEM_TYPE_SHIELD, 91},         {ITEM_TYPE_HELM, 91},
    {ITEM_TYPE_GLOVES, 91},       {ITEM_TYPE_PANTS, 91},          {ITEM_TYPE_BOX, 146},
    {ITEM_TYPE_BACKPACK, 146},    {ITEM_TYPE_QUIVER, 146},        {ITEM_TYPE_BAG, 11},
    {ITEM_TYPE_BIN, 88},          {ITEM_TYPE_ARMORSTAND, 14},     {ITEM_TYPE_WEAPONRACK, 251},
    {ITEM_TYPE_CABINET, 227},     {ITEM_TYPE_FIGURINE, 143},      {ITEM_TYPE_AMULET, 12},
    {ITEM_TYPE_SCEPTER, 45},      {ITEM_TYPE_CROWN, 230},         {ITEM_TYPE_RING, 148},
    {ITEM_TYPE_BRACELET, 148},    {ITEM_TYPE_EARRING, 235},       {ITEM_TYPE_ANVIL, 229},
    {ITEM_TYPE_CORPSEPIECE, 253}, {ITEM_TYPE_REMAINS, 253},       {ITEM_TYPE_MEAT, 224},
    {ITEM_TYPE_SEEDS, 250},       {ITEM_TYPE_ROCK, 250},          {ITEM_TYPE_SKIN_TANNED, 225},
    {ITEM_TYPE_PLANT_GROWTH, 169}, {ITEM_TYPE_CLOTH, 167},        {ITEM_TYPE_TOTEM, 135},
    {ITEM_TYPE_CATAPULTPARTS, 220}, {ITEM_TYPE_BALLISTAPARTS, 220}, {ITEM_TYPE_BOLT_THROWER_PARTS, 220},
    {ITEM_TYPE_SIEGEAMMO, 27},    {ITEM_TYPE_BALLISTAARROWHEAD, 17}, {ITEM_TYPE_TRAPPARTS, 128},
    {ITEM_TYPE_TRAPCOMP, 228},    {ITEM_TYPE_DRINK, 247},         {ITEM_TYPE_LIQUID_MISC, 247},
    {ITEM_TYPE_GLOB, 247},        {ITEM_TYPE_POWDER_MISC, 176},   {ITEM_TYPE_COIN, 36},
    {ITEM_TYPE_PIPE_SECTION, 124}, {ITEM_TYPE_HATCH_COVER, 155},  {ITEM_TYPE_GRATE, 35},
    {ITEM_TYPE_QUERN, 9},         {ITEM_TYPE_MILLSTONE, 9},       {ITEM_TYPE_SPLINT, 159},
    {ITEM_TYPE_ORTHOPEDIC_CAST, 159}, {ITEM_TYPE_CRUTCH, 194},    {ITEM_TYPE_TRACTION_BENCH, 232},
    {ITEM_TYPE_SLAB, 239},        {ITEM_TYPE_EGG, 248},           {ITEM_TYPE_BOOK, 8},
    {ITEM_TYPE_SHEET, 245},       {ITEM_TYPE_BRANCH, 92},
};

// Both ends belong to the range: 419 and 618 pass, 418 and 619 do not.
constexpr bool is_plant_material(int16_t mat_type) { return mat_type >= 419 && mat_type <= 618; }
// This range ends at 418, right below the plant range, which is why furniture_color can test 19 to
// 618 as one block.
constexpr bool is_creature_material(int16_t mat_type) { return mat_type >= 19 && mat_type <= 418; }

// Null for an index out of range. The sign is tested before the cast, because a negative index
// turned into size_t would become a huge number.
const plant_rawst *plant_at(int32_t index)
{
    const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
    return index >= 0 && (size_t)index < plants.size() ? plants[(size_t)index] : nullptr;
}

// The material of a reference only when the reference itself is sound: the
// fallbacks the decoder offers for a missing inorganic or plant would show the
// wrong character.
const materialst *exact_material(int16_t mat_type, int32_t mat_index)
{
    // Type 0 needs an index that exists in the inorganic list; -1 gives null here instead of the
    // decoder's fallback.
    if (mat_type == 0 && (mat_index < 0 || (size_t)mat_index >= world.raws.inorganics.inorganics.size())) return nullptr;
    if (is_plant_material(mat_type) && !plant_at(mat_index)) return nullptr;
    return decode_material(world, mat_type, mat_index);
}

// Accepts a null material and answers false, so the callers can pass on the result of
// exact_material unchecked.
bool has_flag(const materialst *m, int32_t flag) { return m && m->flags.is_set(flag); }

bool is_tooth_horn_or_bone(const materialst *m)
{
    return has_flag(m, MATERIAL_FLAG_TOOTH) || has_flag(m, MATERIAL_FLAG_HORN) || has_flag(m, MATERIAL_FLAG_BONE);
}

// Picks a door's character by testing material flags before material types. A creature material
// flagged as bone (types 19 to 418) therefore gets 186, while one without a tooth, horn, bone or
// pearl flag falls through to the last 197.
uint8_t door_char(int16_t mat_type, int32_t mat_index)
{
    const materialst *m = exact_material(mat_type, mat_index);
    if (is_tooth_horn_or_bone(m)) return 186;
    if (has_flag(m, MATERIAL_FLAG_PEARL)) return 79;
    if (is_plant_material(mat_type)) return 186;
    if (mat_type == 0) {
        if (has_flag(m, MATERIAL_FLAG_IS_GEM)) return 15;
        if (has_flag(m, MATERIAL_FLAG_IS_METAL)) return 240;
        // An inorganic that exact_material could not find has no flags either, so it ends here as
        // well.
        return 197;
    }
    if (mat_type == 2) return 186;
    if (mat_type >= 3 && mat_type <= 5) return 79;
    return 197;
}

// Tests in the same order as door_char, flags first and then types, but with its own characters
// and without a separate one for metal.
uint8_t floodgate_char(int16_t mat_type, int32_t mat_index)
{
    const materialst *m = exact_material(mat_type, mat_index);
    if (is_tooth_horn_or_bone(m)) return 215;
    if (has_flag(m, MATERIAL_FLAG_PEARL)) return 42;
    if (is_plant_material(mat_type)) return 215;
    if (mat_type == 0) return has_flag(m, MATERIAL_FLAG_IS_GEM) ? 42 : 88;
    if (mat_type == 2) return 215;
    return 88;
}

// Null when the subtype is out of range, and also when the entry is not a tool definition, because
// the dynamic_cast then fails.
const itemdef_toolst *tool_definition(int16_t subtype)
{
    const std::vector<itemdefst *> &tools = world.raws.itemdefs.tools;
    if (subtype < 0 || (size_t)subtype >= tools.size()) return nullptr;
    return dynamic_cast<const itemdef_toolst *>(tools[(size_t)subtype]);
}

}  // namespace

// Works from bare values, so it also serves where no item object exists. The table answers first;
// the switch handles the types whose character depends on material, race, definition or flags. The
// flags matter just for plants (rotten) and thread (web).
uint8_t get_item_display_char(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index, uint32_t flags)
{
    for (const type_charst &row : TYPE_CHARS)
        if (row.type == type) return row.ch;
    switch (type) {
        case ITEM_TYPE_BOULDER: {
            // Just these three material groups can give a boulder their own tile. Any other type,
            // and a reference that exact_material rejects, shows 7.
            if (mat_type == 0 || is_plant_material(mat_type) || is_creature_material(mat_type))
                if (const materialst *m = exact_material(mat_type, mat_index)) return m->tile;
            return 7;
        }
        case ITEM_TYPE_DOOR: return door_char(mat_type, mat_index);
        case ITEM_TYPE_FLOODGATE: return floodgate_char(mat_type, mat_index);
        // Creature items keep their race and caste where others keep a material.
        case ITEM_TYPE_FISH:
        case ITEM_TYPE_FISH_RAW: return world.raws.creatures.get_tile(mat_type, mat_index, false, false);
        case ITEM_TYPE_VERMIN:
        case ITEM_TYPE_PET: return world.raws.creatures.get_tile(mat_type, mat_index, true, false);
        case ITEM_TYPE_PLANT: {
            // A plant item made of something other than a plant material shows 169, the same
            // character the table gives to growths.
            if (!is_plant_material(mat_type)) return 169;
            const plant_rawst *plant = plant_at(mat_index);
            if (!plant) return 0;
            return (flags & ITEM_FLAG_ROTTEN) ? plant->dead_picked_tile : plant->picked_tile;
        }
        case ITEM_TYPE_THREAD: return (flags & ITEM_FLAG_WEB) ? 15 : 237;
        case ITEM_TYPE_TOOL: {
            const itemdef_toolst *def = tool_definition(subtype);
            // A tool whose subtype has no definition shows 145.
            return def ? def->tile : 145;
        }
        // Reached by a type that has neither a table row nor a case above.
        default: return 63;
    }
}

// Handles the two types that need the item object itself: a corpse has to find out whose it was,
// and a growth needs its print number. Everything else goes to get_item_display_char, whose table
// would give these two the plain characters 37 and 169.
uint8_t itemst::get_display_char() const
{
    const int16_t type = get_type();
    if (type == ITEM_TYPE_CORPSE) {
        // A corpse shows whom it was: the unit itself while it is known.
        int16_t race = -1, caste = -1;
        history_figurest *figure = nullptr;
        unitst *unit = nullptr;
        // The cast is unchecked and relies on every item of corpse type being an
        // item_body_componentst. The call fills race, caste, figure and unit by reference.
        static_cast<const item_body_componentst *>(this)->get_creature_identity(race, caste, figure, unit);
        if (unit) return unit->get_display_char();
        return world.raws.creatures.get_tile(race, caste, false, false);
    }
    if (type == ITEM_TYPE_PLANT_GROWTH) {
        // Only a sound print of a fresh growth has a character of its own.
        constexpr uint8_t UNKNOWN_GROWTH = 169;
        // A rotten growth gives up its print character and shows 169.
        if ((flags & ITEM_FLAG_ROTTEN) || !is_plant_material(get_mat_type())) return UNKNOWN_GROWTH;
        const plant_rawst *plant = plant_at(get_mat_index());
        const int32_t growth = get_subtype(), print = get_growth_print();
        // Growth and print are indexes into nested lists whose slots may be null, so the sign, the
        // size and the slot are checked at each level before it is used.
        if (!plant || growth < 0 || size_t(growth) >= plant->growths.size() || !plant->growths[size_t(growth)])
            return UNKNOWN_GROWTH;
        const std::vector<plant_growth_printst *> &prints = plant->growths[size_t(growth)]->prints;
        if (print < 0 || size_t(print) >= prints.size() || !prints[size_t(print)]) return UNKNOWN_GROWTH;
        return prints[size_t(print)]->tile;
    }
    return get_item_display_char(type, get_subtype(), get_mat_type(), get_mat_index(), flags);
}

namespace {

// A text colour: foreground, background and the bright flag, in the order gps.set_color takes
// them. The defaults are 7 on 0, not bright.
struct colorst {
    int8_t fore = 7, back = 0;
    bool bright = false;
};

// The bright rule keeps an item visible when its colour equals the ground.
colorst visible(int8_t fore, int8_t back, bool bright) { return {fore, back, bright || fore == back}; }

// The material's plain colour on the ground's background. It asks the decoder directly, so unlike
// exact_material it accepts the decoder's fallbacks. Without a material the foreground is 7, and
// on background 7 visible() turns that into bright 7 on 7.
colorst material_color(int16_t mat_type, int32_t mat_index, int8_t background)
{
    const materialst *m = decode_material(world, mat_type, mat_index);
    if (!m) return visible(7, background, false);
    return visible((int8_t)m->color_f, background, m->color_br != 0);
}

// Null for an index out of range, -1 included, so the "none" results of other lookups can be
// passed straight in.
const descriptor_color_rawst *color_descriptor(int32_t id)
{
    const std::vector<descriptor_color_rawst *> &colors = world.raws.descriptors.colors;
    return id >= 0 && (size_t)id < colors.size() ? colors[(size_t)id] : nullptr;
}

// The colour a dye gives: its explicit colour, else its material's.
bool dye_color(const dye_blockst &dye, int8_t background, colorst &out)
{
    // An explicit colour id wins, and -1 sends the search on to the dye's material. If that is
    // missing too, the id stays -1 and the descriptor lookup fails.
    int32_t id = dye.dye_colors.color;
    if (id == -1)
        if (const materialst *m = decode_material(world, dye.dye_mat_type, dye.dye_mat_index)) id = m->powder_dye_color;
    const descriptor_color_rawst *d = color_descriptor(id);
    // On failure out is left untouched, so a caller has to fill its colour some other way.
    if (!d) return false;
    out = visible((int8_t)d->col_f, background, d->col_br != 0);
    return true;
}

// A glaze or a dyed thread or coloration decides a made item's colour; the
// first of its improvements that does wins.
bool decoration_color(const itemst &item, int8_t background, colorst &out)
{
    // The improvements belong to item_constructedst, so an item of another class has no decoration
    // colour.
    const auto *made = dynamic_cast<const item_constructedst *>(&item);
    if (!made) return false;
    for (const itemimprovementst *imp : made->improvements) {
        if (const auto *cover = dynamic_cast<const itemimprovement_coveredst *>(imp)) {
            // Without bit 0 the covering does not count and the loop goes on. With it the search
            // ends at once, even when the covering's material cannot be decoded and material_color
            // supplies 7.
            if (cover->cover_flags & 1) {
                out = material_color(cover->mat_type, cover->mat_index, background);
                return true;
            }
        } else if (const auto *thread = dynamic_cast<const itemimprovement_threadst *>(imp)) {
            // A thread improvement whose dye yields no colour does not end the search; a later
            // improvement can still decide.
            if (dye_color(thread->dye, background, out)) return true;
        } else if (const auto *coloration = dynamic_cast<const itemimprovement_colorationst *>(imp)) {
            if (dye_color(coloration->dye, background, out)) return true;
        }
    }
    return false;
}

// Just a tool can be inverted, and just when its definition carries the flag.
bool inverted_tile(const itemst &item)
{
    if (item.get_type() != ITEM_TYPE_TOOL) return false;
    const itemdef_toolst *def = tool_definition(item.get_subtype());
    return def && def->flags.is_set(ITEMDEF_TOOL_FLAG_INVERTED_TILE);
}

// Turns the colour into a background with foreground 0. Bright 4 on 0 becomes plain 0 on 4.
// Foreground 0 would give 0 on 0, so it becomes 0 on 7. The old background and the bright flag are
// dropped.
colorst invert(const itemst &item, colorst c)
{
    if (!inverted_tile(item)) return c;
    return {0, c.fore == 0 ? (int8_t)7 : c.fore, false};
}

// Barrels, bins, cages, doors, floodgates and hatch covers take the build
// colour of their material, with fixed colours for the built-in ones.
colorst furniture_color(const itemst &item, bool door_like)
{
    const int16_t t = item.get_mat_type();
    const int32_t i = item.get_mat_index();
    // Type 0 and the joined creature and plant ranges have real material records with build
    // colours of their own.
    if (t == 0 || (t >= 19 && t <= 618)) {
        const materialst *m = decode_material(world, t, i);
        if (!m) return {7, 7, true};
        // The build colour brings its own background, so the ground's colour plays no part for
        // this furniture.
        return {(int8_t)m->build_color_f, (int8_t)m->build_color_b, m->build_color_br != 0};
    }
    switch (t) {
        case 1: return {6, 6, true};
        case 2:
        case 5: return {7, 7, true};
        case 3: return {2, 2, true};
        // The one type where door_like matters: doors, floodgates and hatch covers get 3 on 3,
        // while barrels, bins and cages get 7 on 3.
        case 4: return door_like ? colorst{3, 3, true} : colorst{7, 3, true};
        // The remaining types, such as 6 to 18, use the plain material colour on background 0.
        // Foreground 0 is made bright, since it would vanish there otherwise.
        default: {
            const materialst *m = decode_material(world, t, i);
            const int8_t fore = m ? (int8_t)m->color_f : 7;
            return {fore, 0, (m && m->color_br != 0) || fore == 0};
        }
    }
}

// Background 0 in the plant's colour means it has none of its own, so the ground shows through;
// any other value replaces the ground.
colorst plant_color(const plant_colorst &c, int8_t background)
{
    return {(int8_t)c.fore, c.back == 0 ? background : (int8_t)c.back, c.bright != 0};
}

// The colour index the material's state shows: the first colour of its
// colour pattern; -1 when there is none.
int32_t state_color_index(int16_t mat_type, int32_t mat_index, int16_t state)
{
    const materialst *m = decode_material(world, mat_type, mat_index);
    // The state indexes a fixed array, so it is checked against both ends before the read.
    if (!m || state < 0 || state >= MATERIAL_STATE_COUNT) return -1;
    // The path is material state, then pattern index, then the pattern's first colour. A break
    // anywhere along it gives -1.
    const int32_t pattern = m->state_color[state];
    const auto &patterns = world.raws.descriptors.color_patterns;
    if (pattern < 0 || size_t(pattern) >= patterns.size() || !patterns[size_t(pattern)]) return -1;
    const std::vector<int16_t> &colors = patterns[size_t(pattern)]->color;
    return colors.empty() ? -1 : colors[0];
}

// A body's material in a state: its colour descriptor, red when there is none.
colorst state_color(int16_t mat_type, int32_t mat_index, int16_t state, int8_t background)
{
    // A -1 from state_color_index needs no test of its own, because color_descriptor answers it
    // with null.
    const descriptor_color_rawst *d = color_descriptor(state_color_index(mat_type, mat_index, state));
    if (!d) return {4, 0, true};
    return visible((int8_t)d->col_f, background, d->col_br != 0);
}

// A corpse piece shows its blood while it has no main material or is
// bloody, else its main material.
void set_corpse_piece_colors(const item_body_componentst &piece, int8_t background)
{
    const caste_rawst *caste = world.raws.creatures.get_caste(piece.race, piece.caste);
    const bool has_blood = caste && caste->caste_flags.is_set(CASTE_RAW_FLAG_HAS_BLOOD);
    colorst c;
    // Blood decides in two cases: there is no main material, or the piece has the vascular flag
    // and its caste has blood. A flagged piece of a bloodless caste keeps its main material's
    // colour.
    if (piece.main_mat_type == -1 || ((piece.corpse_flags & CORPSE_VASCULAR_LEFT) && has_blood)) {
        // The flag half of the condition above already demands blood, so a bloodless piece gets
        // here just when its main material is missing. It takes the creature's remains colour and
        // returns, skipping set_color below.
        if (!has_blood) {
            world.raws.creatures.apply_remains_color(piece.race, piece.caste, background);
            return;
        }
        // These start at -1 so that, if they are not filled, state_color_index rejects the state
        // and state_color answers with its red.
        int16_t type = -1, state = -1;
        int32_t index = -1;
        world.raws.creatures.get_blood_material(piece.race, piece.caste, type, index, state);
        c = state_color(type, index, state, background);
    } else {
        c = state_color(piece.main_mat_type, piece.main_mat_index, MATERIAL_STATE_SOLID, background);
    }
    gps.set_color(c.fore, c.back, c.bright);
}

// Walks the references from the end: with three it visits 2, 1 and 0, and with none the loop body
// does not run. The first match decides even if it resolves to null, so callers test the result.
const itemst *last_content(const itemst &item)
{
    for (size_t i = item.general_refs.size(); i-- > 0;)
        if (item.general_refs[i]->get_type() == GENERAL_REF_CONTAINS_ITEM) return item.general_refs[i]->get_item();
    return nullptr;
}

// The same search from the front, used for the flask, which shows the colour of what it holds.
const itemst *first_content(const itemst &item)
{
    for (general_refst *ref : item.general_refs)
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) return ref->get_item();
    return nullptr;
}

// 1 + a colour index for a key, or 0 for none or an index past 254.
uint64_t key_color(int32_t index) { return index < 0 || index >= 255 ? 0 : uint64_t(index + 1); }

// One of the three flags is enough. A plant index out of range counts as not subterranean.
bool plant_is_subterranean(int32_t plant_index)
{
    const plant_rawst *plant = plant_at(plant_index);
    return plant && (plant->flags.is_set(53) || plant->flags.is_set(54) || plant->flags.is_set(55));
}

}  // namespace

// Each case ends in one of two ways. It fills c and breaks to the single set_color at the bottom,
// or it hands the colouring to a unit, a creature definition or a contained item and returns. A
// new case has to do one or the other; breaking without filling c would show the default 7 on 0.
void itemst::set_display_color(int8_t background) const
{
    colorst c;
    switch (get_type()) {
        case ITEM_TYPE_BARREL:
        case ITEM_TYPE_BIN:
        case ITEM_TYPE_CAGE:
            // A decoration beats the material, so a glazed barrel shows its glaze and not the
            // build colour.
            if (!decoration_color(*this, background, c)) c = furniture_color(*this, false);
            c = invert(*this, c);
            break;
        case ITEM_TYPE_DOOR:
        case ITEM_TYPE_FLOODGATE:
        case ITEM_TYPE_HATCH_COVER:
            if (!decoration_color(*this, background, c)) c = furniture_color(*this, true);
            c = invert(*this, c);
            break;
        case ITEM_TYPE_LIQUID_MISC: {
            const int16_t t = get_mat_type();
            // Type 0 and types 3 to 5 give a fixed bright 4 on 0 whatever the ground is; other
            // liquids use their material's colour.
            c = (t == 0 || (t >= 3 && t <= 5)) ? colorst{4, 0, true} : material_color(t, get_mat_index(), background);
            break;
        }
        case ITEM_TYPE_FOOD: c = {6, background, false}; break;
        case ITEM_TYPE_POWDER_MISC: {
            const auto *powder = dynamic_cast<const item_powder_miscst *>(this);
            // The powder's own dye colour comes first. Without a valid one the material's colour
            // serves.
            const descriptor_color_rawst *d = powder ? color_descriptor(powder->dye_colors.color) : nullptr;
            if (!d) {
                c = invert(*this, material_color(get_mat_type(), get_mat_index(), background));
                break;
            }
            // A dyed powder is drawn on background 0, not on the ground's colour.
            c = {(int8_t)d->col_f, 0, d->col_br != 0};
            break;
        }
        case ITEM_TYPE_THREAD: {
            const auto *thread = dynamic_cast<const item_threadst *>(this);
            // The order of the tests matters. A dye material type of -1 means undyed and stops
            // before dye_color is asked, and c is usable just when dye_color returned true;
            // otherwise the material fills it.
            if (!thread || thread->dye.dye_mat_type == -1 || !dye_color(thread->dye, background, c))
                c = invert(*this, material_color(get_mat_type(), get_mat_index(), background));
            break;
        }
        case ITEM_TYPE_SEEDS: {
            const plant_rawst *plant = plant_at(get_mat_index());
            // Without a plant definition the function returns early, and the print colour stays
            // what it was before the call.
            if (!plant) return;
            c = plant_color(plant->seed_color, background);
            break;
        }
        case ITEM_TYPE_PLANT: {
            if (!is_plant_material(get_mat_type())) {
                c = material_color(get_mat_type(), get_mat_index(), background);
                break;
            }
            const plant_rawst *plant = plant_at(get_mat_index());
            if (!plant) return;
            // Rotten plants switch to the dead colour here, as get_item_display_char switches to
            // the dead tile.
            c = plant_color((flags & ITEM_FLAG_ROTTEN) ? plant->dead_picked_color : plant->picked_color, background);
            break;
        }
        case ITEM_TYPE_FLASK: {
            // The order is decoration, then contents, then material: a decorated flask does not
            // show what it holds.
            if (decoration_color(*this, background, c)) break;
            const int16_t t = get_mat_type();
            // Just materials 4 and 5 let the contents show through, and the flag spares the
            // reference search for an empty flask.
            if ((flags & ITEM_FLAG_HAS_CONTENTS) && (t == 4 || t == 5))
                if (const itemst *inside = first_content(*this)) {
                    // The contained item sets the print colour by its own rule, so the flask must
                    // not set one after it.
                    inside->set_display_color(background);
                    return;
                }
            c = material_color(t, get_mat_index(), background);
            break;
        }
        case ITEM_TYPE_PLANT_GROWTH: {
            // Filled first as the fallback that each break below leaves in place.
            c = material_color(get_mat_type(), get_mat_index(), background);
            if (!is_plant_material(get_mat_type())) break;
            const plant_rawst *plant = plant_at(get_mat_index());
            const int32_t growth = get_subtype(), print = get_growth_print();
            if (!plant || growth < 0 || size_t(growth) >= plant->growths.size() || !plant->growths[size_t(growth)])
                break;
            const std::vector<plant_growth_printst *> &prints = plant->growths[size_t(growth)]->prints;
            if (print < 0 || size_t(print) >= prints.size() || !prints[size_t(print)]) break;
            const plant_growth_printst &p = *prints[size_t(print)];
            // A sound print replaces the whole colour, background and brightness included.
            c = {(int8_t)p.color_f, (int8_t)p.color_b, p.color_br != 0};
            break;
        }
        case ITEM_TYPE_EGG: {
            const auto *egg = static_cast<const item_eggst *>(this);
            // An egg without material lists takes its creature's colour. Both lists must have an
            // entry, because the first of each is read together below.
            if (egg->egg_mat_types.empty() || egg->egg_mat_indices.empty()) {
                world.raws.creatures.apply_color(get_race(), get_caste(), background);
                return;
            }
            c = material_color(egg->egg_mat_types[0], egg->egg_mat_indices[0], background);
            break;
        }
        case ITEM_TYPE_CORPSE: {
            int16_t race = -1, caste = -1;
            history_figurest *figure = nullptr;
            unitst *unit = nullptr;
            static_cast<const item_body_componentst *>(this)->get_creature_identity(race, caste, figure, unit);
            // The same preference as in get_display_char, so that a corpse's colour and character
            // come from the same source: the unit when known, else the race and caste.
            if (unit)
                unit->select_display_colors(background);
            else
                world.raws.creatures.apply_color(race, caste, background);
            return;
        }
        case ITEM_TYPE_CORPSEPIECE:
            set_corpse_piece_colors(static_cast<const item_body_componentst &>(*this), background);
            return;
        case ITEM_TYPE_REMAINS: world.raws.creatures.apply_remains_color(get_race(), get_caste(), background); return;
        case ITEM_TYPE_FISH:
        case ITEM_TYPE_FISH_RAW:
        case ITEM_TYPE_VERMIN:
        case ITEM_TYPE_PET: world.raws.creatures.apply_color(get_race(), get_caste(), background); return;
        default:
            if (!decoration_color(*this, background, c)) c = material_color(get_mat_type(), get_mat_index(), background);
            c = invert(*this, c);
            break;
    }
    gps.set_color(c.fore, c.back, c.bright);
}

// Packs what the container's picture depends on into separate bit fields. Bits 0 to 13 hold the
// content's subtype or plant index, 16 to 23 the container's colour, 24 to 31 the liquid's colour,
// 32 to 35 the barrel top, 36 to 39 the content category, 40 and 41 the type 0 marks, 42 the tool
// mark, and 43 upwards the tool subtype. Colours are stored as index plus 1, at most 255, so they
// fit eight bits.
uint64_t itemst::get_contents_graphic_key() const
{
    uint64_t key = key_color(state_color_index(get_mat_type(), get_mat_index(), MATERIAL_STATE_SOLID)) << 16;
    const int16_t type = get_type();
    if (type == ITEM_TYPE_BARREL) {
        if (get_mat_type() == 0) key |= uint64_t(1) << 40;
    } else if (type == ITEM_TYPE_TOOL) {
        key |= uint64_t(1) << 42;
        if (get_mat_type() == 0) {
            const materialst *m = decode_material(world, get_mat_type(), get_mat_index());
            // A tool of type 0 gets bit 41 if its material is a metal and bit 40 if not; a barrel
            // of type 0 gets bit 40 in either case.
            key |= uint64_t(1) << (m && m->flags.is_set(MATERIAL_FLAG_IS_METAL) ? 41 : 40);
        }
        // The test keeps out -1, which as an unsigned number would spill ones over every bit from
        // 43 up.
        if (get_subtype() >= 0) key += uint64_t(get_subtype()) << 43;
    }
    if (!(flags & ITEM_FLAG_HAS_CONTENTS)) return key;
    const itemst *inside = last_content(*this);
    // The content flag can be set while no contained item is found; the key then describes the
    // container alone.
    if (!inside) return key;
    int64_t category = 0;
    int32_t low = -1;
    switch (inside->get_type()) {
        case ITEM_TYPE_FISH:
        case ITEM_TYPE_FISH_RAW: category = 3; break;
        case ITEM_TYPE_BAG: category = 2; break;
        case ITEM_TYPE_MEAT: category = 4; break;
        case ITEM_TYPE_FOOD:
            category = 5;
            // For prepared food the low bits carry the subtype; for plants and growths they carry
            // the plant's index.
            low = inside->get_subtype();
            break;
        case ITEM_TYPE_PLANT:
        case ITEM_TYPE_PLANT_GROWTH:
            category = plant_is_subterranean(inside->get_mat_index()) ? 7 : 6;
            low = inside->get_mat_index();
            break;
        case ITEM_TYPE_CHEESE: category = 8; break;
        case ITEM_TYPE_GLOB: category = 9; break;
        default:
            // Contents that have no category and are not liquid make the whole key 0, the
            // container's own bits included.
            if (!inside->is_liquid()) return 0;
            category = 1;
            break;
    }
    // Asked apart from the category, so a listed kind that is also liquid gets its liquid colour
    // in the key.
    if (inside->is_liquid())
        key += key_color(state_color_index(inside->get_mat_type(), inside->get_mat_index(), MATERIAL_STATE_LIQUID))
               << 24;
    key += uint64_t(category) << 36;
    // 16383 is the largest value of 14 bits. A larger one is left out, since it would run into the
    // colour field at bit 16.
    if (low >= 0 && low <= 16383) key += uint64_t(low);
    // Categories 2 to 8 match the seven entries of TOPS in order: a bag (2) reads entry 0 and
    // cheese (8) reads entry 6. Adding a category means keeping this offset in step.
    if (category >= 2 && category <= 8 && type == ITEM_TYPE_BARREL) {
        // The same contents always show the same top picture.
        static constexpr texture_list TOPS[] = {TL_ITEM_BARREL_TOP_BAG,  TL_ITEM_BARREL_TOP_FISH,
                                                TL_ITEM_BARREL_TOP_MEAT, TL_ITEM_BARREL_TOP_MEAL,
                                                TL_ITEM_BARREL_TOP_PLANT, TL_ITEM_BARREL_TOP_PLANT_SUBTERRANEAN,
                                                TL_ITEM_BARREL_TOP_CHEESE};
        uint32_t n = uint32_t(gps.texture_indices.list[TOPS[category - 2]].size());
        if (n > 0) {
            // Capped at 16 so that the pick, 0 to 15, fits the four bits below the category.
            n = std::min<uint32_t>(n, 16);
            // Seeding with the content's id makes the pick repeatable. It overwrites the shared
            // random state, so whatever draws from it next continues from this seed.
            fast_random_state = uint64_t(int64_t(inside->id));
            key += uint64_t(splitmix_below(fast_random_state, n)) << 32;
        }
    }
    return key;
}

// Sets the print colour just when a decoration decides it; on false the screen's colour is left as
// it was.
bool itemst::get_decoration_color(int8_t background) const
{
    colorst c;
    if (!decoration_color(*this, background, c)) return false;
    gps.set_color(c.fore, c.back, c.bright);
    return true;
}
