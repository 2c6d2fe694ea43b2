#pragma once
// buildingst: the shared base of every placed structure: its footprint,
// material, identity, name and area mask, its references by id, the items it
// holds with the heat they take from their surroundings, and its record in the
// save files. The kinds are in building_kinds.h; the factory and the lookup by
// id in building_handler.h.

#include <cstdint>
#include <string>
#include <vector>

class compressed_filest;
class general_refst;
struct jobst;
struct building_stockpile_linksst;
struct building_civzonest;
struct nearest_spot_searchst;
struct building_use_listsst;
struct workshop_profilest;
struct tile_chooserst;
struct unitst;
struct map_viewportst;
struct building_draw_gridst;

// The byte mask of a building's area or room: `extents` holds width x height
// bytes row by row (y outer); null when the building has no mask.
struct building_extentsst {
    uint8_t *extents = nullptr;  // owned
    int32_t x = 0, y = 0;
    int32_t width = 0, height = 0;

    building_extentsst() = default;
    building_extentsst(const building_extentsst &) = delete;
    building_extentsst &operator=(const building_extentsst &) = delete;
    ~building_extentsst() { delete[] extents; }
};

// A unit that uses a building, in a role (6: a patient resting in it).
struct itemst;

// Bits of `buildingst::flags`.
// Set the first time the building is completed.
inline constexpr uint32_t BUILDING_FLAG_COMPLETE = 0x1;
inline constexpr uint32_t BUILDING_FLAG_REMOVED = 0x10;
// Set while items lie on the footprint of a building that is to be built
// there; the item code clears it before it checks again.
inline constexpr uint32_t BUILDING_FLAG_ITEMS_IN_WAY = 0x2;
// Set on a room zone that shares floor with another: its room value is 1.
inline constexpr uint32_t BUILDING_FLAG_ROOM_SHARED = 0x4;
// Set while the per-tick driver updates the building: a building removed then
// is discarded by the driver once its update returns.
inline constexpr uint32_t BUILDING_FLAG_IN_UPDATE = 0x20;

// An item in or of a building, with how the building uses it (2: a part of
// its structure).
struct building_itemst {
    itemst *item = nullptr;  // not owned
    int16_t use_mode = 0;
};

struct building_userst {
    int32_t unit_id = -1;
    int32_t role = -1;
};
inline constexpr int32_t BUILDING_USER_PATIENT = 6;

// A pair of ids kept with a building for its users.
struct building_id_pairst {
    int32_t first = -1;
    int32_t second = -1;
};

// The network a mechanical building belongs to (-1 for none); bit 0 of
// `machine_tile` is set while the part is frozen.
struct machine_infost {
    int32_t machine_id = -1;
    int32_t machine_tile = 0;
};

// A point power leaves a tile from, with the directions it leaves in: 1 north
// (smaller y), 2 south, 4 east (larger x), 8 west, 16 up, 32 down.
struct machine_connection_pointst {
    int16_t x = 0, y = 0, z = 0;
    uint8_t directions = 0;
};

struct buildingst {
    int32_t x1 = -30000, y1 = -30000;
    int32_t centerx = -30000;
    int32_t x2 = -30000, y2 = -30000;
    int32_t centery = -30000;
    int32_t z = -30000;
    uint32_t flags = 0;
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    int32_t age = 0;
    int16_t race = -1;
    int32_t id = -1;
    std::string name; // the given name; empty unless the player or the world named it
    building_extentsst room;
    std::vector<building_userst> users;
    std::vector<building_itemst *> contained_items;  // owned records, in order of entry
    std::vector<general_refst *> general_refs;       // owned
    // The jobs at the building in priority order; owned by the world's job
    // list, each naming the building with a holder reference.
    std::vector<jobst *> jobs;
    // The activity zones whose area covers the building; not owned, the
    // mirror of their `contained_buildings`.
    std::vector<building_civzonest *> relations;
    // Timed unit entries: {unit id, countdown}, units kept off the jobs here.
    std::vector<building_id_pairst> id_pairs;
    // The embark-tile record that lists the building while it is out of play.
    int32_t tile_record_key = -1;
    int32_t tile_record_aux = -1;
    int32_t site_building_id = -1;
    // The world site and the location of it that the building serves.
    int32_t site_id = -1;
    int32_t location_id = -1;

    // An unregistered building with no id, as a loader makes it.
    buildingst() = default;
    // With `loading` false the building takes the next building id and enters
    // the world's list of all buildings; with it true the loader does both.
    explicit buildingst(bool loading);
    buildingst(const buildingst &) = delete;
    buildingst &operator=(const buildingst &) = delete;
    virtual ~buildingst();

    // The kind's own step of the building tick; nothing for most kinds.
    virtual void update_tick() {}
    // Whether the building's first item is forbidden (its jobs are then
    // dropped every tick); false for a building that holds nothing.
    virtual bool is_forbidden() const;
    // What the kind does when a lever or pressure plate linked to it sends
    // `state` (0 or 1); nothing for kinds that cannot be linked.
    virtual void receive_trigger_signal(int32_t state) { (void)state; }
    // The building type (0..54); -1 for the base classes.
    virtual int16_t get_type() const { return -1; }
    // The workshop, furnace, trap, engine, construction, shop or zone kind;
    // -1 for kinds without one.
    virtual int16_t get_subtype() const { return -1; }
    virtual void set_subtype(int16_t) {}
    // The custom workshop or furnace definition; -1 for every other building.
    virtual int32_t get_custom_type() const { return -1; }
    virtual void set_custom_type(int32_t) {}
    virtual bool is_actual() const { return false; }
    // Construction: complete when the stage equals the stage count. Zones and
    // stockpiles answer 1 and 1.
    virtual int16_t get_stage() const { return 1; }
    virtual int16_t get_stage_count() const { return 1; }
    virtual void set_stage(int16_t) {}
    bool is_complete() const { return get_stage() == get_stage_count(); }
    // The work one construction stage takes at the current stage (10, 30 for
    // a design that triples the work).
    int32_t get_stage_weight() const;
    virtual int32_t get_value() const { return 0; }
    // Puts the item in the building: the item names the building as its
    // holder, comes off the ground and takes the centre tile; the new record
    // (use mode 0) is answered. Null for a building that holds no items.
    virtual building_itemst *add_contained_item(itemst *item) { (void)item; return nullptr; }
    // Called as the item drops its holder reference: its records leave the
    // list, and a building that lost a structural item leaves the world.
    virtual void release_item_record(const itemst *item) { (void)item; }
    // Tiles: the occupancy kind (0..7, bits 0-2 of a tile's occupancy word)
    // the building writes on its ordinary and its solid tiles, whether the
    // tile at an offset from the north-west corner is solid, and writing one
    // tile's kind (liquids around wake unless the kind is 6).
    virtual int32_t get_open_occupancy() const;
    virtual int32_t get_solid_occupancy() const;
    virtual bool is_solid_tile(int32_t dx, int32_t dy) const;
    virtual void set_tile_occupancy(int32_t x, int32_t y);
    virtual void set_occupancy_at(int32_t x, int32_t y) { set_tile_occupancy(x, y); }
    // The building's jobs: attaching one (at the front, when asked and the
    // list is not empty), deleting the one at an index, and the tests the
    // job code asks.
    void add_job(jobst *job, bool at_front);
    void delete_job_at(int32_t index);
    bool has_destroy_job() const;
    bool has_mood_job() const;
    // Busy: not finished, to be taken down, or claimed by a strange mood;
    // haulers and users leave such a building alone.
    bool is_busy() const;
    // Bars the unit from the building's jobs for a while (the player took it
    // off one): an entry {unit, 100} in `id_pairs` unless it has one.
    void add_timed_unit_entry(int32_t unit_id);
    // Makes a building whose last construction stage is done part of the map
    // (objects/building_completion.cpp); with `built_in_play` false (world
    // generation, site furnishing, the embark wagon) no creature hand-over,
    // floor clean-up or masterpiece announcement.
    void complete_construction(bool built_in_play);
    // Drops the jobs and, once the building is complete, claims the
    // occupancy of its footprint (the tiles of its mask for area kinds).
    void apply_footprint_occupancy();
    // Replaces the jobs with one job that takes the building down.
    virtual void queue_destruction();
    // Whether the footprint is an area mask (zones, stockpiles, roads, farm
    // plots).
    bool uses_area_mask() const;
    // What the building is worth to the unit (null: to anyone); 0 for zones
    // and stockpiles.
    virtual int32_t get_value_for(unitst *unit) const { (void)unit; return 0; }
    // 0 the unit may not use the building, 1 it may, 2 it may because it
    // (or its spouse) owns the zone it lies in; `zone_kind` the kind of that
    // zone (-1 none).
    int8_t get_unit_access(unitst *unit, int32_t &zone_kind);
    // How much the unit likes the building for the job type (eat, drink,
    // sleep, rest); 0 not at all.
    int32_t get_use_score(unitst *unit, int32_t job_type);
    // Whether a zone (or the zones over the building) let the squad use it
    // for the use bits (0: what the building is for).
    bool allows_squad_use(int32_t squad_id, int32_t use_bits) const;
    // Whether the unit lies in traction on the building.
    bool has_unit_in_traction(int32_t unit_id);
    // Whether a tile of the footprint (held by the mask, when there is one)
    // takes a plant of the definition.
    bool has_plantable_tile(int32_t plant) const;
    // How much slower work goes at a workshop or furnace full of loose items.
    virtual int32_t get_work_multiplier() const { return 1; }
    // The area tiles a worker may stand on, offered to the chooser: all of
    // them, or those at or beside sand or clay.
    void offer_area_tiles(tile_chooserst &chooser) const;
    void offer_sand_tiles(tile_chooserst &chooser) const;
    void offer_clay_tiles(tile_chooserst &chooser) const;
    // As offer_area_tiles, the tiles beside water a fisher can reach over.
    void offer_fishing_tiles(tile_chooserst &chooser) const;
    // The area tiles a creature can stand on where items may be dumped: at
    // priority 2 beside a tile things fall through, else 1.
    void offer_dump_tiles(tile_chooserst &chooser) const;
    // The same tiles offered to a search from a place rather than a unit.
    void offer_dump_tiles(nearest_spot_searchst &search) const;
    // Whether the unit can reach some area tile it may stand on.
    bool has_reachable_area_tile(const unitst &unit) const;
    // Whether the building is worked from the tiles beside it (walls,
    // machines, bridges, windows...) rather than from its own.
    bool is_worked_from_outside() const;
    // Whether the unit can get to where the job at the building is worked:
    // its tile shares the walk group of the right tile for the job and kind.
    bool unit_can_reach_work_site(const unitst &unit, const jobst &job) const;
    // Whether a strange mood's job (types 53 to 65) can be done here: the
    // workshops and furnaces that suit each.
    bool suits_mood_job(int16_t job_type) const;
    // Marks the building's items-in-the-way flag when a footprint tile (of
    // its mask, when it has one) still holds items; with `destroy` the loose
    // items on tiles no creature can stand on go first.
    void check_items_in_site(bool destroy);
    // Whether the building (not a zone) covers the tile on its level, or
    // with `with_neighbours` one of the tile's four side neighbours.
    bool covers_tile_or_neighbour(int32_t x, int32_t y, int32_t z, bool with_neighbours) const;
    // The timed entry of the unit (searched from the last), or null; taking
    // it away again.
    building_id_pairst *find_timed_unit_entry(int32_t unit_id);
    void remove_timed_unit_entry(int32_t unit_id);
    // Whether building or removing the kind changes where walkers can go.
    bool affects_walk_groups() const;
    // A chain, or a metal cage, that a Dungeon zone over it links.
    bool is_dungeon_restraint() const;
    // Whether the building keeps the unit's owned item: 2 when the item is
    // built into or stored in it and the unit may use it, 1 when the item
    // lies on the floor of a room the unit owns, 0 otherwise (also for an
    // item that is busy, gone, forbidden or held elsewhere).
    int32_t holds_item_for_unit(const itemst &item, unitst &unit);
    // Sends the unit to where the building is worked: a ring tile it can
    // reach for kinds worked from outside, a reachable tile of the area for
    // area kinds, the centre otherwise. False when a goal was set; true when
    // no spot can be reached and the unit's job was cancelled ("Cannot reach
    // site").
    bool send_unit_to_work_spot(unitst &unit);
    // Whether the furniture is in use by someone the unit may not share it
    // with (a listed user, or a creature lying, sleeping or resting on it
    // that is neither the unit's spouse nor its parent or child).
    bool is_taken_for(const unitst &unit);
    // Whether another living unit sleeps or rests on the building: its
    // Sleep or Rest job names the building or is worked at its centre, or
    // it lies there under such a job.
    bool is_in_use_by_other(const unitst &unit) const;
    // 87 (building site submerged) when water stands too deep on the site,
    // else -1.
    int32_t check_site_submerged() const;
    // A rectangle of free standable area tiles grown from a random one (x1
    // -30000 when ten tries found none).
    void find_free_rectangle(int32_t &out_x1, int32_t &out_x2, int32_t &out_y1, int32_t &out_y2) const;
    // Stamps every tile walkable from the footprint with the world's stamp
    // counter (advanced first) plus its walking distance.
    void build_level_map();
    // Workshops and furnaces: whether they lack the magma or power they
    // need, and whether they need magma under them.
    virtual bool is_unpowered() const { return false; }
    virtual bool needs_magma() const { return false; }
    // Workshops, furnaces and the traps that work like them (cage and
    // stone-fall traps, weapon traps, track stops).
    bool is_workshop_like() const;
    // Power: the network membership of mechanical kinds (null for others),
    // what the building makes and takes, the points it gives power from, and
    // whether it takes power from one of a list of points.
    virtual machine_infost *get_machine_info() { return nullptr; }
    virtual void get_power(int32_t &produced, int32_t &consumed) const { produced = consumed = 0; }
    virtual void get_connection_points(std::vector<machine_connection_pointst> &) const {}
    virtual bool connect_power(const std::vector<machine_connection_pointst> &) const { return false; }
    // The per-tick care of the contents, in this order: rain on the outdoor
    // structural items, their spatter, and their temperatures evening out
    // and following the tile.
    virtual void rain_on_items() {}
    virtual void update_item_contaminants() {}
    virtual void update_temperatures() {}
    // Adds the stored supply items to the tally.
    virtual void tally_supplies(struct building_supply_tallyst &tally) { (void)tally; }
    // Whether every structural item is hidden (and there is one).
    virtual bool has_only_hidden_parts() const { return false; }
    // Whether the player sees the building on the map.
    virtual bool is_shown() const { return occupies_tiles(); }
    // Lists the building again in the embark-tile record it came from (made
    // when missing); the items it holds leave their own records.
    virtual void return_to_tile_record();
    // Storage furniture: the room a box, cabinet or bookcase has left, and
    // whether it (or a weapon rack or armour stand) takes the item now.
    virtual int32_t get_free_volume(bool count_pending) const { (void)count_pending; return 0; }
    virtual bool can_store_item(const itemst &item, bool count_pending) const
    {
        (void)item;
        (void)count_pending;
        return false;
    }
    // The users of chairs, beds, tables and traction benches; the profile of
    // workshops, furnaces and traps; null for the others.
    virtual building_use_listsst *get_use_lists() { return nullptr; }
    virtual workshop_profilest *get_profile() { return nullptr; }
    // The squad whose equipment a bed, box, cabinet, armour stand or weapon
    // rack keeps; -1 for none.
    virtual int32_t get_squad_id() const { return -1; }
    virtual int32_t get_squad_position() const { return -1; }
    virtual void set_squad(int32_t squad_id, int32_t position) { (void)squad_id; (void)position; }
    virtual void clear_squad() {}
    // The area size of farm plots, bridges and roads, set by the creator.
    virtual void set_size_units(int32_t units) { (void)units; }
    // Per-kind settings by key; keys a kind does not know are ignored.
    virtual void set_setting(int32_t key, int32_t value) { (void)key; (void)value; }
    // Owners: only some zone kinds have one, a tomb one per owner, and all
    // but tombs are shared with the owner's spouse.
    virtual bool can_have_owner() const { return false; }
    virtual bool owner_exclusive() const { return false; }
    virtual bool shared_with_spouse() const { return false; }
    // Whether a zone painted over the building links it.
    virtual bool joins_zones() const;
    // Whether the building, or a zone over it, has an owner.
    virtual bool is_owned() const;
    // Takes the building from its owner and gives it to the unit (null: to
    // nobody); nothing for kinds without an owner.
    virtual void remove_owner(unitst *unit) { (void)unit; }
    // Whether the building claims the occupancy of its footprint.
    virtual bool occupies_tiles() const { return true; }
    // Takes the unit off whatever list of the building holds it.
    virtual void unassign_unit(unitst *unit) { (void)unit; }
    // Leaves every zone that lists it.
    void detach_from_zones();
    // The give-to and take-from links of stockpiles, workshops, furnaces and
    // track stops; null for every other kind.
    virtual building_stockpile_linksst *get_stockpile_links() { return nullptr; }
    // Undoes the links the building keeps with others before it leaves the
    // world: by default its stockpile links; physical kinds also announce a
    // lost masterwork (with `announce_loss`).
    virtual void release_links(bool destroy_contents, bool announce_loss);
    // Puts the contained items around the building, or out of play with
    // `destroy_contents` or when no tile around can take them.
    virtual void scatter_contents(bool destroy_contents, bool announce_loss, bool toppled)
    {
        (void)destroy_contents;
        (void)announce_loss;
        (void)toppled;
    }
    // The kind's own step after its tiles were released.
    virtual void finish_footprint_release();
    // Gives the footprint back: no building on its tiles (with `clear_fully`
    // false they stay marked for a planned one).
    void release_footprint(bool clear_fully);
    // Puts the building into the world's lists of its kind, subtype and
    // zone type (and into IN_PLAY when entering play); each list holds it once.
    void add_to_kind_lists(bool enter_play);
    // Takes it out of IN_PLAY and the lists its current kind names.
    void remove_from_kind_lists();
    // The one way a building leaves play: marks it removed (a second call does
    // nothing), asks for the bridge and machine checks its kind needs, and
    // discards it unless it is in the middle of its own update.
    // `destroy_contents`: its items leave play with it; `announce_loss`: a lost
    // masterwork is announced; `toppled`: scattered items fall under the
    // toppled-items order.
    void remove_from_world(bool destroy_contents, bool announce_loss, bool toppled);
    // The save record: the base part, then each class's own part.
    virtual void write_file(compressed_filest &file) const;
    virtual bool read_file(compressed_filest &file, int32_t version);
    // Whether the building stands on the tile: inside its mask when it has
    // one, else inside its rectangle.
    bool covers_tile(int32_t tx, int32_t ty) const;

    // The map view (objects/building_draw.cpp): whether the view shows the
    // building this frame (by default: its box on its level, and shown at
    // all), the area it draws, filling the draw record with its cells for
    // the view level (nothing by default), and whether a structural part
    // burns.
    virtual bool is_visible_in_view(const map_viewportst &view) const;
    virtual void get_drawn_extents(building_draw_gridst &grid) const;
    virtual void draw(uint32_t clock, building_draw_gridst &grid, int16_t view_z)
    {
        (void)clock;
        (void)grid;
        (void)view_z;
    }
    bool is_on_fire() const;

    // Puts the colour the building is drawn in into current_building_color.
    void set_display_color() const;
    // The displayed name: the given name when there is one; the kinds build one
    // from their kind, material and contents otherwise.
    virtual void get_name(std::string &out) const;

    // Whether heat of the level reaches what the building holds: true when it
    // holds nothing, else the first item's answer.
    bool first_item_check(int32_t level) const;
    // With TEMPERATURE on, gives every held item the temperature (last first),
    // stopping once the building has been removed (flag bit 4).
    void update_item_temperature(uint16_t temperature, bool now, bool contents);
};

// The colour a building is drawn in, filled before the building drawing
// reads it: foreground and background (0 to 7), brightness, and set once
// written.
struct current_building_colorst {
    uint8_t fore = 0, back = 0, bright = 0, set = 0;
};
extern current_building_colorst current_building_color;

// The supply items stored in buildings, counted for the keepstead's
// hospital and library needs.
struct building_supply_tallyst {
    int32_t goblets = 0, instruments = 0, blank_writing = 0, splints = 0, thread_amount = 0, cloth_amount = 0,
            crutches = 0, cast_powder_amount = 0, buckets = 0, soap_amount = 0;
};

// Whether the keepstead's map view shows hidden building parts (its two
// modes that show the map's insides); the keepstead registers it (null: no).
extern bool (*building_view_shows_hidden)();

// Whether the keepstead's dormitory switch is on (beds only in dormitories);
// the keepstead registers it (null: off).
extern bool (*building_dormitory_switch)();

// Whether the keepstead is under siege, for the order that forbids the items
// of toppled buildings during sieges; the keepstead registers it (null: never).
extern bool (*building_siege_check)();

// Whether the job is still in the world's job list (compared by address, so
// a job freed meanwhile is never read).
bool job_is_listed(const jobst *job);
