#pragma once
// General references: small polymorphic records by which items, units, jobs,
// buildings and history records name another object of the game by id,
// resolved on demand through the world's id-sorted lists and never held as
// pointers. There are 70 kinds, numbered 0 to 69; the number is what the save
// files store. Every kind is one row of the kind table (general_ref.cpp), from
// which the factory and the reader are both driven.

#include <cstdint>
#include <string>

class compressed_filest;
class activity_eventst;
struct artifact_recordst;
struct buildingst;
struct historical_entityst;
struct itemst;
struct nemesis_recordst;
struct projectilest;
struct unitst;

// Kind numbers, as the save files store them.
enum general_ref_type : int32_t {
  GENERAL_REF_NONE = -1,
  GENERAL_REF_ARTIFACT = 0,
  GENERAL_REF_IS_ARTIFACT = 1,
  GENERAL_REF_NEMESIS = 2,
  GENERAL_REF_IS_NEMESIS = 3,
  GENERAL_REF_ITEM = 4,
  GENERAL_REF_ITEM_TYPE = 5,
  GENERAL_REF_COINBATCH = 6,
  GENERAL_REF_MAPSQUARE = 7,
  GENERAL_REF_ENTITY_ART_IMAGE = 8,
  GENERAL_REF_CONTAINS_UNIT = 9,
  GENERAL_REF_CONTAINS_ITEM = 10,
  GENERAL_REF_CONTAINED_IN_ITEM = 11,
  GENERAL_REF_PROJECTILE = 12,
  GENERAL_REF_UNIT = 13,
  GENERAL_REF_UNIT_MILKEE = 14,
  GENERAL_REF_UNIT_TRAINEE = 15,
  GENERAL_REF_UNIT_ITEMOWNER = 16,
  GENERAL_REF_UNIT_TRADEBRINGER = 17,
  GENERAL_REF_UNIT_HOLDER = 18,
  GENERAL_REF_UNIT_WORKER = 19,
  GENERAL_REF_UNIT_CAGEE = 20,
  GENERAL_REF_UNIT_BEATEE = 21,
  GENERAL_REF_UNIT_FOODRECEIVER = 22,
  GENERAL_REF_UNIT_KIDNAPEE = 23,
  GENERAL_REF_UNIT_PATIENT = 24,
  GENERAL_REF_UNIT_INFANT = 25,
  GENERAL_REF_UNIT_SLAUGHTEREE = 26,
  GENERAL_REF_UNIT_SHEAREE = 27,
  GENERAL_REF_UNIT_SUCKEE = 28,
  GENERAL_REF_UNIT_REPORTEE = 29,
  GENERAL_REF_BUILDING = 30,
  GENERAL_REF_BUILDING_CIVZONE_ASSIGNED = 31,
  GENERAL_REF_BUILDING_TRIGGER = 32,
  GENERAL_REF_BUILDING_TRIGGERTARGET = 33,
  GENERAL_REF_BUILDING_CHAIN = 34,
  GENERAL_REF_BUILDING_CAGED = 35,
  GENERAL_REF_BUILDING_HOLDER = 36,
  GENERAL_REF_BUILDING_WELL_TAG = 37,
  GENERAL_REF_BUILDING_USE_TARGET_1 = 38,
  GENERAL_REF_BUILDING_USE_TARGET_2 = 39,
  GENERAL_REF_BUILDING_DESTINATION = 40,
  GENERAL_REF_BUILDING_NEST_BOX = 41,
  GENERAL_REF_ENTITY = 42,
  GENERAL_REF_ENTITY_STOLEN = 43,
  GENERAL_REF_ENTITY_OFFERED = 44,
  GENERAL_REF_ENTITY_ITEMOWNER = 45,
  GENERAL_REF_LOCATION = 46,
  GENERAL_REF_INTERACTION = 47,
  GENERAL_REF_ABSTRACT_BUILDING = 48,
  GENERAL_REF_HISTORICAL_EVENT = 49,
  GENERAL_REF_SPHERE = 50,
  GENERAL_REF_SITE = 51,
  GENERAL_REF_SUBREGION = 52,
  GENERAL_REF_FEATURE_LAYER = 53,
  GENERAL_REF_HISTORICAL_FIGURE = 54,
  GENERAL_REF_ENTITY_POP = 55,
  GENERAL_REF_CREATURE = 56,
  GENERAL_REF_UNIT_RIDER = 57,
  GENERAL_REF_UNIT_CLIMBER = 58,
  GENERAL_REF_UNIT_GELDEE = 59,
  GENERAL_REF_KNOWLEDGE_SCHOLAR_FLAG = 60,
  GENERAL_REF_ACTIVITY_EVENT = 61,
  GENERAL_REF_VALUE_LEVEL = 62,
  GENERAL_REF_LANGUAGE = 63,
  GENERAL_REF_WRITTEN_CONTENT = 64,
  GENERAL_REF_POETIC_FORM = 65,
  GENERAL_REF_MUSICAL_FORM = 66,
  GENERAL_REF_DANCE_FORM = 67,
  GENERAL_REF_BUILDING_DISPLAY_FURNITURE = 68,
  GENERAL_REF_UNIT_INTERROGATEE = 69,
  GENERAL_REF_KIND_COUNT = 70,
};

class general_refst {
 public:
  virtual ~general_refst() = default;
  // The body (the kind's fields, without the kind number) in the save form.
  virtual void write_file(compressed_filest &) const {}
  virtual bool read_file(compressed_filest &, int32_t /*version*/) { return true; }
  virtual int32_t get_type() const { return GENERAL_REF_NONE; }
  // The target, looked up by id; null when it no longer exists or the kind
  // names no target of that sort.
  virtual itemst *get_item() { return nullptr; }
  virtual unitst *get_unit() { return nullptr; }
  virtual projectilest *get_projectile() { return nullptr; }
  virtual buildingst *get_building() { return nullptr; }
  virtual historical_entityst *get_entity() { return nullptr; }
  virtual artifact_recordst *get_artifact() { return nullptr; }
  virtual nemesis_recordst *get_nemesis() { return nullptr; }
  virtual activity_eventst *get_activity_event() { return nullptr; }
  virtual void set_id(int32_t) {}
  virtual int32_t get_id() const { return -1; }
  virtual void set_location(int32_t, int32_t, int32_t) {}
  virtual void get_location(int32_t &, int32_t &, int32_t &) const {}
  // A copy with the made values of the class and every persistent field of
  // this one; lookup hints are not copied. The caller owns it.
  virtual general_refst *clone() const { return nullptr; }
  virtual void get_title_words(int32_t, std::string &out) { out.clear(); }
  virtual void get_description(std::string &out, int32_t /*flags*/) { out.clear(); }
  virtual void get_topic_name(std::string &out) { out.clear(); }
  virtual void get_topic_path(std::string &out) { out.clear(); }
};

// The kinds that differ from their parent only in their number: the number,
// and a copy of the class itself.
template <class Self, class Base, int32_t Kind>
class general_ref_kindst : public Base {
 public:
  int32_t get_type() const override { return Kind; }
  general_refst *clone() const override
  {
    auto *copy = new Self(static_cast<const Self &>(*this));
    if constexpr (requires { copy->cached_index; }) copy->cached_index = -1;
    return copy;
  }
};

// The mid classes, each a kind of its own and the parent of role kinds.

class general_ref_artifactst : public general_refst {
 public:
  int32_t artifact_id = -1;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_ARTIFACT; }
  artifact_recordst *get_artifact() override;
  void set_id(int32_t id) override { artifact_id = id; }
  int32_t get_id() const override { return artifact_id; }
  general_refst *clone() const override { return new general_ref_artifactst(*this); }
  void get_title_words(int32_t form, std::string &out) override;
  // The phrase that names the target in a work's text (links with bit 1).
  void get_description(std::string &out, int32_t flags) override;
};

class general_ref_nemesisst : public general_refst {
 public:
  int32_t nemesis_id = -1;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_NEMESIS; }
  nemesis_recordst *get_nemesis() override;
  void set_id(int32_t id) override { nemesis_id = id; }
  int32_t get_id() const override { return nemesis_id; }
  general_refst *clone() const override { return new general_ref_nemesisst(*this); }
};

class general_ref_itemst : public general_refst {
 public:
  int32_t item_id = -1;
  int32_t cached_index = -1;  // where the item was last found; a hint, never saved

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_ITEM; }
  itemst *get_item() override;
  void set_id(int32_t id) override { item_id = id; }
  int32_t get_id() const override { return item_id; }
  general_refst *clone() const override;
};

class general_ref_unitst : public general_refst {
 public:
  int32_t unit_id = -1;
  int32_t cached_index = -1;  // where the unit was last found; a hint, never saved

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_UNIT; }
  unitst *get_unit() override;
  void set_id(int32_t id) override { unit_id = id; }
  int32_t get_id() const override { return unit_id; }
  general_refst *clone() const override;
};

class general_ref_buildingst : public general_refst {
 public:
  int32_t building_id = -1;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_BUILDING; }
  buildingst *get_building() override;
  void set_id(int32_t id) override { building_id = id; }
  int32_t get_id() const override { return building_id; }
  general_refst *clone() const override { return new general_ref_buildingst(*this); }
};

class general_ref_entityst : public general_refst {
 public:
  int32_t entity_id = -1;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_ENTITY; }
  historical_entityst *get_entity() override;
  void set_id(int32_t id) override { entity_id = id; }
  int32_t get_id() const override { return entity_id; }
  general_refst *clone() const override { return new general_ref_entityst(*this); }
  void get_title_words(int32_t form, std::string &out) override;
  // The phrase that names the target in a work's text (links with bit 1).
  void get_description(std::string &out, int32_t flags) override;
};

// The identity kinds: the holder is the artifact's item, the nemesis's unit.
class general_ref_is_artifactst
    : public general_ref_kindst<general_ref_is_artifactst, general_ref_artifactst, GENERAL_REF_IS_ARTIFACT> {};
class general_ref_is_nemesisst
    : public general_ref_kindst<general_ref_is_nemesisst, general_ref_nemesisst, GENERAL_REF_IS_NEMESIS> {};

#define DV_GENERAL_REF_ROLE(cls, base, kind) \
  class cls : public general_ref_kindst<cls, base, kind> {};

DV_GENERAL_REF_ROLE(general_ref_contains_itemst, general_ref_itemst, GENERAL_REF_CONTAINS_ITEM)
// The item that holds this unit or item (a cage, a bin).
DV_GENERAL_REF_ROLE(general_ref_contained_in_itemst, general_ref_itemst, GENERAL_REF_CONTAINED_IN_ITEM)

DV_GENERAL_REF_ROLE(general_ref_contains_unitst, general_ref_unitst, GENERAL_REF_CONTAINS_UNIT)
DV_GENERAL_REF_ROLE(general_ref_unit_milkeest, general_ref_unitst, GENERAL_REF_UNIT_MILKEE)
DV_GENERAL_REF_ROLE(general_ref_unit_traineest, general_ref_unitst, GENERAL_REF_UNIT_TRAINEE)
DV_GENERAL_REF_ROLE(general_ref_unit_tradebringerst, general_ref_unitst, GENERAL_REF_UNIT_TRADEBRINGER)
// The unit that carries this item.
DV_GENERAL_REF_ROLE(general_ref_unit_holderst, general_ref_unitst, GENERAL_REF_UNIT_HOLDER)
DV_GENERAL_REF_ROLE(general_ref_unit_workerst, general_ref_unitst, GENERAL_REF_UNIT_WORKER)
DV_GENERAL_REF_ROLE(general_ref_unit_cageest, general_ref_unitst, GENERAL_REF_UNIT_CAGEE)
DV_GENERAL_REF_ROLE(general_ref_unit_beateest, general_ref_unitst, GENERAL_REF_UNIT_BEATEE)
DV_GENERAL_REF_ROLE(general_ref_unit_foodreceiverst, general_ref_unitst, GENERAL_REF_UNIT_FOODRECEIVER)
DV_GENERAL_REF_ROLE(general_ref_unit_kidnapeest, general_ref_unitst, GENERAL_REF_UNIT_KIDNAPEE)
DV_GENERAL_REF_ROLE(general_ref_unit_patientst, general_ref_unitst, GENERAL_REF_UNIT_PATIENT)
DV_GENERAL_REF_ROLE(general_ref_unit_infantst, general_ref_unitst, GENERAL_REF_UNIT_INFANT)
DV_GENERAL_REF_ROLE(general_ref_unit_slaughtereest, general_ref_unitst, GENERAL_REF_UNIT_SLAUGHTEREE)
DV_GENERAL_REF_ROLE(general_ref_unit_sheareest, general_ref_unitst, GENERAL_REF_UNIT_SHEAREE)
DV_GENERAL_REF_ROLE(general_ref_unit_suckeest, general_ref_unitst, GENERAL_REF_UNIT_SUCKEE)
DV_GENERAL_REF_ROLE(general_ref_unit_reporteest, general_ref_unitst, GENERAL_REF_UNIT_REPORTEE)
DV_GENERAL_REF_ROLE(general_ref_unit_riderst, general_ref_unitst, GENERAL_REF_UNIT_RIDER)
DV_GENERAL_REF_ROLE(general_ref_unit_climberst, general_ref_unitst, GENERAL_REF_UNIT_CLIMBER)
DV_GENERAL_REF_ROLE(general_ref_unit_geldeest, general_ref_unitst, GENERAL_REF_UNIT_GELDEE)
DV_GENERAL_REF_ROLE(general_ref_unit_interrogateest, general_ref_unitst, GENERAL_REF_UNIT_INTERROGATEE)

DV_GENERAL_REF_ROLE(general_ref_building_civzone_assignedst, general_ref_buildingst,
                    GENERAL_REF_BUILDING_CIVZONE_ASSIGNED)
DV_GENERAL_REF_ROLE(general_ref_building_triggerst, general_ref_buildingst, GENERAL_REF_BUILDING_TRIGGER)
DV_GENERAL_REF_ROLE(general_ref_building_triggertargetst, general_ref_buildingst, GENERAL_REF_BUILDING_TRIGGERTARGET)
DV_GENERAL_REF_ROLE(general_ref_building_chainst, general_ref_buildingst, GENERAL_REF_BUILDING_CHAIN)
DV_GENERAL_REF_ROLE(general_ref_building_cagedst, general_ref_buildingst, GENERAL_REF_BUILDING_CAGED)
DV_GENERAL_REF_ROLE(general_ref_building_holderst, general_ref_buildingst, GENERAL_REF_BUILDING_HOLDER)
// The building a job or unit uses (a bed a patient rests in).
DV_GENERAL_REF_ROLE(general_ref_building_use_target_1st, general_ref_buildingst, GENERAL_REF_BUILDING_USE_TARGET_1)
DV_GENERAL_REF_ROLE(general_ref_building_use_target_2st, general_ref_buildingst, GENERAL_REF_BUILDING_USE_TARGET_2)
DV_GENERAL_REF_ROLE(general_ref_building_destinationst, general_ref_buildingst, GENERAL_REF_BUILDING_DESTINATION)
DV_GENERAL_REF_ROLE(general_ref_building_nest_boxst, general_ref_buildingst, GENERAL_REF_BUILDING_NEST_BOX)
DV_GENERAL_REF_ROLE(general_ref_building_display_furniturest, general_ref_buildingst,
                    GENERAL_REF_BUILDING_DISPLAY_FURNITURE)

DV_GENERAL_REF_ROLE(general_ref_entity_stolenst, general_ref_entityst, GENERAL_REF_ENTITY_STOLEN)
DV_GENERAL_REF_ROLE(general_ref_entity_offeredst, general_ref_entityst, GENERAL_REF_ENTITY_OFFERED)
DV_GENERAL_REF_ROLE(general_ref_entity_itemownerst, general_ref_entityst, GENERAL_REF_ENTITY_ITEMOWNER)

#undef DV_GENERAL_REF_ROLE

// A unit owns the holding item; bit 0 of `owner_flags` marks an item that
// failed the last ownership check.
class general_ref_unit_itemownerst
    : public general_ref_kindst<general_ref_unit_itemownerst, general_ref_unitst, GENERAL_REF_UNIT_ITEMOWNER> {
 public:
  int32_t owner_flags = 0;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
};

// A well the job code tagged for a job.
class general_ref_building_well_tagst
    : public general_ref_kindst<general_ref_building_well_tagst, general_ref_buildingst, GENERAL_REF_BUILDING_WELL_TAG> {
 public:
  int8_t tag = 0;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
};

// Kinds on the base whose body is one int32 field. Those with an id answer
// set_id/get_id on it; the others have the field set directly.
// Further member declarations of a kind may follow the field.
#define DV_GENERAL_REF_ONE_FIELD(cls, kind, field, ...)                         \
  class cls : public general_refst {                                            \
   public:                                                                      \
    int32_t field = -1;                                                         \
    void write_file(compressed_filest &file) const override;                    \
    bool read_file(compressed_filest &file, int32_t version) override;          \
    int32_t get_type() const override { return kind; }                          \
    general_refst *clone() const override { return new cls(*this); }           \
    DV_GENERAL_REF_ID_SLOTS(field)                                              \
    __VA_ARGS__                                                                 \
  };
#define DV_GENERAL_REF_ID_SLOTS(field) \
  void set_id(int32_t id) override { field = id; } \
  int32_t get_id() const override { return field; }
// A coin batch. Its works are titled with fixed words, whether or not the
// batch exists.
DV_GENERAL_REF_ONE_FIELD(general_ref_coinbatchst, GENERAL_REF_COINBATCH, batch_id,
                         void get_title_words(int32_t form, std::string &out) override;)
class general_ref_projectilest : public general_refst {
 public:
  int32_t projectile_id = -1;
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_PROJECTILE; }
  general_refst *clone() const override { return new general_ref_projectilest(*this); }
  DV_GENERAL_REF_ID_SLOTS(projectile_id)
};
#undef DV_GENERAL_REF_ID_SLOTS
#define DV_GENERAL_REF_ID_SLOTS(field)
DV_GENERAL_REF_ONE_FIELD(general_ref_historical_eventst, GENERAL_REF_HISTORICAL_EVENT, event_id,
                         void get_description(std::string &out, int32_t flags) override;
                         void get_title_words(int32_t form, std::string &out) override;)
DV_GENERAL_REF_ONE_FIELD(general_ref_sitest, GENERAL_REF_SITE, site_id,
                         void get_description(std::string &out, int32_t flags) override;
                         void get_title_words(int32_t form, std::string &out) override;)
DV_GENERAL_REF_ONE_FIELD(general_ref_subregionst, GENERAL_REF_SUBREGION, region_id,
                         void get_description(std::string &out, int32_t flags) override;
                         void get_title_words(int32_t form, std::string &out) override;)
DV_GENERAL_REF_ONE_FIELD(general_ref_feature_layerst, GENERAL_REF_FEATURE_LAYER, layer_id,
                         void get_description(std::string &out, int32_t flags) override;
                         void get_title_words(int32_t form, std::string &out) override;)
DV_GENERAL_REF_ONE_FIELD(general_ref_historical_figurest, GENERAL_REF_HISTORICAL_FIGURE, hist_figure_id,
                         void get_description(std::string &out, int32_t flags) override;
                         void get_title_words(int32_t form, std::string &out) override;)
DV_GENERAL_REF_ONE_FIELD(general_ref_languagest, GENERAL_REF_LANGUAGE, language_id,
                         void get_description(std::string &out, int32_t flags) override;
                         void get_title_words(int32_t form, std::string &out) override;)
DV_GENERAL_REF_ONE_FIELD(general_ref_written_contentst, GENERAL_REF_WRITTEN_CONTENT, written_content_id,
                         void get_description(std::string &out, int32_t flags) override;
                         void get_title_words(int32_t form, std::string &out) override;)
DV_GENERAL_REF_ONE_FIELD(general_ref_poetic_formst, GENERAL_REF_POETIC_FORM, form_id,
                         void get_description(std::string &out, int32_t flags) override;
                         void get_title_words(int32_t form, std::string &out) override;)
DV_GENERAL_REF_ONE_FIELD(general_ref_musical_formst, GENERAL_REF_MUSICAL_FORM, form_id,
                         void get_description(std::string &out, int32_t flags) override;
                         void get_title_words(int32_t form, std::string &out) override;)
DV_GENERAL_REF_ONE_FIELD(general_ref_dance_formst, GENERAL_REF_DANCE_FORM, form_id,
                         void get_description(std::string &out, int32_t flags) override;
                         void get_title_words(int32_t form, std::string &out) override;)
#undef DV_GENERAL_REF_ID_SLOTS
#undef DV_GENERAL_REF_ONE_FIELD

// A kind of item, not an item: type and subtype (used as 16-bit values) and a
// material.
class general_ref_item_typest : public general_refst {
 public:
  int32_t item_type = -1;
  int32_t item_subtype = -1;
  int16_t mat_type = -1;
  int16_t mat_index = -1;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_ITEM_TYPE; }
  general_refst *clone() const override { return new general_ref_item_typest(*this); }
  // The phrase that names the target in a work's text (links with bit 1).
  void get_description(std::string &out, int32_t flags) override;
  // Titles a work with the kind's fixed words.
  void get_title_words(int32_t form, std::string &out) override;
};

// A map square named by what it is made of, as it was when the reference was
// made: its tile type and the tile's material.
class general_ref_mapsquarest : public general_refst {
 public:
  int16_t tiletype = -1;
  int16_t mat_type = -1;
  int32_t mat_index = -1;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_MAPSQUARE; }
  general_refst *clone() const override { return new general_ref_mapsquarest(*this); }
};

// One image of an entity's list of images.
class general_ref_entity_art_imagest : public general_refst {
 public:
  int32_t entity_id = -1;
  int32_t image_index = -1;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_ENTITY_ART_IMAGE; }
  general_refst *clone() const override { return new general_ref_entity_art_imagest(*this); }
  // Titles a work with the kind's fixed words.
  void get_title_words(int32_t form, std::string &out) override;
};

// A position in global tile coordinates.
class general_ref_locationst : public general_refst {
 public:
  int32_t pos_x = -30000;
  int32_t pos_y = -30000;
  int32_t pos_z = -30000;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_LOCATION; }
  void set_location(int32_t x, int32_t y, int32_t z) override;
  void get_location(int32_t &x, int32_t &y, int32_t &z) const override;
  general_refst *clone() const override { return new general_ref_locationst(*this); }
};

// One source of an interaction definition; the two further values are kept
// for their owners.
class general_ref_interactionst : public general_refst {
 public:
  int32_t interaction_id = -1;
  int32_t source_index = -1;
  int32_t extra1 = -1;
  int32_t extra2 = -1;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_INTERACTION; }
  general_refst *clone() const override { return new general_ref_interactionst(*this); }
  // The name of the source when it is a secret; empty otherwise.
  void get_description(std::string &out, int32_t flags) override;
  // A work recording the secret is titled from the secret's own text sets.
  void get_title_words(int32_t form, std::string &out) override;
};

class general_ref_abstract_buildingst : public general_refst {
 public:
  int32_t site_id = -1;
  int32_t abstract_building_id = -1;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_ABSTRACT_BUILDING; }
  void get_description(std::string &out, int32_t flags) override;
  void get_title_words(int32_t form, std::string &out) override;
  general_refst *clone() const override { return new general_ref_abstract_buildingst(*this); }
};

class general_ref_spherest : public general_refst {
 public:
  int16_t sphere = -1;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_SPHERE; }
  general_refst *clone() const override { return new general_ref_spherest(*this); }
  void get_title_words(int32_t form, std::string &out) override;
  // The phrase that names the target in a work's text (links with bit 1).
  void get_description(std::string &out, int32_t flags) override;
};

// Bits of `undead_flags`.
inline constexpr int32_t GENERAL_REF_UNDEAD_ANIMATED = 1;
inline constexpr int32_t GENERAL_REF_UNDEAD_GHOSTLY = 2;

class general_ref_entity_popst : public general_refst {
 public:
  int32_t population_id = -1;
  int32_t race = -1;
  int32_t extra = -1;
  int32_t undead_flags = 0;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_ENTITY_POP; }
  general_refst *clone() const override { return new general_ref_entity_popst(*this); }
  // Titles a work with the kind's fixed words.
  void get_title_words(int32_t form, std::string &out) override;
  // "a population of (ghostly) (animated) X( corpses)", linked with bit 1 of
  // the flags when the population is known.
  void get_description(std::string &out, int32_t flags) override;
};

class general_ref_creaturest : public general_refst {
 public:
  int32_t race = -1;
  int32_t caste = -1;
  int32_t extra1 = -1;
  int32_t extra2 = -1;
  int32_t undead_flags = 0;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_CREATURE; }
  // "a (ghostly) (animated) X( corpse)".
  void get_description(std::string &out, int32_t flags) override;
  general_refst *clone() const override { return new general_ref_creaturest(*this); }
  // Titles a work with the kind's fixed words.
  void get_title_words(int32_t form, std::string &out) override;
};

// A knowledge topic: a category and a bit set of its topics.
class general_ref_knowledge_scholar_flagst : public general_refst {
 public:
  int32_t knowledge_category = -1;
  int32_t knowledge_flags = 0;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_KNOWLEDGE_SCHOLAR_FLAG; }
  general_refst *clone() const override { return new general_ref_knowledge_scholar_flagst(*this); }
  // The topic's description; empty unless the mask is exactly one topic's bit.
  void get_description(std::string &out, int32_t flags) override;
  // The short name and the colon path; nothing is written without a topic.
  void get_topic_name(std::string &out) override;
  void get_topic_path(std::string &out) override;
  // How the topic's discovery is told: its own phrase, or else the description.
  void get_topic_phrase(std::string &out);
  // Draws one of the topic's title words ("Knowledge" without a topic) and
  // composes the title around it.
  void get_title_words(int32_t form, std::string &out) override;
};

// One event of an activity.
class general_ref_activity_eventst : public general_refst {
 public:
  int32_t activity_id = -1;
  int32_t event_id = -1;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_ACTIVITY_EVENT; }
  activity_eventst *get_activity_event() override;
  general_refst *clone() const override { return new general_ref_activity_eventst(*this); }
};

// A personality value (0 to 32) at a strength that something argues for: the
// subject of a written work, or a sermon's point made for a moment.
class general_ref_value_levelst : public general_refst {
 public:
  int32_t value = -1;
  int32_t level = 0;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
  int32_t get_type() const override { return GENERAL_REF_VALUE_LEVEL; }
  general_refst *clone() const override { return new general_ref_value_levelst(*this); }
  // "the value of law", "nuances of loyalty", "the worthlessness of power"
  // by the band of the level (above 10, -10 to 10, below -10).
  void get_description(std::string &out, int32_t flags) override;
  // The title word of the value: one draw among its words ("Values" without
  // a draw for a value that names none).
  std::string draw_title_word() const;
  // Draws the title word and composes the title around it.
  void get_title_words(int32_t form, std::string &out) override;
};

// A new reference of the kind with every field at its made value; null for a
// number outside 0..69. The caller owns it.
general_refst *make_general_ref(int32_t type);
// The class name of the kind ("general_ref_itemst"); empty outside 0..69.
const char *general_ref_class_name(int32_t type);
// Makes a reference of the kind, gives it the id and appends it to the unit's
// list.
void add_new_general_ref(unitst &unit, int32_t type, int32_t id);
