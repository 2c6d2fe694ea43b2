#pragma once
// war_causesst: why a war was fought, kept with the war's collection: three
// groups of causes, each parallel lists with one entry per cause, and a value
// kept with the group; the legends text weighs the causes by their scores.
#include <cstdint>
#include <vector>

class compressed_filest;

struct war_causesst {
    // Religious and personal causes: the kind, the figure concerned, two
    // further lists and the score.
    std::vector<int16_t> personal_kinds;
    std::vector<int32_t> personal_figures, personal_a, personal_b, personal_scores;
    int32_t personal_value = 0;
    // Disputes over ethics: the kind, the topic, a further list and the score.
    std::vector<int16_t> ethic_kinds;
    std::vector<int32_t> ethic_topics, ethic_a, ethic_scores;
    int32_t ethic_value = 0;
    // Past events: the kind, the event and the score.
    std::vector<int16_t> event_kinds;
    std::vector<int32_t> event_ids, event_scores;
    int32_t event_value = 0;

    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};
