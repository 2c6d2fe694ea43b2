#pragma once
// The id-sorted lists of items and vehicles that the world keeps: putting an
// item into an item list at its place and learning where it went, and taking
// a vehicle out of a vehicle list.

#include <cstdint>
#include <vector>

struct itemst;
struct vehiclest;

// The item's new position, or -1 (and no change) when an item with its id is
// listed already.
int32_t insert_item_by_id_at(itemst *item, std::vector<itemst *> &list);
// Takes the entry with the vehicle's id out of the list, if there is one.
void remove_vehicle_by_id(const vehiclest &vehicle, std::vector<vehiclest *> &list);
