#pragma once
// The history record of one figure doing an interaction to another (a curse
// passed on by a bite, a blessing eaten with a body): where it happened is
// the place of the unit it happened at.

#include <cstdint>

struct interactionst;
struct interaction_sourcest;
struct unitst;

// Registers the event dated now, at the site holding the unit's tile or,
// without a site, in the region of the world square under it.
void record_figure_interaction(int32_t doer_figure, int32_t target_figure, const interactionst &interaction,
                               const interaction_sourcest &source, const unitst &at);
