#pragma once
// The two kinds of flow guide: a trail of points that a breathed flow
// follows, and the item cloud shared by the flows that carry loose items of
// one kind and material; and the making of a new guide.

#include <cstdint>

#include "world/world_records.h"

struct worldst;

enum flow_guide_kind : int32_t {
    FLOW_GUIDE_TRAILING_FLOW = 0,
    FLOW_GUIDE_ITEM_CLOUD = 1,
};

inline constexpr int32_t FLOW_GUIDE_TRAIL_POINTS = 15;

struct flow_guide_trailing_flowst : flow_guidest {
    struct pointst {
        int16_t x = -30000, y = -30000, z = -30000;
    } trail[FLOW_GUIDE_TRAIL_POINTS];

    int32_t get_type() const override { return FLOW_GUIDE_TRAILING_FLOW; }
    void write_file(compressed_filest &file) const override;
    bool read_file(compressed_filest &file) override;
};

// Bits of flow_guide_item_cloudst::flags.
enum : uint32_t {
    ITEM_CLOUD_UNDIRECTED = 0x1,
    ITEM_CLOUD_DIRECTED = 0x2,
};

struct flow_guide_item_cloudst : flow_guide_trailing_flowst {
    int16_t item_type = -1, item_subtype = -1;
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    int32_t amount = 0;
    uint32_t flags = 0;

    int32_t get_type() const override { return FLOW_GUIDE_ITEM_CLOUD; }
    void write_file(compressed_filest &file) const override;
    bool read_file(compressed_filest &file) override;
};

// A blank guide of the kind, with no id and in no list (null for any other
// kind): what a save's list counts make before the bodies are read.
flow_guidest *make_blank_flow_guide(int32_t kind);

// A new guide of the kind (null for any other kind) with the next guide id,
// appended to the world's guide list, which it keeps sorted by id.
flow_guidest *new_flow_guide(worldst &world, int32_t kind);
