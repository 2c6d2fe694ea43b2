#pragma once
// cultural_identityst: the shared culture of the people of one site, kept in
// the world's list sorted by id. Declared so far: its identity and whose
// culture it is; the values, ethics and knowledge join it with the culture
// code.

#include <cstdint>
#include <vector>

#include "core/dated_reference.h"

// A culture's standing with one entity; bit 1 of the flags: its people count
// as the entity's people.
inline constexpr int32_t CULTURE_ENTITY_FLAG_OWN_PEOPLE = 1 << 1;
struct cultural_identity_entity_linkst {
  int32_t entity_id = -1;
  int32_t flags = 0;
};

struct cultural_identityst {
  int32_t id = -1;
  int32_t site_id = -1;
  int32_t civ_id = -1;
  // What its people worship, in parallel: the kind (0 a figure, 1 a religion
  // entity, -1 none) and the id.
  std::vector<int32_t> worship_kinds, worship_ids;
  // Its links to entities, sorted by entity id.
  std::vector<cultural_identity_entity_linkst> entity_links;
  // What its people know, dated; owned. Not saved yet.
  std::vector<dated_referencest *> knowledge;

  ~cultural_identityst()
  {
    for (dated_referencest *entry : knowledge) delete entry;
  }

  // Whether the culture counts its people as the entity's.
  bool counts_as_people_of(int32_t entity_id) const
  {
    for (const cultural_identity_entity_linkst &link : entity_links)
      if (link.entity_id == entity_id) return (link.flags & CULTURE_ENTITY_FLAG_OWN_PEOPLE) != 0;
    return false;
  }
};
