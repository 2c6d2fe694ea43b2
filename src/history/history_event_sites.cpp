// Site founding and reclaiming events: their save records and the figure
// who took part.
#include "history/history_event_sites.h"

#include <algorithm>

#include "core/compressed_file.h"

void history_event_created_sitest::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  // Five ids in a fixed order that read_file repeats; moving one means moving it in both places.
  for (int32_t v : {civ_id, site_civ_id, resident_civ_id, site_id, builder_hfid}) file.write_int32(v);
}

bool history_event_created_sitest::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  for (int32_t *v : {&civ_id, &site_civ_id, &resident_civ_id, &site_id, &builder_hfid}) file.read_int32(*v);
  return !file.failed();
}

bool history_event_created_sitest::involves_figure(int32_t figure_id) const
{
  // An event without a builder matches no figure, not even a search for -1.
  return builder_hfid != -1 && builder_hfid == figure_id;
}

void history_event_created_sitest::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  // The list may already hold figures from other events, so the builder is added only if absent.
  if (builder_hfid != -1 && std::find(figure_ids.begin(), figure_ids.end(), builder_hfid) == figure_ids.end())
    figure_ids.push_back(builder_hfid);
}

namespace {

void add_once(std::vector<int32_t> &ids, int32_t id)
{
  if (id != -1 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

void history_event_created_sitest::get_related_sites(std::vector<int32_t> &site_ids) const { add_once(site_ids, site_id); }

void history_event_created_sitest::get_related_entities(std::vector<int32_t> &entity_ids) const
{
  // One entity can fill several roles: civilisation 4, government 9 and resident 4 add 4 and 9
  // once each.
  for (int32_t id : {civ_id, site_civ_id, resident_civ_id}) add_once(entity_ids, id);
}

void history_event_reclaim_sitest::get_related_sites(std::vector<int32_t> &site_ids) const { add_once(site_ids, site_id); }

void history_event_reclaim_sitest::get_related_entities(std::vector<int32_t> &entity_ids) const
{
  for (int32_t id : {civ_id, site_civ_id}) add_once(entity_ids, id);
}

void history_event_reclaim_sitest::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  // The flag word travels as a plain int32 after the three ids.
  for (int32_t v : {civ_id, site_civ_id, site_id, reclaim_flags}) file.write_int32(v);
}

bool history_event_reclaim_sitest::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  for (int32_t *v : {&civ_id, &site_civ_id, &site_id, &reclaim_flags}) file.read_int32(*v);
  return !file.failed();
}

// The resident entity and builder are not parameters, so until the caller sets builder_hfid on the
// returned event, it is related to no figure.
history_event_created_sitest *record_site_created(world_historyst &history, int32_t civ_id, int32_t site_civ_id,
                                                  int32_t site_id)
{
  auto *event = new history_event_created_sitest();
  event->civ_id = civ_id;
  event->site_civ_id = site_civ_id;
  event->site_id = site_id;
  // Filed only after the ids are in place, so register_event already sees the civilisation,
  // government and site.
  history.register_event(event);
  return event;
}

history_event_reclaim_sitest *record_site_reclaimed(world_historyst &history, int32_t civ_id, int32_t site_civ_id,
                                                    int32_t site_id, bool unretire)
{
  auto *event = new history_event_reclaim_sitest();
  event->civ_id = civ_id;
  event->site_civ_id = site_civ_id;
  event->site_id = site_id;
  // The flags start at 0, so a plain reclaiming stays 0 and a return to a retired site gives 1.
  if (unretire) event->reclaim_flags |= RECLAIM_SITE_UNRETIRE;
  history.register_event(event);
  return event;
}
