#pragma once
// unitst: one creature in play on the local map. Declared so far: identity and
// place, the state flag words, the links by reference and the links the unit
// lists read (civilisation, figure, group, current job, souls, occupations),
// the curse words of the caste-flag tests, the report lists, the action queue,
// the state that the map view's status picture and the activity screens read,
// the unit's names and display colours, its slot in the unit store, what it
// carries and its body's capabilities, its path goal and the records of its
// health, groups and meetings; and the small operations on them.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "defs/creature_genes.h"
#include "history/name.h"
#include "units/physical_form.h"
#include "units/site_walker_state.h"
#include "units/tissue_styles.h"
#include "units/unit_attribute.h"
#include "units/unit_small_queries.h"
#include "units/unit_sub_records.h"
#include "world/map_pos.h"
#include "world/population_key.h"

class compressed_filest;
class general_refst;
struct activity_entryst;
class activity_eventst;
struct specific_refst;
struct buildingst;
struct army_controllerst;
struct body_contaminantst;
struct itemst;
struct histfig_knowledgest;
struct item_body_componentst;
struct caste_body_infost;
struct armyst;
struct historical_entityst;
struct identityst;
struct histfig_relationshipst;
struct dated_referencest;
struct incidentst;
struct relationship_resultst;
struct value_contextst;
struct figure_match_recordst;
struct incident_reportst;
struct history_figurest;
struct nemesis_recordst;
struct jobst;
struct layer_setst;
struct occupationst;
struct unit_actionst;
struct unit_behaviour_choicest;
struct room_storage_summaryst;
struct squad_storage_summaryst;
struct unit_situationst;
struct interaction_usage_contextst;
struct can_do_interactionst;
struct squad_orderst;
struct unit_dated_recordst;
struct unit_group_membershipst;
struct unit_health_recordst;
struct unit_inventory_itemst;
struct unit_item_use_tallyst;
struct job_cancel_reasonst;
struct unit_meeting_requestst;
struct unit_soulst;
struct unit_undead_infost;
struct unit_ghost_infost;
struct world_sitest;
struct unit_syndromest;
struct syndromest;
struct creature_interaction_effectst;
struct unit_woundst;
struct unit_wound_partst;
struct squad_orderst;
struct adventurest;
struct sparring_matchst;
struct play_areast;
struct squad_schedule_entryst;
struct attribute_modifier_blockst;
struct strike_infost;
struct thought_circumstancest;
struct caste_attackst;
struct caste_gaitst;
struct unit_situationst;
struct unit_behaviour_choicest;
struct equipment_slotst;
struct nearest_spot_searchst;
struct attack_optionst;
struct caravan_recordst;
struct fourteen_int_entryst;
struct map_layer_bufferst;
struct worldst;

// Bits of the flag word the graphics map draws a unit's sprite with.
inline constexpr uint16_t UNIT_SPRITE_UNDER_WATER = 1u << 0;
inline constexpr uint16_t UNIT_SPRITE_FLASH = 1u << 3;         // a flash in another colour
inline constexpr uint16_t UNIT_SPRITE_ANIMATED_DEAD = 1u << 4;
inline constexpr uint16_t UNIT_SPRITE_ADVENTURER = 1u << 6;
inline constexpr uint16_t UNIT_SPRITE_FLASH_WHITE = 1u << 7;   // a flash in bright white
inline constexpr uint16_t UNIT_SPRITE_BURNING = 1u << 8;
inline constexpr uint16_t UNIT_SPRITE_GHOST = 1u << 9;

// The unit's part in a keepstead parley: the parley's id and its marks.
inline constexpr uint8_t UNIT_PARLEY_RETURNING_TREASURE = 0x2;
struct unit_parley_entryst {
    int32_t parley_id = -1;
    uint8_t flags = 0;  // UNIT_PARLEY_* bits
};

// An entry of the unit's ranked list: two values and the rank the seasonal
// trim keeps the best of.
struct unit_ranked_entryst {
    int16_t first = -1, second = -1;
    int16_t rank = 0;
};

// What the unit owes or is owed by one trading partner; kept only while the
// amount is above 0.
struct unit_trade_balancest {
    int32_t partner_id = -1;
    int32_t amount = 0;
};

// A claim the unit holds on an item; bit 0 of `flags` marks it settled.
struct unit_item_claimst {
    itemst *item = nullptr;  // saved as its id
    int32_t flags = 0;
};

// A timed state of the unit by kind (kind 7 shows the migrant mark).
struct unit_status_counterst {
    int16_t kind = -1;
    int32_t value = 0;
};

// One side of a wrestling grip (units/combat/wrestling.h). A grip is two
// mirrored records, one in each unit's `holds`: each names the other unit
// (`target_id`), the parts and items are swapped between them, and `state`
// is equal on both. Kind 0 is the holder's side (flags 1: its own part is
// busy holding), 1 the held side.
struct unit_hold_entryst {
    int32_t hold_id = -1;  // the same on both records of one grip
    int32_t own_item_id = -1;  // the item by which the unit takes part, -1 none
    int32_t target_id = -1;    // the counterpart unit
    int32_t body_part = -1;    // the own part in the grip
    int32_t flags = 0;
    int16_t kind = -1;
    int32_t counterpart_part = -1;
    int32_t own_locked_part = -1;          // locked or choked by the other unit
    int32_t counterpart_locked_part = -1;  // locked or choked by this unit
    int32_t counterpart_item_id = -1;
    int16_t state = -1;   // wrestle_grip_state
    int8_t side = 0;      // +1 holder, -1 held
    int32_t wound_id = -1;  // the wound last made through the grip
};

// What the fighting code keeps of a unit between ticks, made on first use
// (units/combat/start_attack.cpp); saved when present.
// An item as the last blow that struck the unit left it on record: -1
// throughout for none.
struct unit_hit_itemst {
    int32_t id = -1;
    int16_t type = -1, subtype = -1;
    int16_t mat_type = -1;
    int32_t mat_index = -1;
};

struct unit_combat_statest {
    int32_t opponent_ticks = 0;   // ticks since `opponent` last changed
    uint32_t opponent_flags = 0;  // bit 0: a blow found the opponent helpless
    int32_t attack_seed = 0;      // 0..10000, drawn again after each attack
    // The weapon (or missile) and the launcher of the last wounding blow;
    // the attacker is relationship_ids[4].
    unit_hit_itemst last_hit_weapon, last_hit_launcher;
};

// The record the unit rests in or on (kind 4 a bed-like rest; bit 0 of the
// status byte set while it is not really resting there).
struct unit_linked_recordst {
    int32_t kind = -1;
    uint8_t status = 0;
};

// Bits of the four state flag words that code outside the unit reads.
enum : uint32_t {
    UNIT_FLAGS1_INACTIVE = 1u << 1,     // dead (with GONE and WAITING clear)
    UNIT_FLAGS1_IN_STRANGE_MOOD = 1u << 2,
    UNIT_FLAGS1_HAD_A_STRANGE_MOOD = 1u << 3,  // never cleared: one strange mood a life
    UNIT_FLAGS1_HOSTILE_ARRIVAL = 1u << 4,
    UNIT_FLAGS1_VISITING_GROUP_A = 1u << 6,
    UNIT_FLAGS1_VISITING_GROUP_B = 1u << 7,
    UNIT_FLAGS1_GONE = 1u << 8,
    UNIT_FLAGS1_RIDING = 1u << 9,       // paired with the unit of mount_link_id
    UNIT_FLAGS1_WAITING = 1u << 10,
    UNIT_FLAGS1_VISITING_GROUP_C = 1u << 11,
    UNIT_FLAGS1_PRONE = 1u << 15,       // lying down: shares a tile with a standing unit
    UNIT_FLAGS1_PROJECTILE = 1u << 16,
    UNIT_FLAGS1_INVADER_A = 1u << 17,
    UNIT_FLAGS1_HIDDEN = 1u << 18,      // sneaking or in ambush
    UNIT_FLAGS1_INVADER_B = 1u << 19,
    UNIT_FLAGS1_PLACED = 1u << 23,      // put on its tile directly, not walked there
    UNIT_FLAGS1_CAGED = 1u << 25,       // carried: its place is its holder's
    UNIT_FLAGS1_TAME = 1u << 26,
    UNIT_FLAGS1_CHAINED = 1u << 27,
    UNIT_FLAGS1_IMPORTANT = 1u << 31,   // a unit whose figure the world keeps
    UNIT_FLAGS2_QUIET_SETUP = 1u << 2,  // being set up: skill gains raise no emotions
    UNIT_FLAGS2_OWNS_BODY = 1u << 3,    // `body` belongs to the unit
    UNIT_FLAGS2_BODY_STATUS_CURRENT = 1u << 4,  // the derived part bits, motor and sensation
    UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT = 1u << 5,
    UNIT_FLAGS2_LEAVING = 1u << 8,
    UNIT_FLAGS2_RELEASE_TO_POOL = 1u << 9,
    UNIT_FLAGS2_LEFT_MAP = 1u << 10,    // transient mark of the departure pass
    UNIT_FLAGS2_GUTS_SPILLED = 1u << 14,  // a part's contents hang out: the unit leaves a trail
    UNIT_FLAGS2_DEPARTING = 1u << 15,
    UNIT_FLAGS2_EXCLUDED = 1u << 18,
    UNIT_FLAGS2_INSULATION_CURRENT = 1u << 21,    // from membership and friendliness
    UNIT_FLAGS2_RESIDENT = 1u << 19,
    UNIT_FLAGS2_LEFT_WORLD_LISTS = 1u << 20,
    UNIT_FLAGS2_UNINVITED = 1u << 22,
    UNIT_FLAGS2_VISITOR = 1u << 23,
    UNIT_FLAGS2_ADVENTURE_GROUPED = 1u << 31,
    UNIT_FLAGS3_PART_SIZES_CURRENT = 1u << 0,
    UNIT_FLAGS3_SIZE_MODIFIER_CURRENT = 1u << 1,
    UNIT_FLAGS3_WORN_CHANGED = 1u << 2,
    UNIT_FLAGS3_BODY_CACHES_STALE = 1u << 3,
    UNIT_FLAGS3_CRUTCH = 1u << 6,       // counts as one more working stance part
    UNIT_FLAGS3_INVENTORY_CHANGED = 1u << 7,
    UNIT_FLAGS3_WEIGHT_VALID = 1u << 7,  // the same bit: any change of what it carries clears it
    UNIT_FLAGS3_TEMPERATURE_SETTLED = 1u << 8,
    UNIT_FLAGS3_EQUIPMENT = 1u << 10,   // the creature's EQUIPMENT flag
    UNIT_FLAGS3_GHOST = 1u << 12,
    UNIT_FLAGS3_ADVENTURE_INVENTORY = 1u << 26,  // the inventory changed in adventure mode
    UNIT_FLAGS3_GUEST = 1u << 31,
    UNIT_FLAGS4_HOLDS_GOBLET = 1u << 0,
    UNIT_FLAGS4_TOOK_ARTIFACT = 1u << 5,
    UNIT_FLAGS4_STORES_ARTIFACTS = 1u << 6,  // puts the artifacts it carries away
    UNIT_FLAGS4_CARRIES_PET = 1u << 8,
    UNIT_FLAGS4_ITEM_GRANTS_ADDED = 1u << 15,  // an item with interaction grants came in
    UNIT_FLAGS4_INVENTORY_ADDED = 1u << 16,
    UNIT_FLAGS4_YOUNG_IN_TOW = 1u << 18,  // young follow the unit
    UNIT_FLAGS4_FRIENDLY_ARRIVAL = 1u << 7,
    UNIT_FLAGS4_REBUILD_TEXTURE = 1u << 9,   // the composed creature texture; the builder clears it
    UNIT_FLAGS4_APPEARANCE_CHANGED = 1u << 14,  // with bit 9 after a profession or inventory change
    UNIT_FLAGS4_SPECIALIZED = 1u << 10,
    UNIT_FLAGS4_AGITATED = 1u << 12,
};

// Bits of a body part's status word. Bits 2-10, 21 and 22 are derived from
// wounds and layer damage; the others are kept by the code that sets them.
enum : uint32_t {
    BODY_PART_STATUS_BURNING = 1u << 0,
    BODY_PART_STATUS_MISSING = 1u << 1,
    BODY_PART_STATUS_FUNCTION_LOST = 1u << 2,
    BODY_PART_STATUS_FUNCTION_IMPAIRED = 1u << 3,
    BODY_PART_STATUS_MOTION_LOST = 1u << 4,
    BODY_PART_STATUS_MOTION_IMPAIRED = 1u << 5,
    BODY_PART_STATUS_STRUCTURE_BROKEN = 1u << 6,
    BODY_PART_STATUS_STRUCTURE_DAMAGED = 1u << 7,
    BODY_PART_STATUS_WOUNDED = 1u << 8,
    BODY_PART_STATUS_MOTOR_NERVE_SEVERED = 1u << 9,
    BODY_PART_STATUS_SENSORY_NERVE_SEVERED = 1u << 10,
    BODY_PART_STATUS_SPILLED = 1u << 11,
    BODY_PART_STATUS_EXCLUDED_TARGET = 1u << 19,  // never chosen to be hit or grabbed
    BODY_PART_STATUS_GROUND_CONTACT = 1u << 20,   // touches the ground though not a stance part
    BODY_PART_STATUS_SEVERED = 1u << 21,
    BODY_PART_STATUS_LAYERS_BROKEN = 1u << 22,
    BODY_PART_STATUS_GELDED = 1u << 23,
    BODY_PART_STATUS_DERIVED = (0x1FFu << 2) | (1u << 21) | (1u << 22),
};

// Bit of `unitst::item_list_flags`: the periodic equipment update is to look
// over what the unit carries again.
inline constexpr uint32_t UNIT_EQUIPMENT_UPDATE_REQUEST = 1u;

// Mood kinds that the unit lists show as misery.
enum : int16_t {
    UNIT_MOOD_NONE = -1,
    UNIT_MOOD_MELANCHOLY = 5,
    UNIT_MOOD_INSANE = 6,
    UNIT_MOOD_BERSERK = 7,
    UNIT_MOOD_CATATONIC = 9,
};

// The world record of the wild population or resource group a unit comes from.
struct unit_group_linkst {
    int32_t id = -1;  // -1: the unit belongs to no group
    int16_t second = -1;
    int32_t third = -1;
};

// The unit's reports of one kind, by id, oldest first, with the date of the
// last one filed.
enum unit_report_kind : int16_t {
    UNIT_REPORT_COMBAT,
    UNIT_REPORT_SPARRING,
    UNIT_REPORT_HUNTING,
    UNIT_REPORT_KIND_COUNT
};
struct unit_report_listst {
    std::vector<int32_t> ids;
    int32_t last_year = -1;
    int32_t last_tick = -1;
};

// A noble's wish for an item or a material in one of its rooms.
struct unit_demandst {
    int16_t kind = 0;   // 0: an item for a room
    int16_t place = 0;  // 0 office, 1 bedroom, 2 dining hall, 3 tomb
    int16_t item_type = -1, item_subtype = -1, mat_type = -1;
    int32_t mat_index = -1;  // -1 any, as each of the above
    int32_t age = 0;      // ticks since it was made
    int32_t timeout = 0;  // the age at which it is forgotten
};

// A place a unit remembers, and whether it has gone there since.
// What a unit noted about another at a meeting with an official.
struct unit_meeting_notest {
    int32_t first = -1;    // always -1 as made
    int32_t unit_id = -1;  // the unit the note is about
    int32_t value = -1;    // the army controller's first type-data value
    uint32_t flags = 0;    // bit 0: settled
};

struct unit_remembered_placest {
    int32_t kind = 0;
    bool visited = false;
    int16_t x = -30000, y = -30000, z = -30000;
};

struct unitst {
    namest name;
    std::string custom_profession;
    int16_t profession = 102;  // STANDARD
    int16_t profession2 = 102;
    // The kinds of work the job assignment may hand the unit, one flag per
    // labor; derived from the work details (apply_work_details_to_unit).
    uint8_t labors[94] = {};
    int32_t race = -1;         // creature definition index
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } pos;
    // The unit's last two positions, the newer first, kept while its guts
    // hang out (flags2 bit 14): the map draws the trail and the adventurer
    // senses the blood there. Saved.
    map_posst remembered_pos[2];
    // Where the unit wants to be (its station), the kind of that wish (also
    // the radius it may stray from it) and the station kind.
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } target_pos;
    int32_t target_kind = 3;
    int16_t target_param = -1;
    uint32_t flags1 = 0, flags2 = 0, flags3 = 0, flags4 = 0;  // saved
    int16_t caste = -1;        // caste index within the race
    // The race and caste the unit was born as, kept through transformations.
    int32_t natural_race = -1;
    int16_t natural_caste = -1;
    int8_t sex = -1;
    int32_t id = -1;
    // Training of a tame animal: 1 to 6 the grades of "Trained", 7 "Tame",
    // anything else "Semi-Wild".
    int32_t training_level = 9;
    // The creatures this unit has tamed with no bond yet, ids ascending, and
    // beside each how often it tamed that one; a bond takes the entry out.
    std::vector<int32_t> tamed_animal_ids;
    std::vector<int32_t> tamed_animal_counts;
    int32_t civ_id = -1;         // civilisation entity
    // Appearance-modifier values of the whole body and, one per slot of the
    // caste's part modifiers, of its body parts; the part percentages scale
    // the values and may be fewer than the slots.
    std::vector<int32_t> body_modifiers;
    std::vector<int32_t> part_modifiers;
    std::vector<int32_t> part_modifier_percents;
    // The grooming of each styleable tissue unit, the appearance and colour
    // genes, and the chosen colour of each colour modifier of the caste; all
    // saved, and kept with the body forms and corpses.
    tissue_stylesst tissue_styles;
    unit_genesst genes;
    // The race and caste the genes were made for: a unit that changes form
    // keeps them only while both still match.
    int32_t gene_race = -1;
    int32_t gene_caste = -1;
    std::vector<int32_t> appearance_colors;
    // A display character that overrides every tile choice but the
    // adventure-mode rules; 0 none.
    uint8_t forced_glyph = 0;
    int32_t arrival_link_id = -1;
    int16_t preferred_grasp_part = -1;  // the hand that takes weapons by preference; saved
    unit_group_linkst group_link;
    std::vector<general_refst *> general_refs;  // owned; kind 11 names a cage the unit is in
    std::vector<specific_refst *> specific_refs;  // owned; direct links to units, jobs, items
    int16_t mood = -1;           // mood_type, -1 none
    int32_t incident_id = -1;    // the incident concerning the unit (its death)
    // The event collection (a battle, a duel) the unit's deeds join; -1 none.
    int32_t event_collection_id = -1;
    // The progress slot of the invasion's work table the unit used last, tried
    // first on its next dig or build; -1 none.
    int32_t dig_slot = -1;
    // Places the unit has been told of and may go to see; kind 0 is walked to.
    std::vector<unit_remembered_placest> remembered_places;
    int16_t mood_copy = -1;      // the strange mood the unit was last taken by, -1 never
    // The strange mood's work: its stage, its craft (-1 none), whether it has
    // claimed its workshop, the ticks it may still last (0: no deadline) and
    // the name waiting for its artifact.
    int16_t mood_stage = 0;
    int16_t mood_skill = -1;
    int16_t mood_claimed = 0;
    int32_t mood_timeout = 0;
    namest artifact_name;
    // The body items made from the unit; with corpse_owner_id set they are
    // listed in that unit's list instead.
    std::vector<int32_t> corpse_item_ids;
    int32_t corpse_owner_id = -1;
    // The noble's demands, and the ticks to its next look at demands and at mandates.
    std::vector<unit_demandst> demands;
    int32_t demand_countdown = 0, mandate_countdown = 0;
    uint32_t curse_added_traits = 0;    // caste-flag bits a curse adds ...
    uint32_t curse_removed_traits = 0;  // ... and removes
    uint32_t curse_added_traits2 = 0, curse_removed_traits2 = 0;  // the second pair; bit 0 read
    // The life properties (NO_AGING, MORTAL, STERILE: the life word) that the
    // unit's syndromes add and remove.
    uint32_t curse_added_life = 0, curse_removed_life = 0;
    // The year the unit dies of age; negative when it does not age.
    int32_t old_year = -1;
    int32_t old_time = -1;  // the tick of that year
    // When the unit was born, for the choice of the youngest heir; -1 unknown.
    int32_t birth_year = -1, birth_time = -1;
    int32_t hist_figure_id = -1;
    int32_t first_hist_figure_id = -1;  // the unit's first figure, kept through identity changes
    int32_t population_id = -1;         // the entity population it came from (its index)
    int32_t population_identity = -1;   // the identity value of the link it was made from
    int32_t cultural_identity = -1;     // the culture it was raised in
    int32_t schedule_id = -1;           // its daily schedule at its site (world.schedules), -1 none
    // The site a unit made for a site's inhabitants belongs to and what it
    // does there; owned, null for other units.
    std::unique_ptr<unit_site_membershipst> site_membership;
    std::unique_ptr<unit_site_occupationst> site_occupation;
    // The local population a wild unit was drawn from, and the ticks before
    // a wild unit without a site wanders off.
    population_keyst population_key;
    int32_t wild_timer = 0;
    // Why a creature without a civilisation came onto the map (-1 none) and
    // three marks of business it has here (-1 unset; the fourth also keeps
    // it from leaving or going after items); and the places of the item it
    // goes after, the first its goal.
    struct {
        int32_t id = -1;
        int16_t second = -1;
        int32_t third = -1, fourth = -1;
    } visit;
    std::vector<int16_t> item_route_x, item_route_y, item_route_z;
    // The visit the unit came with as one of a visiting party (-1 none); a
    // guest kept on by a new holder of the site comes on its own.
    int32_t visit_link = -1;  // saved
    // The unit this one keeps near (its id, -1 none) and the two distances
    // of the following.
    int32_t follow_unit = -1;
    int16_t follow_distance[2] = {0, 0};
    int32_t hist_figure_index_hint = -1;  // where the figure was last found; transient
    int32_t secondary_hist_figure_id = -1;
    // The history event (a figure disturbing a structure) whose disturbance
    // raised this unit; -1 none. Its actor is the unit's disturber. Saved.
    int32_t disturbed_by_event_id = -1;
    // The interactions whose effects the unit knows without a figure to
    // remember them: interaction ids and effect numbers in parallel.
    std::vector<int32_t> known_interaction_ids, known_interaction_effects;
    // The syndromes acting on the unit; owned.
    std::vector<unit_syndromest *> syndromes;  // sorted by syndrome_id
    // Every syndrome id the unit ever contracted, and how often (at most
    // 10000), in parallel.
    std::vector<int32_t> exposure_syndrome_ids;
    std::vector<int16_t> exposure_counts;
    // Present while the unit is an animated dead body.
    unit_undead_infost *undead_info = nullptr;
    // Present while the unit is a risen ghost (flags3 bit 12); owned; saved.
    unit_ghost_infost *ghost_info = nullptr;
    // One countdown per sound of the caste, in its order; 0: the sound may be
    // made. Empty until first needed; saved.
    std::vector<int32_t> sound_countdowns;
    // The places the unit knows (work places and where it wandered), three
    // parallel lists, newest last, at most 50; saved.
    struct {
        std::vector<int16_t> x, y, z;
    } known_places;
    int32_t arena_team = 0;      // 0 none
    unit_report_listst reports[UNIT_REPORT_KIND_COUNT];
    flagarrayst caste_flags;     // the unit's copy of its caste's flags
    std::vector<unit_soulst *> souls;  // owned, ascending soul id
    unit_soulst *current_soul = nullptr;  // the soul in use, one of `souls`
    std::vector<occupationst *> occupations;  // owned by the world's list
    // The body plan in use: inside the caste, or the unit's own when flags2
    // bit 3 is set.
    const caste_body_infost *body = nullptr;
    std::vector<uint32_t> body_part_status;  // per body part; bit 1 missing, 12-14 aids
    // Per group of like parts (a part's numbered group): bit d while instance
    // d is still there. Saved; empty until a part of several is cut.
    std::vector<uint32_t> part_instance_masks;
    int32_t part_link_index = -1;  // the part linked by status bit 20; -1 none
    // How each part reaches a thinking part for movement and for feeling: 0
    // cut off, 1 ordinary, 2 on a nerve path, 3 reaches one. Current while
    // flags2 bit 4 is set.
    std::vector<int8_t> body_part_motor, body_part_sensation;
    // Per tissue layer of the body (global layer number): bit 0 destroyed,
    // and three damage measures, 0 while whole. Saved.
    std::vector<int32_t> layer_status, layer_damage_a, layer_damage_b, layer_effect_damage;
    // Per global layer: the largest contact a layer was broken through with,
    // through which later smaller blows may pass. Saved; grown on demand, so
    // it may be shorter than the layer lists.
    std::vector<int32_t> layer_hole_area;
    // Per global layer whose tissue leaks: bit 0 emptied, bit 1 leaking; and
    // the ticks its leak has left, -1 none. Saved; grown on demand.
    std::vector<uint8_t> layer_leak_flags;
    std::vector<int32_t> layer_leak_countdown;
    // Per fluid-holding layer (indexed by the layer's fluid slot,
    // `nonsolid_slot`): how much of its fluid is left, 100 when full. Saved;
    // grown on demand, so a slot beyond the list is full.
    std::vector<int32_t> layer_fluid_amounts;
    int32_t get_layer_fluid_amount(int32_t slot) const;
    void set_layer_fluid_amount(int32_t slot, int32_t amount);
    // Where the contents of a burst part under pressure spill from and onto;
    // x -30000 while nothing has burst. Only the first burst sets them. Saved.
    map_posst spill_origin, spill_target;
    // The body-capability cache, current while flags2 bit 5 is set.
    std::vector<uint8_t> body_part_usable;   // per body part, 1 when the part works
    int16_t stance_part_count = 0, usable_stance_count = 0;
    int16_t grasp_part_count = 0, usable_grasp_count = 0;
    int16_t flight_part_count = 0, usable_flight_count = 0;
    // Part of the cache: a part that breeding needs is missing or ruined.
    bool reproductive_part_lost = false;
    std::vector<unit_woundst *> wounds;            // owned
    std::vector<unit_inventory_itemst *> inventory;  // owned, in the order taken
    // The four equipment sets and the item-id lists (sorted) that follow what
    // the unit carries of them.
    std::vector<int32_t> item_sets[4];
    int16_t item_set_index = 0;
    std::vector<int32_t> missing_set_items;  // of the current set, no longer carried
    std::vector<int32_t> extra_item_ids;     // carried, of no set
    std::vector<int32_t> pending_item_ids;   // claimed for the unit
    std::vector<int32_t> owned_item_ids;     // items it owns, in the order given
    // What the unit keeps as its own gear whatever the set (ascending ids);
    // saved.
    std::vector<int32_t> personal_item_ids;
    // The kept products of the unit's body once butchered; a unit named by
    // `body_items_unit_id` (-1 none) takes them instead.
    std::vector<int32_t> body_item_ids;
    int32_t body_items_unit_id = -1;
    std::vector<int32_t> traded_item_ids;    // items it brought to trade
    // Bit 0 (UNIT_EQUIPMENT_UPDATE_REQUEST): what the unit carries is to be
    // looked over again (an item was let go, its tool labors changed).
    uint32_t item_list_flags = 0;
    std::vector<unit_item_use_tallyst *> item_use_tally;  // owned, by item id
    unit_health_recordst *health_record = nullptr;  // owned; only while care is needed
    int32_t keepstead_group_id = -1;
    int32_t group_leader_id = -1;  // the unit whose group this one follows
    // The group fields after the group id: a summoned pet takes 2 in the
    // second, its summoner's in the third, and -1 in the key.
    int32_t keepstead_group_values[3] = {-1, -1, -1};
    int64_t keepstead_group_key = -1;
    unit_group_membershipst *group_membership = nullptr;  // owned
    std::vector<unit_meeting_requestst *> meeting_requests;  // owned
    std::vector<unit_meeting_notest> meeting_notes;  // from meetings with officials
    // The entity and the position responsibility its current request goes to
    // (-1 none); the behaviour choice fills them with `request_office`.
    int32_t request_entity_id = -1;
    int16_t request_responsibility = -1;
    // Whether another living citizen holds such a position to receive the
    // unit (objects/meeting_request_office.cpp).
    bool request_has_receiver() const;
    // The zones the unit owns (or shares with its spouse); not owned, a
    // zone leaves every unit's list when it is destroyed.
    std::vector<buildingst *> owned_buildings;
    // The buildings (traps) the adventurer knows of, ascending ids.
    std::vector<int32_t> known_building_ids;
    // Nine related unit ids by slot: 1 spouse, 2 mother, 3 father ...
    int32_t relationship_ids[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    // The rider and mount pairing (flags1 bit 9): role 0 passes its path goal on.
    int32_t mount_link_id = -1;
    int16_t mount_link_role = -1;
    // An equipment unit's facing, 0 to 3: the units tied to it stand turned
    // with it.
    int8_t facing_quarter = 0;
    unit_dated_recordst *dated_record = nullptr;  // owned
    // The slot of the unit store that holds the unit; none for a unit made
    // outside it.
    uint64_t pool_slot = UINT64_MAX;
    // The unit's place in world.active_unit_index, -1 when not indexed;
    // derived, not saved.
    int32_t active_index_place = -1;
    int32_t pair_cache_slot = -1;  // 0..499 in the world's pair table, -1 none
    // The army controller that steers the unit, -1 / null for none.
    int32_t army_controller_id = -1;
    army_controllerst *army_controller = nullptr;
    // The controller's order as the unit keeps it; null while it has none.
    // Saved.
    std::unique_ptr<unit_army_travelst> army_travel;
    // Drops the record above; nothing when there is none.
    void free_army_travel_record();

    flagarrayst flags;  // the unit flag array, read by number

    int32_t next_wound_id = 1;  // saved
    // The wound that gathers the necrosis of decay (units/syndromes/
    // body_decay.cpp); -1 none. Saved; when its wound is gone a body that
    // decays again starts a new decay wound.
    int32_t decay_wound_id = -1;
    // Bit 0: what the lists and sheets show of the unit is out of date (a
    // counter they show ran out, it loosed a shot). Transient: a load shows
    // everything afresh.
    uint32_t refresh_flags = 0;
    // A new empty wound with the next id, appended to `wounds` and marked
    // for the status tick (units/combat/wound_record.cpp).
    unit_woundst *add_wound();
    // Rebuilds the per-layer cut, strain and bruise totals from the wounds and
    // marks the body state for the status tick (units/syndromes/effect_healing.cpp).
    void recount_layer_damage();
    // STRENGTH, AGILITY, TOUGHNESS, ENDURANCE, RECUPERATION, DISEASE_RESISTANCE.
    unit_attribute physical_attrs[6];
    // Caps on mental attributes, two parallel lists: the attribute each
    // names and its cap (-30000 none); held down once a day
    // (units/status/unit_growth.cpp). Saved.
    std::vector<int32_t> attribute_cap_ids;
    std::vector<int32_t> attribute_caps;
    int32_t size_base = 0;  // the size the growth curve gives
    // The weight of the body and what it carries, whole units and
    // millionths; derived, current while flags3 bit 7 is set.
    int32_t weight = 0, weight_fraction = 0;
    // From the unit's wound and syndrome effects: a percentage of the move
    // delay (at most 10000) and an addend.
    int32_t effect_speed_add = 0, effect_speed_percent = 100;
    // Likewise for every skill roll: a percentage (at most 10000).
    int32_t effect_skill_roll_percent = 100;
    // The rest of the effect state, rebuilt from the wounds' effect blocks
    // by apply_wound_effects (units/status/wound_effects.cpp): the senses
    // they give, a name, symbol and flashing symbol shown instead of the
    // unit's own, the look of the whole body (the parts' look is
    // part_modifier_percents), attribute changes, erratic behaviour (0 to
    // 100) and the race and caste the body should have.
    uint32_t effect_sense_flags = 0;
    bool effect_has_name = false;
    std::string effect_name, effect_name_plural, effect_name_adjective;
    uint8_t effect_symbol[4] = {0, 4, 0, 0};  // symbol (0 none), foreground, background, brightness
    uint8_t effect_flash[4] = {0, 4, 0, 0};
    int32_t effect_flash_period = 0, effect_flash_time = 0;
    std::vector<int32_t> effect_appearance_percent;
    attribute_modifier_blockst *effect_attribute_change = nullptr;  // owned; reset, never freed, by a rebuild
    int32_t intoxication = 0;
    int32_t shown_race = -1;
    int16_t shown_caste = -1;
    // The powers the effect blocks grant (an entry stays when no block grants
    // it any more, with the stamp of its last grant) and the caste's own
    // usable interactions, each with its wait.
    unit_interaction_setst caste_interactions;
    // Set to 10 by a completed climb, back to 0 by ordinary moves and
    // mounting; a fresh climber's rolls suffer while it is up.
    int32_t climb_counter = 0;
    // The liquid at the unit's tile as the hazard pass saw it: kind 0 water or
    // 0x200000 magma, depth 0 to 7.
    int32_t tile_liquid_kind = 0;
    int16_t tile_liquid_depth = 0;
    // Where the unit holds on while climbing, and the item it holds on to.
    struct {
        struct {
            int16_t x = -30000, y = -30000, z = -30000;
        } pos;
        int32_t item_id = -1;
    } climb_hold;
    int32_t gait_buildup = 0;   // progress of the gait; non-zero while a step is under way
    int32_t move_cooldown = 0;  // ticks until the unit may move again
    // The step under way: bit 0 north, 1 south, 2 east, 3 west, 4 up, 5 down.
    uint8_t step_direction = 0;
    // Steps run on in one heading; with a heading it lets a jump reach further.
    int32_t momentum = 0;
    int32_t vehicle_item_id = -1;  // with flags3 bit 19 or 20
    int8_t body_dependent_cache = -1;  // the action code's answer; 2 depends on the body
    // Path upkeep: ticks before the next search, and the next wait after a
    // failure (1..100, back to 1 on success).
    int32_t path_retry_delay = 0;
    int32_t path_fail_backoff = 1;

    int16_t winded = 0, stunned = 0, unconscious = 0;
    int16_t webbed = 0;      // 10 and more: stuck
    int16_t soldier_mood = -1;  // -1 none, 0 martial trance, 1 enraged, 2 tantrum, 3 depression, 4 oblivious
    // While a breakdown state runs, the ticks it has left (the countdown ends it
    // at 1); after, its cool-down.
    int16_t soldier_mood_timer = 0;
    int32_t nausea = 0, dizziness = 0;
    int32_t paralysis = 0, fever = 0;  // 100 and more: fully paralysed
    int32_t numbness = 0;              // 100 and more: fully numb
    int32_t hunger_timer = 0, thirst_timer = 0, sleepiness_timer = 0;
    int32_t pain = 0;        // 100 and more hampers every skill
    int32_t exhaustion = 0;  // 2000, 4000 and 6000: ever more tired
    int32_t blood_max = 0, blood = 0;
    // What the body's open and rotting wounds feed; 300 or more drains blood.
    int32_t infection_level = 0;
    // Consecutive ticks with `winded` above 0, and the death cause a unit
    // killed in flight keeps until it lands (-1 none). The stomach: what it
    // holds, the digestible part of that, and the wait before a nauseous unit
    // vomits again; the body's fat, 0..999999.
    int16_t breathless_ticks = 0;
    int16_t pending_death_cause = -1;
    int32_t stomach_content = 0, stomach_food = 0, vomit_timeout = 0;
    int32_t stored_fat = 0;
    std::vector<unit_status_counterst *> status_counters;  // owned
    std::vector<unit_hold_entryst> holds;
    // Ids of the activities the unit is entered in: the first list, then the
    // ones it takes part in (`activities`), then three more.
    std::vector<int32_t> activity_ids_b, activity_ids_c;
    std::vector<int32_t> activities;  // ids of the activities the unit takes part in
    // The unit's research aims, read by its library outings and by the
    // pressing-activity test; saved at the end of the unit record.
    std::vector<unit_research_goalst> research_goals;
    std::vector<int32_t> activity_ids_d, activity_ids_e;
    // Conflicts the unit saw and chose to keep out of, ascending; judged once.
    // Not yet in the saved record.
    std::vector<int32_t> ignored_conflicts;

    jobst *current_job = nullptr;
    const unit_linked_recordst *linked_record = nullptr;
    // Two optional links that, while set, keep the unit from showing that it
    // is heading somewhere far (what carries it, what it leads).
    const void *carrier_link = nullptr;
    const void *led_link = nullptr;
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } stored_pos;  // where the unit set out from
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } path_goal;                // the destination of the current path
    int16_t path_goal_kind = -1;  // why the unit walks there
    // The orders given to the unit, and when the last one was given; saved.
    std::vector<unit_commandst> commands;
    int32_t last_command_year = 0, last_command_season_count = 0;
    // The building the current behaviour is about (one to topple, a depot to
    // unload at); cleared when that building leaves play. Saved as its id.
    buildingst *target_building = nullptr;
    // The forms the body had under each caste it took, by global caste
    // number (units/unit_body_forms.cpp); saved.
    std::vector<std::unique_ptr<physical_form_recordst>> body_forms;
    // Keeps the present physical attributes and look in the record, keyed by
    // the caste's global number; nothing without a valid race and caste.
    void save_body_form(physical_form_recordst &record) const;
    // The form of the present caste, found or newly appended, saved again.
    void keep_current_body_form();
    // The unit takes the body a corpse kept: identity, body lists, wounds
    // (which leave the corpse), look, attributes, size, stored energy and
    // temperatures. Remains of no known creature leave the unit without a
    // body definition.
    void take_body_from_corpse(item_body_componentst &corpse);
    std::vector<int16_t> path_x, path_y, path_z;  // the steps of the path
    int16_t watch_x = -30000;  // the position the unit watches, -30000 none
    int32_t watch_target_id = -1;
    int32_t identity_id = -1;  // the identity the unit acts under, -1 none
    // The layer set its sprite is composed from; not saved.
    const layer_setst *graphics_set = nullptr;
    // Its layered picture; made by the first composition, not saved.
    std::unique_ptr<unit_layered_graphicst> layered_graphic;

    // The queued actions in creation order, owned; records are never removed
    // while the unit exists, a finished one is only marked free (kind -1).
    std::vector<unit_actionst *> actions;
    int32_t next_action_id = 0;  // only grows

    unitst() = default;
    ~unitst();

    // The saved form (units/unit_file.cpp). `full` adds the known facts, the
    // action queue and the combat tallies (the world save); the chunk files
    // of units out of play leave them out, and the reader must be given the
    // flag the writer had. Reading needs every unit, item and job of the
    // file to exist with its id already; false when the stream failed.
    void write_file(compressed_filest &file, bool full) const;
    bool read_file(compressed_filest &file, int32_t version, bool full);
    unitst(const unitst &) = delete;
    unitst &operator=(const unitst &) = delete;

    // The first free action record (kind -1), or a new one appended; either way
    // it takes the next action id. Its data is not cleared: the caller sets the
    // kind and every field the kind uses.
    unit_actionst *new_action();
    // Raises the timer of the unit's first regain-footing action (kind 8) to n,
    // or queues a new one with timer n when it has none.
    void ensure_regain_footing(int32_t n);

    // The label form of the unit's name for lists and sheets: words capitalised,
    // no article.
    void get_name_for_label(std::string &out, bool use_custom_profession) const;

    // Badly hurt and hurt, never both; neither while bit 12 of flags2 is set.
    void check_hurt(bool &badly_hurt, bool &hurt) const;
    // The status picture shown over the unit in graphics mode (0 to 40), or -1.
    int32_t get_status_icon() const;
    int32_t get_status_icon(uint32_t now_ms) const;
    // Adds n to the soul's hardening, kept within 0 to 100, when the unit can learn.
    void add_hardening(int32_t n);
    // The identity the unit currently uses, or null.
    const identityst *get_current_identity() const;

    // The personal name when it is known, natively spelled (or translated),
    // else the label.
    void get_name_or_label(std::string &out, bool translated) const;
    // The personal name, or nothing.
    void get_known_name(std::string &out) const;
    // The known name, ", " and the label, with the training word of a tame
    // animal in parentheses.
    void get_name_with_training(std::string &out, bool show_sex) const;
    // The label with the training word of a tame animal.
    void get_label_with_training(std::string &out, bool show_sex) const;

    // The character that stands for the unit in text display.
    uint8_t get_display_char() const;
    // Sets the screen object's print colours to the unit's on the background.
    void select_display_colors(int8_t background) const;
    // The colour a meeting text gives the unit's speech.
    void set_speaker_color() const;

    // ---- caste flags and standing (units/unit_standing.cpp) -------------
    // Whether a caste flag applies: held by the caste and not removed by a
    // curse, or added by a curse and not removed. Flags without a curse bit
    // are the caste's alone.
    bool has_caste_flag(int32_t flag) const;
    // False while the unit is an animated dead body.
    bool can_learn() const;
    // Whether the unit may settle at a site and belong to its people: a
    // thinking creature by its caste and curse words, never an animated dead
    // body. Unlike can_learn, a ghost's state does not decide it.
    bool is_resident() const;
    bool can_speak() const;
    // Whether the unit may retreat or yield in a fight: not a ghost, a wagon
    // or a berserk unit, nor one whose caste or added tags rule it out.
    bool can_retreat() const;
    // The tests by which lists, jobs and behaviour tell the player's people,
    // friends and strangers apart; each is a decision list whose first match
    // answers.
    bool is_player_civ_member() const;
    // The one way a unit on the map dies (units/unit_death.cpp): marks it
    // dead, keeps the books and leaves its body. options bit 0: the dead and
    // their belongings are not forbidden. Answers the body, or null when the
    // unit was dead already, the death waits for a landing, or nothing lasts.
    itemst *die(bool destroy_body, int16_t cause, int32_t options);
    bool is_friendly_to_player() const;
    // The twin of is_player_civ_member that answers by what decides it: the
    // player's civilisation, when the unit stands with it (a guest, a
    // visitor, a friendly arrival or a member), else null.
    const historical_entityst *get_player_civ_status() const;
    // 0 to 16: how a list groups and labels the unit.
    int16_t get_list_category() const;

    // What the unit is doing, as lists show it: the coloured activity label.
    void get_activity_text(std::string &out, int16_t &fg, int16_t &bg, bool &bright) const;

    // ---- race, caste and soul (units/unit_race.cpp) ------------------------
    // A soul with the unit's race, caste and sex, its orientation and mental
    // attributes rolled; it becomes current when the unit has none.
    unit_soulst *create_soul();
    // Sets race and caste (-1: drawn by the caste weights; the draw is made
    // even when a caste is given) with the caste's flags and body plan, fresh
    // body state and rolled physical attributes. A race or caste that does
    // not exist is refused with an error line, and nothing changes.
    bool set_race_and_caste(int32_t race, int16_t caste, bool keep_natural);
    // A caste of the list drawn by the race's caste weights; weights that are
    // all 0 give the first without a draw.
    bool set_race_from_caste_list(int32_t race, const std::vector<int16_t> &castes);

    // ---- leaving and returning to play (units/unit_reset.cpp) ---------------
    // The marks of the last stay go; a living unit also leaves its passing
    // conditions, moods 0 to 4, tiredness, curses, speed effects and climbing
    // hold behind. Every unit loses its relationship slots.
    void reset_for_new_state();
    // False, with an error line, for a unit without a body.
    bool check_body_present() const;
    // Adds what the unit carries and what is inside it (each item once), and
    // the units kept in those containers.
    void collect_carried_containers(std::vector<itemst *> &out) const;
    void collect_carried_units(std::vector<unitst *> &out) const;

    // ---- what the unit knows (units/unit_knowledge.cpp) -----------------
    // Incidents the unit knows of while it keeps no figure's knowledge; owned.
    std::vector<incident_reportst *> incident_reports;
    // Topics the unit has heard about; owned, filed only through
    // add_known_topic.
    std::vector<dated_referencest *> known_topics;
    // Files the topic as learned at (year, tick); the answer of the
    // knowledge-list update (0 added, 1 date kept, 2 unchanged).
    int32_t add_known_topic(const dated_referencest &topic, int32_t learned_year, int32_t learned_tick);
    // Files the report (taking it) with the unit's figure when its nemesis
    // record keeps the figure's knowledge, else with the unit; the unit's
    // pair judgements are forgotten either way.
    void add_event_to_knowledge(incident_reportst *report);
    // In adventure mode a unit leaving play whose figure keeps no knowledge
    // of its own hands what it knows to the site it stands in: the groups
    // there it serves and the cultures that would hear it learn its topics
    // and the incidents it witnessed (units/unit_site_knowledge.cpp).
    void share_knowledge_with_site();

    // ---- how the unit regards others (units/unit_relationship.cpp) --------
    // The unit's stance toward entities by id (ascending, parallel): 5
    // neutral, 6 serves, 7 friendly, 9 hostile, 10 held captive, 57 ...
    std::vector<int32_t> entity_stance_ids;
    std::vector<int16_t> entity_stances;
    int16_t get_base_entity_stance(int32_t entity);
    int16_t get_entity_stance(int32_t entity, value_contextst &context);
    // Fills the context unless it is built: the soul's personality, the
    // unit's topics, its culture's, then its incident reports.
    void build_value_context(value_contextst &context) const;
    // Weighs one known incident against the person the match record
    // describes into the counts of the result, the first incident behind
    // each count becoming its example; nested evaluations run at depth + 1
    // (units/unit_incident_judgement.cpp).
    void judge_incident(const incidentst &incident, relationship_resultst &result, int32_t depth,
                        value_contextst &context, figure_match_recordst &match);
    // The stance the unit shows the other about the entity: a hostile unit
    // keeps its hostility from one it does not favour, or from one serving
    // the entity, behind a friendly face unless it is thoughtless or
    // values truth.
    int16_t get_entity_stance_toward(int32_t entity, unitst *other);
    // The strength with which the unit's soul holds the value; 0 without one.
    int32_t get_value_strength(int32_t value) const;
    // Whether the unit's culture or the groups it belongs to have heard of
    // the incident by now.
    bool culture_knows_of_incident(int32_t incident_id) const;
    // The response code of the unit's side to the ethic; 65535 when none applies.
    uint16_t get_ethic_stance(int32_t ethic) const;
    // How this unit regards the other (unit u, figure t, shown identity o):
    // the creature-level checks, kinship, culture and civilisation, then the
    // other's groups by the unit's stance toward them; hostile kinds cap the
    // score at -50.
    void evaluate_relationship_with(relationship_resultst &result, int32_t m, int32_t o, int32_t t, int32_t u,
                                    int32_t depth, value_contextst &context);
    // The kind for the ordered pair. States of the moment (self, dead or
    // caged, arena, chains, madness, rage) are always read fresh; the rest is
    // cached in the world's pair table, computed each time when the table is
    // full.
    int32_t classify_relationship(unitst &other);
    int32_t classify_lasting_relationship(unitst &other);
    int32_t get_cached_relationship_value(unitst &other);
    bool is_hostile_to(unitst &other);
    bool is_enraged_at(const unitst &other) const;
    // An occupation in the entity, or (with a figure) a position or squad link
    // to it.
    bool serves_entity(int32_t entity) const;
    // The entity of the unit's highest position, else of its last squad; -1.
    int32_t get_main_entity() const;
    // A member, mercenary or slave of the entity or one of its child groups,
    // and neither its enemy nor its criminal; former links do not count.
    bool figure_belongs_to_entity(int32_t entity) const;

    // ---- the unit's side of conversations (units/unit_conversation.cpp) ---
    // The reply code when an incident is raised: for a death 7 disliked the
    // victim, 2 indifferent, 11 sad and 12 shocked when it was unexpected;
    // 13 a reunion, 8 nothing to say. -1 answers with a value and its
    // strength instead.
    int32_t react_to_incident_topic(const incidentst &incident, int32_t &value, int32_t &strength);
    // The same by incident id; 5 for an incident that does not exist.
    int32_t react_to_incident_id(int32_t incident_id, int32_t &value, int32_t &strength);
    int32_t react_to_topic(const dated_referencest &topic, unitst *other, int32_t &value, int32_t &strength);

    // ---- wages and small services (units/unit_wages.cpp) ---------------
    int32_t wages_earned = 0;  // every wage received; saved
    int32_t money = 0;         // saved
    std::vector<unit_trade_balancest> trade_balances;  // saved
    std::vector<unit_item_claimst> item_claims;         // saved
    void push_recent_position(int16_t x, int16_t y, int16_t z);
    unit_trade_balancest *find_trade_balance(int32_t partner);
    void remove_trade_balance(int32_t partner);
    // Changes the partner's balance; one that falls to 0 or below goes, and
    // nothing is made for a partner without one unless delta is above 0.
    void add_trade_balance(int32_t partner, int32_t delta);
    // A master of any skill but climbing keeps no accounts.
    bool is_account_exempt() const;
    // Outside the money economy: (strictly) the dead, undead, mindless,
    // strangers and children; masters, soldiers, and (with_spouse) those
    // whose spouse is.
    bool is_economy_exempt(bool with_spouse, bool strict) const;
    // Pays the finished job's wage by the quality grade of what it made (the
    // grade is used up) while the economy runs; the work place joins the
    // trail either way. A missing job is logged.
    void receive_job_pay();
    bool has_working_profession() const;
    // Whether the unit may pick up and put away items: never in adventure
    // mode or for a visiting group; forced, always; else unless its caste
    // keeps it from handling items.
    bool may_handle_inventory(bool forced) const;
    std::vector<unit_ranked_entryst> ranked_entries;  // saved

    // ---- meetings and marriage (units/unit_courtship.cpp) ---------------
    // One meeting of two units: spouses talk or (rarely, when ill-matched)
    // divorce, kin talk, others court through their figures' records.
    static void meet_unit(unitst &a, unitst &b);
    // Counts the meeting for each side (not twice within 99 ticks) and
    // decides a romance, break-up or wedding.
    static void court_unit(unitst &a, histfig_relationshipst &ra, unitst &b, histfig_relationshipst &rb);
    // Spouse links become former-spouse links; both spouse slots and both
    // pair rows are cleared.
    static void divorce(unitst &a, unitst &b);
    // False, changing nothing, while either is at a job a wedding waits for.
    static bool wed(unitst &a, unitst &b);
    // Meets one friendly, talkative unit next to this one (a uniform choice
    // among them); false when there is none.
    bool meet_neighbouring_unit();
    // The young that follow this unit as their mother.
    int32_t count_following_offspring() const;

    // ---- crime and admiration (units/unit_crime.cpp) --------------------
    // Records the crime this unit committed, in keepstead mode, with the
    // first 100 units that saw it (on its level, less than 10 tiles away,
    // awake, seeing and able to remember); murder (kind 4) records nothing.
    // Answers the incident, or null.
    incidentst *report_crime(int16_t kind, unitst *victim);
    bool may_witness(const unitst &perpetrator) const;
    // The thoughts of a unit standing by finished, valuable buildings.
    void admire_surroundings();

    // ---- glow and history (units/unit_nemesis.cpp) ------------------------
    // The glow character: 0 while unconscious, '?' for an unknown race; a
    // glow of two eyes ('"') loses the half of each lost eye.
    uint8_t get_glow_glyph() const;
    // The unit's nemesis record, made on demand with its place in a unit chunk
    // (100 to a chunk) and, when the unit has none, its historical figure with
    // its civilisation, family, curse and deity links. set_flags marks the
    // record (and figure) as kept; important marks the unit.
    nemesis_recordst *get_or_make_nemesis(bool set_flags, bool important, bool skip_figure_setup);
    // The record its first nemesis reference names; null when it has none.
    nemesis_recordst *get_nemesis_record() const;
    // After a load whose nemesis record of the unit is missing: a new record
    // with that id for the unit and its figure, with its place in a unit chunk
    // and the figure's kept flags as its own.
    nemesis_recordst *remake_nemesis_record(int32_t nemesis_id);
    // A thinking creature, or a tamed one of the player's with a family slot.
    bool counts_as_person() const;
    // The caste's pet value, doubled for trained animals and divided by the
    // caste's divisor; at least 1.
    int32_t get_pet_value() const;
    // The sum of the skill ratings of the current soul; 0 without one.
    int32_t get_total_skill_levels() const;

    // ---- the unit's figure (units/unit_figure_links.cpp) --------------------
    // Every change of the figure's links first forgets the unit's row and
    // column of the pair table; a unit without a figure answers 0 or null.
    void clear_pair_cache_entries();
    history_figurest *get_historical_figure() const;
    int32_t figure_has_entity_link(int16_t kind, int32_t entity) const;
    int32_t get_figure_hf_link_strength(int16_t kind, int32_t figure_id) const;
    void add_figure_entity_link(int16_t kind, int32_t entity, int16_t strength);
    // The member link to the entity at full strength: one at or below 0
    // gains 100, any other becomes 100; added when missing.
    void make_full_member(int32_t entity);
    void remove_figure_entity_links(int32_t entity);
    // The link gains the amount within the limit (capped at 100), or is added
    // with the amount.
    void strengthen_figure_hf_link(int16_t kind, int32_t figure_id, int32_t amount, int32_t limit);
    void remove_figure_hf_links(int16_t kind, int32_t figure_id);
    // A deity link of strength 25 and more makes the soul need to pray to the
    // deity (levels 1, 2, 5, 10); an existing need keeps the higher level.
    void add_figure_hf_link(int16_t kind, int32_t figure_id, int16_t strength);
    void note_deity_need(int32_t deity, int32_t strength);
    // A living, grown, settled citizen who thinks and whose figure is a member
    // of the keepstead's own group.
    bool is_site_group_member() const;

    // ---- life in the unit store (units/unit_store.cpp) -------------------
    // A unit from the store with the next unit id, entered in the world's
    // unit list in id order.
    static unitst *create();
    // Takes the unit out of the world's lead and baby lists, the active list
    // and the unit list, destroys its references, removes what it carries and
    // abandons its job; a second call only frees what was added since.
    void leave_world_lists();
    // Inserts the unit into the active list (sorted by store slot); a baby
    // also goes to the end of the baby list.
    void add_to_active_list();
    // Takes the unit out of the active list and gives back its pair-cache slot.
    void remove_from_active_list();
    // Takes the unit out of every link other records hold to it, as it dies
    // (leaving false) or as one that left the map is taken out of play for
    // good (leaving true), when what it carried away is settled too: pets and
    // children, stolen and traded goods (units/unit_detach.cpp). The departure
    // pass of `remove_departing_units` calls it for each unit.
    void detach_from_play(bool leaving);
    // Another unit with the same first parent, or failing that the same
    // second parent.
    bool is_sibling_of(const unitst &other) const;
    // Puts the unit straight onto the tile (spawns, releases, teleports): it
    // takes the tile as its station and lies down there.
    void place_at(int16_t x, int16_t y, int16_t z);
    // Cages and chains (units/unit_cage.cpp). Shuts the unit in the item
    // (it leaves any earlier holder first): it lets go of its group, job,
    // links and owned items unless it comes caged as caravan goods. Refused,
    // with an error-log line, when the item is one the unit itself carries.
    bool put_in_cage(itemst &cage);
    // Out of the cage or container that holds it (both references go, the
    // caged flag clears), its path cleared and its pair-table row and column
    // reset; and off its chain (the chain reference, the building's pending
    // unchaining jobs and the chained flag).
    void release_from_container();
    void unchain();
    // Whether the unit may be offered for a chain building.
    bool can_be_chained() const;
    // Readies a unit a civilisation event brings: its civilisation is marked
    // as sending units, the unit waits to arrive, and what a stranger carries
    // is forbidden to the keepstead.
    void prepare_arrival();
    // In keepstead mode the residents come to know the unit's race and the
    // wild population it comes from.
    void reveal_to_residents();
    // Clears the waiting state of the unit and of every unit carried in the
    // containers of its inventory.
    void finish_arrival();
    // Marks the unit gone from the map with the unit in relationship slot 6
    // and the units it carries; its population counts it back.
    void leave_map();
    // Clears bit 0 (burning) of every body part, as an arriving unit comes in
    // from elsewhere.
    void clear_body_part_checks();
    // Removes a wrestling hold by index; nothing for an index outside the list.
    void remove_wrestle_hold(int32_t index);
    // Abandons the current job; the reason is shown where the job is listed.
    // ---- skills (units/unit_skills.cpp, units/skill_roll.cpp) --------------
    // The skill's rating less its rust, lowered by what ails the unit now; 0
    // without a soul or for no skill.
    int32_t get_effective_skill(int16_t skill) const;
    // Experience in a skill of the current soul; nothing without one or for
    // a baby (mood 8).
    void add_skill_experience(int16_t skill, int32_t amount);
    // A starting rating: set (experience back to 0) or, with `add`, added to
    // the present one, never above 3000. Nothing without a soul, for no
    // skill or a negative rating, or, unless `ignore_learning`, for a unit
    // that cannot learn.
    void set_skill_rating(int16_t skill, int32_t rating, bool ignore_learning, bool add);
    // How dangerous the unit is in a fight: five times its best weapon
    // rating plus armour and shield, plus a hundredth of each bodily
    // attribute and of its kinesthetic sense.
    int32_t get_combat_value() const;
    // Keeps the profession in step with the weapon skills
    // (units/unit_profession.cpp): a soldier whose best weapon changed is a
    // recruit again, a recruit takes the soldier profession of its best
    // weapon, and a soldier rated 11 or more in its weapon becomes its
    // master, each with its announcement for the player's people.
    void update_profession(bool may_join_guild);
    // The unit's grade as a fighter, 0 to 3.
    int32_t get_soldier_grade() const;
    // One graded action's effectiveness, never negative: the level the kind
    // of roll draws on (times level_multiplier, in two random halves) plus a
    // flat random part below random_span, lowered by the unit's state. Flag
    // 0x1: a martial trance quintuples the level; 0x2: rage and tantrums
    // halve the result; 0x10: a concentration roll caps it.
    int32_t compute_skill_roll(int16_t kind, int32_t random_span, int32_t level_multiplier, int32_t attribute_exp,
                               int32_t skill_exp, itemst *item, itemst *launcher, uint32_t flags, int16_t skill,
                               int32_t form_id);
    // The effective physical attribute (0 STRENGTH .. 5 DISEASE_RESISTANCE),
    // lowered by its reduction, never negative; 0 for any other index
    // (units/combat/attribute_experience.cpp).
    int32_t get_physical_attribute(int32_t attribute) const;
    // Experience for one attribute at the caste's rate; nothing without a
    // race and caste, and no physical gain under NO_PHYS_ATT_GAIN.
    void gain_physical_attribute_exp(int32_t attribute, int32_t amount);
    void gain_mental_attribute_exp(int32_t attribute, int32_t amount);
    // The amount to every attribute the skill draws on, physical first.
    void exercise_skill_attributes(int32_t skill, int32_t amount);

    // Ends the unit's current job (units/job_cancellation.cpp). remove: the
    // job is done or dropped for good, else it waits for another attempt;
    // force: even a unit in a strange mood lets go; reason: why, or null.
    void cancel_job(bool remove, int32_t experience, bool force, const job_cancel_reasonst *reason);
    // A pickup of a digging or felling weapon that the unit's mining and
    // woodcutting labors no longer call for is dropped (units/unit_tool_pickup.cpp).
    void recheck_tool_pickup_job();

    // ---- accessors (units/unit_accessors.cpp) -----------------------------
    // The special states: equipment (flags3 bit 10), reanimated (undead_info)
    // and ghost (flags3 bit 12); each forces or denies certain caste flags.
    // The value of a part appearance-modifier slot scaled by its percentage
    // when there is one; 100 for a negative slot, 0 past the values.
    int32_t get_part_modifier_value(int32_t slot) const;
    bool has_special_state_bit10() const { return (flags3 & UNIT_FLAGS3_EQUIPMENT) != 0; }
    // A blow's shock and pain reach the current soul's personality
    // (units/personality_emotions.cpp); nothing for a unit without a soul,
    // and no shock for an animated body, a ghost or a thing of equipment.
    void add_injury_shock(int32_t amount);
    void add_pain_feeling(int32_t amount);

    // ---- links to other units (units/unit_links.cpp) ----------------------
    // The unit named by relation slot 0 to 8; null for another slot, for -1
    // and for an id no unit has.
    unitst *get_related_unit(int32_t slot) const;
    // Undoes the pair link of slots 6 and 7 on both ends; a partner that was
    // being led away is let go with what it carries.
    void clear_pair_links();
    // Unties the unit from the leader of slot 8 and, when units are tied to
    // it, unties and knocks down each of them; the leader's tie flags follow
    // the roles still tied.
    void clear_target_link();
    // Moves the unit beside the equipment unit it is tied to, at its role's
    // place turned with the leader's facing.
    void take_mount_position();

    // ---- the civilian profession (units/unit_civilian_profession.cpp) ----
    // The profession the unit's skills and first occupation give: the own
    // profession of its best civilian skill, or its group's general one when
    // another skill of the group rates above half of it; STANDARD without a
    // soul or a rated civilian skill. A guest keeps a travelling profession.
    int16_t choose_civilian_profession() const;

    // ---- what the unit ate and whom it failed to reach (units/unit_consumption.cpp)
    // What the unit ate and drank over the last two years; made on first
    // use; saved.
    std::unique_ptr<consumption_memoryst> consumption_memory;
    // Units an approach to which failed lately; made on first use, not saved.
    std::unique_ptr<unit_unreachable_listst> unreachable_units;
    // Remembers the eaten or drunk item; a prepared meal of one ingredient
    // throughout counts as that ingredient, any other meal as a mixed meal.
    void note_consumed_item(const itemst *item);
    // Whether the item was had at least four times lately with at most one
    // other kind of food between (water never, a mixed meal never).
    bool is_food_monotonous(const itemst *item) const;
    void note_unreachable_unit(int32_t unit_id);
    // Once a status tick: lowers every countdown, forgetting those run out.
    void tick_unreachable_units();
    // Sorts the world's live active units (not dead, gone, caged or a ghost)
    // into its batches of 200 in list order, reusing the batches it has.
    static void batch_active_units(worldst &w);
    // Cancels the job (naming the opponent as interrupter) and, where the
    // unit may handle items, drops the first hauled item where it stands.
    void give_up_job_and_drop_hauled_item();

    // ---- notable attributes in words (units/unit_attribute_text.cpp) -----
    // Appends "He is very strong and agile.  " (with colour markup) naming
    // the physical attributes 25 tenths of the caste's median or more away
    // from it, strongest first; nothing when none is notable. The mental
    // form reads the soul's attributes against the soul's caste: "has".
    void describe_physical_attributes(std::string &out) const;
    void describe_mental_attributes(std::string &out) const;

    // ---- speech tokens and naming (units/unit_speech_tokens.cpp) ---------
    // Replaces the token at the position of a speech template (TRANS_NAME,
    // FIRST_NAME, RACE, PRO_POS, PRO_OBJ, PRO_SUB, PRO_REF: the first
    // "<token>]" of the text); HF_LINK only loses its "HF_LINK:". Any other
    // token, or none, leaves the text alone.
    void substitute_text_token(std::string &text, size_t position) const;
    // The unit's name and its soul's.
    void set_name(const namest &new_name);
    // The belief system the unit speaks for: its identity's, else one drawn
    // among the first ten its figure knows of; -1 none.
    int32_t pick_belief_system() const;

    // ---- soldier and civilian professions (units/unit_profession.cpp) ----
    // The route the unit's group follows; the leader holds it, null while
    // it has none. Not saved.
    std::unique_ptr<unit_group_routest> group_route;
    // The basic or (above rating 10) master profession of the best fighting
    // skill, the earlier skill winning ties; RECRUIT without one.
    int16_t choose_soldier_profession() const;
    // A new soldier leaves every job but its bodily needs, drops what it
    // hauls and forgets its group's route; a change of profession is
    // announced (CITIZEN_BECOMES_SOLDIER, CITIZEN_BECOMES_NONSOLDIER).
    void apply_soldier_profession();
    void apply_civilian_profession();

    // ---- group leadership and roles (units/unit_group_roles.cpp) --------
    // 0 none, 1 or 2 in a meeting, 3 left a meeting unhappy.
    uint8_t meeting_state = 0;
    // The parleys the unit takes part in, first the one it acts for. Saved.
    std::vector<unit_parley_entryst> parley_entries;
    // The unit leaves its group: the best-ranked follower (drawn among
    // equals) takes over, following the unit's own leader or, without one,
    // leading with the unit's route; the others follow it.
    void hand_over_group_leadership();
    // A member of an arriving invasion (flags1 bit 17) leaves it alone, its
    // followers staying: job cancelled, bit cleared, no opponent, its own tile
    // as target, and the invasion's counts lowered, ending it at the last
    // member (units/unit_invasion_membership.cpp).
    void leave_group();
    // A unit that cannot learn is set up as a tame STANDARD animal; another
    // takes one of the candidates (WRESTLER when none) when it is placed for
    // an entity or forced.
    void assign_default_profession(int32_t entity_id, bool force, const std::vector<int16_t> &candidates);
    // A diplomat whose meeting failed announces it and leaves unhappy
    // (meeting state 3); anyone else just leaves the meeting.
    void end_meeting_unhappily();
    void clear_demands();
    // The entity position the unit holds: the entity and its seat (-1 none).
    // Saved.
    int32_t position_entity_id = -1, position_assignment_id = -1;
    // A unit placed for an entity position (entity -1: none) records it and
    // joins the squad of the seat, made when the seat has none, unless that
    // squad has no free place; its figure is made when it has none.
    void take_entity_position(int32_t entity_id, int32_t assignment_id);
    // The unit takes copies of its army's four route lists, in a record
    // made when it has none; clearing drops the record.
    void copy_army_lists(const armyst &army);
    void clear_army_lists();

    // ---- activity labels (units/unit_activity_label.cpp) ------------------
    // The label lists show for a unit without an ordinary job: a job shown
    // as activity, its social activity, "New Arrival", "No activity" for a
    // guest, "Soldier" (or "Mercenary", "Monster Slayer"), a child's cage
    // word, else "No job"; caged and chained units get " (Caged)" or
    // " (Chained)". `colored` uses the label's own colour, `highlighted`
    // draws black on light grey.
    void get_activity_label(std::string &out) const;
    void get_activity_label_colored(bool colored, bool highlighted, std::string &out, int16_t &fg, int16_t &bg,
                                    bool &bright) const;
    // Prints the coloured label at the screen cursor.
    void draw_activity_label(bool colored, bool highlighted) const;

    // ---- small unit queries (units/unit_small_unit_queries.cpp) ----------
    // Whether the animal screens may offer gelding: a GELDABLE caste, not
    // gelded yet (flags3 bit 28), no ghost and not undead.
    bool can_be_gelded();
    // The integer mean over the parts still there that have a temperature;
    // 60001 when none has.
    uint16_t get_average_part_temperature() const;
    // No owner, and not shut inside a building's part or the item of its
    // "Bring item to depot" job (through containers at any depth).
    bool is_unowned_and_loose() const;
    // The entry keyed (a, b) among the figure's keyed memory entries, made
    // (with the figure's profile and knowledge record) when missing; null
    // for a key of -1 or a unit without a figure.
    fourteen_int_entryst *get_figure_knowledge_entry(int32_t a, int32_t b);

    // ---- wells, drinking water and fishing spots (units/unit_drinking_water.cpp)
    // The best usable well (not forbidden, built, no fault pending, a free
    // side in the unit's walk group, within its area limits), nearest among
    // equals, and a free side of it drawn at random (bit 1 north, 2 south, 4
    // east, 8 west, 16 north-east, 32 north-west, 64 south-east, 128
    // south-west).
    bool find_nearest_well(int32_t &well_index, uint8_t &side, bool use_burrows);
    // Offers standing places beside water no fouler than the limit: in the
    // active water-source zones (other than the excluded one; only there for
    // a citizen sent to drink under the zone-drinking order while not yet
    // very thirsty), the unit's own tile, then a flood of 5 rings (20 one
    // time in ten). Whether the search holds a spot.
    bool find_drinking_water(nearest_spot_searchst &search, int16_t limit, const buildingst *excluded_zone);
    // Ten random standing tiles of the rectangle at level z.
    bool offer_drinking_spots_in_rect(nearest_spot_searchst &search, int16_t limit, int16_t x1, int16_t x2,
                                      int16_t y1, int16_t y2, int16_t z);
    bool offer_fishing_spots_in_rect(nearest_spot_searchst &search, int16_t x1, int16_t x2, int16_t y1, int16_t y2,
                                     int16_t z);
    // Breadth-first over the tiles the unit can step between, offering each
    // newly reached one beside water; a full frontier is logged ("Acceptable
    // Liquid Flood Overflow", "Acceptable Fish Liquid Flood Overflow").
    bool flood_for_drinking_water(nearest_spot_searchst &search, int16_t limit, int32_t rings);
    bool flood_for_fishing_spots(nearest_spot_searchst &search, int32_t rings);

    // ---- idle destinations and wandering (units/unit_idle_destination.cpp)
    // The kind of place last chosen to spend idle time: 0 beside a wagon, 1
    // a random spot of the map, 6 a room or meeting area, 7 a location's
    // zone, 8 an underground spot. Not saved yet.
    int16_t idle_destination_kind = -1;
    // Picks one of the unit's rooms or (keepstead) an active meeting area
    // with a tile for it, else a wagon's side (keepstead) or a random spot of
    // the map, and sets the target there. The argument is not used.
    void choose_idle_destination(int32_t ignored);
    // The best tile of the zone: empty (100) and beside standing units (10
    // each), reachable, standable, bearable in this season's weather; false
    // (and the fallback target) when it has none.
    bool choose_zone_tile(const buildingst &zone);
    void choose_wagon_spot();
    // A random reachable standable tile (an underground one: of a global
    // feature); the 100th (500th) attempt gives up and stays.
    void choose_random_map_spot(bool underground);
    // With no tile: the unit's own position in adventure mode, the milling
    // flood for a citizen, its own position with radius 3 for anyone else.
    void settle_idle_without_tile();
    // Keeps the unit within the target's radius (`target_kind`) by path
    // goals at random reachable tiles there; gives up for the tick after a
    // bounded number of draws.
    void wander_near_target();
    // Tries to give the unit a long roaming path to a far tile it can reach
    // (at any level when it or its mount can fly); true when it has one now
    // (units/actions/behaviour_movement.cpp).
    bool try_roam_path();
    // The milling flood: after 14 idle tries, a reachable tile within 5 to
    // 14 steps, plain floors last; back to its own tile when the target is
    // lost.
    void seek_wander_spot();

    // ---- pets (units/unit_pets.cpp) ---------------------------------------
    // The best (lowest) precedence among the positions the unit's figure
    // holds in the player's civilisation and local group; 30001 for none.
    int32_t get_position_precedence() const;
    // Takes one pet the unit likes (a small pet up for adoption or a tame
    // animal of the keepstead without owner), paying its value unless the
    // economy is off or the unit keeps no accounts; never beyond the limit
    // its standing gives.
    void try_adopt_pet();
    // The first pet of the unit that needs water, food, unchaining or
    // release, else a small pet to fetch back, at priority 75.
    void propose_pet_care(unit_behaviour_choicest &choice);

    // ---- caste-flag questions with the special states (units/unit_small_queries.cpp)
    // A unit in any special state feels no pain, needs no eyes, gets neither
    // dizzy nor fevered and cannot be paralysed; a reanimated unit does not
    // think; neither it nor a ghost needs connections to move, or drink.
    bool feels_pain() const;
    bool needs_eyes() const;
    bool can_get_dizzy() const;
    bool can_get_fevers() const;
    bool is_paralyze_immune() const;
    bool can_be_nauseated() const;
    bool can_think() const;
    bool needs_connections_for_movement() const;
    // Also false for a unit in mood 8 riding the unit it is bound to.
    bool needs_drink() const;
    // A part that is not small and cannot be used, after the capabilities
    // are brought up to date.
    bool has_disabled_body_part();
    // Unconscious, stuck in a web or fully paralysed.
    bool counters_over_limits() const;
    bool tires_from_exertion() const;
    bool has_blood() const;
    bool is_opposed_to_life() const;
    // The value of the timed state of that kind, or null.
    int32_t *get_status_counter(int16_t kind);
    // Sets (adding when missing) the timed state; returns its value.
    int32_t &set_status_counter(int16_t kind, int32_t value);
    void remove_status_entry(int16_t kind);
    // A new goal empties the path; a rider passes it on to its mount.
    void set_path_goal(int16_t x, int16_t y, int16_t z, int16_t goal);
    // A command entry for the giver to fill: the first of the finished
    // entries that end the list, else a new one (units/unit_commands.cpp).
    unit_commandst &add_command(int32_t giver, int32_t giver_detail);
    // Marks the entry finished; a go-to order sends the unit there.
    void finish_command(unit_commandst &command);
    void clear_path();
    // Neither starving nor dehydrated without help on the way, nor drowsy.
    bool urgent_needs_met() const;
    bool not_child_or_baby() const;
    // The bleeding of every wounded part; 0: not bleeding.
    int32_t sum_wound_values() const;
    // Breathing and weight (units/unit_breathing.cpp). Whether the unit
    // breathes: never as equipment, a ghost or an animated body; otherwise its
    // caste's NOBREATHE as its wounds' effects add or remove it.
    bool needs_to_breathe() const;
    // The cached weight in whole units, recomputed first when stale.
    int32_t get_weight();
    void update_cached_weight();
    // Whether the unit stands at the position (a 3 x 3 area in the equipment
    // state); a carried unit is where its holder is.
    bool item_position_check(int16_t x, int16_t y, int16_t z) const;
    // A FLIER with more than half of its flight parts working (or none at all)
    // and no disabling counter.
    bool can_fly_now();
    // Brings the part status up to date, then decides which parts work and
    // recounts the working stance, grasp and flight parts with the breathing,
    // sight and spilled-contents marks; nothing more while the cache is
    // current (flags2 bit 5).
    void update_body_capability_flags();
    // The two marks shown beside a unit: severe (1, or 2 for a lost vital
    // function) and light, never both (units/unit_body_capabilities.cpp).
    void get_body_impairment(int32_t &severe, int32_t &light);
    // A part with CIRCULATION, THROAT or BREATHE has lost its function, or
    // the contents of a part are spilled.
    bool has_vital_function_loss() const;
    // The body's STANCE parts, whatever their state.
    int16_t count_stance_parts() const;
    int16_t get_usable_grasp_count();
    // 0 cannot breathe, 1 trouble breathing, 2 breathing freely; reads the
    // cache as it stands.
    int32_t get_breathing_state() const;
    // 0 blind, 2 impaired, 3 normal.
    int32_t get_sight_level();
    // The line-of-sight mode: 2 blind, 0 magma sight (and ghosts), 1 ordinary.
    int32_t get_sight_kind();
    // The body can no longer hold the unit's life: out of blood, a vital kind
    // of part (upper body, head, lower body, thinking part) wholly gone, or
    // only a ruined root left; an animated body by its heads and hands.
    bool is_body_destroyed();
    // A part to be hit, weighted by size (grasping parts double, stance parts
    // half); 0 when none qualifies. The ground-contact form prefers stance
    // parts of a unit on its feet.
    int16_t choose_random_body_part();
    int16_t choose_ground_contact_part();
    // The parts a blow on `part` may land on instead: every part reached
    // through covering relations that wins its coverage draw and is not
    // missing, outermost first, and finally the part itself; appended to
    // `parts` (units/combat/strike_parts.cpp).
    void find_covering_parts(int16_t part, std::vector<int16_t> &parts);
    // One part lying above, below, in front of or behind `part`, weighted as
    // blows are; `out_part` -1 when none. The related form keeps to one
    // relation type.
    void pick_adjacent_part(int16_t part, int16_t &out_part, int16_t &out_relation);
    void pick_related_part(int16_t part, int16_t &out_part, int16_t relation);
    // How strongly a part draws a blow: its size, grasping parts doubled,
    // stance parts halved plus one; 0 for a part the body lacks.
    int32_t get_part_target_weight(int16_t part) const;
    // The fraction by which the caste scales the force of a strike by the
    // given material (type -1 for none): its general fraction, replaced by
    // its first entry for that material.
    void get_material_force_multiplier(int32_t &divisor, int32_t &multiplier, int16_t mat_type,
                                       int32_t mat_index) const;
    // False under the moods and battle moods that take the unit out of
    // ordinary behaviour.
    bool is_in_ordinary_state() const;
    // A keepstead citizen who is neither berserk nor cursed out of the place.
    bool is_settled_citizen() const;
    // The unit's name inside sentences; with `article` an unnamed unit reads
    // "the <label>", `capital` starts it with a capital, and `second_person`
    // gives "you" for the adventurer in adventure mode.
    void get_name_for_text(std::string &out, bool article = false, bool capital = false,
                           bool second_person = false) const;
    // The name the unit goes by now: its figure's assumed identity, else its
    // figure's name, else its own (units/syndromes/name_in_use.cpp).
    const namest &get_current_name() const;

    // ---- holding and rising (units/unit_inventory.cpp) ---------------------
    // Removes one inventory entry with the effects of the medical and walking
    // aids; nothing for an index outside the inventory.
    void remove_inventory_item(int32_t index);
    // Lets go of what the body can no longer hold (nothing in the ghost state).
    void drop_unholdable_items();
    itemst *get_hauled_item() const;
    int16_t get_best_armor_level() const;
    // The skill rolls of the held items that can block (or parry), with the
    // items; the excluded ids are sorted.
    void collect_block_rolls(std::vector<int32_t> &rolls, std::vector<itemst *> &items,
                             const std::vector<int32_t> &excluded);
    void collect_parry_rolls(std::vector<int32_t> &rolls, std::vector<itemst *> &items,
                             const std::vector<int32_t> &excluded);
    // Whether a prone unit can get up.
    bool can_stand_up();
    // How much the unit tramples grass where it walks.
    int16_t get_grass_trample() const;
    // A working grasping part among those holding the fewest items (with
    // allow_busy; else only empty ones), never the excluded part: a weapon
    // by preference in the preferred hand, anything else elsewhere; -1 when
    // none.
    int16_t choose_body_part_for_item(bool allow_busy, itemst *item, int16_t excluded) const;
    // Takes every entry of the item out of the inventory and puts it down
    // where the unit stands.
    void move_inventory_item(itemst *item);
    // Puts the item into the inventory: a held item without a part takes a
    // free hand, or is hauled when there is none; the entry goes in at
    // insert_at (appended when outside), with the aid marks, the set lists
    // and the unit-holder link. The entry belongs to the inventory.
    unit_inventory_itemst *add_inventory_item(itemst *item, int16_t mode, int16_t body_part, int32_t insert_at,
                                              bool notify);
    // What befalls an item whose entries are gone: out of its container,
    // nocked ammunition back in the hand, holds with it let go; fully
    // released and placed, it lies at the unit's feet unless another unit
    // holds it.
    void release_item(itemst *item, bool place_on_ground, bool release_fully);
    void drop_inventory_entry(int32_t index, bool place_on_ground);
    // Takes every inventory entry of the item away and puts it on the unit's tile.
    void drop_inventory_item(itemst *item);
    void drop_hauled_items();
    // Where and how the entry is carried, as the inventory lists show it.
    void describe_inventory_entry(const unit_inventory_itemst &entry, std::string &out) const;
    // An artifact, or a container with artifacts, comes into the unit's hands.
    void note_artifact_taken(itemst *item);
    void note_artifacts_in_container_taken(itemst *container);

    // ---- state queries (units/unit_state_queries.cpp) ----------------------
    int32_t get_view_range() const;
    // -1 no care, 0 recovering, 1 immobilised, 2 waiting for care.
    int32_t get_health_care_state() const;
    bool counts_as_fighter(int32_t activity_id) const;
    bool is_available_citizen(bool check_excluded_list) const;
    void add_meeting_request(int32_t code, bool unique);
    // Drops dated entries more than two years old.
    void expire_dated_entries();

    // ---- queued actions and deciding (units/actions/) -----------------------
    // Leading links: the animal this unit leads and the unit that leads it.
    int32_t leading_unit_id = -1, led_by_unit_id = -1;  // saved
    // The escort link of an interrogation: the unit this unit takes along and
    // the unit taking it; -1 none; saved from 3565.
    int32_t escorted_unit_id = -1, escort_id = -1;
    int16_t mount_seat = 0;  // the seat taken on the mount of mount_link_id; saved
    // 10 x cosine and sine of facing_angle (milliradians 0..6279); saved.
    int32_t facing_x = 0, facing_y = 0, facing_angle = 0;
    unitst *opponent = nullptr;  // the unit engaged in combat; saved as its id
    // The enemy last seen (id -1 and x -30000 when none) and the ticks it
    // stays in mind.
    struct enemy_memoryst {
        int32_t id = -1;
        int16_t x = -30000, y = -30000, z = -30000;
        int32_t timer = 0;
    } enemy_memory;
    // The invasion the unit came with (-1 none).
    int32_t invasion_id = -1;
    // A unit summoned for a while: ticks until it vanishes (0 never). Time
    // spent on and off patrol duty by a soldier of the player's people; all
    // three saved.
    int32_t vanish_countdown = 0;
    // Ticks a visitor still lingers before it sets off for the edge (0 it
    // goes now); a guzzler's drink adds to it.
    int32_t leave_countdown = 0;
    int32_t patrol_duty_time = 0, off_duty_time = 0;
    // Sent away or expelled from the keepstead by the player: where it went
    // and when (its id kept beside it), and the exit record that sends it
    // off the map. Both saved; none for a unit that was never sent.
    std::unique_ptr<unit_departurest> departure;
    int32_t departure_id = -1;
    std::unique_ptr<unit_exit_recordst> exit_record;
    // A pregnancy: ticks to the birth (0 none), the genes the father gave
    // (owned) and who he was.
    int32_t pregnancy_timer = 0;
    unit_genesst *pregnancy_genes = nullptr;
    int16_t father_caste = -1;
    int32_t father_figure_id = -1;
    // The items the unit has shot or thrown, by item id, with how often.
    struct fired_itemst {
        int32_t item_id = -1;
        int32_t values[2] = {0, 0};
        int32_t count = 0;
    };
    std::vector<fired_itemst> fired_items;
    // Units the unit leaves alone for a while (ids with their countdowns,
    // parallel).
    std::vector<int32_t> ignored_unit_ids;
    std::vector<int16_t> ignored_unit_countdowns;
    int32_t retract_index = -1;  // retracted into a shell; saved
    int16_t step_value = 0;      // cleared before each adventure step; transient
    int32_t stealth = 0;
    // The units seen in the last scan; the strike also adds attackers. Saved.
    int32_t seen_unit_ids[200] = {};
    int32_t seen_unit_count = 0;
    std::vector<int32_t> scan_skip_ids;  // units the scan passes over

    // ---- strikes (units/combat/unit_strike.cpp) ---------------------------
    // Moves of other units this unit noticed: ten slots, unit id -1 free.
    struct noticed_movest {
        int32_t unit_id = -1, action_id = -1, phase = 0, time_key = 0, level = 0;
    };
    noticed_movest noticed_moves[10];
    // Never for equipment, ghosts or animated dead bodies; otherwise unless
    // NOSTUN applies (curses counted).
    bool can_be_stunned() const;
    // No item lodges in equipment or in a NOSTUCKINS caste.
    bool can_hold_lodged_item() const;
    bool lacks_special_state_bit10() const { return !has_special_state_bit10(); }
    // Brings the capability cache up to date and answers whether the part
    // works; false for a part outside the body.
    bool is_body_part_usable(int32_t part);
    // The unit's wound with that id, or null.
    unit_woundst *find_wound(int32_t wound_id) const;
    // The wound code's answer to a blow landing on one body part: the wound
    // made or extended (or null), with its outcome bits (STRIKE_OUTCOME_*),
    // the chance the striking item lodges, the momentum left to the blow and
    // the severity 0..20 scaled by the contact level. The body is handled by
    // the wound service; without one the blow does nothing and reports no
    // force.
    unit_woundst *take_strike(int16_t part, strike_infost &strike, unitst *attacker, uint32_t &outcome,
                              int32_t &lodge_chance, int32_t &momentum, int32_t defence_threshold,
                              int32_t &severity, int32_t contact_level);
    // One pass of the action runner: every queued action counts down or is
    // carried out (units/actions/action_runner.cpp).
    void advance_actions();
    // Frees every action record.
    void cancel_all_actions();
    // Lets go of the two item links; and of every link (pair, target, items).
    void release_item_link_a();
    void release_item_link_b();
    void release_all_links();
    // Whether the unit, with what it leads and carries, may leave the map now
    // (a link cycle answers false).
    bool can_leave_map(const unitst *asker) const;
    // Small item questions (units/actions/unit_leaving.cpp): whether another
    // unit holds the item; whether a grip of this unit is made with it; the
    // inventory entry of the item lodged in the body (mode 6); whether no
    // body part is free to haul with.
    bool is_item_held_by_other(const itemst &item) const;
    bool grips_with_item(const itemst *item) const;
    unit_inventory_itemst *find_lodged_item_entry(const itemst &item) const;
    bool has_no_hauling_part() const;
    // Body-part sizes and tidying what is held (units/actions/unit_held_items.cpp):
    // a part's share of the body with muscle by strength and fat by stores
    // (0 for a body or part without sizes); a part's size in an attack; whether
    // an item is better put away (ammunition that fits no weapon held, gear not
    // the unit's own); taking such items out of a container into the hands;
    // the weapon to the main hand, a shield off it, rounds into the quiver.
    int32_t get_body_part_size(int32_t part);
    int32_t get_part_attack_size(int32_t part);
    bool should_put_away_item(itemst &item);
    void put_away_container_items(itemst &container);
    void arrange_held_items();
    // Stands down from every fight (fear and respect of the figures change),
    // takes them up again (lethal fights become No Quarter), and whether the
    // unit is on a side of any running conflict (units/actions/conflict.cpp).
    void yield_in_conflicts();
    void resume_fighting();
    bool is_in_conflict() const;
    // What the unit sees and whom it must face this tick (units/actions/situation_scan.cpp).
    void scan_situation(unit_situationst &situation);
    // The adventure-mode steps of one unit (units/actions/adventure_pass.cpp).
    void decide_adventure_action(unit_situationst &situation);
    void advance_adventure_unit();
    int32_t squad_id = -1, squad_position = -1;  // saved
    // Carries out the chosen behaviour this tick (units/actions/behaviour_dispatch.cpp).
    void carry_out_behaviour(const unit_behaviour_choicest &choice, unit_situationst &situation);
    // Leaves the activities the unit's squad position links it to, and
    // dismisses the activities it runs itself (its first activity list).
    void leave_squad_activities();
    void dismiss_own_activities();
    // Shooting the readied ammunition from the weapon, and throwing an item,
    // at the target unit or else the tile (units/combat/ranged_shot.cpp); the
    // aim error of a shot, 0 to about n.
    void fire_ranged_weapon(itemst *weapon, itemst *ammo, unitst *target, int16_t x, int16_t y, int16_t z,
                            int16_t body_part, int32_t attack_level);
    void throw_item_at(itemst *item, unitst *target, int16_t x, int16_t y, int16_t z, int16_t body_part,
                       int32_t attack_level, int32_t throw_flags);
    int32_t get_aim_error(itemst *weapon, itemst *missile, int32_t n);
    // Steps whose bodies belong to the combat, status and emotion code; they
    // are called from here and do nothing until that code fills them.
    // move_flags: the charge's move flags (bit 1 a sparring charge).
    void resolve_charge(unitst &target, int32_t move_flags = 1);
    void release_all_grips();
    // The unit's next combat step against the target: a defence, a tug at
    // its own stuck weapon, a wrestling move or a blow, maybe with a charge
    // (units/combat/start_attack.cpp). option: one of build_attack_options'
    // entries or null; flags: START_ATTACK_* ; choice: an attack's wrestling
    // fields to repeat, or null.
    void start_attack(unitst &target, const attack_optionst *option, uint32_t call_flags,
                      const unit_actionst *choice, unit_situationst *situation);
    // Queues a wrestling attack on the target: a grip move or a new grab;
    // false when there was nothing to choose.
    bool start_wrestling_attack(unitst &target, const unit_actionst *choice);
    // The velocity of a blow from the unit's size and strength and the
    // item's weight, scaled by the roll and the factor (1000 neutral); at
    // least 1.
    int32_t get_blow_velocity(itemst *item, int32_t roll, bool profession_99, int32_t factor);
    // One tick of an engagement behaviour (units/combat/engagement.cpp).
    void engage_step(const unit_behaviour_choicest &choice, unit_situationst &situation);
    // A companion set against its leader leaves the party, the figures'
    // bond and the agreement behind it (units/combat/engagement.cpp).
    void leave_party_of(unitst &leader);
    // ---- interactions in play (units/syndromes/) -------------------------
    // Now and then, one in ten calls, a try of the unit's own usable
    // interactions (in_play_interactions.cpp).
    void try_in_play_interactions(unit_situationst *situation);
    // Whether the usable interaction may be used now in the context:
    // an interaction_usability code.
    int32_t check_usable_interaction(const can_do_interactionst &usable,
                                     const interaction_usage_contextst &context) const;
    // One use: checks, targets, effects and their lines; true when any
    // effect acted (interaction_use.cpp).
    bool use_interaction(const can_do_interactionst &usable, int32_t posture,
                         const interaction_usage_contextst &context, unit_situationst *situation);
    // The user's spoken line from the interaction's speech sets.
    void say_interaction_speech(const can_do_interactionst &usable, unitst *other);
    // The caller's situation asks for a reaction: a badly hurt unit takes a
    // carried mythical substance, then one interaction is tried
    // (context_interactions.cpp).
    void try_context_interactions(const interaction_usage_contextst &context, unit_situationst *situation);
    // Every lethal fight the unit stands in turns to no quarter
    // (units/actions/conflict.cpp).
    void escalate_conflicts();
    // The caste's blood, or the figure's own when the unit is its figure's
    // body (units/combat/strike_resolution.cpp); type -1 without one.
    void get_blood_material(int16_t &type, int32_t &index, int16_t &state) const;
    // The unit's turn in a conversation event (units/actions/conversation_turn.cpp).
    void take_conversation_turn(const unit_behaviour_choicest &choice, unit_situationst &situation);
    // A resident's home site and the walk along its streets it is on (null
    // when none; units/actions/site_walk.cpp; neither is saved yet).
    std::unique_ptr<unit_home_sitest> home_site;
    std::unique_ptr<site_walker_statest> site_walker;
    // One tick of the walk: to a structure, lingering there and home again.
    void walk_site(unit_situationst &situation);
    std::unique_ptr<unit_combat_statest> combat_state;
    unit_combat_statest &get_combat_state();
    bool check_tile_hazards();  // true when it took the unit over
    bool status_tick();         // true when the unit died or left play
    void advance_emotional_state(unit_situationst &situation);
    void propose_brawl(unit_behaviour_choicest &choice, unit_situationst &situation);
    void advance_awareness();

    // ---- added mass (units/unit_added_mass.cpp) ---------------------------
    // The mass the unit's syndrome effects add to its body, brought up to date
    // by update_added_mass before a strike reads it.
    int32_t added_mass = 0;
    void update_added_mass();

    // ---- what reaches the unit from its surroundings --------------------
    // The current body size with muscle and fat; currents carry units no
    // bigger than their force.
    int32_t size = 0;
    // Materials on and in the body (units/unit_contaminants.h); owned.
    std::vector<body_contaminantst *> body_contaminants;
    // Puts the material on the body part (placement bit 0: on its surface) or,
    // with body part -1, into the blood; an entry keeps the largest single
    // amount, and water on a surface washes other materials onto the tile.
    void add_body_contaminant(int16_t mat_type, int32_t mat_index, int16_t mat_state, uint16_t temperature,
                              int32_t amount, int16_t body_part, int16_t placement, int32_t wound_id);
    // Puts out every burning part; with a material (type not -1) also coats
    // each present outer part with 1000 of it.
    void douse_body(int16_t mat_type, int32_t mat_index, int16_t mat_state, uint16_t temperature);
    // Rain and snow on a unit in the open, once a status tick
    // (units/status/unit_weather.cpp).
    void feel_weather();
    // What lies on the body wears off, changes state with its temperature or
    // boils away, and the carried items' contaminants follow.
    void update_body_contaminants();
    // Throws the effect state away and rebuilds it from every wound's effect
    // block; a body that should be another creature then becomes it
    // (announce: tell the player; drop_items: drop what it carries rather
    // than take it off and back).
    void apply_wound_effects(bool announce, bool drop_items);
    // Turns the unit into the race and caste its effect blocks show
    // (units/status/unit_transform.cpp); it keeps its wounds and soul.
    void transform(bool announce, bool drop_items);
    // Hands the thought to the current soul's personality, felt or not by
    // the unit's state; a ghost, a dead unit or one without a soul drops it
    // (units/unit_emotion.cpp).
    void add_emotion(const thought_circumstancest &thought);
    // A readable item in a zone of the site's location, drawn among at most
    // 100 the unit can reach and (with a figure) learn from, with the
    // building id of its zone; null and -1 when none
    // (units/scholar_knowledge.cpp).
    void choose_book_to_read(int32_t site_id, int32_t location_id, itemst *&item, int32_t &zone_id) const;
    // Sets the topic in the figure's knowledge; true (with the learning
    // thought) when it was new.
    bool learn_topic(histfig_knowledgest &known, int32_t category, int32_t flag);
    // The unit's thoughts about an incident it saw (mode 0), came upon the
    // result of (1), heard of (2 and above) or learned of from a performance
    // (-1): a death moves it by its regard for the victim and, unexpected,
    // horrifies a person and hardens it; a reunion by its regard for the
    // other party.
    void react_to_event_record(const incidentst &incident, int32_t mode);
    // False when a shock overwhelms the unit: stress and vulnerability swell
    // it, hardening shrinks it, and a composure roll must stand against it.
    bool keeps_composure(int32_t shock, bool use_personality);
    // Steps the unit onto the tile: its position, the occupancy marks of the
    // two tiles and the holds the move breaks (units/unit_movement.cpp).
    void move_to_tile(int16_t x, int16_t y, int16_t z, bool leave_old_tile);
    // The unit's mark on its tile: standing, or lying for a prone unit. Taking
    // it off leaves a mark that another active unit on the tile still needs.
    void add_occupancy();
    void remove_occupancy();
    // Lets go of the climbed tile and item (its climber reference goes).
    void release_climb_hold();
    // Makes the unit lie on its tile, letting go of a climbing hold; nothing
    // for a caged, carried, flung or riding unit.
    void knock_down();
    // The movement capability word every standing test and path search of
    // the unit is asked with (world/standing.h names the bits): move for a
    // step or a path search, forced as if the unit were in a frenzied mood.
    uint32_t get_movement_flags(bool move, bool forced);
    // What the tile holds against the unit, in the hazard bits the danger
    // test weighs against the movement word: 0x1 closed, the liquid bits,
    // 0x10 also burning heat, 0x80 no deep liquid, 0x100 a citizen off the
    // walkable map.
    uint32_t get_tile_hazards(int16_t x, int16_t y, int16_t z) const;
    // How much heat the caste withstands: 0 none, 1 fire, 2 anything.
    int32_t get_fire_immunity_level() const;
    // Set from outside the movement rules, OR-ed into the movement word.
    uint32_t extra_movement_flags = 0;
    // Whether a chained unit would pull past its chain to reach the tile.
    bool is_beyond_chain_reach(int16_t x, int16_t y, int16_t z);
    // Whether the unit may stand on the tile: within its chain and standable
    // for its movement word (move chooses the word for a step).
    bool can_step_to(int16_t x, int16_t y, int16_t z, bool move);
    // Whether the soul has a like of the kind for the item kind and material
    // (-1 on either side matches); `notice` marks the matching likes as met,
    // and only a met like counts (units/unit_item_preferences.cpp).
    bool has_preference_for(int16_t kind, int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index,
                            bool notice);
    // The item's value to the unit: its value once for every met like it
    // meets; mode 2 asks only the food likes, mode 0 every other.
    int32_t appraise_item_by_preferences(itemst &item, int16_t mode, bool notice);
    // Marks the 3 x 3 tiles of a wagon centred on the unit as taken: standing,
    // or lying for a prone unit (units/unit_admission.cpp).
    void mark_wagon_footprint();

    // ---- walking a path (units/unit_step.cpp) -----------------------------
    // One step onto the path's next entry, true when the unit moved, with
    // the gait build-up, the noise and sounds of adventure mode, spatter carried
    // and picked up, webs, trampling and tracks (units/unit_step.cpp); pace
    // 9 is neutral, higher is quieter.
    bool take_step(int32_t pace);
    // Soils the parts that touch the ground with the tile's heavy liquids,
    // powders and pastes.
    void pick_up_spatter();
    // A track on the tile: ground marks, a trace of what clings to the
    // touching part or item, or a print (units/unit_tracks.cpp). forced: no
    // step direction (the unit lies or stands there); body_part -1 chooses.
    void leave_tracks(int16_t x, int16_t y, int16_t z, bool forced, int16_t body_part);
    int32_t move_noise = 0;  // the base noise of its movement, thousandths; not saved
    // One move along the path that clears the way when the next tile is
    // blocked: repair, knock over, swap, crawl, else give up the path and
    // the job ("Path blocked").
    void advance_along_path(int32_t pace);
    // Whether another active unit holds a grip on this one.
    bool has_grips_held_on() const;
    // Whether the unit grows old: never while reanimated or a ghost; else
    // unless its syndromes added NO_AGING without also removing it.
    bool is_subject_to_aging() const;

    // ---- syndromes (units/syndromes/unit_syndrome_steps.cpp) ------------
    // Contracts the syndrome, or renews the active one of the same id or
    // identifier, with the dose of the exposure; the wound and part tell
    // localized effects where to act. With step_now the syndrome takes one
    // step at once. The unit's record, or null when it is already over.
    unit_syndromest *add_syndrome(const syndromest *syndrome, int32_t wound_id, int16_t body_part, int32_t dose,
                                  bool step_now, std::optional<int32_t> start_year,
                                  std::optional<int32_t> start_tick);
    // Appends the (part, layer) pairs of the unit's body the effect acts on.
    void select_effect_targets(const creature_interaction_effectst &effect, std::vector<int16_t> &parts,
                               std::vector<int16_t> &layers, int32_t wound_id, int16_t body_part) const;
    // One step of the syndrome; true when it is over. The caller removes it.
    bool advance_syndrome(unit_syndromest &active);
    // Releases the syndrome's wounds and deletes the record.
    void remove_syndrome(unit_syndromest *active);
    // ---- social contests (units/social_roll.cpp) ------------------------
    // The social skills the unit brings to a contest of the kind (0 to 6),
    // each with its weight, in the kind's order: those its character lets it
    // use, or NEGOTIATION at 100 when none (or for another kind). At most
    // SOCIAL_SKILL_CHOICE_MAX entries.
    void choose_social_skills(int32_t kind, int16_t *skills, int32_t *weights, int32_t &count) const;
    // The contest value: -100..100, plus three draws up to ten times the
    // weighted mean effective skill of the chosen skills.
    int32_t roll_social_skill(int32_t kind) const;
    // Shares the experience among the chosen skills by their weights, at
    // least 1 each.
    void practise_social_skills(int32_t kind, int32_t amount);

    // A material taken in by mouth (units/syndromes/unit_ingestion.cpp): the
    // syndromes it carries that reach the caste by ingestion are contracted
    // with the amount as dose (0 still exposes), and a figure's body material
    // passes on the interactions its curse ties to that material.
    void ingest_material(int16_t mat_type, int32_t mat_index, int32_t amount);
    // An eaten or drunk item: its material with the amount, then every
    // contaminant on it with amount 0.
    void ingest_item_materials(const itemst &item, int32_t amount);
    // Whether some shearable layer of the caste has grown to its threshold
    // (units/syndromes/unit_job_subject.cpp).
    bool has_shearable_growth() const;
    // Whether a job already holds the unit as its subject (milked, caged,
    // treated ...), so that no second job claims it.
    bool is_job_subject() const;

    // ---- station (units/unit_store.cpp) -----------------------------------
    // Sets where the unit is heading; in adventure mode kind 3 without a
    // parameter becomes kind 0. The unit carrying this one (relationship slot
    // 8) takes the same station.
    void set_target_position(int16_t x, int16_t y, int16_t z, int32_t kind, int16_t param);

    // ---- more standing tests (units/unit_standing.cpp) -------------------
    bool is_member_or_guest() const;
    // Whether the unit counts among the player's own in tallies and lists.
    bool counts_for_player() const;
    bool is_wild_creature() const;
    bool has_wild_mark() const;
    // Whether the player does not see the unit: hidden and not a member, or
    // on a hidden tile; a caged unit is as hidden as the unit holding its cage.
    bool is_hidden_from_player() const;
    // What the unit stands on, from its body-capability cache: 3 it needs
    // nothing (no stance parts, a crutch, a martial trance, or no cache yet),
    // 2 every stance part works, 1 some do, 0 none (units/unit_skills.cpp).
    int32_t get_stance_support() const;
    // The sight posture the line-of-sight tests take: 0 a ghost or a
    // standing magma-sighted caste, 1 standing, 2 without any stance support.
    int32_t get_posture() const;

    // ---- gait and speed (units/unit_gait.cpp) -----------------------------
    // The delay of the next step in hundredths of a tick, 0..9999; gait gets
    // the gait in use, or null. train: an overloaded unit may gain strength.
    int32_t get_move_delay(bool train, bool use_buildup, const caste_gaitst **gait);
    // The gait the unit moves by now (climbing, swimming, crawling, flying or
    // walking) and its kind; null when the caste has none of that kind.
    const caste_gaitst *get_current_gait(int32_t &type);
    // The swimming level: 0 for a caste that cannot swim.
    int32_t get_swim_level() const;
    // The move delay as whole ticks, the fraction rolled; the move cooldown
    // rises to it.
    int32_t roll_move_delay();
    // Speed along x, y and z, from what carries the unit or its own step.
    void get_velocity(int32_t &x, int32_t &y, int32_t &z);
    // Whether the unit may jump to the tile: the ring two steps away when
    // standing, further along its heading when running fast (units/unit_jump.cpp).
    bool can_jump_to(int16_t x, int16_t y, int16_t z);
    // The gait option of each gait kind (caste_gait_type) the unit moves by
    // now, -1 for its body's default; refreshed each decision from the
    // player's choice while GAIT_CHOSEN_BY_PLAYER is set in gait_control,
    // else from the body (units/status/unit_mind_steps.cpp). All saved.
    static constexpr uint32_t GAIT_CHOSEN_BY_PLAYER = 1u << 0;
    int32_t gait_in_use[5] = {-1, -1, -1, -1, -1};
    int32_t gait_chosen[5] = {-1, -1, -1, -1, -1};
    uint32_t gait_control = 0;

    // ---- the tick's update and decision (units/unit_update.cpp,
    // units/unit_behaviour.cpp, units/job_completion.cpp, units/seek_job.cpp)
    int32_t action_countdown = 0;  // ticks until the unit may act again; saved
    int32_t carried_by_id = -1;    // the unit that carries or leads this one; saved
    int32_t bearer_id = -1;        // the unit that bears this one (a wagon for its puller); saved
    int32_t hold_id = -1;          // -1 unless something holds the unit in place; saved
    uint8_t meeting_counter = 0;   // steps of a meeting under way; saved
    int32_t invader_role = -1;     // 0-14 the part an invader plays; saved
    // The invader's place in its invasion, all saved: the crew of its siege
    // vehicle, the route it follows, the route point it heads for and the
    // furthest one it came within 3 tiles of (-1 none), the tile a siege
    // engineer builds at and the wall it attacks (x -30000 none).
    int32_t invasion_team_id = -1, invasion_route_id = -1;
    int32_t route_point_index = -1, furthest_route_point = -1;
    map_posst construction_target, wall_target;
    // Gives up that place, as on joining another invasion.
    void clear_invasion_place();

    // The upkeep of the tick: squad duty, a lost followed unit, the insane
    // and broken-down states (job given up, wandering), and a stale meeting.
    void update_conditions();
    // The unit's decision of the tick from what its scan saw.
    void decide_and_act(unit_situationst &situation);
    // Some queued action occupies the unit (kinds 0-27 but 7).
    bool has_active_action() const;
    // Takes part in an activity that feeds a badly unmet need of its own.
    bool has_committed_activity() const;
    // Leaves every activity of its first two lists.
    void leave_all_activities();
    // Fills the candidate with what the unit does next (soulless units ask
    // a short ladder).
    void choose_behaviour(unit_behaviour_choicest &choice, unit_situationst &situation);
    // The unit carries its group's goal a step further and turns on the
    // units it sees as its group, kind, work or regard bids it
    // (units/unit_group_orders.cpp, units/unit_hostility.cpp).
    void advance_group_orders(unit_situationst &situation);
    // The parts of the decision that later subsystems fill in: each leaves
    // the unit as it is until then.
    void choose_restricted_behaviour(unit_behaviour_choicest &choice);
    void propose_danger_escape(unit_behaviour_choicest &choice, unit_situationst &situation);
    void propose_keepstead_needs(unit_behaviour_choicest &choice, unit_situationst &situation);
    void propose_tantrum_act(unit_behaviour_choicest &choice, unit_situationst &situation);
    // The proposers of the later rungs (units/proposers/), each asked with
    // its threshold; the situation is not read by every one.
    void propose_attack_nearest_enemy(unit_behaviour_choicest &choice, unit_situationst &situation,
                                      int32_t threshold);
    void propose_follow(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold);
    void propose_nest_box(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold);
    // An orderly unit, now and then, carries the first of its belongings that
    // has a reachable place in its rooms' furniture there.
    void propose_store_owned_item(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold);
    void propose_roaming_visit(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold);
    void propose_daily_activities(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold);
    void propose_vermin_hunting(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold);
    void propose_merchant_step(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold);
    // A place to wash at the priority: beside the nearest usable well, else at
    // water the drinking search finds; a hauled item is dropped first.
    void propose_water_visit(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold);
    // The unit searches its tile for small creatures of the region (one
    // time in five some turn up) and tells of it with the verb of the
    // searching ability: the first for the adventurer, the second for others.
    void search_for_vermin(const std::string &adventurer_verb, const std::string &other_verb);
    // Without a civilisation, come with a visit record.
    bool is_civless_visitor() const { return civ_id == -1 && visit.id != -1; }
    // Whether the unit cannot breed: a ghost, gelded, or made STERILE by what
    // acts on it (the body capabilities are brought up to date first).
    bool has_body_restriction();
    // A thirsty or hungry unit's way to drink or eat (units/unit_food_seeking.cpp):
    // a candidate at the priority, the job in the way cancelled, or a pause
    // of 200 ticks when nothing is found. `handled` (in and out) tells that
    // a candidate was set or the unit told to wait; `relaxed` is set when
    // the put-away behaviour asks in passing; search mode 2 looks for stored
    // drinks too.
    void propose_drink(unit_behaviour_choicest &choice, bool &handled, bool relaxed, int32_t search_mode,
                       int32_t priority);
    void propose_eat(unit_behaviour_choicest &choice, bool &handled, bool relaxed, int32_t priority);
    // 0 fit to eat now, 1 refused by the diet, 2 too hot, 3 too cold.
    int32_t food_refusal(const itemst &item) const;
    bool update_wagon();
    // A squad member's training on its own (units/proposers/individual_drill.cpp):
    // ranged practice on a free lane of an archery range of its squad, else
    // a skill drill in one of its barracks. Without `ordered` only when the
    // squad has no order this month and the unit feels the lack. `started`
    // tells that it joined a new drill.
    void propose_individual_drill(bool &started, bool ordered);
    // The skills to drill: those of the ranged weapons it carries, and those
    // of its melee weapons and shields with dodging.
    void collect_drill_skills(std::vector<int16_t> &ranged, std::vector<int16_t> &drill) const;
    // The meetings with officials (units/proposers/meetings.cpp), each at
    // the threshold 75: handing over what a delivery request names, pairing
    // a requester with the holder of the position it wants, a visitor's
    // stay running out or its petitions, a resident asking for citizenship
    // (files a request, writes no candidate), a resident's own requests,
    // and the holder choosing the meeting room.
    void propose_delivery_request(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold);
    void propose_meeting_pairing(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold);
    void propose_scheduled_meeting_step(unit_behaviour_choicest &choice, unit_situationst &situation,
                                        int32_t threshold);
    void request_noble_meeting(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold);
    void propose_requested_meeting(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold);
    void propose_meeting_place(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold);
    // Whether the job may be broken off for something else (true without one).
    bool job_is_interruptible() const;
    // One work action of the current job ran out: a fetch step, a tick of the
    // work timer, or the job's completion. `finished` and `experience` are
    // set by the caller to false and 30; see the driver for the answer.
    bool complete_work_action(bool &finished, int32_t &experience);
    // The job steps kept with unit behaviour (units/unit_job_steps.cpp): walking
    // to an infant and picking it up, and the general preparation of a job
    // whose type has no step of its own.
    void seek_infant();
    // The keepstead's tax tour (units/unit_tax_collection.cpp; the state is
    // `plotinfo.tax_collection`): one tick of the collector's job, one of an
    // escort's; and whether an owner cannot be taxed (inactive, out of its
    // ordinary state, unable to speak, a child, a soldier; with the family,
    // also through an exempt partner).
    void collect_taxes();
    void guard_tax_collector();
    bool is_tax_exempt(bool with_family) const;
    void gather_job_items();
    // The digging completion at the tile, then the next job for an idle digger.
    void complete_dig_job(int16_t x, int16_t y, int16_t z, bool &finished);
    // Takes the best posted job the unit may do now, and heads for it.
    void seek_job(bool seek_designations, bool skip_building_and_item_jobs, bool construction_only);
    // The status counter of the kind moved by delta within 0..maximum (a new
    // one made unless only_existing); null when none is made.
    int32_t *adjust_status_counter(int16_t kind, int32_t delta, int32_t maximum, bool only_existing);

    // ---- the unit's side of jobs (units/unit_job.cpp) ---------------------
    // Makes the job the unit's: it leaves the postings and gets the unit as
    // its worker. A job the unit already had is reported and given up first,
    // so that it is free for another worker.
    general_refst *assign_job(jobst *job);
    // Whether the unit's labor switches let it take the job (a building job
    // is judged by the building, and refused without one), and whether it is
    // awake and free: not gone, caged or unconscious, and not asleep where
    // it stands (units/unit_labor_permission.cpp).
    bool has_labor_for_job(const jobst &job, const buildingst *building) const;
    bool is_awake_and_free() const;
    // The unit's general references (units/unit_ref_queries.cpp): whether
    // one of the kind names the id; taking away the assignment to a zone
    // (-1 any), or every reference of a kind (true when one went); the item
    // the unit is inside (a cage) and the building of the first reference
    // of a kind, null when none.
    bool has_general_ref(int32_t kind, int32_t id) const;
    bool remove_zone_assignment_ref(int32_t zone_id);
    bool remove_general_refs_of_kind(int32_t kind);
    itemst *get_container_item() const;
    buildingst *get_ref_building(int32_t kind) const;
    // A carried item or a part still there burns.
    bool is_on_fire() const;
    // Whether the unit carries an artifact, loose or inside what it carries
    // at any depth (`include_units`: also what units held inside carry), and
    // the ids of those artifacts added to `artifact_item_ids`, ascending,
    // each once (units/unit_ref_queries.cpp).
    bool carries_artifact(bool include_units) const;
    void collect_carried_artifacts(std::vector<int32_t> &artifact_item_ids, bool include_units) const;
    // The site a unit stands on (a caged one: its cage's), null when none;
    // whether it belongs to a site by a figure's site link (prisons aside)
    // or, without a figure, the site it was made for; whether it belongs to
    // the one it stands on; and whether its figure travels by calling (trade,
    // performing, mercenary work and the like) or has any link to the site
    // (units/unit_site_queries.cpp).
    world_sitest *get_current_site() const;
    bool has_site_link(int32_t site_id) const;
    bool is_linked_to_current_site() const;
    bool is_traveller_or_linked_to(int32_t site_id) const;
    // What the creature is worth to a merchant: its caste's pet value (twice
    // for a trained hunter or war animal) over the value divisor, raised by
    // the caravan's price for it when the caravan keeps one above 128.
    int32_t get_trade_value(const caravan_recordst *caravan) const;
    // The graphics map's drawing of the unit on its cell (units/unit_map_sprite.cpp):
    // its sprite by state mark and flag word, and a spilled-guts trail
    // toward where it came from. Nothing in the text display.
    void draw_map_sprite(map_layer_bufferst &buffer);
    // The UNIT_SPRITE_* flag word at `ticks` milliseconds of the system clock.
    uint16_t get_map_sprite_flags(uint32_t ticks) const;

    // ---- body-part status (units/unit_body_status.cpp) ---------------------
    // Derives the status bits of every part from the wounds and the layer
    // damage and traces the nerves from the thinking parts; nothing while
    // flags2 bit 4 is set, which it sets.
    void update_body_part_status();
    // Whether the part has come off the body: its load-bearing layers
    // (structural, else muscular, else any) all broken through, unless a
    // whole connecting layer holds it; a part that hangs by its children
    // goes only with them (their severed marks read with use_marks).
    bool is_body_part_severed(int32_t part, bool use_marks) const;

    // ---- natural attacks (units/unit_attacks.cpp) --------------------------
    // Some hold of kind 0 with flags 1 uses the part.
    bool is_part_holding(int32_t part) const;
    // One of the attack's parts works, is not busy holding and keeps the
    // layer the attack strikes with.
    bool is_attack_usable(const caste_attackst &attack);
    // The indexes of the caste attacks the unit can make now: the main
    // attacks when there are any, and one dependent attack at most beside the
    // independent ones.
    void list_usable_attacks(std::vector<int32_t> &out);
    // What the unit can grab with (own_use) or be grabbed by: whole parts
    // that can be reached (a grasping part, or a limb that no standing leg
    // hangs from unless the unit lies), free of holds and held items; and
    // the items held in a hand that no hold uses (own use) or everything
    // carried.
    void list_grab_options(std::vector<itemst *> &items, std::vector<int16_t> &parts, bool own_use);
    // Removes one hold entry of the unit, the others keeping their order.
    static void release_hold(unitst &unit, int32_t index);
    // Drops every hold made with a missing part, with its mirror on the
    // other unit.
    void release_holds_of_lost_parts();
    // Simultaneous attacks come quicker but weaker: with two or more attack
    // actions queued, those still to roll strike and recover in half the
    // time, a quarter when one of the first two is a bad multi-attack.
    void apply_multiple_attack_penalty();

    // Moves every place the unit keeps by the offset when the local map is
    // moved under it; places left unset (x -30000) stay unset
    // (units/unit_map_shift.cpp).
    void shift_coordinates(int16_t dx, int16_t dy, int16_t dz);

    // ---- reaching places and keeping a path (units/unit_path.cpp) ---------
    // Whether the tile lies in the unit's walk group (a ghost carrying
    // nothing goes anywhere) and within its area limits.
    bool can_reach_tile(int16_t x, int16_t y, int16_t z, bool use_burrows) const;
    bool is_within_area_limits(int16_t x, int16_t y, int16_t z, bool use_burrows) const;
    // Whether the tile lies in one of the burrows the unit is held to; true
    // for a unit held to none and for the fighting professions.
    bool is_inside_active_burrows(int16_t x, int16_t y, int16_t z) const;
    // The burrows that confine the unit (units/unit_danger_escape.cpp): none
    // for the fighting professions and, in keepstead mode, for non-residents;
    // there the current alert's burrows when it lists any; else those listing
    // the unit. Ids ascending.
    void get_active_burrows(std::vector<int32_t> &out) const;
    // A random tile of the rectangle, clamped to the map, on the unit's level
    // or one above or below, that the unit can stand on and reach; x is
    // -30000 after 100 failed draws. The edge form also tries a random level
    // and takes only tiles on the map's border.
    void pick_reachable_tile_in_rect(int16_t &x, int16_t &y, int16_t &z, int16_t x1, int16_t x2, int16_t y1,
                                     int16_t y2) const;
    void pick_reachable_edge_tile_in_rect(int16_t &x, int16_t &y, int16_t &z, int16_t x1, int16_t x2, int16_t y1,
                                          int16_t y2) const;
    // The position of the nearest reachable peaceful wild creature this unit
    // may eat, random among the equally near; x is -30000 when none.
    void find_nearest_prey(int16_t &x, int16_t &y, int16_t &z);
    // Whether the unit may be hunted for food: a wild, living creature that
    // can be butchered; a thinking one only where the keepstead's people
    // accept eating such.
    bool is_edible_prey() const;
    // Takes the unit off the assigned list of every zone.
    void leave_all_zones();
    // 0 the unit can climb; 1 no climbing part is free; 2 every climbing
    // part is unusable; 3 its caste cannot climb; 4 it just failed a climb
    // (only with check_status).
    int32_t get_climb_blocker(bool check_status);
    // Makes sure the unit has a path toward its path goal: searches at most
    // once per back-off period and, when no path exists, logs, announces the
    // stuck unit once per run of failures, drops the goal and gives up the job.
    void update_path();
    // Picks an exit on the map's edge and makes it the unit's station (kind
    // 27 "Head for Edge"); true when the unit is already milling about
    // under way.
    bool head_for_map_edge();
    // Walks a unit of a travelling group toward the map edge that faces its
    // group's world destination and takes it off the map there (behaviour
    // kind 89); not the keepstead's `head_for_map_edge` above.
    void travel_toward_world_target();
    // The unit leaves its travelling companion over an agreement: it tells
    // the other why (a talk of speech kind 117 with the agreement, the remark
    // code and the detail), drops its party leader and the ties of the party.
    void part_ways(int32_t code, int32_t agreement_id, int32_t detail_id, unitst &other);
    // A place to mill about away from the unit's recent trail, made its
    // station (kind 9) and path goal (kind 5 "Marauder Mill"); false when
    // none is found.
    bool seek_distant_destination();
    // The occupancy marks of an equipment creature on the nine tiles around
    // it; clearing a lying mark leaves it where another lying unit covers the
    // tile.
    void mark_large_footprint();
    void clear_large_footprint();
    // Whether the unit can act on the other directly: -1 in contact, 0 no
    // other unit, 1..7 this unit lies, is carried, chained, flung, in or on a
    // vehicle or climbing, 8..14 the same of the other, 15 the same tile, 16
    // no path, 17 too far (more than one step).
    int32_t check_close_contact(const unitst *other) const;

    // ---- digging (units/unit_dig.cpp) -------------------------------------
    // One work step of a digging job on the tile: the tool check, the timer,
    // the three worn stages of a natural wall and the final dig. worked and
    // ended are only ever set.
    void advance_dig_job(int16_t x, int16_t y, int16_t z, bool &worked, bool &ended);
    // Carries out the dig of one digging job type at the tile; job_level is
    // the job's own z (Dig channel works below it).
    void dig_tile(int16_t x, int16_t y, int16_t z, int16_t job_type, int16_t job_level);
    // Changes the tile into the shape (0 floor, 5 open space ...) with its
    // stone yield; what is made goes to items.
    void excavate_tile(int16_t x, int16_t y, int16_t z, int16_t shape, std::vector<itemst *> &items,
                       int16_t job_type);

    // ---- squads, equipment and care (units/combat/) ------------------------
    // Health-care job support (units/combat/health_care.cpp). A reachable
    // tile beside (x, y) on level z, the nearest to the unit, drawn among
    // equals; -30000 when none.
    void pick_tile_beside(int16_t x, int16_t y, int16_t z, int16_t &out_x, int16_t &out_y, int16_t &out_z) const;
    // The patient bleeds the layer's bleeding value less the surgeon's skill
    // / 25, at most its blood: onto the surgeon, the furniture's first item
    // or the floor around it.
    void bleed_under_surgery(unitst *surgeon, buildingst *furniture, const unit_wound_partst &wound_part,
                             int32_t layer_bleeding, int32_t skill);
    // Append to the health record (made when missing); a treatment also ends
    // the status counters of kinds 3 and 29 to 38.
    void record_treatment(int32_t caregiver_id, int16_t job_type, const int32_t values[5]);
    void record_diagnosis(int32_t value, int32_t diagnoser_id);
    // Treatment needs (units/unit_treatment_needs.cpp). Rebuilds the health
    // record's need bits from the wounds, syndromes and body state without a
    // doctor, taking off bandages and casts no longer needed.
    void update_treatment_needs();
    // What a Diagnose patient job finds: wounds and syndromes become
    // diagnosed and the per-part treatments are recorded. Without a doctor,
    // syndromes are simply marked identified.
    void diagnose(unitst *doctor);

    // Small operations (units/combat/small_unit_operations.cpp).
    // The caste's BUILDINGDESTROYER for a unit that may topple buildings.
    uint8_t get_building_destroyer_level() const;
    bool can_be_scared() const;
    // Resets this unit's cached relations, makes its figure an enemy of the
    // other's entities and breaks the leader links between the two (and, for
    // the adventurer, with all its followers).
    void break_ties_with(unitst &other);
    // With the economy on, the money (saturating) goes to the unit, its
    // spouse, a child's parents and its living young children.
    void set_money(int32_t value);
    void add_money(int32_t amount);
    // The largest contact area of a fully penetrated wound entry on each
    // global tissue layer; derived from the wounds, not saved.
    std::vector<int32_t> layer_open_area;
    void update_layer_open_area(int32_t layer);
    // Set to 1 when the resting adventurer is struck; the adventure screen
    // reads it. Not saved.
    int16_t struck_while_resting = 0;
    void note_struck_adventurer(adventurest &state);

    // Queries of the status tick, jobs and activities
    // (units/combat/small_unit_queries.cpp). Grime is bits 15-17 of a
    // part's status word.
    int32_t get_part_grime(int16_t part) const;
    void add_part_grime(int16_t part);
    bool part_is_cleaned(int16_t part) const;
    bool job_may_be_replaced() const;
    bool can_work_with_hands();

    // Squad training support (units/combat/squad_training.cpp). The month
    // entry of the squad's routine in force, or null.
    squad_schedule_entryst *get_squad_schedule_entry() const;
    // The position's own first order, else the squad's, else the routine's
    // order for the position this month; null for none.
    squad_orderst *get_current_squad_order() const;
    // Puts the unit's id on the training lists it belongs on
    // (units/combat/squad_training.h).
    void add_to_training_lists(std::array<std::vector<int32_t>, 47> &lists);

    // Sparring and activity spots (units/combat/sparring.cpp). One step of
    // the match for this unit: true when the match cannot go on.
    bool spar_with_partner(sparring_matchst *match);
    // Heads for a fitting tile of the area (or of the building's area, the
    // free tiles next to the most standing units first); false when none.
    bool go_to_spot_in_play_area(const play_areast &area, int16_t goal);
    bool go_to_spot_in_building(buildingst *building, int16_t goal);
    // Drawn anew after each sparring blow; the attack code reads it. Not saved.
    int32_t strike_draw = 0;

    // Uniform and civilian equipment (units/combat/uniform_equipment.cpp,
    // units/combat/civilian_equipment.cpp). With the update request set,
    // rebuilds the list of the current mode and the pick-up and drop lists.
    void update_uniform_equipment();
    // The civilian list (mode 0): tools of the unit's labors, a hunter's
    // quiver and rounds, and the symbols of the positions its figure holds.
    void update_civilian_equipment();

    // Attachment to carried items (units/combat/item_attachment.cpp), kept in
    // `item_use_tally`: a strike committed with the item counts one use;
    // carrying it adds time, and at every 144000 the unit may grow attached
    // or, attached, name a well-used weapon.
    void count_item_use(itemst *item);
    void note_carried_item(itemst *item);

    // ---- age, body size and condition (units/unit_age_size.cpp) ----------
    // When a curse froze the unit's age (-1 -1 while it runs), and the frozen
    // time gathered so far, subtracted from the age (ticks within a year).
    int32_t frozen_age_year = -1, frozen_age_season_count = -1;
    int32_t credit_age_year = 0, credit_age_season_count = 0;
    // The size block beside `size` and `size_base`: size to the power 0.666,
    // and 10 x the cube root of ten times the size.
    int32_t area = 0, area_base = 0, length = 0, length_base = 0;
    // Percent from the height, broadness and length appearance values, at
    // least 1; current while flags3 bit 1 is set.
    int32_t size_modifier = 100;
    // Optional percent factors of `body_modifiers`; a missing entry is 100.
    std::vector<int32_t> appearance_value_scales;
    // How muscle and fat enlarge the grown size: size = base x (fixed +
    // strength term + fat term) / divisor; a divisor of 0 keeps the base.
    struct {
        int32_t divisor = 0, fixed = 0, fat = 0, strength = 0;
    } body_size_terms;

    // Days since birth (frozen time not subtracted), whole years of age and
    // the tick within the current year of age, both less the frozen time.
    int32_t get_age_in_days() const;
    int32_t get_age_years() const;
    int32_t get_age_tick_of_year() const;
    // Starts or ends the freeze of the age by the unit's state; each status tick.
    void update_age_freeze();
    // The grown size at that age from the caste's growth curve; `reset`
    // starts the blood afresh.
    void update_body_size(int32_t age_in_days, bool reset);
    void update_size_modifier();
    void change_stored_fat(int32_t delta);
    // Idle physical attributes rust, and lose points, at the caste's rates.
    void decay_physical_attributes();
    // 0 comfortable, 1 too hot, 2 too cold at that outdoor temperature.
    int32_t get_climate_discomfort(uint16_t temperature) const;
    bool can_keep_exerting() const;
    // (value - rust) of a physical attribute, scaled and shifted by the
    // effects' attribute changes; may be negative.
    int32_t effective_physical_attribute(int32_t attribute) const;
    // Starts (ticks > 0) or, with 0, ends a pregnancy: the father's genes,
    // caste and figure are forgotten; a negative count changes nothing.
    void set_pregnancy_timer(int32_t ticks);

    // ---- body-part sizes and insulation (units/unit_body_insulation.cpp) --
    // Each part's relative size scaled by the appearance values; current
    // while flags3 bit 0 is set.
    std::vector<int32_t> body_part_sizes;
    // Per part: insulation by tissue, strength and fat (small parts add their
    // parent's clothing), and the coverage of what is worn over it; current
    // while flags2 bit 21 is set.
    std::vector<int16_t> body_part_insulation, body_part_clothing_insulation;
    void update_body_part_sizes();
    void update_body_part_insulation();
    // The coverage with which a worn or wrapped item covers the part; 0 when
    // it does not (units/clothing_coverage.cpp).
    int16_t get_item_coverage(const unit_inventory_itemst &entry, int32_t part) const;
    // The healing interval of every tissue layer (global index), of tendons
    // and of ligaments, computed for the effective RECUPERATION in
    // `healing_recuperation` (-1 never computed).
    std::vector<int32_t> layer_healing_intervals;
    int32_t tendon_healing_interval = 0, ligament_healing_interval = 0;
    int32_t healing_recuperation = -1;
    void update_healing_intervals();

    // ---- body temperature (units/unit_temperature.cpp) -------------------
    // Per part, made on demand at 10050; flags3 bit 8 marks a body with no
    // part out of its safe range.
    std::vector<temperature_pairst> body_part_temperatures;
    // The world tick stamp of the last full exchange; -1 forces the next.
    int32_t last_temperature_step = -1;
    // The current wound of each kind: heat, cold, burning, melting, boiling,
    // freezing, condensation; -1 none.
    int32_t temperature_wound_ids[7] = {-1, -1, -1, -1, -1, -1, -1};
    void ensure_body_part_temperatures();
    void set_body_temperatures(bool set_body, bool items_a, bool items_b);
    void fill_body_temperatures(uint16_t temperature, bool set_body, bool items_a, bool items_b);
    void exchange_part_temperature(uint16_t target, int32_t part, int32_t rate, bool ignore_clothing);
    void update_body_temperature(uint16_t environment, bool full, int32_t rate);
    void apply_temperature_damage();

    // ---- sight (units/unit_sight.cpp) -------------------------------------
    // Grades of the tiles within 10 of the unit by its facing, 21 x 21 cells
    // at (dx + 10) x 21 + (dy + 10); empty until first needed, rebuilt after
    // the facing changed (flags3 bit 23).
    std::vector<uint8_t> vision_cone;
    // 0 the viewer does not see the target, 1 at the edge of its vision, 2
    // clearly.
    int32_t can_see_unit(unitst &target);
    void update_vision_cone();
    // Marks the place visited and, for a place of kind 0, walks there
    // (path goal 208).
    void visit_remembered_place(unit_remembered_placest &entry);
    // The open conversation the unit leads among its own activities; when it
    // leads none, starts one with the unit as its first participant. False
    // when none could be made.
    bool find_led_conversation(activity_entryst *&activity, activity_eventst *&event);
    // The tiles the unit can walk to within the steps, its own tile left out,
    // into array 0 of the shared point buffer (count 0: none).
    void flood_reachable_tiles(int16_t max_steps);
    // The short flood search with climbing and jumps over one-tile gaps; the
    // last wave's frontier is left in array 0 of the point buffer.
    void flood_search_nearby(int16_t max_waves, uint8_t default_depth);
    void set_facing(int32_t x, int32_t y);
    // A blast at (x, y, z) flings the unit away as a unit projectile
    // (units/unit_fling.cpp); nothing for a force too weak for its size.
    void fling_from(int16_t x, int16_t y, int16_t z, int32_t force);

    // ---- what covers each part (units/clothing_coverage.cpp) --------------
    // What covers each part; small parts list nothing (they use their
    // parent). Current while flags2 bit 24 is set; derived, made at the first
    // build (kept apart so a unit with its soul stays within a chunk's room).
    std::unique_ptr<unit_coverage_indexst> coverage;
    void build_coverage_index();
    // The broader test combat asks: also small parts through their parent,
    // held shields and worn crowns.
    bool does_item_cover_part(const unit_inventory_itemst &entry, int32_t part) const;
    // Marks (wound flag bit 2) the wounds that hold a stuck item; nothing
    // while flags3 bit 2 says the marks are current.
    void mark_wounds_with_stuck_items();
    // The stuck or sewn-in item of the entry comes out of its wound: the
    // wound's layers bleed and hurt again.
    void aggravate_wound(const unit_inventory_itemst &entry);
    // The body's clothing slots with the pieces worn in each layer.
    void build_worn_layer_summary(std::vector<equipment_slotst> &out);
    // Puts the worn and wrapped pieces of each part back in layer order,
    // innermost first (every other entry keeps its place), and brings what
    // covers each part and the warmth of the clothing up to date.
    void update_worn_layers();
    // Whether the rest slots of a daily schedule are for sleep: not for a
    // berserk unit or an infant (moods 7 and 8), the undead, a ghost, or a
    // unit that does not sleep as its caste flags and curse have it
    // (units/unit_night_rest.cpp).
    bool sleeps_at_night() const;

    // ---- heat blasts (units/unit_temperature.cpp) --------------------------
    // Dragonfire and the like: every carried item and, without a fixed
    // temperature, every part is offered 50000 to catch fire.
    void expose_to_extreme_heat();
    // Sets the part burning when the temperature reaches the ignite point of
    // its outermost whole layer, on a dry tile and without water on it.
    void try_ignite_body_part(uint16_t temperature, int32_t part);

    // ---- force and fear (units/unit_force.cpp) -----------------------------
    // How hard the unit pulls or grabs with the item (null: bare), at least 1.
    int32_t get_pull_force(itemst *item, int32_t skill_level, bool bonus, int32_t percent);
    // A blow's fear, scaled by BRAVERY; nothing for amounts of 0 or less.
    void add_fear(int32_t amount);

    // ---- sensing by creature class (units/unit_sight.cpp) -----------------
    // True when the viewer senses the target by its creature class, with the
    // tile and colours to draw it with.
    bool get_sensed_appearance(const unitst &target, uint8_t &tile, uint8_t &fg, uint8_t &bg, uint8_t &bright) const;

    // ---- impacts on a flung body (units/unit_impact.cpp) -------------------
    // The body slams into an obstacle, or skids along the floor: blunt strikes
    // by the ground's material on random parts, spikes of a weapon building
    // underneath, and the death cause when the impact killed it.
    void take_full_impact(int32_t force);
    void skid_along_ground(int32_t force);

    // ---- moved by something else (units/vehicle_step.cpp) -----------------
    // Readies the unit for a move to (x, y, z) by a cart, a flight or a fall:
    // its spill trail, its facing, what others hold of it and its holds.
    void prepare_displacement(int16_t x, int16_t y, int16_t z);

    // ---- danger (units/unit_danger.cpp) -----------------------------------
    // Whether the tile is unsafe for the unit: deadly or closed, off the
    // walkable map for a citizen, or holding liquid or heat its movement
    // cannot cope with. Work and care are not started there.
    bool is_tile_dangerous(int16_t x, int16_t y, int16_t z);
    bool stands_in_danger();

    // ---- care requests (units/unit_care_requests.cpp) ---------------------
    // A confined unit is let out of an item that holds nobody, else asks for
    // water or food.
    void update_confined_unit();
    // Posts one "Give water" or "Give food" job for the unit when it needs one.
    void request_water_or_food();
    // Posts a "Recover wounded" job; `already_cared_for` is set when the unit
    // lies in a hospital or in traction.
    void request_wounded_recovery(bool &already_cared_for);
    // A dead person with a body is given the first free tomb that admits it.
    void claim_tomb();

    // ---- storage of belongings (units/unit_storage_summary.cpp) ----------
    // The unit's own rooms (zone kind -1 all, else only zones of that kind)
    // summarised for the put-away code; the furniture of its squad position.
    void summarize_owned_rooms_and_items(room_storage_summaryst &summary, int32_t zone_kind);
    void summarize_squad_storage(squad_storage_summaryst &summary);
    // A random free tile of a random qualifying owned room; x -30000 none.
    void pick_free_tile_in_owned_room(int16_t &x, int16_t &y, int16_t &z, int32_t zone_kind);
    // Where the unit puts the item away (x -30000 nowhere); `no_floor` keeps
    // it from choosing a bare floor tile of its room.
    void choose_storage_spot(itemst &item, int16_t &x, int16_t &y, int16_t &z, const room_storage_summaryst &rooms,
                             const squad_storage_summaryst *squad, bool no_floor);
    // Lists the building among the unit's rooms unless it is listed already.
    void add_owned_room(buildingst *building);

    // ---- squad equipment and carried items (units/unit_carried_items.cpp) --
    // A STANDARD, CHILD or BABY of a pet caste.
    bool is_plain_pet() const;
    // A carried container offered to an entity passes the offer on to what
    // it holds.
    void propagate_offer_refs();
    // Empties the carried container at the unit's feet; pets stay inside.
    void empty_container_here(itemst &item);

    // ---- squad equipment, claims and perched creatures (units/unit_equipment_squad.cpp)
    // Refreshes what the unit carries in the world's item lists and, with
    // `update_lists` in keepstead play, files each piece of military
    // equipment as assigned to its squad or free.
    void refresh_squad_equipment(bool update_lists);
    // Claims whose item is gone are marked settled.
    void mark_item_claims_done();
    // Now and then a creature perched on the unit stirs a feeling.
    void feel_perched_creatures();

    // ---- equipment placement (units/unit_equipment.cpp) -------------------
    // Where an item goes on the body: its inventory mode, body part and
    // insert index (-1 append). False when it does not fit or no part takes
    // it; make room drops the lowest-armour blocking piece and tries again.
    bool get_equip_slot_for_item(itemst *item, int16_t &mode, int16_t &body_part, int32_t &insert_at,
                                 bool make_room);
    bool choose_equip_slot(int16_t item_type, int16_t item_subtype, int32_t handedness, int16_t armor_level,
                           int32_t wear, int16_t &mode, int16_t &body_part, int32_t &insert_at, bool make_room);
    // The parts that may take an item of the type, from the last part to the first.
    std::vector<int16_t> list_body_parts_for_item(int16_t item_type, int32_t handedness) const;
    // Adds the item where it goes; held (or hauled) when it goes nowhere.
    void equip_item(itemst *item, bool make_room, bool notify);
    // The layering room of the part for a layer: the size worn at or below
    // it, the least permit left above it and whether a shaped piece is worn.
    void get_layer_room(int16_t body_part, int32_t layer, int32_t &size, int32_t &permit, bool &shaped) const;
    // The tidy-up of what the unit carries: one crutch, one weapon a hand,
    // one shield, packs and clothing worn, the rest dropped, and said so.
    void reorganize_possessions();
    // Begins taking the artifact (or the artifacts inside it) to a place of
    // the unit's groups that wants it, in a store-object activity.
    void start_storing_artifact(itemst &item);

    // ---- outfitting from the civilisation (units/unit_outfitting.cpp) -----
    // The entity gives the unit its possessions; soldiers (HAMMERMAN to
    // RECRUIT) are armoured at level 2, everyone else not.
    void equip_from_entity(historical_entityst &entity, bool register_items, bool fill_in, int32_t temperature);
    // The same from the unit's civilisation at the armour level; nothing
    // when the civilisation does not exist.
    void equip_from_civilization(bool register_items, bool fill_in, int32_t temperature, int32_t armour_level);
    // Outfits the unit from the entity its figure belongs to (a site
    // government over any other), else from its civilisation. A link to a
    // missing entity is logged.
    void equip_from_figure(int32_t temperature);
    // Dresses the unit anew from the entity for the temperature (60001 the
    // entity's home): `strip` first takes off the worn clothing of armour
    // level 0; melee soldiers get the squad uniform and armour, ranged ones
    // lighter armour, thieves cover clothing, and everyone the clothing.
    void replace_outfit(historical_entityst &entity, bool register_items, bool with_armour, int32_t temperature,
                        bool strip, int32_t armour_level);

    // ---- weapons, stuck items and soaking (units/unit_soaking.cpp) --------
    // Straps held weapons when the unit has no reason to fight, draws
    // strapped ones when it has.
    void strap_or_draw_weapons();
    // A creature that equips itself pulls out its last stuck item and drops it.
    void pull_out_stuck_item();
    // Puts out burning parts and items and coats them (material type -1: no
    // coat); loose liquids, powders, drinks and webs are washed away.
    void soak_body_and_items(int16_t mat_type, int32_t mat_index, int16_t mat_state, uint16_t temperature);
};

// The coldest (winter) temperature of the world square holding the local
// tile; a tile outside every square counts as the first square's, and 10000
// stands without world data.
int32_t lowest_temperature_of_tile(int16_t x, int16_t y, int16_t z);

// The item a unit works with (the first it holds in a hand), or null; the
// skill a tool works with (-1 for an item that is no weapon or tool).
itemst *unit_work_tool(const unitst &unit);
int16_t item_work_skill(const itemst &item);
// Scales a fresh dig-stage timer by the difficulty's dig speed for the digger
// and by its digging tool against the stone.
void scale_dig_timer(int32_t &timer, unitst &unit, int16_t x, int16_t y, int16_t z);
// Whether digging out the tile yields its stone: the draw r (below
// 2147483647) against the odds of its vein, forced by DEEP_SURFACE and
// DEEP_SPECIAL stone and never for soil.
bool excavation_yields_stone(int16_t x, int16_t y, int16_t z, uint32_t r);
// The same decision from what the tile is: the vein's kind bits when it lies
// in one, its material and whether it is ice.
bool excavation_yield_decision(uint32_t vein_flags, bool in_vein, int16_t mat_type, int32_t mat_index, bool ice,
                               uint32_t r);

// The wage of a job of that value at the quality grade (0..7), computed
// wide and kept within 0..INT32_MAX.
int32_t job_wage(int32_t value, uint32_t grade);
// Courtship thresholds: love after 180 minus the compatibility meetings (at
// least 30, and only at compatibility 100 and more); marriage from the 50th.
bool courtship_may_fall_in_love(int32_t meeting_count, int32_t compatibility);
bool courtship_may_marry(int32_t meeting_count);
int32_t personality_compatibility(const unitst &a, const unitst &b);
// The thought of admiring a building worth the value (counted up to 20000):
// 27 nobody's, 28 owned, 29 arranged in a hall, 30 both, with its strength.
void admiration_thought(int32_t value, bool owned, bool arranged, int32_t &kind, int32_t &strength);
// The seasonal trim of the unit's ranked list: at most three kept, the best
// ranked first (ties drawn), the rest deleted.
void trim_ranked_entries(unitst &unit);
// The value tier 0..8 on which rooms and items are compared.
int32_t value_tier_of(int32_t value);

// The training word of a tame animal's training level.
const char *training_level_word(int32_t level);
// How many pets a unit of that position precedence may own: 4 without a
// position (30001), 17 at precedence 1.
int32_t pet_limit_for_precedence(int32_t precedence);
