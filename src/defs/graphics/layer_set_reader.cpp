/*
 * Handles the tags that describe layered creature images, one tag per call to
 * read_creature_layer_tag. Each call builds a short-lived layer_readerst, whose handle passes the
 * tag to the open context that knows its name. What must survive between tags sits in
 * layer_read_statest as pointers to the open creature, graphics record, layer set, palette, layer
 * and latest conditions. The order of tags therefore matters: a creature tag opens a record,
 * LAYER_SET adds a set to it, LAYER adds a layer to the set, condition tags attach to the layer,
 * and refinements such as BP_PRESENT change the condition opened last.
 */
#include "defs/graphics/layer_set_reader.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/errorlog.h"
#include "core/text_helpers.h"
#include "defs/caste_body.h"
#include "defs/converters/appearance_converters.h"
#include "defs/converters/body_part_converters.h"
#include "defs/converters/token_converter.h"
#include "defs/converters/material_converters.h"
#include "defs/converters/material_reference.h"
#include "defs/converters/creature_graphics_converters.h"
#include "defs/converters/profession_converters.h"
#include "defs/creature_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/graphics/graphics_store.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/world_raws.h"
#include "world/world.h"

// Forgets the open objects without deleting them, since finished ones already hang on the
// creature's graphics. The palette and layer_set pointers are not touched here; open_creature
// clears the palette itself.
void layer_read_statest::close_context()
{
    creature = nullptr;
    caste = -1;
    record = nullptr;
    layer = nullptr;
    bp = nullptr;
    tissue = nullptr;
    item = nullptr;
}

// False means that the argument is missing, and out then keeps its old value. Text that is present
// goes through string_to_int and counts as read whatever it holds, so callers do their own range
// checks.
bool read_decimal_arg(const layer_arg_readert &arg, int32_t &out)
{
    std::string text;
    if (!arg(text))
        return false;
    out = string_to_int(text);
    return true;
}

namespace {

// The list must already be in ascending order, because the place is found by binary search. Adding
// 4 to {2, 5, 9} gives {2, 4, 5, 9}; adding 5 changes nothing. Appending to such a list with
// push_back would break later calls.
template <class T>
void insert_unique_sorted(std::vector<T> &list, T value)
{
    auto at = std::lower_bound(list.begin(), list.end(), value);
    if (at == list.end() || *at != value)
        list.insert(at, value);
}

// word_number picks flags1, flags2 or flags3 of the material condition, and bit is the shift
// within that 32-bit word, from 0 to 31.
struct material_flag_wordst {
    const char *word;
    int32_t word_number, bit;
};

// material_flag searches this from the top for an exact match. Two words may name the same bit:
// CONTAINS_LYE and POTASHABLE both stand for bit 31 of the first word, so the stored condition no
// longer tells which was written.
constexpr material_flag_wordst MATERIAL_FLAG_WORDS[] = {
    {"UNROTTEN", 1, 4}, {"CONTAINS_LYE", 1, 31}, {"POTASHABLE", 1, 31}, {"NOT_WEB", 1, 6},
    {"WEB_ONLY", 1, 5}, {"EMPTY", 1, 10}, {"NOT_CONTAIN_BARREL_ITEM", 2, 27}, {"GLASS_MATERIAL", 1, 24},
    {"BUILDMAT", 2, 6}, {"FIRE_BUILD_SAFE", 2, 7}, {"MAGMA_BUILD_SAFE", 2, 8}, {"CAN_USE_ARTIFACT", 2, 13},
    {"WORTHLESS_STONE_ONLY", 2, 11}, {"ANY_PLANT_MATERIAL", 2, 14}, {"ANY_SILK_MATERIAL", 2, 15},
    {"ANY_YARN_MATERIAL", 2, 31}, {"ANY_SOAP_MATERIAL", 2, 24}, {"ANY_LEATHER_MATERIAL", 2, 16},
    {"ANY_BONE_MATERIAL", 2, 17}, {"ANY_STRAND_TISSUE", 2, 30}, {"ANY_SHELL_MATERIAL", 2, 18},
    {"ANY_WOOD_MATERIAL", 3, 16}, {"ANY_STONE_MATERIAL", 3, 17}, {"ANY_GEM_MATERIAL", 3, 20},
    {"ANY_TOOTH_MATERIAL", 2, 26}, {"ANY_HORN_MATERIAL", 2, 20}, {"ANY_PEARL_MATERIAL", 2, 21},
    {"USE_BODY_COMPONENT", 2, 25}, {"CAN_USE_LOCATION_RESERVED", 3, 10}, {"NO_EDGE_ALLOWED", 2, 28},
    {"HAS_EDGE", 3, 12}, {"ON_GROUND", 3, 13}, {"NOT_ENGRAVED", 2, 29}, {"NOT_IMPROVED", 3, 0},
    {"HAS_WRITING_IMPROVEMENT", 3, 11}, {"DOES_NOT_ABSORB", 3, 2}, {"FOOD_STORAGE_CONTAINER", 3, 7},
    {"HARD_ITEM_MATERIAL", 3, 6}, {"WOVEN_ITEM", 3, 19}, {"NOT_PRESSED", 3, 3},
    {"METAL_ITEM_MATERIAL", 3, 8}, {"IS_SAND_MATERIAL", 3, 9}, {"IS_DIVINE_MATERIAL", 3, 14},
    {"IS_CRAFTED_ARTIFACT", 3, 15}, {"NOT_ARTIFACT", 3, 18}, {"GROWN_NOT_CRAFTED", 3, 22},
};

// Holds references to the caller's objects and copies none of them, so a reader must not outlive
// the call that made it. It keeps no state of its own between tags.
class layer_readerst {
public:
    layer_readerst(layer_read_statest &state, graphics_storest &store, const std::filesystem::path &folder,
                   const layer_arg_readert &arg, const std::string &line)
        : s(state), store(store), folder(folder), arg(arg), line(line)
    {
    }

    // True means the tag belongs here, even when its arguments were missing or wrong and nothing
    // was stored. False means that no open context knows the name.
    bool handle(const std::string &name)
    {
        // Creature tags are tested first and need no open context, so they can start a new one at
        // any point.
        if (name == "CREATURE_GRAPHICS" || name == "CREATURE_CASTE_GRAPHICS") {
            open_creature(name == "CREATURE_CASTE_GRAPHICS");
            return true;
        }
        if (s.record && condition_refinement(name))
            return true;
        // Each test checks the pointer that its handler dereferences without a further check:
        // layer_tag uses s.layer, palette_tag s.palette and set_tag s.layer_set. The added test of
        // s.record keeps tags out after a creature or caste was not found.
        if (s.layer && s.record && layer_tag(name))
            return true;
        if (s.palette && s.record && palette_tag(name))
            return true;
        if (s.layer_set && s.record && set_tag(name))
            return true;
        // set_tag does not take this name, so a new LAYER_SET gets here while an earlier set is
        // open and replaces it as the open one.
        if (s.record && name == "LAYER_SET") {
            layer_set();
            return true;
        }
        return false;
    }

private:
    layer_read_statest &s;
    graphics_storest &store;
    const std::filesystem::path &folder;
    const layer_arg_readert &arg;
    const std::string &line;

    bool number(int32_t &out) { return read_decimal_arg(arg, out); }

    // Every argument left in the tag.
    std::vector<std::string> rest()
    {
        // This drains the argument reader, so a tag that has leading fixed arguments must read
        // them before calling it.
        std::vector<std::string> words;
        std::string word;
        while (arg(word))
            words.push_back(word);
        return words;
    }

    // Finds the creature, and for the caste form the caste, and makes its graphics record the
    // target of the tags that follow. A tag with a missing or empty token returns before anything
    // is closed, so the earlier context stays open; a token that matches no creature does close
    // it.
    void open_creature(bool caste)
    {
        std::string token, caste_token;
        if (!arg(token) || token.empty())
            return;
        if (caste && (!arg(caste_token) || caste_token.empty()))
            return;
        // Counted before the lookup, so a tag naming an unknown creature raises the count as well.
        ++s.contexts_opened;
        s.close_context();
        // close_context leaves the palette alone. Without this line a palette tag after the new
        // creature would still change a palette of the previous one.
        s.palette = nullptr;
        creature_rawst *found = nullptr;
        // There is no break, so if several creatures share the token the last in the list is used.
        for (creature_rawst *creature : world.raws.creatures.creatures)
            if (creature && creature->token == token)
                found = creature;
        const std::string tag = caste ? "CREATURE_CASTE_GRAPHICS" : "CREATURE_GRAPHICS";
        if (!found) {
            errorlog_write_string("Failed to find " + tag + " creature " + token);
            return;
        }
        s.creature = found;
        if (!caste) {
            // The record is made once and then reused, so a second tag for the same creature adds
            // its layer sets to those already there.
            if (!found->graphics)
                found->graphics = new creature_graphicsst();
            s.record = found->graphics;
            return;
        }
        // The caste's index is kept as well as its record, because select_parts uses s.caste to
        // limit body part searches to this one caste.
        for (size_t c = 0; c < found->caste.size(); ++c) {
            caste_rawst *record = found->caste[c];
            if (record && record->token == caste_token) {
                s.caste = int32_t(c);
                if (!record->graphics)
                    record->graphics = new creature_graphicsst();
                s.record = record->graphics;
                return;
            }
        }
        // s.creature is set by now but s.record is still null, so handle refuses everything except
        // another creature tag until a new context opens.
        errorlog_write_string("Failed to find CREATURE_CASTE_GRAPHICS creature caste " + token + ":" + caste_token);
    }

    // Accepts a view alone, a link or profession word followed by a view, or a name followed by a
    // view. A view is PORTRAIT or a creature texture word. The set joins the record only once a
    // view has been accepted; the failing paths leave the record as it was.
    void layer_set()
    {
        std::string word;
        if (!arg(word) || word.empty()) {
            errorlog_write_string("LAYER_SET had no token");
            return;
        }
        // Held by a unique_ptr so that the early returns below free the half-built set.
        auto set = std::make_unique<layer_setst>();
        // PORTRAIT sets a flag and leaves texture_state alone, while other words must name a
        // texture state. A word that is neither changes nothing in the set, which lets the code
        // below try again with the next argument.
        auto view = [&](const std::string &w) {
            if (w == "PORTRAIT") {
                set->flags |= LAYER_SET_PORTRAIT;
                return true;
            }
            const int32_t state = creature_texture_from_token(w, false);
            if (state < 0)
                return false;
            set->texture_state = state;
            return true;
        };
        const std::string failed = "Failed to add LAYER_SET " + word;
        bool made = false;
        // A first word that is itself a view completes the tag, and any further arguments are not
        // looked at.
        if (word == "PORTRAIT" || word == "DEFAULT" || creature_texture_from_token(word, false) >= 0) {
            made = view(word);
        } else {
            std::string next;
            // Records that the word after a link or profession was already taken from the reader.
            // The reader cannot step back, so the name form must then go on with the argument
            // after it.
            bool consumed = false;
            // An entity link, then a site link, then a profession may take the
            // next word as their view; a word that is none goes on as a name.
            const int32_t entity = histfig_entity_link_from_token(word, false);
            const int32_t site = histfig_site_link_from_token(word, false);
            const int32_t unit = profession_from_token(word, false);
            // The entity link is preferred when a word is both kinds of link, and a profession is
            // tried only when it is neither.
            if (entity >= 0 || site >= 0) {
                if (!arg(next)) {
                    errorlog_write_string(failed + (entity >= 0 ? ", had entity link type" : ", had site link type"));
                    return;
                }
                consumed = true;
                if (entity >= 0)
                    set->entity_link_type = entity;
                else
                    set->site_link_type = site;
                made = view(next);
                // The next word was no view, so the first word is treated as a name after all. The
                // link has to go back to -1, or the named set would carry a link condition too.
                if (!made) {
                    set->entity_link_type = -1;
                    set->site_link_type = -1;
                }
            } else if (unit >= 0) {
                if (!arg(next)) {
                    errorlog_write_string(failed + ", had unit type");
                    return;
                }
                consumed = true;
                set->profession = int16_t(unit);
                made = view(next);
                if (!made)
                    set->profession = -1;
            }
            // Name form. If the first word is a profession and the tag goes on with FOO and then a
            // valid view, the profession has been reset, FOO is dropped, the first word becomes
            // the name and the third word gives the view.
            if (!made) {
                if (!consumed && !arg(next)) {
                    errorlog_write_string(failed + ", final token missing");
                    return;
                }
                // The argument a link or profession word consumed is not read again.
                if (consumed && !arg(next)) {
                    errorlog_write_string(failed + ", final token missing");
                    return;
                }
                set->name = word;
                made = view(next);
                if (!made) {
                    errorlog_write_string(failed);
                    return;
                }
            }
        }
        // The name form has returned on failure already, so made can be false here just when the
        // word was DEFAULT and the converter gave no state for it.
        if (!made)
            return;
        // The pointer is copied before release() empties the unique_ptr; from the next line on the
        // record holds the set.
        s.layer_set = set.get();
        s.record->layer_sets.push_back(set.release());
    }

    // Handles the tags that add to the open set. A tag with missing arguments is still reported as
    // taken, so it is not offered to the later tests in handle.
    bool set_tag(const std::string &name)
    {
        layer_setst &set = *s.layer_set;
        if (name == "LS_PALETTE") {
            std::string token;
            if (!arg(token) || token.empty())
                return true;
            auto *p = new palettest();
            p->token = token;
            // The folder is stored beside the palette because LS_PALETTE_FILE comes as a separate
            // tag and keeps its file word just as written.
            p->base_folder = folder;
            // Layers refer to palettes by position in this list, so entries must not be reordered
            // or removed once a USE_PALETTE has been read.
            set.palettes.push_back(p);
            s.palette = p;
            return true;
        }
        if (name == "LAYER_GROUP") {
            // The group takes the old count and the count then rises: with group_count at 2 the
            // new group is 2 and the count becomes 3. Opening a group without ending the last one
            // simply moves on to the next number.
            set.open_group = set.group_count++;
            return true;
        }
        if (name == "END_LAYER_GROUP") {
            // -1 means no open group; layers read from here on store it as their group.
            set.open_group = -1;
            return true;
        }
        if (name == "LAYER") {
            read_layer(set);
            return true;
        }
        if (name == "LG_CONDITION_BP") {
            if (set.open_group < 0) {
                errorlog_write_string("Cannot use LG_CONDITION_BP outside LAYER_GROUP");
                return true;
            }
            // The condition goes into the set with its group number, not into a layer. It also
            // becomes the open body part condition, so BP_PRESENT and its like refine it just as
            // they do a CONDITION_BP.
            if (layer_bp_conditionst *c = select_bp_condition()) {
                c->group = set.open_group;
                set.group_conditions.push_back(c);
                s.bp = c;
            }
            return true;
        }
        return false;
    }

    // Fills in the palette that LS_PALETTE opened. A missing argument leaves the field as it was.
    bool palette_tag(const std::string &name)
    {
        if (name == "LS_PALETTE_FILE") {
            std::string file;
            if (arg(file))
                s.palette->image_file = file;
            return true;
        }
        if (name == "LS_PALETTE_DEFAULT") {
            int32_t row;
            if (number(row))
                s.palette->default_row = row;
            return true;
        }
        return false;
    }

    // [LAYER:name:page:x:y] or [LAYER:name:page:LARGE_IMAGE:x1:y1:x2:y2]
    void read_layer(layer_setst &set)
    {
        // All four arguments are read before anything is allocated, so a tag that is too short
        // adds no layer.
        std::string layer_name, page, third, fourth;
        if (!arg(layer_name) || !arg(page) || !arg(third) || !arg(fourth))
            return;
        auto *layer = new creature_layerst();
        layer->name = layer_name;
        layer->group = set.open_group;
        // The layer is added and opened before its tile is looked up. If the tile cannot be
        // resolved the layer still exists, and the conditions that follow attach to it rather than
        // to the layer before.
        set.layers.push_back(layer);
        s.layer = layer;
        read_tile(layer->tile, page, third, fourth);
    }

    // A single tile or an inclusive block of at most 3 x 2 tiles, variant 0.
    void read_tile(int32_t (&tile)[3][2], const std::string &page, const std::string &third,
                   const std::string &fourth)
    {
        // The block is stored relative to its first corner: LARGE_IMAGE:2:5:4:6 fills
        // tile[0..2][0..1], with page tile (4, 6) going to tile[2][1].
        if (third == "LARGE_IMAGE") {
            int32_t y1, x2, y2;
            const int32_t x1 = string_to_int(fourth);
            if (!number(y1) || !number(x2) || !number(y2))
                return;
            // Checked once ahead of the loops, so an unknown page gives one message here and no
            // lookups for the separate tiles.
            if (!find_tile_page(store, page)) {
                errorlog_write_string("Tile page token not recognized: " + page);
                return;
            }
            // The limits on x - x1 and y - y1 keep the indexes inside the 3 x 2 array. With x1 = 2
            // and x2 = 10 the columns 2, 3 and 4 are read and the rest ignored; with x2 below x1
            // nothing is read.
            for (int32_t x = x1; x <= x2 && x - x1 <= 2; ++x)
                for (int32_t y = y1; y <= y2 && y - y1 <= 1; ++y) {
                    const resolved_tilest t = resolve_tile(store, page, x, y);
                    // A tile that does not resolve keeps the value its entry already had.
                    if (t.page)
                        tile[x - x1][y - y1] = t.texture();
                }
            return;
        }
        const resolved_tilest t = resolve_tile(store, page, string_to_int(third), string_to_int(fourth));
        if (t.page)
            tile[0][0] = t.texture();
    }

    // The (caste, part) pairs the selector names, over the open caste or
    // every caste, each body from its last part to its first.
    bool select_parts(const std::string &kind, const std::string &value, std::vector<int32_t> &castes,
                      std::vector<int16_t> &parts)
    {
        // False means an unknown selector word or no open creature. A valid selector that matches
        // no part returns true with nothing added, so callers must also check for empty lists.
        // castes and parts grow together: entry i of one belongs to entry i of the other.
        int32_t by;
        if (kind == "BY_TYPE" || kind == "TYPE" || kind == "BYTYPE")
            by = 0;
        else if (kind == "BY_TOKEN" || kind == "TOKEN" || kind == "BYTOKEN")
            by = 1;
        else if (kind == "BY_CATEGORY" || kind == "CATEGORY" || kind == "BYCATEGORY")
            by = 2;
        else
            return false;
        if (!s.creature)
            return false;
        // The flag word is looked up once, ahead of the loops. A negative result leaves the
        // selector valid but lets no part match.
        const int16_t flag = by == 0 ? body_part_flag_from_token(value, false) : int16_t(-1);
        for (size_t c = 0; c < s.creature->caste.size(); ++c) {
            // s.caste is -1 when the whole creature is open, and then no caste is skipped.
            if (s.caste >= 0 && int32_t(c) != s.caste)
                continue;
            const caste_rawst *caste = s.creature->caste[c];
            if (!caste)
                continue;
            const auto &body = caste->body_info.body_parts;
            // The index is unsigned, so it is tested before it is lowered; this ends cleanly at 0
            // and skips an empty body. For caste 0 with three matching parts the pairs are (0, 2),
            // (0, 1), (0, 0).
            for (size_t i = body.size(); i-- > 0;) {
                const caste_body_partst *part = body[i];
                // Type tests a body part flag, token needs the exact part token, and category
                // compares the category word. ALL is special for the category selector alone,
                // where it takes every part.
                bool chosen = false;
                if (by == 0)
                    chosen = flag >= 0 && part->flags.is_set(flag);
                else if (by == 1)
                    chosen = part->token == value;
                else
                    chosen = value == "ALL" || part->category == value;
                if (chosen) {
                    castes.push_back(int32_t(c));
                    parts.push_back(int16_t(i));
                }
            }
        }
        return true;
    }

    // Returns null when an argument is missing or no part matches, without a message of its own.
    // Otherwise the caller receives the condition and must store it, as nothing else holds it.
    layer_bp_conditionst *select_bp_condition()
    {
        std::string kind, value;
        if (!arg(kind) || !arg(value))
            return nullptr;
        auto c = std::make_unique<layer_bp_conditionst>();
        select_parts(kind, value, c->castes, c->body_parts);
        if (c->castes.empty())
            return nullptr;
        return c.release();
    }

    // Adjusts the conditions opened by earlier tags. A body part, a tissue and an item condition
    // can be open together; their tag names do not overlap, so the name alone decides which one is
    // changed.
    bool condition_refinement(const std::string &name)
    {
        if (s.bp) {
            if (name == "BP_PRESENT" || name == "BP_MISSING" || name == "BP_SCARRED") {
                // The flags are combined, so several of these tags after one condition add up
                // rather than replace each other.
                s.bp->flags |= name == "BP_PRESENT" ? LAYER_BP_PRESENT
                               : name == "BP_MISSING" ? LAYER_BP_MISSING
                                                      : LAYER_BP_SCARRED;
                return true;
            }
            if (name == "BP_APPEARANCE_MODIFIER_RANGE") {
                std::string type_token;
                int32_t low, high;
                if (!arg(type_token))
                    return true;
                const int32_t type = appearance_modifier_type_from_token(type_token, true);
                // Both bounds must be read before anything is pushed, because the three lists are
                // parallel and a short tag would otherwise leave them with different lengths.
                if (type >= 0 && number(low) && number(high)) {
                    s.bp->modifier_types.push_back(int16_t(type));
                    s.bp->modifier_min.push_back(low);
                    s.bp->modifier_max.push_back(high);
                }
                return true;
            }
        }
        if (s.tissue) {
            int32_t v;
            if (name == "TISSUE_NOT_SHAPED") {
                s.tissue->flags |= 1;
                return true;
            }
            if (name == "TISSUE_MIN_LENGTH" || name == "TISSUE_MAX_LENGTH" || name == "TISSUE_MIN_DENSITY" ||
                name == "TISSUE_MAX_DENSITY") {
                // The chain of conditions yields a reference to the chosen field, so the single
                // assignment at its end writes straight into the condition.
                if (number(v))
                    (name == "TISSUE_MIN_LENGTH"    ? s.tissue->min_length
                     : name == "TISSUE_MAX_LENGTH"  ? s.tissue->max_length
                     : name == "TISSUE_MIN_DENSITY" ? s.tissue->min_density
                                                    : s.tissue->max_density) = v;
                return true;
            }
            if (name == "TISSUE_MAY_HAVE_SHAPING") {
                std::vector<int16_t> shapings;
                for (const std::string &token : rest()) {
                    tissue_layer_shapings_from_token(shapings, token, true, "");
                    s.tissue->shapings.insert(s.tissue->shapings.end(), shapings.begin(), shapings.end());
                }
                return true;
            }
            if (name == "TISSUE_MAY_HAVE_COLOR") {
                add_colors(s.tissue->colors);
                return true;
            }
            if (name == "TISSUE_SWAP") {
                tissue_swap(*s.tissue);
                return true;
            }
        }
        if (s.item) {
            int32_t a, b;
            if (name == "ITEM_QUALITY") {
                // A single quality is stored as a range of one value, clamped to 0 through 5:
                // ITEM_QUALITY:3 gives 3 to 3, and 7 gives 5 to 5.
                if (number(a))
                    s.item->min_quality = s.item->max_quality = std::clamp(a, 0, 5);
                return true;
            }
            if (name == "ITEM_QUALITY_RANGE") {
                // Both numbers are read before either bound changes, so a tag with one number
                // leaves the old range whole.
                if (number(a) && number(b)) {
                    s.item->min_quality = std::clamp(a, 0, 5);
                    s.item->max_quality = std::clamp(b, 0, 5);
                }
                return true;
            }
            if (name == "ITEM_DAMAGE") {
                // Wear works like quality but runs from 0 to 3.
                if (number(a))
                    s.item->min_wear = s.item->max_wear = std::clamp(a, 0, 3);
                return true;
            }
        }
        return false;
    }

    // Stores conditions and drawing choices on the open layer. A false return lets handle go on to
    // the palette and set tags, which is how a further LAYER is reached while a layer is open.
    bool layer_tag(const std::string &name)
    {
        creature_layerst &layer = *s.layer;
        int32_t v;
        if (name == "USE_STANDARD_PALETTE_FROM_ITEM") {
            layer.flags |= LAYER_ITEM_PALETTE;
        } else if (name == "USE_PALETTE") {
            std::string palette;
            int32_t row;
            if (!arg(palette) || !number(row) || !s.layer_set)
                return true;
            // The palette must have been declared in this set before the layer uses it. The first
            // one with the token is taken and its position stored next to the row; an unknown
            // token adds nothing and gives no message.
            const auto &list = s.layer_set->palettes;
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i]->token == palette) {
                    layer.palette_positions.push_back(int32_t(i));
                    layer.palette_rows.push_back(row);
                    break;
                }
        } else if (name == "CONDITION_BP") {
            if (layer_bp_conditionst *c = select_bp_condition()) {
                layer.bp_conditions.push_back(c);
                s.bp = c;
            }
        } else if (name == "CONDITION_TISSUE_LAYER") {
            tissue_condition(layer);
        } else if (name == "CONDITION_RANDOM_PART_INDEX") {
            std::string part;
            int32_t index, count;
            // All three arguments must be present, so the parallel lists stay the same length.
            // Index and count are raised to at least 1, so 0:0 is stored as 1 and 1.
            if (arg(part) && number(index) && number(count)) {
                layer.random_part_names.push_back(part);
                layer.random_part_indexes.push_back(std::max(index, 1));
                layer.random_part_counts.push_back(std::max(count, 1));
            }
        } else if (name == "CONDITION_SYN_CLASS") {
            std::string cls;
            if (arg(cls))
                layer.syndrome_classes.push_back(cls);
        } else if (name == "CONDITION_GHOST") {
            layer.flags |= LAYER_GHOST;
        } else if (name == "CONDITION_CHILD") {
            layer.flags |= LAYER_CHILD;
        } else if (name == "CONDITION_NOT_CHILD") {
            layer.flags |= LAYER_NOT_CHILD;
        } else if (name == "CONDITION_CASTE") {
            // Tokens are turned into caste indexes of the open creature. One that matches no caste
            // is passed over, and a repeated one is stored once.
            for (const std::string &token : rest()) {
                if (!s.creature)
                    continue;
                for (size_t c = 0; c < s.creature->caste.size(); ++c)
                    if (s.creature->caste[c] && s.creature->caste[c]->token == token) {
                        insert_unique_sorted(layer.castes, int32_t(c));
                        break;
                    }
            }
        } else if (name == "CONDITION_BODY_SIZE_MIN") {
            // Stored as a tenth of the written size by whole-number division, so 75 becomes 7.
            // Negative values are ignored.
            if (number(v) && v >= 0)
                layer.min_body_size = v / 10;
        } else if (name == "CONDITION_HAUL_COUNT_MIN" || name == "CONDITION_HAUL_COUNT_MAX") {
            if (number(v) && v >= 0)
                (name == "CONDITION_HAUL_COUNT_MIN" ? layer.min_haul_count : layer.max_haul_count) = v;
        } else if (name == "CONDITION_PROFESSION_CATEGORY") {
            for (const std::string &word : rest())
                insert_unique_sorted(layer.profession_categories, profession_from_token(word, false));
        } else if (name == "CONDITION_ITEM_WORN" || name == "SHUT_OFF_IF_ITEM_PRESENT") {
            // Both tags have the same form and differ just in the list that receives the
            // condition.
            item_condition(layer, name == "CONDITION_ITEM_WORN" ? layer.worn_items : layer.shut_off_items);
        } else if (name == "CONDITION_DYE") {
            add_colors(layer.dyes);
        } else if (name == "CONDITION_MATERIAL_TYPE") {
            // Made on first need and shared with CONDITION_MATERIAL_FLAG, so types and flags given
            // for one layer gather in one object whichever tag comes first.
            if (!layer.material)
                layer.material = new layer_material_conditionst();
            material_type(*layer.material);
        } else if (name == "CONDITION_NOT_DYED") {
            // -1 stands for undyed among the colour indexes. add_colors adds no negative index, so
            // the two cannot clash, and CONDITION_DYE and this tag can be combined in one layer.
            insert_unique_sorted(layer.dyes, int32_t(-1));
        } else if (name == "CONDITION_MATERIAL_FLAG") {
            if (!layer.material)
                layer.material = new layer_material_conditionst();
            for (const std::string &word : rest())
                material_flag(*layer.material, word);
        } else {
            return false;
        }
        return true;
    }

    // Finds the body parts with select_parts, then looks in each for layers of the named tissue.
    // Each match is kept as a caste, part and layer triple at the same position of three lists.
    void tissue_condition(creature_layerst &layer)
    {
        std::string kind, value, tissue;
        if (!arg(kind) || !arg(value) || !arg(tissue))
            return;
        std::vector<int32_t> castes;
        std::vector<int16_t> parts;
        if (!select_parts(kind, value, castes, parts)) {
            errorlog_write_string("CONDITION_TISSUE_LAYER failed: " + kind + ":" + value + ":" + tissue);
            return;
        }
        auto c = std::make_unique<layer_tissue_conditionst>();
        for (size_t i = 0; i < castes.size(); ++i) {
            // These indexes need no check, as select_parts returns just pairs that it has itself
            // read from this creature.
            const caste_body_partst *part = s.creature->caste[size_t(castes[i])]->body_info.body_parts[size_t(parts[i])];
            for (size_t t = part->layers.size(); t-- > 0;)
                if (part->layers[t]->tissue_id == tissue) {
                    c->castes.push_back(castes[i]);
                    c->body_parts.push_back(parts[i]);
                    c->tissue_layers.push_back(int16_t(t));
                }
        }
        // Parts without the tissue add no condition, and c is freed here.
        if (c->castes.empty())
            return;
        s.tissue = c.get();
        layer.tissue_conditions.push_back(c.release());
    }

    // Colour descriptor words, each found one inserted once in order.
    void add_colors(std::vector<int32_t> &colors)
    {
        // A word that is no known colour is passed over without a message, and the other words of
        // the tag still count.
        for (const std::string &token : rest()) {
            const int32_t color = world.raws.descriptors.find_color(token);
            if (color >= 0)
                insert_unique_sorted(colors, color);
        }
    }

    // [TISSUE_SWAP:IF_MIN_CURLY:threshold:page:x:y] or with LARGE_IMAGE and a block.
    void tissue_swap(layer_tissue_conditionst &tissue)
    {
        std::string kind, page, third, fourth;
        int32_t threshold;
        // The arguments are read from left to right and the chain stops at the first failure, so a
        // kind other than IF_MIN_CURLY leaves the tag without effect.
        if (!arg(kind) || kind != "IF_MIN_CURLY" || !number(threshold) || !arg(page) || !arg(third) ||
            !arg(fourth))
            return;
        // Checked before the allocation, so an unknown page adds no swap at all, unlike a layer,
        // which is kept without its tile.
        if (!find_tile_page(store, page)) {
            errorlog_write_string("Tile page token not recognized: " + page);
            return;
        }
        auto *swap = new tissue_swapst();
        swap->threshold = threshold;
        tissue.swaps.push_back(swap);
        read_tile(swap->tile, page, third, fourth);
    }

    void material_type(layer_material_conditionst &m)
    {
        // The number of words depends on the first. A standalone material takes one, CREATURE_MAT
        // and PLANT_MAT take three, and the rest take two. Words not read stay empty when passed
        // on to the parser.
        std::string words[3];
        if (!arg(words[0]))
            return;
        if (!is_standalone_material_token(words[0]) && !arg(words[1]))
            return;
        if ((words[0] == "CREATURE_MAT" || words[0] == "PLANT_MAT") && !arg(words[2]))
            return;
        int16_t type = -1;
        int32_t index = -1;
        parse_material_reference(type, index, -1, words[0], words[1], words[2], "CONDITION_MATERIAL_TYPE");
        // The type stays negative when the parser sets none, and then neither list grows; type and
        // index must stay in step.
        if (type < 0)
            return;
        m.mat_types.push_back(type);
        m.mat_indexes.push_back(index);
    }

    // The definitions of the item type that subtype words name, with the
    // word the messages call them by; null for the types whose words are not
    // looked up.
    static const std::vector<itemdefst *> *subtype_list(int32_t type, const char *&kind)
    {
        // kind is written just for the types listed below, so the caller must give it a value
        // first. The pointer leads into the world's own list, not to a copy.
        itemdef_handlerst &defs = world.raws.itemdefs;
        switch (type) {
        case ITEM_TYPE_WEAPON: kind = "weapon"; return &defs.weapons;
        case ITEM_TYPE_ARMOR: kind = "armor"; return &defs.armor;
        case ITEM_TYPE_SHOES: kind = "shoes"; return &defs.shoes;
        case ITEM_TYPE_SHIELD: kind = "shield"; return &defs.shields;
        case ITEM_TYPE_HELM: kind = "helm"; return &defs.helms;
        case ITEM_TYPE_GLOVES: kind = "gloves"; return &defs.gloves;
        case ITEM_TYPE_PANTS: kind = "pants"; return &defs.pants;
        case ITEM_TYPE_TOOL: kind = "tool"; return &defs.tools;
        default: return nullptr;
        }
    }

    // Reads a selector, its value if it needs one, an item type and then subtype words or ANY. The
    // condition reaches the list only if some subtype or ANY was given and, for body part
    // selectors, some part matched.
    void item_condition(creature_layerst &layer, std::vector<layer_item_conditionst *> &list)
    {
        std::string selector, value, type_word;
        if (!arg(selector))
            return;
        // The three held selectors name no body part, so no value word follows them: WIELD is
        // followed directly by the item type, while BY_TOKEN is followed by a part token and then
        // the type.
        uint32_t held = selector == "WIELD"        ? uint32_t(LAYER_ITEM_WIELD)
                        : selector == "ANY_HELD"   ? uint32_t(LAYER_ITEM_ANY_HELD)
                        : selector == "ANY_HAULED" ? uint32_t(LAYER_ITEM_ANY_HAULED)
                                                   : 0u;
        if (!held && !arg(value))
            return;
        if (!arg(type_word))
            return;
        // STONE is accepted as another word for boulders; a value from the token table, if it has
        // one for the word, takes precedence.
        int32_t type = type_word == "STONE" ? int32_t(ITEM_TYPE_BOULDER) : -1;
        if (auto value = item_type_tokens.get_value(type_word))
            type = *value;
        if (type < 0)
            errorlog_write_string("Unrecognized item type in CONDITION_ITEM_WORN: " + type_word);
        const char *kind = "";
        const std::vector<itemdefst *> *defs = subtype_list(type, kind);
        std::vector<int32_t> subtypes;
        bool any = false, old_pick = false;
        // ANY ends the reading, so words after it are neither looked up nor reported.
        for (std::string word; arg(word);) {
            if (word == "ANY") {
                any = true;
                break;
            }
            // Item types without a definition list cannot be narrowed by subtype. Their words are
            // skipped silently, so such a tag needs ANY to produce a condition.
            if (!defs)
                continue;
            const auto found = std::find_if(defs->begin(), defs->end(),
                                            [&](const itemdefst *d) { return d && d->token == word; });
            if (found != defs->end()) {
                // The definition's id is stored, not its position in the list.
                insert_unique_sorted(subtypes, int32_t((*found)->id));
            } else if (type == ITEM_TYPE_WEAPON && word == "ITEM_WEAPON_PICK_GREAT" &&
                       world.definitions_version < 3510) {
                // With definitions older than 3510 this missing weapon gives no message, here or
                // below. It does not count as found, so a tag naming nothing else still ends in
                // the flag.
                old_pick = true;
            } else {
                errorlog_write_string(std::string("Unrecognized ") + kind + " type in CONDITION_ITEM_WORN: " + word);
            }
        }
        if (!any && subtypes.empty()) {
            // Without this flag the layer would simply lack the condition and could be drawn as if
            // the tag had not been written.
            layer.flags |= LAYER_NEVER_DRAWN;
            if (!old_pick)
                errorlog_write_string("No items found in CONDITION_ITEM_WORN:  " + line);
            return;
        }
        auto c = std::make_unique<layer_item_conditionst>();
        if (held) {
            // A held item belongs to no body part, so a single pair of -1 fills the two lists and
            // the held flag carries the meaning.
            c->castes.push_back(-1);
            c->body_parts.push_back(-1);
            c->flags = held;
        } else {
            // The result can be ignored because an unknown selector leaves the lists empty, and
            // the next test catches that along with a selector that matched no part.
            select_parts(selector, value, c->castes, c->body_parts);
            if (c->castes.empty()) {
                errorlog_write_string("Body part not found in caste(s): " + selector + ":" + value);
                return;
            }
        }
        c->item_type = int16_t(type);
        // An empty list can get this far just through ANY, so emptiness here means that no subtype
        // was singled out.
        c->subtypes = std::move(subtypes);
        s.item = c.get();
        list.push_back(c.release());
    }

    static void material_flag(layer_material_conditionst &m, const std::string &word)
    {
        for (const material_flag_wordst &f : MATERIAL_FLAG_WORDS)
            if (word == f.word) {
                // HAS_EDGE, listed as word 3 and bit 12, sets 1 << 12 = 4096 in flags3. Bits from
                // several words or tags gather in the same field.
                uint32_t &flags = f.word_number == 1 ? m.flags1 : f.word_number == 2 ? m.flags2 : m.flags3;
                // The shifted 1 is unsigned because the table goes up to bit 31, the sign bit of a
                // signed 32-bit value.
                flags |= uint32_t(1) << f.bit;
                return;
            }
        errorlog_write_string("Unrecognized condition material flag: " + word);
    }
};

}  // namespace

// Runs one tag against the state left by earlier tags, so the caller must pass the same state
// object for the tags that belong together. line is used just for the text of an error message;
// the arguments come from arg.
bool read_creature_layer_tag(layer_read_statest &state, graphics_storest &store,
                             const std::filesystem::path &folder, const std::string &name,
                             const layer_arg_readert &arg, const std::string &line)
{
    layer_readerst reader(state, store, folder, arg, line);
    return reader.handle(name);
}
