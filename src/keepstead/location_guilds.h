#pragma once
// What the keepstead's locations ask of the entities around them: the
// spheres a guild of a profession stands for (they choose a guildhall's
// name), the craft guild of a profession, and an entity's link to a site
// with its per-location entries.

#include <cstdint>
#include <utility>
#include <vector>

struct entity_site_linkst;
struct historical_entityst;

// The entity kind of a craft guild.
inline constexpr int16_t ENTITY_TYPE_GUILD = 10;

// The profession's spheres in table order; none for a profession no guild
// serves.
std::vector<int16_t> guild_spheres(int16_t profession);
// The craft guild of the profession, preferring one linked to the
// keepstead's site; null none.
historical_entityst *find_craft_guild(int16_t profession);
// The entity's link to the site, or null.
entity_site_linkst *find_entity_site_link(historical_entityst &entity, int32_t site_id);
// The entity's link to the site, made (and listed with the site) when
// `create` is set and none exists; null when it does not and may not.
entity_site_linkst *get_site_link(historical_entityst &entity, int32_t site_id, bool create);
// The link's entry {location id, flag word} for the id, kept in id order;
// with `create` a missing one is added with flags 0, else null.
std::pair<int32_t, int32_t> *get_or_add_id_entry(entity_site_linkst &link, int32_t id, bool create);
