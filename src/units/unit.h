#pragma once
// unitst: one creature in play on the local map. Declared so far: identity and
// place, the state flag words, the links by reference and the links the unit
// lists read (civilisation, figure, group, current job, souls, occupations),
// the curse words of the caste-flag tests, the report lists, the action queue,
// the state that the map view's status picture and the activity screens read,
// and the unit's names and display colours.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "history/name.h"

class general_refst;
struct army_controllerst;
struct caste_body_infost;
struct identityst;
struct jobst;
struct layer_setst;
struct occupationst;
struct unit_actionst;
struct unit_soulst;
struct unit_undead_infost;

// A timed state of the unit by kind (kind 7 shows the migrant mark).
struct unit_status_counterst {
    int16_t kind = -1;
    int32_t value = 0;
};

// A wrestling hold the unit takes part in.
struct unit_hold_entryst {
    int32_t hold_id = -1;
    int32_t target_id = -1;
    int32_t body_part = -1;
    int32_t flags = 0;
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
    UNIT_FLAGS1_HOSTILE_ARRIVAL = 1u << 4,
    UNIT_FLAGS1_VISITING_GROUP_A = 1u << 6,
    UNIT_FLAGS1_VISITING_GROUP_B = 1u << 7,
    UNIT_FLAGS1_GONE = 1u << 8,
    UNIT_FLAGS1_WAITING = 1u << 10,
    UNIT_FLAGS1_VISITING_GROUP_C = 1u << 11,
    UNIT_FLAGS1_INVADER_A = 1u << 17,
    UNIT_FLAGS1_INVADER_B = 1u << 19,
    UNIT_FLAGS1_CAGED = 1u << 25,
    UNIT_FLAGS1_TAME = 1u << 26,
    UNIT_FLAGS1_CHAINED = 1u << 27,
    UNIT_FLAGS2_EXCLUDED = 1u << 18,    // from membership and friendliness
    UNIT_FLAGS2_RESIDENT = 1u << 19,
    UNIT_FLAGS2_UNINVITED = 1u << 22,
    UNIT_FLAGS2_VISITOR = 1u << 23,
    UNIT_FLAGS2_ADVENTURE_GROUPED = 1u << 31,
    UNIT_FLAGS3_GHOST = 1u << 12,
    UNIT_FLAGS3_GUEST = 1u << 31,
    UNIT_FLAGS4_FRIENDLY_ARRIVAL = 1u << 7,
    UNIT_FLAGS4_REBUILD_TEXTURE = 1u << 9,   // the composed creature texture; the builder clears it
    UNIT_FLAGS4_SPECIALIZED = 1u << 10,
    UNIT_FLAGS4_AGITATED = 1u << 12,
};

// Mood kinds that the unit lists show as misery.
enum : int16_t {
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

struct unitst {
    namest name;
    std::string custom_profession;
    int16_t profession = 102;  // STANDARD
    int16_t profession2 = 102;
    int32_t race = -1;         // creature definition index
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } pos;
    uint32_t flags1 = 0, flags2 = 0, flags3 = 0, flags4 = 0;  // saved
    int16_t caste = -1;        // caste index within the race
    int8_t sex = -1;
    int32_t id = -1;
    // Training of a tame animal: 1 to 6 the grades of "Trained", 7 "Tame",
    // anything else "Semi-Wild".
    int32_t training_level = 9;
    int32_t civ_id = -1;         // civilisation entity
    int32_t arrival_link_id = -1;
    unit_group_linkst group_link;
    std::vector<general_refst *> general_refs;  // owned; kind 11 names a cage the unit is in
    int16_t mood = -1;           // mood_type, -1 none
    int32_t incident_id = -1;    // the incident concerning the unit (its death)
    uint32_t curse_added_traits = 0;    // caste-flag bits a curse adds ...
    uint32_t curse_removed_traits = 0;  // ... and removes
    int32_t hist_figure_id = -1;
    // Present while the unit is an animated dead body.
    unit_undead_infost *undead_info = nullptr;
    int32_t arena_team = 0;      // 0 none
    unit_report_listst reports[UNIT_REPORT_KIND_COUNT];
    flagarrayst caste_flags;     // the unit's copy of its caste's flags
    std::vector<unit_soulst *> souls;  // owned, ascending soul id
    unit_soulst *current_soul = nullptr;  // the soul in use, one of `souls`
    std::vector<occupationst *> occupations;  // owned by the world's list
    const caste_body_infost *body = nullptr; // the body plan in use, inside the caste
    // The army controller that steers the unit, -1 / null for none.
    int32_t army_controller_id = -1;
    army_controllerst *army_controller = nullptr;

    flagarrayst flags;  // the unit flag array, read by number

    int16_t winded = 0, stunned = 0, unconscious = 0;
    int16_t webbed = 0;      // 10 and more: stuck
    int16_t soldier_mood = -1;  // -1 none, 0 martial trance, 1 enraged, 2 tantrum, 3 depression, 4 oblivious
    int32_t nausea = 0, dizziness = 0;
    int32_t paralysis = 0, fever = 0;  // 100 and more: fully paralysed
    int32_t hunger_timer = 0, thirst_timer = 0, sleepiness_timer = 0;
    int32_t blood_max = 0, blood = 0;
    std::vector<unit_status_counterst *> status_counters;  // owned
    std::vector<unit_hold_entryst> holds;
    std::vector<int32_t> activities;  // ids of the activities the unit takes part in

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
        struct {
            int16_t x = -30000, y = -30000, z = -30000;
        } dest;
        std::vector<uint8_t> steps;
    } path;
    int16_t watch_x = -30000;  // the position the unit watches, -30000 none
    int32_t watch_target_id = -1;
    int32_t identity_id = -1;  // the identity the unit acts under, -1 none
    // The layer set its sprite is composed from; not saved.
    const layer_setst *graphics_set = nullptr;

    // The queued actions in creation order, owned; records are never removed
    // while the unit exists, a finished one is only marked free (kind -1).
    std::vector<unit_actionst *> actions;
    int32_t next_action_id = 0;  // only grows

    unitst() = default;
    ~unitst();
    unitst(const unitst &) = delete;
    unitst &operator=(const unitst &) = delete;

    // The first free action record (kind -1), or a new one appended; either way
    // it takes the next action id. Its data is not cleared: the caller sets the
    // kind and every field the kind uses.
    unit_actionst *new_action();
    // Raises the timer of the unit's first regain-footing action (kind 8) to n,
    // or queues a new one with timer n when it has none.
    void ensure_action_kind_8(int32_t n);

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
    bool can_speak() const;
    // The tests by which lists, jobs and behaviour tell the player's people,
    // friends and strangers apart; each is a decision list whose first match
    // answers.
    bool is_player_civ_member() const;
    bool is_friendly_to_player() const;
    // 0 to 16: how a list groups and labels the unit.
    int16_t get_list_category() const;

    // What the unit is doing, as lists show it, with its colours ("No job"
    // while it has no task). Squad orders, meetings and new arrivals name
    // themselves here once those are kept.
    void get_activity_text(std::string &out, int16_t &fg, int16_t &bg, bool &bright) const;

    // ---- added mass (units/unit_added_mass.cpp) ---------------------------
    // The mass the unit's syndrome effects add to its body, brought up to date
    // by update_added_mass before a strike reads it.
    int32_t added_mass = 0;
    void update_added_mass();
};

// The training word of a tame animal's training level.
const char *training_level_word(int32_t level);
