// Which natural attacks a unit can make now, and the parts busy holding.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "defs/caste_body.h"
#include "defs/creature/caste_attack.h"
#include "units/unit.h"

namespace {

// The global number of a part's layer, or -1.
int32_t global_layer(const caste_body_infost &body, int16_t part, int16_t layer)
{
    const size_t n = std::min(body.layer_part.size(), body.layer_in_part.size());
    for (size_t g = 0; g < n; ++g)
        if (body.layer_part[g] == part && body.layer_in_part[g] == layer) return (int32_t)g;
    return -1;
}

} // namespace

bool unitst::is_part_holding(int32_t part) const
{
    for (const unit_hold_entryst &h : holds)
        if (h.kind == 0 && h.flags == 1 && h.body_part == part) return true;
    return false;
}

bool unitst::is_attack_usable(const caste_attackst &attack)
{
    for (size_t i = 0; i < attack.body_parts.size(); ++i) {
        const int16_t part = attack.body_parts[i];
        update_body_capability_flags();
        if (part < 0 || (size_t)part >= body_part_usable.size() || !body_part_usable[(size_t)part]) continue;
        if (is_part_holding(part)) continue;
        const int16_t layer = i < attack.layers.size() ? attack.layers[i] : -1;
        if (layer != -1 && body) {
            const int32_t g = global_layer(*body, part, layer);
            if (g >= 0 && (size_t)g < layer_status.size() && (layer_status[(size_t)g] & 1)) continue;
        }
        return true;
    }
    return false;
}

void unitst::list_usable_attacks(std::vector<int32_t> &out)
{
    out.clear();
    if (!body) return;
    bool dependent_taken = false, main_taken = false;
    for (size_t i = 0; i < body->attacks.size(); ++i) {
        const caste_attackst &attack = *body->attacks[i];
        const bool independent = (attack.flags & CASTE_ATTACK_FLAG_INDEPENDENT_MULTIATTACK) != 0;
        const bool main = (attack.flags & CASTE_ATTACK_FLAG_MAIN) != 0;
        if (dependent_taken && !independent) continue;
        if (main_taken && !main) continue;
        // Attacks already queued and not yet aimed keep their parts once the
        // attack actions carry their caste attack.
        if (!is_attack_usable(attack)) continue;
        if (!independent && !dependent_taken) {
            out.clear();
            dependent_taken = true;
            main_taken = false;
        }
        if (main && !main_taken) {
            out.clear();
            main_taken = true;
        }
        out.push_back((int32_t)i);
    }
}
