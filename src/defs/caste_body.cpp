#include "defs/caste_body.h"

#include "core/id_vector.h"

caste_body_infost::~caste_body_infost() { clear_owned_pointer_list(body_parts); }
