// A historical figure's save record: its scalars, name and flags, its three
// link lists, its profile block and its close relations.
#include <algorithm>
#include <string>

#include "core/compressed_file.h"
#include "core/dated_reference.h"
#include "core/id_vector.h"
#include "history/abstract_building.h"
#include "history/building_records.h"
#include "history/figure_inventory_profile.h"
#include "history/figure_knowledge_profile.h"
#include "history/figure_personality_profile.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "units/physical_form.h"

namespace {

// The profile is stored as thirteen places, each a presence byte and, when
// present, its record.
enum profile_place : int32_t {
  // These numbers are positions in the save file, since write_profile and read_profile walk them
  // in order. Renumbering a place would make existing files load one record as another.
  PLACE_MPP = 0,
  PLACE_SKILLS = 1,
  PLACE_PETS = 2,
  PLACE_PERSONALITY = 3,
  PLACE_ARTISTIC = 4,
  PLACE_STATE = 5,
  PLACE_KILLS = 6,
  PLACE_BODY = 7,
  PLACE_KNOWLEDGE = 8,
  PLACE_INTERACTION = 9,
  PLACE_INVENTORY = 10,
  PLACE_REPUTATION = 11,
  PLACE_RELATIONSHIP = 12,
  // This is the loop bound, not a place. read_profile reads this many presence bytes whatever the
  // file's version, so raising it needs a version check for older files.
  PROFILE_PLACES = 13,
};

// Files from this version on carry an mpp's physical form and five values.
constexpr int32_t MPP_PHYSICAL_FORM_VERSION = 3009;
// Files from this version on close the profile with the information records
// (write_info_records); older figures load without curse, knowledge or
// relationship records.
constexpr int32_t FIGURE_INFO_RECORDS_VERSION = 3553;
// Files from this version on close each relationship with its counters.
constexpr int32_t FIGURE_RELATIONSHIP_COUNTERS_VERSION = 3555;
// Files from this version on end each relationship with how and when it began.
constexpr int32_t FIGURE_RELATIONSHIP_ORIGIN_VERSION = 3561;
// Files from this version on end the profile with the figure's outfit record.
constexpr int32_t FIGURE_OUTFIT_VERSION = 3556;
// Files before this version keep no research points.
constexpr int32_t FIGURE_RESEARCH_POINTS_VERSION = 3558;
// Files before this version keep no experiment record in a curse record.
constexpr int32_t FIGURE_EXPERIMENT_RECORD_VERSION = 3559;

// Field order and widths must match read_state_profile exactly, because nothing in the stream
// marks where one field ends and the next begins. The record has no version check, so a new field
// would need one on the reading side.
void write_state_profile(compressed_filest &file, const histfig_state_profilest &s)
{
  file.write_int16(s.state);
  for (int32_t v : {s.site_id, s.subregion_id, s.feature_layer_id, s.army_id, s.cz_id, s.cz_bld_num, s.abs_smm_x,
                    s.abs_smm_y, s.site_position_flags})
    file.write_int32(v);
  file.write_byte(s.body_state);
  for (int32_t v : {s.body_state_id, s.body_state_sub_id, s.year, s.season_count}) file.write_int32(v);
}

void read_state_profile(compressed_filest &file, histfig_state_profilest &s)
{
  file.read_int16(s.state);
  for (int32_t *v : {&s.site_id, &s.subregion_id, &s.feature_layer_id, &s.army_id, &s.cz_id, &s.cz_bld_num,
                     &s.abs_smm_x, &s.abs_smm_y, &s.site_position_flags})
    file.read_int32(*v);
  file.read_byte(s.body_state);
  for (int32_t *v : {&s.body_state_id, &s.body_state_sub_id, &s.year, &s.season_count}) file.read_int32(*v);
}

// Decides the presence byte for a place. write_place dereferences the record without testing it,
// so a true answer here is what guards that access. The figure must have an info block.
bool place_present(const history_figurest &figure, int32_t place)
{
  const histfig_infost &info = *figure.info;
  switch (place) {
  // The spheres live on the figure and not in its info, yet they are stored in this place, so a
  // figure with spheres and no mpp record still has to write it.
  case PLACE_MPP: return info.mpp || !figure.spheres.empty();
  case PLACE_SKILLS: return info.skills != nullptr;
  case PLACE_PETS: return info.pets != nullptr;
  case PLACE_PERSONALITY: return info.personality != nullptr;
  case PLACE_ARTISTIC: return info.artistic != nullptr;
  case PLACE_STATE: return info.whereabouts != nullptr;
  case PLACE_KILLS: return info.kills != nullptr;
  case PLACE_BODY: return info.body_profile != nullptr;
  case PLACE_KNOWLEDGE: return info.knowledge_profile != nullptr;
  case PLACE_INTERACTION: return info.interaction != nullptr;
  case PLACE_INVENTORY: return info.inventory != nullptr;
  case PLACE_REPUTATION: return info.reputation != nullptr;
  case PLACE_RELATIONSHIP: return info.relationship != nullptr;
  default: return false;
  }
}

// Call it only for a place that place_present answered true for. Each case writes what the same
// case of read_place reads, in the same order.
void write_place(compressed_filest &file, const history_figurest &figure, int32_t place)
{
  const histfig_infost &info = *figure.info;
  switch (place) {
  case PLACE_MPP: {
    // A default record stands in when only the spheres made the place present. Such a figure comes
    // back from a load with an mpp record holding those defaults.
    const history_figure_mppst fresh;
    const history_figure_mppst &mpp = info.mpp ? *info.mpp : fresh;
    file.write_short_vector(figure.spheres);
    file.write_int_vector(mpp.associated_divination_set_id);
    if (file.write_presence(mpp.physical_form.get())) physical_form_record_write(file, *mpp.physical_form);
    for (int32_t v : mpp.values) file.write_int32(v);
    break;
  }
  case PLACE_SKILLS: info.skills->write_file(file); break;
  case PLACE_PETS: file.write_short_vector(*info.pets); break;
  case PLACE_PERSONALITY: info.personality->write_file(file); break;
  case PLACE_KNOWLEDGE: info.knowledge_profile->write_file(file); break;
  case PLACE_INTERACTION: info.interaction->write_file(file); break;
  case PLACE_INVENTORY: info.inventory->write_file(file); break;
  case PLACE_ARTISTIC: info.artistic->write_file(file); break;
  case PLACE_STATE: write_state_profile(file, *info.whereabouts); break;
  case PLACE_KILLS: info.kills->write_file(file); break;
  case PLACE_BODY:
    file.write_int_vector(info.body_profile->entries);
    file.write_bit_vector(info.body_profile->missing);
    for (int32_t v : info.body_profile->values) file.write_int32(v);
    break;
  case PLACE_REPUTATION: info.reputation->write_file(file); break;
  case PLACE_RELATIONSHIP: info.relationship->write_file(file); break;
  default: break;
  }
}

// Makes the record for one place and fills it from the stream, answering false when the read
// failed. Records whose layout depends on the file's age are handed the version. The figure's info
// must exist before the call.
bool read_place(compressed_filest &file, history_figurest &figure, int32_t place, int32_t version)
{
  histfig_infost &info = *figure.info;
  switch (place) {
  case PLACE_MPP:
    info.mpp = std::make_unique<history_figure_mppst>();
    file.read_short_vector(figure.spheres);
    file.read_int_vector(info.mpp->associated_divination_set_id);
    // A file of version 3008 holds just the spheres and the divination set ids, so the physical
    // form stays null and the five values keep their defaults.
    if (version >= MPP_PHYSICAL_FORM_VERSION) {
      if (file.read_presence()) {
        info.mpp->physical_form = std::make_unique<physical_form_recordst>();
        if (!physical_form_record_read(file, *info.mpp->physical_form)) return false;
      }
      for (int32_t &v : info.mpp->values) file.read_int32(v);
    }
    // The reads above are not tested one by one; a failure among them is picked up here.
    return !file.failed();
  case PLACE_SKILLS:
    info.skills = std::make_unique<history_figure_skill_profilest>();
    return info.skills->read_file(file);
  case PLACE_PETS:
    info.pets = std::make_unique<std::vector<int16_t>>();
    return file.read_short_vector(*info.pets);
  case PLACE_ARTISTIC:
    info.artistic = std::make_unique<history_figure_artistic_profilest>();
    return info.artistic->read_file(file, version);
  case PLACE_STATE:
    // whereabouts is a raw pointer, so a block that is already there is filled again instead of
    // being replaced and lost.
    if (!info.whereabouts) info.whereabouts = new histfig_state_profilest();
    read_state_profile(file, *info.whereabouts);
    return !file.failed();
  case PLACE_KILLS:
    info.kills = std::make_unique<history_figure_kill_profilest>();
    return info.kills->read_file(file);
  case PLACE_BODY:
    info.body_profile = std::make_unique<history_figure_body_profilest>();
    file.read_int_vector(info.body_profile->entries);
    file.read_bit_vector(info.body_profile->missing);
    for (int32_t &v : info.body_profile->values) file.read_int32(v);
    return !file.failed();
  case PLACE_REPUTATION:
    info.reputation = std::make_unique<history_figure_reputation_profilest>();
    return info.reputation->read_file(file);
  case PLACE_RELATIONSHIP:
    info.relationship = std::make_unique<history_figure_relationship_profilest>();
    return info.relationship->read_file(file, version);
  case PLACE_PERSONALITY:
    info.personality = std::make_unique<history_figure_personality_profilest>();
    return info.personality->read_file(file, version);
  case PLACE_KNOWLEDGE:
    info.knowledge_profile = std::make_unique<history_figure_knowledge_profilest>();
    return info.knowledge_profile->read_file(file, version);
  case PLACE_INTERACTION:
    info.interaction = std::make_unique<history_figure_interaction_profilest>();
    return info.interaction->read_file(file, version);
  case PLACE_INVENTORY:
    info.inventory = std::make_unique<history_figure_inventory_profilest>();
    return info.inventory->read_file(file, version);
  // read_profile stays within 0 to 12, so this is reached only if a place is added to the enum
  // without a case here.
  default:
    return file.fail_damaged("figure profile place " + std::to_string(place) + " out of range");
  }
}

// Writes the count and then each reference. The entries are dereferenced untested, so the list may
// not hold nulls.
void write_dated_refs(compressed_filest &file, const std::vector<dated_referencest *> &refs)
{
  file.write_int32(int32_t(refs.size()));
  for (const dated_referencest *ref : refs) dated_ref_write(*ref, file);
}

// Appends to the list without clearing it first. Each reference joins the list before its fields
// are read, so after a failed read the partly filled one can still be reached and freed through
// the list.
bool read_dated_refs(compressed_filest &file, std::vector<dated_referencest *> &refs, const char *what)
{
  int32_t count = 0;
  if (!file.read_record_count(count, what)) return false;
  for (int32_t i = 0; i < count; ++i) {
    auto *ref = new dated_referencest();
    refs.push_back(ref);
    if (!dated_ref_read(*ref, file)) return false;
  }
  return true;
}

// The order of fields here is the file format, and read_curse_info must follow it step by step.
void write_curse_info(compressed_filest &file, const histfig_curse_infost &c)
{
  for (uint32_t v : {c.added_tags, c.removed_tags, c.added_life, c.removed_life}) file.write_uint32(v);
  file.write_string(c.name);
  for (const std::vector<int32_t> *list : {&c.interaction_ids, &c.effect_numbers, &c.years, &c.season_counts})
    file.write_int_vector(*list);
  file.write_int32(c.secondary_figure_id);
  file.write_int16(c.previous_race);
  file.write_int16(c.previous_caste);
  file.write_int32(c.root_part);
  file.write_bool(c.undead_state);
  file.write_int16(c.undead_value);
  file.write_short_vector(c.entry_kinds);
  file.write_byte(c.name_set);
  for (const std::string *text : {&c.display_name, &c.name_plural, &c.name_adjective}) file.write_string(*text);
  for (const std::vector<int32_t> *list : {&c.interactions, &c.periodic_transformations, &c.material_interaction_effects})
    file.write_int_vector(*list);
  file.write_bool(c.has_experiment_record);
  // The two lists go out only under the flag. Entries in them while has_experiment_record is false
  // are not saved.
  if (c.has_experiment_record) {
    file.write_int_vector(c.experiment_kinds);
    file.write_int_vector(c.experiment_creatures);
  }
}

// Fills a curse record and then checks that its lists agree in length, so code that walks them by
// a shared index can rely on it after a successful load.
bool read_curse_info(compressed_filest &file, histfig_curse_infost &c, int32_t version)
{
  for (uint32_t *v : {&c.added_tags, &c.removed_tags, &c.added_life, &c.removed_life}) file.read_int32(*v);
  file.read_string(c.name);
  for (std::vector<int32_t> *list : {&c.interaction_ids, &c.effect_numbers, &c.years, &c.season_counts})
    file.read_int_vector(*list);
  file.read_int32(c.secondary_figure_id);
  file.read_int16(c.previous_race);
  file.read_int16(c.previous_caste);
  file.read_int32(c.root_part);
  file.read_bool(c.undead_state);
  file.read_int16(c.undead_value);
  file.read_short_vector(c.entry_kinds);
  file.read_byte(c.name_set);
  for (std::string *text : {&c.display_name, &c.name_plural, &c.name_adjective}) file.read_string(*text);
  for (std::vector<int32_t> *list : {&c.interactions, &c.periodic_transformations, &c.material_interaction_effects})
    file.read_int_vector(*list);
  // A file of version 3558 has neither the flag nor the lists. A newly made curse then keeps its
  // defaults and the length check below compares two untouched lists.
  if (version >= FIGURE_EXPERIMENT_RECORD_VERSION) {
    file.read_bool(c.has_experiment_record);
    if (c.has_experiment_record) {
      file.read_int_vector(c.experiment_kinds);
      file.read_int_vector(c.experiment_creatures);
    }
  }
  // Tested before the lengths, so a stream that broke off is not reported as lists that disagree.
  if (file.failed()) return false;
  if (c.experiment_kinds.size() != c.experiment_creatures.size())
    return file.fail_damaged("figure experiment record lists of different lengths");
  // The four effect lists are parallel: one entry per effect that acted.
  const size_t n = c.interaction_ids.size();
  // The interaction ids set the expected length: three ids with three effect numbers but two years
  // is rejected as damaged.
  if (c.effect_numbers.size() != n || c.years.size() != n || c.season_counts.size() != n)
    return file.fail_damaged("figure curse effect lists of different lengths");
  return true;
}

// Writes the newest layout, with the research points last so that readers of older files can
// simply stop before them.
void write_knowledge(compressed_filest &file, const histfig_knowledgest &k)
{
  incident_reports_write(file, k.incident_reports);
  write_dated_refs(file, k.known_topics);
  write_dated_refs(file, k.news);
  for (const std::vector<int32_t> *list : {&k.known_written_contents, &k.known_poetic_forms, &k.known_musical_forms,
                                           &k.known_dance_forms, &k.known_secrets})
    file.write_int_vector(*list);
  for (int32_t v : k.topic_words) file.write_int32(v);
  file.write_int32(k.research_goal_category);
  file.write_int32(k.research_goal_bits);
  file.write_int32(k.research_points);
}

bool read_knowledge(compressed_filest &file, histfig_knowledgest &k, int32_t version)
{
  // The calls run from left to right in file order, and the first failure skips the rest, so these
  // operands may not be reordered.
  if (!incident_reports_read(file, k.incident_reports) ||
      !read_dated_refs(file, k.known_topics, "figure known topic") || !read_dated_refs(file, k.news, "figure news"))
    return false;
  for (std::vector<int32_t> *list : {&k.known_written_contents, &k.known_poetic_forms, &k.known_musical_forms,
                                     &k.known_dance_forms, &k.known_secrets})
    file.read_int_vector(*list);
  for (int32_t &v : k.topic_words) file.read_int32(v);
  file.read_int32(k.research_goal_category);
  file.read_int32(k.research_goal_bits);
  // A file of version 3557 ends the record at the goal bits, and the points keep the value they
  // had before the call.
  if (version >= FIGURE_RESEARCH_POINTS_VERSION) file.read_int32(k.research_points);
  return !file.failed();
}

// Writes the counters and the origin unconditionally. A file holding this layout must therefore
// carry version 3561 or later, or read_relationship would stop early and take the leftover bytes
// for the next record.
void write_relationship(compressed_filest &file, const histfig_relationshipst &r)
{
  for (int32_t v : {r.figure_id, r.rapport, r.meeting_count, r.last_meeting_year, r.last_meeting_tick, r.last_seen_x,
                    r.last_seen_y, r.last_seen_z, r.fear, r.respect})
    file.write_int32(v);
  file.write_short_vector(r.kinds);
  file.write_int_vector(r.counters.keys);
  file.write_int_vector(r.counters.counts);
  file.write_int16(r.origin);
  file.write_int32(r.origin_year);
  file.write_int32(r.origin_tick);
}

// Reads as far as the file's version goes. Version 3554 ends after the kinds, version 3560 after
// the counters, and from 3561 on the origin and its date follow. What is not read keeps its
// defaults.
bool read_relationship(compressed_filest &file, histfig_relationshipst &r, int32_t version)
{
  for (int32_t *v : {&r.figure_id, &r.rapport, &r.meeting_count, &r.last_meeting_year, &r.last_meeting_tick,
                     &r.last_seen_x, &r.last_seen_y, &r.last_seen_z, &r.fear, &r.respect})
    file.read_int32(*v);
  if (!file.read_short_vector(r.kinds)) return false;
  if (version < FIGURE_RELATIONSHIP_COUNTERS_VERSION) return true;
  file.read_int_vector(r.counters.keys);
  file.read_int_vector(r.counters.counts);
  if (file.failed()) return false;
  const std::vector<int32_t> &keys = r.counters.keys;
  // A key and its count share an index, so the lengths must match. Keys must rise strictly,
  // because figure_relationship_get_counter finds them by binary search: 4, 9, 12 passes, while 4,
  // 9, 9 is damaged because of the equal pair.
  if (keys.size() != r.counters.counts.size() || std::adjacent_find(keys.begin(), keys.end(), [](int32_t a, int32_t b) {
        return a >= b;
      }) != keys.end())
    return file.fail_damaged("figure relationship counters damaged at figure " + std::to_string(r.figure_id));
  if (version < FIGURE_RELATIONSHIP_ORIGIN_VERSION) return true;
  file.read_int16(r.origin);
  file.read_int32(r.origin_year);
  file.read_int32(r.origin_tick);
  return !file.failed();
}

// What the game keeps on a figure's information besides the thirteen places:
// the identity it goes by, its body and curse records, what it has learned
// and the figures it has met (by figure id ascending). One byte 0 stands for
// none of them, as most figures have.
void write_info_records(compressed_filest &file, const histfig_infost &info)
{
  // An identity of -1 counts as none. A new kind of record added to this block must join this test
  // as well, or a figure that has nothing else would lose it on saving.
  const bool any = info.current_identity_id != -1 || info.body || info.curse || info.knowledge ||
                   !info.relationships.empty();
  file.write_bool(any);
  if (!any) return;
  file.write_int32(info.current_identity_id);
  if (file.write_presence(info.body)) file.write_uint32(info.body->flags);
  if (file.write_presence(info.curse)) write_curse_info(file, *info.curse);
  if (file.write_presence(info.knowledge)) write_knowledge(file, *info.knowledge);
  file.write_int32(int32_t(info.relationships.size()));
  // The list is written as it stands, without sorting. It must already ascend by figure id, since
  // read_info_records refuses to load it otherwise.
  for (const histfig_relationshipst *r : info.relationships) write_relationship(file, *r);
}

// Mirrors write_info_records. The relationship list must be empty on entry, because the order
// check below counts its indices from the start of the list.
bool read_info_records(compressed_filest &file, histfig_infost &info, int32_t version)
{
  bool any = false;
  // Both a failed read and a stored 0 leave here; failed() tells them apart, so a figure without
  // records counts as a success.
  if (!file.read_bool(any) || !any) return !file.failed();
  file.read_int32(info.current_identity_id);
  if (file.read_presence()) {
    // Here and for the curse and knowledge below, a block the info already owns is filled in
    // place, and a new one is made only when there is none.
    if (!info.body) info.body = new histfig_body_infost();
    file.read_int32(info.body->flags);
  }
  if (file.read_presence()) {
    if (!info.curse) info.curse = new histfig_curse_infost();
    if (!read_curse_info(file, *info.curse, version)) return false;
  }
  if (file.read_presence()) {
    if (!info.knowledge) info.knowledge = new histfig_knowledgest();
    if (!read_knowledge(file, *info.knowledge, version)) return false;
  }
  int32_t count = 0;
  if (!file.read_record_count(count, "figure relationship")) return false;
  for (int32_t i = 0; i < count; ++i) {
    auto *r = new histfig_relationshipst();
    info.relationships.push_back(r);
    // Equal ids fail the check that follows as well as falling ones: 12, 40, 40 is refused at the
    // third record.
    if (!read_relationship(file, *r, version)) return false;
    // The list is searched by figure id.
    if (i > 0 && info.relationships[size_t(i) - 1]->figure_id >= r->figure_id)
      return file.fail_damaged("figure relationships out of order at figure " + std::to_string(r->figure_id));
  }
  return !file.failed();
}

// Writes a presence byte per place, each followed by its record when present, then the information
// records, then the outfit. A figure with only skills and kills writes 0, 1 and the skills, four 0
// bytes, 1 and the kills, then six more 0 bytes before the information records. The figure's info
// may not be null.
void write_profile(compressed_filest &file, const history_figurest &figure)
{
  for (int32_t place = 0; place < PROFILE_PLACES; ++place) {
    const bool present = place_present(figure, place);
    file.write_bool(present);
    if (present) write_place(file, figure, place);
  }
  write_info_records(file, *figure.info);
  if (file.write_presence(figure.info->outfit.get())) {
    const history_figure_outfit_profilest &o = *figure.info->outfit;
    file.write_int32(o.outfit_kind);
    file.write_int16(o.quality_base);
    file.write_uint32(o.flags);
  }
}

// Reads the places, then the two closing parts that the version allows. A 3554 file has
// information records but no outfit byte; testing for the byte there would consume the start of
// whatever follows the profile.
bool read_profile(compressed_filest &file, history_figurest &figure, int32_t version)
{
  for (int32_t place = 0; place < PROFILE_PLACES; ++place)
    if (file.read_presence() && !read_place(file, figure, place, version)) return false;
  if (version >= FIGURE_INFO_RECORDS_VERSION && !read_info_records(file, *figure.info, version)) return false;
  if (version >= FIGURE_OUTFIT_VERSION && file.read_presence()) {
    // Filled apart from the figure and handed over afterwards, so the figure's info takes
    // ownership of a record whose three fields have been gone through.
    auto outfit = std::make_unique<history_figure_outfit_profilest>();
    file.read_int32(outfit->outfit_kind);
    file.read_int16(outfit->quality_base);
    file.read_int32(outfit->flags);
    figure.info->outfit = std::move(outfit);
  }
  return !file.failed();
}

// Each link's kind number precedes its own fields, because the reader has to know which class to
// make before it can call that class's read_file.
template <class Link>
void write_links(compressed_filest &file, const std::vector<Link *> &links)
{
  file.write_int32((int32_t)links.size());
  for (const Link *link : links) {
    file.write_int16(link->get_type());
    link->write_file(file);
  }
}

// Replaces the list with the links in the stream. read_kind turns the stored kind number into an
// empty link, and the link then reads its own fields. The text in what names the list when its
// count is read.
template <class Link>
bool read_links(compressed_filest &file, std::vector<Link *> &links, Link *(*read_kind)(compressed_filest &),
                const char *what)
{
  clear_owned_pointer_list(links);
  int32_t count = 0;
  if (!file.read_record_count(count, what)) return false;
  for (int32_t i = 0; i < count; ++i) {
    Link *link = read_kind(file);
    // Without an object there is no way to tell how many bytes this link takes, so the rest of the
    // list cannot be read.
    if (!link) return false;
    // Added before its fields are read, so the list already holds the link if that read fails.
    links.push_back(link);
    if (!link->read_file(file)) return false;
  }
  return true;
}

}  // namespace

// Writes the whole figure in the newest layout, in the order read_file expects: scalars, name and
// flags, the three link lists, the profile, the close relations and the carried building records.
void history_figurest::write_file(compressed_filest &file) const
{
  file.write_int16(u_type);
  file.write_int16(race);
  file.write_int16(caste);
  // The cast stores a negative gender as its unsigned byte, so -1 goes out as 255.
  file.write_byte(uint8_t(gender));
  for (int32_t v : {sexual_orientation_flag, appeared, birth_year, birth_season_count, frozen_age_year,
                    frozen_age_season_count, credit_age_year, credit_age_season_count, age_death_year,
                    age_death_season_count, died_year, died_season_count})
    file.write_int32(v);
  name.write_file(file);
  for (int32_t v : {quick_entity_id, entity_population_id, breed_id, inherited_group_id, family_source_hfid, art_count,
                    unit_id, nemesis_id})
    file.write_int32(v);
  file.write_byte_array(flags.bytes, flags.byte_count);
  file.write_int32(global_id);
  write_links(file, entity_links);
  write_links(file, site_links);
  write_links(file, histfig_links);
  file.write_presence(info);
  if (info) write_profile(file, *this);
  file.write_presence(close_relations);
  if (close_relations) {
    // Keeps the loop inside the fixed arrays and the stored count inside the range read_file
    // accepts; a count of -2 is written as 0.
    const int32_t n = std::clamp(close_relations->count, 0, HISTFIG_CLOSE_RELATIONS_MAX);
    file.write_int32(n);
    for (int32_t i = 0; i < n; ++i) {
      file.write_int32(close_relations->figure_ids[i]);
      file.write_int16(close_relations->values[i]);
    }
  }
  write_building_records(file, carried_building_records);
}

// Loads over whatever the figure held: link lists, info, close relations and building records are
// dropped before their stored versions are read. On a false answer the figure is partly filled and
// should not be used, though the pieces read so far still hang from it.
bool history_figurest::read_file(compressed_filest &file, int32_t file_version)
{
  file.read_int16(u_type);
  file.read_int16(race);
  file.read_int16(caste);
  file.read_byte(gender);
  for (int32_t *v : {&sexual_orientation_flag, &appeared, &birth_year, &birth_season_count, &frozen_age_year,
                     &frozen_age_season_count, &credit_age_year, &credit_age_season_count, &age_death_year,
                     &age_death_season_count, &died_year, &died_season_count})
    file.read_int32(*v);
  name.read_file(file);
  for (int32_t *v : {&quick_entity_id, &entity_population_id, &breed_id, &inherited_group_id, &family_source_hfid,
                     &art_count, &unit_id, &nemesis_id})
    file.read_int32(*v);
  file.read_byte_array(flags.bytes, flags.byte_count);
  file.read_int32(global_id);
  // Stops before the link lists, so that their counts are not taken from a stream that has already
  // failed.
  if (file.failed()) return false;
  if (!read_links(file, entity_links, read_histfig_entity_link, "figure entity link") ||
      !read_links(file, site_links, read_histfig_site_link, "figure site link") ||
      !read_links(file, histfig_links, read_histfig_hf_link, "figure link"))
    return false;
  delete info;
  // Must be null before the presence byte is read, since a figure stored without a profile makes
  // no new block and would keep a pointer to freed memory.
  info = nullptr;
  if (file.read_presence()) {
    info = new histfig_infost();
    if (!read_profile(file, *this, file_version)) return false;
  }
  delete close_relations;
  close_relations = nullptr;
  if (file.read_presence()) {
    close_relations = new histfig_close_relationsst();
    int32_t n = 0;
    file.read_int32(n);
    // Checked before the count is stored or used, because it bounds the writes into the fixed
    // arrays below.
    if (n < 0 || n > HISTFIG_CLOSE_RELATIONS_MAX)
      return file.fail_damaged("figure close relation count " + std::to_string(n) + " out of range");
    close_relations->count = n;
    for (int32_t i = 0; i < n; ++i) {
      file.read_int32(close_relations->figure_ids[i]);
      file.read_int16(close_relations->values[i]);
    }
  }
  // Cleared whatever the version, so a figure from a file older than the building records ends up
  // with an empty list.
  clear_owned_pointer_list(carried_building_records);
  if (file_version >= BUILDING_RECORDS_VERSION && !read_building_records(file, carried_building_records)) return false;
  return !file.failed();
}
