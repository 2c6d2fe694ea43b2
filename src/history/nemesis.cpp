#include "history/nemesis.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "units/unit.h"
#include "world/world.h"

void nemesis_recordst::write_file(compressed_filest &file) const
{
    file.write_int32(unit_id);
    file.write_presence(unit);
    if (unit) file.write_int32(unit->id);
    file.write_int32(group_leader_id);
    file.write_presence(figure);
    if (figure) file.write_int32(figure->global_id);
    file.write_int_vector(companions);
    file.write_int16(aux_value);
    file.write_byte_array(flags.bytes, flags.byte_count);
    file.write_int32(unit_chunk_id);
    file.write_int16(unit_chunk_index);
    for (int32_t v : {departure_leader_id, container_item_id, aux_ref_1, aux_ref_2}) file.write_int32(v);
}

bool nemesis_recordst::read_file(compressed_filest &file, int32_t)
{
    file.read_int32(unit_id);
    unit = nullptr;
    if (file.read_presence()) {
        int32_t id = -1;
        file.read_int32(id);
        unit = find_in_id_vector_or_null(world.units_all, id);
    }
    file.read_int32(group_leader_id);
    figure = nullptr;
    if (file.read_presence()) {
        int32_t id = -1;
        file.read_int32(id);
        if (id != -1) figure = world.history.find_figure(id);
    }
    file.read_int_vector(companions);
    file.read_int16(aux_value);
    file.read_byte_array(flags.bytes, flags.byte_count);
    file.read_int32(unit_chunk_id);
    file.read_int16(unit_chunk_index);
    for (int32_t *v : {&departure_leader_id, &container_item_id, &aux_ref_1, &aux_ref_2}) file.read_int32(*v);
    return !file.failed();
}
