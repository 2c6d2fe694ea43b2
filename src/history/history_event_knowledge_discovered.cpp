// A topic discovered: its save record and who it involves.
#include "history/history_event_knowledge_discovered.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"

void history_event_knowledge_discoveredst::write_file(compressed_filest &file) const
{
  // The common event data goes first, and read_file must take everything back in this same order.
  history_eventst::write_file(file);
  file.write_int32(hfid);
  file.write_int32(knowledge_category);
  file.write_uint32(knowledge_flag);
  file.write_uint32(discovery_flags);
}

bool history_event_knowledge_discoveredst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // An older save holds none of these four values; reading them anyway would eat into whatever
  // follows in the stream. The fields then keep their defaults, -1 and 0.
  if (file_version >= KNOWLEDGE_DISCOVERED_FIELDS_VERSION) {
    file.read_int32(hfid);
    file.read_int32(knowledge_category);
    file.read_int32(knowledge_flag);
    file.read_int32(discovery_flags);
  }
  return !file.failed();
}

bool history_event_knowledge_discoveredst::involves_figure(int32_t figure_id) const
{
  // The test against -1 keeps a search for "no figure" from matching an event whose hfid was never
  // set.
  return figure_id != -1 && figure_id == hfid;
}

void history_event_knowledge_discoveredst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  if (hfid != -1) add_unique_to_binary_vector(hfid, figure_ids);
}
