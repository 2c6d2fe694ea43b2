#pragma once
// crimest: a crime the law of a place knows of. Declared so far: the id and
// the kind.
#include <cstdint>

struct crimest {
    int32_t id = -1;
    int16_t kind = -1;
};
