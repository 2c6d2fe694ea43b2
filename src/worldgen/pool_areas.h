#pragma once
// The records of the murky pools made on embark tiles.

#include "worldgen/world_data.h"

// A fresh pool area record (every field 0) appended to the world data's
// list, which keeps them in the order made. The reference holds until the
// next record is made.
world_datast::pool_area_recordst &new_pool_area_record(world_datast &data);
