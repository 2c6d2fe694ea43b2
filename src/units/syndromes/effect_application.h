#pragma once
// What the syndrome effect kinds share when they act on a unit: the severity
// of an effect at a strength, the tissue layer a part-and-layer target names,
// the figure test of hideable display effects, and the rebuilding of the
// unit's per-layer damage totals after healing.

#include <cstdint>

struct caste_tissue_layerst;
struct unitst;

// strength × sev / 100 + 1, kept within 32 bits.
int32_t syndrome_effect_severity(int32_t strength, int32_t sev);
// The layer of the unit's body, or null for a whole-body call or a target
// outside the body.
const caste_tissue_layerst *syndrome_target_layer(const unitst &unit, int16_t part, int16_t layer);
// Whether the figure is a member, mercenary, slave or prisoner of a
// civilisation, site government, migrating or nomadic group, military
// organisation or outcast entity; false for -1 or a missing figure.
bool figure_in_society(int32_t figure_id);
