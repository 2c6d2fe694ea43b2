/*
 * Saves and loads three events of intrigue: an agreement formed, a relationship formed and an
 * attempt at corruption that failed. The last two share a block of corruption fields, handled by
 * common helpers that take that block by reference. One version number decides for all three
 * whether a save holds their own fields or just the common part. The agreement event can also be
 * created here and is registered with its agreement already set.
 */
#include "history/history_event_intrigue.h"

#include "core/compressed_file.h"

void history_event_agreement_formedst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  file.write_int32(agreement_id);
  file.write_int32(delegated);
}

bool history_event_agreement_formedst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // For an older save the two fields keep the values they had before the call.
  if (file_version < INTRIGUE_EVENT_FIELDS_VERSION) return !file.failed();
  file.read_int32(agreement_id);
  file.read_int32(delegated);
  return !file.failed();
}

history_event_agreement_formedst *history_event_agreement_formedst::create(world_historyst &history,
                                                                           int32_t agreement_id)
{
  auto *event = new history_event_agreement_formedst();
  // Set before registration, so the history receives the event with its agreement known; delegated
  // is left as construction made it.
  event->agreement_id = agreement_id;
  history.register_event(event);
  return event;
}

namespace {

void write_corruption_fields(compressed_filest &file, const history_event_corruption_fieldsst &f)
{
  // The shared block is split into figures and place because the relationship event stores two
  // more values between them. Changing the order here changes the save layout of both events that
  // use it.
  for (int32_t v : {f.corruptor_hfid, f.corruptor_identity, f.target_hfid, f.target_identity}) file.write_int32(v);
}

void write_corruption_place(compressed_filest &file, const history_event_corruption_fieldsst &f)
{
  for (int32_t v : {f.site_id, f.subregion_id, f.feature_layer_id}) file.write_int32(v);
}

void read_corruption_fields(compressed_filest &file, history_event_corruption_fieldsst &f)
{
  // Takes pointers so that the loop fills the fields themselves; the order mirrors
  // write_corruption_fields.
  for (int32_t *v : {&f.corruptor_hfid, &f.corruptor_identity, &f.target_hfid, &f.target_identity}) file.read_int32(*v);
}

void read_corruption_place(compressed_filest &file, history_event_corruption_fieldsst &f)
{
  for (int32_t *v : {&f.site_id, &f.subregion_id, &f.feature_layer_id}) file.read_int32(*v);
}

}  // namespace

void history_event_hfs_formed_intrigue_relationshipst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  // Passing *this binds to the corruption block that the event inherits.
  write_corruption_fields(file, *this);
  // The two views lie between the figures and the place, target first, and read_file expects them
  // there.
  file.write_int32(target_seen_as);
  file.write_int32(corruptor_seen_as);
  write_corruption_place(file, *this);
}

bool history_event_hfs_formed_intrigue_relationshipst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // This test must come before the helpers, which know nothing of versions and would read on into
  // later data.
  if (file_version < INTRIGUE_EVENT_FIELDS_VERSION) return !file.failed();
  read_corruption_fields(file, *this);
  file.read_int32(target_seen_as);
  file.read_int32(corruptor_seen_as);
  read_corruption_place(file, *this);
  return !file.failed();
}

bool history_event_hfs_formed_intrigue_relationshipst::involves_figure(int32_t figure_id) const
{
  // Only the two figure ids are compared; the identity ids are a separate kind of number and do
  // not count as a match.
  return figure_id != -1 && (corruptor_hfid == figure_id || target_hfid == figure_id);
}

void history_event_failed_intrigue_corruptionst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  // The two helpers follow each other directly, as this event has nothing to store between figures
  // and place.
  write_corruption_fields(file, *this);
  write_corruption_place(file, *this);
}

bool history_event_failed_intrigue_corruptionst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // Old saves keep just the common part, so success here may leave the corruption fields
  // untouched.
  if (file_version < INTRIGUE_EVENT_FIELDS_VERSION) return !file.failed();
  read_corruption_fields(file, *this);
  read_corruption_place(file, *this);
  return !file.failed();
}

bool history_event_failed_intrigue_corruptionst::involves_figure(int32_t figure_id) const
{
  // The -1 test keeps an unset corruptor or target from matching a query for no figure.
  return figure_id != -1 && (corruptor_hfid == figure_id || target_hfid == figure_id);
}
