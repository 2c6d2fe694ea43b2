#pragma once
// cultural_identityst: the shared culture of the people of one site, kept in
// the world's list sorted by id: whose culture it is, what its people
// worship, how they stand toward the entities they know of, the ethics and
// values copied from their civilisation, and what they know.

#include <cstdint>
#include <vector>

#include "core/dated_reference.h"

// A culture's standing with one entity; bit 1 of the flags: its people count
// as the entity's people. The stances a member may take toward the entity
// are drawn from the weighted opinions (codes 0 to 6, -1 none; weights in
// ten-thousandths); `standing` is the people's grievance, 0 to 100.
inline constexpr int32_t CULTURE_ENTITY_FLAG_OWN_PEOPLE = 1 << 1;
struct cultural_identity_entity_linkst {
  int32_t entity_id = -1;
  int32_t flags = 0;
  std::vector<int32_t> opinions, opinion_weights;
  int32_t standing = 100;
};

inline constexpr int32_t CULTURE_ETHIC_COUNT = 22;
inline constexpr int32_t CULTURE_VALUE_COUNT = 64;

struct cultural_identityst {
  int32_t id = -1;
  int32_t site_id = -1;
  int32_t civ_id = -1;
  // What its people worship, in parallel: the kind (0 a figure, 1 a religion
  // entity, -1 none) and the id.
  std::vector<int32_t> worship_kinds, worship_ids;
  // Its links to entities, sorted by entity id.
  std::vector<cultural_identity_entity_linkst> entity_links;
  // What its people know, dated; owned.
  std::vector<dated_referencest *> knowledge;
  // Copied from the civilisation when the people settle: the response to
  // each ethic and the strength of each value.
  int16_t ethics[CULTURE_ETHIC_COUNT] = {};
  int32_t values[CULTURE_VALUE_COUNT] = {};

  ~cultural_identityst()
  {
    for (dated_referencest *entry : knowledge) delete entry;
  }

  // The culture's link to the entity, or null.
  const cultural_identity_entity_linkst *find_entity_link(int32_t entity_id) const
  {
    for (const cultural_identity_entity_linkst &link : entity_links)
      if (link.entity_id == entity_id) return &link;
    return nullptr;
  }
  // Whether the culture counts its people as the entity's.
  bool counts_as_people_of(int32_t entity_id) const
  {
    const cultural_identity_entity_linkst *link = find_entity_link(entity_id);
    return link && (link->flags & CULTURE_ENTITY_FLAG_OWN_PEOPLE) != 0;
  }
};
