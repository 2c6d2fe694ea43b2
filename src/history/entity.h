#pragma once
// historical_entityst: a people or organised group of world history. Only the
// identity fields are declared so far.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "history/name.h"

inline constexpr int32_t ENTITY_RESPONSIBILITY_COUNT = 43;

class compressed_filest;
struct armyst;
struct dated_referencest;
struct army_controllerst;
struct entity_rawst;
struct history_figurest;
struct nemesis_recordst;
struct resource_allotment_datast;
struct entity_site_linkst;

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
};

// An office of the entity; lower precedence values are more senior.
struct entity_positionst {
    int32_t id = -1;
    std::string code;     // the definition's token, such as "PRIEST"; not saved yet
    std::string name[2];  // singular and plural title
    // The titles for a female or male holder and for a holder's spouse (any,
    // female, male), singular and plural; an empty one gives way to the
    // general title of the same number. Not saved yet.
    std::string name_female[2], name_male[2];
    std::string spouse_name[2], spouse_female[2], spouse_male[2];
    int16_t land_holder = 0;  // a land holder's level; 0 none. Not saved yet.
    int16_t precedence = 30001;
    flagarrayst flags;  // position_flag bits
    uint8_t responsibilities[ENTITY_RESPONSIBILITY_COUNT] = {};  // nonzero for each one held
    // The holder leads a squad of this many, whose members bear this title
    // (singular and plural).
    uint8_t has_squad = 0;
    int16_t squad_size = 0;
    std::string squad_name[2];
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
};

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
// assignment it names, 1 an heirloom, 2 a treasure, 3 sacred; end is -1
// while the claim stands.
struct entity_artifact_claimst {
    int32_t artifact_id = -1;
    int16_t kind = -1;
    int32_t position_assignment_id = -1;
    int32_t end = -1;
};

struct entity_positionsst {
    std::vector<entity_positionst *> own;                    // owned, sorted by id
    std::vector<entity_position_assignmentst *> assignments;  // owned, sorted by id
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
    int32_t wealth_tally = 0;  // what the keepstead's dealings count as the entity's
    // The symbols its groups are drawn with on the world map, five parallel
    // lists: a non-zero marker leaves its entry out.
    std::vector<int16_t> map_symbol_excluded;
    std::vector<uint8_t> map_symbol_glyphs;
    std::vector<uint8_t> map_symbol_colours[3];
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
    // The art forms the culture owns, by id, filed by whoever makes them.
    std::vector<int32_t> poetic_form_ids, musical_form_ids, dance_form_ids, scale_ids, rhythm_ids;
    // The drinks its people brew, as parallel material lists; not saved yet.
    std::vector<int16_t> drink_mat_types;
    std::vector<int32_t> drink_mat_indices;
    // The figures the entity worships, each with a value; an entry whose
    // value is negative is passed over when one is drawn.
    std::vector<int32_t> deity_ids, deity_strengths;
    // What the entity knows of the world, dated; owned.
    std::vector<dated_referencest *> knowledge;

    // The art images the culture uses, three parallel lists: the kind (0 may
    // be drawn), the image chunk id and the index within the chunk.
    std::vector<int16_t> art_image_types;
    std::vector<int32_t> art_image_ids;
    std::vector<int16_t> art_image_subids;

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

    historical_entityst() = default;
    ~historical_entityst();
    historical_entityst(const historical_entityst &) = delete;
    historical_entityst &operator=(const historical_entityst &) = delete;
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
    // One of the images of kind 0 at random (both outputs -1 when there is
    // none; no draw when there is one).
    void pick_random_image(int32_t &chunk_id, int16_t &index) const;
    // One of its world map symbols not left out, uniformly: the glyph and
    // three colours; 'X' in 4, 4, 1 when every one is left out.
    void pick_map_symbol(uint8_t &glyph, uint8_t &colour1, uint8_t &colour2, uint8_t &colour3) const;
    // One of the worshipped figures whose value is not negative, uniformly;
    // -1 when there is none.
    int32_t pick_random_listed_id() const;
};
