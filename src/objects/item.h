#pragma once
// itemst: the shared base of every item kind: identity, place, flags and
// links, and the table of operations every kind answers (the kinds are in
// objects/item_kinds.h, the concrete layer in objects/item_actual.h). Also
// the searches of the world's id-sorted item vectors, destruction, the
// value, the save record entry points and the walks over contents.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class compressed_filest;
class general_refst;
struct specific_refst;
struct unitst;
struct buildingst;
struct interaction_effectst;
struct historical_entityst;
struct namest;
struct stockpile_linkst;
struct storage_job_resultst;
struct ammunition_specst;
struct world_sitest;
struct verminst;
struct artifact_recordst;
struct itemdef_attackst;
struct itemimprovementst;
struct jobst;
struct equipment_specst;
struct caste_body_partst;

// What image an item is to bear: kind 3 names an existing image by id and
// subid; -1 throughout for none.
struct art_image_specst {
    int32_t kind = -1, id = -1, subid = -1;
};

// Bits of `itemst::flags`.
enum : uint32_t {
  ITEM_FLAG_ON_GROUND = 1u << 0,
  ITEM_FLAG_CLAIMED = 1u << 1,
  ITEM_FLAG_PRESERVED = 1u << 2,
  ITEM_FLAG_IN_CONTAINER = 1u << 3,  // held inside an item or by a unit
  ITEM_FLAG_REMOVED = 1u << 4,       // out of play: no place on the map
  ITEM_FLAG_IN_BUILDING = 1u << 5,   // building-bound
  ITEM_FLAG_HAS_CONTENTS = 1u << 6,  // a container with something in it
  ITEM_FLAG_CITIZEN_REMAINS = 1u << 7,
  ITEM_FLAG_ROTTEN = 1u << 8,
  ITEM_FLAG_WEB = 1u << 9,
  ITEM_FLAG_IN_CONSTRUCTION = 1u << 10,   // built into a construction
  ITEM_FLAG_ENCASED = 1u << 11,           // held in a solid tile (ice)
  ITEM_FLAG_MOOD_REMAINS = 1u << 13,      // claimed by a strange mood
  ITEM_FLAG_SITE_FURNISHING = 1u << 14,
  ITEM_FLAG_TRADER = 1u << 15,            // merchants' goods
  ITEM_FLAG_OWNED = 1u << 16,
  ITEM_FLAG_PENDING_DELETION = 1u << 17,  // off the map, freed with its batch
  ITEM_FLAG_ARTIFACT = 1u << 18,
  ITEM_FLAG_FORBID = 1u << 19,
  ITEM_FLAG_UNLISTED = 1u << 20,          // already out of the item lists
  ITEM_FLAG_DUMP = 1u << 21,
  ITEM_FLAG_BURNING = 1u << 22,
  ITEM_FLAG_MELT = 1u << 23,
  ITEM_FLAG_HIDDEN = 1u << 24,
  ITEM_FLAG_MOOD_ARTIFACT = 1u << 27,
  ITEM_FLAG_TEMPERATURES_CACHED = 1u << 28,  // the material's points are held
  ITEM_FLAG_WEIGHT_VALID = 1u << 29,
  ITEM_FLAG_IN_TILE_RECORD = 1u << 31,    // listed by its embark tile's record
};

// Bits of `itemst::flags2`.
enum : uint32_t {
  ITEM_FLAG2_HAS_RIDERS = 1u << 0,
  ITEM_FLAG2_GROWN = 1u << 2,
  ITEM_FLAG2_KEPT_IN_PLACE = 1u << 3,
  ITEM_FLAG2_LOST_ARTIFACT = 1u << 4,
  ITEM_FLAG2_HOLDS_ARTIFACT = 1u << 5,
};

// Who holds an item in the end: kind 4 an item, 1 a unit, 6 a small-creature
// population; -1 and null for nothing.
enum : int32_t { ITEM_HOLDER_NONE = -1, ITEM_HOLDER_UNIT = 1, ITEM_HOLDER_ITEM = 4, ITEM_HOLDER_POPULATION = 6 };
struct item_holderst {
  int32_t kind = ITEM_HOLDER_NONE;
  const void *holder = nullptr;
  bool operator==(const item_holderst &o) const { return kind == o.kind && holder == o.holder; }
};

// Age stops growing here.
inline constexpr int32_t ITEM_AGE_CAP = 200000000;

struct itemst {
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } pos;
    uint32_t flags = 0;
    uint32_t flags2 = 0;
    int32_t age = 0;
    int32_t id = -1;
    std::vector<specific_refst *> specific_refs;  // owned; direct links, saved by id
    std::vector<general_refst *> general_refs;  // owned
    int32_t tile_record_id = -1;      // the embark-tile record it came from
    int32_t tile_record_number = -1;  // its number within that record
    // The item's turn in the periodic storage pass; transient.
    int8_t storage_countdown = 0, storage_delay = 0;
    // The world's item lists the item was filed in (bit n: list n), so that
    // taking it out visits only those; transient.
    uint64_t world_list_bits[3] = {0, 0, 0};

    itemst() = default;
    // Leaves the world's item list and frees the references.
    virtual ~itemst();
    // The interactions the item lends whoever carries it: the interaction,
    // the position of its granting source in that interaction's sources and
    // the wait before it may be used again (0 usable). None for most items.
    struct interaction_grantst {
        int32_t interaction_index = -1;
        int32_t source_index = -1;
        int32_t wait = 0;
    };
    virtual std::vector<interaction_grantst> *get_interaction_grants() { return nullptr; }
    // A corpse or corpse piece raised for an interaction's animate effect
    // (as an undead unit acting for the user) or resurrect effect (its own
    // unit brought back to life): the unit that now stands for the remains,
    // or null when nothing rises. Only body items can rise.
    virtual unitst *animate_corpse(unitst * /*user*/, interaction_effectst * /*effect*/) { return nullptr; }
    virtual unitst *resurrect_corpse(interaction_effectst * /*effect*/) { return nullptr; }
    itemst(const itemst &) = delete;
    itemst &operator=(const itemst &) = delete;

    virtual int16_t get_type() const = 0;
    virtual int16_t get_subtype() const { return -1; }
    virtual int16_t get_mat_type() const { return -1; }
    virtual int32_t get_mat_index() const { return -1; }
    // The material that material lookups use: the kind's own for most kinds;
    // creature-made kinds answer the creature's.
    virtual int16_t get_actual_mat_type() const { return get_mat_type(); }
    virtual int32_t get_actual_mat_index() const { return get_mat_index(); }
    virtual int32_t get_stack_size() const { return 1; }
    // Below 0 becomes 0; the cached weight goes stale.
    virtual void set_stack_size(int32_t n) {}
    virtual void set_subtype(int16_t subtype) {}
    virtual void set_mat_type(int16_t mat_type) {}
    virtual void set_mat_index(int32_t mat_index) {}
    // Creature-made kinds keep a race and caste where others keep a material;
    // the others answer the creature their material comes from, if any.
    virtual int16_t get_race() const;
    virtual int16_t get_caste() const;
    // Whether the item suits a wearer of the race: 0 fits, 1 too small, 2
    // too large (objects/item_size_fit.h holds the rule by kind).
    int32_t get_size_fit(int32_t wearer_race) const;
    // The volume of one unit, and the right shift its stack's volume takes
    // (coins: sixteen make one unit).
    virtual int32_t get_base_volume() const { return 600; }
    virtual int32_t get_volume_shift() const { return 0; }
    // The amount per unit of the divisible kinds (bars, thread, cloth,
    // liquids); 0 for the others.
    virtual int32_t get_dimension() const { return 0; }
    virtual void set_dimension(int32_t dimension) {}
    virtual int32_t get_total_dimension() const { return 0; }
    // Uses up an amount; true when nothing is left of the item.
    virtual bool consume_dimension(int32_t amount) { return amount > 0; }
    virtual int32_t get_rot_timer() const { return 0; }
    virtual void set_rot_timer(int32_t value) {}
    virtual void inc_rot_timer() {}
    virtual int32_t get_critter_timer() const { return 0; }
    virtual void set_critter_timer(int32_t value) {}
    virtual void inc_critter_timer() {}
    // ---- organic queries (objects/item_organic.cpp) ----
    // What the plant an item stands for yields (false without a plant).
    bool is_millable() const;
    bool yields_thread() const;
    bool has_vial_extract() const;
    bool has_barrel_extract() const;
    bool is_raw_edible_plant() const;
    // Misc. powders as dyes; a forbidden powder dyes nothing.
    bool is_powder_dye() const;
    int32_t get_powder_dye_amount(int32_t color) const;
    int32_t get_powder_dye_color() const;
    bool is_sand() const;
    // Whether the item is food, or (with `check_contents`) a container
    // holding some.
    bool is_food_item(bool check_contents) const;
    // The plant of plant-made kinds; -1 for the others.
    virtual int32_t get_plant_index() const { return -1; }
    virtual int32_t get_growth_print() const { return -1; }
    virtual void set_growth_print(int32_t value) {}
    virtual int32_t get_edge() const { return 0; }
    virtual int32_t get_shape() const { return -1; }
    virtual void set_shape(int32_t shape) {}
    virtual bool can_have_shape() const { return false; }
    virtual int32_t get_vehicle_id() const { return -1; }
    virtual void set_paste() {}
    virtual void set_pressed() {}
    virtual bool is_pressed() const { return false; }
    // Whether a liquid, powder or glob lies loose (not in a container).
    virtual bool is_loose() const { return true; }
    virtual bool is_buildmat() const { return false; }
    // Whether the item goes into bins.
    virtual bool is_storable_good() const;
    virtual int16_t get_engraving_type() const { return -1; }
    // The name of a live small creature; null for other kinds.
    virtual namest *get_critter_name() { return nullptr; }
    // Made kinds receive the standard improvements of their definition, for
    // the entity (null: none) that makes them.
    virtual void add_default_improvements(historical_entityst *entity) {}
    // Kinds with subtype definitions pick one the entity can make (any, for
    // entity -1).
    virtual void choose_random_subtype(int32_t entity_id) {}
    // Makes a new item of the same kind holding `count` units of this stack.
    virtual itemst *split_off(int32_t count, bool keep_place) { return nullptr; }
    // Adds ticks of age (capped); false.
    virtual bool add_age(int32_t ticks);
    virtual uint16_t get_wear() const { return 0; }
    virtual void set_wear(uint16_t wear) {}
    // Whether items of this type are counted in stacks (ammunition, food,
    // coins ...) rather than split into single units.
    bool is_stackable_kind() const;
    // The weight in whole units, recomputed first when flag bit 29 is clear.
    virtual int32_t get_total_weight() { return 0; }
    // Whether vermin can eat the item (meat, fish, cheese, prepared food,
    // seeds and the like).
    virtual bool is_edible_by_vermin() const;
    // Whether an eater of each diet could eat the item; `hunger` is the
    // eater's hunger counter, -1 for no particular eater. Rotten items,
    // citizens' remains and remains claimed by a mood are never food.
    virtual bool is_edible(int32_t hunger) const;
    virtual bool is_edible_by_carnivore(int32_t hunger) const;
    virtual bool is_edible_by_bonecarn(int32_t hunger) const;
    // Furniture-like items, bins, barrels and furniture tools (`check_contents`
    // also asks that the item holds nothing).
    virtual bool is_furniture(bool check_contents) const;
    // A cage or animal trap that is not a citizen's remains.
    virtual bool is_usable_trap() const;
    // Whether the item stores food (a barrel, a storage tool).
    virtual bool is_food_storage() const { return false; }

    // ---- remains (objects/item_body_composition.cpp) ----
    // Recomputes what remains of a body hold; 0 for other kinds.
    virtual uint32_t update_composition() { return 0; }
    // Whether the item rots: by its material, its creature or (remains) the
    // layers left (objects/item_rot.cpp).
    virtual bool can_rot() const;
    // The step a run-out rot timer brings: true when the caller must destroy
    // the item (a second step of rotten food, the last of remains).
    bool rot_step();
    // Remains of a night creature are gone at their first rot step.
    virtual bool vanishes_when_rotting() const { return false; }
    virtual bool is_bare_skull() const { return false; }
    // Whether a butcher may take the item (remains, vermin, or a cage or trap
    // holding such); `strict` spares the keepstead's own dead and its
    // creatures kept for milk, `skip_ethics` ignores the civilisation's ethics.
    bool is_butcherable(bool strict, bool skip_ethics) const;

    // Stack size times the dimension of one unit (150 for one bar).
    virtual int32_t get_total_amount() const { return 1; }

    // The kind's name for the item (mode 0 full with count, 1 plain singular, 2
    // plain plural), appended to out.
    virtual void get_display_name(std::string &out, uint8_t name_mode) const = 0;

    // The name every screen shows for the item (objects/item_names.cpp): out
    // is emptied first. A named artifact in mode 0 is its name alone; else
    // the article, then in mode 0 the display name framed by the marks of
    // quality, decoration, special records, wear, burning and (keepstead)
    // the forbidden and site-furnishing flags.
    void get_full_name(std::string &out, uint8_t name_mode, int32_t article_mode) const;
    // Appends "the " (mode 1) or, for a single item that is no artifact,
    // "a " (mode 0).
    virtual void add_article(std::string &out, int32_t article_mode) const;
    // Replaces `out` with a short noun for any such item.
    virtual void get_generic_noun(std::string &out) const;
    // The best quality of the item's improvements, and whether one of them
    // is a decoration; 0 and false for items without improvements.
    virtual int16_t get_improvement_quality() const { return 0; }
    virtual bool has_improvement_flag6() const { return false; }

    // Where the item is on the map, through whatever holds it: the container it
    // is in, the unit that carries it. x is -30000 when it is nowhere (out of
    // play, or held by something that no longer exists).
    void get_map_position(int16_t &x, int16_t &y, int16_t &z) const;
    // Whether the tile where the item is lies inside (designation bit 16
    // clear); also true at a known place off the loaded map, false for an
    // item that is nowhere.
    bool is_tile_bit16_clear() const;
    // The first liquid or powder the item holds; null for an item without
    // contents.
    itemst *find_flagged_content() const;

    // What the item is worth in a fight: the armour level of worn armour,
    // the block value of a shield, the parry value of weapons and tools.
    virtual int16_t get_armor_level() const { return 0; }
    virtual int32_t get_block_value() const { return 0; }
    virtual int32_t get_parry_value() const { return 0; }
    // Records the masterful things in a made item or meal that leaves play
    // for good, tells the player and lets their makers grieve
    // (objects/item_masterworks.cpp).
    void lose_masterworks() const;
    // ---- containers for creatures and goods (objects/item_containers.cpp) ----
    // Questions of a creature item, asked of cages and traps through the
    // creatures inside; a forbidden item answers no.
    bool is_pettable() const;
    bool is_milkable(bool require, bool check_kitchen) const;
    bool is_extract_fish() const;
    bool is_extract_vermin() const;
    // A bag holding sand; a barrel or tool holding lye.
    bool has_sand() const;
    bool has_lye() const;
    // Whether a unit inside the item is let out where the item is: not from
    // a cage, nor from anything a unit holds.
    bool releases_contained_units() const;
    // The item type of the container the item is packed in (-1 none) and the
    // entity material category a new one is made of.
    void get_container_kind(int16_t &container_type, int32_t &material_category) const;
    // Milk that can become cheese, in the item or what it holds.
    bool has_cheese_milk() const;
    // Whether the item (or, with `count_contents`, something it holds) can be
    // cooked; `no_liquids` leaves drinks and liquids out.
    bool is_cookable(bool count_contents, bool check_kitchen, bool no_liquids) const;
    // ---- contents (objects/item_contents_move.cpp) ----
    // The stack sizes of the items of the type (and material type, -1 any)
    // inside, looking into carried backpacks and quivers.
    int32_t count_contents_of_type(int16_t type, int16_t mat_type) const;
    // Takes out everything the item holds, onto the tile or into an actual
    // building; `recursive` empties what comes out too. Creatures come out
    // onto the tile; owned food taken out in the keepstead is nobody's.
    void move_contents_to(int16_t x, int16_t y, int16_t z, bool recursive, buildingst *building);
    // Empties the item onto the tile, each thing with its own contents;
    // liquids and powders stay inside.
    void spill_contents(int16_t x, int16_t y, int16_t z);
    // ---- what making it cost (objects/item_kill_melt.cpp) ----
    // Whether an animal had to die for the item or one of its parts (a meal
    // by its ingredients, a made item also by its decorations).
    bool uses_animal_kill_material() const;
    // Whether a plant had to die for it: wood, plant structure, fuel-made
    // glass and ash.
    bool uses_plant_kill_material() const;
    // ---- from the material (objects/item_material_props.cpp) ----
    // SOLID_DENSITY of the material; -71534568 when it does not decode.
    int32_t get_solid_density() const;
    // ABSORPTION: of the glaze of a glazed made item, 0 for creature- or
    // recipe-made kinds; -71534568 when the material does not decode.
    int32_t get_absorption() const;
    // A boulder of a material that keeps an edge above 9999.
    bool has_keen_material() const;
    // Whether blocks, anvils, boulders, wood and bars survive heat kind 1
    // (11000) or 2 (12000); any other kind is safe.
    bool is_temperature_safe(int32_t heat_kind) const;
    // Sharpens an edged kind from its material's MAX_EDGE by quality; a rock
    // only with `force`.
    void set_edge(int16_t quality, bool force);
    bool is_gem_material() const;
    bool material_has_reaction_class(const std::string &name) const;
    // ---- equipment fit (objects/item_equipment.cpp) ----
    // How much of a strike's contact area the item covers on a wearer of the
    // race and caste; at most the item's volume.
    virtual int32_t clamp_contact_area(int16_t race, int16_t caste, int32_t area) const;
    // Whether worn armour bends rather than breaks, and whether it does so
    // as woven goods.
    virtual bool has_structural_elasticity() const { return false; }
    virtual bool has_woven_elasticity() const { return false; }
    // The preference for equipping the item; higher is better.
    virtual int32_t get_equipment_score() const { return 0; }
    // Counts one more use of the item in a fight.
    virtual void add_use_count() {}
    // ---- value (objects/item_value.cpp) ----
    // The quality of a made item, 0 to 5; 0 for the others.
    virtual int16_t get_quality() const { return 0; }
    // Kinds without a quality ignore a new one.
    virtual void set_quality(int16_t quality) {}
    // After the quality is set: a made item or meal of quality 5 announces
    // the maker's masterpiece and records it in history
    // (objects/masterwork_records.cpp); other kinds and a null maker do nothing.
    virtual void announce_masterpiece(unitst *maker) {}
    // What a dye adds (tanned skins and thread) and what decorations add.
    virtual int32_t get_dye_value() const { return 0; }
    virtual int32_t get_decorations_value() const { return 0; }
    // What the item is worth to an entity (null: anyone): by kind and
    // material, quality, decorations, wear, special records and the stack.
    int32_t get_value(const historical_entityst *entity) const;
    // With what it holds; `zero_flag14` leaves out the item's own value when
    // it is site furnishing, `bins_alone` counts a bin without its goods.
    int32_t get_value_with_contents(const historical_entityst *entity, bool zero_flag14, bool bins_alone) const;
    virtual int32_t get_value_with_contents(const historical_entityst *entity) const
    {
        return get_value_with_contents(entity, false, false);
    }

    // Marks the item for melting, or takes the mark and its melt jobs away
    // when it has one.
    void toggle_melt_designation();
    // Takes a melting mark away; false when the item has none.
    bool cancel_melting();
    // Whether the item goes to the dump: marked, or refuse that the standing
    // orders send into chasms (objects/item_dump.cpp).
    bool is_to_be_dumped() const;
    // Flips the dump mark; an item then to be dumped loses its melt mark.
    void toggle_dump_designation();
    // Takes the item out of the world's kind and category lists (not out of
    // the list of every item).
    void remove_from_world_lists();
    // Puts the item into every list it qualifies for; `in_play` also into the
    // items of the local map.
    void add_to_world_lists(bool in_play);
    // Lays the item on the ground at the tile (recorded in its block when the
    // tile is on the map) unless the tile has it fall on or takes it; riders
    // come to rest with it and the artifacts it is or holds are recorded
    // there. False when it came to rest there.
    virtual bool move_to_ground(int16_t x, int16_t y, int16_t z);
    // Only the lying down: on the ground at the tile, in its block's list and
    // the queue of new ground items, without the tile's say, riders or
    // artifacts (the kinds that replace the whole placement use it).
    void lay_on_ground(int16_t x, int16_t y, int16_t z);
    // Takes the item off the ground: its block forgets it and the tile's item
    // bit goes when nothing else lies there.
    void leave_ground(bool leave_record, bool drop_climbers);
    // Takes the item out of the container that holds it.
    void remove_from_container();

    // ---- the kind-answered questions of the operation table
    // (objects/item_operations.cpp). Each answers by the item's kind; kinds
    // that do not name one give the listed base answer.
    bool is_actual_item() const;       // every concrete kind
    bool is_constructed_kind() const;  // the made kinds
    bool is_made_item() const;         // the made kinds
    bool is_not_artifact() const;      // a concrete item without the artifact mark
    bool is_critter() const;           // VERMIN, PET
    bool is_critter_for(const unitst *unit, int32_t a, int32_t b) const;
    bool is_garment() const;           // ARMOR, SHOES, HELM, GLOVES, PANTS
    // ARMOR, SHOES, HELM, GLOVES, PANTS, SHIELD of an armour level above 0.
    bool is_armor() const;
    bool is_cast_powder() const;       // POWDER_MISC
    bool is_glassable_material() const;  // ROUGH
    bool is_thread_material_cloth() const;  // CLOTH
    // Made kinds, but not a tool whose definition refuses default
    // improvements.
    bool is_thread_material_item() const;
    bool is_spike() const;  // a trap component or weapon made as a spike
    bool is_screw() const;  // a trap component made as a screw
    // Made kinds, SKIN_TANNED and THREAD that carry no dye.
    bool is_undyed() const;
    bool has_inverted_tile() const;  // TOOL: its definition's INVERTED_TILE
    bool has_attacks() const;        // WEAPON, SHIELD; TOOL with attacks
    bool has_improvements() const;
    bool has_improvement_kind(int32_t kind) const;
    // 161 for kinds without quality; made kinds the best of their own and
    // their improvements' quality.
    int16_t get_overall_quality() const;
    int32_t get_carry_units() const;        // 1; SIEGEAMMO 5
    int32_t get_ammo_weight_class() const;  // BOULDER 300, SIEGEAMMO 500, BALLISTAARROWHEAD 100, ROCK 1
    int32_t get_wield_factor(const unitst *unit) const;  // WEAPON, TOOL 10
    int16_t get_melee_skill() const;  // 104; WEAPON and TOOL their definition's
    int16_t get_range_skill() const;  // -1; WEAPON and TOOL their definition's
    int32_t get_block_chance() const;  // SHIELD: its definition's
    int32_t get_material_size() const;  // 1; worn, wielded and trap kinds their definition's
    bool has_ammo_token() const;        // WEAPON, TOOL shooting something
    void get_ammo_token(std::string &out) const;
    bool has_ammo_class(const std::string &ammo_class) const;  // AMMO, SIEGEAMMO
    int32_t get_up_face() const;  // TOOL; -1
    int32_t get_maker() const;    // made kinds' maker figure; -1
    void set_maker(int32_t figure_id);
    uint8_t get_handedness() const;  // GLOVES: bit 0 right, bit 1 left
    void set_handedness(uint8_t bits);
    uint8_t *get_handedness_flags();
    void set_seed_value_b(int16_t value);  // SEEDS
    // The seven material temperature points the item holds (60001 for a
    // kind that keeps none).
    uint16_t get_specific_heat() const;
    uint16_t get_ignite_point() const;
    uint16_t get_heatdam_point() const;
    uint16_t get_colddam_point() const;
    uint16_t get_boiling_point() const;
    uint16_t get_melting_point() const;
    uint16_t get_fixed_temp() const;
    // The stockpile link of a BIN, BARREL or TOOL, or null; whether it names
    // the stockpile; letting it go.
    stockpile_linkst *get_stockpile_link();
    bool is_linked_to_stockpile(int32_t stockpile_id);
    void clear_stockpile_link();

    // ---- heat, fire and wetting (objects/item_temperature.cpp) ----
    // The current temperature; 60001 for an item that keeps none.
    virtual uint16_t get_temperature() const { return 60001; }
    // Whether heat of level 0, 1 or 2 (11000, 12000, 50000) affects the item.
    virtual bool is_heat_affected(int32_t level) const;
    void extinguish() { flags &= ~ITEM_FLAG_BURNING; }
    // Puts the fire out and coats the item with the material.
    virtual void douse(int16_t mat_type, int32_t mat_index, int16_t mat_state, uint16_t temperature);
    virtual void set_temperature(uint16_t temperature, bool now, bool contents) {}
    // Sets the item burning when the temperature reaches its ignition point.
    virtual void try_ignite(uint16_t temperature) {}
    // The three steps the block temperature pass runs; each answers whether
    // it changed anything.
    virtual bool weather_contact() { return false; }
    virtual bool update_contaminant_temperatures(int16_t x, int16_t y, int16_t z) { return false; }
    virtual bool update_temperature_at_location(bool self, bool contents, bool full, int32_t rate) { return false; }
    // Takes the item out of play: its contents go too or are put on the
    // ground at the tile (x -30000: nowhere).
    virtual void remove_from_play(bool contents_too, int16_t x, int16_t y, int16_t z, bool announce) {}
    // The item lying at the tile reacts to it (objects/item_settling.cpp): a
    // loose liquid or powder becomes spatter, a tile that swallows items
    // takes it; true when the item is gone.
    bool settle_on_tile(int16_t x, int16_t y, int16_t z);
    // Takes the item out of its container and puts it on the ground at the
    // tile, its contents with it when `recurse`; at x -30000 it leaves play.
    virtual void place_on_ground(bool recurse, int16_t x, int16_t y, int16_t z, bool announce) {}
    // Changes the stack size by n, never below 0.
    virtual void add_stack_size(int32_t n) {}

    // ---- save records (objects/item_records.cpp) ----
    // The item's record: the common part (place, flags, age, id, both link
    // lists, the embark-tile words), then its kind's fields. Reading takes
    // the save version; false (with the stream failed) on a damaged record.
    virtual void write_file(compressed_filest &file) const;
    virtual bool read_file(compressed_filest &file, int32_t version);
    // After a load: the units this item names as owner or trade bringer list
    // its id again (objects/item_deep_queries.cpp); unresolved units are
    // skipped.
    void relink_unit_item_lists();

    // ---- walks over contents (objects/item_contents.cpp) ----
    // Whether a unit carries the item or a container it is in.
    bool is_carried_by_unit() const;
    // Whether the item, or something in it, is assigned to a zone that
    // exists.
    bool is_zone_assigned() const;
    // Whether an artifact is inside; with `include_units` also what the units
    // inside carry.
    bool contains_artifact(bool include_units) const;
    // Adds the ids of the artifacts inside, ascending, each once; with
    // `include_units` also those the units inside carry.
    void collect_artifacts(std::vector<int32_t> &artifact_item_ids, bool include_units) const;
    // The item and everything inside it, and the units inside.
    void collect_contents(std::vector<itemst *> &items, std::vector<unitst *> &units);
    // Marks the containers on the way up as holding an artifact and answers
    // where the artifact is: the carrying unit, or a map position.
    void get_location_for_artifacts(int16_t &x, int16_t &y, int16_t &z, unitst *&carrier);
    // Lets go of the artifacts inside whose record names another holder (any
    // holder for -1).
    void drop_foreign_artifacts(int32_t hfid);
    // The artifacts inside, at any depth, are recorded as lying at the tile.
    void move_artifacts_with(int16_t x, int16_t y, int16_t z);
    // The small-creature population that stands for the item (its first
    // escaped-pet link), or null.
    verminst *get_population() const;
    // Every activity zone that lists the item lets it go, with the item's
    // link to that zone.
    void unassign_from_zones();
    // The item's speed changed at once from `old_velocity` to `new_velocity`
    // at (x, y, z): a change of 65000 or more on some axis strikes its riders
    // with it; one of more than 55000 across the ground throws out what it
    // holds and who rides it, each flying on with the new speed and a spread
    // (objects/item_abrupt_stop.cpp).
    void handle_abrupt_stop(int16_t x, int16_t y, int16_t z, const int32_t old_velocity[3],
                            const int32_t new_velocity[3]);

    // ---- room (objects/item_capacity.cpp) ----
    // What a container of the item's type holds, in volume units; 0 for an
    // item that holds nothing.
    int32_t get_capacity() const;
    // The capacity less the volume of the items and the sizes of the units
    // inside.
    int32_t get_free_room() const;
    // The free room, less (with `with_job_items`) what the item's open
    // storage jobs are bringing it.
    int32_t get_free_capacity(bool with_job_items) const;
    // The volume the item takes up when stored: a box, bin or cabinet 3000
    // each, a bag 100, anything else its stack's volume.
    int32_t get_storage_volume() const;
    // Tools with the track-cart and heavy-hauling uses.
    virtual bool is_track_cart() const { return false; }
    virtual bool is_heavy_object_hauler() const { return false; }
    // Drinks and misc. liquids; with powders, the kinds that cannot lie loose.
    bool is_liquid() const;
    bool is_liquid_or_powder() const;
    // Whether ammunition passes a squad's ammunition filter: type, subtype,
    // material and material class; false for every other kind.
    bool matches_ammo_spec(const ammunition_specst &filter) const;

    // ---- dye colour (objects/item_improvement.cpp) ----
    // The item's main colour descriptor: the dye of its first dyed thread or
    // colouring (its own dye for a thread or tanned skin), else the first
    // colour of its material's pattern; -1 for none.
    int32_t get_dye_color() const;

    // ---- art images of statues and figurines (objects/item_art_image.cpp) ----
    // The image fields of an image-bearing kind; both null for the others.
    virtual void get_image_ref(int32_t *&image_id, int16_t *&image_subid)
    {
        image_id = nullptr;
        image_subid = nullptr;
    }
    // The entity and site a deferred image is to be composed for.
    virtual void set_image_origin(int32_t entity_id, int32_t site_id) {}
    virtual void get_image_origin(int32_t &entity_id, int32_t &site_id) const { entity_id = site_id = -1; }
    // The text of what the image shows, and a statue's two subject values;
    // null for kinds without them.
    virtual std::string *get_description() { return nullptr; }
    virtual int32_t *get_subject_ref_a() { return nullptr; }
    virtual int32_t *get_subject_ref_b() { return nullptr; }
    // Gives a statue or figurine its image when it is made: the one `wanted`
    // names (kind 3 an existing image) or a new one composed for the maker,
    // the entity and the site. Without one, in adventure mode or unless
    // `make_now`, only the entity and site are kept and the image waits until
    // it is first needed.
    void create_art_image(unitst *maker, const historical_entityst *entity, const world_sitest *site,
                          bool image_option, bool make_now, const art_image_specst *wanted);

    // ---- equipment lists and export bans (objects/item_equipment_lists.cpp) ----
    // Military equipment (flasks, weapons, armour, ammunition, backpacks,
    // quivers) joins the keepstead's second list of its type (starting and
    // heirloom items) or its first (made and carried items), unless it is in
    // the third or already in the other one.
    void note_equipment_item_b();
    void note_equipment_item_a();
    // Whether an export ban of the nobles names the item or something in it.
    bool is_export_banned() const;
    // Type, subtype and material (-1 anything, on either side); made items
    // also match through the materials of their improvements.
    bool matches_type_and_material(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index) const;

    // ---- storage (objects/item_stockpile_link.cpp, item_storage_job.cpp) ----
    // The stockpile link of a bin, barrel or tool; null for other kinds.
    const stockpile_linkst *get_stockpile_link_b() const;
    bool has_stockpile_link() const;
    // The container stops serving its stockpile.
    void remove_from_stockpile();
    // Decides where the item should be hauled and makes (or joins) the
    // hauling job: a dump, a squad's box, a seed bag, a barrel, a bin or a
    // stockpile. `urgent` lifts the job quotas; a given hauler must be able
    // to reach every destination.
    void assign_storage_job(storage_job_resultst &result, bool urgent, unitst *hauler);

    // ---- references (objects/item_refs.cpp) ----
    // Appends a new reference of the kind naming the id; false for a kind
    // that cannot be made.
    bool add_general_ref(int32_t type, int32_t id);
    // Removes and frees the newest reference of that kind naming that id (any
    // id for -1); true when one was removed.
    bool remove_general_ref(int32_t type, int32_t id);
    // Removes every reference of the kind; true when any was.
    bool remove_general_refs_of_kind(int32_t type);
    bool has_general_ref(int32_t type, int32_t id) const;
    bool has_general_ref_kind(int32_t type) const;
    // What the oldest reference of the kind resolves to; null without one.
    itemst *get_ref_item(int32_t type) const;
    unitst *get_ref_unit(int32_t type) const;
    buildingst *get_ref_building(int32_t type) const;
    historical_entityst *get_ref_entity(int32_t type) const;
    artifact_recordst *get_ref_artifact(int32_t type) const;
    // Strips the item's links and undoes their partners, keeping those the
    // mode keeps: 0 destruction (only the artifact link), 1 leaving play, 2
    // moving (also zone, cage and display assignments), 3 forbidding (only
    // activity links go), 4 leaving the map with the holder.
    void remove_all_refs(int32_t mode);
    // Leaves the world's list of every item and drops the links; the memory
    // goes later, with the world's pending deletions.
    void destroy();
    // Forbids the item to the keepstead (flag 19), with what it contains.
    void forbid();
    void forbid_recursive() { forbid(); }
    // Whether the item lies free, or in a bin that is itself free (not
    // claimed, held, out of play, building-bound, built in, encased,
    // forbidden, burning or kept in place); other containers are passed over.
    bool is_loose_or_in_bin() const;
    // Whether the item's map place (nowhere: x -30000) lies within the
    // rectangle, bounds included; z is not asked.
    bool is_in_rectangle(int32_t x1, int32_t x2, int32_t y1, int32_t y2) const;
    // The owner and trade lists of the units the item names, rebuilt after a
    // load (relink_unit_item_lists).
    void relink_owners() { relink_unit_item_lists(); }
    // A slab with an engraving or text; a made item with pages or writing
    // that hold a written work.
    bool has_written_content() const;
    // A made item with a covering improvement whose first flag is set.
    bool has_flagged_image_improvement() const;
    // A BAG holding a misc. powder.
    bool has_cast_powder() const;
    // A PLANT, not forbidden, of a plant whose definition has flag 4.
    bool is_plant_flag_e() const;

    // ---- owners and holders (objects/item_owners.cpp) ----
    // Gives the item to the unit; an owned item keeps its first owner.
    void set_owner(unitst &unit);
    // The unit brought the item to trade.
    void add_trade_bringer(unitst &unit);
    void remove_trade_bringers();
    // Claims the item, and what it holds (a bin's goods stay unclaimed with
    // `bins_alone`), for an entity; the creatures inside join the entity.
    void set_entity_claim(int32_t entity_id, bool bins_alone);
    // Takes every entity claim and offer away, from what it holds too; the
    // creatures inside return to the keepstead's civilisation.
    void clear_entity_claims(bool bins_alone);
    // A pet's owner is saddened by its loss.
    void notify_pet_owner_of_loss() const;
    // Whether the unit holds the item, in its hands or in something it holds.
    bool is_held_by_unit(const unitst &unit) const;
    // Whether nothing on the way out keeps the item where it is: no unit
    // holds it and no container is claimed, bound or out of play.
    bool is_free_of_holders() const;
    // The outermost item, unit or population that holds the item (the item
    // itself first with `start_with_self`).
    void get_outermost_holder(item_holderst &out, bool start_with_self) const;
    // Whether the target holds the item at some depth; `out` follows the walk.
    bool is_within(const item_holderst &target, item_holderst &out) const;
    // The item-specific improvements the item may still receive, with their
    // weights, and the weight of choosing one at all
    // (objects/item_improvement_options.cpp).
    void get_specific_improvement_options(std::vector<int16_t> &kinds, std::vector<int16_t> &weights,
                                          int16_t &choice_weight) const;

    // The item's character in text display.
    uint8_t get_display_char() const;
    // Sets the screen object's print colours to the item's on the background.
    void set_display_color(int8_t background) const;
    // The item's picture in graphics display; 0 when it has none.
    int32_t get_texture(uint32_t tick) const;
    // What graphics mode overlays for a container's contents: the container's
    // own colour and kind, the contents' category, colour and a picture
    // variant fixed by the contained item; 0 when the contents show nothing.
    uint64_t get_contents_graphic_key() const;
    // ---- map marks (objects/item_map_marks.cpp) ----
    // The picture and the designation mark (a texture slot, -1 none) the map
    // view draws for the item; no mark without a picture. `interface_mode`
    // is the main interface's mode, which decides whether hidden items are
    // marked.
    void get_map_textures(uint32_t tick, int32_t interface_mode, int32_t &texture, int32_t &mark) const;
    // Whether a unit holding the item (at any depth) is hidden from the
    // player.
    bool is_holder_hidden() const;
    // Whether the player's lists leave the item out: pending deletion, held
    // by a hidden unit, or on (or held on) an unrevealed tile.
    bool is_hidden_from_player() const;
    // ---- kind answers of decoration, dye, wear and fighting
    // (objects/item_operations.cpp, item_decoration.cpp, craft_quality.cpp,
    // item_colors.cpp, item_improvement.cpp, item_equipment.cpp) ----
    bool can_be_dyed() const;     // SKIN_TANNED, THREAD, CLOTH
    bool is_dyed() const;         // dyed thread or skin; made kinds with a dyed thread or a coloration
    bool is_clothing() const;     // ARMOR, SHOES, HELM, GLOVES, PANTS of armour level below 1
    bool is_weapon_like() const;  // WEAPON, TRAPCOMP, SIEGEAMMO
    // BOULDER: an inorganic ore whose metals include the inorganic `metal`.
    bool is_ore_of(int16_t metal) const;
    // WEAPON, TOOL: a creature of the size needs both hands for it.
    bool is_two_handed_for(int32_t size) const;
    // WEAPON, AMMO, TRAPCOMP, TOOL: the definition's attacks; null otherwise.
    const std::vector<std::unique_ptr<itemdef_attackst>> *get_attacks() const;
    int16_t get_maker_race() const;  // made kinds; -1
    void set_maker_race(int16_t race);
    // The layer a worn item takes (0 under, 1 over, 2 armour, 3 cover); 0
    // for what is not worn.
    int32_t get_armor_layer() const;
    // COIN: what the coins are worth to the entity; 0 for other kinds.
    int32_t get_coin_value_for(const historical_entityst *entity) const;
    // Body components: the part list of the creature the body was; null
    // for other kinds.
    const std::vector<caste_body_partst *> *get_body_plan() const;
    // Made kinds: sets the screen colours from the first improvement that
    // decides the colour (a glaze, a dyed thread or coloration) on the
    // background; false (nothing set) when none does.
    bool get_decoration_color(int8_t background) const;
    // Appends the item's dye colours: every improvement's, last first; a
    // dyed thread or skin its own.
    void get_dye_colors(std::vector<int16_t> &colors) const;
    // Whether a decoration of the material (from the job's first item when a
    // decoration job is given) may go on the item.
    bool can_decorate_with(const jobst *job, int16_t mat_type, int32_t mat_index) const;
    // Whether a sewn image may go on the item (a thread or leather material
    // without one already).
    bool accepts_sewn_image() const;
    // Made kinds: a new improvement of the kind in the material (the job's
    // first item's when a job is given), attached to the item; null for
    // other kinds or without a material.
    itemimprovementst *add_decoration(int32_t kind, const jobst *job, unitst *maker, int16_t mat_type,
                                      int32_t mat_index, int32_t shape, int16_t quality, int32_t skill_rating);
    // The quality a maker's work gives the item: the maker's effectiveness
    // roll in the skill through quality_from_roll; 0 without a maker or skill.
    int16_t roll_quality(unitst *maker, int16_t skill);
    // The quality a roll gives; made kinds first take the maker's skill as
    // their skill rating, add the maker's liking for the item and its
    // material, and keep the quality (with its edge).
    int16_t quality_from_roll(unitst *maker, int16_t skill, int32_t roll);
    // How well the item answers a uniform's piece: 0 no match, else a score
    // (exact: every criterion must hold); the skills matter to weapons.
    int32_t match_equipment_spec(const equipment_specst &wanted, bool exact, int16_t any_skill, int16_t melee_skill,
                                 int16_t ranged_skill) const;
};

// The world's item vectors are sorted by id. Inserting answers the new index,
// or -1 (and inserts nothing) when an item of that id is already there.
int32_t insert_item_sorted_by_id(itemst *item, std::vector<itemst *> &vector);
int32_t get_index_of_item_by_id(int32_t id, const std::vector<itemst *> &vector);
// Null for an empty vector, id -1 or an id not there.
itemst *find_item_by_id(const std::vector<itemst *> &vector, int32_t id);
// False when the item holds an item or a unit.
bool item_has_no_contents(const itemst &item);
// The volume of the whole stack: the unit volume times the stack size,
// shifted by the kind's volume shift (a positive volume never below 1).
int32_t get_item_stack_volume(const itemst &item);
// Adds to a weight pair (whole units, millionths) and carries or borrows so
// that the millionths end in 0 to 999,999.
void add_weight_amount(int32_t &whole, int32_t &millionths, int32_t add_whole, int32_t add_millionths);

// The current save version, which item records are written in.
inline constexpr int32_t ITEM_RECORD_VERSION = 3547;
// An item record with its type first; null (the stream failed) for a damaged
// one. The item is built in loading mode: no id until read, in no list.
void write_item_record(compressed_filest &file, const itemst &item);
itemst *read_item_record(compressed_filest &file, int32_t version);

// The value of an item of the type, subtype and material that need not
// exist: the kind's base times the material's value.
int32_t get_item_base_value(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index);
// Raises an amount by a quality (0 to 5): the improvement and dye rule, or
// the plainer one of meal ingredients.
int32_t raise_by_quality(int32_t amount, int16_t quality, bool ingredient);

// Destroys an item: its links stripped (unless it goes in bulk with its
// holder), out of the world lists, parked among the pending deletions.
void item_list_remove_and_destroy(itemst *item, bool leave_tile_record);
// The item (and what holds it or is in it) leaves the embark-tile record it
// came from: the record notes its number as gone; nothing for an item
// without one.
void remove_item_from_tile_record(itemst *item);
// The tile's say over an item arriving on it (objects/item_settling.cpp): a
// tile that swallows items takes it, open space lets it fall on; true when
// the item did not come to rest there. Where a creature could stand it stays.
bool tile_reaction_to_arriving_item(itemst &item, int16_t x, int16_t y, int16_t z);

// Destroys every item in play that is out of play or has no place on the
// loaded map (no position, outside the map, or in a block that does not
// exist).
void purge_items_off_map();

// The long description of an item for the item sheet, appended to `out`
// (objects/item_description.cpp): what it is and how well made, who made it,
// what it is sized for, a meal's ingredients, its colour, wear and what
// covers it. `show_history` lets images and coins tell their events; `plain`
// separates paragraphs with two blanks instead of the text box markup;
// bit value 2 of `link_flags` adds links to figure names.
void make_item_description(const itemst &item, std::string &out, bool show_history, bool plain = false,
                           int32_t unused = 0, int32_t link_flags = 0);

// The quality a skill roll gives: 0 below 23 up to 4 from 45; from 55 a
// masterpiece one time in three.
int16_t quality_from_roll_value(int32_t roll);

// Whether an item of that type and material means an animal was killed.
bool item_kind_implies_animal_kill(int16_t type, int16_t mat_type, int32_t mat_index);

// The texture slot of the designation mark an item with these flags carries
// (hidden only in keepstead mode and interface modes 20 and 21), -1 none.
int32_t item_designation_mark(uint32_t flags, int32_t interface_mode);

// The text-display character of an item of that type, subtype and material,
// with the item's flag word; '?' for a type without one.
uint8_t get_item_display_char(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index, uint32_t flags);
