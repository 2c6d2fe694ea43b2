#pragma once
// Finalising the effects of loaded syndromes (the effects' own operations,
// finalize and apply_to_figure, are declared with the effect record).

#include <vector>

struct syndromest;

// For every syndrome in order, numbers its effects (syndrome_index) and
// finalises each.
void finalize_syndrome_effects(const std::vector<syndromest *> &syndromes);
