/*
 * Turns a graphics token and the fields after it into a place in the texture-index table and
 * writes a texture index there. A name is looked up with find_texture_token, and the row found
 * drives texture_token_store, which pulls fields through a callback, checks them, and adds their
 * offsets to the row's first slot. Doors, spatter, tracks and custom workshops have layouts of
 * their own and branch off before that general sum. Interface slots can also be exchanged as a
 * block with a second set, and texture_rect_cell does the slot arithmetic for tokens that cover a
 * rectangle.
 */
#include "render/texture_indices.h"

#include <algorithm>
#include <unordered_map>

#include "core/errorlog.h"
#include "core/text_helpers.h"
#include "defs/converters/material_value_converters.h"
#include "defs/converters/sphere_converters.h"
#include "defs/misc/building_def.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {
#include "render/texture_token_table.inc"

using kind = texture_token_kind;
using field_kind = texture_field_kind;

constexpr size_t TOKEN_COUNT = sizeof(texture_token_rows) / sizeof(texture_token_rows[0]);

// The position found here goes straight into the slot arithmetic, so the order of words within a
// list is part of the table layout. The comparison is exact and case-sensitive; -1 means the word
// is not in the list. The list number itself is not checked.
int32_t word_index(int16_t list, const std::string &word)
{
    const texture_wordlistst &w = texture_wordlists[list];
    for (int32_t i = 0; i < w.count; ++i)
        if (word == w.words[i])
            return i;
    return -1;
}

// A numeric field as the graphics files write it: leading digits after an
// optional sign, 0 when there are none.
int32_t field_number(const std::string &text) { return string_to_int(text); }

// The damage levels that undamaged door names fill along with their own slot.
void store_three(texture_index_tablest &table, int32_t first, int32_t texture)
{
    for (int32_t d = 0; d < 3; ++d)
        table.slot[first + d] = texture;
}

// [..:WORKSHOP_CUSTOM(_OVERLAY):token:stage:column:row]: the first custom
// workshop of that token takes the texture; an unknown token or a number out
// of range is refused without trying a later definition.
texture_store_result store_custom_workshop(const texture_tokenst &token,
                                           const std::function<bool(std::string &)> &next_field,
                                           int32_t texture)
{
    // All four fields are read before any definition is looked at, and an empty one counts as
    // missing.
    std::string f[4];
    for (std::string &s : f)
        if (!next_field(s) || s.empty())
            return texture_store_result::dropped;
    for (building_defst *def : world.raws.building_defs.workshop_defs) {
        if (def->token != f[0])
            continue;
        // The numbers index a fixed array inside the definition, so all three are checked before
        // the write. The limit for rows comes from the array itself.
        const int32_t stage = field_number(f[1]), column = field_number(f[2]), row = field_number(f[3]);
        if (stage < 0 || stage >= BUILDING_DEF_STAGES || column < 0 || column >= BUILDING_DEF_MAX_DIM ||
            row < 0 || row >= (int32_t)std::size(def->graphics_tiles[0][0]))
            return texture_store_result::unrecognized;
        (token.aux ? def->graphics_overlays : def->graphics_tiles)[stage][column][row] = texture;
        return texture_store_result::stored;
    }
    return texture_store_result::unrecognized;
}

// For tokens marked quiet, a bad value gives the same result as a missing field; for others it is
// unrecognized.
texture_store_result refuse(const texture_tokenst &token)
{
    return token.quiet ? texture_store_result::dropped : texture_store_result::unrecognized;
}

// The vector must hold as many fields as door_field_count gives for the kind. Undamaged doors also
// overwrite their damaged slots, so a texture meant for one damage level lasts only if it is
// stored after the undamaged one.
texture_store_result store_door(texture_index_tablest &table, const texture_tokenst &token,
                                const std::vector<std::string> &f, int32_t texture)
{
    switch (token.kind) {
    case kind::door_open:
        table.slot[token.first] = texture;
        store_three(table, token.aux, texture);
        return texture_store_result::stored;
    case kind::door_closed: {
        const bool all = f[0] == "ALL";
        const int32_t v = field_number(f[0]);
        if (!all && (v < 1 || v > 7))
            return texture_store_result::unrecognized;
        // One loop serves both forms: ALL runs k from 0 to 6, while a single number such as 3 runs
        // only k = 2.
        for (int32_t k = all ? 0 : v - 1; k < (all ? 7 : v); ++k) {
            table.slot[token.first + k] = texture;
            // Damaged slots lie in groups of three per door number, so door 3 (k = 2) fills aux +
            // 6 to aux + 8.
            store_three(table, token.aux + k * 3, texture);
        }
        return texture_store_result::stored;
    }
    case kind::door_variant: {
        const int32_t v = field_number(f[0]);
        if (v < 1 || v > 4)
            return texture_store_result::unrecognized;
        table.slot[token.first + v - 1] = texture;
        store_three(table, token.aux + (v - 1) * 3, texture);
        return texture_store_result::stored;
    }
    case kind::door_closed_damaged: {
        // The damage level is looked at first and refused without a word.
        const int32_t d = field_number(f[1]);
        if (d < 1 || d > 3)
            return texture_store_result::dropped;
        const bool all = f[0] == "ALL";
        const int32_t v = field_number(f[0]);
        if (!all && (v < 1 || v > 7))
            return texture_store_result::unrecognized;
        // For this kind the damaged block starts at first, not aux. Door 2 with damage 3 lands on
        // first + 1 * 3 + 2, which is first + 5.
        for (int32_t k = all ? 0 : v - 1; k < (all ? 7 : v); ++k)
            table.slot[token.first + k * 3 + d - 1] = texture;
        return texture_store_result::stored;
    }
    default:
        return texture_store_result::dropped;
    }
}

// Must agree with the fields store_door reads for each kind; a smaller count would make it index
// past the end of the vector.
int32_t door_field_count(kind k)
{
    switch (k) {
    case kind::door_closed:
    case kind::door_variant:
        return 1;
    case kind::door_closed_damaged:
        return 2;
    default:
        return 0;
    }
}

} // namespace

void texture_index_tablest::reset()
{
    std::fill(std::begin(slot), std::end(slot), 0);
    for (std::vector<int32_t> &l : list)
        l.clear();
}

// A list number or position out of range gives 0, the same value as an empty slot, so a caller
// needs no check of its own. A negative position turns into a huge size_t and is refused too.
int32_t texture_index_tablest::list_texture(int32_t list_id, size_t index) const
{
    if (list_id < 0 || list_id >= TEXTURE_LIST_COUNT || index >= list[list_id].size())
        return 0;
    return list[list_id][index];
}

const std::vector<texture_slot_rangest> &interface_tile_ranges()
{
    static const std::vector<texture_slot_rangest> ranges(std::begin(texture_interface_ranges),
                                                          std::end(texture_interface_ranges));
    return ranges;
}

// The set packs the ranges one after another in table order: with ranges of 10 and 5 slots, the
// first takes 0 to 9 and the second 10 to 14. The counts together must not exceed
// INTERFACE_TILE_SET_SIZE.
void interface_tile_setst::swap_with_live(texture_index_tablest &table)
{
    int32_t at = 0;
    for (const texture_slot_rangest &r : interface_tile_ranges()) {
        std::swap_ranges(table.slot + r.first, table.slot + r.first + r.count, slot + at);
        at += r.count;
    }
    // Flipped on each exchange, so a second call restores the flag along with the slots.
    holds_textures = !holds_textures;
}

const text_tile_tokenst *text_tile_tokens_begin() { return text_tile_token_rows; }
const text_tile_tokenst *text_tile_tokens_end() { return std::end(text_tile_token_rows); }

const text_tile_tokenst *find_text_tile_token(std::string_view name)
{
    // Built once, on the first call. The map points into the row table, which lives as long as the
    // program, and emplace keeps the first row if a name occurs twice.
    static const std::unordered_map<std::string_view, const text_tile_tokenst *> index = [] {
        std::unordered_map<std::string_view, const text_tile_tokenst *> m;
        m.reserve(std::size(text_tile_token_rows));
        for (const text_tile_tokenst &t : text_tile_token_rows)
            m.emplace(t.name, &t);
        return m;
    }();
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

const texture_tokenst *texture_tokens_begin() { return texture_token_rows; }
const texture_tokenst *texture_tokens_end() { return texture_token_rows + TOKEN_COUNT; }
const texture_wordlistst &texture_wordlist(int16_t id) { return texture_wordlists[id]; }

const texture_tokenst *find_texture_token(std::string_view name)
{
    static const std::unordered_map<std::string_view, const texture_tokenst *> index = [] {
        std::unordered_map<std::string_view, const texture_tokenst *> m;
        m.reserve(TOKEN_COUNT);
        for (const texture_tokenst &t : texture_token_rows)
            m.emplace(t.name, &t);
        return m;
    }();
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

// Fields are consumed in order through next_field. A texture is written only when the result is
// stored; dropped covers a missing field, and reported means an error line has already been
// written. All checks come before the first write, so a refused token leaves the table as it was.
texture_store_result texture_token_store(texture_index_tablest &table, const texture_tokenst &token,
                                         const std::function<bool(std::string &)> &next_field,
                                         int32_t texture)
{
    switch (token.kind) {
    // Counts as stored although nothing is written, and its fields are left unread.
    case kind::ignore:
        return texture_store_result::stored;
    // Here aux is a count of slots, all given the same texture.
    case kind::span:
        for (int32_t k = 0; k < token.aux; ++k)
            table.slot[token.first + k] = texture;
        return texture_store_result::stored;
    case kind::spatter: {
        std::string word;
        if (!next_field(word))
            return texture_store_result::dropped;
        // Full shapes are tried first and lie 16 slots apart from aux, so shape 2 goes to aux +
        // 32. Other words are looked up as partial pieces, which sit side by side from first.
        const int32_t shape = word_index(TEXTURE_WORDS_SPATTER_FULL, word);
        if (shape >= 0) {
            table.slot[token.aux + shape * 16] = texture;
            return texture_store_result::stored;
        }
        const int32_t piece = word_index(TEXTURE_WORDS_SPATTER_PARTIAL, word);
        if (piece < 0)
            return texture_store_result::unrecognized;
        table.slot[token.first + piece] = texture;
        return texture_store_result::stored;
    }
    case kind::tracking_symbol: {
        std::string track;
        if (!next_field(track))
            return texture_store_result::dropped;
        // This word is followed by one field where the other track kinds have three, so it must be
        // recognized before more is read.
        if (track == "UNINTELLIGIBLE_MESS") {
            std::string own;
            if (!next_field(own))
                return texture_store_result::dropped;
            const int32_t o = word_index(TEXTURE_WORDS_OWNERSHIP, own);
            if (o >= 0)
                table.slot[token.aux + o] = texture;
            return o >= 0 ? texture_store_result::stored : refuse(token);
        }
        std::string f[3];
        for (std::string &s : f)
            if (!next_field(s))
                return texture_store_result::dropped;
        const int32_t intensity = word_index(TEXTURE_WORDS_TRACK_INTENSITY, f[0]);
        const int32_t direction = word_index(TEXTURE_WORDS_DIRECTION, f[1]);
        const int32_t own = word_index(TEXTURE_WORDS_OWNERSHIP, f[2]);
        const int32_t k = word_index(TEXTURE_WORDS_TRACK_KIND, track);
        if (intensity < 0 || direction < 0 || own < 0 || k < 0)
            return refuse(token);
        // Ownership varies fastest, then direction, intensity and track kind. Kind 1, intensity 2,
        // direction 3, ownership 1 gives 64 + 32 + 6 + 1 = 103 past first.
        table.slot[token.first + k * 64 + intensity * 16 + direction * 2 + own] = texture;
        return texture_store_result::stored;
    }
    case kind::door_open:
    case kind::door_closed:
    case kind::door_variant:
    case kind::door_closed_damaged: {
        std::vector<std::string> f(size_t(door_field_count(token.kind)));
        for (std::string &s : f)
            if (!next_field(s))
                return texture_store_result::dropped;
        return store_door(table, token, f, texture);
    }
    case kind::custom_workshop:
        return store_custom_workshop(token, next_field, texture);
    // Both share the general path below; they differ only in the final write.
    case kind::slot:
    case kind::list:
        break;
    }

    // Every field is read before any is checked: a missing one drops the tag.
    std::string text[3];
    // The field count in a row must not exceed the three strings held here.
    for (int32_t i = 0; i < token.field_count; ++i)
        if (!next_field(text[i]))
            return texture_store_result::dropped;
    int32_t target = token.first;
    for (int32_t i = 0; i < token.field_count; ++i) {
        const texture_fieldst &f = token.field[i];
        switch (f.kind) {
        // Such a field is consumed but neither checked nor added to the target.
        case field_kind::none:
        case field_kind::any_number:
            break;
        case field_kind::number: {
            const int32_t v = field_number(text[i]);
            if (v < f.lo || v > f.hi)
                return refuse(token);
            // With lo 1, hi 5 and stride 4, the value 3 moves the target by 8. Both limits are
            // inclusive.
            target += (v - f.lo) * f.stride;
            break;
        }
        case field_kind::words: {
            const int32_t w = word_index(f.wordlist, text[i]);
            if (w < 0)
                return refuse(token);
            target += w * f.stride;
            break;
        }
        case field_kind::converter: {
            // For converter fields the word list number also selects the method: side indicators
            // go through their own converter, the rest through the list and its error message.
            if (f.wordlist == TEXTURE_WORDS_SIDE_INDICATOR) {
                // The converter writes the error line for a word it does not know.
                const int32_t side = side_indicator_from_token(text[i], true);
                if (side < 0 || side > 4)
                    return texture_store_result::reported;
                target += side * f.stride;
                break;
            }
            const int32_t w = word_index(f.wordlist, text[i]);
            if (w < 0) {
                // The line is written here, so the result is reported rather than unrecognized.
                errorlog_write_string(texture_wordlists[f.wordlist].message + text[i]);
                return texture_store_result::reported;
            }
            target += w * f.stride;
            break;
        }
        case field_kind::sphere: {
            // The converter writes the error line for a word it does not know.
            const int32_t sphere = sphere_from_token(text[i], true);
            if (sphere < 0 || sphere >= 130)
                return texture_store_result::reported;
            target += sphere * f.stride;
            break;
        }
        }
    }
    // For a list token the target is a list number, and storing again appends; storing again to a
    // slot replaces what was there.
    if (token.kind == kind::list)
        table.list[target].push_back(texture);
    else
        table.slot[target] = texture;
    return texture_store_result::stored;
}

int32_t adv_env_icon_from_token(const std::string &word)
{
    return word_index(TEXTURE_WORDS_ADV_ENV, word);
}

// Gives the slot for one cell of a token's rectangle, or -1 when the cell lies outside it.
int32_t texture_rect_cell(const texture_tokenst &token, int32_t column, int32_t row)
{
    const int32_t cols = token.rect_columns, rows = token.rect_rows;
    // Flattening comes before the range check, so a single-row token accepts whatever row is
    // passed and uses row 0; single-column tokens treat the column likewise.
    if (token.rect_shape == texture_rect_shape::single_row)
        row = 0;
    if (token.rect_shape == texture_rect_shape::single_column)
        column = 0;
    if (column < 0 || row < 0 || column >= cols || row >= rows)
        return -1;
    // In a rectangle of 4 columns and 3 rows, column 1, row 2 is first + 9 when stored by rows,
    // and first + 5 when stored by columns as below.
    if (token.rect_shape == texture_rect_shape::row_major)
        return token.first + row * cols + column;
    return token.first + column * rows + row;
}
