/*
 * Saves and loads the event that ends an agreement, and creates new ones. The four fields follow
 * the base event's record, and older saves stop after that base part. A new event is filed before
 * its fields are filled in, so the caller completes it through the returned pointer.
 */
#include "history/history_event_agreement_concluded.h"

#include "core/compressed_file.h"

void history_event_agreement_concludedst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  for (int32_t v : {agreement_id, agreement_subject_id, reason, concluder_hfid}) file.write_int32(v);
}

bool history_event_agreement_concludedst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // At version 3556 this returns with all four fields still -1.
  if (file_version < AGREEMENT_CONCLUDED_FIELDS_VERSION) return !file.failed();
  for (int32_t *v : {&agreement_id, &agreement_subject_id, &reason, &concluder_hfid}) file.read_int32(*v);
  return !file.failed();
}

history_event_agreement_concludedst *history_event_agreement_concludedst::create(world_historyst &history)
{
  auto *event = new history_event_agreement_concludedst();
  history.register_event(event);
  return event;
}
