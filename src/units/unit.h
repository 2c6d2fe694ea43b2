#pragma once
// unitst: one creature in play on the local map. Declared so far: the
// identity fields, the state flags, the links by reference, the report lists,
// the action queue, the state that the map view's status picture and the
// activity screens read, and the unit's names and display colours.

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
struct unit_actionst;
struct unit_soulst;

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

// Bits of `unitst::flags1` .. `flags4` read so far.
enum : uint32_t {
    UNIT_FLAG1_INACTIVE = 1u << 1,  // with FLAG1_GONE and FLAG1_WAITING clear: dead
    UNIT_FLAG1_GONE = 1u << 8,
    UNIT_FLAG1_WAITING = 1u << 10,
    UNIT_FLAG1_CAGED = 1u << 25,
    UNIT_FLAG1_TAME = 1u << 26,
    UNIT_FLAG1_CHAINED = 1u << 27,
    UNIT_FLAG2_VISITOR = 1u << 23,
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
    uint32_t flags1 = 0, flags2 = 0, flags3 = 0, flags4 = 0;
    int16_t caste = -1;        // caste index within the race
    int8_t sex = -1;
    int32_t id = -1;
    // Training of a tame animal: 1 to 6 the grades of "Trained", 7 "Tame",
    // anything else "Semi-Wild".
    int32_t training_level = 9;
    int32_t civ_id = -1;
    std::vector<general_refst *> general_refs;  // owned; kind 11 names a cage the unit is in
    int16_t mood = -1;         // mood_type, -1 none
    int32_t hist_figure_id = -1;
    unit_report_listst reports[UNIT_REPORT_KIND_COUNT];
    flagarrayst caste_flags;   // the unit's copy of its caste's flags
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
    unit_soulst *current_soul = nullptr;  // owned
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
    bool can_learn() const;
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
    // A member of the player's civilisation in keepstead mode, that no state
    // (berserk, crazed, a visitor or invader, a ghost) sets apart.
    bool is_player_civ_member() const;
};

// The training word of a tame animal's training level.
const char *training_level_word(int32_t level);
