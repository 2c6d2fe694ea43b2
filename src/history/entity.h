#pragma once
// historical_entityst: a people or organised group of world history, with its
// offices, seats, culture lists and play state, and its save record.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/flagarray.h"
#include "history/entity_records.h"
#include "history/name.h"

inline constexpr int32_t ENTITY_RESPONSIBILITY_COUNT = 43;

class compressed_filest;
struct armyst;
struct dated_referencest;
struct figure_identity_refst;
struct army_controllerst;
struct entity_rawst;
struct history_figurest;
struct unitst;
struct nemesis_recordst;
struct resource_allotment_datast;
struct entity_site_linkst;
struct entity_activity_statisticsst;
struct entity_site_memoryst;
struct itemst;
struct dye_color_recordst;
struct kit_optionsst;
struct entity_intelligencest;

// A dead figure who held offices whose holders get a special burial: the
// seats it held (ascending) and how its burial stands (0 awaited, 1
// entombed; the civilisation's code sets the others).
struct pending_burialst {
    int32_t figure_id = -1;
    std::vector<int32_t> assignment_ids;
    int32_t status = 0;
};

// An entity's standing with one other entity: the relation, the war between
// them and the events and collections that concern both.
struct entity_diplomacy_statest {
    int32_t other_entity_id = -1;
    int16_t state = 0;  // 0 peace, 1 and 5 war, 3 overlord, 4 subject
    int32_t war = -1;   // war event collection id
    std::vector<int32_t> events;       // ascending, no duplicates
    std::vector<int32_t> collections;  // ascending, no duplicates
    int32_t flags = 0;
    int32_t flags2 = 0;  // a subject's tribute season

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// An office of the entity; lower precedence values are more senior.
struct entity_positionst {
    int32_t id = -1;
    std::string code;     // the definition's token, such as "PRIEST"
    flagarrayst flags;    // position_flag bits
    std::vector<int32_t> allowed_creature, rejected_creature;
    std::vector<std::string> allowed_class, rejected_class;
    std::string name[2];  // singular and plural title
    // The titles for a female or male holder and for a holder's spouse (any,
    // female, male), singular and plural; an empty one gives way to the
    // general title of the same number.
    std::string name_female[2], name_male[2];
    std::string spouse_name[2], spouse_female[2], spouse_male[2];
    // The holder leads a squad of this many, whose members bear this title
    // (singular and plural). has_squad is derived from the size on load.
    uint8_t has_squad = 0;
    int16_t squad_size = 0;
    std::string squad_name[2];
    std::string land_name;
    // The positions that command this one, the entity owning each (-1: the
    // site government that receives it) and a number for each.
    std::vector<int32_t> commander_id, commander_civ;
    std::vector<int16_t> commander_number;
    int16_t land_holder = 0;  // a land holder's level; 0 none
    int16_t population_requirement = 0;
    int16_t execution_skill = -1;
    int32_t precedence = 30001;
    int32_t replaced_by = -1;
    int16_t number = 1;  // seats; -1 as many as needed
    std::vector<int32_t> appointed_by, appointed_by_civ, succession_by_position;
    uint8_t responsibilities[ENTITY_RESPONSIBILITY_COUNT] = {};  // nonzero for each one held
    std::string description;
    int16_t color[3] = {5, 0, 0};  // foreground, background, brightness
    // What the holder asks of the keepstead: the furniture its rooms must
    // hold, the values of its office, bedroom, dining hall and tomb, and how
    // many mandates and demands it may have at once.
    int32_t required_box = 0, required_cabinet = 0, required_rack = 0, required_stand = 0;
    int32_t req_throne = 0, req_bedroom = 0, req_dining = 0, req_tomb = 0;
    int32_t mandate_max = 0, demand_max = 0;

    // Copies every member of the other position; onto itself, nothing.
    void assign(const entity_positionst &other);
    // The title a holder (or a holder's spouse) of the sex bears: 0 female,
    // 1 male, any other value the general title.
    const std::string &get_title(int32_t sex, bool plural, bool of_spouse) const;
    void write_file(compressed_filest &file) const;
    // Files before version 2057 hold one responsibility fewer.
    bool read_file(compressed_filest &file, int32_t file_version);
};

// Positions of files before this version hold one responsibility fewer.
inline constexpr int32_t POSITION_RESPONSIBILITIES_VERSION = 2057;

// Who holds which office.
struct entity_position_assignmentst {
    int32_t id = -1;
    int32_t histfig = -1;
    int32_t position_id = -1;
    int32_t value2 = -1;
    flagarrayst flags;
    // The squad, site and building of the seat and two values kept with them.
    int32_t values[5] = {-1, -1, -1, -1, -1};
    int32_t value8 = -1;  // stored from version 2057 on
    int32_t position_index_hint = -1;  // not saved

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file, int32_t file_version);
};

// Among a seat's values: the site and structure it rules from, and the
// mission controller its holder serves (-1 none).
inline constexpr int ASSIGNMENT_SITE_VALUE = 1;
inline constexpr int ASSIGNMENT_BUILDING_VALUE = 2;
inline constexpr int ASSIGNMENT_ARMY_CONTROLLER_VALUE = 3;

// Assignments of files before this version lack their last value.
inline constexpr int32_t ASSIGNMENT_VALUE8_VERSION = 2057;

// The entity's claim on an artifact: kind 0 a symbol of the position
// assignment it names, 1 an heirloom, 2 a treasure, 3 sacred; the year and
// tick it was made; end is -1 while the claim stands. Saved as six int32.
struct entity_artifact_claimst {
    int32_t artifact_id = -1;
    int16_t kind = -1;
    int32_t position_assignment_id = -1;
    int32_t year = -1;
    int32_t tick = -1;
    int32_t end = -1;
};

inline constexpr int32_t ENTITY_ASSIGNMENT_LINK_LISTS = 5;

struct entity_positionsst {
    std::vector<entity_positionst *> own;  // owned, sorted by id
    // Owned, sorted by id: the positions the entity gives the governments of
    // its sites and those for conquered sites.
    std::vector<entity_positionst *> site;
    std::vector<entity_positionst *> conquered_site;
    int32_t next_position_id = 0;
    std::vector<entity_position_assignmentst *> assignments;  // owned, sorted by id
    int32_t next_assignment_id = 0;
    // Links into `assignments`, saved as seat ids; the first holds the seats
    // that became open.
    std::vector<entity_position_assignmentst *> assignment_links[ENTITY_ASSIGNMENT_LINK_LISTS];
    // Vacated seat ids with the figure id of each seat's last holder.
    std::vector<int32_t> pending_succession_assignment_ids, pending_succession_figure_ids;
};

// A list of materials as two parallel lists: type (-1 none) and index.
struct entity_material_listst {
    std::vector<int16_t> mat_type;
    std::vector<int32_t> mat_index;
};

// Creatures (race, caste) or plants (plant, growth) as two parallel lists.
struct entity_creature_listst {
    std::vector<int32_t> race;
    std::vector<int16_t> caste;
};

struct entity_material_refst {
    int16_t mat_type = -1;
    int32_t mat_index = -1;
};

// What the culture makes its equipment, crafts and food of (set from the
// definition when its resources are chosen).
inline constexpr int32_t ENTITY_EQUIPMENT_MATERIAL_LISTS = 13;  // digger .. wood
inline constexpr int32_t ENTITY_ORGANIC_MATERIAL_LISTS = 23;    // bone .. meat
inline constexpr int32_t ENTITY_DRINK_MATERIAL_LIST = 18;      // of the organic lists
inline constexpr int32_t ENTITY_ANIMAL_LISTS = 7;  // pets, wagons, pack animals, pullers, mounts, siege, exotic

struct entity_resourcesst {
    entity_material_listst equipment_materials[ENTITY_EQUIPMENT_MATERIAL_LISTS];
    // Held beside the tool kinds: a child group takes the union of its
    // parents' lists.
    std::vector<int32_t> shared_ids;
    std::vector<int32_t> metals, stones, gems;
    // The drink list lives in the entity's own drink members.
    entity_material_listst organic_materials[ENTITY_ORGANIC_MATERIAL_LISTS];
    entity_creature_listst fish_castes, egg_layer_castes;
    entity_material_listst edible_plant_materials;
    entity_creature_listst tree_fruits, shrub_fruits;
    entity_material_listst seed_materials;
    std::vector<int16_t> misc_item_types, misc_item_subtypes, misc_mat_types;
    std::vector<int32_t> misc_mat_indices;
    entity_creature_listst animals[ENTITY_ANIMAL_LISTS];
    std::vector<std::unique_ptr<entity_food_recipest>> food_recipes[2];
    entity_material_refst material_refs[3];
};

// A request the entity has made of the keepstead (play state: saved in the
// game only). State 0 while open.
struct entity_agreement_requestst {
    int16_t state = 0;
    int16_t kind = -1;
    int16_t value = 0;
    std::vector<int32_t> list1, list2;
    int32_t target_value = 0, achieved_value = 0, value3 = 0, value4 = 0;

    void write_file(compressed_filest &file) const;
    // A request carrying one of the optional records this version never
    // makes fails the read as damaged.
    bool read_file(compressed_filest &file);
};

// How far the entity's people have got with taming each creature.
struct entity_animal_trainingst {
    std::vector<int32_t> levels, progress;
};

// The entity bit that marks its derived look-up lists as built from its
// saved lists; they are rebuilt after every load.
inline constexpr uint32_t ENTITY_FLAG_LOOKUPS_BUILT = 0x00200000u;
// Entities of files before this version have no extra id.
inline constexpr int32_t ENTITY_EXTRA_ID_VERSION = 2063;
// Entities of files before this version keep no site danger memories.
inline constexpr int32_t ENTITY_SITE_MEMORY_VERSION = 3528;
// Entities of files before this version keep no symbol characters.
inline constexpr int32_t ENTITY_SYMBOL_CHARS_VERSION = 3556;
// Entities of files before this version keep no reactions of their own.
inline constexpr int32_t ENTITY_REACTIONS_VERSION = 3558;
// Entities of files before this version keep no activity counts and no
// notable appointments.
inline constexpr int32_t ENTITY_APPOINTMENTS_VERSION = 3559;
// Entities of files before this version keep no group records.
inline constexpr int32_t ENTITY_GROUP_RECORDS_VERSION = 3561;
// The dead office holders awaiting a special burial are saved from here on.
inline constexpr int32_t ENTITY_PENDING_BURIALS_VERSION = 3561;
inline constexpr int32_t ENTITY_ETHIC_COUNT = 22;
inline constexpr int32_t ENTITY_VALUE_COUNT = 64;
inline constexpr int32_t ENTITY_SKILL_FLAG_COUNT = 149;

// What a civilisation keeps of a group it deals with: the group, the
// civilisation it answers to and the government that rules it for that
// civilisation (-1 none).
struct entity_group_recordst {
    int32_t entity_id = -1;
    int32_t civ_id = -1;
    int32_t government_id = -1;
};

// A link to another entity: 1 is a child group (a site government, a guild).
struct entity_entity_linkst {
    int32_t type = -1;
    int32_t target = -1;
    int16_t strength = 0;

    // The kind as an int16, the other entity, the strength.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// The armour kinds with uniform candidate lists, in field order, and the
// lists each keeps.
enum entity_armor_kind : int32_t {
    ENTITY_ARMOR_KIND_BODY = 0,
    ENTITY_ARMOR_KIND_PANTS,
    ENTITY_ARMOR_KIND_HELM,
    ENTITY_ARMOR_KIND_SHOES,
    ENTITY_ARMOR_KIND_GLOVES,
    ENTITY_ARMOR_KINDS
};
enum entity_candidate_list : int32_t {
    ENTITY_CANDIDATES_TIER1 = 0,
    ENTITY_CANDIDATES_TIER2,
    ENTITY_CANDIDATES_TIER3,
    ENTITY_CANDIDATES_UNDER,
    ENTITY_CANDIDATES_OVER,
    ENTITY_CANDIDATES_COVER,
    ENTITY_CANDIDATE_LISTS
};

// The three counts of what an entity has been busy with lately: its battles
// (five a battle, one less each history step), its recovery from them (the
// same fall) and this year's deeds (cleared each year). An entity past ten
// in any of them is one whose high appointments history remembers.
enum entity_activity_count : int32_t {
    ENTITY_ACTIVITY_BATTLES = 0,
    ENTITY_ACTIVITY_RECOVERY,
    ENTITY_ACTIVITY_YEARLY,
    ENTITY_ACTIVITY_COUNTS
};
inline constexpr int32_t ENTITY_NOTABLE_ACTIVITY = 10;

// The appointment events to an entity's highest office made while it was
// busy, oldest first; the first ten are kept.
struct entity_notable_appointmentsst {
    static constexpr int32_t CAPACITY = 10;
    int32_t event_ids[CAPACITY] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t count = 0;

    // False (and nothing kept) once ten are held.
    bool add(int32_t event_id);
};

// The entity kind of a religion, whose worshipped figures count above all.
inline constexpr int32_t ENTITY_TYPE_RELIGION = 5;

// The entity kind of a performance troupe, whose members make art forms of
// their own.
inline constexpr int32_t ENTITY_TYPE_PERFORMANCE_TROUPE = 8;

struct historical_entityst {
    int16_t type = -1; // civilization 0, site government 1, ...
    int32_t id = -1;
    namest name;
    int16_t race = -1;
    uint32_t flags = 0;
    entity_rawst *entity_raw = nullptr; // the definition it was made from
    int32_t extra_id = -1;
    // The home climate its resources were chosen for.
    int16_t home_temperature_min = 25, home_temperature = 75;
    // Play state, saved in the game only: what the keepstead's dealings count
    // as the entity's, a second total, the pending credit, the credit by year
    // (0 the current one), raids since the last siege and sieges.
    int32_t wealth_tally = 0;
    int32_t second_trade_total = 0;
    int32_t pending_trade_credit = 0;
    int32_t trade_credit_by_year[10] = {};
    int32_t raids_since_siege = 0, siege_count = 0;
    // The keepstead report as the entity sees it (owned, may be absent),
    // with the season and year of the report.
    entity_activity_statisticsst *statistics = nullptr;
    int16_t statistics_season = 0;
    int32_t statistics_year = 1;
    std::vector<std::unique_ptr<entity_agreement_requestst>> agreement_requests;
    // Saved in both files.
    int32_t invasion_cooldown = 0;
    int32_t invasion_values[2] = {-1, 0};
    // The symbols its groups are drawn with on the world map, five parallel
    // lists: a non-zero marker leaves its entry out.
    std::vector<int16_t> map_symbol_excluded;
    std::vector<uint8_t> map_symbol_glyphs;
    std::vector<uint8_t> map_symbol_colours[3];
    std::vector<int16_t> symbol_color_descriptors;  // -1 none
    // The unit chunk its members' nemesis records fill now, and how many it
    // holds (a chunk takes 100).
    int32_t unit_chunk_id = -1;
    int16_t unit_chunk_counter = 0;

    // Working lists, not saved: the entity's armies and the controllers that
    // steer them, each sorted by id.
    std::vector<armyst *> armies;
    std::vector<army_controllerst *> army_controllers;

    // Owned, sorted by the other entity's id.
    std::vector<entity_diplomacy_statest *> diplomacy_states;
    entity_positionsst positions;
    // Owned. Plain data until the entity records that keep claims save them.
    std::vector<entity_artifact_claimst *> artifact_claims;
    std::vector<entity_entity_linkst *> entity_links;  // owned
    std::vector<int32_t> children;  // targets of the kind-1 links, ascending
    // Member figures and figure-unit link records by id (saved) and their
    // records (derived after a load).
    std::vector<int32_t> histfig_ids;
    std::vector<history_figurest *> histfigs;
    std::vector<int32_t> nemesis_ids;
    std::vector<nemesis_recordst *> nemesis;
    std::vector<int32_t> population_ids;
    // Kinded entries; kind 0 names a profession of a craft guild.
    std::vector<std::pair<int32_t, int32_t>> guild_professions;
    // Derived: the entity's own id and those of its linked children, ascending.
    std::vector<int32_t> family_ids;
    // Derived: the held seats, one list per responsibility their office has.
    std::vector<entity_position_assignmentst *> assignments_by_responsibility[ENTITY_RESPONSIBILITY_COUNT];
    // Owned, sorted by site id, one per site; each also stands in its site's
    // list of entity links (relinked there after a load).
    std::vector<entity_site_linkst *> site_links;
    // Working, not saved: values others keep that index into the entity's
    // lists; the full world reset sets each one to -1.
    std::vector<int32_t *> index_hints;

    // The item kinds its people make and use, each list by position in the
    // world's definition list of that kind: digging tools, weapons, training
    // weapons, body armour, ammunition, helms, gloves, shoes, trousers,
    // shields, trap components, toys, instruments, siege ammunition, tools.
    std::vector<int16_t> digger_types, weapon_types, training_weapon_types, armor_types, ammo_types, helm_types,
        gloves_types, shoes_types, pants_types, shield_types, trapcomp_types, toy_types, instrument_types,
        siege_ammo_types, tool_types;
    entity_resourcesst resources;
    // The items it keeps for its members (not owned); an entry whose item is
    // gone is empty.
    std::vector<itemst *> held_items;
    // The art forms the culture owns, by id, filed by whoever makes them.
    std::vector<int32_t> poetic_form_ids, musical_form_ids, dance_form_ids, scale_ids, rhythm_ids;
    // The reactions made for it, by place in the world's reaction list,
    // ascending (the crafts of the instruments generated for it).
    std::vector<int32_t> reaction_indices;
    // The drinks its people brew, as parallel material lists.
    std::vector<int16_t> drink_mat_types;
    std::vector<int32_t> drink_mat_indices;
    // The figures the entity worships, each with a value; an entry whose
    // value is negative is passed over when one is drawn.
    std::vector<int32_t> deity_ids, deity_strengths;
    // Sites where one of its site governments was founded (sorted), and the
    // list a mercenary company copies from its patron religion.
    std::vector<int32_t> settled_site_ids, patron_ids;
    std::vector<int32_t> sixth_form_ids;  // a culture list beside the art forms
    std::vector<std::unique_ptr<uniform_templatest>> uniforms;
    int32_t next_uniform_id = 0;
    // Working lists, not saved, rebuilt from the armour-kind lists after
    // every load (history/entity_outfit_candidates.cpp): for body armour,
    // trousers, helms, shoes and gloves, the protection tiers 1 to 3 and the
    // under, over and cover clothing.
    std::vector<int16_t> uniform_candidates[ENTITY_ARMOR_KINDS][ENTITY_CANDIDATE_LISTS];
    // Working lists, not saved, rebuilt from the powders after every load:
    // the powders that cook and those that dye.
    entity_material_listst cookable_powders, dye_materials;
    // Working, not saved, rebuilt after every load: the skills of its
    // weapons (a ranged weapon's shooting skill), ascending; WRESTLING alone
    // when it has none.
    std::vector<int16_t> weapon_skills;
    // Working, not saved: the dye mixtures the entity colours its goods
    // with, made the first time one is needed (owned).
    std::vector<std::unique_ptr<dye_color_recordst>> dye_recipes;
    std::vector<std::unique_ptr<entity_short_lists_recordst>> site_routes;
    int16_t small_value = 0;
    // World squares it keeps away from, with a countdown each.
    std::vector<int16_t> avoided_square_x, avoided_square_y;
    std::vector<int32_t> avoided_square_countdown;
    int16_t ethics[ENTITY_ETHIC_COUNT] = {};
    int32_t values[ENTITY_VALUE_COUNT] = {};
    uint32_t scholar_flags = 0;
    bool skill_permitted[ENTITY_SKILL_FLAG_COUNT] = {};
    std::vector<std::unique_ptr<entity_named_recordst>> tissue_styles;
    int32_t next_tissue_style_id = 0;
    std::vector<int32_t> squads;
    int32_t last_update_year = -1;
    std::vector<int32_t> known_event_ids;  // sorted
    // What the site government's justice has learned from interrogations;
    // owned, null until the first. Saved at the end of the entity record.
    entity_intelligencest *intelligence = nullptr;
    uint32_t flags2 = 0;
    int32_t counters[15] = {};
    std::unique_ptr<entity_animal_trainingst> animal_training;
    int32_t population_total = 0;
    int32_t countdowns[4] = {};
    std::unique_ptr<entity_named_block_setst> occasion_info;
    std::vector<std::unique_ptr<entity_honorst>> honors;
    int32_t next_honor_id = 0, military_level = 0;
    int32_t honor_values[2] = {};
    std::unique_ptr<entity_id_table_setst> id_table_set;
    std::vector<int32_t> extra_ids;
    int32_t founding_entity_id = -1;
    // Its memory of the danger at sites it sent armies to (owned).
    std::vector<entity_site_memoryst *> site_memories;
    // What the entity knows of the world, dated; owned.
    std::vector<dated_referencest *> knowledge;
    // What it has been busy with (entity_activity_count), and the
    // appointments made while it was (absent until the first).
    int32_t activity_counts[ENTITY_ACTIVITY_COUNTS] = {};
    std::unique_ptr<entity_notable_appointmentsst> notable_appointments;

    // The art images the culture uses, three parallel lists: the kind (0 may
    // be drawn), the image chunk id and the index within the chunk.
    std::vector<int16_t> art_image_types;
    std::vector<int32_t> art_image_ids;
    std::vector<int16_t> art_image_subids;
    // Beside those lists: the character each symbol is shown by once the
    // player designs it (0 while undesigned, and past the end for entries
    // never designed).
    std::vector<uint8_t> symbol_chars;

    // The resource allotment record a site government draws on (the id is
    // saved, the record is found again after a load).
    int32_t resource_allotment_id = -1;
    resource_allotment_datast *resource_allotment = nullptr;

    // Derived from the world data's two presence grids after a load (only for
    // a civilisation): the cells (x list, y list) of the site-range grid and
    // of the territory grid in which the entity has a slot, and the squares
    // of its territory that have an unheld neighbour.
    std::vector<int16_t> site_range_cells_x, site_range_cells_y;
    std::vector<int16_t> territory_cells_x, territory_cells_y;
    std::vector<int16_t> territory_border_x, territory_border_y;
    // A civilisation's records of the groups it deals with, ascending by
    // group id.
    std::vector<entity_group_recordst> group_records;

    historical_entityst();
    ~historical_entityst();
    historical_entityst(const historical_entityst &) = delete;
    historical_entityst &operator=(const historical_entityst &) = delete;
    // The record of that group, or null.
    const entity_group_recordst *find_group_record(int32_t entity_id) const;
    // Deletes every diplomacy state, last first, and empties the list.
    void clear_diplomacy_states();
    // Whether the figure holds a seat of the responsibility, at that site and
    // structure (-1 any); false for figure -1.
    bool in_role_list(int32_t figure_id, int32_t responsibility, int32_t site_id, int32_t structure_id) const;
    // Appends a link of full strength (100); a child is listed once.
    void add_entity_link(int32_t type, int32_t target);
    // The civilisation that lists this entity among its child groups; null
    // when none does.
    historical_entityst *get_parent_civilization() const;
    // The entity itself when it is a civilisation, else its parent
    // civilisation; null when it has none.
    historical_entityst *get_civilization() const;
    // Whether both entities are of one people: the same race, or (without a
    // race) the same definition.
    bool same_race(const historical_entityst &other) const;
    // Whether the entity holds world square (x, y): its mark in the world
    // data's territory grid; false without world data.
    bool in_territory(int16_t x, int16_t y) const;
    // Fills the name with a new name of the kind (name_type) in the entity's
    // language, from the words its definition prefers for that kind; a people
    // speaking in utterances gets one capitalised word of syllables.
    void make_name(namest &out, int16_t kind) const;
    // Files every topic that is not superseded and was learned by now in the
    // entity's knowledge at the given learned date; the kinds about written
    // and secret lore (29 to 32) only when the entity already holds lore of
    // that kind on the topic's subject (history/entity_topics.cpp).
    void learn_topics(const std::vector<dated_referencest *> &topics, int32_t learned_year, int32_t learned_tick);
    // ---- the law and its arms (history/entity_law.cpp) ----
    // Whether the figure, or whoever acted under the identity (figure -1),
    // is wanted under the entity's laws: a reported crime at one of its
    // sites or against it names them as the criminal.
    bool figure_is_wanted(int32_t figure_id, int32_t identity_id) const;
    // The weapon kinds its members use (positions in the world's weapon
    // definitions) and the materials they make weapons of; empty when none.
    void get_weapon_choices(std::vector<int16_t> &weapon_kinds, entity_material_listst &materials) const;
    // ---- office squads (history/entity_office_squads.cpp) ----
    // The figure joins the squad the seat commands, made the first time
    // (with the position's squad size, the holder in its first place and
    // the seat naming it): it takes the first free place from the second
    // on and a squad link. Answers the figure's unit when it got a place
    // and has one, else null.
    unitst *add_to_office_squad(history_figurest &figure, entity_position_assignmentst &assignment,
                                const entity_positionst &position);
    // The dead figure's record of burials awaited (made when missing, kept
    // by figure id) gains the seat: answers where the seat went in its
    // list, -1 when it was there already.
    int32_t add_pending_burial(int32_t figure_id, int32_t assignment_id);
    // The record of the figure, or null.
    pending_burialst *find_pending_burial(int32_t figure_id);
    // Appends the soldier profession of each of its weapon skills that has
    // one, in the skills' order (history/entity_soldier_professions.cpp).
    void get_soldier_professions(std::vector<int16_t> &professions) const;
    // ---- reputation (history/figure_reputation.cpp, stale_rumours.cpp) ----
    // Changes the standing the actor has with the entity: its own record
    // when it acted as itself, else the records of the identities it showed.
    // Adds the amount, or raises the value to at least it. Nothing when the
    // actor's figure is gone.
    void add_reputation(const figure_identity_refst &actor, int32_t kind, int32_t amount);
    void raise_reputation(const figure_identity_refst &actor, int32_t kind, int32_t amount);
    // Before a save: what the entity heard of stale incidents (the ids
    // ascending) becomes reputations and is forgotten, with every rumour
    // marked for discarding.
    void settle_stale_rumors(const std::vector<int32_t> &stale_incident_ids);
    // One of the images of kind 0 at random (both outputs -1 when there is
    // none; no draw when there is one).
    void pick_random_image(int32_t &chunk_id, int16_t &index) const;
    // One of its world map symbols not left out, uniformly: the glyph and
    // three colours; 'X' in 4, 4, 1 when every one is left out.
    void pick_map_symbol(uint8_t &glyph, uint8_t &colour1, uint8_t &colour2, uint8_t &colour3) const;
    // One of the worshipped figures whose value is not negative, uniformly;
    // -1 when there is none.
    int32_t pick_random_listed_id() const;
    // ---- goods a new game may take along (history/start_goods.cpp) ----
    // Fills an empty catalogue with what the entity's people make and keep:
    // every item of its resources in every material it works, each in its
    // goods category once, and every animal it keeps with the trained forms
    // the caste allows. KIT_OPTIONS_ADVENTURER offers the animals of every
    // creature in definition order, vermin pets as animals and thread-plant
    // goods to a people without cloth or containers; KIT_OPTIONS_KEEPSTEAD
    // offers animals in list order without vermin, which go to the Pets
    // category as items instead.
    void fill_kit_options(kit_optionsst &options, int32_t mode) const;
    // Appends the skills a member may buy at creation, each once (one already
    // in the list is not appended again).
    void get_setup_skills(std::vector<int16_t> &skills) const;

    // The save record; an exported world (`world_export`) leaves out the play
    // state (history/entity_record_file.cpp).
    void write_file(compressed_filest &file, bool world_export) const;
    // Reads into a freshly made entity. Links to the world's items and the
    // entity's own seats are made here; the definition is found by token
    // (none when no loaded definition has it). A negative count fails the
    // read as damaged.
    bool read_file(compressed_filest &file, bool world_export, int32_t file_version);

    // Dead office holders awaiting their special burial, ascending by figure
    // id; owned; saved from ENTITY_PENDING_BURIALS_VERSION.
    std::vector<std::unique_ptr<pending_burialst>> pending_burials;
    // Thefts and kidnappings from the keepstead by units of this civilisation
    // (entity definition flag 45): +1 an item, +3 a child. Saved at the end
    // of the entity record.
    int32_t theft_count = 0;

    // The slot of the entity store the record lives in (history/entity_pool.h);
    // -1 for a record made outside the store. Not saved.
    int64_t pool_slot = -1;
    // Whether the civilisation's list of that kind of item holds the subtype.
    bool uses_trapcomp_type(int16_t subtype) const;
    bool uses_toy_type(int16_t subtype) const;
    bool uses_instrument_type(int16_t subtype) const;
    bool uses_tool_type(int16_t subtype) const;
};

// The first loaded definition whose token equals the text exactly; null when
// none does.
entity_rawst *find_entity_definition_by_token(const std::vector<entity_rawst *> &definitions,
                                              const std::string &token);
