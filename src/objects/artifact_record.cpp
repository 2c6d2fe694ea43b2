/*
 * Keeps an artifact's record and its item tied together through creation, saving, moving and
 * deletion. In memory the record points at the item and the item names the record by id; in a save
 * the record holds the item's id. A loader therefore constructs with `loading` true, calls
 * read_file, and has to turn the returned id back into a pointer once the items exist.
 */
#include "objects/artifact_record.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/map_access.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "worldgen/world_data.h"

artifact_recordst::artifact_recordst(bool loading)
{
    // Leaving here keeps the id counter and the world's list untouched while a save is read.
    if (loading) return;
    flags.resize(24);  // three zero bytes
    // The id comes before the insertion because the list is sorted by it.
    id = next_artifact_global_id++;
    id_vector_insert(this, world.artifacts);
}

// The order and widths here must match read_file field for field. The record's own id is not among
// the data written.
void artifact_recordst::write_file(compressed_filest &f) const
{
    f.write_presence(item);
    if (item) f.write_int32(item->id);
    name.write_file(f);
    f.write_byte_array(flags.bytes, flags.byte_count);
    for (int32_t v : {abs_tile_x, abs_tile_y, abs_tile_z, position_value, site_id, structure_local_id, location_value,
                      subregion_id, feature_layer_id, holder_hfid})
        f.write_int32(v);
    for (const std::vector<int32_t> &list : id_lists) f.write_int_vector(list);
    for (int32_t v : values) f.write_int32(v);
}

bool artifact_recordst::read_file(compressed_filest &f, int32_t &item_id)
{
    // Stays -1 when the save marks no bound item. A presence mark that could not be read is caught
    // by the failed() test below, and a false return may leave the record partly filled.
    item_id = -1;
    if (f.read_presence() && !f.read_int32(item_id)) return false;
    if (f.failed() || !name.read_file(f)) return false;
    if (!f.read_byte_array(flags.bytes, flags.byte_count)) return false;
    for (int32_t *v : {&abs_tile_x, &abs_tile_y, &abs_tile_z, &position_value, &site_id, &structure_local_id,
                       &location_value, &subregion_id, &feature_layer_id, &holder_hfid})
        if (!f.read_int32(*v)) return false;
    for (std::vector<int32_t> &list : id_lists)
        if (!f.read_int_vector(list)) return false;
    for (int32_t &v : values)
        if (!f.read_int32(v)) return false;
    return true;
}

artifact_recordst *find_artifact_record(int32_t id)
{
    const int32_t at = id_vector_search(world.artifacts, id);
    return at < 0 ? nullptr : world.artifacts[(size_t)at];
}

void delete_artifact_record(artifact_recordst *record)
{
    if (!record) return;
    // Out of the list first, so that the item's destruction does not find
    // the record again.
    for (size_t i = world.artifacts.size(); i-- > 0;)
        if (world.artifacts[i] == record) {
            world.artifacts.erase(world.artifacts.begin() + (std::ptrdiff_t)i);
            break;
        }
    if (itemst *item = record->item) {
        // The link is cut before the item is destroyed, so the record never points at a dead item.
        record->item = nullptr;
        item_list_remove_and_destroy(item, false);
    }
    delete record;
}

void bind_artifact_record(artifact_recordst &record, itemst &item)
{
    record.item = &item;
    item.add_general_ref(GENERAL_REF_IS_ARTIFACT, record.id);
    item.flags |= ITEM_FLAG_ARTIFACT;
}

artifact_recordst *artifact_record_of(const itemst &item)
{
    // The kinds form the outer loop, so an IS_ARTIFACT link anywhere in the list wins over an
    // ARTIFACT reference that stands before it. The first match ends the search, even when its id
    // is no longer listed and the answer is null.
    for (const int32_t kind : {GENERAL_REF_IS_ARTIFACT, GENERAL_REF_ARTIFACT})
        for (general_refst *ref : item.general_refs)
            if (ref && ref->get_type() == kind) return find_artifact_record(ref->get_id());
    return nullptr;
}

void artifact_recordst::ensure_art_images()
{
    if (!item) return;
    int32_t *image_id = nullptr;
    int16_t *image_subid = nullptr;
    item->get_image_ref(image_id, image_subid);
    if (const auto *made = dynamic_cast<const item_constructedst *>(item))
        for (itemimprovementst *imp : made->improvements)
            if (imp) imp->get_art_image(*item);
    // A null pointer means the item offers no image of its own, and an id other than -1 means the
    // image exists already, so a second call does not make another.
    if (!image_id || *image_id != -1) return;
    int32_t entity_id = -1, site_id = -1;
    item->get_image_origin(entity_id, site_id);
    const historical_entityst *entity = entity_id == -1 ? nullptr : get_entity_by_id(world.entities, entity_id);
    const world_sitest *site = world.world_data ? world.world_data->find_site(site_id) : nullptr;
    // Named outright, so it is made now whatever the mode.
    const art_image_specst fresh;
    item->create_art_image(nullptr, entity, site, true, true, &fresh);
}

void place_artifact_at(artifact_recordst &record, int16_t x, int16_t y, int16_t z)
{
    // Leaves before anything is cleared, so an artifact sent nowhere keeps its old place and
    // holder.
    if (x == -30000) return;
    record.site_id = record.structure_local_id = record.location_value = -1;
    record.subregion_id = record.feature_layer_id = record.holder_hfid = -1;
    record.site_id = find_site_at(world, x, y, z);
    // Below ground the underground layer of the block is the place.
    if (const map_blockst *block = world.get_map_block(x, y, z))
        record.feature_layer_id = block->global_feature_layer;
    // The region is worked out only when neither a site nor an underground layer was found. With
    // region_x 100 and x 100, 100 / 48 is 2 and (100 + 2) / 16 gives square 6.
    if (record.site_id != -1 || record.feature_layer_id != -1 || !world.world_data) return;
    // Region squares are 16 embark tiles of 48 local tiles each.
    const int32_t sx = (world.region_x + x / 48) / 16, sy = (world.region_y + y / 48) / 16;
    // The squares are indexed by x first, then y. Outside the world the subregion stays -1, as
    // cleared above.
    const world_datast &data = *world.world_data;
    if (sx < 0 || sy < 0 || sx >= data.width || sy >= data.height || (size_t)sx >= data.squares.size() ||
        (size_t)sy >= data.squares[(size_t)sx].size())
        return;
    record.subregion_id = data.squares[(size_t)sx][(size_t)sy].region_index;
}
