#pragma once
// The error-log line of a failed path search of a unit: the prefix, the
// failure, the creature, its job, where it stands and where it was going.

#include <cstdint>

struct unitst;

void log_unit_path_failure(const unitst &u, int32_t result, const char *prefix);
