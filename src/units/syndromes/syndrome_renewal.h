#pragma once
// Renewing a syndrome that acts on a unit: the syndrome starts over as if
// contracted now, counted as one more exposure, its effects keeping the
// body parts they hold but running their course again from the start.

struct unitst;
struct unit_syndromest;

void renew_syndrome(unitst &unit, unit_syndromest &active);
