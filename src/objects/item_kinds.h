#pragma once
// The 93 item kinds: the layers between item_actualst and the leaves (made
// items, body components, live small creatures, liquids and powders) and one
// leaf class per item type, named after the type's token, with the fields
// each kind adds, their defaults and the accessors they answer. Callers test
// `get_type()` and cast to the leaf after the test.
//
// Include this only where a kind's own fields are needed; most code works
// through objects/item.h.

#include <cstdint>
#include <string>
#include <vector>

#include "defs/item_types.h"
#include "history/name.h"
#include "objects/item_actual.h"

struct itemdefst;
struct history_figurest;
struct itemimprovementst;
struct unit_woundst;
struct jobst;
struct buildingst;
struct interaction_contextst;

// Whether a weapon or trap component is a spike: a spear, or a trap component
// so defined.
bool item_is_spike(const itemst &item);
// An instrument placed as a building.
bool item_is_building_instrument(const itemst &item);

// Tool uses the item code asks about, by their number.
enum : int16_t {
    ITEM_TOOL_USE_FOOD_STORAGE = 11,
    ITEM_TOOL_USE_TRACK_CART = 15,
    ITEM_TOOL_USE_HEAVY_OBJECT_HAULING = 16,
};

// A material pair of the kind's own.
#define DV_ITEM_MATERIAL(type_default, index_default)                         \
    int16_t mat_type = type_default;                                          \
    int32_t mat_index = index_default;                                        \
    int16_t get_mat_type() const override { return mat_type; }                \
    int32_t get_mat_index() const override { return mat_index; }              \
    void set_mat_type(int16_t value) override { mat_type = value; }           \
    void set_mat_index(int32_t value) override { mat_index = value; }

// ---- made items ----

// Material, maker and quality of a made item; never an item of its own.
struct item_craftedst : item_actualst {
    DV_ITEM_MATERIAL(-1, -1)
    int16_t maker_race = -1;
    int16_t quality = 0;  // 5 is a masterpiece
    int32_t skill_rating = 0;
    int32_t maker = -1;  // historical figure id
    int32_t masterpiece_event = -1;

    explicit item_craftedst(bool loading) : item_actualst(loading) {}

    int16_t get_quality() const override { return quality; }
    void set_quality(int16_t q) override { quality = q; }
    void announce_masterpiece(unitst *maker) override;
    // Organic made things wear with age, one tick of wear per 20 of age.
    bool add_age(int32_t ticks) override;
    // The common record and the crafted fields.
    void write_crafted(compressed_filest &file) const;
    bool read_crafted(compressed_filest &file, int32_t version);
    // Copies the crafted fields, then splits the stack.
    void split_stack_into(item_actualst &target, int32_t units, bool keep_place) override;
};

// A made item that can carry improvements.
struct item_constructedst : item_craftedst {
    std::vector<itemimprovementst *> improvements;  // owned

    explicit item_constructedst(bool loading) : item_craftedst(loading) {}
    ~item_constructedst() override;
    int32_t get_decorations_value() const override;
    int16_t get_improvement_quality() const override;
    bool has_improvement_flag6() const override;
    // The crafted record and the improvements, before each made kind's
    // fields.
    void write_constructed(compressed_filest &file) const;
    bool read_constructed(compressed_filest &file, int32_t version);

    // Copies every improvement, then the crafted fields and the stack.
    void split_stack_into(item_actualst &target, int32_t units, bool keep_place) override;
    // Appends a picture decoration of the image (objects/products/sewn_images.cpp):
    // sewn when its material is a plant, silk or yarn, else an art image; the
    // material comes from `material_item` when given. Nothing for material
    // type -1.
    void add_sewn_image(int32_t image_id, int16_t image_subid, int16_t mat_type, int32_t mat_index,
                        itemst *material_item, int16_t image_quality, int32_t image_skill, int32_t image_maker);
    // ---- improvements (objects/item_decoration.cpp) ----
    // The standard improvements of a new item: its edge, the cloth and
    // thread of a fibre material, a tool's shape and default improvements.
    void add_default_improvements(historical_entityst *entity) override;
    // The improvements inherited from the goods the item is made of (the
    // thread of cloth, the cloth of a garment, the dye of a leather skin);
    // the standard ones without a source.
    void add_improvements_from_source(itemst *source, historical_entityst *entity);
    // Whether a picture may be put on the item: a thread or leather material
    // without a sewn picture (or a leather art image) already.
    bool can_receive_image() const;
    // Replaces the improvements with clones of the other's.
    void copy_improvements_from(const itemst &other);
    // The base value of its type, subtype and material.
    int32_t get_base_value() const;
};

// The container link of bins, barrels and storage tools: the stockpile whose
// container lists hold the item, and one tile of it.
struct stockpile_linkst {
    int32_t stockpile_id = -1;
    int16_t stockpile_x = -30000, stockpile_y = -30000;
};

// The material queries of kinds that keep a race and caste instead.
#define DV_ITEM_CREATURE_ACCESSORS                                            \
    int16_t get_mat_type() const override { return race; }                    \
    int32_t get_mat_index() const override { return caste; }                  \
    void set_mat_type(int16_t value) override { race = value; }               \
    void set_mat_index(int32_t value) override { caste = (int16_t)value; }    \
    int16_t get_race() const override { return race; }                       \
    int16_t get_caste() const override { return caste; }

// The item's display name appended to `out` (objects/item_names.cpp): name
// mode 0 with the stack count, 1 singular, 2 plural.
void append_item_display_name(const itemst &item, std::string &out, uint8_t name_mode);

// The definitions of the item type's subtypes; null for a type without.
std::vector<itemdefst *> *kinds_subtype_list(int16_t type);

// The material of a creature's item form as its caste keeps it (the race's
// first caste for caste -1); 0 and 0 for an unknown race or caste.
void creature_item_form_material(int16_t race, int16_t caste, int16_t &mat_type, int32_t &mat_index);

// Creature kinds that stand for the whole small creature take the material
// of its item form.
#define DV_ITEM_CREATURE_FORM                                             \
    int16_t get_actual_mat_type() const override                          \
    {                                                                      \
        int16_t t;                                                         \
        int32_t i;                                                         \
        creature_item_form_material(race, caste, t, i);                    \
        return t;                                                          \
    }                                                                      \
    int32_t get_actual_mat_index() const override                         \
    {                                                                      \
        int16_t t;                                                         \
        int32_t i;                                                         \
        creature_item_form_material(race, caste, t, i);                    \
        return i;                                                          \
    }

// ---- intermediate natural layers ----

// The snapshot of a dead creature's body that corpses and their pieces keep:
// who it was and the state of its parts, layers, attributes and size. Plain
// values, copied whole.
struct item_body_snapshotst {
    int16_t race = -1;
    int32_t hist_figure_id = -1;
    int32_t unit_id = -1;
    int16_t caste = -1;
    int8_t sex = -1;
    int16_t normal_race = -1, normal_caste = -1;
    int32_t rot_timer = 0;
    bool custom_body = false;  // not the caste's own body plan
    int32_t body_ids[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t next_wound_id = 1;
    std::vector<int32_t> part_status;  // per body part; value 2: gone
    std::vector<int32_t> body_vector_2;
    std::vector<int32_t> modifier_percent;
    std::vector<int32_t> layer_status;  // per tissue layer; value 1: gone
    std::vector<int32_t> body_vector_5, body_vector_6, body_vector_7, body_vector_8;
    int32_t attribute_value[6] = {1000, 1000, 1000, 1000, 1000, 1000};
    int32_t attribute_loss[6] = {0, 0, 0, 0, 0, 0};
    // Size, area and length, each current then base.
    int32_t size_info[6] = {7000, 7000, 363, 363, 410, 410};
    std::vector<int32_t> part_size;
    std::vector<int32_t> body_vector_10;
    std::vector<int32_t> appearance_values;
    int32_t body_block[9] = {100, -1, -1, -1, -1, 0, 0, -1, -1};
    std::vector<int32_t> body_vector_12;
    std::vector<int16_t> body_vector_13;
    std::vector<int32_t> body_vector_14, body_vector_15, body_vector_16;
    int32_t body_value_a = 0;
    int32_t stored_energy = 0;
    int32_t orig_hist_figure_id = -1;
    int32_t body_value_b = -1, body_value_c = -1;
    // Derived from the body: what it is made of.
    uint32_t corpse_flags = 0;
    int32_t material_amount[19] = {};
    int16_t main_mat_type = -1;
    int32_t main_mat_index = -1;
    int16_t bone_mat_type = -1;
    int32_t bone_mat_index = -1;
};

// Bits of `item_body_snapshotst::corpse_flags`, set by the composition
// update: what the remains still hold.
enum : uint32_t {
    CORPSE_MIXED = 1u << 0,  // at least two materials, something counted
    CORPSE_PLANT = 1u << 1,
    CORPSE_SILK = 1u << 2,
    CORPSE_LEATHER = 1u << 3,
    CORPSE_BONE = 1u << 4,
    CORPSE_SHELL = 1u << 5,
    CORPSE_SOAP = 1u << 7,
    CORPSE_TOOTH = 1u << 8,
    CORPSE_HORN = 1u << 9,
    CORPSE_PEARL = 1u << 10,
    CORPSE_ROTTING_LEFT = 1u << 11,
    CORPSE_SKULL = 1u << 12,          // one part left, and it is a skull
    CORPSE_VASCULAR_LEFT = 1u << 13,  // a vascular soft layer remains
    CORPSE_STRANDS = 1u << 14,
    CORPSE_YARN = 1u << 15,
    CORPSE_PENDING_BODY_UPDATE = 1u << 16,  // its body state follows its unit at the next build
};

// The body of a dead creature (corpses and their pieces).
struct item_body_componentst : item_actualst, item_body_snapshotst {
    std::vector<unit_woundst *> wounds;  // owned

    explicit item_body_componentst(bool loading) : item_actualst(loading) {}
    ~item_body_componentst() override;

    DV_ITEM_CREATURE_ACCESSORS
    int32_t get_rot_timer() const override { return rot_timer; }
    void set_rot_timer(int32_t value) override { rot_timer = value; }
    void inc_rot_timer() override { ++rot_timer; }
    int16_t get_actual_mat_type() const override { return main_mat_type; }
    int32_t get_actual_mat_index() const override { return main_mat_index; }
    int32_t get_base_volume() const override { return size_info[0] / 20; }
    // A new empty wound with the body's next wound id, in its list.
    unit_woundst *add_wound();
    // ---- composition (objects/item_body_composition.cpp) ----
    // Takes the body of the unit as it is now (not its wounds); `recompute`
    // then works out what the body holds.
    void copy_from_unit(const unitst &unit, bool recompute);
    // Recomputes what the remains hold: corpse_flags, the amounts and the
    // main and lasting materials; clears the rotten mark when nothing rots.
    uint32_t update_composition() override;
    // The weight of the layers left (kept as it is for a body not of the
    // caste's plan).
    void calc_own_weight() override;
    // Takes up to `wanted` units of the layers the category mask selects;
    // with goods, each take becomes a glob in the building. True when nothing
    // usable is left (the caller destroys the remains).
    bool extract_material(jobst *job, buildingst *building, int32_t wanted, bool create_goods, int32_t &amount_out,
                          uint32_t mask);
    bool can_rot() const override { return (corpse_flags & CORPSE_ROTTING_LEFT) != 0; }
    bool vanishes_when_rotting() const override;
    // A rotten body's rotting layers rot away; true when nothing that lasts
    // is left (objects/item_rot.cpp).
    bool rot_away_tissues();
    bool is_bare_skull() const override { return (corpse_flags & (CORPSE_SKULL | CORPSE_MIXED)) == CORPSE_SKULL; }
    int32_t get_body_size() const { return size_info[0]; }
    // Who the body was: the figure and the unit, each null when gone.
    void get_creature_identity(int16_t &race_out, int16_t &caste_out, history_figurest *&figure, unitst *&unit) const;
    // The body's record after the common one.
    void write_body(compressed_filest &file) const;
    bool read_body(compressed_filest &file, int32_t version);
    // Copies the dead creature's identity, body and wounds.
    void copy_body_from(const item_body_componentst &source);
    // Moves `count` of the stack into `other` and gives it this body's
    // identity, state, wounds (copied) and composition.
    void copy_body_to(item_body_componentst &other, int32_t count, bool keep_place);
    // ---- rising (objects/item_body_raising.cpp) ----
    // The remains rise as an undead unit where they lie: the dead unit they
    // came from when it is still kept, else a new one, with the remains'
    // body; the effect (when given) then acts on it. Null for remains of no
    // known creature.
    unitst *animate(unitst *actor, interaction_effectst *effect, interaction_contextst *extra);
    // The dead creature comes back to life in this body: a figure's own unit
    // (made when it has none) with its death undone in the figure record.
    // Null, with nothing changed, for a figure that lives, a ghost, a figure
    // whose unit lives, or remains of no known creature.
    unitst *resurrect(interaction_effectst *effect, interaction_contextst *extra, bool record_event);
    unitst *animate_corpse(unitst *user, interaction_effectst *effect) override
    {
        return animate(user, effect, nullptr);
    }
    unitst *resurrect_corpse(interaction_effectst *effect) override { return resurrect(effect, nullptr, true); }
};

// A live small creature held as an item.
struct item_critterst : item_actualst {
    int16_t race = 0;
    int16_t caste = 0;
    int32_t milk_timer = 0;
    int32_t critter_timer = 0;
    namest name;

    explicit item_critterst(bool loading) : item_actualst(loading) {}

    DV_ITEM_CREATURE_ACCESSORS
    DV_ITEM_CREATURE_FORM
    int32_t get_critter_timer() const override { return critter_timer; }
    void set_critter_timer(int32_t value) override { critter_timer = value; }
    void inc_critter_timer() override { ++critter_timer; }
    namest *get_critter_name() override { return &name; }
    void write_critter(compressed_filest &file) const;
    bool read_critter(compressed_filest &file, int32_t version);
    // The full-grown body size of its caste; 1 for an unknown creature.
    int32_t get_base_volume() const override;
};

// Liquids and powders: a flag word, the amount per unit and a material.
struct item_liquipowderst : item_actualst {
    int32_t liquid_flags = 0;  // bit 0: held, not loose
    int32_t dimension = 150;
    DV_ITEM_MATERIAL(419, 0)

    explicit item_liquipowderst(bool loading) : item_actualst(loading) {}

    int32_t get_dimension() const override { return dimension; }
    void set_dimension(int32_t value) override { dimension = value; }
    int32_t get_total_dimension() const override { return dimension * stack_size; }
    bool consume_dimension(int32_t amount) override;
    bool is_loose() const override { return !(liquid_flags & 1); }
    int32_t get_base_volume() const override { return 60; }
    void write_liquipowder(compressed_filest &file) const;
    bool read_liquipowder(compressed_filest &file, int32_t version);
    // A large enough amount of water or magma pours into the tile instead of
    // lying there (the item is then gone: true).
    bool move_to_ground(int16_t x, int16_t y, int16_t z) override;
};
struct item_liquidst : item_liquipowderst {
    explicit item_liquidst(bool loading) : item_liquipowderst(loading) {}
    // A liquid freezes into a glob below its melting point and boils at its
    // boiling point.
    bool check_state_change() override;
};
struct item_powderst : item_liquipowderst {
    explicit item_powderst(bool loading) : item_liquipowderst(loading) {}
};

// The shared rule by which divisible kinds use up an amount: true when the
// item is used up.
bool consume_item_dimension(int32_t &stack_size, int32_t &dimension, int32_t amount);

// The value a dye block adds: a plant dye's material value raised by the
// dye's quality.
int32_t get_dye_block_value(const dye_blockst &dye);
// The value one improvement adds to a made item.
int32_t get_improvement_value(const itemimprovementst &improvement);

// ---- leaves ----

// What every leaf declares: its type, its name and how a part of its stack
// splits off.
#define DV_ITEM_LEAF(cls, TOKEN)                                                                 \
    explicit cls(bool loading);                                                                  \
    void write_file(compressed_filest &file) const override;                                     \
    bool read_file(compressed_filest &file, int32_t version) override;                           \
    int16_t get_type() const override { return ITEM_TYPE_##TOKEN; }                              \
    void get_display_name(std::string &out, uint8_t name_mode) const override;                  \
    itemst *split_off(int32_t count, bool keep_place) override;

#define DV_ITEM_VOLUME(n) \
    int32_t get_base_volume() const override { return n; }

#define DV_ITEM_ROT_TIMER                                                     \
    int32_t rot_timer = 0;                                                    \
    int32_t get_rot_timer() const override { return rot_timer; }              \
    void set_rot_timer(int32_t value) override { rot_timer = value; }         \
    void inc_rot_timer() override { ++rot_timer; }

// A race and caste where other kinds keep a material.
#define DV_ITEM_CREATURE     \
    int16_t race = 0;        \
    int16_t caste = 0;       \
    DV_ITEM_CREATURE_ACCESSORS

#define DV_ITEM_DIMENSION(default_dimension)                                                    \
    int32_t dimension = default_dimension;                                                      \
    int32_t get_dimension() const override { return dimension; }                                \
    void set_dimension(int32_t value) override { dimension = value; }                           \
    int32_t get_total_dimension() const override { return dimension * stack_size; }             \
    bool consume_dimension(int32_t amount) override { return consume_item_dimension(stack_size, dimension, amount); }

// The plant of a plant-made kind: its material index when the material is a
// plant's.
#define DV_ITEM_PLANT_INDEX \
    int32_t get_plant_index() const override { return mat_type >= 419 && mat_type <= 618 ? (int32_t)(uint16_t)mat_index : -1; }

struct item_barst : item_actualst {
    int16_t subtype = -1;
    DV_ITEM_MATERIAL(0, -1)
    DV_ITEM_DIMENSION(150)
    DV_ITEM_LEAF(item_barst, BAR)
    DV_ITEM_VOLUME(600)
    int16_t get_subtype() const override { return subtype; }
    void set_subtype(int16_t value) override { subtype = value; }
    bool is_buildmat() const override { return mat_type == 0; }
};

struct item_smallgemst : item_actualst {
    DV_ITEM_MATERIAL(0, 0)
    int32_t shape = -1;
    DV_ITEM_LEAF(item_smallgemst, SMALLGEM)
    DV_ITEM_VOLUME(20)
    int32_t get_shape() const override { return shape; }
    void set_shape(int32_t value) override { shape = value; }
    bool can_have_shape() const override { return true; }
};

#define DV_PLAIN_MATERIAL_KIND(cls, TOKEN, type_default, volume, buildmat) \
    struct cls : item_actualst {                                            \
        DV_ITEM_MATERIAL(type_default, 0)                                   \
        DV_ITEM_LEAF(cls, TOKEN)                                            \
        DV_ITEM_VOLUME(volume)                                              \
        bool is_buildmat() const override { return buildmat; }             \
    };
DV_PLAIN_MATERIAL_KIND(item_blocksst, BLOCKS, 0, 600, true)
DV_PLAIN_MATERIAL_KIND(item_roughst, ROUGH, 0, 250, false)
DV_PLAIN_MATERIAL_KIND(item_boulderst, BOULDER, 0, 10000, true)
DV_PLAIN_MATERIAL_KIND(item_woodst, WOOD, 419, 5000, true)
DV_PLAIN_MATERIAL_KIND(item_branchst, BRANCH, 419, 500, false)
#undef DV_PLAIN_MATERIAL_KIND

struct item_rockst : item_actualst {
    DV_ITEM_MATERIAL(0, 0)
    int32_t edge = 0;
    int32_t rock_flags = 0;
    DV_ITEM_LEAF(item_rockst, ROCK)
    DV_ITEM_VOLUME(200)
    int32_t get_edge() const override { return edge; }
};

struct item_ballistaarrowheadst : item_actualst {
    DV_ITEM_MATERIAL(0, -1)
    int32_t edge = 0;
    DV_ITEM_LEAF(item_ballistaarrowheadst, BALLISTAARROWHEAD)
    DV_ITEM_VOLUME(1000)
    int32_t get_edge() const override { return edge; }
};

struct item_seedsst : item_actualst {
    DV_ITEM_MATERIAL(419, 0)
    int32_t seed_value_a = 0;
    int32_t seed_value_b = 0;
    DV_ITEM_LEAF(item_seedsst, SEEDS)
    DV_ITEM_VOLUME(10)
    DV_ITEM_PLANT_INDEX
};

struct item_plantst : item_actualst {
    DV_ITEM_MATERIAL(419, 0)
    DV_ITEM_ROT_TIMER
    DV_ITEM_LEAF(item_plantst, PLANT)
    DV_ITEM_VOLUME(100)
    DV_ITEM_PLANT_INDEX
};

struct item_plant_growthst : item_actualst {
    int16_t subtype = 0;  // which growth of the plant
    int32_t growth_print = -1;
    DV_ITEM_MATERIAL(419, 0)
    DV_ITEM_ROT_TIMER
    DV_ITEM_LEAF(item_plant_growthst, PLANT_GROWTH)
    DV_ITEM_VOLUME(5)
    DV_ITEM_PLANT_INDEX
    int16_t get_subtype() const override { return subtype; }
    void set_subtype(int16_t value) override { subtype = value; }
    int32_t get_growth_print() const override { return growth_print; }
    void set_growth_print(int32_t value) override { growth_print = value; }
};

struct item_meatst : item_actualst {
    DV_ITEM_MATERIAL(19, 0)
    DV_ITEM_ROT_TIMER
    DV_ITEM_LEAF(item_meatst, MEAT)
    DV_ITEM_VOLUME(200)
};

struct item_cheesest : item_actualst {
    DV_ITEM_MATERIAL(19, 0)
    DV_ITEM_ROT_TIMER
    DV_ITEM_LEAF(item_cheesest, CHEESE)
    DV_ITEM_VOLUME(100)
};

#define DV_CREATURE_KIND(cls, TOKEN) \
    struct cls : item_actualst {       \
        DV_ITEM_CREATURE               \
        DV_ITEM_CREATURE_FORM          \
        DV_ITEM_ROT_TIMER              \
        DV_ITEM_LEAF(cls, TOKEN)       \
        DV_ITEM_VOLUME(200)            \
    };
DV_CREATURE_KIND(item_remainsst, REMAINS)
DV_CREATURE_KIND(item_fishst, FISH)
DV_CREATURE_KIND(item_fish_rawst, FISH_RAW)
#undef DV_CREATURE_KIND

struct item_verminst : item_critterst {
    DV_ITEM_LEAF(item_verminst, VERMIN)
    // A creature that can move on land is let loose at the tile as a small
    // creature of its own and the item goes; one that cannot lies there.
    bool move_to_ground(int16_t x, int16_t y, int16_t z) override;
};

struct item_petst : item_critterst {
    int32_t pet_owner = -1;  // unit id
    int32_t pet_extra = 0;
    DV_ITEM_LEAF(item_petst, PET)
    // A pet that can move on land roams the tile as a small creature that
    // stands for the item, which stays in play; one that cannot lies there.
    bool move_to_ground(int16_t x, int16_t y, int16_t z) override;
};

struct item_globst : item_actualst {
    DV_ITEM_MATERIAL(419, 0)
    DV_ITEM_ROT_TIMER
    int32_t glob_flags = 0;  // bit 0 held, 1 pressed, 2 paste
    DV_ITEM_DIMENSION(150)
    DV_ITEM_LEAF(item_globst, GLOB)
    DV_ITEM_VOLUME(60)
    void set_paste() override { glob_flags |= 4; }
    void set_pressed() override { glob_flags |= 2; }
    bool is_pressed() const override { return glob_flags & 2; }
    bool is_loose() const override { return !(glob_flags & 1); }
};

struct item_threadst : item_actualst {
    DV_ITEM_MATERIAL(419, 0)
    dye_blockst dye;
    int32_t dye_masterpiece_event = -1;
    bool thick_web = false;
    DV_ITEM_DIMENSION(15000)
    DV_ITEM_LEAF(item_threadst, THREAD)
    int32_t get_base_volume() const override { return (dimension + 499) / 500; }
    bool is_storable_good() const override { return !(flags & ITEM_FLAG_WEB); }
    int32_t get_dye_value() const override;
};

struct item_drinkst : item_liquidst {
    DV_ITEM_LEAF(item_drinkst, DRINK)
};

struct item_liquid_miscst : item_liquidst {
    int32_t liquid_flags2 = 0;  // bit 0: a paste
    DV_ITEM_LEAF(item_liquid_miscst, LIQUID_MISC)
    void set_paste() override { liquid_flags2 |= 1; }
};

struct item_powder_miscst : item_powderst {
    dye_color_recordst dye_colors;
    DV_ITEM_LEAF(item_powder_miscst, POWDER_MISC)
};

// One ingredient of prepared food.
struct item_food_ingredientst {
    int16_t ingredient_index = 0;
    int16_t item_type = 0;
    int16_t item_subtype = 0;
    int16_t mat_type = 0;
    int32_t mat_index = 0;
    int32_t maker = -1;  // the cook's historical figure
    int16_t quality = 0;
    int32_t skill_rating = 0;
    int32_t ingredient_extra = -1;
};

struct item_foodst : item_craftedst {
    itemdefst *food_def = nullptr;  // an itemdef_foodst
    int32_t food_value_a = -1;
    int16_t food_value_b = -1;
    std::vector<item_food_ingredientst *> ingredients;  // owned
    DV_ITEM_ROT_TIMER
    DV_ITEM_LEAF(item_foodst, FOOD)
    DV_ITEM_VOLUME(100)
    ~item_foodst() override;
    int32_t get_decorations_value() const override;
    void choose_random_subtype(int32_t entity_id) override;
    int16_t get_subtype() const override;
    void set_subtype(int16_t value) override;
};

// The creature that laid an egg and where a hatchling comes from.
struct item_egg_originst {
    int16_t a = -1, b = -1, c = -1;
    int32_t d = -1, e = -1, f = -1;
    int16_t g = -1;
};

struct item_eggst : item_actualst {
    DV_ITEM_CREATURE
    DV_ITEM_ROT_TIMER
    std::vector<int16_t> egg_mat_types;
    std::vector<int32_t> egg_mat_indices;
    int32_t egg_flags = 0;
    int32_t egg_value_a = 0;
    int32_t parent_values[4] = {-1, -1, -1, -1};
    // The layer's genes, a copy the egg owns (opaque bytes until genes are
    // read here); absent when none.
    std::vector<uint8_t> *genes_a = nullptr;
    int16_t caste_a = -1;
    int32_t figure_a = -1;
    std::vector<uint8_t> *genes_b = nullptr;
    int16_t caste_b = -1;
    int32_t figure_b = -1;
    int32_t egg_values[5] = {0, 0, 0, 0, 9};
    item_egg_originst hatchling_origin;
    int32_t mother_id = -1;
    int32_t egg_size = 1;
    DV_ITEM_LEAF(item_eggst, EGG)
    ~item_eggst() override;
    // The first of the egg's materials; without any, its creature's.
    int16_t get_actual_mat_type() const override;
    int32_t get_actual_mat_index() const override;
    int32_t get_base_volume() const override { return egg_size; }
    // A laid egg holds the egg materials its caste lists
    // (objects/item_decoration.cpp).
    void add_default_improvements(historical_entityst *entity) override;
};

struct item_corpsest : item_body_componentst {
    DV_ITEM_LEAF(item_corpsest, CORPSE)
};
struct item_corpsepiecest : item_body_componentst {
    DV_ITEM_LEAF(item_corpsepiecest, CORPSEPIECE)
};

// ---- made leaves ----

// The 39 made kinds with no field of their own.
#define DV_PLAIN_CONSTRUCTED_KIND(cls, TOKEN, volume) \
    struct cls : item_constructedst {                 \
        DV_ITEM_LEAF(cls, TOKEN)                      \
        DV_ITEM_VOLUME(volume)                        \
    };
DV_PLAIN_CONSTRUCTED_KIND(item_doorst, DOOR, 3000)
DV_PLAIN_CONSTRUCTED_KIND(item_floodgatest, FLOODGATE, 3000)
DV_PLAIN_CONSTRUCTED_KIND(item_bedst, BED, 3000)
DV_PLAIN_CONSTRUCTED_KIND(item_chairst, CHAIR, 3000)
DV_PLAIN_CONSTRUCTED_KIND(item_chainst, CHAIN, 500)
DV_PLAIN_CONSTRUCTED_KIND(item_flaskst, FLASK, 100)
DV_PLAIN_CONSTRUCTED_KIND(item_gobletst, GOBLET, 100)
DV_PLAIN_CONSTRUCTED_KIND(item_windowst, WINDOW, 2000)
DV_PLAIN_CONSTRUCTED_KIND(item_cagest, CAGE, 3000)
DV_PLAIN_CONSTRUCTED_KIND(item_bucketst, BUCKET, 300)
DV_PLAIN_CONSTRUCTED_KIND(item_animaltrapst, ANIMALTRAP, 300)
DV_PLAIN_CONSTRUCTED_KIND(item_tablest, TABLE, 3000)
DV_PLAIN_CONSTRUCTED_KIND(item_coffinst, COFFIN, 3000)
DV_PLAIN_CONSTRUCTED_KIND(item_armorstandst, ARMORSTAND, 1000)
DV_PLAIN_CONSTRUCTED_KIND(item_weaponrackst, WEAPONRACK, 1000)
DV_PLAIN_CONSTRUCTED_KIND(item_amuletst, AMULET, 50)
DV_PLAIN_CONSTRUCTED_KIND(item_scepterst, SCEPTER, 300)
DV_PLAIN_CONSTRUCTED_KIND(item_crownst, CROWN, 100)
DV_PLAIN_CONSTRUCTED_KIND(item_ringst, RING, 5)
DV_PLAIN_CONSTRUCTED_KIND(item_earringst, EARRING, 3)
DV_PLAIN_CONSTRUCTED_KIND(item_braceletst, BRACELET, 20)
DV_PLAIN_CONSTRUCTED_KIND(item_anvilst, ANVIL, 1000)
DV_PLAIN_CONSTRUCTED_KIND(item_backpackst, BACKPACK, 500)
DV_PLAIN_CONSTRUCTED_KIND(item_quiverst, QUIVER, 300)
DV_PLAIN_CONSTRUCTED_KIND(item_catapultpartsst, CATAPULTPARTS, 2000)
DV_PLAIN_CONSTRUCTED_KIND(item_ballistapartsst, BALLISTAPARTS, 2000)
DV_PLAIN_CONSTRUCTED_KIND(item_trappartsst, TRAPPARTS, 2000)
DV_PLAIN_CONSTRUCTED_KIND(item_pipe_sectionst, PIPE_SECTION, 3000)
DV_PLAIN_CONSTRUCTED_KIND(item_hatch_coverst, HATCH_COVER, 1000)
DV_PLAIN_CONSTRUCTED_KIND(item_gratest, GRATE, 1000)
DV_PLAIN_CONSTRUCTED_KIND(item_quernst, QUERN, 3000)
DV_PLAIN_CONSTRUCTED_KIND(item_millstonest, MILLSTONE, 3000)
DV_PLAIN_CONSTRUCTED_KIND(item_splintst, SPLINT, 200)
DV_PLAIN_CONSTRUCTED_KIND(item_crutchst, CRUTCH, 200)
DV_PLAIN_CONSTRUCTED_KIND(item_traction_benchst, TRACTION_BENCH, 3000)
DV_PLAIN_CONSTRUCTED_KIND(item_bolt_thrower_partsst, BOLT_THROWER_PARTS, 1000)
#undef DV_PLAIN_CONSTRUCTED_KIND

// Box, bag and cabinet hold goods by their storage volume.
struct item_boxst : item_constructedst {
    DV_ITEM_LEAF(item_boxst, BOX)
    DV_ITEM_VOLUME(2000)
};
struct item_bagst : item_constructedst {
    DV_ITEM_LEAF(item_bagst, BAG)
    DV_ITEM_VOLUME(100)
};
struct item_cabinetst : item_constructedst {
    DV_ITEM_LEAF(item_cabinetst, CABINET)
    DV_ITEM_VOLUME(3000)
};

// A subtype definition of the kind's own definition class (held as its base;
// callers cast after the type test). `subtype_list` is the world's list the
// kind picks from.
#define DV_ITEM_SUBTYPE_DEF                                    \
    itemdefst *subtype_def = nullptr;                          \
    int16_t get_subtype() const override;                      \
    void set_subtype(int16_t value) override;                  \
    void choose_random_subtype(int32_t entity_id) override;

#define DV_SUBTYPE_KIND(cls, TOKEN, volume) \
    struct cls : item_constructedst {       \
        DV_ITEM_SUBTYPE_DEF                 \
        DV_ITEM_LEAF(cls, TOKEN)            \
        DV_ITEM_VOLUME(volume)              \
    };
DV_SUBTYPE_KIND(item_instrumentst, INSTRUMENT, 400)
DV_SUBTYPE_KIND(item_toyst, TOY, 100)
#undef DV_SUBTYPE_KIND

// Worn armour: its volume comes from the definition and the maker's race.
#define DV_WORN_FIT                                                                      \
    int32_t get_base_volume() const override;                                            \
    int32_t clamp_contact_area(int16_t race, int16_t caste, int32_t area) const override; \
    bool has_structural_elasticity() const override;                                     \
    bool has_woven_elasticity() const override;                                          \
    int32_t get_equipment_score() const override;
#define DV_WEARABLE_KIND(cls, TOKEN)                     \
    struct cls : item_constructedst {                    \
        DV_ITEM_SUBTYPE_DEF                              \
        DV_ITEM_LEAF(cls, TOKEN)                         \
        int16_t get_armor_level() const override;        \
        DV_WORN_FIT                                      \
    };
DV_WEARABLE_KIND(item_armorst, ARMOR)
DV_WEARABLE_KIND(item_shoesst, SHOES)
DV_WEARABLE_KIND(item_helmst, HELM)
DV_WEARABLE_KIND(item_pantsst, PANTS)
DV_WEARABLE_KIND(item_shieldst, SHIELD)
#undef DV_WEARABLE_KIND

struct item_glovesst : item_constructedst {
    DV_ITEM_SUBTYPE_DEF
    uint8_t handedness = 0;  // bit 0 right, bit 1 left
    DV_ITEM_LEAF(item_glovesst, GLOVES)
    int16_t get_armor_level() const override;
    DV_WORN_FIT
};
#undef DV_WORN_FIT

// Weapons, ammunition and trap components: an edge, and the size of their
// definition as their volume.
#define DV_EDGED_KIND(cls, TOKEN)                                                                  \
    struct cls : item_constructedst {                                                               \
        DV_ITEM_SUBTYPE_DEF                                                                         \
        int32_t edge = 0;                                                                           \
        DV_ITEM_LEAF(cls, TOKEN)                                                                    \
        int32_t get_edge() const override { return edge; }                                         \
        int32_t get_base_volume() const override;                                                   \
        int32_t get_equipment_score() const override;                                               \
    };
DV_EDGED_KIND(item_weaponst, WEAPON)
DV_EDGED_KIND(item_ammost, AMMO)
DV_EDGED_KIND(item_trapcompst, TRAPCOMP)
#undef DV_EDGED_KIND

struct item_siegeammost : item_constructedst {
    DV_ITEM_SUBTYPE_DEF
    int32_t edge = 0;
    DV_ITEM_LEAF(item_siegeammost, SIEGEAMMO)
    DV_ITEM_VOLUME(3000)
    int32_t get_edge() const override { return edge; }
};

struct item_toolst : item_constructedst {
    DV_ITEM_SUBTYPE_DEF
    int32_t edge = 0;
    stockpile_linkst stockpile;
    int32_t vehicle_id = -1;
    int32_t shape = -1;
    int32_t up_face = -1;
    DV_ITEM_LEAF(item_toolst, TOOL)
    // A shaped tool lands with a face of its shape upward, rolled anew.
    bool move_to_ground(int16_t x, int16_t y, int16_t z) override;
    int32_t get_edge() const override { return edge; }
    int32_t get_vehicle_id() const override { return vehicle_id; }
    int32_t get_shape() const override { return shape; }
    void set_shape(int32_t value) override { shape = value; }
    int32_t get_base_volume() const override;
    bool is_storable_good() const override;
    // Whether the definition lists the tool use (0 to 25).
    bool has_tool_use(int16_t use) const;
    bool is_track_cart() const override { return has_tool_use(ITEM_TOOL_USE_TRACK_CART); }
    bool is_heavy_object_hauler() const override { return has_tool_use(ITEM_TOOL_USE_HEAVY_OBJECT_HAULING); }
    // A food-storage tool that does not soak up what it holds.
    bool is_food_storage() const override;
};

struct item_binst : item_constructedst {
    stockpile_linkst stockpile;
    DV_ITEM_LEAF(item_binst, BIN)
    DV_ITEM_VOLUME(1500)
};
struct item_barrelst : item_constructedst {
    stockpile_linkst stockpile;
    DV_ITEM_LEAF(item_barrelst, BARREL)
    DV_ITEM_VOLUME(2000)
    bool is_food_storage() const override;
};

struct item_gemst : item_constructedst {
    int32_t shape = -1;
    DV_ITEM_LEAF(item_gemst, GEM)
    DV_ITEM_VOLUME(5)
    int32_t get_shape() const override { return shape; }
    void set_shape(int32_t value) override { shape = value; }
    bool can_have_shape() const override { return true; }
};

struct item_clothst : item_constructedst {
    DV_ITEM_DIMENSION(10000)
    DV_ITEM_LEAF(item_clothst, CLOTH)
    int32_t get_base_volume() const override { return (dimension + 499) / 500; }
};

struct item_sheetst : item_constructedst {
    DV_ITEM_DIMENSION(10000)
    int32_t sheet_flags = 0;  // bit 0 paste, bit 1 pressed
    DV_ITEM_LEAF(item_sheetst, SHEET)
    int32_t get_base_volume() const override { return (dimension + 499) / 500; }
    void set_paste() override { sheet_flags |= 1; }
    void set_pressed() override { sheet_flags |= 2; }
    bool is_pressed() const override { return sheet_flags & 2; }
};

struct item_coinst : item_constructedst {
    int16_t coin_batch = -1;  // index into the world's coin batches
    // Joins the matching batch of the minting entity's civilisation, or
    // starts one (objects/coin_batch.cpp); nothing without an entity.
    void assign_coin_batch(historical_entityst *entity);
    DV_ITEM_LEAF(item_coinst, COIN)
    DV_ITEM_VOLUME(1)
    int32_t get_volume_shift() const override { return 4; }
};

struct item_totemst : item_constructedst {
    int16_t totem_race = -1, totem_caste = -1, totem_part = -1;
    DV_ITEM_LEAF(item_totemst, TOTEM)
    DV_ITEM_VOLUME(500)
};

// The art image a statue or figurine shows.
struct item_image_fieldsst {
    int32_t image_id = -1;
    int16_t image_subid = -1;
    int32_t image_entity = -1;
    int32_t image_site = -1;
    std::string description;
};

// The image operations of the kinds that bear one.
#define DV_ITEM_IMAGE_FIELDS                                                                    \
    item_image_fieldsst image;                                                                  \
    void get_image_ref(int32_t *&id, int16_t *&subid) override                                  \
    {                                                                                           \
        id = &image.image_id;                                                                   \
        subid = &image.image_subid;                                                             \
    }                                                                                           \
    void set_image_origin(int32_t entity_id, int32_t site_id) override                          \
    {                                                                                           \
        image.image_entity = entity_id;                                                         \
        image.image_site = site_id;                                                             \
    }                                                                                           \
    void get_image_origin(int32_t &entity_id, int32_t &site_id) const override                  \
    {                                                                                           \
        entity_id = image.image_entity;                                                         \
        site_id = image.image_site;                                                             \
    }                                                                                           \
    std::string *get_description() override { return &image.description; }

struct item_statuest : item_constructedst {
    DV_ITEM_IMAGE_FIELDS
    int32_t subject_a = -1, subject_b = -1;
    DV_ITEM_LEAF(item_statuest, STATUE)
    DV_ITEM_VOLUME(6000)
    int32_t *get_subject_ref_a() override { return &subject_a; }
    int32_t *get_subject_ref_b() override { return &subject_b; }
};
struct item_figurinest : item_constructedst {
    DV_ITEM_IMAGE_FIELDS
    DV_ITEM_LEAF(item_figurinest, FIGURINE)
    DV_ITEM_VOLUME(100)
};
#undef DV_ITEM_IMAGE_FIELDS

struct item_slabst : item_constructedst {
    std::string slab_text;
    int32_t slab_target = -1;
    int16_t engraving_type = -1;  // 0 memorial, 7 to 25 signs
    DV_ITEM_LEAF(item_slabst, SLAB)
    DV_ITEM_VOLUME(6000)
    int16_t get_engraving_type() const override { return engraving_type; }
};

struct item_bookst : item_constructedst {
    std::string title;
    DV_ITEM_LEAF(item_bookst, BOOK)
    DV_ITEM_VOLUME(100)
};

struct item_orthopedic_castst : item_constructedst {
    std::string cast_word_a, cast_word_b;
    DV_ITEM_LEAF(item_orthopedic_castst, ORTHOPEDIC_CAST)
    DV_ITEM_VOLUME(200)
};

#undef DV_ITEM_LEAF
#undef DV_ITEM_VOLUME
#undef DV_ITEM_MATERIAL
#undef DV_ITEM_ROT_TIMER
#undef DV_ITEM_CREATURE
#undef DV_ITEM_CREATURE_FORM
#undef DV_ITEM_CREATURE_ACCESSORS
#undef DV_ITEM_DIMENSION
#undef DV_ITEM_PLANT_INDEX
#undef DV_ITEM_SUBTYPE_DEF

// A new item of the type's class with the kind's defaults and the next item
// id (a figurine for a type outside 0 to 92); not listed or placed. Loading
// builds it without an id, for the record reader.
itemst *new_item_of_type(int16_t type, bool loading);
