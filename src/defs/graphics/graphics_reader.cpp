// The graphics file reader: tags in square brackets, arguments separated by ":",
// a small context of the open tile page or palette, the named tile tags that
// fill the screen object's texture-index table, and the text-mode tags.
#include "defs/graphics/graphics_reader.h"

#include <algorithm>
#include <system_error>

#include "core/errorlog.h"
#include "core/init.h"
#include "core/paths.h"
#include "core/text_helpers.h"
#include "core/textfile.h"
#include "defs/converters/procedural_layers.h"
#include "defs/creature/can_do_interaction.h"
#include "defs/graphics/def_lookup.h"
#include "defs/graphics/list_icon_graphics.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction_raw.h"
#include "defs/material.h"
#include "defs/misc/building_def.h"
#include "defs/world_raws.h"
#include "defs/graphics/graphics_store.h"
#include "defs/graphics/item_graphics_reader.h"
#include "defs/graphics/layer_set_reader.h"
#include "defs/graphics/plant_graphics_reader.h"
#include "defs/graphics/text_mode_tiles.h"
#include "defs/loading/object_dispatch.h"
#include "render/definition_textures.h"
#include "render/palette_images.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "units/creature_interaction_effect.h"
#include "world/world.h"

namespace {

// Takes the item after the current position up to ":", "]" or the end of the
// line; the position then rests on the character that ended it. A tag short of
// arguments reads the missing ones as empty, never the text after its "]".
bool read_item(std::string &item, const std::string &line, size_t &pos)
{
    // The position goes in as a 32-bit copy that read_token_field moves on, and must be written
    // back whatever it returned, so that the next read starts where this one stopped.
    int32_t at = int32_t(pos);
    bool found = read_token_field(item, line, at, ':');
    pos = size_t(at);
    return found;
}

// The file reader's own open records; the creature records sit in the layer
// reader's state beside them.
struct read_contextst {
    // None of these pointers own anything. A palette or tile page belongs to the store, an
    // interaction or building definition to the world's raws, and closing a context just clears
    // the pointer.
    palettest *palette = nullptr;
    tile_pagest *tile_page = nullptr;
    interactionst *interaction = nullptr;
    // The workshop and furnace are set together from one definition, and closing the shared
    // contexts leaves both open unless everything is asked for.
    building_def_workshopst *workshop = nullptr;
    building_def_furnacest *furnace = nullptr;
};

// Reads one file, line by line. The open contexts live in the object rather than in read_line, so
// a tag that opens a record on one line governs the tags on the lines after it until another tag
// closes it.
class file_readerst {
public:
    file_readerst(graphics_storest &store, const std::filesystem::path &folder)
        : store(store), folder(folder)
    {
    }

    // Text outside brackets is skipped, which also passes over arguments a handler left unread.
    // With [PAGE_DIM:8:4] the name is read from the bracket at 0 and stops on the colon at 9, the
    // two numbers stop at 11 and 13, and the scan resumes at 14.
    void read_line(const std::string &text)
    {
        // The pointer is to the caller's string and serves the handlers through arg, so it is good
        // for the length of this call.
        line = &text;
        pos = 0;
        while (pos < text.size()) {
            if (text[pos] != '[') {
                ++pos;
                continue;
            }
            std::string name;
            read_item(name, text, pos);
            // An empty name and the OBJECT tag are passed over here; handed to handle they would
            // end up as unrecognized tokens unless a handler took them.
            if (!name.empty() && name != "OBJECT")
                handle(name);
            // Steps off the character that ended the last item read. This also guarantees progress
            // when a handler takes no arguments.
            ++pos;
        }
    }

private:
    graphics_storest &store;
    std::filesystem::path folder;
    read_contextst context;
    layer_read_statest creature_context;
    item_graphics_read_statest item_context;
    plant_graphics_read_statest plant_context;
    const std::string *line = nullptr;
    size_t pos = 0;

    bool arg(std::string &out) { return read_item(out, *line, pos); }
    // Numbers are drawn through arg as well, so text and number arguments share one position and
    // must be asked for in the order they stand in the tag.
    bool number(int32_t &out)
    {
        return read_decimal_arg([this](std::string &field) { return arg(field); }, out);
    }

    // The handlers in their fixed order: the first that knows the tag takes it,
    // so a tag several open contexts know goes to the earliest of them.
    // Offers the tag to the item, material and statue tags at one point of
    // the order; true when they took it.
    bool item_tag(item_graphics_step step, const std::string &name)
    {
        // The item tags are offered at three points of handle, and the step says which point this
        // is, so that they can take their place between the other handlers.
        const item_graphics_result r = read_item_graphics_tag(
            item_context, store, step, name, [this](std::string &field) { return arg(field); });
        // An opened item record closes everything else, down to the workshop, furnace and layer
        // set. The item context is not among what is closed, so the record just opened survives.
        if (r == item_graphics_result::opened)
            close_shared_contexts(true);
        return r != item_graphics_result::not_taken;
    }

    // A handler that knows a name takes it even when its arguments are bad, which stops the tag
    // from being offered further. Arguments read by a handler that then declines are not given
    // back, since the position is not rewound between handlers.
    void handle(const std::string &name)
    {
        if (item_tag(item_graphics_step::before_pages, name))
            return;
        if (name == "CUSTOM_WORKSHOP_GRAPHICS" || name == "CUSTOM_FURNACE_GRAPHICS") {
            open_custom_building(name == "CUSTOM_WORKSHOP_GRAPHICS");
            return;
        }
        if (name == "PALETTE" || name == "TILE_PAGE") {
            declare(name == "PALETTE");
            return;
        }
        if (item_tag(item_graphics_step::item_subtypes, name))
            return;
        // With a workshop or furnace open, LIST_ICON is taken here, ahead of the interaction
        // handler that knows the same name. With neither open the name passes on down the order.
        if (name == "LIST_ICON" && (context.workshop || context.furnace)) {
            custom_building_icon();
            return;
        }
        if (item_tag(item_graphics_step::tool_names, name))
            return;
        // The rectangle and single tile tags name their page themselves, so they need no open
        // context and leave the open ones as they are.
        if (name == "TILE_GRAPHICS_RECTANGLE") {
            tile_graphics_rectangle();
            return;
        }
        if (name == "TILE_GRAPHICS") {
            tile_graphics();
            return;
        }
        if (name == "ASCII_RECTANGLE") {
            read_ascii_rectangle([this](std::string &field) { return arg(field); });
            return;
        }
        if (name == "ASCII_GRAPHICS") {
            read_ascii_graphics([this](std::string &field) { return arg(field); }, *line);
            return;
        }
        if (name == "PLANT_GRAPHICS") {
            std::string token;
            if (!arg(token))
                return;
            // The token is read before anything is closed, so a tag whose argument cannot be read
            // leaves the open contexts alone.
            close_shared_contexts(false);
            open_plant_graphics(plant_context, token);
            return;
        }
        if (name == "INTERACTION_GRAPHICS") {
            open_interaction();
            return;
        }
        if (name == "CREATURE_GRAPHICS" || name == "CREATURE_CASTE_GRAPHICS") {
            // The counter is compared with its value after the call to tell whether the layer
            // reader really opened a context. If it did not, the palette, page, interaction and
            // plant stay open.
            const uint32_t opened = creature_context.contexts_opened;
            read_creature_layer_tag(creature_context, store, folder, name,
                                    [this](std::string &field) { return arg(field); }, *line);
            // The layer reader has closed the creature contexts itself.
            if (creature_context.contexts_opened != opened) {
                // Cleared by hand because close_shared_contexts would also close the creature
                // context that has just been opened.
                context.palette = nullptr;
                context.tile_page = nullptr;
                context.interaction = nullptr;
                plant_context.close();
            }
            return;
        }
        if (read_plant_graphics_tag(plant_context, store, name, [this](std::string &field) { return arg(field); }))
            return;
        // interaction_tag declines every name but its two icon tags, so other tags still reach the
        // creature, palette and page handlers while an interaction is open.
        if (context.interaction && interaction_tag(name))
            return;
        // An open creature record gets the tag first as a layer tag and then as an entry of its
        // own. Being tried before the palette and tile page, it wins any name they share.
        if (creature_context.record) {
            if (read_creature_layer_tag(creature_context, store, folder, name,
                                        [this](std::string &field) { return arg(field); }, *line))
                return;
            // Only a free name of five arguments goes on, to be reported below.
            if (read_creature_entry(creature_context, store, name,
                                    [this](std::string &field) { return arg(field); }) ==
                creature_entry_result::taken)
                return;
        }
        // FILE is known to both the palette and the tile page. They cannot compete for it, because
        // declare closes both before it opens one.
        if (context.palette && palette_tag(name))
            return;
        if (context.tile_page && tile_page_tag(name))
            return;
        errorlog_write_string("Unrecognized Graphics Token: " + name);
    }

    // What the palette, tile page, plant, interaction and creature context tags
    // close: the creature, its record and conditions, the plant and its growth,
    // the interaction, the palette and the tile page. The open layer set and its palette stay, and so do the
    // workshop and furnace, unless `everything` is asked.
    void close_shared_contexts(bool everything)
    {
        creature_context.close_context();
        context.palette = nullptr;
        context.tile_page = nullptr;
        context.interaction = nullptr;
        plant_context.close();
        // Resetting the whole context drops the workshop and furnace too. The item context is not
        // touched here, so a caller that wants it closed must do that itself.
        if (everything) {
            creature_context.layer_set = nullptr;
            creature_context.palette = nullptr;
            context = read_contextst{};
        }
    }

    // [CUSTOM_WORKSHOP_GRAPHICS:token] and [CUSTOM_FURNACE_GRAPHICS:token]:
    // the last definition of the token takes the LIST_ICON lines that follow.
    // A token no definition has leaves every context open.
    void open_custom_building(bool workshop)
    {
        std::string token;
        if (!arg(token))
            return;
        const std::vector<building_defst *> &list =
            workshop ? world.raws.building_defs.workshop_defs : world.raws.building_defs.furnace_defs;
        // A token without a definition gives null, and a dynamic cast of null is null again, so
        // the one test below covers both a missing definition and one of the wrong class.
        building_defst *def = find_def_by_token(list, token);
        auto *as_workshop = dynamic_cast<building_def_workshopst *>(def);
        auto *as_furnace = dynamic_cast<building_def_furnacest *>(def);
        if (workshop ? !as_workshop : !as_furnace) {
            errorlog_write_string(std::string(workshop ? "Unknown workshop graphics workshop token: "
                                                       : "Unknown furnace graphics furnace token: ") +
                                  token);
            return;
        }
        // Closing waits until the definition is known to be good, and must come before the
        // assignments below, because it resets the very fields they set.
        close_shared_contexts(true);
        item_context.close();
        context.workshop = as_workshop;
        context.furnace = as_furnace;
    }

    // [LIST_ICON:page:column:row] for the open workshop or furnace.
    void custom_building_icon()
    {
        std::string page;
        int32_t column, row;
        if (!arg(page) || !number(column) || !number(row))
            return;
        // A tile that cannot be resolved has no page; the building then keeps the icon it had.
        const resolved_tilest tile = resolve_tile(store, page, column, row);
        if (!tile.page)
            return;
        // handle comes here with at least one of the two open, so without a workshop the furnace
        // pointer is set.
        if (context.workshop)
            context.workshop->menu_icon = tile.texture();
        else
            context.furnace->menu_icon = tile.texture();
    }

    void declare(bool palette)
    {
        std::string token;
        if (!arg(token))
            return;
        // Must run before the new record is opened, since it clears both the palette and the tile
        // page pointers.
        close_shared_contexts(false);
        if (palette) {
            auto p = std::make_unique<palettest>();
            p->token = token;
            p->base_folder = folder;
            // The plain pointer is taken before the move below empties p. The FILE and colour tags
            // that follow write through it into the record the store now holds.
            context.palette = p.get();
            store.palettes.push_back(std::move(p));
        } else {
            // A page is appended without a look for an earlier one of the same token, so declaring
            // a token twice leaves two records in the store.
            auto p = std::make_unique<tile_pagest>();
            p->token = token;
            p->base_folder = folder;
            context.tile_page = p.get();
            store.tile_pages.push_back(std::move(p));
        }
    }

    // [INTERACTION_GRAPHICS:token]: the first interaction of that token
    // takes the list icons that follow. Every other open context closes.
    void open_interaction()
    {
        std::string token;
        if (!arg(token) || token.empty())
            return;
        // Closing comes before the search here, so a token no interaction has leaves none open,
        // unlike an unknown workshop or furnace token.
        close_shared_contexts(false);
        // The search runs forward and stops at the first match, the opposite of find_def_by_token,
        // which takes the last.
        for (interactionst *interaction : world.raws.interactions.definitions) {
            if (interaction && interaction->token == token) {
                context.interaction = interaction;
                return;
            }
        }
        errorlog_write_string("Failed to find INTERACTION_GRAPHICS interaction " + token);
    }

    // Returns true for a name it knows even when arguments are missing. Such a tag then changes
    // nothing, and is not reported as unrecognized either.
    bool interaction_tag(const std::string &name)
    {
        if (name == "LIST_ICON") {
            std::string page;
            int32_t x, y, columns, rows;
            if (arg(page) && number(x) && number(y) && number(columns) && number(rows))
                fill_icon(context.interaction->icon_graphics, page, x, y, columns, rows);
            return true;
        }
        if (name == "CDI_LIST_ICON") {
            std::string cdi, page;
            int32_t x, y, columns, rows;
            if (!arg(cdi) || !arg(page) || !number(x) || !number(y) || !number(columns) || !number(rows))
                return true;
            bool found = false;
            // Several syndromes may grant an interaction of this name, and each of them gets the
            // same icon. An empty result is what leads to the message below.
            for (can_do_interactionst *usable : granted_interactions(*context.interaction, cdi)) {
                fill_icon(usable->icon_graphics, page, x, y, columns, rows);
                found = true;
            }
            if (!found)
                errorlog_write_string("CDI_LIST_ICON cdi interaction syndrome effect not found " + cdi);
            return true;
        }
        return false;
    }

    // The usable interactions named `name` that the syndromes of the
    // interaction's effects grant.
    static std::vector<can_do_interactionst *> granted_interactions(const interactionst &interaction,
                                                                   const std::string &name)
    {
        std::vector<can_do_interactionst *> found;
        for (interaction_effectst *effect : interaction.effects) {
            // Effects of other kinds carry no syndromes, and the cast turns them, like null
            // entries, into null.
            auto *carrier = dynamic_cast<interaction_effect_syndromest *>(effect);
            if (!carrier)
                continue;
            for (syndromest *syndrome : carrier->syndromes) {
                if (!syndrome)
                    continue;
                // A null entry and an effect that grants no usable interaction both give null here
                // and are passed over.
                for (creature_interaction_effectst *granted : syndrome->effects)
                    if (can_do_interactionst *usable = granted ? granted->get_usable_interaction() : nullptr)
                        if (usable->interaction_token == name)
                            found.push_back(usable);
            }
        }
        return found;
    }

    // The block's cells from the page's tiles (x + column, y + row); cells
    // past the 4 x 3 block and tiles outside the page are skipped.
    void fill_icon(list_icon_graphicsst &icon, const std::string &page, int32_t x, int32_t y, int32_t columns,
                   int32_t rows)
    {
        // Asking for 6 columns fills the 4 there are, and a zero or negative count fills nothing.
        for (int32_t c = 0; c < std::min(columns, list_icon_graphicsst::COLUMNS); ++c)
            for (int32_t r = 0; r < std::min(rows, list_icon_graphicsst::ROWS); ++r) {
                // Each cell is resolved by itself, so one tile that fails leaves that cell as it
                // was and the others are still set.
                const resolved_tilest tile = resolve_tile(store, page, x + c, y + r);
                if (tile.page)
                    icon.set(c, r, tile.texture());
            }
    }

    bool palette_tag(const std::string &name)
    {
        // The caller must have a palette open; handle tests that before it offers the tag.
        palettest &p = *context.palette;
        if (name == "FILE") {
            std::string file;
            if (arg(file))
                p.image_file = file;
        } else if (name == "PALETTE_DEFAULT") {
            int32_t row;
            if (number(row))
                p.default_row = row;
        } else if (name == "PALETTE_COLOR") {
            std::string colour;
            int32_t row;
            if (arg(colour) && number(row)) {
                // Names and rows are parallel lists: entry i of one belongs to entry i of the
                // other. Both grow together, and not before both arguments have been read.
                p.color_names.push_back(colour);
                p.color_rows.push_back(row);
            }
        } else {
            return false;
        }
        return true;
    }

    bool tile_page_tag(const std::string &name)
    {
        tile_pagest &p = *context.tile_page;
        int32_t a, b;
        if (name == "FILE") {
            std::string file;
            if (arg(file))
                p.image_file = file;
        } else if (name == "TILE_DIM") {
            // The tile size has to be given before PAGE_DIM_PIXELS, which divides by it.
            if (number(a) && number(b)) {
                p.tile_width = int16_t(a);
                p.tile_height = int16_t(b);
            }
        } else if (name == "PAGE_DIM_PIXELS") {
            // A tile size below 1 makes the tag do nothing, which also keeps the divisions below
            // from dividing by zero. size_open is asked last because it writes an error when it
            // refuses.
            if (number(a) && number(b) && p.tile_width >= 1 && p.tile_height >= 1 && size_open(p, name)) {
                // Whole tiles count and a remainder is dropped: with 16 x 16 tiles, 128 x 100
                // pixels give 8 columns and 6 rows.
                p.columns = int16_t(a / p.tile_width);
                p.rows = int16_t(b / p.tile_height);
            }
        } else if (name == "PAGE_DIM") {
            // Here the size is given in tiles, so it does not depend on TILE_DIM.
            if (number(a) && number(b) && size_open(p, name)) {
                p.columns = int16_t(a);
                p.rows = int16_t(b);
            }
        } else {
            return false;
        }
        return true;
    }

    // A page already cut keeps its size: references read after a new one would
    // index its tiles with a width they were not cut to.
    bool size_open(const tile_pagest &p, const std::string &tag)
    {
        if (!p.loaded)
            return true;
        errorlog_write_string("Tile page " + p.token + ": " + tag +
                              " after the page has loaded is refused");
        return false;
    }

    // [TILE_GRAPHICS:page:column:row:NAME(:fields)]
    void tile_graphics()
    {
        std::string page, name;
        int32_t column, row;
        if (!arg(page) || !number(column) || !number(row) || !arg(name))
            return;
        const resolved_tilest tile = resolve_tile(store, page, column, row);
        if (!tile.page)
            return;
        // A procedural layer's single tile is the middle of its lower row.
        const int32_t layer = procedural_layer_from_token(name, false);
        // Procedural layer names are tried before the token table, so a name known to both is
        // taken as a layer.
        if (layer >= 0) {
            gps.texture_indices.slot[procedural_layer_slot(layer, 1, 1)] = tile.texture();
            return;
        }
        const texture_tokenst *token = find_texture_token(name);
        // A token can be in the table and still not accept a single tile; it is then reported just
        // like an unknown name.
        if (!token || !token->tile) {
            errorlog_write_string("Unrecognized tile: " + name);
            return;
        }
        // The store call reads any further fields of the tag itself, through the same position.
        // That is why a tag can still turn out unrecognized after its name was found.
        const texture_store_result r = texture_token_store(
            gps.texture_indices, *token, [this](std::string &field) { return arg(field); },
            tile.texture());
        if (r == texture_store_result::unrecognized)
            errorlog_write_string("Unrecognized tile: " + name);
    }

    // A narrow rectangle keeps to the middle column and a short one to the
    // lower row, as a single tile does.
    void procedural_layer_rectangle(tile_pagest &page, int32_t layer, int32_t x, int32_t y, int32_t width,
                                    int32_t height)
    {
        // A 1 x 1 rectangle lands in column 1, row 1, the slot a single tile uses. One of width 3
        // and height 1 fills columns 0 to 2 of row 1.
        const int32_t shift_column = width == 1 ? 1 : 0, shift_row = height == 1 ? 1 : 0;
        const int64_t tiles = int64_t(page.tile_textures.size());
        for (int32_t i = 0; i < width; ++i)
            for (int32_t j = 0; j < height; ++j) {
                // Tiles are numbered row by row and the product is taken in 64 bits. On a page of
                // 8 columns with x 2 and y 1, the cell i 1, j 0 is tile 1 * 8 + 3 = 11.
                const int64_t at = int64_t(y + j) * page.columns + (x + i);
                if (at >= 0 && at < tiles)
                    gps.texture_indices.slot[procedural_layer_slot(layer, i + shift_column, j + shift_row)] =
                        page.tile_textures[size_t(at)];
            }
    }

    // [TILE_GRAPHICS_RECTANGLE:page:x:y:width:height:NAME(:icon word)]
    void tile_graphics_rectangle()
    {
        std::string page_token, name;
        int32_t x, y, width, height;
        if (!arg(page_token) || !number(x) || !number(y) || !number(width) || !number(height) ||
            !arg(name))
            return;
        tile_pagest *page = find_tile_page(store, page_token);
        if (!page) {
            errorlog_write_string("Tile page token not recognized: " + page_token);
            return;
        }
        // The tiles must be there before their number is taken and they are indexed below.
        page->load_tiles();
        int32_t env_first = -1;
        const texture_tokenst *token = nullptr;
        // At this one size the name is followed by a word that picks the icon. At other sizes it
        // is treated like any other name.
        if (name == "INTERFACE_ADV_ENV" && width == 4 && height == 3) {
            std::string word;
            if (!arg(word))
                return;
            const int32_t icon = adv_env_icon_from_token(word);
            // Each icon has 12 slots in a row, so icon 2 starts 24 past the first. A word that is
            // not known leaves env_first at -1, and the plain name is then looked up below.
            if (icon >= 0)
                env_first = TS_ADVENTURE_ENVIRONMENT_ICON + icon * 12;
        } else if (width <= PROCEDURAL_LAYER_COLUMNS && height <= PROCEDURAL_LAYER_ROWS) {
            // The size test keeps the cells within the layer's block. A larger rectangle goes on
            // to the token table even if its name is a layer's.
            const int32_t layer = procedural_layer_from_token(name, false);
            if (layer >= 0) {
                procedural_layer_rectangle(*page, layer, x, y, width, height);
                return;
            }
        }
        if (!token && env_first < 0) {
            token = find_texture_token(name);
            // A token with no rectangle columns takes no rectangles, and a strict one takes its
            // exact size. For other shapes the size is not checked here, and texture_rect_cell
            // decides cell by cell.
            if (token && (token->rect_columns == 0 ||
                          (token->rect_shape == texture_rect_shape::strict &&
                           (width != token->rect_columns || height != token->rect_rows))))
                token = nullptr;
        }
        if (!token && env_first < 0) {
            errorlog_write_string("Unrecognized tile rectangle: " + name);
            return;
        }
        const int64_t tiles = int64_t(page->tile_textures.size());
        for (int32_t i = 0; i < width; ++i) {
            for (int32_t j = 0; j < height; ++j) {
                const int64_t at = int64_t(y + j) * page->columns + (x + i);
                // A tile outside the page leaves its slot as it was, and the rest of the rectangle
                // is still filled.
                if (at < 0 || at >= tiles)
                    continue;
                // The icon's slots run down each column of 3 before the next: i 2, j 1 is the slot
                // 7 past the first, and the last cell, i 3, j 2, is 11 past it. A negative cell
                // from texture_rect_cell means no slot.
                const int32_t cell = token ? texture_rect_cell(*token, i, j) : env_first + i * 3 + j;
                if (cell >= 0)
                    gps.texture_indices.slot[cell] = page->tile_textures[size_t(at)];
            }
        }
    }
};

} // namespace

void read_graphics_file(graphics_storest &store, const std::vector<std::string> &lines,
                        const std::filesystem::path &graphics_folder)
{
    // A new reader for each call, so a context left open at the end of one file does not carry
    // into the next.
    file_readerst reader(store, graphics_folder);
    // Starts at the second line, so a tag on the first is not seen. An empty list reads nothing.
    for (size_t k = 1; k < lines.size(); ++k)
        reader.read_line(lines[k]);
}

void load_graphics_folder(const std::filesystem::path &content_folder)
{
    namespace fs = std::filesystem;
    const fs::path folder = path_resolve(relative_pathst(graphics_folder_of(content_folder)));
    // The three arrays share one index, which is also the order of loading. Pages come before
    // graphics because a tile tag looks its page up at the moment it is read.
    std::vector<fs::path> lists[3];
    static const std::string prefixes[3] = {"tile_page_", "graphics_", "palette_"};
    static const std::string kinds[3] = {"TILE_PAGE", "GRAPHICS", "PALETTE"};
    try {
        if (!fs::exists(folder))
            return;
        // Subfolders are walked too, and the lists are filled across all of them before the first
        // file is read.
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().extension().string() != ".txt")
                continue;
            const std::string file_name = entry.path().filename().string();
            // The prefix must stand at the start of the name: graphics_tile_page_a.txt counts as a
            // graphics file. A name with none of the prefixes is ignored.
            for (int k = 0; k < 3; ++k)
                if (file_name.size() >= prefixes[k].size() &&
                    file_name.compare(0, prefixes[k].size(), prefixes[k]) == 0) {
                    lists[k].push_back(entry.path());
                    break;
                }
        }
    } catch (const fs::filesystem_error &e) {
        // The walk stops; what was found before the error is not read either.
        errorlog_write_string(std::string("Graphics folder could not be read: ") + e.what());
        return;
    }
    for (int k = 0; k < 3; ++k) {
        // The folder listing's order depends on the platform; sorting keeps a
        // load the same everywhere.
        std::sort(lists[k].begin(), lists[k].end());
        for (const fs::path &file : lists[k]) {
            std::vector<std::string> lines;
            read_text_file_lines(lines, file);
            // Names the file for errors logged while it is dispatched. It is cleared afterwards so
            // that later messages are not put down to this file.
            errorlog_set_context("*** Error(s) found in the file \"" + file.string() + "\"");
            dispatch_object_file(lines, kinds[k], content_folder);
            errorlog_clear_context();
        }
    }
}

void read_graphics_folders(const std::vector<std::filesystem::path> &content_folders)
{
    for (const std::filesystem::path &folder : content_folders)
        load_graphics_folder(folder);
}

namespace {

// What follows the reading of the folders in every load.
void finish_graphics_definitions()
{
    // The exchange of the interface slots must stay last: the tile tags write into the live table
    // and the derived textures are made against it, so both need the slots still in their place.
    load_palettes();
    gps.build_derived_textures();
    make_derived_textures(world.raws, gps.texture_indices);
    if (!init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS))
        gps.interface_tile_set.swap_with_live(gps.texture_indices);
}

} // namespace

void load_graphics_definitions(const std::vector<std::filesystem::path> &content_folders)
{
    // Reading just appends pages and palettes to the store, so without this the records of an
    // earlier load would stay beside the new ones.
    clear_graphics_definitions(graphics_store);
    read_graphics_folders(content_folders);
    finish_graphics_definitions();
}

bool load_graphics_definitions_step(const std::vector<std::filesystem::path> &content_folders, int32_t &next)
{
    // With two folders and next starting at 0, the first two calls read a folder each and return
    // false, and the third finishes and returns true. Since next stays past the end, one more call
    // would run the finishing step again, so the caller must stop at true.
    if (next >= 0 && size_t(next) < content_folders.size()) {
        load_graphics_folder(content_folders[size_t(next)]);
        ++next;
        return false;
    }
    finish_graphics_definitions();
    return true;
}
