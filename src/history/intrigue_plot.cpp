/*
 * Creates, saves and loads the plots of an intrigue record. `set_type` decides which extra data a
 * plot carries, and `saved_values` decides how much of it goes to the file, so a new type with
 * data needs both kept in step. The writer and reader go through the same fields in the same order
 * with no tags between them; a change to one must be made in the other. Both stop at the first
 * failed call and return false.
 */
#include "history/intrigue_plot.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"

intrigue_plotst::~intrigue_plotst() { clear_owned_pointer_list(plot_actors); }

void intrigue_plotst::set_type(int32_t new_type)
{
    // The old data goes first, so a change to a type without data leaves null.
    type_data.reset();
    type = new_type;
    switch (new_type) {
    case INTRIGUE_PLOT_SABOTAGE_ACTOR:
    case INTRIGUE_PLOT_UNDEAD_WORLD_CONQUEST:
        type_data = std::make_unique<intrigue_plot_datast>();
        break;
    case INTRIGUE_PLOT_INFILTRATE_SOCIETY:
        type_data = std::make_unique<intrigue_plot_datast>();
        type_data->values[0] = 0;
        type_data->values[2] = 0;
        break;
    default:
        break;
    }
}

namespace {

// How many of the data's values a type saves (the undead conquest saves its list).
int32_t saved_values(int32_t type)
{
    // These counts are part of the file layout: sabotage takes two numbers and infiltration three.
    return type == INTRIGUE_PLOT_SABOTAGE_ACTOR ? 2 : type == INTRIGUE_PLOT_INFILTRATE_SOCIETY ? 3 : 0;
}

}  // namespace

bool intrigue_plot_write(const intrigue_plotst &plot, compressed_filest &file)
{
    if (!file.write_int32(plot.local_id) || !file.write_int32(plot.type) || !file.write_int32(plot.target_id) ||
        !file.write_int32(plot.flags) || !file.write_int32((int32_t)plot.plot_actors.size()))
        return false;
    for (const plot_actorst *a : plot.plot_actors)
        if (!file.write_int32(a->actor_id) || !file.write_int32(a->plot_role) || !file.write_int32(a->agreement_id) ||
            !file.write_int32(a->flags))
            return false;
    // A type that carries data always has it; a missing block writes its start values.
    const intrigue_plot_datast blank;
    const intrigue_plot_datast &data = plot.type_data ? *plot.type_data : blank;
    for (int32_t i = 0; i < saved_values(plot.type); ++i)
        if (!file.write_int32(data.values[i])) return false;
    if (plot.type == INTRIGUE_PLOT_UNDEAD_WORLD_CONQUEST && !file.write_int_vector(data.list)) return false;
    for (int32_t link : plot.travel_links)
        if (!file.write_int32(link)) return false;
    return file.write_int32(plot.delegated_plot_id) && file.write_int32(plot.delegated_plot_hfid) &&
           file.write_int32(plot.parent_plot_id) && file.write_int32(plot.parent_plot_hfid) &&
           file.write_int32(plot.plot_agreement_id);
}

bool intrigue_plot_read(intrigue_plotst &plot, compressed_filest &file)
{
    // The type is read into a local because `set_type` must store it and make the matching data
    // together.
    int32_t type, count;
    if (!file.read_int32(plot.local_id) || !file.read_int32(type) || !file.read_int32(plot.target_id) ||
        !file.read_int32(plot.flags) || !file.read_record_count(count, "plot participant"))
        return false;
    // Must come before the values are read, since the loops below use `type_data` without a null
    // check.
    plot.set_type(type);
    for (int32_t i = 0; i < count; ++i) {
        auto *a = new plot_actorst();
        // The participant is handed to the plot before its fields are read, so the plot's
        // destructor frees it if a read fails halfway.
        plot.plot_actors.push_back(a);
        if (!file.read_int32(a->actor_id) || !file.read_int32(a->plot_role) || !file.read_int32(a->agreement_id) ||
            !file.read_int32(a->flags))
            return false;
    }
    for (int32_t i = 0; i < saved_values(type); ++i)
        if (!file.read_int32(plot.type_data->values[i])) return false;
    if (type == INTRIGUE_PLOT_UNDEAD_WORLD_CONQUEST && !file.read_int_vector(plot.type_data->list)) return false;
    for (int32_t &link : plot.travel_links)
        if (!file.read_int32(link)) return false;
    return file.read_int32(plot.delegated_plot_id) && file.read_int32(plot.delegated_plot_hfid) &&
           file.read_int32(plot.parent_plot_id) && file.read_int32(plot.parent_plot_hfid) &&
           file.read_int32(plot.plot_agreement_id);
}
