#include "keepstead/military_records.h"

#include "core/id_vector.h"

schedulest::~schedulest() { clear_owned_pointer_list(entries); }
