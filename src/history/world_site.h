#pragma once
// world_sitest: a place of the world map where history happens (keepstead,
// town, cave, lair ...), owned by the world data. Declared so far: its
// identity, name, world square, rectangle and the entity links to it.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "history/name.h"
#include "history/population_link.h"
#include "history/site_streets.h"
#include "history/site_population.h"

struct abstract_buildingst;
struct population_groupst;
struct site_block_planst;
struct historical_entityst;
struct artifact_recordst;
struct cultural_identityst;
class compressed_filest;
struct population_entryst;

// Bits of the flag word of an entry of entity_site_linkst::pairs.
inline constexpr int32_t ENTITY_SITE_LINK_BUILDING_HIDEOUT = 1 << 0;
inline constexpr int32_t ENTITY_SITE_LINK_BUILDING_TEMPLE = 1 << 1;

// One entity's link to a site; the same record stands in the entity's own
// list, sorted by site id.
struct entity_site_linkst {
    int32_t site_id = -1;
    int32_t entity_id = -1;
    int32_t flags = 0;          // bit 0: the entity holds the site
    int32_t second_value = 0;   // 0 when a site government's creation made the link
    int32_t third_value = -1;
    int32_t unsaved_value = -1;  // not saved
    int32_t first_value = -1;
    int32_t fourth_value = -1;
    int32_t value_e = 0;
    // The structures of the site the entity keeps there: {building id,
    // ENTITY_SITE_LINK_BUILDING_* flags}, ascending by id.
    std::vector<std::pair<int32_t, int32_t>> pairs;
    int32_t x = -1, y = -1;  // the site's world position when the link was made
    int32_t strength = 100;
    int32_t value_f = 0, value_g = 0;
    int32_t value_h = -1, value_i = -1;

    // The first structure entry flagged as the entity's hideout, or null.
    const std::pair<int32_t, int32_t> *find_flagged_building() const;

    // Site, entity, the first four values, flags, value e, the pairs, the
    // position, the strength and values f to i.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// What kind of lair, stronghold or monument a site is, and the point its
// distances are measured from (world-wide local-map tiles, -1000000 none).
struct site_type_detailsst {
    int16_t stronghold_kind = -1;  // SITE_STRONGHOLD_*
    int16_t monument_kind = -1;    // SITE_MONUMENT_*
    int16_t lair_kind = -1;        // SITE_LAIR_*
    std::vector<int16_t> list;
    int32_t ref_x = -1000000, ref_y = -1000000, ref_z = -1000000;
    int32_t values[5] = {-1, -1, -1, -1, -1};
};
enum : int16_t {
    SITE_LAIR_SIMPLE_MOUND = 0,
    SITE_LAIR_SIMPLE_BURROW = 1,
    SITE_LAIR_LABYRINTH = 2,
    SITE_LAIR_SHRINE = 3,
    SITE_LAIR_WILDERNESS_LOCATION = 4,
};
enum : int16_t {
    SITE_STRONGHOLD_CASTLE = 0,
    SITE_STRONGHOLD_TOWER = 1,
    SITE_STRONGHOLD_MONASTERY = 2,
    SITE_STRONGHOLD_VODA = 3,
};
enum : int16_t {
    SITE_MONUMENT_TOMB = 0,
    SITE_MONUMENT_VAULT = 1,
    SITE_MONUMENT_MYSTERIOUS = 2,
};
inline constexpr int32_t SITE_TYPE_DETAILS_VERSION = 3561;
// A mysterious monument of this magnitude or more is a palace, one below
// the lower bound a lair, the rest dungeons.
inline constexpr int32_t SITE_MAGNITUDE_PALACE = 100;
inline constexpr int32_t SITE_MAGNITUDE_DUNGEON = 15;

// A building of a site's realized layout: its id, kind (17 a tree house) and
// the name its extra record may carry.
struct site_realization_buildingst {
    int32_t id = -1;
    int32_t kind = -1;
    namest name;
    int32_t variant = -1;  // what the kind's variant record names (a market's or shop's goods)
    uint8_t flags = 0;     // bit 0: nobody keeps it
    // Its tiles within the site (inclusive).
    int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    // The site structure it houses (abstract_buildingst::id), -1 none; saved
    // from SITE_TYPE_DETAILS_VERSION on, at the end of the site's record.
    int32_t abstract_building_id = -1;
};

// A group of units that went to the site off the map: a named record's id
// (-1 for unnamed units), how many, what they are, and where they travel.
// The same entries are the site's inhabitants, whom building its ground
// turns into units: then `id` names the figure's nemesis record (-1 a group),
// the travel position is the block they live in, and the entry carries their
// link, their building and what they do there.
struct site_unit_groupst {
    int32_t id = -1;
    int32_t count = 0;  // 0: a free entry
    int16_t race = -1, caste = -1;
    int8_t sex = -1;
    int32_t values[6] = {-1, -1, -1, -1, -1, -1};
    int32_t x = -1, y = -1;          // the travel position
    int32_t destination = -1;        // the key entries are matched by
    int32_t travel[3] = {-1, -1, -1};
    // The inhabitants': where they come from, their building and their work.
    population_linkst link;
    int32_t site_building_id = -1;
    int16_t occupation_kind = -1;
    int32_t occupation_values[3] = {-1, -1, -1};  // the first: the key of its zones
    int32_t occupation_lists[2][20] = {};
    int16_t occupation_count = 0;
    int16_t occupation_extra = 0;
    int32_t occupation_extra_values[2] = {-1, 0};  // bit 0 of the second: the zone key holds
};
inline constexpr size_t SITE_UNIT_GROUP_LIMIT = 500;

// The detailed layout of a site once it has been realized.
struct site_realizationst {
    std::vector<std::unique_ptr<site_realization_buildingst>> buildings;  // by id
    std::vector<site_unit_groupst> unit_groups;  // at most SITE_UNIT_GROUP_LIMIT
    // The street grid its residents walk (null until laid out).
    std::unique_ptr<site_street_mapst> streets;

    // The building of the id, or null.
    site_realization_buildingst *find_building(int32_t id) const;
};

// Files one departed unit with the site's groups: it joins the entry of its
// destination nearest its travel position, else the first free entry or a new
// one; a full list adds it to the nearest entry of the destination, or of the
// whole site when none has it. Whether the unit was filed.
bool add_to_site_unit_groups(site_realizationst &site, const site_unit_groupst &unit);

// One entry of a site's property list: kind 0 names a structure of the site
// by its id, kind 1 a building of the realized layout by its building type.
enum : int16_t {
    SITE_PROPERTY_STRUCTURE = 0,
    SITE_PROPERTY_REALIZED_BUILDING = 1,
};
struct site_propertyst {
    int32_t id = -1;
    int16_t kind = SITE_PROPERTY_STRUCTURE;
    int32_t index = -1;  // the structure id, or the building type 0-34
};

// Bit of world_sitest::flags: the site keeps no site file in its save folder.
inline constexpr uint32_t WORLD_SITE_FLAG_NO_SITE_FILE = 1u << 7;
// Bits of world_sitest::flags the loaded area keeps: the site lies in the load
// window, the site is loaded into the map, and (for a type-2 site) it stays
// out of the map.
inline constexpr uint32_t WORLD_SITE_IN_WINDOW = 1u << 5;
// Bit of world_sitest::flags: the site's local map was built or read once.
inline constexpr uint32_t WORLD_SITE_MAP_MADE = 1u << 4;
inline constexpr uint32_t WORLD_SITE_IN_MAP = 1u << 6;
inline constexpr uint32_t WORLD_SITE_KEPT_OUT = 1u << 9;

// A unit that left the player's keepstead for the site's population: its unit
// id, where it was in world-wide local-map tiles (-1000000 none) and one
// further value (-1 none). The record goes when its figure leaves the site.
struct site_departed_unitst {
    int32_t unit_id = -1;
    int32_t x = -1000000, y = -1000000, z = -1000000;
    int32_t value = -1;
};

struct world_sitest {
    namest name;
    int32_t founder_entity_id = -1;
    int32_t aux_entity_ref = -1;
    int16_t type = 0;
    int16_t pos_x = 0, pos_y = 0;  // world square
    int32_t id = 0;
    uint32_t flags = 0;  // bit 5: loaded into the map window; WORLD_SITE_FLAG_NO_SITE_FILE
    // The rectangle in world-wide mid-level (embark) tiles, inclusive.
    int32_t global_x1 = 0, global_y1 = 0, global_x2 = 0, global_y2 = 0;
    // The same rectangle in the embark tiles of its own world square, 0..15.
    int16_t local_min_x = 0, local_max_x = 0, local_min_y = 0, local_max_y = 0;
    int32_t seeds[2] = {};
    // How far the site has grown, and the counters of its next growth step.
    int32_t growth_stage = 0, growth_stage_limit = 0;
    int32_t pending_growth = 0, growth_steps = 0, growth_threshold = 0, growth_threshold_base = 0;
    // Every entity's link to this site, in order of creation (run time).
    std::vector<entity_site_linkst *> entity_links;
    // The cultural identities of the site's people (not owned).
    std::vector<cultural_identityst *> cultural_identities;
    // The creatures living at the site without names; owned.
    std::vector<population_entryst *> wild_populations;
    std::unique_ptr<site_realizationst> realization;  // null until realized
    // The site's structures (abstract_building.h); owned, in order of id.
    std::vector<abstract_buildingst *> buildings;
    // Its property list, sorted by id.
    std::vector<site_propertyst> properties;
    // The artifacts kept at the site (not owned, not saved yet).
    std::vector<artifact_recordst *> artifacts;
    // The nemesis records of the figures living there, ascending.
    std::vector<int32_t> resident_nemesis_ids;
    // The groups of people living there.
    std::vector<site_population_entryst> population_entries;
    // The unnamed groups staying at the site (counted creatures of one kind
    // and population key), turned into units when the site is loaded into
    // the local map; owned. Saved at the end of the site record.
    std::vector<population_groupst *> resident_groups;
    // The highest and lowest layer the site reaches: 0 the surface, 1 to 5
    // the underground layers.
    int16_t top_layer = 0, bottom_layer = 0;
    // The local map's level origin when the site was last written to its
    // site file, and the top level the map then had.
    int16_t level_base = 0, level_top = -1;
    // The player's keepstead (type 0): its units that left the map into the
    // site, by unit id.
    std::vector<site_departed_unitst> departed_units;
    // The building plans of the site's map blocks that arriving labour
    // carries out (adventure/site_plan.h); owned.
    std::vector<site_block_planst *> block_plans;
    // The kind of a lair (type 7), stronghold (8) or monument (10); null when
    // the site has none.
    std::unique_ptr<site_type_detailsst> type_details;
    // The site's size figure, drawn when it is made; names a mysterious
    // monument (saved from SITE_TYPE_DETAILS_VERSION on, after the kind).
    int32_t magnitude = 0;
    // Made empty when missing.
    site_type_detailsst &details();

    // The save record: the site's own fields, its wild populations,
    // structures, properties, residents, peoples, layers, behind a
    // presence byte its realized layout, then its departed units. The entity links, cultural
    // identities and artifacts are filled again by their owners. The reader
    // gives false, with the stream's failure set, for a damaged record (a
    // structure kind no structure has among them).
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file, int32_t version);

    world_sitest() = default;
    ~world_sitest();
    world_sitest(const world_sitest &) = delete;
    world_sitest &operator=(const world_sitest &) = delete;
};

// The entity that holds the site now (its first entity link with the holding
// bit), or null.
historical_entityst *get_site_owner(const world_sitest &site);
// The id of that entity, -1 when nobody holds the site.
int32_t get_site_owner_id(const world_sitest &site);
// The civilisation of the site's owner, or null.
historical_entityst *get_site_civilization(const world_sitest &site);

// Bit of world_sitest::flags that makes the larger form of a site type: a
// town of a hamlet, a keepstead of pits.
inline constexpr uint32_t WORLD_SITE_LARGER_FORM = 1u << 3;

// The noun of the site's type ("mountain halls", "hillocks", "town",
// "hamlet" ...) and its adjective ("dark" for a type-1 site, else empty).
const char *get_site_type_noun(const world_sitest &site);
const char *get_site_type_adjective(const world_sitest &site);
