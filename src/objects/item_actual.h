#pragma once
// item_actualst: the concrete layer under every item kind (stack, temperature,
// wear, contaminants, weight) with the operations that work on them; the dye
// records of dyed goods; and the tanned-skin kind built on them.

#include <cstdint>
#include <string>
#include <vector>

#include "objects/item.h"
#include "units/spatter.h"

struct item_history_block;
class compressed_filest;

inline constexpr uint16_t ITEM_START_TEMPERATURE = 10050;
// Wear ticks that make one wear level.
inline constexpr int32_t ITEM_WEAR_LEVEL_TICKS = 806400;

// One body part a strike reached, as the striking item's spatters see it:
// the part (-1 none) and how deep a layer was cut (positive: cut).
struct contaminant_strike_partst {
    int16_t body_part_id = -1;
    int32_t cut_depth = 0;
};

// A material on an item: blood, water, mud. One record per material, body
// part slot and spreading mode.
// The amount is 1 to 1000 while the record exists.
struct contaminantst : spatterst {
    int16_t body_part_id = -1;
    int16_t spread_flags = 0;  // bit 0: added by spreading
};

// The material's temperature points an item keeps once asked (item flag bit
// 28); 60001 each when the material does not decode. Derived, never saved.
struct item_temperature_pointsst {
    uint16_t spec_heat = 60001, ignite = 60001, heatdam = 60001, colddam = 60001;
    uint16_t boiling = 60001, melting = 60001, fixed = 60001;
};

// Moves a temperature and its remainder toward the target at the rate, with
// the specific heat (60001 none: counts as changed, moves nothing); false when
// the target is within 1.
bool heat_step(uint16_t &value, uint16_t &remainder, uint16_t target, uint16_t specific_heat, int32_t rate);
// Adds an amount of heat straight to a temperature and its remainder.
void heat_add(uint16_t &value, uint16_t &remainder, int32_t amount, uint16_t specific_heat);

// A special record of an item: each adds to its value and its name marks.
struct item_special_recordst {
    int32_t kind = 0;
    int32_t value = 0;
    int32_t flags = 0;
};

struct item_actualst : itemst {
    int32_t stack_size = 1;  // never below 0
    item_history_block *history_record = nullptr;  // owned, may be null
    std::vector<item_special_recordst *> *special_records = nullptr;  // owned, may be null
    uint16_t temperature = ITEM_START_TEMPERATURE;
    uint16_t temperature_fraction = 0;
    uint16_t wear = 0;        // 0 to 3
    int32_t wear_timer = 0;
    int32_t inherited_value = -1;
    int32_t temperature_stamp = -1;
    std::vector<contaminantst *> contaminants;  // owned
    // Whether the item has had a contaminant list: one emptied again is still
    // saved as an existing empty list.
    bool contaminant_list_made = false;
    // The cached total weight, whole units and millionths (valid while flag
    // bit 29 is set).
    int32_t weight = 0, weight_fraction = 0;
    item_temperature_pointsst temperature_points;

    // A new item takes the next item id; one being read from a save (loading)
    // gets its id from the file instead and leaves the counter alone.
    explicit item_actualst(bool loading);
    ~item_actualst() override;

    int32_t get_stack_size() const override { return stack_size; }
    void add_stack_size(int32_t n) override;
    void set_stack_size(int32_t n) override;
    int32_t get_total_weight() override;
    // The fight record, made on first use (objects/item_history.cpp): a
    // figure's death by the item, other kills grouped by creature, place and
    // undead state (generated night creatures of any race together), the
    // slayers credited, and the uses in attack and defence.
    void record_figure_kill(int32_t death_event, int32_t slayer);
    void record_creature_kill(int16_t race, int16_t caste, int32_t region, int32_t underground_region, int32_t site,
                              int16_t undead, int32_t slayer, int32_t count);
    void count_defensive_use();
    void count_attack_use();
    // Tenths of a bar that melting the stack gives back.
    int16_t get_melt_yield() const;
    // Whether the item counts among the keepstead's goods, free for its
    // people's use (objects/item_actual.cpp); always outside keepstead mode.
    bool is_usable_by_current_civ() const;
    // 2 held by a building the unit owns, 1 on the floor of one of its own
    // rooms, else 0 (objects/item_owners.cpp).
    int32_t get_room_claim(unitst &unit) const;
    // Appends the item sheet's kill text: notable kills, other kills by
    // creature and place, and the wielders (objects/item_kill_text.cpp);
    // nothing without a kill record. Bit value 2 of the flags adds links.
    void describe_kills(std::string &out, int32_t link_flags) const;
    // The item's own weight without its contents, into the weight pair.
    virtual void calc_own_weight();
    // Own weight plus what it holds; sets flag bit 29.
    void update_total_weight();
    uint16_t get_wear() const override { return wear; }
    void set_wear(uint16_t value) override
    {
        wear = value;
        wear_timer = 0;
    }
    int32_t get_inherited_value() const { return inherited_value; }
    // Moves `units` of this stack into the new item of the same kind and
    // gives it this item's history, special records, contaminants, wear and
    // temperature.
    virtual void split_stack_into(item_actualst &target, int32_t units, bool keep_place);
    // The common record every kind writes first.
    void write_file(compressed_filest &file) const override;
    bool read_file(compressed_filest &file, int32_t version) override;

    // ---- wear (objects/item_placement.cpp) ----
    // Adds wear ticks: true when a whole level is due (never for an artifact).
    bool add_wear_ticks(int32_t ticks);
    // Applies the wear levels due; true when the item wore out.
    bool apply_wear(bool announce, bool quiet);
    // Adds wear ticks and applies the levels they make; true when the item
    // wore out (then it is out of play).
    bool add_wear_and_check(int32_t ticks, bool announce, bool quiet);

    // ---- contaminants (objects/item_contaminants.cpp) ----
    void add_contaminant(int16_t mat_type, int32_t mat_index, int16_t mat_state, uint16_t temperature,
                         int32_t amount, int16_t body_part_id, int16_t spread_flags);
    // Takes the amount from the record at the index; a record at 0 or below
    // goes.
    void remove_contaminant_amount(int32_t index, int32_t amount);
    bool has_water_contaminant() const;
    // Takes the amount from the record of the material nearest the end.
    void reduce_contaminant_of_material(int16_t mat_type, int32_t mat_index, int32_t amount);
    // Two items touching share their spatters: a quarter and one of each
    // record goes over, then comes back the other way.
    void trade_contaminants_with_item(item_actualst &other);
    // Items meeting: the other item shares its spatters with this one.
    void exchange_contaminants_with_item(item_actualst &other);
    // A unit gripping the item: a quarter and one of each coating of the body
    // part comes onto the item, then the same of each of the item's records
    // goes onto the part.
    void exchange_contaminants_with_body_part(unitst &unit, int16_t body_part);
    // A strike with the item: each record gives (amount >> shift) + 1 to one
    // of the struck parts drawn at random, part of it into the blood when a
    // layer was cut and the material enters the blood; then the coatings of
    // `body_part` (not -1) give the same share to the item.
    void transfer_contaminants_on_strike(unitst &unit, const std::vector<contaminant_strike_partst> &struck,
                                         int32_t shift, int16_t body_part);
    void douse(int16_t mat_type, int32_t mat_index, int16_t mat_state, uint16_t temperature) override;

    // ---- temperature (objects/item_temperature.cpp) ----
    const item_temperature_pointsst &get_temperature_points();
    uint16_t get_temperature() const override { return temperature; }
    void reset_temperature_stamp() { temperature_stamp = -1; }
    // One heat step toward the target at the rate; false with a fixed
    // temperature or TEMPERATURE off.
    bool exchange_heat(uint16_t target, int32_t rate);
    void set_temperature(uint16_t value, bool now, bool contents) override;
    void set_temperature_from_tile_at(int16_t x, int16_t y, int16_t z, bool now, bool contents);
    // Sets it from the tile at the item's map place (10050 nowhere).
    void set_temperature_from_location(bool now, bool contents);
    // Reads the material's seven temperature points into the item once.
    void cache_material_temperatures() { get_temperature_points(); }
    item_history_block *get_history_record() const { return history_record; }
    std::vector<item_special_recordst *> *get_special_records() const { return special_records; }
    bool update_temperature(uint16_t ambient, bool self, bool contents, bool full, int32_t rate);
    bool update_temperature_at_location(bool self, bool contents, bool full, int32_t rate) override;
    bool update_contaminant_temperatures(int16_t x, int16_t y, int16_t z) override;
    bool weather_contact() override;
    void try_ignite(uint16_t value) override;
    bool check_temperature_effects();
    bool apply_temperature_damage();
    // Boils away, melts into a liquid or (liquids) freezes into a glob when
    // the temperature crosses the material's points; true when the item is
    // gone.
    virtual bool check_state_change();

    // ---- place (objects/item_placement.cpp) ----
    // Puts this item where the other is: on the same ground, in the same
    // container, out of play with it.
    void place_like(itemst &other);
    void remove_from_play(bool contents_too, int16_t x, int16_t y, int16_t z, bool announce) override;
    void place_on_ground(bool recurse, int16_t x, int16_t y, int16_t z, bool announce) override;
};

// The colour a dye gave: a colour descriptor that overrides the dye material's
// own colour (-1 none) and the dye materials of a mixture, pairwise.
struct dye_color_recordst {
    int32_t color = -1;
    std::vector<int32_t> dye_mat_types;
    std::vector<int32_t> dye_mat_indices;
    std::vector<uint8_t> extra_bytes;   // carried unchanged
    std::vector<int32_t> extra_values;  // carried unchanged
};

// The colour record's save form: the colour, then its four lists.
void write_dye_color_record(compressed_filest &file, const dye_color_recordst &record);
bool read_dye_color_record(compressed_filest &file, dye_color_recordst &record);

// Who dyed an item with what; dye_mat_type -1 means undyed.
struct dye_blockst {
    int16_t dye_mat_type = -1;
    int32_t dye_mat_index = -1;
    int32_t dyer = -1;  // historical figure id
    int16_t dye_quality = 0;
    int16_t dye_skill_rating = 0;
    int32_t dye_extra = 0;
    dye_color_recordst dye_colors;
};

// SKIN_TANNED: a tanned hide of a creature material.
struct item_skin_tannedst : item_actualst {
    int16_t mat_type = 19;
    int32_t mat_index = 0;
    int32_t reserved = 0;
    dye_blockst dye;
    int32_t dye_masterpiece_event = -1;

    explicit item_skin_tannedst(bool loading) : item_actualst(loading) {}

    int16_t get_type() const override;
    int16_t get_mat_type() const override { return mat_type; }
    int32_t get_mat_index() const override { return mat_index; }

    void get_display_name(std::string &out, uint8_t name_mode) const override;
    int32_t get_total_amount() const override { return stack_size; }
    int32_t get_base_volume() const override { return 500; }
    itemst *split_off(int32_t count, bool keep_place) override;
    int32_t get_dye_value() const override;
    void write_file(compressed_filest &file) const override;
    bool read_file(compressed_filest &file, int32_t version) override;
};

// The dye block's save form up to its colour record: material, dyer,
// quality, skill and the carried value.
void write_dye_block_head(compressed_filest &file, const dye_blockst &dye);
bool read_dye_block_head(compressed_filest &file, dye_blockst &dye);

// A new tanned skin with every field at its default and the next item id.
item_skin_tannedst* new_item_skin_tanned();
