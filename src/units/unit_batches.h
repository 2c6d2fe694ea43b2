#pragma once
// Walking the world's batches of live units (unitst::batch_active_units):
// the scans that run beside each other read them in batch order.

#include "world/world.h"

// Visits every batched unit in order, or every active unit while nothing is
// batched (a pass run before the batches were filled).
template <class F> void for_each_batched_unit(const worldst &w, F &&visit)
{
    bool any = false;
    for (const unit_batchst &batch : w.unit_batches) {
        for (int32_t i = 0; i < batch.count; ++i) visit(batch.units[i]);
        any |= batch.count > 0;
    }
    if (!any)
        for (unitst *u : w.units_active) visit(u);
}
