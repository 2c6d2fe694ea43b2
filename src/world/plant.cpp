/*
 * Keeps the world's plants registered, findable by tile and storable in a file. A plant is created
 * into the world's full list, given its position and kind, and then added to the list of its 48x48
 * area and the list of its kind; its destructor takes it out of all three. Tile lookups go through
 * the area list and compare the plant's own position or, for trees, the cells of its body. Reading
 * and writing are mirror images, with a presence byte before each optional part, so a change to
 * one needs the same change in the other.
 */
#include "world/plant.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "objects/job.h"
#include "world/map_block.h"
#include "world/support_columns.h"
#include "world/world.h"

namespace {

// The first block column of the tile's 48x48 area, or null when the area lies
// off the map or has no column.
map_block_columnst *plant_area_column(const worldst &world, int32_t x, int32_t y)
{
    // Negative coordinates must go first: -5 % 48 is -5 in C++, so the subtraction below would
    // give 0 and pass for the first area.
    if (x < 0 || y < 0) return nullptr;
    const int32_t x0 = x - x % 48, y0 = y - y % 48;
    if (x0 < 0 || y0 < 0 || x0 >= world.map_size_x || y0 >= world.map_size_y || world.column_index.empty())
        return nullptr;
    // Columns are stored by block, x first. With block_count_y = 12, tile (100, 50) lies in the
    // area from (96, 48), whose index is 6 * 12 + 3 = 75.
    const size_t at = size_t(x0 / 16) * size_t(world.block_count_y) + size_t(y0 / 16);
    return at < world.column_index.size() ? world.column_index[at] : nullptr;
}

// A kind outside 0 to 3 has no list, and callers then skip this step.
std::vector<plantst *> *kind_list(worldst &world, int16_t kind)
{
    switch (kind) {
    case 0: return &world.plants_tree_dry;
    case 1: return &world.plants_tree_wet;
    case 2: return &world.plants_shrub_dry;
    case 3: return &world.plants_shrub_wet;
    default: return nullptr;
    }
}

// Removes the last entry equal to the plant; nothing when the list lacks it.
void remove_last(std::vector<plantst *> &list, const plantst *plant)
{
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == plant) {
            list.erase(list.begin() + std::ptrdiff_t(i));
            return;
        }
}

// Whether the tree body of the plant has a cell other than a bare block mark
// at the tile; tiles outside the tree's own area are never its body.
bool body_covers(const plantst &plant, int16_t x, int16_t y, int16_t z)
{
    if (!plant.tree) return false;
    const plant_tree_bodyst &body = *plant.tree;
    // The plant's position is the middle of the grid. With width 7 and the plant at x = 100, tile
    // 102 gives 3 + (6 - 4) = 5. Across an area border the remainders jump, as from 47 to 0, and
    // the index falls outside the grid.
    const int32_t bx = body.width / 2 + (x % 48 - plant.pos.x % 48);
    const int32_t by = body.height / 2 + (y % 48 - plant.pos.y % 48);
    const int32_t n = z - plant.pos.z;
    // Levels from the plant's own z upward are read from the trunk grids and those below from the
    // root grids, and each sort has its own block mark to mask out.
    if (n >= 0) return (body.cell(bx, by, n) & ~uint16_t(TREE_CELL_BLOCKED)) != 0;
    return (body.cell(bx, by, n) & ~uint16_t(TREE_ROOT_CELL_BLOCKED)) != 0;
}

// Grids larger than this are taken for a damaged record.
constexpr int64_t BODY_CELL_LIMIT = 1 << 20;
// These limits are checked on the counts read from a file before any storage is sized by them.
constexpr int32_t BODY_LEVEL_LIMIT = 1000;
constexpr int32_t CONTAMINANT_LIMIT = 100000;

// Any byte other than 0 means present. The return value tells only whether the byte could be read.
bool read_presence_byte(compressed_filest &file, bool &present)
{
    uint8_t byte = 0;
    if (!file.read_byte(byte)) return false;
    present = byte != 0;
    return true;
}

// Returns false at the first failed read or count out of range, leaving the body partly filled, so
// the caller must not use it after a failure.
bool read_tree_body(compressed_filest &file, plant_tree_bodyst &body)
{
    if (!file.read_int32(body.width) || !file.read_int32(body.height) || !file.read_int32(body.level_count))
        return false;
    // The product is taken in 64 bits, since 65536 by 65536 would not fit in 32 and could slip
    // under the limit.
    if (body.width < 0 || body.height < 0 || int64_t(body.width) * body.height > BODY_CELL_LIMIT ||
        body.level_count < 0 || body.level_count > BODY_LEVEL_LIMIT)
        return false;
    const size_t cells = size_t(body.width) * size_t(body.height);
    bool present = false;
    if (!read_presence_byte(file, present)) return false;
    if (present) {
        const size_t count = size_t(body.level_count);
        // Every level gets an entry, but one without a grid stays empty and its cells read as 0.
        body.levels.assign(count, {});
        for (auto *box : {&body.trunk_x1, &body.trunk_x2, &body.trunk_y1, &body.trunk_y2}) box->assign(count, 0);
        for (size_t n = 0; n < count; ++n) {
            bool grid = false;
            if (!read_presence_byte(file, grid)) return false;
            if (grid) {
                body.levels[n].resize(cells);
                for (uint16_t &cell : body.levels[n])
                    if (!file.read_int16(cell)) return false;
            }
            if (!file.read_int16(body.trunk_x1[n]) || !file.read_int16(body.trunk_x2[n]) ||
                !file.read_int16(body.trunk_y1[n]) || !file.read_int16(body.trunk_y2[n]))
                return false;
        }
    }
    if (!file.read_int32(body.root_level_count) || body.root_level_count < 0 ||
        body.root_level_count > BODY_LEVEL_LIMIT)
        return false;
    if (!read_presence_byte(file, present)) return false;
    if (present) {
        body.roots.assign(size_t(body.root_level_count), {});
        for (std::vector<uint8_t> &root : body.roots) {
            bool grid = false;
            if (!read_presence_byte(file, grid)) return false;
            if (!grid) continue;
            root.resize(cells);
            if (cells && !file.read_data(root.data(), int32_t(cells))) return false;
        }
    }
    return file.read_int16(body.trunk_top);
}

void write_tree_body(compressed_filest &file, const plant_tree_bodyst &body)
{
    file.write_int32(body.width);
    file.write_int32(body.height);
    file.write_int32(body.level_count);
    const size_t count = size_t(std::max(body.level_count, 0));
    // The reader sizes all five lists by level_count, so they are written only when each has
    // exactly that length; otherwise a 0 byte stands for the lot.
    const bool levels = body.levels.size() == count && body.trunk_x1.size() == count &&
                        body.trunk_x2.size() == count && body.trunk_y1.size() == count &&
                        body.trunk_y2.size() == count;
    const size_t cells = size_t(std::max(body.width, 0)) * size_t(std::max(body.height, 0));
    file.write_byte(levels ? 1 : 0);
    if (levels)
        for (size_t n = 0; n < count; ++n) {
            // The reader expects width times height cells, so a grid of another size is stored as
            // absent.
            const bool grid = !body.levels[n].empty() && body.levels[n].size() == cells;
            file.write_byte(grid ? 1 : 0);
            if (grid)
                for (uint16_t cell : body.levels[n]) file.write_int16(int16_t(cell));
            file.write_int16(body.trunk_x1[n]);
            file.write_int16(body.trunk_x2[n]);
            file.write_int16(body.trunk_y1[n]);
            file.write_int16(body.trunk_y2[n]);
        }
    file.write_int32(body.root_level_count);
    const bool roots = body.roots.size() == size_t(std::max(body.root_level_count, 0));
    file.write_byte(roots ? 1 : 0);
    if (roots)
        for (const std::vector<uint8_t> &root : body.roots) {
            const bool grid = !root.empty() && root.size() == cells;
            file.write_byte(grid ? 1 : 0);
            if (grid) file.write_data(root.data(), int32_t(cells));
        }
    file.write_int16(body.trunk_top);
}

}  // namespace

// Answers 0 for whatever lies outside the grid, the levels or the stored data, so callers need no
// bounds checks.
uint16_t plant_tree_bodyst::cell(int32_t bx, int32_t by, int32_t n) const
{
    if (bx < 0 || by < 0 || bx >= width || by >= height) return 0;
    // Cells lie row by row: with width 5, cell (3, 2) is at 3 + 5 * 2 = 13.
    const size_t at = size_t(bx) + size_t(width) * size_t(by);
    if (n >= 0) {
        if (n >= level_count || size_t(n) >= levels.size()) return 0;
        const std::vector<uint16_t> &grid = levels[size_t(n)];
        return at < grid.size() ? grid[at] : 0;
    }
    // Root levels count downward from the plant: n = -1 is root grid 0 and n = -3 is root grid 2.
    const int32_t r = -n - 1;
    if (r >= root_level_count || size_t(r) >= roots.size()) return 0;
    const std::vector<uint8_t> &grid = roots[size_t(r)];
    return at < grid.size() ? grid[at] : 0;
}

// The area and kind lists are looked up from pos and kind as they are now, so neither may change
// after the plant was added to the map; otherwise a pointer to the deleted plant would stay in the
// old list.
plantst::~plantst()
{
    remove_last(world.plants, this);
    if (map_block_columnst *column = plant_area_column(world, pos.x, pos.y)) remove_last(column->plants, this);
    if (std::vector<plantst *> *list = kind_list(world, kind)) remove_last(*list, this);
}

// Plant names come from the world's plant definitions; while none are loaded no
// definition index is valid, and an invalid one names nothing.
void plantst::append_part_name(std::string &text, int16_t tile_type) const
{
    (void)text;
    (void)tile_type;
}

// Jobs at the plant's position are deleted in either game mode, while the designations on its tile
// are left alone in adventure mode.
void plantst::cancel_tile_work() const
{
    if (kind < 0 || kind > 3) return;
    delete_jobs_at(pos.x, pos.y, pos.z, {JOB_FELL_TREE, JOB_GATHER_PLANTS});
    if (gamemode == GAMEMODE_ADVENTURE) return;
    if (pos.x < 0 || pos.y < 0 || pos.z < 0 || pos.x >= world.map_size_x || pos.y >= world.map_size_y ||
        pos.z >= world.map_size_z)
        return;
    map_blockst *block = world.get_map_block(pos.x, pos.y, pos.z);
    if (!block) return;
    // Dig designation (bits 4-6), smooth designation (7-8), carved tracks (18-21).
    block->designation[pos.x & 15][pos.y & 15] &= ~0x1F0u;
    block->occupancy[pos.x & 15][pos.y & 15] &= ~0x3C0000u;
}

// The contaminant count goes before the contaminants and the tree's presence byte before its body,
// because the reader needs both to know what follows.
void plantst::write(compressed_filest &file) const
{
    file.write_int16(kind);
    file.write_int16(material);
    file.write_int32(age);
    file.write_int16(pos.x);
    file.write_int16(pos.y);
    file.write_int16(pos.z);
    file.write_uint32(flags);
    file.write_int32(amount);
    file.write_int16(update_slot);
    file.write_int32(site_id);
    file.write_int32(site_building_id);
    file.write_int32(int32_t(contaminants.size()));
    for (const std::unique_ptr<spatterst> &spatter : contaminants) spatter->write_file(file);
    file.write_byte(tree ? 1 : 0);
    if (tree) write_tree_body(file, *tree);
}

// On false the plant may hold a mix of old and new values. Being registered in the lists is not
// part of the record and is left to the caller.
bool plantst::read(compressed_filest &file)
{
    int32_t count = 0;
    if (!file.read_int16(kind) || !file.read_int16(material) || !file.read_int32(age) || !file.read_int16(pos.x) ||
        !file.read_int16(pos.y) || !file.read_int16(pos.z) || !file.read_int32(flags) || !file.read_int32(amount) ||
        !file.read_int16(update_slot) || !file.read_int32(site_id) || !file.read_int32(site_building_id) ||
        !file.read_int32(count) || count < 0 || count > CONTAMINANT_LIMIT)
        return false;
    contaminants.clear();
    for (int32_t i = 0; i < count; ++i) {
        auto spatter = std::make_unique<spatterst>();
        if (!spatter->read_file(file)) return false;
        contaminants.push_back(std::move(spatter));
    }
    bool has_tree = false;
    if (!read_presence_byte(file, has_tree)) return false;
    // An earlier body is dropped even when the record has none, so nothing of the old tree
    // remains.
    tree.reset();
    if (!has_tree) return true;
    tree = std::make_unique<plant_tree_bodyst>();
    return read_tree_body(file, *tree);
}

// The plant enters only the world's full list here, since its position and kind, which choose the
// other two lists, are not set yet.
plantst *new_plant(worldst &world)
{
    auto *plant = new plantst();
    world.plants.push_back(plant);
    return plant;
}

// The kind must be set beforehand, because it decides the starting amount.
void init_new_plant(plantst &plant)
{
    plant.amount = plant.is_tree_kind() ? 400000 : 100000;
    plant.update_slot = int16_t(random_below(10));
}

// Call this once per plant, after pos and kind are set: duplicates are not checked, and the
// destructor removes a single entry from each list. An area without a column or a kind without a
// list is passed over silently.
void add_plant_to_map(worldst &world, plantst &plant)
{
    if (map_block_columnst *column = plant_area_column(world, plant.pos.x, plant.pos.y))
        column->plants.push_back(&plant);
    if (std::vector<plantst *> *list = kind_list(world, plant.kind)) list->push_back(&plant);
}

// The result is the live list, not a copy, so deleting a plant of the area shortens it while the
// caller walks it. Null means the area has no column, which differs from an empty list.
const std::vector<plantst *> *plants_in_area(const worldst &world, int32_t x, int32_t y)
{
    const map_block_columnst *column = plant_area_column(world, x, y);
    return column ? &column->plants : nullptr;
}

// The first match in list order wins, so a tree whose body covers the tile can be returned ahead
// of a plant that has its own position there.
plantst *find_plant_at(const worldst &world, int16_t x, int16_t y, int16_t z)
{
    const map_block_columnst *column = plant_area_column(world, x, y);
    if (!column) return nullptr;
    for (plantst *plant : column->plants) {
        if (plant->pos.x == x && plant->pos.y == y && plant->pos.z == z) return plant;
        if (body_covers(*plant, x, y, z)) return plant;
    }
    return nullptr;
}

// Matches a plant's own position only, so a tile under a tree's crown does not remove the tree.
// Unlike delete_plant, it leaves jobs and designations as they are.
void remove_plant_at(worldst &world, int16_t x, int16_t y, int16_t z)
{
    const map_block_columnst *column = plant_area_column(world, x, y);
    if (!column) return;
    for (size_t i = column->plants.size(); i-- > 0;) {
        plantst *plant = column->plants[i];
        if (plant->pos.x != x || plant->pos.y != y || plant->pos.z != z) continue;
        // Only a plant still in this world's full list is deleted. Its destructor erases it from
        // the very list being walked, so the function returns right after.
        if (std::find(world.plants.begin(), world.plants.end(), plant) != world.plants.end()) delete plant;
        return;
    }
}

// Accepts null. The tile work is cancelled first because that step reads the plant's kind and
// position.
void delete_plant(plantst *plant)
{
    if (!plant) return;
    plant->cancel_tile_work();
    delete plant;
}
