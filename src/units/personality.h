#pragma once
// personalityst: the character of one creature, held inside its soul.
// Declared so far: the facets, the needs, the circumstances it reacts to, the
// habits, the emotions it remembers, its stress and the focus of its needs,
// and its save record; and the reaction to a circumstance that leaves an
// emotion (units/personality_emotions.cpp).
#include <cstdint>
#include <vector>

class compressed_filest;

inline constexpr int32_t PERSONALITY_FACET_COUNT = 50;

// A need: kind in the need token order, its subject, and how well it is met
// (-1000 or below: unmet).
struct personality_needst {
    int32_t kind = -1;
    int32_t subject = -1;
    int32_t level = 0;
};

// Something the creature reacts to (an event, an activity it takes part in):
// its kind and the id of its subject.
struct personality_circumstancest {
    int32_t kind = -1;
    int32_t subject = -1;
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

struct personality_habitst {
    int16_t habit = -1;
    int16_t situation = -1;
};

struct personalityst {
    int16_t facets[PERSONALITY_FACET_COUNT];
    std::vector<personality_needst *> needs;                    // owned
    std::vector<personality_circumstancest *> circumstances;    // owned, oldest first
    std::vector<personality_habitst *> habits;                  // owned
    std::vector<emotion_entryst *> emotions;                    // owned
    int32_t stress = 0;  // kept between -100,000 and 100,000
    int32_t current_focus = 0;
    int32_t undistracted_focus = 0;

    personalityst();
    ~personalityst();
    personalityst(const personalityst &) = delete;
    personalityst &operator=(const personalityst &) = delete;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file, int32_t version);

    // Recomputes the two focus values from the needs; with no needs recorded
    // yet they keep what they hold.
    void update_focus() {}

    // The memory of the circumstance (kind, subject, subject2), found among
    // the entries whose bits 4-6 are set (`protected_only`) or clear, else
    // made in the first free entry or appended; stamped with the date.
    emotion_entryst &add_emotion(int32_t kind, int32_t subject, int32_t subject2, bool protected_only);
    // The reaction to a circumstance: its memory is stamped and, when the
    // creature can feel, holds the emotion the kind raises with its strength.
    // Only the kinds the program raises so far choose an emotion; the others
    // leave the memory alone.
    void add_thought(const thought_circumstancest &circumstance, bool can_feel);

    // The facet's acting value.
    int32_t get_facet(int32_t facet) const;
    // A random test that only a facet at or above the threshold can pass:
    // (v - t + 1) in (101 - t); nothing is drawn below the threshold or at a
    // threshold of 100 or more.
    bool roll_facet_above(int32_t facet, int32_t threshold) const;
};
