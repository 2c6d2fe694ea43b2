// Item, material and statue tiles of the graphics files: each tag stores
// texture indexes into the definition it names, through a tile reference of
// page token, column and row; a tile outside its page stores nothing and,
// for the subtype and material tags, names no definition at all.
#include "defs/graphics/item_graphics_reader.h"

#include <algorithm>
#include <vector>

#include "core/errorlog.h"
#include "core/text_helpers.h"
#include "defs/converters/item_type_converters.h"
#include "defs/converters/material_converters.h"
#include "defs/converters/material_reference.h"
#include "defs/creature_raw.h"
#include "defs/graphics/def_lookup.h"
#include "defs/graphics/graphics_store.h"
#include "defs/graphics/item_graphics.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "world/material_reference.h"
#include "world/world.h"

// Turns a position into the address of its slot inside this object, so a caller can write through
// it. The pointer is good only as long as the object lives and stays in place.
int32_t *trap_position_texturesst::field(int32_t position)
{
    if (position == 1)
        return &weapon_trap;
    // Subtracting the first position of each range gives the level's row: position 5 is
    // upright[3][0], the top of level 4, and position 15 below is upright[3][1], its bottom.
    if (position >= 2 && position <= 11)
        return &upright[position - 2][0];
    if (position >= 12 && position <= 21)
        return &upright[position - 12][1];
    return nullptr;
}

// The const_cast only lets reading share the mapping of field(); nothing is written here. A
// position without a slot reads as 0, the same as a slot that has no tile.
int32_t trap_position_texturesst::at(int32_t position) const
{
    const int32_t *field = const_cast<trap_position_texturesst *>(this)->field(position);
    return field ? *field : 0;
}

namespace {

// The number n of "..._nT" or "..._nB" (1 to 10) after `prefix`, as a trap
// position (2 to 21); 0 when the name is not one of them.
int32_t upright_position(const std::string &name, const std::string &prefix)
{
    // At least two characters must follow the prefix, a digit and the piece letter, so back() and
    // the shortened substr below have something to work on.
    if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const std::string rest = name.substr(prefix.size());
    const char piece = rest.back();
    const std::string digits = rest.substr(0, rest.size() - 1);
    // Only plain digits without a leading zero reach string_to_int, at most two of them, so "03T"
    // and "100T" are refused here.
    if ((piece != 'T' && piece != 'B') || digits.empty() || digits.size() > 2 || digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const int32_t level = string_to_int(digits);
    // Two digits can still spell 11 to 99, which have no row in the upright array.
    if (level < 1 || level > 10)
        return 0;
    // This is the inverse of the ranges in field(): "3T" gives 4 and "3B" gives 14, which lead to
    // upright[2][0] and upright[2][1]; "10B" gives 21, the last position.
    return piece == 'T' ? 1 + level : 11 + level;
}

// The trap position a weapon or trap component tile name sets, 0 for none.
int32_t trap_position(const std::string &name, const std::string &kind)
{
    if (name == kind + "_GRAPHICS_WEAPON_TRAP")
        return 1;
    return upright_position(name, kind + "_GRAPHICS_UPRIGHT_");
}

// Pairs a full tag name with the element of a weapon's `textures` that it sets.
struct weapon_namest {
    const char *name;
    int32_t field;
};
// The rows carry their index as a value, so their order is free. Names are compared whole, and so
// the WOOD row does not catch the WOOD_GROWN tag.
constexpr weapon_namest WEAPON_NAMES[] = {
    {"WEAPON_GRAPHICS_DEFAULT", WEAPON_TEXTURE_DEFAULT},
    {"WEAPON_GRAPHICS_MATERIAL", WEAPON_TEXTURE_MATERIAL},
    {"WEAPON_GRAPHICS_SPECIAL_MAT", WEAPON_TEXTURE_SPECIAL_MAT},
    {"WEAPON_GRAPHICS_ARTIFACT", WEAPON_TEXTURE_ARTIFACT},
    {"WEAPON_GRAPHICS_STONE", WEAPON_TEXTURE_STONE},
    {"WEAPON_GRAPHICS_WOOD", WEAPON_TEXTURE_WOOD},
    {"WEAPON_GRAPHICS_WOOD_GROWN", WEAPON_TEXTURE_WOOD_GROWN},
};

// The order must follow item_material_class: the position of a word is used directly as the row of
// a tool's pictures and variants and, plus one, as the element of a toy's textures.
const char *const CLASS_WORDS[ITEM_CLASS_COUNT] = {"WOOD", "STONE", "METAL", "GLASS"};

// Indexed by tool_container_top; a name out of place would put its tiles into the list of another
// kind of content.
const char *const CONTAINER_TOP_NAMES[TOOL_TOP_COUNT] = {
    "TOOL_GRAPHICS_CONTAINER_TOP_PLANT", "TOOL_GRAPHICS_CONTAINER_TOP_PLANT_SUBTERRANEAN",
    "TOOL_GRAPHICS_CONTAINER_TOP_MEAL",  "TOOL_GRAPHICS_CONTAINER_TOP_CHEESE",
    "TOOL_GRAPHICS_CONTAINER_TOP_MEAT",  "TOOL_GRAPHICS_CONTAINER_TOP_FISH",
    "TOOL_GRAPHICS_CONTAINER_TOP_BAG",
};

// Reads one tag. Whatever must last from one tag to the next, above all the open context that
// later tags write into, is kept in the caller's state object and not here.
class item_graphics_readerst {
public:
    item_graphics_readerst(item_graphics_read_statest &state, graphics_storest &store, const layer_arg_readert &arg)
        : s(state), store(store), arg(arg)
    {
    }

    // Each step tries its own group of names. A tag whose name is known counts as taken even when
    // its words or its tile are no good, so not_taken means only that the name has no meaning in
    // this step and context.
    item_graphics_result handle(item_graphics_step step, const std::string &name)
    {
        switch (step) {
        case item_graphics_step::before_pages: return before_pages(name);
        case item_graphics_step::item_subtypes: return item_subtypes(name);
        // The open tool is tested first because tool_name dereferences it at once; without a tool
        // these names are left untaken.
        case item_graphics_step::tool_names:
            return s.tool && tool_name(name) ? item_graphics_result::taken : item_graphics_result::not_taken;
        }
        return item_graphics_result::not_taken;
    }

private:
    // Holds the open context as pointers into the definitions. The opening tags set them, and the
    // DEFAULT, ADJ, trap, missile, weapon and tool tags store their tiles through them.
    item_graphics_read_statest &s;
    graphics_storest &store;
    const layer_arg_readert &arg;

    static constexpr item_graphics_result TAKEN = item_graphics_result::taken;
    static constexpr item_graphics_result OPENED = item_graphics_result::opened;

    bool number(int32_t &out) { return read_decimal_arg(arg, out); }

    // page:column:row, all present.
    bool tile_words(std::string &page, int32_t &column, int32_t &row)
    {
        // The words are read strictly in this order and reading stops at the first that fails. The
        // numbers may then be unset, so callers must leave on false before they use them.
        return arg(page) && number(column) && number(row);
    }

    // The texture of the tile, 0 when it names none (an unknown page is
    // reported by the tile reference).
    int32_t tile(const std::string &page, int32_t column, int32_t row)
    {
        // The first reference to a page also loads its image, so callers that look up a definition
        // first spare the loading when the name is unknown.
        return resolve_tile(store, page, column, row).texture();
    }

    // [NAME:page:column:row] into `field`.
    void single(int32_t &field)
    {
        std::string page;
        int32_t column, row;
        if (!tile_words(page, column, row))
            return;
        // A tile that resolves to 0 leaves the field as it was, so a bad reference never wipes a
        // picture given earlier, while a later good one replaces it.
        if (const int32_t t = tile(page, column, row))
            field = t;
    }

    item_graphics_result before_pages(const std::string &name)
    {
        if (name == "SHAPE_GRAPHICS_LARGE_GEM" || name == "SHAPE_GRAPHICS_SMALL_GEM") {
            gem_shape(name == "SHAPE_GRAPHICS_LARGE_GEM");
            return TAKEN;
        }
        // Reported as opened whatever comes of it, because statue_item closes the contexts before
        // it reads a word, and so the state has changed even when the type is unknown.
        if (name == "STATUE_ITEM_GRAPHICS") {
            statue_item();
            return OPENED;
        }
        if (name == "STATUE_CREATURE_GRAPHICS" || name == "STATUE_CREATURE_CASTE_GRAPHICS")
            return statue_creature(name == "STATUE_CREATURE_CASTE_GRAPHICS") ? OPENED : TAKEN;
        if (name == "STATUE_SHAPE_GRAPHICS")
            return statue_shape() ? OPENED : TAKEN;
        // The tag has no target of its own and goes to the statue context that is open. The caste
        // must be asked before the creature: the caste tag sets both pointers, and the other order
        // would store the caste's tiles in the creature.
        if (name == "DEFAULT") {
            // Testing the top pointer is enough, since statue_item sets top and bottom together.
            if (s.statue_item_top) {
                statue_default(*s.statue_item_top, *s.statue_item_bottom);
                return TAKEN;
            }
            if (s.statue_caste) {
                statue_default(s.statue_caste->statue_top_texture, s.statue_caste->statue_bottom_texture);
                return TAKEN;
            }
            if (s.statue_creature) {
                statue_default(s.statue_creature->statue_top_texture, s.statue_creature->statue_bottom_texture);
                return TAKEN;
            }
            if (s.statue_shape) {
                // Element 0 is the top and 1 the bottom. The list grows to two when shorter and is
                // never cut, and it must grow before the references are taken, because a resize
                // can move the elements.
                s.statue_shape->statue_textures.resize(std::max<size_t>(2, s.statue_shape->statue_textures.size()));
                statue_default(s.statue_shape->statue_textures[0], s.statue_shape->statue_textures[1]);
                return TAKEN;
            }
            return item_graphics_result::not_taken;
        }
        // Outside a statue shape the name is left untaken.
        if (name == "ADJ" && s.statue_shape) {
            statue_adjective(*s.statue_shape);
            return TAKEN;
        }
        // `context` is handed to the material parser and `what` completes the error text of
        // material_tile. The name is passed on as well, since it decides there which texture of
        // the material is set.
        static const struct {
            const char *name, *context, *what;
        } MATERIAL_TAGS[] = {
            {"CHEESE_GRAPHICS", "cheese graphics", "cheese"},
            {"CHEESE_GRAPHICS_ALT", "cheese graphics", "cheese"},
            {"BOULDER_GRAPHICS", "boulder graphics", "boulder"},
            {"ROUGH_GEM_GRAPHICS", "rough gem graphics", "rough gem"},
            {"BARS_GRAPHICS", "bar graphics", "bar"},
            {"WOOD_GRAPHICS", "wood graphics", "wood"},
        };
        for (const auto &tag : MATERIAL_TAGS)
            if (name == tag.name) {
                material_tile(name, tag.context, tag.what);
                return TAKEN;
            }
        return item_graphics_result::not_taken;
    }

    // [SHAPE_GRAPHICS_LARGE_GEM:shape:page:column:row]: cut 0; the small gem
    // serves every other cut (1 to 4).
    void gem_shape(bool large)
    {
        std::string shape_token, page;
        int32_t column, row;
        if (!arg(shape_token) || !tile_words(page, column, row))
            return;
        // The shape is looked up before the tile, so an unknown shape is reported even when the
        // tile is bad too.
        descriptor_shape_rawst *shape = find_shape(shape_token);
        if (!shape) {
            errorlog_write_string("Unknown gem shape token: " + shape_token);
            return;
        }
        const int32_t t = tile(page, column, row);
        if (!t)
            return;
        // Room for the cuts 0 to 4. Tiles already there stay, so the large and the small tag can
        // come in either order.
        if (shape->gem_textures.size() < 5)
            shape->gem_textures.resize(5, 0);
        if (large) {
            shape->gem_textures[0] = t;
        } else {
            shape->small_gem_graphic = t;
            // begin() + 5 is the excluded end of the fill and exists because of the resize above;
            // element 0 stays with the large gem.
            std::fill(shape->gem_textures.begin() + 1, shape->gem_textures.begin() + 5, t);
        }
    }

    // The shapes are searched first to last.
    static descriptor_shape_rawst *find_shape(const std::string &token, int32_t *number = nullptr)
    {
        // Null entries are skipped. On success `number` receives the position in this list, which
        // tool_shape stores as the shape's number; when nothing is found it is left untouched.
        const std::vector<descriptor_shape_rawst *> &shapes = world.raws.descriptors.shapes;
        for (size_t k = 0; k < shapes.size(); ++k)
            if (shapes[k] && shapes[k]->token == token) {
                if (number)
                    *number = int32_t(k);
                return shapes[k];
            }
        return nullptr;
    }

    // [STATUE_ITEM_GRAPHICS:item type(:subtype)]: every context closes first.
    void statue_item()
    {
        // Closing comes before the first word is read, so after a failed tag the DEFAULT lines
        // that follow do not land on the statue opened before it.
        s.close();
        std::string type_word;
        if (!arg(type_word))
            return;
        const int32_t type = item_type_from_token(type_word, "STATUE_ITEM_GRAPHICS");
        // The type becomes an index into the two per-type arrays below, so an unknown type
        // (negative) or one past their range must stop here.
        if (type < 0 || type >= ITEMDEF_SPRITE_ITEM_TYPES)
            return;
        itemdef_handlerst &defs = world.raws.itemdefs;
        std::string subtype_word;
        // The subtype word is asked for only when the type has definitions. If it is absent the
        // tag means the type as a whole and falls through to the per-type arrays.
        if (itemdef_type_of_item_type(int16_t(type)) != ITEMDEF_TYPE_NONE && arg(subtype_word)) {
            itemdefst *def = nullptr;
            // Searched from the end, so of two definitions with the same token the later one gets
            // the statue.
            for (auto it = defs.all.rbegin(); it != defs.all.rend() && !def; ++it)
                if (*it && (*it)->token == subtype_word)
                    def = *it;
            if (!def) {
                errorlog_write_string("STATUE_ITEM_GRAPHICS: Unknown item subtype token: " + type_word + ":" +
                                      subtype_word);
                return;
            }
            // Only addresses are kept; the tiles arrive with a later DEFAULT tag, which writes
            // through them into the definition.
            s.statue_item_top = &def->statue_top_texture;
            s.statue_item_bottom = &def->statue_bottom_texture;
            return;
        }
        s.statue_item_top = &defs.statue_item_top_textures[type];
        s.statue_item_bottom = &defs.statue_item_bottom_textures[type];
    }

    // There is no early exit, so the last creature with the token wins, while find_shape returns
    // the first of its matches.
    static creature_rawst *find_creature(const std::string &token)
    {
        creature_rawst *found = nullptr;
        for (creature_rawst *creature : world.raws.creatures.creatures)
            if (creature && creature->token == token)
                found = creature;
        return found;
    }

    // [STATUE_CREATURE_GRAPHICS:creature] and
    // [STATUE_CREATURE_CASTE_GRAPHICS:creature:caste]; true when opened.
    bool statue_creature(bool with_caste)
    {
        std::string token, caste_token;
        // The caste word is read only for the caste tag, and both words must be there before
        // anything is looked up or changed.
        if (!arg(token) || (with_caste && !arg(caste_token)))
            return false;
        creature_rawst *creature = find_creature(token);
        if (!creature) {
            errorlog_write_string("Unknown statue creature token: " + token);
            return false;
        }
        caste_rawst *caste = nullptr;
        if (with_caste) {
            for (caste_rawst *c : creature->caste)
                if (c && c->token == caste_token) {
                    caste = c;
                    break;
                }
            if (!caste) {
                errorlog_write_string("Unknown statue creature caste token: " + token + ":" + caste_token);
                return false;
            }
        }
        // The old contexts end only once the names are found, and before the new pointers are set.
        // For the plain creature tag the caste is stored as null, which sends DEFAULT to the
        // creature itself.
        s.close();
        s.statue_creature = creature;
        s.statue_caste = caste;
        return true;
    }

    bool statue_shape()
    {
        std::string token;
        if (!arg(token))
            return false;
        descriptor_shape_rawst *shape = find_shape(token);
        if (!shape) {
            errorlog_write_string("Unknown statue shape token: " + token);
            return false;
        }
        // From here DEFAULT fills the shape's general pair and ADJ the pair of one of its
        // adjectives.
        s.close();
        s.statue_shape = shape;
        return true;
    }

    // page:column:row:third:fourth: the first tile at (column, row), the
    // second at (column, fourth), each stored when inside the page. The
    // third number must be there; what it meant is not kept.
    bool statue_tiles(std::string &page, int32_t &column, int32_t &row, int32_t &fourth)
    {
        int32_t third;
        return tile_words(page, column, row) && number(third) && number(fourth);
    }

    void store_statue(const std::string &page, int32_t column, int32_t row, int32_t fourth, int32_t &top,
                      int32_t &bottom)
    {
        // Two tiles are resolved below and each would report an unknown page; asking once up front
        // writes a single error line for the tag.
        if (!find_tile_page(store, page)) {
            errorlog_write_string("Tile page token not recognized: " + page);
            return;
        }
        // The two pieces are stored independently, so one outside the page leaves its old value
        // while the other is set. On a page 4 columns wide, column 1 with row 2 and fourth 3 gives
        // tiles 2 * 4 + 1 = 9 and 3 * 4 + 1 = 13.
        if (const int32_t t = tile(page, column, row))
            top = t;
        if (const int32_t t = tile(page, column, fourth))
            bottom = t;
    }

    void statue_default(int32_t &top, int32_t &bottom)
    {
        std::string page;
        int32_t column, row, fourth;
        if (statue_tiles(page, column, row, fourth))
            store_statue(page, column, row, fourth, top, bottom);
    }

    // [ADJ:adjective:page:column:row:third:fourth]
    void statue_adjective(descriptor_shape_rawst &shape)
    {
        std::string adjective, page;
        int32_t column, row, fourth;
        if (!arg(adjective) || !statue_tiles(page, column, row, fourth))
            return;
        // Both lists run parallel to `adj`. When the length differs they are made anew with zeros,
        // which drops tiles stored earlier; when it matches, they are kept and filled tag by tag.
        if (shape.statue_adj_top_textures.size() != shape.adj.size()) {
            shape.statue_adj_top_textures.assign(shape.adj.size(), 0);
            shape.statue_adj_bottom_textures.assign(shape.adj.size(), 0);
        }
        const auto at = std::find(shape.adj.begin(), shape.adj.end(), adjective);
        if (at == shape.adj.end()) {
            errorlog_write_string("Statue shape adj not recognized: " + adjective + " in " + shape.token);
            return;
        }
        // One position serves the adjective and both texture lists, which the sizing above has
        // made as long as `adj`.
        const size_t p = size_t(at - shape.adj.begin());
        store_statue(page, column, row, fourth, shape.statue_adj_top_textures[p],
                     shape.statue_adj_bottom_textures[p]);
    }

    // [CHEESE_GRAPHICS:page:column:row:material ...] and its siblings.
    void material_tile(const std::string &name, const char *context, const char *what)
    {
        std::string page;
        int32_t column, row;
        if (!tile_words(page, column, row))
            return;
        // Words that are not read stay empty and go to the parser and into the error text as they
        // are.
        std::string words[3];
        if (!arg(words[0]))
            return;
        // The first word decides how many follow: none for a standalone material, two for the
        // three kinds named below, otherwise one. A missing word drops the tag without a message.
        if (!is_standalone_material_token(words[0]) && !arg(words[1]))
            return;
        if ((words[0] == "CREATURE_MAT" || words[0] == "PLANT_MAT" || words[0] == "GET_MATERIAL_FROM_REAGENT") &&
            !arg(words[2]))
            return;
        // The tile is resolved before the material, so a tag whose tile is outside its page ends
        // here and its material words are never checked.
        const int32_t t = tile(page, column, row);
        if (!t)
            return;
        int16_t type = -1;
        int32_t index = -1;
        parse_material_reference(type, index, -1, words[0], words[1], words[2], context);
        // An inorganic, creature or plant material the words did not find
        // keeps index -1, which would decode to the stand-in of its kind.
        const bool needs_index = type == MATERIAL_TYPE_INORGANIC ||
                                 (type >= MATERIAL_TYPE_CREATURE_FIRST && type < MATERIAL_TYPE_PLANT_FIRST + 200);
        // A type still at -1 means the words were not understood. Outside the inorganic, creature
        // and plant ranges an index of -1 is acceptable, because such a material is known by its
        // type alone.
        materialst *material =
            type >= 0 && (index >= 0 || !needs_index) ? decode_material(world, type, index) : nullptr;
        if (!material) {
            errorlog_write_string(std::string("Unknown ") + what + " graphics material: " + words[0] + " " +
                                  words[1] + " " + words[2]);
            return;
        }
        // The last branch takes whatever name is left, which is WOOD_GRAPHICS for the present
        // table. A tag added to MATERIAL_TAGS needs its own branch before it, or its tile would
        // end up in wood_texture.
        if (name == "CHEESE_GRAPHICS") material->cheese_texture = t;
        else if (name == "CHEESE_GRAPHICS_ALT") material->cheese_alt_texture = t;
        else if (name == "BOULDER_GRAPHICS") material->boulder_texture = t;
        else if (name == "ROUGH_GEM_GRAPHICS") material->rough_gem_texture = t;
        else if (name == "BARS_GRAPHICS") material->bar_texture = t;
        else material->wood_texture = t;
    }

    item_graphics_result item_subtypes(const std::string &name)
    {
        itemdef_handlerst &defs = world.raws.itemdefs;
        // Wearables differ only in the list searched and the field set. `list` is a pointer to
        // member applied to the definition store, and a row with `variant` searches the same list
        // as its plain sibling but sets the second picture.
        static const struct {
            const char *name, *what;
            std::vector<itemdefst *> itemdef_handlerst::*list;
            bool variant;
        } WEARABLES[] = {
            {"ARMOR_GRAPHICS", "armor", &itemdef_handlerst::armor, false},
            {"GLOVES_GRAPHICS", "gloves", &itemdef_handlerst::gloves, false},
            {"HELM_GRAPHICS", "helm", &itemdef_handlerst::helms, false},
            {"PANTS_GRAPHICS", "pants", &itemdef_handlerst::pants, false},
            {"SHOES_GRAPHICS", "shoes", &itemdef_handlerst::shoes, false},
            {"SHIELD_GRAPHICS", "shield", &itemdef_handlerst::shields, false},
            {"SHOES_GRAPHICS_METAL", "shoes", &itemdef_handlerst::shoes, true},
            {"SHIELD_GRAPHICS_WOODEN", "shield", &itemdef_handlerst::shields, true},
        };
        if (name == "FOOD_GRAPHICS") {
            // The call sets found_tile as a side effect, so it has to run before the test that
            // reads it.
            if (auto *def = subtype_tile<itemdef_foodst>(defs.food, "food"); def && found_tile)
                def->texture = found_tile;
            return TAKEN;
        }
        for (const auto &w : WEARABLES)
            if (name == w.name) {
                if (auto *def = subtype_tile<itemdef_wearablest>(defs.*w.list, w.what); def && found_tile)
                    (w.variant ? def->variant_texture : def->texture) = found_tile;
                return TAKEN;
            }
        if (name == "TOY_GRAPHICS") {
            toy();
            return TAKEN;
        }
        if (name == "TRAPCOMP_GRAPHICS") {
            // This tag both stores the component's picture and opens a context for its trap tags,
            // so the context changes only after tile and definition are found.
            auto *def = subtype_tile<itemdef_trapcompst>(defs.trapcomps, "trapcomp");
            if (!def || !found_tile)
                return TAKEN;
            def->texture = found_tile;
            s.close();
            s.trapcomp = def;
            return OPENED;
        }
        if (name == "AMMO_GRAPHICS")
            return open_context(s.ammo, defs.ammo, "ammo");
        if (name == "SIEGEAMMO_GRAPHICS")
            return open_context(s.siegeammo, defs.siegeammo, "siegeammo");
        if (name == "WEAPON_GRAPHICS")
            return open_context(s.weapon, defs.weapons, "weapon");
        if (name == "TOOL_GRAPHICS") {
            auto *def = subtype_tile<itemdef_toolst>(defs.tools, "tool");
            if (!def || !found_tile)
                return TAKEN;
            tool_texturesst &t = def->textures;
            t.item = found_tile;
            for (auto &pictures : t.pictures)
                for (int32_t &picture : pictures)
                    if (picture == 0)
                        picture = found_tile;
            s.close();
            s.tool = def;
            return OPENED;
        }
        // Opens an existing tool without touching its textures, so more tool tags can be added to
        // those it already has.
        if (name == "ADD_TOOL_GRAPHICS")
            return open_context(s.tool, defs.tools, "tool");
        // Any non-zero position lies in 1 to 21, for which field() returns an address, so it can
        // be dereferenced unchecked. Without an open component the tag is taken and stores
        // nothing.
        if (const int32_t p = trap_position(name, "TRAPCOMP")) {
            if (s.trapcomp)
                single(*s.trapcomp->trap_textures.field(p));
            return TAKEN;
        }
        if (const int32_t p = trap_position(name, "WEAPON")) {
            if (s.weapon)
                single(*s.weapon->trap_textures.field(p));
            return TAKEN;
        }
        for (const weapon_namest &w : WEAPON_NAMES)
            if (name == w.name) {
                if (s.weapon)
                    single(s.weapon->textures[w.field]);
                return TAKEN;
            }
        // A null field can mean a foreign name or a missile name with no matching context open;
        // the second test tells them apart, so that the latter is still taken.
        if (int32_t *field = missile_field(name); field || missile_name(name)) {
            if (field)
                single(*field);
            return TAKEN;
        }
        return item_graphics_result::not_taken;
    }

    // The tile of a subtype tag [NAME:page:column:row:token] in `found_tile`
    // and the definition it names; null (and no lookup) when the tile names
    // nothing.
    int32_t found_tile = 0;
    // Gives two results, the definition and found_tile. A non-null return means found_tile is
    // non-zero; it is reset at the start and after a failed lookup, so the tile of an earlier tag
    // cannot leak into this one.
    template <class T>
    T *subtype_tile(const std::vector<itemdefst *> &list, const char *what)
    {
        found_tile = 0;
        std::string page, token;
        int32_t column, row;
        if (!tile_words(page, column, row) || !arg(token))
            return nullptr;
        found_tile = tile(page, column, row);
        if (!found_tile)
            return nullptr;
        // The cast yields null for a definition of another class as well as for none at all, so
        // both end in the same message.
        T *def = dynamic_cast<T *>(find_def_by_token(list, token));
        if (!def) {
            errorlog_write_string(std::string("Unknown ") + what + " graphics " + what + " token: " + token);
            found_tile = 0;
        }
        return def;
    }

    // [TOY_GRAPHICS:page:column:row:toy:class]
    void toy()
    {
        std::string page, token, word;
        int32_t column, row;
        if (!tile_words(page, column, row) || !arg(token) || !arg(word))
            return;
        const int32_t t = tile(page, column, row);
        if (!t)
            return;
        auto *def = dynamic_cast<itemdef_toyst *>(find_def_by_token(world.raws.itemdefs.toys, token));
        if (!def) {
            errorlog_write_string("Unknown toy graphics toy token: " + token);
            return;
        }
        // Element 0 is the general picture and keeps the first good tile; the classes follow from
        // 1. If STONE comes first, its tile goes to elements 0 and 2, and a later METAL sets only
        // element 3. An unknown class word can still fill element 0.
        if (def->toy_textures[0] == 0)
            def->toy_textures[0] = t;
        for (int32_t c = 0; c < ITEM_CLASS_COUNT; ++c)
            if (word == CLASS_WORDS[c])
                def->toy_textures[1 + c] = t;
    }

    // [AMMO_GRAPHICS:token] and the other contexts named by token alone.
    template <class T>
    item_graphics_result open_context(T *&field, const std::vector<itemdefst *> &list, const char *what)
    {
        // `field` refers to one of the context pointers in the state, and its type T selects the
        // definition class that the token must name.
        std::string token;
        if (!arg(token))
            return TAKEN;
        T *def = dynamic_cast<T *>(find_def_by_token(list, token));
        if (!def) {
            // Definitions older than version 3510 had no great pick, while
            // their graphics sets already named it.
            if (std::string(what) == "weapon" && token == "ITEM_WEAPON_PICK_GREAT" &&
                world.definitions_version < 3510)
                return TAKEN;
            errorlog_write_string(std::string("Unknown ") + what + " graphics " +
                                  (std::string(what) == "tool" ? "tool" : "weapon") + " token: " + token);
            return TAKEN;
        }
        // Closing must come before the assignment, because `field` is itself one of the contexts
        // being closed.
        s.close();
        field = def;
        return OPENED;
    }

    // Compares against whole built names, so near misses are refused. HEAD exists only for siege
    // ammunition, which leaves ten names: four for ammo and six for siege ammo.
    static bool missile_name(const std::string &name)
    {
        for (const char *kind : {"AMMO_GRAPHICS_", "SIEGEAMMO_GRAPHICS_"})
            for (const char *way : {"STRAIGHT_", "DIAGONAL_"})
                for (const char *set : {"DEFAULT", "WOOD", "HEAD"})
                    if (name == std::string(kind) + way + set)
                        return std::string(kind) == "SIEGEAMMO_GRAPHICS_" || std::string(set) != "HEAD";
        return false;
    }

    // The north (straight) or north-west (diagonal) picture a missile name
    // sets in the open context; null without one.
    int32_t *missile_field(const std::string &name)
    {
        if (!missile_name(name))
            return nullptr;
        // The name has already passed missile_name, so looking at its beginning, middle and end is
        // enough to take it apart.
        const bool siege = name.compare(0, 5, "SIEGE") == 0;
        const int32_t direction = name.find("_STRAIGHT_") != std::string::npos ? MISSILE_NORTH : MISSILE_NORTH_WEST;
        const bool wood = name.size() >= 5 && name.compare(name.size() - 5, 5, "_WOOD") == 0;
        const bool head = name.size() >= 5 && name.compare(name.size() - 5, 5, "_HEAD") == 0;
        if (siege) {
            if (!s.siegeammo)
                return nullptr;
            // For example SIEGEAMMO_GRAPHICS_DIAGONAL_WOOD leads to body_textures[1][0], and
            // AMMO_GRAPHICS_STRAIGHT_DEFAULT to flight_textures[0][1] below.
            return head ? &s.siegeammo->head_textures[direction] : &s.siegeammo->body_textures[wood ? 1 : 0][direction];
        }
        return s.ammo ? &s.ammo->flight_textures[wood ? 1 : 0][direction] : nullptr;
    }

    // The element of a numbered tool tag: 1 to `count`, or ALL when allowed
    // (-1); -2 when the word chooses nothing.
    int32_t tool_element(int32_t count, bool all)
    {
        std::string word;
        if (!arg(word))
            return -2;
        if (word == "ALL")
            return all ? -1 : -2;
        const int32_t n = string_to_int(word);
        // Files count from 1 and arrays from 0: with a count of 7, "3" gives element 2, while "0"
        // and "8" give -2.
        return n >= 1 && n <= count ? n - 1 : -2;
    }

    // [NAME:n:page:column:row] into element n of `list` (every element for ALL).
    void tool_numbered(int32_t *list, int32_t count, bool all)
    {
        // The number is the tag's first word, so it must be read before the tile words.
        const int32_t element = tool_element(count, all);
        if (element == -2)
            return;
        std::string page;
        int32_t column, row;
        if (!tile_words(page, column, row))
            return;
        const int32_t t = tile(page, column, row);
        if (!t)
            return;
        // `list` must have room for `count` elements. ALL reaches only that one list, for a tool
        // the pictures of a single material class.
        if (element == -1)
            std::fill(list, list + count, t);
        else
            list[element] = t;
    }

    // Needs an open tool, which handle() checks. True means that the name is a tool tag, whether
    // or not a tile was stored.
    bool tool_name(const std::string &name)
    {
        tool_texturesst &t = s.tool->textures;
        static const struct {
            const char *name;
            int32_t tool_texturesst::*field;
        } SINGLES[] = {
            {"TOOL_GRAPHICS_HIVE_BLD", &tool_texturesst::hive},
            {"TOOL_GRAPHICS_HIVE_BLD_IN_USE", &tool_texturesst::hive_in_use},
            {"TOOL_GRAPHICS_HIVE_BLD_PRODUCTS", &tool_texturesst::hive_products},
        };
        for (const auto &single_name : SINGLES)
            if (name == single_name.name) {
                single(t.*single_name.field);
                return true;
            }
        // The three name lists here are indexed by tool_container_texture, tool_decoration_texture
        // and tool_stain_texture, so their order must follow those enums.
        static const char *const CONTAINERS[TOOL_CONTAINER_COUNT] = {
            "TOOL_GRAPHICS_CONTAINER_WOOD_LIQUID", "TOOL_GRAPHICS_CONTAINER_STONE_LIQUID",
            "TOOL_GRAPHICS_CONTAINER_METAL_LIQUID", "TOOL_GRAPHICS_CONTAINER_LIQUID",
            "TOOL_GRAPHICS_CONTAINER_WOOD_ITEM", "TOOL_GRAPHICS_CONTAINER_STONE_ITEM",
            "TOOL_GRAPHICS_CONTAINER_METAL_ITEM"};
        static const char *const DECORATIONS[TOOL_DECORATION_COUNT] = {
            "TOOL_GRAPHICS_SPIKES", "TOOL_GRAPHICS_RINGS", "TOOL_GRAPHICS_STUDS", "TOOL_GRAPHICS_ENGRAVING"};
        static const char *const STAINS[TOOL_STAIN_COUNT] = {"TOOL_GRAPHICS_BANDS", "TOOL_GRAPHICS_BLOOD",
                                                             "TOOL_GRAPHICS_VOMIT", "TOOL_GRAPHICS_WATER",
                                                             "TOOL_GRAPHICS_MUD"};
        for (int32_t k = 0; k < TOOL_CONTAINER_COUNT; ++k)
            if (name == CONTAINERS[k]) {
                single(t.container[k]);
                return true;
            }
        for (int32_t k = 0; k < TOOL_DECORATION_COUNT; ++k)
            if (name == DECORATIONS[k]) {
                single(t.decorations[k]);
                return true;
            }
        for (int32_t k = 0; k < TOOL_STAIN_COUNT; ++k)
            if (name == STAINS[k]) {
                single(t.stains[k]);
                return true;
            }
        for (int32_t k = 0; k < TOOL_TOP_COUNT; ++k)
            if (name == CONTAINER_TOP_NAMES[k]) {
                // These lists grow by one tile per tag instead of being overwritten. The local
                // starts at 0, so a tile that cannot be resolved adds no empty entry.
                int32_t top = 0;
                single(top);
                if (top)
                    t.container_tops[k].push_back(top);
                return true;
            }
        for (int32_t c = 0; c < ITEM_CLASS_COUNT; ++c) {
            // Both comparisons are with whole names, so the plain stem does not catch the variant
            // tag. TOOL_GRAPHICS_STONE with number 2 sets pictures[1][1]; only the plain tag
            // accepts ALL.
            const std::string stem = std::string("TOOL_GRAPHICS_") + CLASS_WORDS[c];
            if (name == stem) {
                tool_numbered(t.pictures[c], TOOL_PICTURES, true);
                return true;
            }
            if (name == stem + "_VARIANT") {
                tool_numbered(t.variants[c], TOOL_VARIANTS, false);
                return true;
            }
        }
        if (name == "TOOL_GRAPHICS_DAMAGE") {
            tool_numbered(t.damage, TOOL_DAMAGE_LEVELS, false);
            return true;
        }
        if (name == "TOOL_GRAPHICS_SHAPE") {
            tool_shape(t);
            return true;
        }
        return false;
    }

    // [TOOL_GRAPHICS_SHAPE:shape:page:column:row]
    void tool_shape(tool_texturesst &t)
    {
        std::string shape_token;
        if (!arg(shape_token))
            return;
        int32_t number = -1;
        if (!find_shape(shape_token, &number)) {
            errorlog_write_string("Shape token not recognized: " + shape_token);
            return;
        }
        std::string page;
        int32_t column, row;
        if (!tile_words(page, column, row))
            return;
        if (const int32_t texture = tile(page, column, row)) {
            // Number and texture are pushed together, and only for a good tile, which keeps the
            // two lists parallel. A shape named twice gets a second pair; the first is not
            // replaced.
            t.shape_numbers.push_back(number);
            t.shape_textures.push_back(texture);
        }
    }
};

} // namespace

item_graphics_result read_item_graphics_tag(item_graphics_read_statest &state, graphics_storest &store,
                                            item_graphics_step step, const std::string &name,
                                            const layer_arg_readert &arg)
{
    // A new reader for each tag starts with found_tile at 0 and holds only references, so the
    // contexts last between calls through `state` alone.
    item_graphics_readerst reader(state, store, arg);
    return reader.handle(step, name);
}
