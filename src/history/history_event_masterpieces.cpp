/*
 * Saves, loads and creates the events of masterworks. The shared base handles maker, group, site
 * and skill, and each derived class calls it first and then adds its own fields, so a record runs
 * from common event data to shared fields to the particulars of the thing made. Write and read
 * must agree in order and in width, field by field. The create functions file a fresh event in the
 * global world's history before returning it, and the caller fills it in afterwards.
 */
#include "history/history_event_masterpieces.h"

#include "core/compressed_file.h"
#include "world/world.h"

void history_event_masterpiece_createdst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  // These four values open the record of every masterpiece class that builds on this one,
  // including kinds 40 and 42, which add nothing after them.
  for (int32_t v : {hfid, entity_id, site_id, skill_at_time}) file.write_int32(v);
}

bool history_event_masterpiece_createdst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // Pointers are listed so that the loop fills the members themselves, in the order write_file
  // used.
  for (int32_t *v : {&hfid, &entity_id, &site_id, &skill_at_time}) file.read_int32(*v);
  return !file.failed();
}

void history_event_masterpiece_createdst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  // Appends without looking for the id in the list first, so a list passed through several events
  // can hold the same maker more than once; -1, no maker, is left out.
  if (hfid != -1) figure_ids.push_back(hfid);
}

void history_event_masterpiece_createdst::get_related_sites(std::vector<int32_t> &site_ids) const
{
  if (site_id != -1) site_ids.push_back(site_id);
}

void history_event_masterpiece_createdst::get_related_entities(std::vector<int32_t> &entity_ids) const
{
  if (entity_id != -1) entity_ids.push_back(entity_id);
}

void history_event_masterpiece_created_arch_constructst::write_file(compressed_filest &file) const
{
  history_event_masterpiece_createdst::write_file(file);
  // Type and subtype take 16 bits each, the custom definition and building id 32; the reader has
  // to use the same widths or the values after them shift.
  file.write_int16(building_type);
  file.write_int16(building_subtype);
  file.write_int32(building_custom);
  file.write_int32(building_id);
}

bool history_event_masterpiece_created_arch_constructst::read_file(compressed_filest &file, int32_t file_version)
{
  // The result of the base call is not used; the answer comes from the stream's state after the
  // last field.
  history_event_masterpiece_createdst::read_file(file, file_version);
  file.read_int16(building_type);
  file.read_int16(building_subtype);
  file.read_int32(building_custom);
  file.read_int32(building_id);
  return !file.failed();
}

void history_event_masterpiece_created_itemst::write_file(compressed_filest &file) const
{
  history_event_masterpiece_createdst::write_file(file);
  // Here mat_index is a 16-bit field and can share the loop with the others, unlike in the dyed
  // item's record.
  for (int16_t v : {item_type, item_subtype, mat_type, mat_index}) file.write_int16(v);
  file.write_int32(item_id);
}

bool history_event_masterpiece_created_itemst::read_file(compressed_filest &file, int32_t file_version)
{
  history_event_masterpiece_createdst::read_file(file, file_version);
  for (int16_t *v : {&item_type, &item_subtype, &mat_type, &mat_index}) file.read_int16(*v);
  file.read_int32(item_id);
  return !file.failed();
}

void history_event_masterpiece_created_dye_itemst::write_file(compressed_filest &file) const
{
  history_event_masterpiece_createdst::write_file(file);
  // The loop stops before mat_index, which is 32 bits wide in this class: a braced list needs one
  // element type, and the wider index has to be written with write_int32.
  for (int16_t v : {item_type, item_subtype, mat_type}) file.write_int16(v);
  file.write_int32(mat_index);
  file.write_int32(item_id);
  file.write_int16(dye_mat_type);
  file.write_int32(dye_mat_index);
}

bool history_event_masterpiece_created_dye_itemst::read_file(compressed_filest &file, int32_t file_version)
{
  history_event_masterpiece_createdst::read_file(file, file_version);
  for (int16_t *v : {&item_type, &item_subtype, &mat_type}) file.read_int16(*v);
  file.read_int32(mat_index);
  file.read_int32(item_id);
  file.read_int16(dye_mat_type);
  file.read_int32(dye_mat_index);
  return !file.failed();
}

history_event_masterpiece_created_dye_itemst *history_event_masterpiece_created_dye_itemst::create()
{
  auto *event = new history_event_masterpiece_created_dye_itemst();
  // Registration happens while the fields still have their defaults, so register_event sees hfid,
  // site_id and the rest as -1.
  world.history.register_event(event);
  return event;
}

void history_event_masterpiece_created_foodst::write_file(compressed_filest &file) const
{
  history_event_masterpiece_createdst::write_file(file);
  // A meal's record has no item type or material, just the subtype and the item id.
  file.write_int16(item_subtype);
  file.write_int32(item_id);
}

bool history_event_masterpiece_created_foodst::read_file(compressed_filest &file, int32_t file_version)
{
  history_event_masterpiece_createdst::read_file(file, file_version);
  file.read_int16(item_subtype);
  file.read_int32(item_id);
  return !file.failed();
}

history_event_masterpiece_created_arch_constructst *make_masterpiece_building_event()
{
  auto *event = new history_event_masterpiece_created_arch_constructst();
  world.history.register_event(event);
  return event;
}

history_event_masterpiece_created_itemst *make_masterpiece_item_event()
{
  auto *event = new history_event_masterpiece_created_itemst();
  world.history.register_event(event);
  return event;
}

history_event_masterpiece_created_foodst *make_masterpiece_food_event()
{
  auto *event = new history_event_masterpiece_created_foodst();
  world.history.register_event(event);
  return event;
}
