// The figure links' save records, the site-link factory and the readers that
// make a link by its stored kind.
#include <initializer_list>
#include <string>

#include "core/compressed_file.h"
#include "history/histfig_links.h"

namespace {

// Stores and restores the links of a figure to entities, sites and other figures. Loading takes
// two steps: a reader takes the int16 kind and makes an empty link of that class, then the link's
// read_file fills in the fields. What is stored depends on get_type, so the link must be of the
// right class before its fields are read, and each write_file and read_file pair must keep the
// same order and conditions.
bool kind_in(int32_t kind, std::initializer_list<int32_t> kinds)
{
  for (int32_t k : kinds)
    if (k == kind) return true;
  return false;
}

}  // namespace

// Both write_file and read_file loop by this count, so changing it for a kind changes the layout
// of its saved record.
int32_t histfig_entity_linkst::added_field_count() const
{
  switch (get_type()) {
  case HISTFIG_ENTITY_LINK_POSITION:
  case HISTFIG_ENTITY_LINK_POSITION_CLAIM:
  case HISTFIG_ENTITY_LINK_OCCUPATION:
    return 2;
  case HISTFIG_ENTITY_LINK_FORMER_POSITION:
  case HISTFIG_ENTITY_LINK_SQUAD:
  case HISTFIG_ENTITY_LINK_FORMER_SQUAD:
  case HISTFIG_ENTITY_LINK_FORMER_OCCUPATION:
    return 3;
  default:
    return 0;
  }
}

int32_t histfig_entity_linkst::get_squad_id() const
{
  return kind_in(get_type(), {HISTFIG_ENTITY_LINK_SQUAD, HISTFIG_ENTITY_LINK_FORMER_SQUAD}) ? added[0] : -1;
}

int32_t histfig_entity_linkst::get_squad_position() const
{
  // Former squads are left out because their slot 1 holds the start year instead.
  return get_type() == HISTFIG_ENTITY_LINK_SQUAD ? added[1] : -1;
}

int32_t histfig_entity_linkst::get_position_profile_id() const
{
  return kind_in(get_type(), {HISTFIG_ENTITY_LINK_POSITION, HISTFIG_ENTITY_LINK_FORMER_POSITION,
                              HISTFIG_ENTITY_LINK_POSITION_CLAIM})
             ? added[0]
             : -1;
}

int32_t histfig_entity_linkst::get_occupation_id() const
{
  return kind_in(get_type(), {HISTFIG_ENTITY_LINK_OCCUPATION, HISTFIG_ENTITY_LINK_FORMER_OCCUPATION}) ? added[0]
                                                                                                      : -1;
}

int32_t histfig_entity_linkst::get_start_year() const
{
  // A squad keeps its start year one slot later than the other kinds: {12, 3, 205} began in 205,
  // and so did a former squad {12, 205, 210}, which ended in 210.
  if (get_type() == HISTFIG_ENTITY_LINK_SQUAD) return added[2];
  return added_field_count() > 0 ? added[1] : -1;
}

int32_t histfig_entity_linkst::get_end_year() const
{
  return kind_in(get_type(), {HISTFIG_ENTITY_LINK_FORMER_POSITION, HISTFIG_ENTITY_LINK_FORMER_SQUAD,
                              HISTFIG_ENTITY_LINK_FORMER_OCCUPATION})
             ? added[2]
             : -1;
}

// The kind is not written here, yet read_histfig_entity_link expects it as an int16 ahead of these
// fields. A squad link writes five values, a member link two.
void histfig_entity_linkst::write_file(compressed_filest &file) const
{
  file.write_int32(entity_id);
  file.write_int16(link_strength);
  for (int32_t i = 0; i < added_field_count(); ++i) file.write_int32(added[i]);
}

bool histfig_entity_linkst::read_file(compressed_filest &file)
{
  file.read_int32(entity_id);
  file.read_int16(link_strength);
  for (int32_t i = 0; i < added_field_count(); ++i) file.read_int32(added[i]);
  // Failure is checked once, after all the reads, so on false the fields may not hold a whole
  // record.
  return !file.failed();
}

void histfig_site_linkst::write_file(compressed_filest &file) const
{
  file.write_int32(site_id);
  file.write_int32(sub_id);
  file.write_int32(entity_id);
  if (get_type() == HISTFIG_SITE_LINK_OCCUPATION) file.write_int32(occupation_id);
}

bool histfig_site_linkst::read_file(compressed_filest &file)
{
  file.read_int32(site_id);
  file.read_int32(sub_id);
  file.read_int32(entity_id);
  // Other kinds have no such value in the stream; reading one would take bytes belonging to
  // whatever follows.
  if (get_type() == HISTFIG_SITE_LINK_OCCUPATION) file.read_int32(occupation_id);
  return !file.failed();
}

void histfig_hf_linkst::write_file(compressed_filest &file) const
{
  file.write_int32(target_hf);
  file.write_int16(link_strength);
  if (get_type() == HISTFIG_HF_LINK_COMPANION)
    for (int32_t v : companion_values) file.write_int32(v);
}

bool histfig_hf_linkst::read_file(compressed_filest &file)
{
  file.read_int32(target_hf);
  file.read_int16(link_strength);
  if (get_type() == HISTFIG_HF_LINK_COMPANION)
    for (int32_t &v : companion_values) file.read_int32(v);
  return !file.failed();
}

histfig_site_linkst *make_histfig_site_link(histfig_site_link_type kind)
{
  switch (kind) {
// Builds the class name from the first argument, so lair makes a histfig_site_link_lairst. A site
// kind without a line here gets null, and its saved links cannot be loaded.
#define LINK(name, k) \
  case k: return new histfig_site_link_##name##st();
    LINK(occupation, HISTFIG_SITE_LINK_OCCUPATION)
    LINK(seat_of_power, HISTFIG_SITE_LINK_SEAT_OF_POWER)
    LINK(hangout, HISTFIG_SITE_LINK_HANGOUT)
    LINK(home_site_abstract_building, HISTFIG_SITE_LINK_HOME_SITE_ABSTRACT_BUILDING)
    LINK(home_site_realization_building, HISTFIG_SITE_LINK_HOME_SITE_REALIZATION_BUILDING)
    LINK(lair, HISTFIG_SITE_LINK_LAIR)
    LINK(home_site_realization_sul, HISTFIG_SITE_LINK_HOME_SITE_REALIZATION_SUL)
    LINK(home_site_saved_civzone, HISTFIG_SITE_LINK_HOME_SITE_SAVED_CIVZONE)
    LINK(prison_abstract_building, HISTFIG_SITE_LINK_PRISON_ABSTRACT_BUILDING)
    LINK(prison_site_building_profile, HISTFIG_SITE_LINK_PRISON_SITE_BUILDING_PROFILE)
#undef LINK
  default: return nullptr;
  }
}

namespace {

// Reads the kind and makes the link; an unknown kind damages the stream, as
// nothing could read the fields that follow it.
template <class Link, class Kind>
Link *read_link_kind(compressed_filest &file, Link *(*make)(Kind), const char *family)
{
  int16_t kind = -1;
  if (!file.read_int16(kind)) return nullptr;
  // The cast accepts any int16, as the link enums have that as their underlying type; rejecting
  // unknown values is left to the factory's null.
  Link *link = make(Kind(kind));
  if (!link) file.fail_damaged(std::string("figure ") + family + " link kind " + std::to_string(kind) + " unknown");
  return link;
}

}  // namespace

// The new link belongs to the caller and has default fields until its read_file is called.
histfig_entity_linkst *read_histfig_entity_link(compressed_filest &file)
{
  return read_link_kind(file, make_histfig_entity_link, "entity");
}

histfig_hf_linkst *read_histfig_hf_link(compressed_filest &file)
{
  return read_link_kind(file, make_histfig_hf_link, "figure");
}

histfig_site_linkst *read_histfig_site_link(compressed_filest &file)
{
  return read_link_kind(file, make_histfig_site_link, "site");
}
