/*
 * Holds a conviction with its sentence and the many figures who may have had a part in it. The
 * same list of related figures serves both the gathering of ids and the test whether a figure is
 * involved, so a new figure field has to be added there as well as to the save and load code.
 * Entities are reported apart from figures. Creation registers the event first and leaves the
 * filling to the caller.
 */
#include "history/history_event_hf_convicted.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "world/world.h"

namespace {

void convicted_event_add_id(std::vector<int32_t> &ids, int32_t id)
{
  // Linear search, so the caller's list need not be sorted; new ids go to the end.
  if (id != -1 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

void history_event_hf_convictedst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  for (int32_t v : {convicted_hfid, convicter_enid, confessed_after_apb_arrest_enid, interrogator_hfid})
    file.write_int32(v);
  // The list sits between the fourth and fifth single fields, which is why the fields are written
  // in two loops. read_file has to keep this split.
  file.write_int_vector(implicated_hfid);
  for (int32_t v : {corrupt_convicter_hfid, plotter_hfid, fooled_hfid, framer_hfid, contact_hfid,
                    coconspirator_hfid, target_hfid, crime, hammerstrokes, prison_months, punishment_flags, flags})
    file.write_int32(v);
}

bool history_event_hf_convictedst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // In older saves nothing follows the common part, so the ids stay -1 and the sentence fields
  // stay 0.
  if (file_version < HF_CONVICTED_FIELDS_VERSION) return !file.failed();
  for (int32_t *v : {&convicted_hfid, &convicter_enid, &confessed_after_apb_arrest_enid, &interrogator_hfid})
    file.read_int32(*v);
  file.read_int_vector(implicated_hfid);
  for (int32_t *v : {&corrupt_convicter_hfid, &plotter_hfid, &fooled_hfid, &framer_hfid, &contact_hfid,
                     &coconspirator_hfid, &target_hfid, &crime, &hammerstrokes, &prison_months, &punishment_flags,
                     &flags})
    file.read_int32(*v);
  return !file.failed();
}

bool history_event_hf_convictedst::involves_figure(int32_t figure_id) const
{
  std::vector<int32_t> ids;
  // Builds the full list for each query, so the answer agrees with get_related_figures by
  // construction, at the cost of a small allocation.
  get_related_figures(ids);
  return figure_id != -1 && std::find(ids.begin(), ids.end(), figure_id) != ids.end();
}

void history_event_hf_convictedst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  for (int32_t id : {convicted_hfid, corrupt_convicter_hfid, interrogator_hfid, plotter_hfid, fooled_hfid,
                     framer_hfid, contact_hfid, coconspirator_hfid, target_hfid})
    convicted_event_add_id(figure_ids, id);
  // An implicated figure already named in another role is not repeated: convict 12 with implicated
  // 12 and 30 gives 12, 30.
  for (int32_t id : implicated_hfid) convicted_event_add_id(figure_ids, id);
}

void history_event_hf_convictedst::get_related_entities(std::vector<int32_t> &entity_ids) const
{
  // The two entity ids may be the same, in which case one entry results.
  convicted_event_add_id(entity_ids, convicter_enid);
  convicted_event_add_id(entity_ids, confessed_after_apb_arrest_enid);
}

history_event_hf_convictedst *make_hf_convicted_event()
{
  auto *event = new history_event_hf_convictedst();
  world.history.register_event(event);
  return event;
}
