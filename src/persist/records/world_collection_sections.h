#pragma once
// The world's record collections that world.sav and world.dat list in their
// record directory and then fill, one section each: squads, formations,
// activities (world.sav only: an exported world dissolves them first),
// interaction instances, written contents, identities, crimes, vehicles,
// armies, army controllers, army tracking info, cultural identities,
// agreements, the five art-form lists, belief systems, image sets and
// divination sets. The directory entry is the count and each record's id; the
// reader makes every record empty with its id, lists it by id and keeps it in
// the collection's load order. A body section carries no count: it is each
// record in load order, so a file whose directory lists none holds nothing.

#include <cstdint>

class compressed_filest;

enum class world_collection : int32_t {
    squads,
    formations,
    activities,
    interaction_instances,
    written_contents,
    identities,
    crimes,
    vehicles,
    armies,
    army_controllers,
    army_tracking_info,
    cultural_identities,
    agreements,
    poetic_forms,
    musical_forms,
    dance_forms,
    scales,
    rhythms,
    belief_systems,
    image_sets,
    divination_sets,
};

// The collection's directory entry; its load order becomes its current list.
void write_collection_ids(compressed_filest &file, world_collection collection);
// Makes the listed records. A repeated id damages the stream.
bool read_collection_ids(compressed_filest &file, world_collection collection);

// Every record of the collection's load order.
void write_collection_bodies(compressed_filest &file, world_collection collection);
// Fills the records of the load order; a record whose body names another id
// than the directory gave it damages the stream.
bool read_collection_bodies(compressed_filest &file, world_collection collection, int32_t file_version);

// Empties the load orders kept here (the world's own saved lists are emptied
// with the world).
void clear_collection_load_orders();
