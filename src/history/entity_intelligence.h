#pragma once
// entity_intelligencest: what a site government's justice has learned about
// conspiracies, made when its first interrogation is written up and only
// ever added to: the figures it knows (with their identities), and the
// agreements and history events it knows of. The justice screen's
// intelligence lists are built from it.

#include <cstdint>
#include <vector>

class compressed_filest;
struct known_figurest;

struct entity_intelligencest {
    std::vector<known_figurest *> known_figures;  // owned, sorted by figure id
    std::vector<int32_t> known_agreement_ids;     // ascending
    std::vector<int32_t> known_event_ids;         // ascending
    int32_t value = 0;                            // kept as the file has it

    entity_intelligencest() = default;
    ~entity_intelligencest();
    entity_intelligencest(const entity_intelligencest &) = delete;
    entity_intelligencest &operator=(const entity_intelligencest &) = delete;

    known_figurest *find_figure(int32_t figure_id) const;
    // The record of the figure, made (all zero but its id) at its sorted place
    // when missing; `created` tells which.
    known_figurest &get_or_add_figure(int32_t figure_id, bool *created = nullptr);
};

// Known figures (id, knowledge, identities), then the two id lists and the value.
void entity_intelligence_write(compressed_filest &file, const entity_intelligencest &intelligence);
// A negative count is a damaged file: the read fails.
bool entity_intelligence_read(compressed_filest &file, entity_intelligencest &intelligence);
