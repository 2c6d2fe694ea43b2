// Projectile records on disk: the base part every kind writes first, each
// kind's carried object, the load factory and the projectiles section.

#include <string>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "objects/item.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Three 16-bit values in the order x, y, z; read_proj_pos takes them back in that order, so both
// must change together.
void write_proj_pos(compressed_filest &file, const projst::posst &pos)
{
    file.write_int16(pos.x);
    file.write_int16(pos.y);
    file.write_int16(pos.z);
}

bool read_proj_pos(compressed_filest &file, projst::posst &pos)
{
    return file.read_int16(pos.x) && file.read_int16(pos.y) && file.read_int16(pos.z);
}

// An id of -1 is what the writers store for a missing object, and an id the list does not hold
// gives null as well, so callers cannot tell the two apart.
template <class T> T *find_by_id_or_null(const std::vector<T *> &list, int32_t id)
{
    if (id == -1) return nullptr;
    const int32_t at = id_vector_search(list, id);
    return at < 0 ? nullptr : list[size_t(at)];
}

}  // namespace

// The order of the writes is the record format: read_file below repeats it field by field with the
// same widths, so a field moved, added or widened on one side alone shifts all that follows.
void projst::write_file(compressed_filest &file) const
{
    file.write_int32(id);
    file.write_presence(firer);
    if (firer) file.write_int32(firer->id);
    for (const posst *pos : {&origin_pos, &target_pos, &cur_pos, &prev_pos}) write_proj_pos(file, *pos);
    for (int32_t v : {distance_flown, max_range, hit_min_distance, low_hit_distance}) file.write_int32(v);
    file.write_uint32(flags);
    file.write_int16(step_wait);
    file.write_int16(step_delay);
    for (int32_t v : {accuracy, fall_depth, velocity, launcher_item_id}) file.write_int32(v);
    for (const int32_t *triple : {fine_offset, speed, accel})
        for (int i = 0; i < 3; ++i) file.write_int32(triple[i]);
    for (int32_t v : {last_hit_item_id, last_hit_unit_id, target_unit_id}) file.write_int32(v);
    file.write_int16(target_body_part);
}

// Stops at the first read that fails and returns false with the record partly filled. The firer is
// looked up by id at once, so world.units_all has to be loaded before the projectiles.
bool projst::read_file(compressed_filest &file, int32_t version)
{
    if (!file.read_int32(id)) return false;
    firer = nullptr;
    if (file.read_presence()) {
        int32_t unit_id = -1;
        if (!file.read_int32(unit_id)) return false;
        firer = find_by_id_or_null(world.units_all, unit_id);
    }
    for (posst *pos : {&origin_pos, &target_pos, &cur_pos, &prev_pos})
        if (!read_proj_pos(file, *pos)) return false;
    for (int32_t *v : {&distance_flown, &max_range, &hit_min_distance, &low_hit_distance})
        if (!file.read_int32(*v)) return false;
    if (!file.read_int32(flags) || !file.read_int16(step_wait) || !file.read_int16(step_delay)) return false;
    for (int32_t *v : {&accuracy, &fall_depth, &velocity, &launcher_item_id})
        if (!file.read_int32(*v)) return false;
    for (int32_t *triple : {fine_offset, speed, accel})
        for (int i = 0; i < 3; ++i)
            if (!file.read_int32(triple[i])) return false;
    for (int32_t *v : {&last_hit_item_id, &last_hit_unit_id, &target_unit_id})
        if (!file.read_int32(*v)) return false;
    // The default stands for records older than PROJ_TARGET_BODY_PART_VERSION, which lack this
    // field. The version is tested first because reading regardless would eat the start of what
    // comes next.
    target_body_part = -1;
    if (version >= PROJ_TARGET_BODY_PART_VERSION && !file.read_int16(target_body_part)) return false;
    return true;
}

void proj_itemst::write_file(compressed_filest &file) const
{
    projst::write_file(file);
    file.write_int32(item ? item->id : -1);
}

// False means only that the record could not be read. An item id with no item behind it is logged
// and the load goes on, since its bytes were consumed and the next record still lines up.
bool proj_itemst::read_file(compressed_filest &file, int32_t version)
{
    int32_t item_id = -1;
    if (!projst::read_file(file, version) || !file.read_int32(item_id)) return false;
    item = find_by_id_or_null(world.items.all_items, item_id);
    if (!item) errorlog_write_string("NULL item projectile loaded");
    return true;
}

void proj_unitst::write_file(compressed_filest &file) const
{
    projst::write_file(file);
    file.write_int32(unit ? unit->id : -1);
}

bool proj_unitst::read_file(compressed_filest &file, int32_t version)
{
    int32_t unit_id = -1;
    if (!projst::read_file(file, version) || !file.read_int32(unit_id)) return false;
    unit = find_by_id_or_null(world.units_all, unit_id);
    if (!unit) errorlog_write_string("NULL unit projectile loaded");
    return true;
}

void proj_magicst::write_file(compressed_filest &file) const
{
    projst::write_file(file);
    file.write_int16(no_effects);
    file.write_int16(magic_power);
}

bool proj_magicst::read_file(compressed_filest &file, int32_t version)
{
    return projst::read_file(file, version) && file.read_int16(no_effects) && file.read_int16(magic_power);
}

projst *new_projectile_of_kind(int16_t kind)
{
    switch (kind) {
    case PROJECTILE_ITEM: return new proj_itemst(true);
    case PROJECTILE_UNIT: return new proj_unitst(true);
    case PROJECTILE_MAGIC: return new proj_magicst(true);
    default: return nullptr;
    }
}

// Reads just the kind and returns an object whose own fields are not loaded yet. Null means the
// kind could not be read or is unknown.
projst *read_new_projectile(compressed_filest &file)
{
    int16_t kind = -1;
    if (!file.read_int16(kind)) return nullptr;
    projst *projectile = new_projectile_of_kind(kind);
    // Every later record would be read out of step.
    if (!projectile) file.fail_damaged("projectile kind " + std::to_string(kind) + " unknown");
    return projectile;
}

// Neither a count nor a kind goes in front of the records, so the reader depends on a list that
// already holds the same kinds in the same order.
void write_projectiles_section(compressed_filest &file)
{
    for (proj_list_linkst *node = world.proj_list.next; node; node = node->next)
        if (node->projectile) node->projectile->write_file(file);
}

bool read_projectiles_section(compressed_filest &file, int32_t version)
{
    for (proj_list_linkst *node = world.proj_list.next; node; node = node->next)
        if (node->projectile && !node->projectile->read_file(file, version)) return false;
    // Deletion waits for this second pass, so that during the reading each node still takes its
    // own record. The next node is fetched first because the current one may go away with its
    // projectile.
    for (proj_list_linkst *node = world.proj_list.next; node;) {
        proj_list_linkst *next = node->next;
        if (node->projectile && node->projectile->is_orphan()) delete_projectile(node->projectile);
        node = next;
    }
    return !file.failed();
}
