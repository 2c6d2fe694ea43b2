/*
 * Makes flow guides of either kind and moves their bodies to and from a save. The item cloud puts
 * its own fields ahead of the trail it inherits, and both kinds share the trail helpers. Neither
 * body records its kind, so the right blank guide must exist before reading.
 */
#include "world/flow_guides.h"

#include "core/compressed_file.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// Writes 15 points of three values, 45 in all, with no count ahead of them; another array length
// would shift everything read after it.
void write_trail(compressed_filest &file, const flow_guide_trailing_flowst::pointst (&trail)[FLOW_GUIDE_TRAIL_POINTS])
{
    for (const auto &p : trail)
        for (int16_t v : {p.x, p.y, p.z}) file.write_int16(v);
}

bool read_trail(compressed_filest &file, flow_guide_trailing_flowst::pointst (&trail)[FLOW_GUIDE_TRAIL_POINTS])
{
    for (auto &p : trail)
        for (int16_t *v : {&p.x, &p.y, &p.z}) file.read_int16(*v);
    return !file.failed();
}

} // namespace

void flow_guide_trailing_flowst::write_file(compressed_filest &file) const { write_trail(file, trail); }

bool flow_guide_trailing_flowst::read_file(compressed_filest &file) { return read_trail(file, trail); }

void flow_guide_item_cloudst::write_file(compressed_filest &file) const
{
    for (int16_t v : {item_type, item_subtype, mat_type}) file.write_int16(v);
    file.write_int32(mat_index);
    file.write_int32(amount);
    file.write_int32(int32_t(flags));
    write_trail(file, trail);
}

// Must read the fields in the order and widths write_file uses; the flags pass through a signed
// word.
bool flow_guide_item_cloudst::read_file(compressed_filest &file)
{
    int32_t word = 0;
    for (int16_t *v : {&item_type, &item_subtype, &mat_type}) file.read_int16(*v);
    file.read_int32(mat_index);
    file.read_int32(amount);
    file.read_int32(word);
    flags = uint32_t(word);
    return read_trail(file, trail);
}

flow_guidest *make_blank_flow_guide(int32_t kind)
{
    if (kind == FLOW_GUIDE_TRAILING_FLOW) return new flow_guide_trailing_flowst();
    if (kind == FLOW_GUIDE_ITEM_CLOUD) return new flow_guide_item_cloudst();
    return nullptr;
}

flow_guidest *new_flow_guide(worldst &world, int32_t kind)
{
    flow_guidest *guide = make_blank_flow_guide(kind);
    // An unknown kind leaves here, before an id is used up.
    if (!guide) return nullptr;
    guide->id = next_flow_guide_global_id++;
    world.flow_guides.push_back(guide);
    return guide;
}
