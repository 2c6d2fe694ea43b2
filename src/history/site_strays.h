#pragma once
// Items a site had no place for when its map came back: those taken off the
// map while they lay in the site's area, and its artifacts nobody holds. Each
// goes back into its zone or building, or is hidden in the underground by
// value, the dearest deepest. Run by the site refresh.

struct dungeon_depth_recordst;
struct site_local_areast;
struct world_sitest;
struct worldst;

void place_stray_site_items(worldst &world, const world_sitest &site, const site_local_areast &area,
                            const dungeon_depth_recordst &depth);
