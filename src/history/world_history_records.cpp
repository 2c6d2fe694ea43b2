// The world history's save record: the events by kind, the figures, the
// collections by kind, and the lists kept beside them.
#include "history/world_history_records.h"

#include <string>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "history/artifact_claims.h"
#include "history/histfig.h"
#include "history/history_collection.h"
#include "history/history_event_art_form_created.h"
#include "history/history_event_interaction.h"
#include "history/history_event_kinds.h"
#include "history/world_history.h"
#include "world/world.h"

// ---- the events' shared fields and the kinds that have fields so far ----

void history_eventst::write_file(compressed_filest &file) const
{
  // These four base fields open the record of each kind below, which calls this before writing its
  // own. The flag bytes go out without a stored length, so flags.byte_count has to be the same at
  // save and at load.
  file.write_int32(year);
  file.write_int32(seconds);
  file.write_byte_array(flags.bytes, flags.byte_count);
  file.write_int32(id);
}

// The version stays unnamed because the base fields are read the same way whatever it is.
bool history_eventst::read_file(compressed_filest &file, int32_t)
{
  file.read_int32(year);
  file.read_int32(seconds);
  file.read_byte_array(flags.bytes, flags.byte_count);
  file.read_int32(id);
  return !file.failed();
}

void history_event_masterpiece_lostst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  for (int32_t v : {creation_event, destroyer_hfid, site}) file.write_int32(v);
  file.write_int16(method);
}

// The base reader's result is dropped here and in the kinds below. The closing file.failed()
// answers for the whole record, which relies on a failure staying set in the stream.
bool history_event_masterpiece_lostst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  for (int32_t *v : {&creation_event, &destroyer_hfid, &site}) file.read_int32(*v);
  // An enum member cannot be handed to read_int16 by reference, so the stored value passes through
  // a plain int16_t.
  int16_t m = 0;
  file.read_int16(m);
  method = masterpiece_loss_method(m);
  return !file.failed();
}

void history_event_entity_expels_hfst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  for (int32_t v : {entity, figure, site}) file.write_int32(v);
}

bool history_event_entity_expels_hfst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  for (int32_t *v : {&entity, &figure, &site}) file.read_int32(*v);
  return !file.failed();
}

void history_event_hf_does_interactionst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  // The seven values carry no tags in the file. Their place alone tells them apart, so this list
  // and the pointer list in read_file must keep one order.
  for (int32_t v : {doer, target, interaction, source, site, region, feature_layer}) file.write_int32(v);
}

bool history_event_hf_does_interactionst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  for (int32_t *v : {&doer, &target, &interaction, &source, &site, &region, &feature_layer}) file.read_int32(*v);
  return !file.failed();
}

void history_event_art_form_createdst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  for (int32_t v : {hist_figure_id, form_id, site_id, subregion_id, feature_layer_id, circumstance, circumstance_id,
                    reason, reason_id})
    file.write_int32(v);
}

bool history_event_art_form_createdst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // A field added to this list would shift everything after it in existing saves, so it would need
  // a test of file_version.
  for (int32_t *v : {&hist_figure_id, &form_id, &site_id, &subregion_id, &feature_layer_id, &circumstance,
                     &circumstance_id, &reason, &reason_id})
    file.read_int32(*v);
  return !file.failed();
}

// ---- the lists beside the events ----

void get_era_name(const history_erast &era, std::string &out)
{
  if (era.name.empty()) {
    out = "Unknown Age";
    return;
  }
  out = "The ";
  // Zero means no ordinal: the name "Age of Myth" with title_value 0 gives "The Age of Myth". Any
  // other value puts its ordinal and a space before the name.
  if (era.title_value != 0) {
    std::string ordinal;
    number_to_ordinal(era.title_value, ordinal, false);
    out += ordinal + " ";
  }
  out += era.name;
}

// The fixed arrays go out without counts, so changing the length of one changes the file layout.
// Only ids, whose length varies, is written as a vector.
void history_erast::write_file(compressed_filest &file) const
{
  file.write_int32(year);
  file.write_int16(title_kind);
  file.write_int32(title_ids[0]);
  file.write_int32(title_ids[1]);
  file.write_int32(title_value);
  file.write_string(name);
  for (int32_t v : values) file.write_int32(v);
  for (int32_t v : figure_ids) file.write_int32(v);
  file.write_int_vector(ids);
  for (int32_t v : tail) file.write_int32(v);
}

bool history_erast::read_file(compressed_filest &file)
{
  file.read_int32(year);
  file.read_int16(title_kind);
  file.read_int32(title_ids[0]);
  file.read_int32(title_ids[1]);
  file.read_int32(title_value);
  file.read_string(name);
  for (int32_t &v : values) file.read_int32(v);
  for (int32_t &v : figure_ids) file.read_int32(v);
  file.read_int_vector(ids);
  for (int32_t &v : tail) file.read_int32(v);
  return !file.failed();
}

void relationship_event_blockst::write_file(compressed_filest &file) const
{
  // Keeps the count within the arrays: a next_element of -1 stores 0 and one of 1500 would store
  // 1024. The reader therefore finds exactly as many entries as the count says.
  const int32_t n = next_element < 0 ? 0 : std::min(next_element, RELATIONSHIP_EVENT_BLOCK_SIZE);
  file.write_int32(n);
  file.write_int32(start_year);
  for (int32_t i = 0; i < n; ++i) {
    file.write_int32(event[i]);
    file.write_int16(relationship[i]);
    file.write_int32(source_hf[i]);
    file.write_int32(target_hf[i]);
    file.write_int32(year[i]);
  }
}

bool relationship_event_blockst::read_file(compressed_filest &file)
{
  int32_t n = 0;
  file.read_int32(n);
  file.read_int32(start_year);
  // Tested before the count becomes next_element or a loop bound, because the arrays end at 1024
  // entries: 1024 is accepted, while 1025 or -1 fails the load.
  if (n < 0 || n > RELATIONSHIP_EVENT_BLOCK_SIZE)
    return file.fail_damaged("relationship event block count " + std::to_string(n) + " out of range");
  next_element = n;
  for (int32_t i = 0; i < n; ++i) {
    file.read_int32(event[i]);
    file.read_int16(relationship[i]);
    file.read_int32(source_hf[i]);
    file.read_int32(target_hf[i]);
    file.read_int32(year[i]);
  }
  return !file.failed();
}

void negotiation_contextst::write_file(compressed_filest &file) const
{
  for (int32_t v : ids) file.write_int32(v);
  file.write_int16(kind);
  for (int32_t v : values) file.write_int32(v);
  file.write_int_vector(list_a);
  file.write_int_vector(list_b);
}

bool negotiation_contextst::read_file(compressed_filest &file)
{
  for (int32_t &v : ids) file.read_int32(v);
  file.read_int16(kind);
  for (int32_t &v : values) file.read_int32(v);
  file.read_int_vector(list_a);
  file.read_int_vector(list_b);
  return !file.failed();
}

void persuasion_contextst::write_file(compressed_filest &file) const
{
  for (int32_t v : ids) file.write_int32(v);
  file.write_int16(tactic);
  for (int32_t v : values) file.write_int32(v);
  file.write_int16(strength);
  for (int32_t v : reasons) file.write_int32(v);
}

// Two 16-bit fields, tactic and strength, stand between 32-bit arrays. Reading either at another
// width would put all later values of the save out of step.
bool persuasion_contextst::read_file(compressed_filest &file)
{
  for (int32_t &v : ids) file.read_int32(v);
  file.read_int16(tactic);
  for (int32_t &v : values) file.read_int32(v);
  file.read_int16(strength);
  for (int32_t &v : reasons) file.read_int32(v);
  return !file.failed();
}

// Either part may be null, which delete accepts. The struct cannot be copied, so no second context
// can free the same parts.
history_event_contextst::~history_event_contextst()
{
  delete negotiation;
  delete persuasion;
}

void history_event_contextst::write_file(compressed_filest &file) const
{
  file.write_int32(id);
  // Each optional part has a presence mark ahead of it, so a context with neither part still
  // writes both marks and then its values.
  file.write_presence(negotiation);
  if (negotiation) negotiation->write_file(file);
  file.write_presence(persuasion);
  if (persuasion) persuasion->write_file(file);
  for (int32_t v : values) file.write_int32(v);
}

// Expects a freshly made context with both pointers null, as world_historyst::read_file passes it,
// because new parts are assigned without deleting earlier ones.
bool history_event_contextst::read_file(compressed_filest &file, int32_t file_version)
{
  file.read_int32(id);
  // The version test must come first: a file of version 3545 has no negotiation mark, and reading
  // one there would consume the persuasion mark instead.
  if (file_version >= EVENT_CONTEXT_NEGOTIATION_VERSION && file.read_presence()) {
    negotiation = new negotiation_contextst();
    negotiation->read_file(file);
  }
  if (file.read_presence()) {
    persuasion = new persuasion_contextst();
    persuasion->read_file(file);
  }
  for (int32_t &v : values) file.read_int32(v);
  return !file.failed();
}

// Leaves events and figures alone. The lists of owned pointers have their records deleted, while
// the plain lists, counters and flags are just emptied or reset.
void clear_history_lists(world_historyst &history)
{
  clear_owned_pointer_list(history.collections);
  clear_owned_pointer_list(history.eras);
  history.legends_ids.clear();
  history.legends_kinds.clear();
  for (int32_t &c : history.counters) c = 0;
  history.id_list.clear();
  history.knowledge_flags = knowledge_flagsst();
  clear_owned_pointer_list(history.relationship_supplements);
  clear_owned_pointer_list(history.relationship_blocks);
  clear_owned_pointer_list(history.event_contexts);
  clear_owned_pointer_list(history.family_records);
}

// ---- the whole record ----

namespace {

// Serves record types whose write_file needs only the file. Events and collections are written by
// hand instead, since each needs its type ahead of it.
template <class Record>
void write_record_list(compressed_filest &file, const std::vector<Record *> &list)
{
  file.write_int32((int32_t)list.size());
  for (const Record *r : list) r->write_file(file);
}

// Saves before this version kept no family heirloom records.
constexpr int32_t FAMILY_HEIRLOOMS_VERSION = 3556;

// The figures a load adds beyond those stored, so that new ones made soon
// after do not grow the list at once.
constexpr size_t FIGURE_RESERVE_MARGIN = 2500;

}  // namespace

// Raises the capacity but never lowers it. Growing may move the array of pointers, so iterators
// into figures can become invalid, though the figures themselves stay where they are.
void world_historyst::reserve_figures(size_t count)
{
  if (figures.capacity() < count) figures.reserve(count);
}

// Writes the current layout without a version choice. The sections have no markers between them,
// so their order here must match read_file exactly.
void world_historyst::write_file(compressed_filest &file) const
{
  file.write_int32((int32_t)events.size());
  for (const history_eventst *e : events) {
    // The type goes first because the loader has to know which class to make before it can read
    // the fields.
    file.write_int32(e->get_type());
    e->write_file(file);
  }
  file.write_int32((int32_t)figures.size());
  for (const history_figurest *f : figures) f->write_file(file);
  file.write_int32((int32_t)collections.size());
  for (const history_event_collectionst *c : collections) {
    file.write_int32(c->get_type());
    c->write_file(file);
  }
  write_record_list(file, eras);
  file.write_int_vector(legends_ids);
  file.write_short_vector(legends_kinds);
  for (int32_t c : counters) file.write_int32(c);
  file.write_int_vector(id_list);
  for (uint32_t w : knowledge_flags.word) file.write_uint32(w);
  file.write_int32((int32_t)relationship_supplements.size());
  // Supplements have no writer of their own, so their five fields are spelled out here and again
  // in read_file, in the same order.
  for (const relationship_event_supplementst *s : relationship_supplements)
    for (int32_t v : {s->event, s->circumstance, s->circumstance_id, s->reason, s->reason_id}) file.write_int32(v);
  write_record_list(file, relationship_blocks);
  write_record_list(file, event_contexts);
  write_family_records(family_records, file);
}

// Adds to the lists without emptying them first. A false result leaves the records loaded up to
// that point in place, so the caller must not take the history as complete.
bool world_historyst::read_file(compressed_filest &file, int32_t file_version)
{
  int32_t count = 0;
  if (!file.read_record_count(count, "history event")) return false;
  // A damaged count must not reserve gigabytes ahead of a short file.
  events.reserve(events.size() + (size_t)std::min(count, 1 << 20));
  for (int32_t i = 0; i < count; ++i) {
    // A null event ends the whole load: records carry no length, so one that cannot be made cannot
    // be skipped either.
    history_eventst *event = make_history_event_for_load(file);
    if (!event) return false;
    if (!event->read_file(file, file_version)) {
      delete event;
      return false;
    }
    if (id_vector_insert(event, events) < 0) {
      delete event;  // a second event with an id already present
      continue;
    }
    const int32_t type = event->get_type();
    // death_events holds second pointers to events that the events list owns. It is filled only
    // after that insert succeeded, so a deleted duplicate never leaves a dangling pointer here.
    if (type == HISTORY_EVENT_HIST_FIGURE_DIED || type == HISTORY_EVENT_HIST_FIGURE_REVIVED)
      id_vector_insert(event, death_events);
  }

  if (!file.read_record_count(count, "historical figure")) return false;
  // With an empty list, 10000 stored figures ask for room for 12500. The count is capped at
  // 1048576 as for the events.
  reserve_figures(figures.size() + (size_t)std::min(count, 1 << 20) + FIGURE_RESERVE_MARGIN);
  for (int32_t i = 0; i < count; ++i) {
    auto *figure = new history_figurest();
    if (!figure->read_file(file, file_version)) {
      delete figure;
      return false;
    }
    // Figures are keyed by global_id. On a repeated key the figure already listed stays and the
    // new one is deleted.
    if (id_vector_insert(figure, figures, [](const history_figurest *f) { return f->global_id; }) < 0)
      delete figure;
  }

  if (!file.read_record_count(count, "history collection")) return false;
  for (int32_t i = 0; i < count; ++i) {
    history_event_collectionst *collection = make_history_collection_for_load(file);
    if (!collection) return false;
    if (!collection->read_file(file, file_version)) {
      delete collection;
      return false;
    }
    // The size before and after tells whether the list took the collection. If it did not grow,
    // the object is still owned here and is deleted.
    const size_t before = collections.size();
    collection->add_to_world_lists(*this);
    if (collections.size() == before) delete collection;
  }

  if (!file.read_record_count(count, "history era")) return false;
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    // The era joins the list before it is read, so a failed read needs no delete: the list already
    // owns it. The supplements, blocks and contexts below work the same way.
    eras.push_back(new history_erast());
    eras.back()->read_file(file);
  }
  file.read_int_vector(legends_ids);
  file.read_short_vector(legends_kinds);
  for (int32_t &c : counters) file.read_int32(c);
  file.read_int_vector(id_list);
  for (uint32_t &w : knowledge_flags.word) file.read_int32(w);

  if (!file.read_record_count(count, "relationship event supplement")) return false;
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    auto *s = new relationship_event_supplementst();
    relationship_supplements.push_back(s);
    for (int32_t *v : {&s->event, &s->circumstance, &s->circumstance_id, &s->reason, &s->reason_id})
      file.read_int32(*v);
  }
  if (!file.read_record_count(count, "relationship event block")) return false;
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    relationship_blocks.push_back(new relationship_event_blockst());
    relationship_blocks.back()->read_file(file);
  }
  if (!file.read_record_count(count, "history event context")) return false;
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    event_contexts.push_back(new history_event_contextst());
    event_contexts.back()->read_file(file, file_version);
  }
  // Version 3555 skips this section and leaves family_records as it was; 3556 and later read it.
  if (file_version >= FAMILY_HEIRLOOMS_VERSION && !read_family_records(family_records, file)) return false;
  return !file.failed();
}
