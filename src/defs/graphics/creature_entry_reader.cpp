// The plain sprites of a creature's or caste's graphics record, read while the
// record is open: one tile or a block of at most 3 x 2 tiles per texture state,
// and per state with an entity link, a site link, a profession or a free name,
// the single small-creature and skeleton tiles, and the list icons of the
// interactions a caste can use.
#include <memory>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/text_helpers.h"
#include "defs/caste_body.h"
#include "defs/converters/creature_graphics_converters.h"
#include "defs/converters/profession_converters.h"
#include "defs/creature/can_do_interaction.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_raw.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/graphics/graphics_store.h"
#include "defs/graphics/layer_set_reader.h"

namespace {

// Where one entry's tiles go: both variants' cells and the tint flag.
struct sprite_slotst {
    // Index 0 takes the tile as loaded and index 1 its grey copy. The pointers lead into the open
    // record or one of its named entries, so a slot is filled at once and not kept.
    creature_sprite_cellst *cells[2];
    uint8_t *add_color;
};

// Works on a single entry: handle() picks the destination from the entry's first word, and the
// helpers below take the arguments and write the tiles into the open record.
class entry_readerst {
public:
    // Dereferences state.record, so the caller must have made sure that a record is open.
    entry_readerst(layer_read_statest &state, graphics_storest &store, const layer_arg_readert &arg)
        : s(state), store(store), arg(arg), record(*state.record)
    {
    }

    // The order of the tests matters. The icon and single-tile words draw their own arguments from
    // `arg`, so they have to be tried before rest() drains it; the multi-tile kinds after that
    // share the collected words. A name that fits several vocabularies goes to the first one
    // tested.
    creature_entry_result handle(const std::string &name)
    {
        if (name == "CDI_LIST_ICON") {
            usable_interaction_icon();
            return creature_entry_result::taken;
        }
        const int32_t small = creature_small_texture_from_token(name, false);
        if (small >= 0) {
            single(record.small_sprites[small]);
            return creature_entry_result::taken;
        }
        if (int32_t *field = single_field(name)) {
            single(*field);
            return creature_entry_result::taken;
        }
        std::vector<std::string> words = rest();
        const int32_t state = creature_texture_from_token(name, false);
        if (state >= 0) {
            // The entry's name is itself the texture state here, so no state argument is expected
            // and the index is fixed before sprite() runs.
            sprite(words, false, [&] {
                return sprite_slotst{{&record.state_sprites[0][state], &record.state_sprites[1][state]},
                                     &record.state_add_color[state]};
            });
            return creature_entry_result::taken;
        }
        const int32_t link = histfig_entity_link_from_token(name, false);
        // The upper bound keeps the index inside the record's table of 18 links, whatever else the
        // converter may return; sites and professions are bounded the same way below.
        if (link >= 0 && link < CREATURE_ENTITY_LINKS) {
            // The callback reads read_state when sprite() calls it, after the state argument has
            // been parsed. Copying the state out here, before the call, would pick up the initial
            // 0.
            sprite(words, true, [&, this] {
                const int32_t st = read_state;
                return sprite_slotst{{&record.entity_link_sprites[0][st][link], &record.entity_link_sprites[1][st][link]},
                                     &record.entity_link_add_color[st][link]};
            });
            return creature_entry_result::taken;
        }
        const int32_t site = histfig_site_link_from_token(name, false);
        if (site >= 0 && site < CREATURE_SITE_LINKS) {
            sprite(words, true, [&, this] {
                const int32_t st = read_state;
                return sprite_slotst{{&record.site_link_sprites[0][st][site], &record.site_link_sprites[1][st][site]},
                                     &record.site_link_add_color[st][site]};
            });
            return creature_entry_result::taken;
        }
        const int32_t profession = profession_from_token(name, false);
        if (profession >= 0 && profession < CREATURE_PROFESSIONS) {
            sprite(words, true, [&, this] {
                const int32_t st = read_state;
                return sprite_slotst{{&record.profession_sprites[0][st][profession],
                                      &record.profession_sprites[1][st][profession]},
                                     &record.profession_add_color[st][profession]};
            });
            return creature_entry_result::taken;
        }
        // A free name: fewer than five arguments is not an entry at all.
        if (words.size() < 5)
            return creature_entry_result::taken;
        // Entries that repeat a name share one named record, each filling its own texture state.
        // The record is made inside the callback, so an entry dropped for a bad state or page
        // leaves no empty one behind.
        sprite(words, true, [&, this]() -> sprite_slotst {
            creature_named_graphicsst *entry = record.find_named(name);
            if (!entry) {
                auto made = std::make_unique<creature_named_graphicsst>();
                made->name = name;
                entry = made.get();
                record.named.push_back(made.release());
            }
            const int32_t st = read_state;
            return sprite_slotst{{&entry->sprites[0][st], &entry->sprites[1][st]}, &entry->add_color[st]};
        });
        return creature_entry_result::unrecognized;
    }

private:
    layer_read_statest &s;
    graphics_storest &store;
    const layer_arg_readert &arg;
    creature_graphicsst &record;
    // Passes the parsed texture state from sprite() to the slot callbacks; it is 0 for entries
    // that carry no state argument.
    int32_t read_state = 0;

    std::vector<std::string> rest()
    {
        std::vector<std::string> words;
        for (std::string word; arg(word);)
            words.push_back(word);
        return words;
    }

    // Gives the address of the record's field so that single() can write through it; null means
    // the name is not one of these words and the search goes on.
    int32_t *single_field(const std::string &name)
    {
        if (name == "LIST_ICON") return &record.list_icon;
        if (name == "EGG") return &record.egg;
        if (name == "GLOW") return &record.glow;
        if (name == "GLOW_LEFT_GONE") return &record.glow_left_gone;
        if (name == "GLOW_RIGHT_GONE") return &record.glow_right_gone;
        if (name == "GLOW_CHILD") return &record.glow_child;
        if (name == "SKELETON_WITH_SKULL") return &record.skeleton_with_skull;
        if (name == "SKELETON") return &record.skeleton;
        return nullptr;
    }

    // [WORD:page:x:y]: the tile as loaded, never its grey copy.
    void single(int32_t &field)
    {
        // A missing argument or an unresolved page leaves the field as it was, so a value from an
        // earlier entry survives.
        std::string page, x, y;
        if (!arg(page) || !arg(x) || !arg(y))
            return;
        const resolved_tilest tile = resolve_tile(store, page, string_to_int(x), string_to_int(y));
        if (tile.page)
            field = tile.texture();
    }

    // Writes both variants together so that the grey copy always matches the coloured tile. It
    // does no bounds check: callers must keep the column below 3 and the row below 2.
    static void store_cell(const sprite_slotst &slot, int32_t column, int32_t row, const resolved_tilest &tile)
    {
        (*slot.cells[0])[column][row] = tile.texture();
        (*slot.cells[1])[column][row] = tile.grey_texture();
    }

    // [WORD:page:x:y:colour(:state)] or
    // [WORD:page:LARGE_IMAGE:x1:y1:x2:y2:colour(:state)]. `slot` is asked for
    // only once the entry is sure to be made: a named entry is created then.
    template <class slot_fn>
    void sprite(const std::vector<std::string> &w, bool with_state, slot_fn slot)
    {
        // Word 0 is the page. A single tile has x and y in words 1 and 2, the colour in 3 and the
        // state in 4, so it needs 4 words, or 5 with a state. A block has its marker in word 1,
        // corners in 2 to 5, the colour in 6 and the state in 7, so it needs 7 or 8.
        const bool large = w.size() >= 2 && w[1] == "LARGE_IMAGE";
        const size_t colour_at = large ? 6 : 3;
        const size_t needed = colour_at + 1 + (with_state ? 1 : 0);
        if (w.size() < needed)
            return;
        read_state = 0;
        if (with_state) {
            read_state = creature_texture_from_token(w[colour_at + 1], true);
            if (read_state < 0)
                return;
        }
        // Any other colour word leaves the slot's flag alone, so a later entry for the same slot
        // can set the tint but not clear it.
        const bool add_color = w[colour_at] == "ADD_COLOR";
        const std::string &page_token = w[0];
        if (!large) {
            const resolved_tilest tile = resolve_tile(store, page_token, string_to_int(w[1]), string_to_int(w[2]));
            if (!tile.page)
                return;
            const sprite_slotst where = slot();
            store_cell(where, 0, 0, tile);
            if (add_color)
                *where.add_color = 1;
            return;
        }
        // Checked before slot() is called, so an unknown page gives one message for the whole
        // block and creates no named entry.
        if (!find_tile_page(store, page_token)) {
            errorlog_write_string("Tile page token not recognized: " + page_token);
            return;
        }
        const sprite_slotst where = slot();
        const int32_t x1 = string_to_int(w[2]), y1 = string_to_int(w[3]);
        const int32_t x2 = string_to_int(w[4]), y2 = string_to_int(w[5]);
        // The limits count from the first corner: with x1 = 4 and x2 = 9 only columns 4, 5 and 6
        // are stored, as 0, 1 and 2. A second corner that lies before the first stores nothing.
        for (int32_t x = x1; x <= x2 && x - x1 < CREATURE_SPRITE_COLUMNS; ++x)
            for (int32_t y = y1; y <= y2 && y - y1 < CREATURE_SPRITE_ROWS; ++y) {
                const resolved_tilest tile = resolve_tile(store, page_token, x, y);
                // Only this cell is skipped; the others of the block are still filled.
                if (!tile.page)
                    continue;
                store_cell(where, x - x1, y - y1, tile);
                if (add_color)
                    *where.add_color = 1;
            }
    }

    // [CDI_LIST_ICON:interaction:page:x:y:columns:rows]: the open caste's
    // first usable interaction of that name, or with no caste open the first
    // of each caste.
    void usable_interaction_icon()
    {
        std::string cdi, page;
        int32_t x, y, columns, rows;
        if (!arg(cdi) || !arg(page) || !read_decimal_arg(arg, x) || !read_decimal_arg(arg, y) ||
            !read_decimal_arg(arg, columns) || !read_decimal_arg(arg, rows))
            return;
        bool found = false;
        if (s.creature) {
            for (size_t c = 0; c < s.creature->caste.size(); ++c) {
                // A negative caste number means none is open, and then each caste is searched.
                if (s.caste >= 0 && int32_t(c) != s.caste)
                    continue;
                caste_rawst *caste = s.creature->caste[c];
                if (!caste)
                    continue;
                for (caste_body_interactionst *usable : caste->body_info.interactions) {
                    if (!usable || usable->kind != CASTE_BODY_INTERACTION_CAN_DO_INTERACTION ||
                        usable->interaction.interaction_token != cdi)
                        continue;
                    fill_icon(usable->interaction.icon_graphics, page, x, y, columns, rows);
                    found = true;
                    // Leaves only the interaction loop, so a caste gets at most one icon while the
                    // remaining castes are still visited.
                    break;
                }
            }
        }
        // Also reached when no creature is open, since nothing was searched then.
        if (!found)
            errorlog_write_string("CDI_LIST_ICON creature interaction not found " + cdi);
    }

    // Clips the block to the icon's own size and sets only the cells whose tile resolves, leaving
    // the others unchanged.
    void fill_icon(list_icon_graphicsst &icon, const std::string &page, int32_t x, int32_t y, int32_t columns,
                   int32_t rows)
    {
        for (int32_t c = 0; c < columns && c < list_icon_graphicsst::COLUMNS; ++c)
            for (int32_t r = 0; r < rows && r < list_icon_graphicsst::ROWS; ++r) {
                const resolved_tilest tile = resolve_tile(store, page, x + c, y + r);
                if (tile.page)
                    icon.set(c, r, tile.texture());
            }
    }
};

}  // namespace

creature_entry_result read_creature_entry(layer_read_statest &state, graphics_storest &store,
                                          const std::string &name, const layer_arg_readert &arg)
{
    // Must come before the reader is built, as its constructor binds a reference to the record. No
    // argument has been consumed at this point.
    if (!state.record)
        return creature_entry_result::unrecognized;
    entry_readerst reader(state, store, arg);
    return reader.handle(name);
}
