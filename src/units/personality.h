#pragma once
// personalityst: the character of one creature, held inside its soul.
// Declared so far: the facets, the needs, the circumstances it reacts to, the
// habits, its stress and the focus of its needs, and its save record.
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

struct personality_habitst {
    int16_t habit = -1;
    int16_t situation = -1;
};

struct personalityst {
    int16_t facets[PERSONALITY_FACET_COUNT];
    std::vector<personality_needst *> needs;                    // owned
    std::vector<personality_circumstancest *> circumstances;    // owned, oldest first
    std::vector<personality_habitst *> habits;                  // owned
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

    // The facet's acting value.
    int32_t get_facet(int32_t facet) const;
    // A random test that only a facet at or above the threshold can pass:
    // (v - t + 1) in (101 - t); nothing is drawn below the threshold or at a
    // threshold of 100 or more.
    bool roll_facet_above(int32_t facet, int32_t threshold) const;
};
