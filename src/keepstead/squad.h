#pragma once
// squadst: a military squad of the keepstead. Only the identity fields are
// declared so far.

#include <cstdint>
#include <string>

#include "history/name.h"

struct squadst {
    int32_t id = -1;
    namest name;
    std::string alias; // the name the player typed; shown instead of name when not empty
};
