/*
 * Writes and reads a run of the world's record lists, one after another, with no count or marker
 * between them. The reader fills records already in the lists, so each list must have its saved
 * length beforehand, and both directions have to visit lists and fields in the same order. Records
 * with their own methods go through small templates; plainer ones are handled field by field. The
 * list of vermin colonies and the plant lists by kind are not stored but rebuilt, the latter by
 * file_loaded_plants in a separate call. Flow guides have their own pair of functions working the
 * same way.
 */
#include "persist/records/map_events_section.h"

#include <vector>

#include "core/compressed_file.h"
#include "world/constructions.h"
#include "world/flow_guides.h"
#include "world/flows.h"
#include "world/map_event_lists.h"
#include "world/plant.h"
#include "world/world.h"

namespace map_events_section {
namespace {

// The treasure and horror pockets came into the files with this version.
constexpr int32_t POCKET_LISTS_VERSION = 2062;

template <typename T> void write_each(compressed_filest &file, const std::vector<T *> &list)
{
  for (const T *record : list) record->write_file(file);
}
// Differs from write_each only in calling write() where the other calls write_file(), as the
// record types name the method differently.
template <typename T> void write_each_plain(compressed_filest &file, const std::vector<T *> &list)
{
  for (const T *record : list) record->write(file);
}

// Runs read on each record until one fails. A reader can refuse its record while the file itself
// is still good; fail_damaged(what) then marks the failure under the record's name, and an error
// the file already carries is left as it is.
template <typename T, typename Read> bool read_each(compressed_filest &file, std::vector<T *> &list, Read read,
                                                    const char *what)
{
  for (T *record : list)
    if (!read(*record) || file.failed()) {
      if (!file.failed()) file.fail_damaged(what);
      return false;
    }
  return true;
}

void write_flow(compressed_filest &file, const flowst &flow)
{
  file.write_int16(flow.type);
  file.write_int16(flow.mat_type);
  file.write_int32(flow.mat_index);
  file.write_int32(flow.guide_id);
  file.write_int16(flow.density);
  for (int16_t v : {flow.x, flow.y, flow.z, flow.dest_x, flow.dest_y, flow.dest_z}) file.write_int16(v);
  // Keeps a byte in the layout that read_flow takes into state and does not use.
  file.write_byte(1);
  file.write_byte(uint8_t(flow.flags & 0xFF));
}

bool read_flow(compressed_filest &file, flowst &flow)
{
  uint8_t state = 0, flags = 0;
  file.read_int16(flow.type);
  file.read_int16(flow.mat_type);
  file.read_int32(flow.mat_index);
  // Files from before the guides kept -1 here and the flow's own tile as
  // its destination, which read as an unguided flow heading nowhere else.
  file.read_int32(flow.guide_id);
  file.read_int16(flow.density);
  for (int16_t *v : {&flow.x, &flow.y, &flow.z, &flow.dest_x, &flow.dest_y, &flow.dest_z}) file.read_int16(*v);
  file.read_byte(state);
  file.read_byte(flags);
  // The file has only the low byte of the flags, so the high byte keeps what the record held:
  // 0x0302 with a stored 0x05 becomes 0x0305.
  flow.flags = uint16_t((flow.flags & 0xFF00) | flags);
  return !file.failed();
}

}  // namespace
}  // namespace map_events_section

void write_map_events_section(compressed_filest &file)
{
  using namespace map_events_section;
  worldst &w = world;
  write_each(file, w.glowing_barriers);
  write_each(file, w.reveal_triggers);
  write_each(file, w.tile_sets);
  write_each(file, w.extended_tile_sets);
  write_each(file, w.zone_box_records);
  write_each(file, w.engravings);
  write_each_plain(file, w.constructions);
  write_each(file, w.vermin);
  for (const watched_water_tilest *t : w.watched_water_tiles)
    for (int16_t v : {t->x, t->y, t->z}) file.write_int16(v);
  for (const flowst *flow : w.flows) write_flow(file, *flow);
  write_each_plain(file, w.wave_sources);
  for (const wavest *wave : w.waves) {
    for (int16_t v : {wave->target_x, wave->target_y, wave->x, wave->y, wave->z}) file.write_int16(v);
    for (uint8_t v : {wave->active, wave->step_countdown, wave->life}) file.write_byte(v);
  }
  for (const campfirest *fire : w.campfires) {
    file.write_int32(fire->timer);
    for (int16_t v : {fire->x, fire->y, fire->z}) file.write_int16(v);
  }
  write_each(file, w.webs);
  for (const plantst *plant : w.plants) plant->write(file);
  for (const firest *fire : w.fires) {
    for (int16_t v : {fire->timer, fire->x, fire->y, fire->z}) file.write_int16(v);
    // The cast changes the type, not the 16 bits: 40000 goes out as -25536, and the same bits read
    // into an unsigned value are 40000 again.
    for (uint16_t t : fire->temperatures) file.write_int16(int16_t(t));
  }
  write_each_plain(file, w.marked_areas);
  write_each_plain(file, w.column_span_records);
}

bool read_map_events_section(compressed_filest &file, int32_t version)
{
  using namespace map_events_section;
  worldst &w = world;
  const auto plain = [&file](auto &r) { return r.read_file(file); };
  // The || chains run left to right and stop at the first failure, so they set the reading order
  // as well as the error check; swapping two calls breaks the match with the writer.
  if (!read_each(file, w.glowing_barriers, plain, "glowing barrier") ||
      !read_each(file, w.reveal_triggers, plain, "underworld breach"))
    return false;
  // For a file older than 2062 these two lists are passed over with the read position unmoved.
  if (version >= POCKET_LISTS_VERSION &&
      (!read_each(file, w.tile_sets, plain, "treasure pocket") ||
       !read_each(file, w.extended_tile_sets, [&](horror_pocketst &r) { return r.read_file(file, version); },
                  "horror pocket")))
    return false;
  if (!read_each(file, w.zone_box_records, plain, "tomb trigger") ||
      !read_each(file, w.engravings, plain, "engraving") ||
      !read_each(file, w.constructions, [&](constructionst &r) { return r.read(file, version); }, "construction") ||
      !read_each(file, w.vermin, plain, "vermin"))
    return false;
  // Colonies are the flagged entries of w.vermin, sharing the same pointers, so the list is made
  // afresh once the vermin are read.
  w.vermin_colonies.clear();
  for (verminst *v : w.vermin)
    if (v->flags & VERMIN_FLAG_COLONY) w.vermin_colonies.push_back(v);
  if (!read_each(file, w.watched_water_tiles,
                 [&](watched_water_tilest &t) { return file.read_int16(t.x) && file.read_int16(t.y) && file.read_int16(t.z); },
                 "watched water tile") ||
      !read_each(file, w.flows, [&](flowst &f) { return read_flow(file, f); }, "flow") ||
      !read_each(file, w.wave_sources, [&](wave_sourcest &s) { return s.read(file); }, "wave source") ||
      !read_each(file, w.waves,
                 [&](wavest &v) {
                   for (int16_t *p : {&v.target_x, &v.target_y, &v.x, &v.y, &v.z}) file.read_int16(*p);
                   for (uint8_t *p : {&v.active, &v.step_countdown, &v.life}) file.read_byte(*p);
                   return !file.failed();
                 },
                 "wave") ||
      !read_each(file, w.campfires,
                 [&](campfirest &c) {
                   return file.read_int32(c.timer) && file.read_int16(c.x) && file.read_int16(c.y) &&
                          file.read_int16(c.z);
                 },
                 "campfire") ||
      !read_each(file, w.webs, plain, "hidden web") ||
      !read_each(file, w.plants, [&](plantst &p) { return p.read(file); }, "plant") ||
      !read_each(file, w.fires,
                 [&](firest &f) {
                   for (int16_t *p : {&f.timer, &f.x, &f.y, &f.z}) file.read_int16(*p);
                   for (uint16_t &t : f.temperatures) file.read_int16(t);
                   return !file.failed();
                 },
                 "fire") ||
      !read_each(file, w.marked_areas,
                 [&](marked_areast &m) {
                   // The write() of marked_areast has to put out these five values in this order,
                   // since the reading is done here and not by the type.
                   for (int16_t *p : {&m.x1, &m.y1, &m.x2, &m.y2, &m.z}) file.read_int16(*p);
                   return !file.failed();
                 },
                 "marked area") ||
      !read_each(file, w.column_span_records, [&](column_span_recordst &c) { return c.read(file); },
                 "column span record"))
    return false;
  return true;
}

void write_flow_guides_section(compressed_filest &file)
{
  for (const flow_guidest *guide : world.flow_guides_saved) guide->write_file(file);
}

bool read_flow_guides_section(compressed_filest &file)
{
  for (flow_guidest *guide : world.flow_guides_saved)
    if (!guide->read_file(file) || file.failed()) {
      if (!file.failed()) file.fail_damaged("flow guide");
      return false;
    }
  return true;
}

// Empties the four lists by kind, then has add_plant_to_map file each plant again; without the
// clearing, entries from an earlier map would stay beside the new ones.
void file_loaded_plants()
{
  for (std::vector<plantst *> *list : {&world.plants_tree_dry, &world.plants_tree_wet, &world.plants_shrub_dry,
                                       &world.plants_shrub_wet})
    list->clear();
  for (plantst *plant : world.plants) add_plant_to_map(world, *plant);
}
