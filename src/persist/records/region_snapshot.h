#pragma once
// Region snapshots: every tenth year the world leaves a small side file,
// save/current/region_snapshot-<year>.dat, with the id and population total of
// every site and the world data's chunk grid. Nothing reads them back.

#include <cstdint>

struct world_datast;
struct world_sitest;

// How many people live at the site: none unless an entity holds it (its first
// current link made by a site government); else its resident figures plus
// the counts of its population groups.
int32_t site_population_total(const world_sitest &site);

// Writes the file of the current year: the version and compressed-flag words,
// then through the stream the year, the site ids, their totals and the chunk
// grid (this build keeps none: its presence byte 0). A file that cannot be
// opened is one errorlog line; a failed write also shows a warning.
void write_region_snapshot(const world_datast *data);

// Whether reaching `new_year` writes a snapshot: every tenth year.
inline bool region_snapshot_due(int32_t new_year) { return new_year % 10 == 0; }
