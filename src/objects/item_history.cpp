#include "objects/item_history.h"

#include "core/compressed_file.h"

void item_kill_tally::copy_from(const item_kill_tally &other)
{
    if (&other == this) return;
    *this = other;
}

bool item_kill_tally::write_file(compressed_filest &file) const
{
    return file.write_int_vector(events) && file.write_short_vector(killed_race) &&
           file.write_short_vector(killed_caste) && file.write_int_vector(killed_underground_region) &&
           file.write_int_vector(killed_region) && file.write_int_vector(killed_site) &&
           file.write_short_vector(killed_undead) && file.write_int_vector(killed_count) &&
           file.write_int_vector(slayers) && file.write_int_vector(slayer_kill_counts);
}

bool item_kill_tally::read_file(compressed_filest &file)
{
    return file.read_int_vector(events) && file.read_short_vector(killed_race) &&
           file.read_short_vector(killed_caste) && file.read_int_vector(killed_underground_region) &&
           file.read_int_vector(killed_region) && file.read_int_vector(killed_site) &&
           file.read_short_vector(killed_undead) && file.read_int_vector(killed_count) &&
           file.read_int_vector(slayers) && file.read_int_vector(slayer_kill_counts);
}
