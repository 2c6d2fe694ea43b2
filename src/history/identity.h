#pragma once
// identityst: an assumed identity a figure or unit may act under. Declared so
// far: its id and the profession it claims.

#include <cstdint>

struct identityst {
    int32_t id = -1;
    int16_t profession = -1;  // -1: the identity claims none
};
