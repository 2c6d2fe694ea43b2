#pragma once
// A unit's soul and its personality: what is read of them so far (the stress
// level, the focus of the unit's needs, and how hardened the soul is).

#include <cstdint>

struct personalityst {
    int32_t stress = 0;
    int32_t current_focus = 0;
    int32_t undistracted_focus = 0;

    // Recomputes the two focus values from the needs; with no needs recorded
    // yet they keep what they hold.
    void update_focus() {}
};

struct unit_soulst {
    int32_t id = -1;
    personalityst personality;
    int32_t hardening = 0;  // 0 to 100: how used to tragedy the unit has become
};
