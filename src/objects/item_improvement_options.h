#pragma once
// Whether a creature caste can move about: a vermin or pet item of a mobile
// caste runs loose when it is put on the ground. (The item-specific
// improvement options are itemst::get_specific_improvement_options.)

#include <cstdint>

// False for a caste that is IMMOBILE or IMMOBILE_LAND; true otherwise, also
// for a creature or caste index that names none.
bool caste_is_mobile(int16_t race, int16_t caste);
