#pragma once
// nemesis_recordst: the link between a historical figure and the unit that stands
// for it on the local map, with the figure's group ties, and its save record.
// The record's own queries (lookup, life, title, release, save) live in
// history/nemesis.cpp; bringing the unit onto the map and taking it off again,
// its zones and schedule, and the figure's doings at a site in play live in
// units/figure_links/.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "history/name.h"

class compressed_filest;
struct abstract_buildingst;
struct abstract_building_libraryst;
struct building_civzonest;
struct history_figurest;
struct itemst;
struct unitst;
struct world_sitest;

// What a new unit takes from its figure when it is made for it.
struct nemesis_unit_specst {
    int16_t profession = -1;
    int16_t race = -1, caste = -1;
    int32_t orientation_flags = 0;
    int32_t birth_year = -1, birth_tick = -1;
    int32_t frozen_age_year = -1, frozen_age_tick = -1;
    int32_t credit_age_year = 0, credit_age_tick = 0;
    int32_t age_death_year = -1, age_death_tick = -1;
    int32_t death_year = -1, death_tick = -1;
    namest name;
    int32_t civ_id = -1;
};

// Bit of `nemesis_recordst::flags`: the record of the adventurer the player
// plays; a loaded adventure takes the last so marked.
inline constexpr int32_t NEMESIS_FLAG_ACTIVE_ADVENTURER = 0;

struct nemesis_recordst {
    int32_t id = -1;
    int32_t unit_id = -1;  // stays set while the unit is stored off the map
    // The chunk file that stores the unit off the map, and its place there.
    int32_t unit_chunk_id = -1;
    int16_t unit_chunk_slot = -1;  // 0..99
    history_figurest *figure = nullptr;  // not owned
    unitst *unit = nullptr;  // while the unit is in memory; handed back to the unit store on release
    int32_t group_leader_id = -1;  // the record of the figure leading this one's group
    std::vector<int32_t> companions;  // records of the figures travelling with it
    int16_t aux_value = -1;
    int32_t departure_leader_id = -1;  // the record of the figure it last left the map with
    int32_t container_item_id = -1;    // the cage or container that held the unit then
    int32_t aux_ref_1 = -1, aux_ref_2 = -1;
    flagarrayst flags;
    uint64_t pool_slot = 0;  // not saved

    // ---- the record itself (history/nemesis.cpp) ----
    // The record of the figure with that id, searched in `records`: none for
    // an empty list, id -1, a missing figure or one whose record id is -1.
    // Two halving searches, no allocation.
    static nemesis_recordst *find_by_figure_id(const std::vector<nemesis_recordst *> &records, int32_t figure_id);
    // The clean-up of a reused slot: the unit (with its record references)
    // goes back to the unit store; unless the world is being cleared, every
    // other record forgets this one's id and the record leaves the world's
    // record list and role lists.
    void release();
    // Whether the figure lives: a ghost counts while dead; with
    // `consider_old_age` a keepstead figure due to die of age within two years
    // does not unless its curse keeps it alive; a unit in memory must not be
    // marked by flags1 bit 31.
    bool is_alive(bool consider_old_age) const;
    // The figure's title toward the entity (-1 any): its highest position,
    // then its profession.
    void get_title(std::string &out, int32_t entity_id) const;
    // The saved body: unit and figure as ids behind presence bytes, found
    // again in the world's lists (null when gone). A damaged count or a short
    // stream fails the read with an error-log line and an emptied record.
    void write(compressed_filest &file) const;
    bool read(compressed_filest &file, int32_t file_version);

    // ---- bringing the unit onto the map (units/figure_links/figure_unit_making.cpp) ----
    // Makes sure the unit is in memory: taken out of its chunk slot (inventory
    // entries not stored with it dropped, artifacts kept), else made anew.
    void load_unit();
    // A new unit from the figure's own values; nothing while the record has a
    // unit or a unit id, so a figure never gets two units.
    void make_unit(bool with_equipment);
    void create_unit(const nemesis_unit_specst &spec, bool with_equipment);
    // Outfits the unit for the winter of the world square holding the local
    // tile: in full the first time (the figure is marked for it), afterwards
    // only through its civilisation. Nothing for a caste that does not equip.
    void equip_for_climate(int16_t x, int16_t y, int16_t z);

    // ---- leaving the map (units/figure_links/figure_unit_leaving.cpp) ----
    // Takes the figure out of the site's list of those present and out of
    // the army its whereabouts name; nothing without whereabouts.
    void clear_whereabouts();
    // clear_whereabouts, then present at the site and settled there; the
    // news it carries goes to the site's groups.
    void settle_at_site(world_sitest *site);
    // A living figure whose unit leaves the map travels on in an army from
    // where it left (its cage's place when caged): the army of its
    // controller's group, else a new one.
    void send_to_army();
    // A thing the figure carries off leaves the map's lists with what it
    // holds; an artifact's record names the figure as holder and no place.
    void take_item_into_keeping(itemst *item);

    // ---- news (units/figure_links/figure_news.cpp) ----
    // Hands the news the figure carries to the site's owning entities it
    // serves and to its own culture and those of the site that stand as it
    // does toward the site's owner; the news is spent once anyone took it.
    void share_news_at_site(world_sitest *site);

    // ---- agents (units/figure_links/figure_agents.cpp) ----
    // A scout in a site: under the cover of the owner's civilisation it
    // learns what the owner knows and may cultivate a source among the
    // figures there; out of cover it may take a new identity and set out for
    // another site of a civilisation its own knows.
    void act_as_agent_at_site(world_sitest *site);

    // ---- library visits (units/figure_links/library_visits.cpp) ----
    // A visit at most once a week: the library may ask (at most every four
    // weeks) for a written artifact lying in an unowned site of the region.
    void request_library_artifact(world_sitest *site, abstract_building_libraryst *library);
    // Reads one of the site's artifacts or of the library's copies.
    void read_in_library(world_sitest *site, abstract_buildingst *library);
    // What the figure learns from reading the item: the works it keeps, the
    // forms and topics they teach, the secrets they hold.
    void read_item(itemst *item);

    // ---- zones and schedules (units/figure_links/site_zones.cpp) ----
    // Ties the unit to the site's zones that the figure's links name (a
    // captive only to the first captive room), picks one of them for `chosen`
    // when asked, and outside keepstead mode gives the unit its daily
    // schedule; `alternation` makes consecutive members of the site's owner
    // alternate between night and day work.
    void assign_site_zones(world_sitest *site, building_civzonest **chosen, bool *alternation);
};

// A record from the store with the next record id, listed in the world's
// record list by id.
nemesis_recordst *new_nemesis_record();

// The world's role lists of records that other parts fill: four single lists,
// then a group of fifteen and a group of nine. A released record leaves all.
inline constexpr int32_t NEMESIS_ROLE_LIST_COUNT = 28;
// The figures who learned to raise the dead from their reading: the fourth
// single list, as region activation files its working figures in the second.
inline constexpr int32_t NEMESIS_ROLE_CORPSE_RAISERS = 3;
// The records the season-change politics step walks for intrigue, by id; a
// record in it carries flag bit NEMESIS_FLAG_INTRIGUE, by which region
// activation fills the list again.
inline constexpr int32_t NEMESIS_ROLE_INTRIGUE_ACTIVE = 2;
inline constexpr int32_t NEMESIS_FLAG_INTRIGUE = 13;
