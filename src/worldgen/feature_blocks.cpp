/*
 * Makes, stores and releases the underground data of a group of 16 by 16 world squares. Loading
 * tries the group's file and falls back to generation when it is absent, unreadable or refers to
 * regions out of range; saving writes the block and then frees it. Generation draws layer
 * references for edges and corners, and a separate routine adds a square's features, such as
 * rivers, caves and magma pools. Seeds are stored per group, so the order and number of draws
 * decide the result. The area update loads the groups an area touches and lists the distant ones.
 */
#include "worldgen/feature_blocks.h"

#include <exception>
#include <filesystem>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/init.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/version.h"
#include "core/warning_window.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "history/world_site.h"
#include "persist/current_save.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

constexpr uint32_t HALF_DRAW = 1073741824u;  // a draw below this: one time in two
constexpr uint32_t THIRD_DRAW = 715827883u;  // one time in three
constexpr int32_t SITE_TYPE_CAVE = 2;

// 0 or 1 from one draw.
int32_t draw_bit() { return int32_t(random_draw() >> 30); }

// The layer table value of square (x, y) at the slot, the square clamped to
// the map; (-1, -1) when its group has no layer table.
feature_layer_refst layer_table_value(const world_datast &data, int32_t x, int32_t y, int32_t slot)
{
    // Edge generation asks for squares one step outside the map; clamping gives them the values of
    // the nearest border square.
    x = std::clamp(x, 0, std::max(0, data.width - 1));
    y = std::clamp(y, 0, std::max(0, data.height - 1));
    const size_t cx = size_t(x >> 4), cy = size_t(y >> 4);
    if (cx >= data.chunk_index.size() || cy >= data.chunk_index[cx].size()) return {};
    const chunk_index_entryst *entry = data.chunk_index[cx][cy];
    if (!entry || !entry->underground_cells) return {};
    // A group's table is laid out by x, then y, then slot: square (18, 3) at slot 2 is in group
    // (1, 0) at 80 * 2 + 5 * 3 + 2 = 177.
    const auto &cell = entry->underground_cells[size_t(80 * (x & 15) + 5 * (y & 15) + slot)];
    return {cell.region, cell.square_index};
}

// The last column (row) of a group and whether the far edge x = W (y = H)
// is made with it.
int32_t last_of_group(int32_t group, int32_t size) { return std::min(16 * group + 15, size - 1); }
// The result is inclusive. With a size of 33, group 0 ends at 15, while group 2 has 32 as its last
// column and goes on to 33, the far edge.
int32_t end_of_group(int32_t group, int32_t size)
{
    const int32_t last = last_of_group(group, size);
    return last == size - 1 ? size : last;
}

bool region_square_in_range(const world_datast &data, const feature_layer_refst &ref)
{
    if (ref.region < 0 || size_t(ref.region) >= data.underground_regions.size()) return false;
    const world_underground_regionst *region = data.underground_regions[size_t(ref.region)];
    return region && ref.square >= 0 && size_t(ref.square) < region->square_x.size();
}

// Clears every reference of the group's in-map squares that names no region
// or no square of its region; answers how many it cleared.
int32_t validate_block(const world_datast &data, feature_blockst &block, int32_t gx, int32_t gy)
{
    // A count above zero makes load_feature_file regenerate the block. A region of -1 means none
    // and passes, as does a square of -1.
    const int32_t regions = int32_t(data.underground_regions.size());
    int32_t corrections = 0;
    for (int32_t x = 16 * gx; x < data.width && x < 16 * gx + 16; ++x)
        for (int32_t y = 16 * gy; y < data.height && y < 16 * gy + 16; ++y)
            for (int32_t slot = 0; slot < FEATURE_LAYER_SLOTS; ++slot) {
                const size_t at = feature_blockst::layer_index(x, y, slot);
                feature_layer_refst *refs[3] = {&block.x_edge_layers[at], &block.y_edge_layers[at],
                                                &block.corner_layers[at]};
                for (feature_layer_refst *ref : refs)
                    if (ref->region < -1 || ref->region >= regions) {
                        ref->region = -1;
                        ++corrections;
                    }
                // Runs after the region check, because it indexes the region list with values that
                // must already be in range. A null region counts as having no squares, so a
                // reference into it loses its square.
                for (feature_layer_refst *ref : refs) {
                    if (ref->region < 0) continue;
                    const world_underground_regionst *region = data.underground_regions[size_t(ref->region)];
                    const int32_t squares = region ? int32_t(region->square_x.size()) : 0;
                    if (ref->square < -1 || ref->square >= squares) {
                        ref->square = -1;
                        ++corrections;
                    }
                }
            }
    return corrections;
}

std::unique_ptr<feature_initst> new_description(int16_t kind, int16_t top, int16_t bottom)
{
    std::unique_ptr<feature_initst> init = make_feature_init(kind);
    // The byte has to exist before the river code writes flags.bytes[0].
    init->flags.resize(8);  // one zero byte
    init->top_layer_depth = top;
    init->bottom_layer_depth = bottom;
    return init;
}

// Deep special stones, walked from the last definition; index 0 when none.
std::vector<int32_t> tube_stone_candidates()
{
    std::vector<int32_t> out;
    const std::vector<inorganic_rawst *> &all = world.raws.inorganics.inorganics;
    for (size_t i = all.size(); i-- > 0;) {
        const inorganic_rawst *stone = all[i];
        if (stone && stone->flags.is_set(INORGANIC_DEEP_SPECIAL) &&
            stone->material.flags.is_set(MATERIAL_FLAG_IS_STONE))
            out.push_back(int32_t(i));
    }
    // Keeps the list from being empty, since the tube code draws an index below its size.
    if (out.empty()) out.push_back(0);
    return out;
}

bool square_has_volcano(const world_datast &data, int32_t x, int32_t y)
{
    // The search runs from the back and the first peak found on the square decides, even when an
    // earlier one in the list is a volcano.
    for (size_t i = data.mountain_peaks.size(); i-- > 0;) {
        const mountain_peakst *peak = data.mountain_peaks[i];
        if (peak && peak->x == x && peak->y == y) return peak->is_volcano();
    }
    return false;
}

} // namespace

feature_blockst::~feature_blockst()
{
    for (auto &column : squares)
        for (feature_listst &list : column)
            while (!list.empty()) list.pop_back();
}

void feature_blockst::write_file(compressed_filest &file, bool include_features) const
{
    // The index holds x in its upper four bits and y in its lower four, so 18 is square (1, 2) and
    // its layer values begin at 18 * 5 = 90. The reader has to walk the same order: the list from
    // its end, then corner, y-edge and x-edge for a slot.
    for (int32_t index = 0; index < 256; ++index) {
        const feature_listst &list = squares[size_t(index >> 4)][size_t(index & 15)];
        file.write_int16(int16_t(list.size()));
        for (size_t i = list.size(); i-- > 0;) write_feature_init(file, *list[i], include_features);
        for (int32_t slot = 0; slot < FEATURE_LAYER_SLOTS; ++slot) {
            const size_t at = size_t(index * FEATURE_LAYER_SLOTS + slot);
            for (const feature_layer_refst *ref : {&corner_layers[at], &y_edge_layers[at], &x_edge_layers[at]}) {
                file.write_int32(ref->region);
                file.write_int32(ref->square);
            }
        }
    }
}

bool feature_blockst::read_file(compressed_filest &file, int32_t file_version, bool include_features)
{
    (void)file_version;  // no field of the body depends on it
    for (int32_t index = 0; index < 256; ++index) {
        feature_listst &list = squares[size_t(index >> 4)][size_t(index & 15)];
        int16_t count = 0;
        if (!file.read_int16(count)) return false;
        if (count < 0) return file.fail_damaged("feature list count " + std::to_string(count) + " out of range");
        // The list is sized with null pointers and filled from the back, which restores the order
        // it had when written.
        list.clear();
        list.resize(size_t(count));
        for (size_t i = size_t(count); i-- > 0;) {
            list[i] = read_feature_init(file, include_features);
            if (!list[i]) {
                if (!file.failed()) file.fail_damaged("a feature description of an unknown kind");
                list.clear();
                return false;
            }
        }
        for (int32_t slot = 0; slot < FEATURE_LAYER_SLOTS; ++slot) {
            const size_t at = size_t(index * FEATURE_LAYER_SLOTS + slot);
            for (feature_layer_refst *ref : {&corner_layers[at], &y_edge_layers[at], &x_edge_layers[at]}) {
                // Results are not tested one by one; the failed() test at the end covers these
                // reads.
                file.read_int32(ref->region);
                file.read_int32(ref->square);
            }
        }
    }
    return !file.failed();
}

std::string feature_file_name(int32_t group_x, int32_t group_y)
{
    // Groups count from 0 but file names from 1, so group (0, 2) is feature-1-3.dat.
    return "feature-" + std::to_string(group_x + 1) + "-" + std::to_string(group_y + 1) + ".dat";
}

void load_feature_file(world_datast &data, chunk_index_entryst &entry)
{
    // A block in memory may be newer than its file, so it is left alone.
    if (entry.block) return;
    const std::string name = feature_file_name(entry.chunk_x, entry.chunk_y);
    compressed_filest file;
    file.use_save_buffers();
    bool opened = false;
    for (const std::string &candidate :
         {"save/current/" + name, "save/" + world.current_save.save_folder_name + "/" + name}) {
        const resolved_pathst resolved = path_resolve_existing(relative_pathst(candidate));
        if (resolved.found && file.open(resolved.full_path.string(), true)) {
            opened = true;
            break;
        }
    }
    if (!opened) {
        entry.block = generate_feature_block(data, entry.chunk_x, entry.chunk_y);
        return;
    }
    std::string error;
    try {
        int32_t file_version = 0, compressed = 1;
        // These two values stand ahead of the body and are read before the compressed flag is set,
        // as the second decides how the rest is read. Where one is missing, version 0 or
        // compressed is assumed.
        if (!file.read_file_int32(file_version)) file_version = 0;
        if (!file.read_file_int32(compressed)) compressed = 1;
        file.compressed = compressed != 0;
        entry.block = std::make_unique<feature_blockst>();
        if (!entry.block->read_file(file, file_version, false)) {
            error = file.error_text().empty() ? "Error loading file: the file is too short" : file.error_text();
        } else if (validate_block(data, *entry.block, entry.chunk_x, entry.chunk_y) > 0) {
            // The block was read in full but does not fit this world's regions. It is replaced as
            // a whole, corrections included, with a log line and no warning window.
            errorlog_write_string("[DEBUG] One or more map features in " + name +
                                  " are out of range; assuming corrupted, regenerating");
            entry.block = generate_feature_block(data, entry.chunk_x, entry.chunk_y);
        }
    } catch (const std::exception &e) {
        error = e.what();
        if (error.empty()) error = "Unknown exception";
    } catch (...) {
        error = "Unknown exception";
    }
    file.close();
    if (!error.empty()) {
        const std::string line = error + " while loading " + name;
        errorlog_write_string(line);
        show_warning_window(line);
        entry.block = generate_feature_block(data, entry.chunk_x, entry.chunk_y);
    }
}

// Saving also unloads: on success the block is freed, and a later load_feature_file reads it back.
void save_feature_file(chunk_index_entryst &entry)
{
    if (!entry.block) return;
    create_folder(relative_pathst("save/current"));
    const std::string relative = "save/current/" + feature_file_name(entry.chunk_x, entry.chunk_y);
    compressed_filest file;
    file.use_save_buffers();
    std::string error;
    try {
        if (!file.open(path_preferred(relative_pathst(relative)).string(), false)) {
            error = "Error saving file: cannot open the file";
        } else {
            const bool compressed = init.media_flags.is_set(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
            file.write_file_int32(CURRENT_SAVE_VERSION);
            file.write_file_int32(compressed ? 1 : 0);
            file.compressed = compressed;
            entry.block->write_file(file, false);
            if (file.failed()) error = file.error_text();
        }
    } catch (const std::exception &e) {
        error = e.what();
        if (error.empty()) error = "Unknown exception";
    } catch (...) {
        error = "Unknown exception";
    }
    if (file.is_open()) {
        file.flush();
        const bool closed = file.close();
        if (error.empty() && !closed) error = "Error saving file: the file could not be completed";
    }
    if (!error.empty()) {
        const std::string line = error + " while saving to " + relative;
        show_warning_window(line);
        errorlog_write_string(line);
        // The block stays in memory, as it may be the sole copy of this data.
        return;
    }
    entry.block.reset();
}

// Fills the layer references of a group in two passes, because a corner may copy from the edge of
// a neighbouring square. The square lists stay empty; generate_square_features fills them.
std::unique_ptr<feature_blockst> generate_feature_block(const world_datast &data, int32_t gx, int32_t gy)
{
    auto block = std::make_unique<feature_blockst>();
    const size_t seed_at = size_t(gy) * size_t(std::max(0, data.chunk_columns())) + size_t(gx);
    const bool seeded = gx >= 0 && gy >= 0 && gx < data.chunk_columns() && gy < data.chunk_rows() &&
                        seed_at < data.chunk_seeds.size();
    // Pushed and popped under the same condition, so a return added between the two would leave
    // this generator on the stack. Without a seed for the group, the draws come from the generator
    // already in use.
    if (seeded) push_typed_random_seed(uint32_t(data.chunk_seeds[seed_at]), FEATURE_BLOCK_SEED_REASON);
    const int32_t end_x = end_of_group(gx, data.width), end_y = end_of_group(gy, data.height);

    for (int32_t x = 16 * gx; x <= end_x; ++x)
        for (int32_t y = 16 * gy; y <= end_y; ++y)
            for (int32_t slot = 0; slot < FEATURE_LAYER_SLOTS; ++slot) {
                const size_t at = feature_blockst::layer_index(x, y, slot);
                (void)layer_table_value(data, x - 1, y - 1, slot);  // read, never chosen
                const feature_layer_refst north = layer_table_value(data, x, y - 1, slot);
                const feature_layer_refst west = layer_table_value(data, x - 1, y, slot);
                const feature_layer_refst own = layer_table_value(data, x, y, slot);
                // The draw is made even if both candidates are equal, which keeps later draws in
                // step. A zero bit takes the value of the square to the west here and to the north
                // in the next line.
                block->x_edge_layers[at] = draw_bit() == 0 ? west : own;
                block->y_edge_layers[at] = draw_bit() == 0 ? north : own;
            }

    for (int32_t x = 16 * gx; x <= end_x; ++x)
        for (int32_t y = 16 * gy; y <= end_y; ++y)
            for (int32_t slot = 0; slot < FEATURE_LAYER_SLOTS; ++slot) {
                const size_t at = feature_blockst::layer_index(x, y, slot);
                feature_layer_refst &corner = block->corner_layers[at];
                // The first draw picks y-edges or x-edges, the second the square's own or its
                // neighbour's, so inside a group the four sources have one chance in four each. On
                // the group's first column the y-edge branch skips the second draw, because the
                // neighbour lies in another block; the first row does the same for x-edges.
                if (draw_bit() == 0) {
                    // A y-edge: its own, or at random the one of (x-1, y).
                    if ((x & 15) == 0 || random_draw() >= HALF_DRAW)
                        corner = block->y_edge_layers[at];
                    else
                        corner = block->y_edge_layers[feature_blockst::layer_index(x - 1, y, slot)];
                } else {
                    if ((y & 15) == 0 || random_draw() >= HALF_DRAW)
                        corner = block->x_edge_layers[at];
                    else
                        corner = block->x_edge_layers[feature_blockst::layer_index(x, y - 1, slot)];
                }
                // A corner naming a square past its region's list is damage
                // in the layer tables it was drawn from.
                if (corner.region >= 0 && size_t(corner.region) < data.underground_regions.size() &&
                    corner.square >= 0 && !region_square_in_range(data, corner))
                    errorlog_write_string("just generated corrupt feature map square");
            }
    if (seeded) pop_random_generator();
    return block;
}

// Adds features to the square's list in a fixed order: river, then layers from the deepest slot
// up, then cave sites. It appends without clearing, so a second call on the same square would
// double the list.
void generate_square_features(const world_datast &data, feature_blockst &block, int32_t x, int32_t y)
{
    const bool on_map = x >= 0 && y >= 0 && x < data.width && y < data.height;
    const size_t seed_at = size_t(std::max(0, y >> 4)) * size_t(std::max(0, data.chunk_columns())) +
                           size_t(std::max(0, x >> 4));
    const bool seeded = on_map && seed_at < data.chunk_seeds.size();
    if (seeded) {
        const uint32_t s = uint32_t(data.chunk_seeds[seed_at]);
        const uint32_t offset = uint32_t(x & 15) * 1000000u + uint32_t(y & 15) * 10000u;
        // Square (3, 2) of a group gets the offset 3020000 and the largest offset is 15150000, so
        // the 256 squares have distinct seeds. Subtracting from seeds of 2000000000 or more keeps
        // the sum from wrapping.
        push_typed_random_seed(s < 2000000000u ? s + offset : s - offset, SQUARE_FEATURE_SEED_REASON);
    }
    feature_blockst::feature_listst &list = block.square_list(x, y);

    if (on_map) {
        int16_t path_index = -1;
        if (data.find_river_of_square(x, y, path_index)) {
            auto river = new_description(FEATURE_OUTDOOR_RIVER, -1, -1);
            const world_squarest &square = data.square(x, y);
            uint8_t bits = 0;
            if (square.values[WORLD_SQUARE_EVILNESS] < 33) bits |= 4;
            if (square.values[WORLD_SQUARE_EVILNESS] >= 66) bits |= 2;
            if (square.values[WORLD_SQUARE_SAVAGERY] >= 66) bits |= 1;
            river->flags.bytes[0] = bits;
            list.push_back(std::move(river));
        }
    }
    const bool volcano = square_has_volcano(data, x, y);

    const size_t cx = size_t(std::max(0, x >> 4)), cy = size_t(std::max(0, y >> 4));
    const chunk_index_entryst *entry =
        cx < data.chunk_index.size() && cy < data.chunk_index[cx].size() ? data.chunk_index[cx][cy] : nullptr;
    const bool has_layer_table = entry && entry->underground_cells;
    bool magma_at_top = false;
    if (has_layer_table) {
        for (int16_t slot = FEATURE_LAYER_SLOTS - 1; slot >= 0; --slot) {
            const int32_t index = entry->underground_cells[size_t(80 * (x & 15) + 5 * (y & 15) + slot)].region;
            if (index == -1 || index < 0 || size_t(index) >= data.underground_regions.size()) continue;
            const world_underground_regionst *region = data.underground_regions[size_t(index)];
            if (!region) continue;
            const int16_t above = int16_t(slot - 1);
            if (region->type == UNDERGROUND_CAVERN) {
                // Slot 0 has no slot above it to serve as the top, so it gets no caves or pits.
                if (slot < 1) continue;
                for (int i = 0; i < 4; ++i) list.push_back(new_description(FEATURE_CAVE, above, slot));
                list.push_back(new_description(FEATURE_PIT, above, slot));
                for (int16_t kind : {FEATURE_CAVE, FEATURE_CAVE, FEATURE_PIT})
                    if (random_draw() < HALF_DRAW) list.push_back(new_description(kind, above, slot));
            } else if (region->type == UNDERGROUND_MAGMA_SEA) {
                // Noted before slot 0 is skipped below, since the cave sites at the end depend on
                // it. A volcano is likewise added at slot 0, with top -1.
                if (slot == 0) magma_at_top = true;
                if (volcano) list.push_back(new_description(FEATURE_VOLCANO, -1, slot));
                if (slot < 1) continue;
                const int32_t volcanism = on_map ? data.square(x, y).values[WORLD_SQUARE_VOLCANISM] : 0;
                // Volcanism 60 makes 12 pools. The scaled draw runs from 0 to 199, so a pool
                // climbs one more slot with a chance of 60 in 200 until a draw fails or its top is
                // 0, where no draw is made.
                for (int32_t i = 0; i < volcanism / 5; ++i) {
                    int16_t top = above;
                    while (top >= 1 && int32_t(random_draw() / 10737419u) < volcanism) --top;
                    list.push_back(new_description(FEATURE_MAGMA_POOL, top, slot));
                }
            } else if (region->type == UNDERGROUND_UNDERWORLD) {
                if (slot < 1) continue;
                const std::vector<int32_t> stones = tube_stone_candidates();
                for (int16_t fx = 0; fx < 16; fx += 2)
                    for (int16_t fy = 0; fy < 16; fy += 2) {
                        int16_t top = above;
                        // For slot 3 the top is 2, or 1 one time in three. The depth is drawn
                        // before the stone, and slot 1 makes no depth draw.
                        if (slot >= 2 && random_draw() < THIRD_DRAW) top = int16_t(slot - 2);
                        auto tube = new_description(FEATURE_DEEP_SPECIAL_TUBE, top, slot);
                        tube->area_x_min = fx;
                        tube->area_y_min = fy;
                        tube->area_x_max = int16_t(fx + 1);
                        tube->area_y_max = int16_t(fy + 1);
                        tube->mat_type = 0;
                        tube->mat_index = stones[random_below(uint32_t(stones.size()))];
                        list.push_back(std::move(tube));
                    }
            }
        }
    }

    // A cave site gives a cave from top -1 down to slot 0, limited to the site's rectangle. A
    // magma sea in slot 0 rules it out; a group without a layer table still gets it.
    if (!(has_layer_table && magma_at_top)) {
        for (size_t i = data.sites.size(); i-- > 0;) {
            const world_sitest *site = data.sites[i];
            if (!site || site->pos_x != x || site->pos_y != y || site->type != SITE_TYPE_CAVE) continue;
            auto cave = new_description(FEATURE_CAVE, -1, 0);
            cave->area_x_min = site->local_min_x;
            cave->area_x_max = site->local_max_x;
            cave->area_y_min = site->local_min_y;
            cave->area_y_max = site->local_max_y;
            list.push_back(std::move(cave));
        }
    }
    if (seeded) pop_random_generator();
}

void update_feature_blocks_for_area(world_datast &data, int32_t first_x, int32_t last_x, int32_t first_y,
                                    int32_t last_y, bool unload_all, std::vector<chunk_index_entryst *> &far_groups)
{
    if (unload_all) return;
    if (data.chunk_index.empty()) data.rebuild_square_index(true);
    // Sixteen units make a world square and sixteen squares a group: a first_x of 600 is square 37
    // in group 2.
    const int32_t sx1 = first_x / 16, sx2 = last_x / 16, sy1 = first_y / 16, sy2 = last_y / 16;
    int32_t gx1 = sx1 / 16, gx2 = sx2 / 16, gy1 = sy1 / 16, gy2 = sy2 / 16;
    for (int32_t gx = gx1; gx <= gx2; ++gx)
        for (int32_t gy = gy1; gy <= gy2; ++gy)
            if (gx >= 0 && gy >= 0 && size_t(gx) < data.chunk_index.size() &&
                size_t(gy) < data.chunk_index[size_t(gx)].size() && data.chunk_index[size_t(gx)][size_t(gy)])
                load_feature_file(data, *data.chunk_index[size_t(gx)][size_t(gy)]);
    // A margin of one group where the area comes near a group's side, so
    // that walking along the side does not load and release the same block.
    if ((sx1 & 15) <= 1) --gx1;
    // Widening comes after the loading loop, so margin groups are not loaded, just left off the
    // far list. Square 46 has 46 & 15 = 14, so group 3 is kept beside group 2.
    if ((sx2 & 15) >= 14) ++gx2;
    if ((sy1 & 15) <= 1) --gy1;
    if ((sy2 & 15) >= 14) ++gy2;
    for (size_t gx = 0; gx < data.chunk_index.size(); ++gx)
        for (size_t gy = 0; gy < data.chunk_index[gx].size(); ++gy) {
            chunk_index_entryst *entry = data.chunk_index[gx][gy];
            if (!entry) continue;
            // Appends without clearing the vector and without freeing a block. Entries with no
            // block are listed as well, and save_feature_file returns at once for them.
            if (int32_t(gx) < gx1 || int32_t(gx) > gx2 || int32_t(gy) < gy1 || int32_t(gy) > gy2)
                far_groups.push_back(entry);
        }
}
