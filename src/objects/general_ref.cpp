/*
 * Creates references from a kind number, finds the objects they name and moves their fields to and
 * from the save stream. A table indexed by kind number supplies the creator and the class name,
 * and a compile-time check ties each row to its number. A reference stores ids alone, so loading
 * one touches no other object; the lookup in the world's lists happens when a get method is
 * called. The write and read of a class form a pair that must agree on field order and width,
 * because the stream carries no field markers.
 */
#include "objects/general_ref.h"

#include <array>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "history/entity.h"
#include "history/nemesis.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "units/activity.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Ties a kind number to its class name and a plain function pointer that creates it, which lets
// the whole table be a compile-time constant.
struct general_ref_kind_rowst {
  int32_t type;
  const char *class_name;
  general_refst *(*make)();
};

// Gives every class a creator with the same signature, so that one function pointer type fits all
// rows. The fields come from the default member initialisers, such as -1 for an id.
template <class T>
general_refst *make_ref()
{
  return new T;
}

// The name text is made from the same token as the class that is created, so the two cannot drift
// apart.
#define ROW(type, cls) general_ref_kind_rowst{type, #cls, &make_ref<cls>}

// One row per kind, in kind order: the factory, the reader and the class
// names all come from here.
constexpr std::array<general_ref_kind_rowst, GENERAL_REF_KIND_COUNT> kind_table = {{
    ROW(GENERAL_REF_ARTIFACT, general_ref_artifactst),
    ROW(GENERAL_REF_IS_ARTIFACT, general_ref_is_artifactst),
    ROW(GENERAL_REF_NEMESIS, general_ref_nemesisst),
    ROW(GENERAL_REF_IS_NEMESIS, general_ref_is_nemesisst),
    ROW(GENERAL_REF_ITEM, general_ref_itemst),
    ROW(GENERAL_REF_ITEM_TYPE, general_ref_item_typest),
    ROW(GENERAL_REF_COINBATCH, general_ref_coinbatchst),
    ROW(GENERAL_REF_MAPSQUARE, general_ref_mapsquarest),
    ROW(GENERAL_REF_ENTITY_ART_IMAGE, general_ref_entity_art_imagest),
    ROW(GENERAL_REF_CONTAINS_UNIT, general_ref_contains_unitst),
    ROW(GENERAL_REF_CONTAINS_ITEM, general_ref_contains_itemst),
    ROW(GENERAL_REF_CONTAINED_IN_ITEM, general_ref_contained_in_itemst),
    ROW(GENERAL_REF_PROJECTILE, general_ref_projectilest),
    ROW(GENERAL_REF_UNIT, general_ref_unitst),
    ROW(GENERAL_REF_UNIT_MILKEE, general_ref_unit_milkeest),
    ROW(GENERAL_REF_UNIT_TRAINEE, general_ref_unit_traineest),
    ROW(GENERAL_REF_UNIT_ITEMOWNER, general_ref_unit_itemownerst),
    ROW(GENERAL_REF_UNIT_TRADEBRINGER, general_ref_unit_tradebringerst),
    ROW(GENERAL_REF_UNIT_HOLDER, general_ref_unit_holderst),
    ROW(GENERAL_REF_UNIT_WORKER, general_ref_unit_workerst),
    ROW(GENERAL_REF_UNIT_CAGEE, general_ref_unit_cageest),
    ROW(GENERAL_REF_UNIT_BEATEE, general_ref_unit_beateest),
    ROW(GENERAL_REF_UNIT_FOODRECEIVER, general_ref_unit_foodreceiverst),
    ROW(GENERAL_REF_UNIT_KIDNAPEE, general_ref_unit_kidnapeest),
    ROW(GENERAL_REF_UNIT_PATIENT, general_ref_unit_patientst),
    ROW(GENERAL_REF_UNIT_INFANT, general_ref_unit_infantst),
    ROW(GENERAL_REF_UNIT_SLAUGHTEREE, general_ref_unit_slaughtereest),
    ROW(GENERAL_REF_UNIT_SHEAREE, general_ref_unit_sheareest),
    ROW(GENERAL_REF_UNIT_SUCKEE, general_ref_unit_suckeest),
    ROW(GENERAL_REF_UNIT_REPORTEE, general_ref_unit_reporteest),
    ROW(GENERAL_REF_BUILDING, general_ref_buildingst),
    ROW(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, general_ref_building_civzone_assignedst),
    ROW(GENERAL_REF_BUILDING_TRIGGER, general_ref_building_triggerst),
    ROW(GENERAL_REF_BUILDING_TRIGGERTARGET, general_ref_building_triggertargetst),
    ROW(GENERAL_REF_BUILDING_CHAIN, general_ref_building_chainst),
    ROW(GENERAL_REF_BUILDING_CAGED, general_ref_building_cagedst),
    ROW(GENERAL_REF_BUILDING_HOLDER, general_ref_building_holderst),
    ROW(GENERAL_REF_BUILDING_WELL_TAG, general_ref_building_well_tagst),
    ROW(GENERAL_REF_BUILDING_USE_TARGET_1, general_ref_building_use_target_1st),
    ROW(GENERAL_REF_BUILDING_USE_TARGET_2, general_ref_building_use_target_2st),
    ROW(GENERAL_REF_BUILDING_DESTINATION, general_ref_building_destinationst),
    ROW(GENERAL_REF_BUILDING_NEST_BOX, general_ref_building_nest_boxst),
    ROW(GENERAL_REF_ENTITY, general_ref_entityst),
    ROW(GENERAL_REF_ENTITY_STOLEN, general_ref_entity_stolenst),
    ROW(GENERAL_REF_ENTITY_OFFERED, general_ref_entity_offeredst),
    ROW(GENERAL_REF_ENTITY_ITEMOWNER, general_ref_entity_itemownerst),
    ROW(GENERAL_REF_LOCATION, general_ref_locationst),
    ROW(GENERAL_REF_INTERACTION, general_ref_interactionst),
    ROW(GENERAL_REF_ABSTRACT_BUILDING, general_ref_abstract_buildingst),
    ROW(GENERAL_REF_HISTORICAL_EVENT, general_ref_historical_eventst),
    ROW(GENERAL_REF_SPHERE, general_ref_spherest),
    ROW(GENERAL_REF_SITE, general_ref_sitest),
    ROW(GENERAL_REF_SUBREGION, general_ref_subregionst),
    ROW(GENERAL_REF_FEATURE_LAYER, general_ref_feature_layerst),
    ROW(GENERAL_REF_HISTORICAL_FIGURE, general_ref_historical_figurest),
    ROW(GENERAL_REF_ENTITY_POP, general_ref_entity_popst),
    ROW(GENERAL_REF_CREATURE, general_ref_creaturest),
    ROW(GENERAL_REF_UNIT_RIDER, general_ref_unit_riderst),
    ROW(GENERAL_REF_UNIT_CLIMBER, general_ref_unit_climberst),
    ROW(GENERAL_REF_UNIT_GELDEE, general_ref_unit_geldeest),
    ROW(GENERAL_REF_KNOWLEDGE_SCHOLAR_FLAG, general_ref_knowledge_scholar_flagst),
    ROW(GENERAL_REF_ACTIVITY_EVENT, general_ref_activity_eventst),
    ROW(GENERAL_REF_VALUE_LEVEL, general_ref_value_levelst),
    ROW(GENERAL_REF_LANGUAGE, general_ref_languagest),
    ROW(GENERAL_REF_WRITTEN_CONTENT, general_ref_written_contentst),
    ROW(GENERAL_REF_POETIC_FORM, general_ref_poetic_formst),
    ROW(GENERAL_REF_MUSICAL_FORM, general_ref_musical_formst),
    ROW(GENERAL_REF_DANCE_FORM, general_ref_dance_formst),
    ROW(GENERAL_REF_BUILDING_DISPLAY_FURNITURE, general_ref_building_display_furniturest),
    ROW(GENERAL_REF_UNIT_INTERROGATEE, general_ref_unit_interrogateest),
}};

#undef ROW

// Compares each row's stored number with its position. Were the last row left out, std::array
// would zero-fill it, and row 69 would hold type 0 and fail the test; two swapped rows fail as
// well.
constexpr bool table_in_kind_order()
{
  for (size_t i = 0; i < kind_table.size(); ++i)
    if (kind_table[i].type != (int32_t)i) return false;
  return true;
}
// The lookups below index the table directly by kind number without searching, so a row out of
// place would create the wrong class. This stops the build instead.
static_assert(table_in_kind_order(), "every kind number is its row");

// Events of an activity are kept ascending by their own event id.
struct activity_event_id_key {
  // The key has to read the same field the list is sorted by, or the search would miss events that
  // are there.
  int32_t operator()(const activity_eventst *event) const { return event->event_id; }
};

// Fills the field in place and passes on the stream's success, for the one-field bodies generated
// below.
bool read_i32(compressed_filest &file, int32_t &value) { return file.read_int32(value); }

}  // namespace

// Rejects GENERAL_REF_NONE (-1) and numbers from 70 up. The test comes before the cast to size_t,
// where -1 would turn into a huge index.
general_refst *make_general_ref(int32_t type)
{
  if (type < 0 || type >= GENERAL_REF_KIND_COUNT) return nullptr;
  return kind_table[(size_t)type].make();
}

// The result is a string literal in each case, so it is never null and must not be freed.
const char *general_ref_class_name(int32_t type)
{
  if (type < 0 || type >= GENERAL_REF_KIND_COUNT) return "";
  return kind_table[(size_t)type].class_name;
}

// An unknown kind leaves the list unchanged. Existing references are not compared, so calling this
// twice with the same arguments appends two entries.
void add_new_general_ref(unitst &unit, int32_t type, int32_t id)
{
  general_refst *ref = make_general_ref(type);
  if (!ref) return;
  // This is a virtual call: kinds without an id slot, such as GENERAL_REF_LOCATION, inherit the
  // empty base version and are appended with their fields at the defaults.
  ref->set_id(id);
  unit.general_refs.push_back(ref);
}

// Resolution.

itemst *general_ref_itemst::get_item() { return find_in_id_vector_hinted(world.items.all_items, item_id, cached_index); }

// Passes the last known position along with the id, so a repeated lookup can start from it. The
// unit role kinds, such as holder and rider, inherit this lookup.
unitst *general_ref_unitst::get_unit() { return find_in_id_vector_hinted(world.units_all, unit_id, cached_index); }

// An id of -1 means unset and is answered without a search. Building role kinds such as trigger
// and chain resolve through here too.
buildingst *general_ref_buildingst::get_building()
{
  if (building_id == -1) return nullptr;
  return get_from_global_id_vector(building_id, world.building_handler.all);
}

// Also serves the stolen, offered and item owner kinds, which add nothing but their number.
historical_entityst *general_ref_entityst::get_entity()
{
  if (entity_id == -1) return nullptr;
  return get_from_global_id_vector(entity_id, world.entities);
}

// Shared with GENERAL_REF_IS_ARTIFACT, so get_type is what tells the two relations apart, not the
// result of this call.
artifact_recordst *general_ref_artifactst::get_artifact()
{
  if (artifact_id == -1) return nullptr;
  return get_from_global_id_vector(artifact_id, world.artifacts);
}

// Shared with GENERAL_REF_IS_NEMESIS in the same way.
nemesis_recordst *general_ref_nemesisst::get_nemesis()
{
  if (nemesis_id == -1) return nullptr;
  return get_from_global_id_vector(nemesis_id, world.nemesis.all);
}

// Works in two steps, because events are held by their activity and not in a world list of their
// own. With activity 12 and event 3, activity 12 is found first and then its events are searched
// for id 3. Null comes back if either step fails.
activity_eventst *general_ref_activity_eventst::get_activity_event()
{
  if (activity_id == -1) return nullptr;
  activity_entryst *activity = get_from_global_id_vector(activity_id, world.activities);
  if (!activity) return nullptr;
  // The search returns a position, not an id: with events 0, 3 and 5, id 3 gives position 1. A
  // negative result means there is no such event.
  int32_t i = id_vector_search(activity->events, event_id, activity_event_id_key());
  return i < 0 ? nullptr : activity->events[(size_t)i];
}

// The copy constructor brings the lookup hint along, so it is reset to -1 to make the copy start
// without one. The item role kinds get the same reset from general_ref_kindst.
general_refst *general_ref_itemst::clone() const
{
  auto *copy = new general_ref_itemst(*this);
  copy->cached_index = -1;
  return copy;
}

// A class derived from this one needs its own clone, as general_ref_kindst provides. Inheriting
// this version would copy just the general_ref_unitst part and lose both the kind number and added
// fields such as owner_flags.
general_refst *general_ref_unitst::clone() const
{
  auto *copy = new general_ref_unitst(*this);
  copy->cached_index = -1;
  return copy;
}

// Fills the position through a base pointer, as the location kind has no id for set_id to store.
// The base version ignores the call.
void general_ref_locationst::set_location(int32_t x, int32_t y, int32_t z)
{
  pos_x = x;
  pos_y = y;
  pos_z = z;
}

// Yields -30000 on each axis until a position is set or read. On kinds that keep the base version
// the arguments stay untouched, so callers should initialise them first.
void general_ref_locationst::get_location(int32_t &x, int32_t &y, int32_t &z) const
{
  x = pos_x;
  y = pos_y;
  z = pos_z;
}

// Bodies. Every value is written at its own width; `cached_index` never is.

#define ONE_INT32_BODY(cls, field)                                                                       \
  void cls::write_file(compressed_filest &file) const { file.write_int32(field); }                       \
  bool cls::read_file(compressed_filest &file, int32_t) { return read_i32(file, field); }

// Each line defines both the write and the read of its class, which keeps the pair in step. Role
// kinds without fields of their own inherit these bodies, so a trigger is stored just like a plain
// building reference. The kind number is not part of the body, so the right class must exist
// before read_file is called on it.
ONE_INT32_BODY(general_ref_artifactst, artifact_id)
ONE_INT32_BODY(general_ref_nemesisst, nemesis_id)
ONE_INT32_BODY(general_ref_itemst, item_id)
ONE_INT32_BODY(general_ref_unitst, unit_id)
ONE_INT32_BODY(general_ref_buildingst, building_id)
ONE_INT32_BODY(general_ref_entityst, entity_id)
ONE_INT32_BODY(general_ref_coinbatchst, batch_id)
ONE_INT32_BODY(general_ref_projectilest, projectile_id)
ONE_INT32_BODY(general_ref_historical_eventst, event_id)
ONE_INT32_BODY(general_ref_sitest, site_id)
ONE_INT32_BODY(general_ref_subregionst, region_id)
ONE_INT32_BODY(general_ref_feature_layerst, layer_id)
ONE_INT32_BODY(general_ref_historical_figurest, hist_figure_id)
ONE_INT32_BODY(general_ref_languagest, language_id)
ONE_INT32_BODY(general_ref_written_contentst, written_content_id)
ONE_INT32_BODY(general_ref_poetic_formst, form_id)
ONE_INT32_BODY(general_ref_musical_formst, form_id)
ONE_INT32_BODY(general_ref_dance_formst, form_id)

#undef ONE_INT32_BODY

void general_ref_unit_itemownerst::write_file(compressed_filest &file) const
{
  // This override replaces the parent's body, so the inherited unit_id has to be written here as
  // well, ahead of the added flags.
  file.write_int32(unit_id);
  file.write_int32(owner_flags);
}

// The && chain stops at the first failed read. Fields read before that keep their new values and
// later ones their old, so a false result can leave the object partly filled. The other
// multi-field reads behave alike.
bool general_ref_unit_itemownerst::read_file(compressed_filest &file, int32_t)
{
  return file.read_int32(unit_id) && file.read_int32(owner_flags);
}

void general_ref_building_well_tagst::write_file(compressed_filest &file) const
{
  file.write_int32(building_id);
  // The cast keeps the bit pattern of the signed tag: -1 goes out as byte 255.
  file.write_byte((uint8_t)tag);
}

// Takes the inherited id first and then a single byte; reading a wider tag would consume the start
// of whatever follows.
bool general_ref_building_well_tagst::read_file(compressed_filest &file, int32_t)
{
  return file.read_int32(building_id) && file.read_byte(tag);
}

// Writes two 32-bit values and then two 16-bit ones, 12 bytes in all. The material index is 16
// bits wide here but 32 in general_ref_mapsquarest, so the two bodies are not interchangeable.
void general_ref_item_typest::write_file(compressed_filest &file) const
{
  file.write_int32(item_type);
  file.write_int32(item_subtype);
  file.write_int16(mat_type);
  file.write_int16(mat_index);
}

// The member types select the widths, so changing a field's type in the class also means changing
// the save form.
bool general_ref_item_typest::read_file(compressed_filest &file, int32_t)
{
  return file.read_int32(item_type) && file.read_int32(item_subtype) && file.read_int16(mat_type) &&
         file.read_int16(mat_index);
}

// Takes 8 bytes: two 16-bit values, then the 32-bit material index.
void general_ref_mapsquarest::write_file(compressed_filest &file) const
{
  file.write_int16(tiletype);
  file.write_int16(mat_type);
  file.write_int32(mat_index);
}

bool general_ref_mapsquarest::read_file(compressed_filest &file, int32_t)
{
  return file.read_int16(tiletype) && file.read_int16(mat_type) && file.read_int32(mat_index);
}

// Both numbers are needed to name an image, since the index counts within the entity's own list.
void general_ref_entity_art_imagest::write_file(compressed_filest &file) const
{
  file.write_int32(entity_id);
  file.write_int32(image_index);
}

bool general_ref_entity_art_imagest::read_file(compressed_filest &file, int32_t)
{
  return file.read_int32(entity_id) && file.read_int32(image_index);
}

// Stores the axes in x, y, z order, including the -30000 defaults when no position was set.
void general_ref_locationst::write_file(compressed_filest &file) const
{
  file.write_int32(pos_x);
  file.write_int32(pos_y);
  file.write_int32(pos_z);
}

bool general_ref_locationst::read_file(compressed_filest &file, int32_t)
{
  return file.read_int32(pos_x) && file.read_int32(pos_y) && file.read_int32(pos_z);
}

// The two extra values are saved as they are, without being interpreted, so their owners get them
// back unchanged after a load.
void general_ref_interactionst::write_file(compressed_filest &file) const
{
  file.write_int32(interaction_id);
  file.write_int32(source_index);
  file.write_int32(extra1);
  file.write_int32(extra2);
}

bool general_ref_interactionst::read_file(compressed_filest &file, int32_t)
{
  return file.read_int32(interaction_id) && file.read_int32(source_index) && file.read_int32(extra1) &&
         file.read_int32(extra2);
}

// The site goes first and the building id second; the pair together names the target.
void general_ref_abstract_buildingst::write_file(compressed_filest &file) const
{
  file.write_int32(site_id);
  file.write_int32(abstract_building_id);
}

bool general_ref_abstract_buildingst::read_file(compressed_filest &file, int32_t)
{
  return file.read_int32(site_id) && file.read_int32(abstract_building_id);
}

// The value is 16 bits wide, so the one-int32 body does not fit: a 4-byte read would swallow 2
// bytes of the next record.
void general_ref_spherest::write_file(compressed_filest &file) const { file.write_int16(sphere); }

bool general_ref_spherest::read_file(compressed_filest &file, int32_t) { return file.read_int16(sphere); }

// The flags are a bit set stored whole, so an animated and ghostly population is saved as 1 + 2 =
// 3.
void general_ref_entity_popst::write_file(compressed_filest &file) const
{
  file.write_int32(population_id);
  file.write_int32(race);
  file.write_int32(extra);
  file.write_int32(undead_flags);
}

bool general_ref_entity_popst::read_file(compressed_filest &file, int32_t)
{
  return file.read_int32(population_id) && file.read_int32(race) && file.read_int32(extra) &&
         file.read_int32(undead_flags);
}

// Writes five 32-bit values, 20 bytes. Race comes first here but second in
// general_ref_entity_popst, though the undead flags close both bodies.
void general_ref_creaturest::write_file(compressed_filest &file) const
{
  file.write_int32(race);
  file.write_int32(caste);
  file.write_int32(extra1);
  file.write_int32(extra2);
  file.write_int32(undead_flags);
}

bool general_ref_creaturest::read_file(compressed_filest &file, int32_t)
{
  return file.read_int32(race) && file.read_int32(caste) && file.read_int32(extra1) && file.read_int32(extra2) &&
         file.read_int32(undead_flags);
}

// The mask is saved whole, so one with several topic bits survives a save even though a
// description needs exactly one bit.
void general_ref_knowledge_scholar_flagst::write_file(compressed_filest &file) const
{
  file.write_int32(knowledge_category);
  file.write_int32(knowledge_flags);
}

bool general_ref_knowledge_scholar_flagst::read_file(compressed_filest &file, int32_t)
{
  return file.read_int32(knowledge_category) && file.read_int32(knowledge_flags);
}

// Both ids are saved because the lookup cannot find an event without its activity.
void general_ref_activity_eventst::write_file(compressed_filest &file) const
{
  file.write_int32(activity_id);
  file.write_int32(event_id);
}

// Nothing is resolved while reading, so the activity list need not be loaded yet.
bool general_ref_activity_eventst::read_file(compressed_filest &file, int32_t)
{
  return file.read_int32(activity_id) && file.read_int32(event_id);
}

// The level is signed and keeps its sign in the file; -15, for instance, belongs to the band below
// -10.
void general_ref_value_levelst::write_file(compressed_filest &file) const
{
  file.write_int32(value);
  file.write_int32(level);
}

// Both fields are int32, so reading them in the wrong order would still succeed and silently swap
// value and level.
bool general_ref_value_levelst::read_file(compressed_filest &file, int32_t)
{
  return file.read_int32(value) && file.read_int32(level);
}
