#pragma once
// personalityst: the character of one creature, held inside its soul.
// Declared so far: the facets, its own values, ethics, goals and needs, the
// circumstances it reacts to, its mannerisms and habits, the emotions it
// remembers, its stress and temptations, the focus summary of its needs with
// the distraction deadline, and its save record; the
// reaction to a circumstance that leaves an emotion
// (units/personality_emotions.cpp); and the focus upkeep and the drift of a
// value toward an outside influence (units/personality_focus.cpp).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class compressed_filest;
class general_ref_value_levelst;

inline constexpr int32_t PERSONALITY_FACET_COUNT = 50;

// A need: its type in the need token order, its subject (the deity's figure
// for PRAY_TO_HF, else -1), how well it is met (-1000 or below: distracting)
// and how much the creature cares (1, 2, 5 or 10). Whoever changes `level`
// clears the focus-current flag of the personality.
struct need_entryst {
    int32_t type = -1;
    int32_t spec_id = -1;
    int32_t level = 0;
    int32_t severity = 1;
};

// A value the creature holds itself (-50 to 50 when rolled); a value without
// an entry falls back to the culture.
struct value_entryst {
    int32_t type = -1;
    int32_t strength = 0;
};

// Bits of personalityst::flags.
enum : uint32_t {
    PERSONALITY_FLAG_FOCUS_CURRENT = 1u << 0,  // focus_numerator/denominator match the needs
    PERSONALITY_FLAG_DISTRACTED = 1u << 1,     // some need at -1000 or below
};

// A moment of the calendar; -1 and -1 when unset.
struct personality_datest {
    int32_t year = -1;
    int32_t tick = -1;
};

// Something the creature reacts to (an event, an activity it takes part in):
// its kind and the id of its subject, with four words kept beside them.
struct personality_circumstancest {
    int32_t kind = -1;
    int32_t subject = -1;
    int32_t kept[4] = {-1, -1, -1, 0};
};

// Something that happened which a creature may feel about, as its cause
// describes it: the kind (0 to 280), its subject and second detail, how
// strongly it acts (its sign chooses the emotion for some kinds; 0 leaves only
// a memory) and flag bit 0, which halves the result.
struct thought_circumstancest {
    int32_t kind = -1;
    int32_t subject = -1;
    int32_t subject2 = 0;
    int32_t strength = 0;
    uint32_t flags = 0;
    // The emotion the circumstance raises when it names one itself (a
    // syndrome's emotion); -1: the personality decides.
    int32_t emotion = -1;
};

// A remembered circumstance with the emotion it raised; kind -1 marks a free
// entry that the next memory reuses.
struct emotion_entryst {
    int32_t emotion = -1;  // EMOTION token number, -1 none
    int32_t magnitude = 0;
    int32_t strength = 0;  // 0 to 100
    int32_t kind = -1;
    int32_t subject = -1;
    int32_t subject2 = 0;
    uint32_t flags = 0;  // bit 1 a goal realized, bit 3 scaled to 0, bits 4-6 not refreshed
    int32_t unnamed = 0;
    int32_t year = -1;
    int32_t tick = -1;
};

// Emotion numbers that the reactions name.
enum : int32_t {
    EMOTION_NONE = -1,
    EMOTION_AGONY = 5,
    EMOTION_ALARM = 6,
    EMOTION_ANGER = 11,
    EMOTION_DISTRESS = 46,
    EMOTION_EMPTINESS = 54,
    EMOTION_FONDNESS = 66,
    EMOTION_GRIEF = 78,
    EMOTION_HOPELESSNESS = 87,
    EMOTION_HORROR = 88,
    EMOTION_JOY = 102,
    EMOTION_OUTRAGE = 117,
    EMOTION_RAGE = 125,
    EMOTION_SADNESS = 135,
    EMOTION_SHOCK = 143,
    EMOTION_UNEASINESS = 156,
    EMOTION_WONDER = 160,
    EMOTION_WRATH = 162,
};

// Circumstance kinds that the program raises.
enum : int32_t {
    CIRCUMSTANCE_ARTWORK_DEFACED = 157,
};

// A mannerism and the situation it shows in.
struct personality_mannerismst {
    int16_t type = -1;
    int16_t situation = -1;
};

struct personality_ethicst {
    int16_t ethic = -1;
    int16_t response = -1;
};

// Bit 0 of personality_goalst::flags: the goal was realized.
inline constexpr uint32_t PERSONALITY_GOAL_REALIZED = 1u << 0;
// A dream: its id (from the personality's next_goal_id), its kind (goal_type)
// and a third word, -1 in a fresh one.
struct personality_goalst {
    int32_t id = 0;
    int32_t type = 0;
    int32_t target = -1;
    std::vector<int32_t> ids;
    uint32_t flags = 0;
};

// The bank record: two banks of eight eleven-word entries and a list of
// entries of seventeen words (the eleven and six more).
inline constexpr int32_t PERSONALITY_BANK_ENTRY_WORDS = 11;
struct personality_bank_entryst {
    int32_t words[PERSONALITY_BANK_ENTRY_WORDS] = {-1, 0, 0, -1, -1, 0, 0, -1, -1, -1, -1};
};
struct personality_bank_list_entryst {
    personality_bank_entryst entry;
    int32_t more[6] = {-1, 0, 0, -1, 0, 0};
};
struct personality_bank_recordst {
    personality_bank_entryst banks[2][8];
    std::vector<personality_bank_list_entryst> list;
};
void personality_bank_entry_write(compressed_filest &file, const personality_bank_entryst &entry);
bool personality_bank_entry_read(compressed_filest &file, personality_bank_entryst &entry, int32_t version);

// One entry per circumstance kind (0 to 280).
inline constexpr int32_t PERSONALITY_CIRCUMSTANCE_KINDS = 281;
// Bit 0 of personalityst::circumstance_flags: the two arrays are valid.
inline constexpr uint32_t PERSONALITY_CIRCUMSTANCES_VALID = 1u << 0;

// The facet changes a personality may carry, all 0 when made.
using facet_change_arrayst = std::array<int16_t, PERSONALITY_FACET_COUNT>;
std::unique_ptr<facet_change_arrayst> facet_change_array_new();

struct personalityst {
    int16_t facets[PERSONALITY_FACET_COUNT];
    // How hard the body was hurt of late, 0 to 100 (raised by the blows the
    // creature takes), and the pain it feels: its level, 0 to 100, and how
    // strongly that weighs on this mind. Not saved; bytes beside the facets,
    // as every unit's soul carries them and a unit with its soul must stay
    // within its store's slot.
    int8_t injury_shock = 0;
    int8_t pain_feeling = 0;
    int8_t pain_feeling_strength = 0;
    std::vector<value_entryst *> value;                         // owned
    std::vector<need_entryst *> need;                           // owned
    std::vector<personality_circumstancest *> circumstances;    // owned, oldest first
    std::vector<personality_mannerismst *> mannerism;          // owned
    std::vector<int16_t> habit;
    std::vector<personality_ethicst *> ethic;                   // owned
    std::vector<emotion_entryst *> emotions;                    // owned
    std::vector<personality_goalst *> goal;                     // owned
    int32_t ethic_value_default_enid = -1;
    int32_t ethic_value_default_cultural_identity_id = -1;
    int32_t next_goal_id = 0;  // the id the next dream takes
    int32_t stress = 0;  // kept between -100,000 and 100,000
    int32_t longterm_stress = 0;
    int32_t mountain = 0, hardness = 0, mountain_credit = 0;
    int32_t time_without_distress = 0, time_without_eustress = 0;
    int32_t kept_words_a[3] = {0, 0, 0};
    std::unique_ptr<facet_change_arrayst> uwss_pers_change;  // may be null
    std::unique_ptr<personality_bank_recordst> bank;  // may be null
    int32_t temptation_greed = 0, temptation_lust = 0, temptation_power = 0, temptation_anger = 0;
    uint32_t circumstance_flags = 0;
    int32_t circumstance_values_a[PERSONALITY_CIRCUMSTANCE_KINDS] = {};
    int32_t circumstance_values_b[PERSONALITY_CIRCUMSTANCE_KINDS] = {};
    int32_t circumstance_words[4] = {0, 0, 0, 0};
    // PERSONALITY_FLAG_*; 0 makes the first focus query compute. Derived, as
    // is the focus fraction: a read clears it.
    uint32_t flags = 0;
    // A distracted creature is held back until this passes; readers unset it
    // then. Saved in the two words after the facet changes.
    personality_datest distraction_deadline;
    // The fraction by which the needs scale skill results, 1/2 to 3/2; valid
    // while PERSONALITY_FLAG_FOCUS_CURRENT is set.
    int32_t focus_numerator = 0;
    int32_t focus_denominator = 0;

    personalityst();
    ~personalityst();
    personalityst(const personalityst &) = delete;
    personalityst &operator=(const personalityst &) = delete;

    // Takes on the other personality whole, its lists as copies of their
    // own; the focus is worked out afresh for the new holder
    // (units/personality_copy.cpp).
    void copy_from(const personalityst &other);
    // Back to a fresh personality: every facet 50, every list emptied with its
    // records, the extra records gone (units/personality_rolls.cpp).
    void clear();
    // Facets drawn from the caste's ranges.
    void roll_from_caste(int32_t race, int32_t caste);
    // Two to five draws among the 33 values: a value held already doubles
    // (within -50..50), a new one takes a strength from -25..25 (2 in 3),
    // -40..40 (2 in 9) or -50..50 (1 in 9).
    // Then a dream and, with a game in play, the needs.
    void roll_personal_values();
    // One more dream when imagination allows it (facet IMAGINATION 25 or
    // more): a kind the values and facets favour, drawn uniformly; an
    // anxious, distrustful mind may want only to rule the world.
    void roll_dream();
    // Adds or raises the needs the facets and values call for; never removes
    // one nor lowers a severity.
    void set_up_needs();

    // The record (units/personality.cpp). Reading takes the file version:
    // 2041 brought the circumstance flag word, 2049 the long-term stress,
    // 2050 and 3541 the 280th and 281st circumstance entries, 2056 the last
    // two words of a bank entry.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file, int32_t version);
    // The need of that type and subject, its severity raised to `severity`
    // when lower; appended (level 0) when the creature has none.
    need_entryst *raise_need(int32_t type, int32_t spec_id, int32_t severity);

    // Brings the focus fraction and the distracted flag up to date with the
    // need levels; returns at once while the summary is current.
    void update_focus();
    // The periodic need upkeep: every need goes a step further unmet, by its
    // severity, and the focus summary is stale.
    void update_needs();
    // The focus fraction as a percentage after update_focus; 100 when the
    // denominator is 0 or less.
    int32_t get_focus_percent();
    // Moves the creature's own value of the reference's type a random 1 to 10
    // points toward the reference's level, starting from the inherited
    // strength when it has no entry; a closed-minded creature may refuse.
    // Sets *changed when a value changed, leaves it alone otherwise.
    void shift_value_toward(const general_ref_value_levelst &ref, bool *changed);
    // The strength of a value: the creature's own entry, else its cultural
    // identity's, else its civilisation's; 0 when none of them is found.
    int32_t get_value_strength(int32_t value_type) const;

    // The memory of the circumstance (kind, subject, subject2), found among
    // the entries whose bits 4-6 are set (`protected_only`) or clear, else
    // made in the first free entry or appended; stamped with the date.
    emotion_entryst &add_emotion(int32_t kind, int32_t subject, int32_t subject2, bool protected_only);
    // The reaction to a circumstance: its memory is stamped and, when the
    // creature can feel, holds the emotion the kind raises with its strength.
    // Only the kinds the program raises so far choose an emotion; the others
    // leave the memory alone.
    void add_thought(const thought_circumstancest &circumstance, bool can_feel);
    // The recent-injury level grows by the amount, kept within 0 to 100.
    void add_injury_shock(int32_t amount);
    // The pain feeling grows by the amount (at most 100); a mind vulnerable to
    // stress feels it the more strongly.
    void add_pain_feeling(int32_t amount);

    // The facet's acting value.
    int32_t get_facet(int32_t facet) const;
    // Whether the character lets the creature use the social skill: lying
    // needs little love of truth, consoling a kind heart and so on; every
    // other skill passes (units/personality_gates.cpp).
    bool passes_action_gate(int32_t skill) const;
    // Erases, last first, the skills the gate refuses.
    void filter_social_skills(std::vector<int16_t> &skills) const;
    // A random test that only a facet at or above the threshold can pass:
    // (v - t + 1) in (101 - t); nothing is drawn below the threshold or at a
    // threshold of 100 or more.
    bool roll_facet_above(int32_t facet, int32_t threshold) const;
    // The mirror test: (t - v + 1) in (t + 1), only at or below the
    // threshold; nothing is drawn above it or at a threshold of 0 or less.
    bool roll_facet_below(int32_t facet, int32_t threshold) const;
};

// How strongly a creature needs to pray to a deity it worships with the link
// strength: 10 from 90, 5 from 70, 2 from 50, 1 from 25, else no need.
int32_t prayer_need_severity(int32_t worship_strength);
