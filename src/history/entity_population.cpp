/*
 * Saves, loads and frees one population record. Writer and reader take the same fields in the same
 * order, with no tag between them, so a field added to one must be added to the other at the same
 * place. The link lists come last and are read only from files new enough to hold them.
 */
#include "history/entity_population.h"

#include <string>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "defs/creature_genes.h"

entity_populationst::~entity_populationst()
{
    clear_owned_pointer_list(appearances);
}

void entity_populationst::write_file(compressed_filest &file) const
{
    file.write_int32(id);
    name.write_file(file);
    file.write_short_vector(races);
    file.write_int_vector(counts);
    file.write_int_vector(counts2);
    file.write_int32(layer_id);
    file.write_int32(value);
    file.write_int32(civ_id);
    file.write_uint32(flags);
    file.write_int32((int32_t)appearances.size());
    // A null appearance leaves only its presence mark, and the reader pushes a null back for it,
    // so the others keep their places beside races.
    for (const forced_appearancest *a : appearances)
        if (file.write_presence(a)) write_appearance(*a, file);
    file.write_int_vector(link_kinds);
    file.write_int_vector(link_entity_ids);
}

bool entity_populationst::read_file(compressed_filest &file, int32_t version)
{
    file.read_int32(id);
    name.read_file(file);
    file.read_short_vector(races);
    file.read_int_vector(counts);
    file.read_int_vector(counts2);
    file.read_int32(layer_id);
    file.read_int32(value);
    file.read_int32(civ_id);
    file.read_int32(flags);
    int32_t count = 0;
    if (!file.read_record_count(count, "entity population appearance")) return false;
    clear_owned_pointer_list(appearances);
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        forced_appearancest *a = nullptr;
        if (file.read_presence()) {
            a = new forced_appearancest();
            read_appearance(*a, file);
        }
        appearances.push_back(a);
    }
    // Emptied before the version test, so that an older file leaves no links from an earlier use
    // of the object.
    link_kinds.clear();
    link_entity_ids.clear();
    if (version >= ENTITY_POPULATION_LINKS_VERSION) {
        file.read_int_vector(link_kinds);
        file.read_int_vector(link_entity_ids);
        // The lists are parallel: three kinds beside two entity ids would leave a kind without its
        // entity.
        if (!file.failed() && link_kinds.size() != link_entity_ids.size())
            return file.fail_damaged("entity population " + std::to_string(id) + " link lists of different lengths");
    }
    return !file.failed();
}
