// Figures' claims on artifacts: the family lines' heirloom records and the
// figures' personal claims.
#include "history/artifact_claims.h"

#include <algorithm>
#include <memory>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "history/histfig.h"
#include "history/history_event_artifact_claim_formed.h"
#include "history/world_history.h"
#include "objects/artifact_record.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// The artifact's lists of claimants: figures with personal claims, and the
// figures whose families hold it as an heirloom.
constexpr size_t ARTIFACT_PERSONAL_CLAIMANTS = 0;
// Lists the figure who made the claim, not the family id under which the heirloom record is kept.
constexpr size_t ARTIFACT_HEIRLOOM_CLAIMANTS = 1;

// Positions in an entry's values. Entries are saved in this order, so renumbering them would
// change the file layout. An end of -1 marks a claim that still stands.
constexpr int ENTRY_ARTIFACT = 0, ENTRY_KIND = 1, ENTRY_YEAR = 2, ENTRY_TICK = 3, ENTRY_END = 4;

// The entry of the artifact, made (dated now, standing) in artifact order
// when missing; `made` tells which.
artifact_claim_entryst &claim_entry(std::vector<artifact_claim_entryst> &claims, int32_t artifact_id, bool &made)
{
  // Relies on the entries being sorted by artifact id; inserting at the found spot keeps them so
  // and allows one entry per artifact.
  auto at = std::lower_bound(claims.begin(), claims.end(), artifact_id,
                             [](const artifact_claim_entryst &e, int32_t id) { return e.values[ENTRY_ARTIFACT] < id; });
  made = at == claims.end() || at->values[ENTRY_ARTIFACT] != artifact_id;
  if (made) {
    artifact_claim_entryst entry;
    entry.values[ENTRY_ARTIFACT] = artifact_id;
    // A placeholder until stands_as writes the real kind.
    entry.values[ENTRY_KIND] = -1;
    // The date is set here alone: when an existing entry changes kind or is revived, stands_as
    // leaves its year and tick as they were.
    entry.values[ENTRY_YEAR] = ::year;
    entry.values[ENTRY_TICK] = ::season_count;
    entry.values[ENTRY_END] = -1;
    at = claims.insert(at, entry);
  }
  // The reference points into the vector, so it holds only until the next insertion.
  return *at;
}

// Whether the entry already stands as a claim of that kind; if not it is
// made one.
bool stands_as(artifact_claim_entryst &entry, bool made, int32_t kind)
{
  // An open claim of the same kind is left as it is. One of another kind, or one that has ended,
  // is overwritten and reported as false, so the caller goes on to list the claimant and can
  // record the event.
  if (!made && entry.values[ENTRY_KIND] == kind && entry.values[ENTRY_END] == -1) return true;
  entry.values[ENTRY_KIND] = kind;
  entry.values[ENTRY_END] = -1;
  return false;
}

}  // namespace

// The order is family id, claim count, the values of each claim, then the value; read_file has to
// match it step for step.
void family_heirloom_recordst::write_file(compressed_filest &file) const
{
  file.write_int32(family_id);
  file.write_int32(int32_t(claims.size()));
  for (const artifact_claim_entryst &e : claims)
    for (int32_t v : e.values) file.write_int32(v);
  file.write_int32(value);
}

// Appends to the claims without clearing them, so it expects a fresh record, as
// read_family_records gives it.
bool family_heirloom_recordst::read_file(compressed_filest &file)
{
  file.read_int32(family_id);
  int32_t count = 0;
  if (!file.read_record_count(count, "family heirloom claim")) return false;
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    artifact_claim_entryst e;
    for (int32_t &v : e.values) file.read_int32(v);
    // An entry cut short by a read failure is dropped rather than kept half filled.
    if (!file.failed()) claims.push_back(e);
  }
  file.read_int32(value);
  return !file.failed();
}

// Null means the id was -1, or nothing was found and `create` was false. The world's list owns the
// record, so callers must not delete it.
family_heirloom_recordst *find_family_record(int32_t family_id, bool create)
{
  if (family_id == -1) return nullptr;
  std::vector<family_heirloom_recordst *> &families = world.history.family_records;
  auto at = std::lower_bound(families.begin(), families.end(), family_id,
                             [](const family_heirloom_recordst *f, int32_t id) { return f->family_id < id; });
  if (at != families.end() && (*at)->family_id == family_id) return *at;
  if (!create) return nullptr;
  auto *record = new family_heirloom_recordst();
  record->family_id = family_id;
  // Inserting at the lower bound keeps the list in family id order, which the search above depends
  // on.
  families.insert(at, record);
  return record;
}

void clear_family_records()
{
  // Pointers obtained earlier from find_family_record are dangling after this.
  for (family_heirloom_recordst *family : world.history.family_records) delete family;
  world.history.family_records.clear();
}

void write_family_records(const std::vector<family_heirloom_recordst *> &families, compressed_filest &file)
{
  file.write_int32(int32_t(families.size()));
  for (const family_heirloom_recordst *family : families) family->write_file(file);
}

bool read_family_records(std::vector<family_heirloom_recordst *> &families, compressed_filest &file)
{
  // What is read replaces the list, record for record, so that writing it
  // again gives the same bytes.
  for (family_heirloom_recordst *family : families) delete family;
  // Cleared right after the deletes, so a failure to read the count leaves an empty list and not
  // one of freed pointers.
  families.clear();
  int32_t count = 0;
  if (!file.read_record_count(count, "family heirloom record")) return false;
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    // Held by a unique_ptr until it is complete, so a record that fails to read is freed; those
    // read before it stay in the list.
    auto family = std::make_unique<family_heirloom_recordst>();
    if (!family->read_file(file)) return false;
    // Kept in file order without sorting, so lookups depend on the list having been written in
    // family id order.
    families.push_back(family.release());
  }
  return !file.failed();
}

void claim_artifact(history_figurest &figure, artifact_recordst *artifact, int32_t kind, bool with_event)
{
  if (!artifact) return;
  bool made = false;
  if (kind == ARTIFACT_CLAIM_HEIRLOOM) {
    // A figure with no family source becomes its own: figure 57 then claims under family record
    // 57.
    if (figure.family_source_hfid == -1) figure.family_source_hfid = figure.global_id;
    family_heirloom_recordst *family = find_family_record(figure.family_source_hfid, true);
    // A claim that already stands ends the call here, so repeating it neither touches the
    // artifact's list nor records a second event.
    if (stands_as(claim_entry(family->claims, artifact->id, made), made, kind)) return;
    add_unique_to_binary_vector(figure.global_id, artifact->id_lists[ARTIFACT_HEIRLOOM_CLAIMANTS]);
  } else {
    // A figure may have neither the info block nor the profile yet; both are made on its first
    // personal claim.
    if (!figure.info) figure.info = new histfig_infost();
    std::unique_ptr<history_figure_relationship_profilest> &profile = figure.info->relationship;
    if (!profile) profile = std::make_unique<history_figure_relationship_profilest>();
    if (stands_as(claim_entry(profile->entries, artifact->id, made), made, kind)) return;
    add_unique_to_binary_vector(figure.global_id, artifact->id_lists[ARTIFACT_PERSONAL_CLAIMANTS]);
  }
  // Without an event the claim and the artifact's list are still updated; only the history entry
  // is left out.
  if (!with_event) return;
  auto *event = new history_event_artifact_claim_formedst();
  event->artifact_id = artifact->id;
  event->hfid = figure.global_id;
  event->claim_kind = kind;
  world.history.register_event(event);
}

// Creates nothing, unlike claim_artifact, and also returns claims that have ended, so a caller who
// needs a standing one must check the end value. The pointer is valid until the profile's entries
// change.
const artifact_claim_entryst *find_personal_claim(const history_figurest &figure, int32_t artifact_id)
{
  const history_figure_relationship_profilest *profile = figure.info ? figure.info->relationship.get() : nullptr;
  if (!profile) return nullptr;
  auto at = std::lower_bound(profile->entries.begin(), profile->entries.end(), artifact_id,
                             [](const artifact_claim_entryst &e, int32_t id) { return e.values[ENTRY_ARTIFACT] < id; });
  return at != profile->entries.end() && at->values[ENTRY_ARTIFACT] == artifact_id ? &*at : nullptr;
}
