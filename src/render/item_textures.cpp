/*
 * Turns an item, or an item kind with a material, into the number of the texture that shows it,
 * where 0 means no picture. get_item_texture works out the material's colour byte and look class,
 * lets the state of the item or the building around it decide first, then tries the kinds keyed by
 * material alone, and hands whatever remains to get_item_type_texture. The choices are packed into
 * integer keys whose bit fields must not overlap, and item_sprite_caches returns the texture for a
 * key. Other kinds take a ready-made picture from gps.texture_indices or from the raws in world.
 * Random-looking variety is drawn from an item's id or, for webs, from its position, so that it
 * stays the same from frame to frame.
 */
#include "render/item_textures.h"

#include <algorithm>

#include "defs/item_types.h"
#include "defs/graphics/item_graphics.h"
#include "defs/item/itemdef_tool.h"
#include "defs/itemdef.h"
#include "defs/material.h"
#include "defs/plant_raw.h"
#include "defs/material_vocab.h"
#include "defs/creature_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "render/creature_textures.h"
#include "render/screen.h"
#include "render/sprites/item_sprite_caches.h"
#include "render/texture_indices.h"
#include "units/unit.h"
#include "world/map_access.h"
#include "world/material_properties.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Both ends belong to the range, which spans 200 material types.
constexpr int16_t PLANT_MATERIAL_FIRST = 419, PLANT_MATERIAL_LAST = 618;

bool has_flag(int32_t flag, int16_t type, int32_t index) { return material_has_flag(world, flag, type, index); }

// True for plant thread, leather, silk and yarn. It separates the soft form of chains, flasks and
// worn trinkets from the hard one.
bool soft_material(int16_t type, int32_t index)
{
    return has_flag(MATERIAL_FLAG_THREAD_PLANT, type, index) || has_flag(MATERIAL_FLAG_LEATHER, type, index) ||
           has_flag(MATERIAL_FLAG_SILK, type, index) || has_flag(MATERIAL_FLAG_YARN, type, index);
}

bool plant_material(int16_t type) { return type >= PLANT_MATERIAL_FIRST && type <= PLANT_MATERIAL_LAST; }

// The item's variant draw: the first step of a generator seeded with its id.
uint32_t variant_draw(const itemst &item)
{
    // The id is widened with its sign, so even an id of -1 gives a fixed seed. The state is local,
    // which makes every call for the same item return the same number.
    uint64_t state = uint64_t(int64_t(item.id));
    return uint32_t(splitmix64_next(state) >> 32);
}

// How many of the group's four slots are defined before the first unset one.
int32_t variant_count(int32_t first_slot)
{
    // Slots that read 5, 8, 0, 9 count as 2: the picture after the gap is not used, so a draw
    // modulo the count cannot land on an unset slot.
    int32_t n = 0;
    while (n < 4 && gps.texture_indices.slot[first_slot + n] != 0)
        ++n;
    return n;
}

// The decorations of a made item; empty for the other items.
const std::vector<itemimprovementst *> &decorations_of(const itemst &item)
{
    // The function returns a reference, so the empty list has to outlive the call.
    static const std::vector<itemimprovementst *> none;
    const auto *made = dynamic_cast<const item_constructedst *>(&item);
    return made ? made->improvements : none;
}

// Decoration bits 7-11: spikes, rings, a cover, a picture (art, sewn image,
// writing or an image set) and bands.
int32_t decoration_bits(const itemst &item)
{
    // Several decorations of one sort set the same bit, so the result tells which sorts are
    // present and not how many. The bits sit between the variant and the wear in furniture_block.
    int32_t bits = 0;
    for (const itemimprovementst *d : decorations_of(item)) {
        if (!d)
            continue;
        switch (d->get_type()) {
        case IMPROVEMENT_SPIKES: bits |= 1 << 7; break;
        case IMPROVEMENT_RINGS_HANGING: bits |= 1 << 8; break;
        case IMPROVEMENT_COVERED: bits |= 1 << 9; break;
        case IMPROVEMENT_ART_IMAGE:
        case IMPROVEMENT_SEWN_IMAGE:
        case IMPROVEMENT_WRITING:
        case IMPROVEMENT_IMAGE_SET: bits |= 1 << 10; break;
        case IMPROVEMENT_BANDS: bits |= 1 << 11; break;
        default: break;
        }
    }
    return bits;
}

// Contaminant bits 14-17 from the contaminants whose flag bit 0 is set: a
// creature's material, vomit, water and mud.
int32_t contaminant_bits(const itemst &item)
{
    const auto *actual = dynamic_cast<const item_actualst *>(&item);
    if (!actual)
        return 0;
    int32_t bits = 0;
    for (const contaminantst *c : actual->contaminants) {
        // The list may hold null entries. A contaminant whose bit 0 is clear leaves no mark on the
        // picture.
        if (!c || !(c->flags & 1))
            continue;
        if (c->mat_type == 6)
            bits |= 1 << 16;
        else if (c->mat_type == 12)
            bits |= 1 << 17;
        else if (c->mat_type == 13)
            bits |= 1 << 15;
        else if (c->mat_type >= 19 && c->mat_type <= 218)
            bits |= 1 << 14;
    }
    return bits;
}

// Look class, quality, variant, decorations, wear and dirt of a piece of
// furniture.
int32_t furniture_block(const itemst &item, int32_t look, int32_t variant)
{
    // The cast to unsigned makes a negative quality a huge number, so it is caught by the same
    // test as values above 6 and becomes 6. An artifact gets 6 whatever its quality.
    const uint32_t level = uint32_t(int32_t(item.get_quality()));
    const int32_t quality = (item.flags & ITEM_FLAG_ARTIFACT) || level > 6 ? 6 : int32_t(level);
    const int32_t wear = item.get_wear() & 3;
    // From bit 0 up: look 2 bits, quality 3, variant 2, decorations 5, wear 2, contaminants 4,
    // which is 18 bits. Look 1, quality 3, variant 2 and wear 1 on an otherwise plain item give 1
    // + 12 + 64 + 4096 = 4173. Callers place the colour byte at bit 18 or above, so widening a
    // field here means moving theirs.
    return look | quality << 2 | (variant & 3) << 5 | decoration_bits(item) | wear << 12 | contaminant_bits(item);
}

// The building the item is built into, or null.
const buildingst *holder_building(const itemst &item)
{
    // The first holder reference decides, even if the building it leads to is null. Callers cast
    // the result with dynamic_cast, which accepts null.
    for (general_refst *ref : item.general_refs)
        if (ref && ref->get_type() == GENERAL_REF_BUILDING_HOLDER)
            return ref->get_building();
    return nullptr;
}

// The colour byte of a colour descriptor index.
int32_t descriptor_byte(int32_t colour) { return colour >= 0 && colour < 255 ? colour + 1 : 0; }

// The colour pattern of the material's solid state, or null.
const descriptor_pattern_rawst *solid_pattern(int16_t mat_type, int32_t mat_index)
{
    const materialst *material = decode_material(world, mat_type, mat_index);
    if (material == nullptr)
        return nullptr;
    const descriptor_listsst &d = world.raws.descriptors;
    // The solid colour is stored as an index into the colour patterns. One outside the list gives
    // null, the same as an unknown material.
    const int32_t pattern = material->state_color[MATERIAL_STATE_SOLID];
    if (pattern < 0 || pattern >= int32_t(d.color_patterns.size()))
        return nullptr;
    return d.color_patterns[size_t(pattern)];
}

// A dye's colour byte: its own colour index when set, else its material's
// colour when that material has a colour pattern; -1 when it gives none.
int32_t dye_byte(int32_t colour, int16_t dye_mat_type, int32_t dye_mat_index)
{
    // An index that is set but out of range yields 0 and not -1, so the callers take it as an
    // answer and look no further.
    if (colour != -1)
        return descriptor_byte(colour);
    // material_color_byte returns 0 both for a material without a pattern and for one without a
    // usable colour. Asking for the pattern first is what lets a dye without one report -1, so
    // that the next source is tried.
    if (dye_mat_type != -1 && solid_pattern(dye_mat_type, dye_mat_index) != nullptr)
        return material_color_byte(dye_mat_type, dye_mat_index);
    return -1;
}

// A garment's colour: the first thread or coloration that gives one, else
// the item's own material colour.
int32_t dyed_garment_byte(const itemst &item, int32_t own)
{
    for (const itemimprovementst *d : decorations_of(item)) {
        // A null decoration passes both casts as null and is skipped here like any other kind that
        // carries no dye.
        const dye_blockst *dye = nullptr;
        if (const auto *thread = dynamic_cast<const itemimprovement_threadst *>(d))
            dye = &thread->dye;
        else if (const auto *coloration = dynamic_cast<const itemimprovement_colorationst *>(d))
            dye = &coloration->dye;
        if (!dye)
            continue;
        // Compared with -1 and not with 0, because 0 counts as a colour that was given and ends
        // the search.
        if (const int32_t b = dye_byte(dye->dye_colors.color, dye->dye_mat_type, dye->dye_mat_index); b != -1)
            return b;
    }
    return own;
}

// The colour of the gems set into the item: the first unglazed cover of a
// gem; 0 without one.
int32_t gem_encrusting_byte(const itemst &item)
{
    for (const itemimprovementst *d : decorations_of(item)) {
        const auto *cover = dynamic_cast<const itemimprovement_coveredst *>(d);
        // Bit 0 of cover_flags rules a cover out, and so does any material that is not an
        // inorganic gem.
        if (!cover || (cover->cover_flags & 1) || cover->mat_type != 0 ||
            !material_has_flag(world, MATERIAL_FLAG_IS_GEM, cover->mat_type, cover->mat_index))
            continue;
        // The first cover that qualifies decides, even when its colour byte is 0.
        return material_color_byte(cover->mat_type, cover->mat_index);
    }
    return 0;
}

// The key of a colour pattern: its first colour, and for two colours or more
// the second and the pattern's class (2 stripes, 4 spots, 3 mottled, 1 the
// others).
int32_t colour_pattern_key(int16_t mat_type, int32_t mat_index)
{
    const descriptor_pattern_rawst *pattern = solid_pattern(mat_type, mat_index);
    if (pattern == nullptr || pattern->color.empty())
        return 0;
    // The first colour fills bits 0-7, the second bits 8-15 and the class starts at bit 16.
    // Stripes of colours 4 and 9 give 5 + (10 << 8) + (2 << 16) = 133637. With a single colour the
    // class is left out, so the key is the plain colour byte.
    int32_t key = descriptor_byte(pattern->color[0]);
    if (pattern->color.size() >= 2) {
        key |= descriptor_byte(pattern->color[1]) << 8;
        constexpr int16_t STRIPES = 1, SPOTS = 3, MOTTLED = 5;
        const int32_t cls = pattern->pattern == STRIPES ? 2 : pattern->pattern == SPOTS ? 4 : pattern->pattern == MOTTLED ? 3 : 1;
        key |= cls << 16;
    }
    return key;
}

// A tanned skin's or thread's key: its dye, else its own colour.
int32_t dyed_material_key(const dye_blockst &dye, int32_t own)
{
    // The dye replaces the whole key, including a second colour and the pattern class, so a dyed
    // two-coloured skin is keyed by one colour.
    const int32_t b = dye_byte(dye.dye_colors.color, dye.dye_mat_type, dye.dye_mat_index);
    return b != -1 ? b : own;
}

// A bed's frame: 0 wood, 1 stone (also gems, pearl and glass), 2 metal (and
// bone, horn and tooth).
int32_t bed_class(int16_t type, int32_t index)
{
    // The material flags are tested before the type ranges, so they win for a material that meets
    // both. The result equals material_look_class with its class 3 folded into 1; a change in one
    // function usually belongs in the other too.
    if (has_flag(MATERIAL_FLAG_TOOTH, type, index) || has_flag(MATERIAL_FLAG_HORN, type, index) ||
        has_flag(MATERIAL_FLAG_BONE, type, index))
        return 2;
    if (has_flag(MATERIAL_FLAG_PEARL, type, index) || (type >= 1 && type <= 5) ||
        (type == 0 && has_flag(MATERIAL_FLAG_IS_GEM, type, index)))
        return 1;
    if (plant_material(type))
        return 0;
    if (type == 0)
        return has_flag(MATERIAL_FLAG_IS_METAL, type, index) ? 2 : 1;
    // Catches every type not handled above, negative ones included.
    return 2;
}

// Meat by the organ it was cut from; `undecoded` when the material is unknown.
int32_t meat_texture(int16_t type, int32_t index, int32_t undecoded)
{
    const materialst *m = decode_material(world, type, index);
    if (!m)
        return gps.texture_indices.slot[undecoded];
    // The position is the material's meat category, so the order must not change: category 3 is
    // the heart.
    static constexpr int32_t ORGANS[12] = {TS_BODYPART_MEAT,       TS_BODYPART_EYE,    TS_BODYPART_LUNG,
                                           TS_BODYPART_HEART,      TS_BODYPART_INTESTINES, TS_BODYPART_LIVER,
                                           TS_BODYPART_TRIPE,      TS_BODYPART_SWEETBREAD, TS_BODYPART_SPLEEN,
                                           TS_BODYPART_KIDNEY,     TS_BODYPART_BRAIN,  TS_BODYPART_GIZZARD};
    const int32_t c = m->meat_category;
    // Category 0 and any number above 11 show plain meat, which also keeps the index inside the
    // table.
    return gps.texture_indices.slot[c >= 1 && c <= 11 ? ORGANS[c] : TS_BODYPART_MEAT];
}

// A fixed graphic of the screen object by its graphics token; 0 when unset.
int32_t fixed(const char *token)
{
    // A token that is unknown, names something other than a single slot or points outside the slot
    // table gives 0, just like an unset slot.
    const texture_tokenst *t = find_texture_token(token);
    return t && t->kind == texture_token_kind::slot && t->first >= 0 && t->first < TEXTURE_SLOT_COUNT
               ? gps.texture_indices.slot[t->first]
               : 0;
}

} // namespace

// The small-creature entry (REMAINS 10, VERMIN 0) of the caste's record,
// else of the creature's.
int32_t creature_small_sprite(int16_t race, int32_t caste, int32_t entry)
{
    const auto &creatures = world.raws.creatures.creatures;
    if (race < 0 || race >= int32_t(creatures.size()) || !creatures[size_t(race)] || entry < 0 ||
        entry >= CREATURE_SMALL_TEXTURES)
        return 0;
    const creature_rawst &creature = *creatures[size_t(race)];
    // Each link is checked because a caste may be missing or have no graphics. A caste whose entry
    // is 0 falls through to the creature's own, and so does a caste of -1.
    if (caste >= 0 && caste < int32_t(creature.caste.size()) && creature.caste[size_t(caste)] &&
        creature.caste[size_t(caste)]->graphics && creature.caste[size_t(caste)]->graphics->small_sprites[entry])
        return creature.caste[size_t(caste)]->graphics->small_sprites[entry];
    return creature.graphics ? creature.graphics->small_sprites[entry] : 0;
}

namespace {

// The items the item holds (its contains-item references), in order.
template <class Fn>
void for_contained(const itemst &item, bool backwards, Fn fn)
{
    // The callback gets the item and whether the reference is a unit, and returns false to stop
    // the walk. For a unit the item is null. It can also be null for an item reference, since the
    // lookup result is passed on unchecked, so callbacks must test it.
    const size_t n = item.general_refs.size();
    for (size_t k = 0; k < n; ++k) {
        const general_refst *ref = item.general_refs[backwards ? n - 1 - k : k];
        if (!ref)
            continue;
        if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
            if (!fn(nullptr, true))
                return;
            continue;
        }
        if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM)
            continue;
        if (!fn(find_item_by_id(world.items.all_items, ref->get_id()), false))
            return;
    }
}

// Uses the actual material, which an item may report separately from get_mat_type. The helpers for
// contents colour what is held inside with it.
int32_t actual_color_byte(const itemst &item)
{
    return material_color_byte(item.get_actual_mat_type(), item.get_actual_mat_index());
}

// The bin top class of a kind of contents; 0 for none.
int32_t bin_class(const itemst &inside)
{
    const int16_t type = inside.get_actual_mat_type();
    const int32_t index = inside.get_actual_mat_index();
    // The numbers are positions in BIN_TOPS, so the two must be changed together.
    switch (inside.get_type()) {
    case ITEM_TYPE_BAR: return type == 7 ? 6 : 5;
    case ITEM_TYPE_SMALLGEM: return 9;
    case ITEM_TYPE_BLOCKS: return 18;
    case ITEM_TYPE_CHAIN: return has_flag(MATERIAL_FLAG_IS_METAL, type, index) ? 21 : 13;
    case ITEM_TYPE_WEAPON: return 15;
    case ITEM_TYPE_ARMOR:
    case ITEM_TYPE_SHOES:
    case ITEM_TYPE_HELM:
    case ITEM_TYPE_GLOVES:
    case ITEM_TYPE_PANTS:
        // Worn pieces with an armor level below 1 count as clothing. The others fall through to
        // the shield's test, which splits metal from everything else.
        if (inside.get_armor_level() < 1)
            return 2;
        [[fallthrough]];
    case ITEM_TYPE_SHIELD: return has_flag(MATERIAL_FLAG_IS_METAL, type, index) ? 4 : 3;
    case ITEM_TYPE_BAG: {
        bool powder = false;
        // A bag counts as powder when at least one of the things in it is powder, so the walk goes
        // through all of its contents.
        if (inside.flags & ITEM_FLAG_HAS_CONTENTS)
            for_contained(inside, false, [&](const itemst *held, bool) {
                powder = powder || (held && held->get_type() == ITEM_TYPE_POWDER_MISC);
                return true;
            });
        return powder ? 7 : 11;
    }
    case ITEM_TYPE_POWDER_MISC: return 7;
    case ITEM_TYPE_AMMO: return 1;
    case ITEM_TYPE_SKIN_TANNED: return 14;
    case ITEM_TYPE_CLOTH: return 20;
    case ITEM_TYPE_TRAPPARTS: return 10;
    case ITEM_TYPE_TRAPCOMP: return 16;
    case ITEM_TYPE_COIN: return 8;
    case ITEM_TYPE_TOOL: return 17;
    case ITEM_TYPE_FIGURINE:
    case ITEM_TYPE_AMULET:
    case ITEM_TYPE_SCEPTER:
    case ITEM_TYPE_CROWN:
    case ITEM_TYPE_RING:
    case ITEM_TYPE_EARRING:
    case ITEM_TYPE_BRACELET:
    case ITEM_TYPE_GEM: return 17;
    case ITEM_TYPE_SHEET: return 19;
    default: return 0;
    }
}

// Indexed by the class from bin_class. bin_key looks up classes 1 to 21 only, so entry 0 just
// keeps the numbering aligned.
const char *const BIN_TOPS[22] = {
    "",                    "ITEM_BIN_TOP_AMMO",    "ITEM_BIN_TOP_CLOTHING", "ITEM_BIN_TOP_ARMOR_LEATHER",
    "ITEM_BIN_TOP_ARMOR_METAL", "ITEM_BIN_TOP_BARS", "ITEM_BIN_TOP_COAL",   "ITEM_BIN_TOP_POWDERS",
    "ITEM_BIN_TOP_COINS",  "ITEM_BIN_TOP_GEMS",    "ITEM_BIN_TOP_MECHANISMS", "ITEM_BIN_TOP_BAGS",
    "ITEM_BIN_TOP_BOOKS",  "ITEM_BIN_TOP_ROPES",   "ITEM_BIN_TOP_LEATHER",  "ITEM_BIN_TOP_WEAPONS",
    "ITEM_BIN_TOP_TRAP_COMPS", "ITEM_BIN_TOP_CRAFTS", "ITEM_BIN_TOP_BLOCKS", "ITEM_BIN_TOP_SHEETS",
    "ITEM_BIN_TOP_CLOTH",  "ITEM_BIN_TOP_CHAINS"};

// Returns 0 for a token that is unknown or not a list, which bin_key takes as a top without
// variants.
size_t token_list_size(const char *token)
{
    const texture_tokenst *t = find_texture_token(token);
    if (!t || t->kind != texture_token_kind::list || t->first < 0 || t->first >= TEXTURE_LIST_COUNT)
        return 0;
    return gps.texture_indices.list[t->first].size();
}

// Packs the bin's own colour into bits 0-7, contents into bit 8, an inorganic bin into bit 9, the
// contents' colour into bits 10-17, the variant from bit 18 and the class from bit 22. An
// inorganic bin of colour byte 5 holding weapons of colour byte 3, with variant 0, gives 5 + 512 +
// 256 + 3072 + (15 << 22) = 62918405.
int32_t bin_key(const itemst &bin, int16_t type, int32_t cb)
{
    int32_t key = cb | (type == 0 ? 0x200 : 0);
    if (!(bin.flags & ITEM_FLAG_HAS_CONTENTS))
        return key;
    int32_t cls = -1, colour = 0;
    bool seen = false;
    for_contained(bin, false, [&](const itemst *inside, bool is_unit) {
        const int32_t here = is_unit || !inside ? 0 : bin_class(*inside);
        // The first thing held sets the class and the colour. Later things of the same class do
        // not change the colour.
        if (!seen) {
            seen = true;
            cls = here;
            colour = inside && here ? actual_color_byte(*inside) : 0;
            return true;
        }
        // A unit or a second class makes the contents mixed. Class and colour go back to 0 and the
        // walk ends, as nothing further can change that.
        if (is_unit || here != cls) {
            cls = 0;
            colour = 0;
            return false;
        }
        return true;
    });
    // The flag can be set while no reference to a unit or an item is found; the bin is then drawn
    // as an empty one.
    if (!seen)
        return key;
    key |= 0x100;
    if (cls >= 1 && cls <= 21) {
        key |= colour << 10 | cls << 22;
        // The draw comes from the bin and not from its contents, so the variant stays put while
        // the bin fills. There are four bits between here and the class, enough for 16 variants.
        if (const size_t n = token_list_size(BIN_TOPS[cls]); n > 0)
            key |= int32_t(variant_draw(bin) % uint32_t(n)) << 18;
    }
    return key;
}

// The kinds whose picture is keyed by the material alone, the same for an item
// and for its kind; false for every other kind.
bool material_keyed_texture(item_sprite_cachesst &c, int32_t item_type, int16_t type, int32_t index, int32_t cb,
                            int32_t look, int32_t &texture)
{
    // Both public functions try this before their own second switch, and `texture` is written only
    // when it returns true. Coffins, grates, cloth and powder of a real item are answered earlier
    // in get_item_texture, so their lines here serve the item kind. Bars and logs arrive here from
    // both sides.
    switch (item_type) {
    case ITEM_TYPE_BAR: texture = c.get_bar_texture(cb | (has_flag(MATERIAL_FLAG_SOAP, type, index) ? 0x100 : 0)); break;
    // The low two bits tell a rope (1) from a chain (2) and the colour starts at bit 2: a soft one
    // of colour byte 9 gives 1 + 36 = 37.
    case ITEM_TYPE_CHAIN: texture = c.get_chain_texture((soft_material(type, index) ? 1 : 2) | cb << 2); break;
    case ITEM_TYPE_BLOCKS: texture = c.get_blocks_texture(cb); break;
    case ITEM_TYPE_ANVIL: texture = c.get_anvil_texture(cb); break;
    case ITEM_TYPE_SHEET: texture = c.get_sheet_texture(cb); break;
    case ITEM_TYPE_SPLINT: texture = c.get_splint_texture(cb); break;
    case ITEM_TYPE_CRUTCH: texture = c.get_crutch_texture(cb); break;
    case ITEM_TYPE_BACKPACK: texture = c.get_backpack_texture(cb); break;
    case ITEM_TYPE_QUIVER: texture = c.get_quiver_texture(cb); break;
    case ITEM_TYPE_CATAPULTPARTS: texture = c.get_catapult_parts_texture(cb); break;
    case ITEM_TYPE_BALLISTAPARTS: texture = c.get_ballista_parts_texture(cb); break;
    case ITEM_TYPE_TRAPPARTS: texture = c.get_trap_parts_texture(cb); break;
    case ITEM_TYPE_BOLT_THROWER_PARTS: texture = c.get_bolt_thrower_parts_texture(cb); break;
    case ITEM_TYPE_WOOD: texture = c.get_wood_texture(cb); break;
    case ITEM_TYPE_CLOTH: texture = c.get_cloth_texture(cb); break;
    case ITEM_TYPE_POWDER_MISC: texture = c.get_powder_texture(cb); break;
    case ITEM_TYPE_PIPE_SECTION: texture = c.get_pipe_section_texture(cb); break;
    case ITEM_TYPE_COFFIN: texture = c.get_coffin_texture(look | cb << 2); break;
    case ITEM_TYPE_GRATE: texture = c.get_grate_texture(look | cb << 2); break;
    case ITEM_TYPE_TRACTION_BENCH: texture = c.get_traction_bench_texture(look | cb << 2); break;
    default: return false;
    }
    return true;
}

// The token is looked up only when the first choice gave 0.
int32_t or_fixed(int32_t texture, const char *token) { return texture != 0 ? texture : fixed(token); }

// The subtype definition's own picture for the key, 0 without a definition.
int32_t definition_texture(int32_t item_type, int16_t subtype, int64_t key)
{
    // A kind without a definition list and a subtype outside it both give 0, which callers pass
    // through or_fixed to reach a general picture.
    const std::vector<itemdefst *> *list = world.raws.itemdefs.list_for_item_type(int16_t(item_type));
    const itemdefst *def = list && subtype >= 0 && size_t(subtype) < list->size() ? (*list)[size_t(subtype)] : nullptr;
    return def ? item_sprite_caches.get_itemdef_texture(*def, key) : 0;
}

// The key bits of a weapon's material: wood (grown wood when the item says
// so), stone, a special metal, and the artifact bit.
int64_t weapon_material_bits(const itemst &item, int16_t type, int32_t index)
{
    // The bits used are 13 to 17, clear of the colour byte in bits 0-7 that the caller adds. A
    // stone artifact of colour byte 5 ends up as 5 + 32768 + 65536 = 98309.
    int64_t bits = 0;
    if (plant_material(type))
        bits |= (item.flags2 & ITEM_FLAG2_GROWN) ? 1 << 14 : 1 << 13;
    if (type == 0) {
        if (has_flag(MATERIAL_FLAG_IS_STONE, type, index))
            bits |= 1 << 15;
        // The index is checked against the list and the entry for null, because the material of an
        // item need not name a known inorganic.
        const auto &inorganics = world.raws.inorganics.inorganics;
        if (index >= 0 && size_t(index) < inorganics.size() && inorganics[size_t(index)] &&
            inorganics[size_t(index)]->flags.is_set(INORGANIC_SPECIAL))
            bits |= 1 << 17;
    }
    if (item.flags & ITEM_FLAG_ARTIFACT)
        bits |= 1 << 16;
    return bits;
}

// A rock's key: its colour, and for a mythical remnant bit 8 and its first
// sphere + 1 in bits 9-16.
int64_t rock_key(int16_t type, int32_t index, int32_t cb)
{
    int64_t key = cb;
    const auto &inorganics = world.raws.inorganics.inorganics;
    if (type != 0 || index < 0 || size_t(index) >= inorganics.size() || !inorganics[size_t(index)] ||
        !inorganics[size_t(index)]->flags.is_set(INORGANIC_MYTHICAL_REMNANT))
        return key;
    key |= 1 << 8;
    const materialst *material = decode_material(world, type, index);
    // Sphere + 1 keeps sphere 0 apart from a remnant without one, whose bits 9-16 stay 0. Colour
    // byte 7 and first sphere 2 give 7 + 256 + (3 << 9) = 1799.
    if (material && !material->sphere.empty() && material->sphere[0] >= 0 && material->sphere[0] < 255)
        key |= int64_t(material->sphere[0] + 1) << 9;
    return key;
}

} // namespace

// Chooses the picture for a kind of item when there is no item to ask, so quality, wear,
// decorations and contents stay at fixed defaults. get_item_texture also ends here for kinds it
// has no case for. The keys go to the same caches as those of real items, so their fields must
// keep the same positions in both functions.
int32_t get_item_type_texture(uint32_t frame_ms, int32_t item_type, int16_t subtype, int16_t type, int32_t index)
{
    (void)frame_ms;
    item_sprite_cachesst &c = item_sprite_caches;
    const int32_t cb = material_color_byte(type, index);
    const int32_t look = material_look_class(type, index);
    const auto defined = [&](int64_t key) { return definition_texture(item_type, subtype, key); };
    if (int32_t texture = 0; material_keyed_texture(c, item_type, type, index, cb, look, texture)) return texture;
    switch (item_type) {
    // Bit 8 stands for cut 1, the first of the four cuts that get_item_texture draws for a small
    // gem.
    case ITEM_TYPE_SMALLGEM: return c.get_gem_texture(cb | 1 << 8);
    case ITEM_TYPE_GEM: return c.get_gem_texture(cb);
    case ITEM_TYPE_THREAD: return c.get_thread_texture(cb);
    case ITEM_TYPE_BUCKET: return c.get_bucket_texture(cb);
    case ITEM_TYPE_BAG: return c.get_bag_texture(cb);
    case ITEM_TYPE_BIN: return c.get_bin_texture(cb);
    case ITEM_TYPE_ROUGH: return fixed("ITEM_ROUGH_GEM");
    case ITEM_TYPE_BOULDER: return fixed("ITEM_BOULDER");
    // The colour of doors and hatches starts at bit 20, as bits 18 and 19 hold the lock and open
    // state of a built one. Floodgates and furniture have it at bit 18.
    case ITEM_TYPE_DOOR: return c.get_door_texture(look | cb << 20);
    case ITEM_TYPE_HATCH_COVER: return c.get_hatch_cover_texture(look | cb << 20);
    case ITEM_TYPE_FLOODGATE: return c.get_floodgate_texture(look | cb << 18);
    case ITEM_TYPE_BED: return c.get_bed_texture(bed_class(type, index));
    case ITEM_TYPE_CHAIR: return c.get_chair_texture(look | cb << 18);
    case ITEM_TYPE_TABLE: return c.get_table_texture(look | cb << 18);
    case ITEM_TYPE_BOX: return c.get_box_texture(look | cb << 18);
    case ITEM_TYPE_CABINET: return c.get_cabinet_texture(look | cb << 18);
    case ITEM_TYPE_WINDOW:
        return c.get_window_texture((type == 0 && has_flag(MATERIAL_FLAG_IS_GEM, type, index) ? 1 : 0) | cb << 2);
    case ITEM_TYPE_ANIMALTRAP: return c.get_animal_trap_texture(cb | (plant_material(type) ? 0x100 : 0));
    case ITEM_TYPE_BARREL:
        // The cast comes before the shift because bit 40 lies outside a 32-bit integer.
        return c.get_container_texture(int64_t(cb) << 16 | int64_t(type == 0 ? 3 : 2) << 40);
    case ITEM_TYPE_CORPSE: return fixed("ITEM_CORPSE");
    case ITEM_TYPE_CORPSEPIECE: return fixed("ITEM_CORPSE_CHUNK");
    case ITEM_TYPE_BALLISTAARROWHEAD: return fixed("ITEM_BALLISTA_ARROWHEAD");
    case ITEM_TYPE_QUERN: return fixed("ITEM_QUERN");
    case ITEM_TYPE_MILLSTONE: return fixed("ITEM_MILLSTONE");
    case ITEM_TYPE_ORTHOPEDIC_CAST: return fixed("ITEM_ORTHOPEDIC_CAST");
    case ITEM_TYPE_BRANCH: return fixed("ITEM_BRANCH");
    case ITEM_TYPE_STATUE: {
        // The one-tile item statue of the material; its lower tile is the picture.
        int32_t top = 0, bottom = 0;
        // The colour byte takes bits 2-9, so bit 11 is clear of it. The whole key is then moved
        // into the upper 32 bits, which is why it is widened first.
        c.get_statue_textures(int64_t(look | cb << 2 | 1 << 11) << 32, top, bottom);
        return or_fixed(bottom, "ITEM_STATUE");
    }
    // For remains, fish and vermin the material pair holds the creature's race and caste, so type
    // and index are passed on as those.
    case ITEM_TYPE_REMAINS: return or_fixed(creature_small_sprite(type, index, 10), "ITEM_REMAINS");
    case ITEM_TYPE_FISH:
    case ITEM_TYPE_FISH_RAW: return or_fixed(creature_small_sprite(type, index, 0), "ITEM_FISH");
    case ITEM_TYPE_VERMIN:
    case ITEM_TYPE_PET: return or_fixed(creature_small_sprite(type, index, 0), "ITEM_VERMIN");
    case ITEM_TYPE_MEAT: return meat_texture(type, index, TS_ITEM_MEAT);
    // For a material in the plant range the index is the number of the plant. Other materials skip
    // the lookup, as their index means something else.
    case ITEM_TYPE_SEEDS: return or_fixed(plant_material(type) ? get_plant_seed_texture(index) : 0, "ITEM_SEEDS");
    case ITEM_TYPE_PLANT: return or_fixed(plant_material(type) ? get_plant_item_texture(index) : 0, "ITEM_PLANT");
    case ITEM_TYPE_PLANT_GROWTH:
        return or_fixed(plant_material(type) ? get_plant_growth_texture(index, subtype) : 0, "ITEM_PLANT_GROWTH");
    case ITEM_TYPE_CHEESE: return fixed("ITEM_CHEESE");
    case ITEM_TYPE_FOOD: return fixed("ITEM_PREPARED_MEAL");
    case ITEM_TYPE_TOTEM: return c.get_totem_texture(0);
    case ITEM_TYPE_DRINK:
    case ITEM_TYPE_LIQUID_MISC:
    case ITEM_TYPE_GLOB: return c.get_liquid_texture(cb);
    // The low four bits hold the pile code, here 4, and the colour starts at bit 4, the same
    // layout as for a coin item.
    case ITEM_TYPE_COIN: return c.get_coin_texture(4 | cb << 4);
    case ITEM_TYPE_ROCK: return c.get_rock_texture(cb);
    // 256 is what an engraving type of 0 gives in get_item_texture, where the type + 1 is shifted
    // up by 8.
    case ITEM_TYPE_SLAB: return c.get_slab_texture(256 | cb);
    case ITEM_TYPE_WEAPON:
        // Bits 13 and 15 have the same places as in weapon_material_bits. The grown, artifact and
        // special-metal bits are left out here.
        return or_fixed(defined(cb | (plant_material(type) ? 1 << 13 : 0) |
                                (type == 0 && has_flag(MATERIAL_FLAG_IS_STONE, type, index) ? 1 << 15 : 0)),
                        "ITEM_WEAPON");
    case ITEM_TYPE_ARMOR: return or_fixed(defined(cb), "ITEM_ARMOR");
    case ITEM_TYPE_PANTS: return or_fixed(defined(cb), "ITEM_PANTS");
    case ITEM_TYPE_HELM: return or_fixed(defined(cb), "ITEM_HELM");
    case ITEM_TYPE_GLOVES: return or_fixed(defined(cb), "ITEM_GLOVES");
    case ITEM_TYPE_SHIELD: return or_fixed(defined(cb | (plant_material(type) ? 1 << 8 : 0)), "ITEM_SHIELD");
    case ITEM_TYPE_SHOES:
        return or_fixed(defined(cb | (type == 0 && has_flag(MATERIAL_FLAG_IS_METAL, type, index) ? 1 << 8 : 0)),
                        "ITEM_SHOES");
    // Ammunition is keyed by whether it is of plant material and not by its colour.
    case ITEM_TYPE_AMMO: return or_fixed(defined(plant_material(type) ? 1 << 11 : 0), "ITEM_AMMO");
    case ITEM_TYPE_SIEGEAMMO: return or_fixed(defined(plant_material(type) ? 1 << 11 : 0), "ITEM_BALLISTA_ARROW");
    case ITEM_TYPE_TRAPCOMP: return or_fixed(defined(cb | (plant_material(type) ? 1 << 14 : 0)), "ITEM_TRAP_COMPONENT");
    case ITEM_TYPE_TOY: return or_fixed(defined(look | cb << 2), "ITEM_TOY");
    case ITEM_TYPE_TOOL: return or_fixed(defined(look | int64_t(cb) << 18), "ITEM_TOOL");
    case ITEM_TYPE_INSTRUMENT: return fixed("ITEM_INSTRUMENT_KEYBOARD_BUILDING");
    case ITEM_TYPE_FIGURINE:
    case ITEM_TYPE_AMULET:
    case ITEM_TYPE_SCEPTER:
    case ITEM_TYPE_CROWN:
    case ITEM_TYPE_RING:
    case ITEM_TYPE_EARRING:
    case ITEM_TYPE_BRACELET:
        return c.get_jewelry_texture(int16_t(item_type), (soft_material(type, index) ? 1 : 0) | cb << 2);
    // Sets one bit for plant material, gems with types 3 to 5, or stone, and none for metal and
    // the rest. The same tests stand in get_item_texture; change both together, or a book and its
    // kind will differ.
    case ITEM_TYPE_BOOK: {
        int32_t bits = 0;
        if (plant_material(type))
            bits = 0x100;
        else if ((type == 0 && has_flag(MATERIAL_FLAG_IS_GEM, type, index)) || (type >= 3 && type <= 5))
            bits = 0x400;
        else if (type == 0 && !has_flag(MATERIAL_FLAG_IS_METAL, type, index))
            bits = 0x200;
        return c.get_book_texture(bits | cb);
    }
    default:
        break;
    }
    // A number that is no item kind shows the missing-item picture, while a real kind without a
    // case returns 0.
    if (item_type < 0 || item_type >= ITEM_TYPE_COUNT)
        return fixed("MISSING_ITEM");
    return 0;
}

// Gives the quality as 0 to 6 by the rule used in furniture_block: an artifact, a level above 6 or
// a negative level all become 6.
int32_t item_quality_field(const itemst &item)
{
    const uint32_t level = uint32_t(int32_t(item.get_quality()));
    return (item.flags & ITEM_FLAG_ARTIFACT) || level > 6 ? 6 : int32_t(level);
}

// Returns the descriptor index + 1, so colour 0 gives 1 and colour 254 gives 255. 0 stands for no
// usable colour: an unknown material, an empty pattern or an index of 255 and up.
int32_t material_color_byte(int16_t mat_type, int32_t mat_index)
{
    // The colour the material shows as a solid: the first colour of its solid
    // state's colour pattern. (The material's powder dye colour is the colour
    // it dyes other things, not its own: iron has none.)
    const descriptor_pattern_rawst *pattern = solid_pattern(mat_type, mat_index);
    return pattern != nullptr && !pattern->color.empty() ? descriptor_byte(pattern->color[0]) : 0;
}

// The colour an item shows once dyed: a thread or coloration that gives one goes before its
// material.
int32_t item_colour_byte(const itemst &item)
{
    return dyed_garment_byte(item, material_color_byte(item.get_mat_type(), item.get_mat_index()));
}

namespace {

// Null for a number outside the list. An entry in range may be null as well, so callers test the
// result.
const plant_rawst *plant_definition(int32_t plant)
{
    const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
    return plant >= 0 && size_t(plant) < plants.size() ? plants[size_t(plant)] : nullptr;
}

}  // namespace

int32_t get_plant_item_texture(int32_t plant)
{
    const plant_rawst *def = plant_definition(plant);
    return def ? def->picked_texture : 0;
}

int32_t get_plant_seed_texture(int32_t plant)
{
    const plant_rawst *def = plant_definition(plant);
    return def ? def->seed_texture : 0;
}

// The growth is an index into the plant's own list. A negative one, one past the end or an empty
// entry gives 0.
int32_t get_plant_growth_texture(int32_t plant, int32_t growth)
{
    const plant_rawst *def = plant_definition(plant);
    if (!def || growth < 0 || size_t(growth) >= def->growths.size() || !def->growths[size_t(growth)])
        return 0;
    return def->growths[size_t(growth)]->textures[4];
}

// Sorts a material into 0 for plant material, 1 for stone, 2 for metal, bone and the remaining
// types, and 3 for pearl, gems and types 1 to 5. Type 420 without special flags gives 0, type 2
// gives 3 and type 30 gives 2. The result must stay within two bits, since keys put other fields
// from bit 2 and tool variants are indexed by it.
int32_t material_look_class(int16_t type, int32_t index)
{
    if (has_flag(MATERIAL_FLAG_TOOTH, type, index) || has_flag(MATERIAL_FLAG_HORN, type, index) ||
        has_flag(MATERIAL_FLAG_BONE, type, index))
        return 2;
    if (has_flag(MATERIAL_FLAG_PEARL, type, index))
        return 3;
    if (plant_material(type))
        return 0;
    if (type > 5 || type < 0)
        return 2;
    if (type >= 1)
        return 3;
    if (has_flag(MATERIAL_FLAG_IS_GEM, type, index))
        return 3;
    return has_flag(MATERIAL_FLAG_IS_METAL, type, index) ? 2 : 1;
}

// Runs in stages: kinds that depend on the item's state or building return from the first switch,
// then material_keyed_texture answers the simple ones, then the second switch handles the rest. A
// case placed in the second switch for a kind that material_keyed_texture knows would not be
// reached.
int32_t get_item_texture(const itemst &item, uint32_t frame_ms)
{
    (void)frame_ms;
    item_sprite_cachesst &c = item_sprite_caches;
    const int16_t type = item.get_mat_type();
    const int32_t index = item.get_mat_index();
    const int32_t cb = material_color_byte(type, index);
    const int32_t look = material_look_class(type, index);
    const buildingst *holder = holder_building(item);
    switch (item.get_type()) {
    case ITEM_TYPE_BAR:
    case ITEM_TYPE_WOOD:
        // A material with a picture of its own bars or logs shows that.
        if (const materialst *own = type != -1 ? decode_material(world, type, index) : nullptr) {
            const int32_t texture = item.get_type() == ITEM_TYPE_BAR ? own->bar_texture : own->wood_texture;
            if (texture != 0)
                return texture;
        }
        break;
    case ITEM_TYPE_SIEGEAMMO: {
        // Loaded in an engine, the missile points the engine's way.
        int64_t key = plant_material(type) ? 1 << 11 : 0;
        if (const auto *engine = dynamic_cast<const building_siegeenginest *>(holder)) {
            // Maps the engine's facing to a picture number from 1 to 7, so 0 is left for a missile
            // that is not in an engine. Facing 3 gives 7 << 8 = 1792, and plant material adds
            // 2048. A facing outside the table is ignored.
            static constexpr int64_t BY_FACING[7] = {1, 2, 4, 7, 6, 5, 3};
            const int32_t facing = engine->engine_bytes[0];
            if (facing >= 0 && facing < 7)
                key |= BY_FACING[facing] << 8;
        }
        return or_fixed(definition_texture(ITEM_TYPE_SIEGEAMMO, item.get_subtype(), key), "ITEM_BALLISTA_ARROW");
    }
    case ITEM_TYPE_COFFIN: {
        // A coffin built in and holding nothing but itself is shown open.
        const auto *coffin = dynamic_cast<const building_coffinst *>(holder);
        const bool empty = coffin && coffin->contained_items.size() <= 1;
        // Bit 10 is the first one free above the colour byte in bits 2-9.
        return c.get_coffin_texture(look | cb << 2 | (empty ? 1 << 10 : 0));
    }
    case ITEM_TYPE_GRATE: {
        // Bit 10 means open and bit 11 means a wall grate, so an open wall grate has both. A grate
        // that is not built in has neither and looks like a closed floor grate.
        int32_t bits = 0;
        if (const auto *floor = dynamic_cast<const building_grate_floorst *>(holder))
            bits = (floor->gate_flags & GATE_FLAG_CLOSED) ? 0 : 1 << 10;
        else if (const auto *wall = dynamic_cast<const building_grate_wallst *>(holder))
            bits = (wall->gate_flags & GATE_FLAG_CLOSED) ? 1 << 11 : 3 << 10;
        return c.get_grate_texture(look | cb << 2 | bits);
    }
    case ITEM_TYPE_CLOTH: return c.get_cloth_texture(dyed_garment_byte(item, cb));
    case ITEM_TYPE_POWDER_MISC: {
        const auto *powder = dynamic_cast<const item_powder_miscst *>(&item);
        // -1 means that the powder has no colour of its own, and its material's colour is used.
        const int32_t own = powder ? powder->dye_colors.color : -1;
        return c.get_powder_texture(own != -1 ? descriptor_byte(own) : cb);
    }
    case ITEM_TYPE_ROCK: return c.get_rock_texture(rock_key(type, index, cb));
    case ITEM_TYPE_WEAPON: {
        const int16_t subtype = item.get_subtype();
        // A weapon without a proper material is drawn as its kind, without the grown and artifact
        // bits. An index of exactly -1 is still accepted.
        if (type < 0 || index < -1)
            return get_item_type_texture(frame_ms, ITEM_TYPE_WEAPON, subtype, type, index);
        return or_fixed(definition_texture(ITEM_TYPE_WEAPON, subtype, cb | weapon_material_bits(item, type, index)),
                        "ITEM_WEAPON");
    }
    case ITEM_TYPE_ARMOR:
    case ITEM_TYPE_PANTS:
    case ITEM_TYPE_HELM:
    case ITEM_TYPE_GLOVES:
    case ITEM_TYPE_SHIELD:
    case ITEM_TYPE_SHOES: {
        const int16_t kind = item.get_type();
        // Starts from the dyed colour, so a dyed garment and one whose material has that colour
        // share a key. Bit 8 means plant material for shields and metal for shoes; the two cannot
        // clash because the kind selects the definition list.
        int64_t key = dyed_garment_byte(item, cb);
        if (kind == ITEM_TYPE_SHIELD && plant_material(type))
            key |= 1 << 8;
        if (kind == ITEM_TYPE_SHOES && type == 0 && has_flag(MATERIAL_FLAG_IS_METAL, type, index))
            key |= 1 << 8;
        static constexpr struct {
            int16_t kind;
            const char *fixed;
        } FALLBACK[] = {{ITEM_TYPE_ARMOR, "ITEM_ARMOR"}, {ITEM_TYPE_PANTS, "ITEM_PANTS"}, {ITEM_TYPE_HELM, "ITEM_HELM"},
                        {ITEM_TYPE_GLOVES, "ITEM_GLOVES"}, {ITEM_TYPE_SHIELD, "ITEM_SHIELD"}, {ITEM_TYPE_SHOES, "ITEM_SHOES"}};
        const char *token = "ITEM_ARMOR";
        for (const auto &entry : FALLBACK)
            if (entry.kind == kind)
                token = entry.fixed;
        return or_fixed(definition_texture(kind, item.get_subtype(), key), token);
    }
    default: break;
    }
    if (int32_t texture = 0; material_keyed_texture(c, item.get_type(), type, index, cb, look, texture)) return texture;
    switch (item.get_type()) {
    case ITEM_TYPE_FLASK: {
        // 1 is soft material, 2 is pearl, gems and types 1 to 5, and 0 is the rest. Bone, horn and
        // tooth are tested ahead of those so that they keep 0.
        int32_t kind = 0;
        if (soft_material(type, index))
            kind = 1;
        else if (has_flag(MATERIAL_FLAG_TOOTH, type, index) || has_flag(MATERIAL_FLAG_HORN, type, index) ||
                 has_flag(MATERIAL_FLAG_BONE, type, index))
            kind = 0;
        else if (has_flag(MATERIAL_FLAG_PEARL, type, index))
            kind = 2;
        else if (type == 0)
            kind = has_flag(MATERIAL_FLAG_IS_GEM, type, index) ? 2 : 0;
        else if (type >= 1 && type <= 5)
            kind = 2;
        return c.get_flask_texture(kind | cb << 2);
    }
    case ITEM_TYPE_SLAB: {
        const int32_t engraving = item.get_engraving_type();
        // An engraving type of -1 leaves the field at 0, and type 0 gives 256.
        return c.get_slab_texture(cb | (engraving >= 0 && engraving < 255 ? (engraving + 1) << 8 : 0));
    }
    case ITEM_TYPE_BOOK: {
        int32_t bits = 0;
        if (plant_material(type))
            bits = 0x100;
        else if ((type == 0 && has_flag(MATERIAL_FLAG_IS_GEM, type, index)) || (type >= 3 && type <= 5))
            bits = 0x400;
        else if (type == 0 && !has_flag(MATERIAL_FLAG_IS_METAL, type, index))
            bits = 0x200;
        return c.get_book_texture(bits | cb);
    }
    case ITEM_TYPE_COIN: {
        const int32_t code = coin_pile_code(item.get_stack_size());
        // Indexed by the pile code. The last two entries are out of numeric order, so code 3
        // selects pile 4 and code 4 selects pile 3.
        static constexpr int32_t PILE_SLOT[5] = {TS_ITEM_COINS_SINGLE, TS_ITEM_COINS_PILE_1, TS_ITEM_COINS_PILE_2,
                                                 TS_ITEM_COINS_PILE_4, TS_ITEM_COINS_PILE_3};
        const int32_t plain = gps.texture_indices.slot[PILE_SLOT[code]];
        // Without a plain picture for this pile size the result is 0 and no coloured one is
        // requested. Coins without a proper material show the plain picture.
        if (plain == 0 || type < 0 || index < -1)
            return plain;
        return c.get_coin_texture(code | cb << 4);
    }
    case ITEM_TYPE_GEM:
    case ITEM_TYPE_SMALLGEM: {
        const int32_t shape = item.get_shape();
        // A small gem's cut is drawn from its id, the same in every frame.
        uint64_t state = uint64_t(int64_t(item.id));
        // A large gem has cut 0 and a small one 1 to 4, taken from two bits of the draw. The cut
        // starts at bit 8 and the shape at bit 12.
        const int64_t cut = item.get_type() == ITEM_TYPE_GEM ? 0 : 1 + ((splitmix64_next(state) >> 32) & 3);
        return c.get_gem_texture(cb | cut << 8 | (shape >= 0 ? int64_t(shape & 0xffff) << 12 : 0));
    }
    case ITEM_TYPE_CAGE: {
        int64_t key = cb;
        if (plant_material(type))
            key |= 0x100;
        else if (has_flag(MATERIAL_FLAG_PEARL, type, index) || (type == 0 && has_flag(MATERIAL_FLAG_IS_GEM, type, index)) ||
                 (type >= 1 && type <= 5))
            key |= 0x200;
        // A unit takes precedence over items, and among the items the first counts. With colour
        // byte 5 in plant material, item 7 gives 0x7505; if unit 9 follows, the mask 0x3ff drops
        // the item's id and mark and the key becomes 0x9905. The cast to uint32_t keeps a negative
        // id from filling the upper bits.
        for (general_refst *ref : item.general_refs) {
            if (!ref)
                continue;
            if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
                key = (key & 0x3ff) | 0x800 | int64_t(uint32_t(ref->get_id())) << 12;
                break;
            }
            if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM && !(key & 0x400))
                key |= 0x400 | int64_t(uint32_t(ref->get_id())) << 12;
        }
        return c.get_cage_texture(key);
    }
    case ITEM_TYPE_CORPSE: {
        const auto *body = dynamic_cast<const item_body_componentst *>(&item);
        if (!body)
            return 0;
        int16_t race = -1, caste = -1;
        history_figurest *figure = nullptr;
        unitst *unit = nullptr;
        // Only the unit is used from this call; the race and caste passed on below come from the
        // body itself.
        body->get_creature_identity(race, caste, figure, unit);
        const int16_t profession = unit ? unit->profession : 102;
        return get_creature_sprite(world.raws.creatures, "", body->race, body->caste, -1, -1, profession,
                                   CREATURE_TEXTURE_CORPSE, unit, body);
    }
    case ITEM_TYPE_FIGURINE:
    case ITEM_TYPE_AMULET:
    case ITEM_TYPE_SCEPTER:
    case ITEM_TYPE_CROWN:
    case ITEM_TYPE_RING:
    case ITEM_TYPE_EARRING:
    case ITEM_TYPE_BRACELET:
        // The item's colour takes bits 2-9 and that of the set gems bits 10-17. Goblets use the
        // same layout.
        return c.get_jewelry_texture(item.get_type(),
                                     (soft_material(type, index) ? 1 : 0) | cb << 2 | gem_encrusting_byte(item) << 10);
    case ITEM_TYPE_GOBLET: {
        int32_t kind = 0;
        if (has_flag(MATERIAL_FLAG_TOOTH, type, index) || has_flag(MATERIAL_FLAG_HORN, type, index) ||
            has_flag(MATERIAL_FLAG_BONE, type, index) || has_flag(MATERIAL_FLAG_PEARL, type, index))
            kind = 0;
        else if (type == 0)
            kind = has_flag(MATERIAL_FLAG_IS_GEM, type, index) || !has_flag(MATERIAL_FLAG_IS_METAL, type, index) ? 1 : 0;
        else if (plant_material(type))
            kind = 2;
        return c.get_goblet_texture(kind | cb << 2 | gem_encrusting_byte(item) << 10);
    }
    case ITEM_TYPE_TOTEM: return c.get_totem_texture(gem_encrusting_byte(item));
    case ITEM_TYPE_BARREL: return c.get_container_texture(int64_t(item.get_contents_graphic_key()));
    case ITEM_TYPE_BUCKET: {
        // Bits 0-7 hold the bucket's colour, 8-15 the liquid's, bit 16 says it is filled and bit
        // 17 that it is inorganic. The contents are walked from the back, so the last drink or
        // liquid is shown and other things are passed over.
        int32_t key = cb | (type == 0 ? 1 << 17 : 0);
        for_contained(item, true, [&](const itemst *inside, bool) {
            if (!inside || (inside->get_type() != ITEM_TYPE_DRINK && inside->get_type() != ITEM_TYPE_LIQUID_MISC))
                return true;
            key |= actual_color_byte(*inside) << 8 | 1 << 16;
            return false;
        });
        return c.get_bucket_texture(key);
    }
    case ITEM_TYPE_BAG: {
        int32_t key = cb;
        // Only the last item put in is looked at.
        for_contained(item, true, [&](const itemst *inside, bool is_unit) {
            if (is_unit)
                return true;
            // A null item gets -1 and so kind 0, which keeps it from being dereferenced below.
            // Unlike in a bucket, a last item of another kind ends the search and the bag shows no
            // contents.
            const int16_t held = inside ? inside->get_type() : -1;
            const int32_t kind = held == ITEM_TYPE_POWDER_MISC ? 1 : held == ITEM_TYPE_SEEDS ? 3 : held == ITEM_TYPE_PLANT ? 2 : 0;
            if (kind)
                key |= kind << 16 | actual_color_byte(*inside) << 8;
            return false;
        });
        return c.get_bag_texture(key);
    }
    case ITEM_TYPE_BIN: return c.get_bin_texture(bin_key(item, type, cb));
    case ITEM_TYPE_THREAD: {
        if (!(item.flags & ITEM_FLAG_WEB)) {
            const auto *thread = dynamic_cast<const item_threadst *>(&item);
            return c.get_thread_texture(thread ? dyed_material_key(thread->dye, cb) : cb);
        }
        // A web's look follows the tile it hangs in, so webs there look alike.
        const int64_t code = (int64_t(item.pos.z) + world.region_z) * 100000000 +
                             (int64_t(item.pos.y) + 48 * int64_t(world.region_y)) * 10000 +
                             (int64_t(item.pos.x) + 48 * int64_t(world.region_x));
        uint64_t state = uint64_t(code);
        const int32_t r = int32_t((splitmix64_next(state) >> 32) & 3);
        const auto *thread = dynamic_cast<const item_threadst *>(&item);
        const int32_t group = thread && thread->thick_web ? TS_ITEM_WEB_THICK : TS_ITEM_WEB_HARMLESS;
        // The draw picks one of four slots that follow each other from the group's first.
        return gps.texture_indices.slot[group + r];
    }
    case ITEM_TYPE_EGG: {
        const auto &creatures = world.raws.creatures.creatures;
        const int16_t race = item.get_mat_type();
        // A creature with an egg picture of its own shows that. The size and the colour matter
        // only for the others.
        if (race >= 0 && race < int16_t(creatures.size()) && creatures[size_t(race)] &&
            creatures[size_t(race)]->graphics && creatures[size_t(race)]->graphics->egg != 0)
            return creatures[size_t(race)]->graphics->egg;
        const auto *egg = dynamic_cast<const item_eggst *>(&item);
        const int32_t size = egg ? egg->egg_size : 0;
        // The limits are 50, 500 and 5000, each belonging to the larger class: size 499 gives 1
        // and size 500 gives 2.
        const int32_t size_class = size >= 5000 ? 3 : size >= 500 ? 2 : size >= 50 ? 1 : 0;
        return c.get_egg_texture(actual_color_byte(item) | size_class << 8);
    }
    case ITEM_TYPE_BED: {
        const int32_t bed = bed_class(type, index);
        // Three draws from the bed's own seed: the sheet, the pillow and the sheet's colour.
        uint64_t state = uint64_t(int64_t(item.id));
        // The three draws advance one state, so their order matters: swapping them would change
        // the look of existing beds.
        const uint32_t r1 = uint32_t(splitmix64_next(state) >> 32), r2 = uint32_t(splitmix64_next(state) >> 32),
                       r3 = uint32_t(splitmix64_next(state) >> 32);
        // The frame takes bits 0-1, the sheet bit 2, the pillow bits 3-4, the colour bits 5-12 and
        // the sheet's colour bits 13-20.
        int32_t key = bed | int32_t(r1 & 1) << 2 | int32_t(r2 % 3) << 3 | cb << 5;
        const size_t colours = world.raws.descriptors.colors.size();
        // The cap of 254 and the + 1 keep the value between 1 and 254, so it fits its eight bits
        // and 0 means that no colours are defined. With 300 colours a draw of 1000 gives 1000 %
        // 254 + 1 = 239.
        if (colours > 0)
            key |= int32_t(r3 % uint32_t(std::min<size_t>(colours, 254)) + 1) << 13;
        return c.get_bed_texture(key);
    }
    case ITEM_TYPE_CORPSEPIECE: {
        const auto *piece = dynamic_cast<const item_body_componentst *>(&item);
        const uint32_t r = variant_draw(item);
        const uint32_t body_flags = piece ? piece->corpse_flags : 0;
        static constexpr int32_t LARGE[3] = {TS_BODYPART_LARGE_1, TS_BODYPART_LARGE_2, TS_BODYPART_LARGE_3};
        static constexpr int32_t SMALL[3] = {TS_BODYPART_SMALL_1, TS_BODYPART_SMALL_2, TS_BODYPART_SMALL_3};
        // The tests go from the strongest sign to the weakest: a mixed piece is drawn by size
        // alone, a tannable skin comes before a skull, and the small piece is what remains.
        if (body_flags & CORPSE_MIXED)
            return gps.texture_indices.slot[LARGE[r % 3]];
        const int16_t at = item.get_actual_mat_type();
        const int32_t ai = item.get_actual_mat_index();
        if (material_has_reaction_class(world, "TAN_MAT", at, ai))
            return c.get_skin_piece_texture(material_color_byte(at, ai));
        if (body_flags & CORPSE_SKULL)
            return gps.texture_indices.slot[(r & 1) ? TS_BODYPART_SKULL_2 : TS_BODYPART_SKULL_1];
        static constexpr struct {
            int32_t flag;
            int32_t slot;
        } BY_FLAG[] = {{MATERIAL_FLAG_TOOTH, TS_BODYPART_TEETH},     {MATERIAL_FLAG_SHELL, TS_BODYPART_SHELL},
                       {MATERIAL_FLAG_BONE, TS_BODYPART_BONE},       {MATERIAL_FLAG_YARN, TS_BODYPART_WOOL},
                       {MATERIAL_FLAG_HAIR, TS_BODYPART_HAIR},       {MATERIAL_FLAG_ANTLER, TS_BODYPART_ANTLER},
                       {MATERIAL_FLAG_HOOF, TS_BODYPART_HOOF},       {MATERIAL_FLAG_HORN, TS_BODYPART_HORN},
                       {MATERIAL_FLAG_CARTILAGE, TS_BODYPART_CARTILAGE}, {MATERIAL_FLAG_SCALE, TS_BODYPART_SCALE},
                       {MATERIAL_FLAG_NERVOUS_TISSUE, TS_BODYPART_NERVOUS_TISSUE}};
        // The order of the table is the priority: a material flagged both as tooth and as bone
        // shows teeth.
        for (const auto &entry : BY_FLAG)
            if (has_flag(entry.flag, at, ai))
                return gps.texture_indices.slot[entry.slot];
        if (has_flag(MATERIAL_FLAG_CHITIN, at, ai))
            return gps.texture_indices.slot[(r & 1) ? TS_BODYPART_CHITIN_2 : TS_BODYPART_CHITIN_1];
        return gps.texture_indices.slot[SMALL[r % 3]];
    }
    case ITEM_TYPE_MEAT: return meat_texture(type, index, TS_BODYPART_MEAT);
    case ITEM_TYPE_PLANT:
        if (item.flags & ITEM_FLAG_ROTTEN)
            return fixed("ITEM_ROTTEN_PLANT");
        return or_fixed(plant_material(type) ? get_plant_item_texture(index) : 0, "ITEM_PLANT");
    case ITEM_TYPE_TOOL: {
        // A tool that holds things shows what it holds.
        const uint64_t contents = item.get_contents_graphic_key();
        // Bits 36-39 are zero unless there are contents to show. When they are set, the tool is
        // drawn by the container cache and its own definition is not consulted.
        if ((contents >> 36) & 0xf)
            return c.get_container_texture(int64_t(contents));
        const std::vector<itemdefst *> *tools = world.raws.itemdefs.list_for_item_type(ITEM_TYPE_TOOL);
        const int16_t subtype = item.get_subtype();
        const auto *def = tools && subtype >= 0 && size_t(subtype) < tools->size()
                              ? dynamic_cast<const itemdef_toolst *>((*tools)[size_t(subtype)])
                              : nullptr;
        if (!def)
            return fixed("ITEM_TOOL");
        // Counts the pictures defined for this look class up to the first unset one. With none the
        // variant is 0, which also avoids a division by zero.
        int32_t variants = 0;
        while (variants < TOOL_VARIANTS && def->textures.variants[look][variants] != 0)
            ++variants;
        const int32_t variant = variants > 0 ? int32_t(variant_draw(item) % uint32_t(variants)) : 0;
        int64_t key = furniture_block(item, look, variant) | int64_t(cb) << 18;
        const std::vector<int32_t> &shapes = def->textures.shape_numbers;
        if (const int32_t shape = item.get_shape(); shape >= 0) {
            const auto at = std::find(shapes.begin(), shapes.end(), shape);
            // The key stores the place of the shape in the definition's list + 1 and not the shape
            // number. With shapes 12 and 40, shape 40 gives 2 << 26. The field reaches past bit
            // 31, so the key is 64 bits wide. A shape that is not listed leaves it 0.
            const int64_t p = at - shapes.begin();
            if (at != shapes.end() && p + 1 < 255)
                key |= (p + 1) << 26;
        }
        return or_fixed(item_sprite_caches.get_itemdef_texture(*def, key), "ITEM_TOOL");
    }
    case ITEM_TYPE_SKIN_TANNED: {
        const auto *skin = dynamic_cast<const item_skin_tannedst *>(&item);
        // The undyed key can carry two colours and a pattern class, unlike the single colour byte
        // of cloth and thread.
        const int32_t own = colour_pattern_key(type, index);
        return c.get_tanned_skin_texture(skin ? dyed_material_key(skin->dye, own) : own);
    }
    case ITEM_TYPE_GLOB:
        if (material_has_reaction_class(world, "RENDER_MAT", item.get_actual_mat_type(), item.get_actual_mat_index()))
            return fixed("BODYPART_FAT");
        return fixed("ITEM_LIQUID");
    case ITEM_TYPE_CHAIR:
        // Furniture takes two bits of the draw directly, giving variants 0 to 3. Doors, hatches
        // and floodgates below limit the draw to the slots that are defined.
        return c.get_chair_texture(furniture_block(item, look, int32_t(variant_draw(item) & 3)) | cb << 18);
    case ITEM_TYPE_TABLE:
        return c.get_table_texture(furniture_block(item, look, int32_t(variant_draw(item) & 3)) | cb << 18);
    case ITEM_TYPE_BOX:
        return c.get_box_texture(furniture_block(item, look, int32_t(variant_draw(item) & 3)) | cb << 18);
    case ITEM_TYPE_CABINET:
        return c.get_cabinet_texture(furniture_block(item, look, int32_t(variant_draw(item) & 3)) | cb << 18);
    case ITEM_TYPE_DOOR:
    case ITEM_TYPE_HATCH_COVER:
    case ITEM_TYPE_FLOODGATE: {
        const int16_t kind = item.get_type();
        const int32_t group = kind == ITEM_TYPE_DOOR         ? TS_ITEM_DOOR_VARIANT
                              : kind == ITEM_TYPE_HATCH_COVER ? TS_ITEM_HATCH_COVER_VARIANT
                                                              : TS_ITEM_FLOODGATE_VARIANT;
        // A count of 0 must not reach the modulo, so the variant is then 0.
        const int32_t count = variant_count(group);
        int32_t block = furniture_block(item, look, count > 0 ? int32_t(variant_draw(item) % uint32_t(count)) : 0);
        // Built in, the cover shows its lock and whether it stands open.
        const auto closure_bits = [](uint16_t door_flags, int16_t open_timer) {
            return ((door_flags & DOOR_FLAG_FORBIDDEN) ? 1 << 18 : 0) | (open_timer > 0 ? 1 << 19 : 0);
        };
        if (kind == ITEM_TYPE_DOOR) {
            if (const auto *door = dynamic_cast<const building_doorst *>(holder))
                block |= closure_bits(door->door_flags, door->door_value);
            return c.get_door_texture(block | cb << 20);
        }
        if (kind == ITEM_TYPE_HATCH_COVER) {
            if (const auto *hatch = dynamic_cast<const building_hatchst *>(holder))
                block |= closure_bits(hatch->door_flags, hatch->door_value);
            return c.get_hatch_cover_texture(block | cb << 20);
        }
        const auto *gate = dynamic_cast<const building_floodgatest *>(holder);
        // The colour fills bits 18-25, so the open mark goes to bit 26. A floodgate that is not
        // built in counts as closed.
        return c.get_floodgate_texture(block | cb << 18 | (gate && !(gate->gate_flags & GATE_FLAG_CLOSED) ? 1 << 26 : 0));
    }
    default:
        // Reached by the kinds whose picture needs nothing from the item beyond its subtype and
        // material, such as windows, animal traps and cheese.
        return get_item_type_texture(frame_ms, item.get_type(), item.get_subtype(), type, index);
    }
}
