#pragma once
// The short forms of `unitst::cancel_job` that the job steps use: give the
// job up for one reason, with the place of the item that could not be
// reached where there is one.

#include <cstdint>

struct unitst;

// Gives up the unit's job for the reason `kind` (no reason when negative);
// `remove` and `force` are `unitst::cancel_job`'s.
void cancel_job_with_reason(unitst &unit, int32_t kind, bool remove = true, bool force = false);
// The same, the reason pointing at the tile of what could not be reached.
void cancel_job_with_reason_at(unitst &unit, int32_t kind, int16_t x, int16_t y, int16_t z, bool remove = true);
// Ends the job for good: a repeating job is not queued again.
void end_job_with_reason(unitst &unit, int32_t kind);
