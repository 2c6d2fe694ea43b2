#pragma once
// The work orders section of world.sav (labelled work quotas): every order of
// the world's list by its own record, with no count (the space allocation
// section carried it). Reading raises the next work-order id past every id
// read, and never lowers it.

#include <cstdint>

class compressed_filest;

void write_work_orders_section(compressed_filest &file);
bool read_work_orders_section(compressed_filest &file, int32_t version);
