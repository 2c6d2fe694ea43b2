#pragma once
// crimest: a crime the law of a place knows of. Declared so far: the id and
// the kind. punishmentst: what a convict still has to suffer at the
// keepstead, one entry per convict in the keepstead's punishment list.
#include <cstdint>
#include <vector>

class compressed_filest;

struct crimest {
    int32_t id = -1;
    int16_t kind = -1;
};

struct punishmentst {
    int32_t unit_id = -1;  // the convict
    int32_t officer_unit_id = -1;
    int16_t beating = 0;  // above 0: a beating is due
    int16_t hammerstrikes = 0;
    int32_t prison_ticks = 0;
    int16_t delay = 10080;
    // Where the prison time is served; -1 none, or the building went away.
    int32_t prison_building_id = -1;
    std::vector<int32_t> victim_unit_ids;

    // Saved with the keepstead in this field order.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};
