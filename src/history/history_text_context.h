#pragma once
// history_text_contextst: what the history-event texts and the name phrases
// are told about the telling (link markup, who speaks, which subject to put
// forward). A fresh one names nothing and asks for no markup; the caller fills
// what it needs. It also serves as the subject selector of the event searches.

#include <cstdint>
#include <vector>

struct known_figurest;
struct interrogation_reportst;

inline constexpr int32_t HISTORY_TEXT_INTERROGATION = 1;  // told as an interrogation's report
inline constexpr int32_t HISTORY_TEXT_LINK_MARKUP = 2;    // names in [LPAGE] markup

struct history_text_contextst {
    int32_t flags = 0;
    // When set, figures are named only as far as the holder knows them.
    const std::vector<known_figurest *> *known_figures = nullptr;
    // When set, its interrogator and subject are written as such.
    const interrogation_reportst *interrogation = nullptr;

    int32_t artifact_id = -1;
    int32_t entity_id = -1;
    int32_t figure_id = -1;          // the figure the text is about
    int32_t speaker_figure_id = -1;  // written "I", "me", "my", "myself"
    int32_t familiar_histfig_id = -1;
    int32_t site_id = -1;
    int32_t region_id = -1;
    int32_t layer_id = -1;
    int32_t population_id = -1;
    int32_t structure_id = -1;  // within site_id
    int32_t other_subject_id = -1;
    int32_t image_set_id = -1;
    int32_t divination_set_id = -1;

    // Values the speech tokens read.
    int16_t sphere = -1;
    int16_t arch_element = -1;
    int16_t justification = -1;
    int16_t family_relationship = -1;
    int32_t number = 1;
    int16_t profession = -1;
    int16_t race = -1;
    int16_t caste = -1;
    uint8_t creature_flags = 0;  // bit 0 zombie, bit 1 ghostly
};

// Returns a text context to its fresh state: no markup, no subject, no speaker.
void init_history_text_context(history_text_contextst& context);
