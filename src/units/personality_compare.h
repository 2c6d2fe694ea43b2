#pragma once
// How well two creatures get along, judged by what they share: skills, likes,
// own values and facets. The embark set-up and the marriage code read only
// the score and hold it against their own thresholds.

#include <cstdint>
#include <vector>

struct personalityst;
struct unit_preference;
struct unit_skill;

struct personality_comparisonst {
    int32_t score = 0;  // higher is more compatible
    std::vector<int16_t> shared_skills;
    std::vector<int32_t> shared_facets;
    std::vector<int32_t> clashing_facets;
    std::vector<int32_t> shared_values;
    std::vector<int32_t> clashing_values;
    std::vector<const unit_preference *> shared_preferences;  // the first creature's entries, not owned
};

// Fills the result afresh (a reused record gives what a new one would).
void compare_personalities(personality_comparisonst &result, const personalityst &first,
                           const std::vector<unit_skill *> &first_skills,
                           const std::vector<unit_preference *> &first_preferences, const personalityst &second,
                           const std::vector<unit_skill *> &second_skills,
                           const std::vector<unit_preference *> &second_preferences);
