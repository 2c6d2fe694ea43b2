#pragma once
// identityst: an assumed identity a figure or unit may act under. Declared so
// far: its id, the name it goes by and the profession it claims.

#include <cstdint>

#include "history/name.h"

struct identityst {
    int32_t id = -1;
    namest name;
    int16_t profession = -1;  // -1: the identity claims none
    int32_t entity_id = -1;   // the group the identity claims to belong to
};
