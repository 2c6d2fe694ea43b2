// A figure's ties to entities (memberships and their former kinds, hostile
// links, offices, squads, occupations) with the entities' member lists kept in
// step, its site links, and its whereabouts.
#include <algorithm>

#include "core/id_vector.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Keeps a figure's entity links and the entities' member lists in agreement. Gaining a membership
// enters the figure in the entity's figure and nemesis lists; ending it turns the link into its
// former kind and takes the figure out, unless another membership of that entity remains. The
// queries further down follow position links through world.entities to a seat and its position,
// and change_state records where the figure is.
bool is_membership(int32_t kind)
{
  return kind == HISTFIG_ENTITY_LINK_MEMBER || kind == HISTFIG_ENTITY_LINK_MERCENARY ||
         kind == HISTFIG_ENTITY_LINK_SLAVE || kind == HISTFIG_ENTITY_LINK_PRISONER;
}

// The kind a link becomes when it ends; NONE for the links that simply go.
histfig_entity_link_type ended_kind(histfig_entity_link_type kind)
{
  // Relies on the enum placing each former kind right after its membership: MERCENARY is 2,
  // FORMER_MERCENARY 3. A kind inserted between such a pair would break this.
  if (is_membership(kind)) return histfig_entity_link_type(kind + 1);
  switch (kind) {
    case HISTFIG_ENTITY_LINK_POSITION: return HISTFIG_ENTITY_LINK_FORMER_POSITION;
    case HISTFIG_ENTITY_LINK_SQUAD: return HISTFIG_ENTITY_LINK_FORMER_SQUAD;
    case HISTFIG_ENTITY_LINK_OCCUPATION: return HISTFIG_ENTITY_LINK_FORMER_OCCUPATION;
    default: return HISTFIG_ENTITY_LINK_NONE;
  }
}

bool is_former(histfig_entity_link_type kind)
{
  switch (kind) {
    case HISTFIG_ENTITY_LINK_FORMER_MEMBER:
    case HISTFIG_ENTITY_LINK_FORMER_MERCENARY:
    case HISTFIG_ENTITY_LINK_FORMER_SLAVE:
    case HISTFIG_ENTITY_LINK_FORMER_PRISONER:
    case HISTFIG_ENTITY_LINK_FORMER_POSITION:
    case HISTFIG_ENTITY_LINK_FORMER_SQUAD:
    case HISTFIG_ENTITY_LINK_FORMER_OCCUPATION: return true;
    default: return false;
  }
}

nemesis_recordst *nemesis_of(const history_figurest &figure)
{
  for (nemesis_recordst *record : world.nemesis.all)
    if (record && record->figure == &figure) return record;
  return nullptr;
}

// The list must already be ascending for the binary search. Putting 5 into {3, 8} gives {3, 5, 8};
// putting in 8 changes nothing.
template <class T>
void insert_sorted_unique(std::vector<T> &list, T value)
{
  auto at = std::lower_bound(list.begin(), list.end(), value);
  if (at == list.end() || *at != value) list.insert(at, value);
}

}  // namespace

histfig_entity_linkst *history_figurest::add_entity_link(histfig_entity_link_type kind, int32_t entity_id, int16_t strength)
{
  // Hostility first ends the figure's other ties to the entity, so a member becomes a former
  // member and leaves the member lists.
  if (kind == HISTFIG_ENTITY_LINK_ENEMY || kind == HISTFIG_ENTITY_LINK_CRIMINAL) remove_entity_links(-1, entity_id);
  int16_t use = strength;
  if (is_membership(kind)) {
    // Rejoining uses up the former link of the same kind and keeps the larger strength: a former
    // member at 40 who rejoins at 10 has 40.
    const auto former = histfig_entity_link_type(kind + 1);
    for (size_t i = 0; i < entity_links.size(); ++i) {
      histfig_entity_linkst *link = entity_links[i];
      if (link->get_type() != former || link->entity_id != entity_id) continue;
      use = std::max(use, link->link_strength);
      delete link;
      entity_links.erase(entity_links.begin() + std::ptrdiff_t(i));
      break;
    }
  }
  // A repeated kind and entity reuses the link already there and can just raise its strength: 30
  // and 50 give 50, 60 and 50 stay 60. The member lists are then not touched.
  for (histfig_entity_linkst *link : entity_links) {
    if (link->get_type() != kind || link->entity_id != entity_id) continue;
    link->link_strength = std::max(link->link_strength, use);
    return link;
  }
  histfig_entity_linkst *link = make_histfig_entity_link(kind);
  if (!link) return nullptr;
  link->entity_id = entity_id;
  link->link_strength = use;
  entity_links.push_back(link);

  historical_entityst *entity = entity_id == -1 ? nullptr : find_entity_by_id(world.entities, entity_id);
  if (!entity || !is_membership(kind)) return link;
  insert_sorted_unique(entity->histfig_ids, global_id);
  // The pointers are ordered by global_id, not by address, matching the order of histfig_ids.
  auto at = std::lower_bound(entity->histfigs.begin(), entity->histfigs.end(), this,
                             [](const history_figurest *a, const history_figurest *b) { return a->global_id < b->global_id; });
  if (at == entity->histfigs.end() || *at != this) entity->histfigs.insert(at, this);
  if (nemesis_recordst *record = nemesis_of(*this)) {
    // The nemesis lists are appended to without sorting, hence the linear search; id and pointer
    // go in together.
    if (std::find(entity->nemesis.begin(), entity->nemesis.end(), record) == entity->nemesis.end()) {
      entity->nemesis_ids.push_back(record->id);
      entity->nemesis.push_back(record);
    }
  }
  return link;
}

void history_figurest::remove_entity_links(int32_t kind, int32_t entity_id)
{
  std::vector<int32_t> kept, left;
  // Links that replace ended ones go behind the walk.
  const size_t walked = entity_links.size();
  // Going backwards means an erase shifts just the slots already passed. With three links, ending
  // the one at 2 puts its replacement at 3, the erase moves that down to 2, and the walk goes on
  // at 1.
  for (size_t i = walked; i-- > 0;) {
    histfig_entity_linkst *link = entity_links[i];
    const histfig_entity_link_type type = link->get_type();
    const bool matches = (kind == -1 || type == kind) && (entity_id == -1 || link->entity_id == entity_id);
    if (!matches) {
      if (is_membership(type)) kept.push_back(link->entity_id);
      continue;
    }
    if (is_former(type)) continue;
    if (is_membership(type)) left.push_back(link->entity_id);
    const histfig_entity_link_type then = ended_kind(type);
    // The replacement takes its entity and strength from the old link, so it must be filled before
    // that is deleted.
    if (histfig_entity_linkst *replacement = then == HISTFIG_ENTITY_LINK_NONE ? nullptr : make_histfig_entity_link(then)) {
      replacement->entity_id = link->entity_id;
      replacement->link_strength = link->link_strength;
      entity_links.push_back(replacement);
    }
    delete link;
    entity_links.erase(entity_links.begin() + std::ptrdiff_t(i));
  }
  nemesis_recordst *record = nemesis_of(*this);
  for (int32_t id : left) {
    // A figure both member and slave of entity 7 who stops being a member has 7 in both lists; the
    // remaining slavery keeps the figure listed there.
    if (std::find(kept.begin(), kept.end(), id) != kept.end()) continue;
    historical_entityst *entity = find_entity_by_id(world.entities, id);
    if (!entity) continue;
    std::erase(entity->histfigs, this);
    std::erase(entity->histfig_ids, global_id);
    if (record) {
      std::erase(entity->nemesis, record);
      std::erase(entity->nemesis_ids, record->id);
    }
  }
}

void history_figurest::remove_site_link(size_t index)
{
  if (index >= site_links.size()) return;
  delete site_links[index];
  site_links.erase(site_links.begin() + std::ptrdiff_t(index));
}

void history_figurest::change_state(int16_t state, int32_t site_id, int32_t subregion_id, int32_t feature_layer_id,
                                    int16_t x, int16_t y, const world_sitest *site)
{
  if (!info) info = new histfig_infost;
  if (!info->whereabouts) info->whereabouts = new histfig_state_profilest;
  histfig_state_profilest &where = *info->whereabouts;
  // The site's middle takes precedence over x and y, and a negative coordinate without a site
  // leaves the position at -1. A site from 32 to 48 gives 40 * 3 + 1 = 121; x = 2 gives 2 * 48 + 1
  // = 97. This is refreshed even when the state below proves unchanged.
  if (site) {
    where.abs_smm_x = (site->global_x1 + site->global_x2) / 2 * 3 + 1;
    where.abs_smm_y = (site->global_y1 + site->global_y2) / 2 * 3 + 1;
  } else if (x < 0 || y < 0) {
    where.abs_smm_x = where.abs_smm_y = -1;
  } else {
    where.abs_smm_x = x * 48 + 1;
    where.abs_smm_y = y * 48 + 1;
  }
  where.site_position_flags &= ~0x3;
  // Repeating the same state keeps the old year and season_count, so they date its beginning. An
  // army id other than -1 counts as a change and is cleared.
  if (where.state == state && where.site_id == site_id && where.subregion_id == subregion_id &&
      where.feature_layer_id == feature_layer_id && where.army_id == -1)
    return;
  where.state = state;
  where.site_id = site_id;
  where.subregion_id = subregion_id;
  where.feature_layer_id = feature_layer_id;
  where.army_id = -1;
  where.year = ::year;
  where.season_count = ::season_count;
}

// A held position or squad place in the entity is enough; failing that, the figure's culture
// decides. Membership links are passed over, and a missing culture gives false.
bool history_figurest::is_tied_to_entity(int32_t entity_id) const
{
  for (const histfig_entity_linkst *link : entity_links) {
    const histfig_entity_link_type kind = link->get_type();
    if ((kind == HISTFIG_ENTITY_LINK_POSITION || kind == HISTFIG_ENTITY_LINK_SQUAD) && link->entity_id == entity_id)
      return true;
  }
  // The figure's cultural identity id is kept in inherited_group_id.
  const cultural_identityst *culture = get_from_global_id_vector(inherited_group_id, world.cultural_identities);
  return culture && culture->counts_as_people_of(entity_id);
}

namespace {

// The seat and position a position link names, when both still exist.
bool position_of_link(const histfig_entity_linkst &link, const historical_entityst *&entity,
                      const entity_position_assignmentst *&seat, const entity_positionst *&position)
{
  // This return leaves the three outputs unset, so callers may read them after a true answer only.
  if (link.get_type() != HISTFIG_ENTITY_LINK_POSITION) return false;
  entity = get_from_global_id_vector(link.entity_id, world.entities);
  seat = entity ? get_from_global_id_vector(link.added[0], entity->positions.assignments) : nullptr;
  position = seat ? find_in_id_vector_or_null(entity->positions.own, seat->position_id) : nullptr;
  return position != nullptr;
}

}  // namespace

// With an entity given, its own role list answers; with -1 the figure's position links are
// searched, whatever entity they name.
bool history_figurest::has_entity_role(int32_t responsibility, int32_t entity_id, int32_t site_id,
                                       int32_t structure_id) const
{
  if (entity_id != -1) {
    const historical_entityst *entity = get_from_global_id_vector(entity_id, world.entities);
    return entity && entity->in_role_list(global_id, responsibility, site_id, structure_id);
  }
  if (responsibility < 0 || responsibility >= ENTITY_RESPONSIBILITY_COUNT) return false;
  for (const histfig_entity_linkst *link : entity_links) {
    const historical_entityst *entity;
    const entity_position_assignmentst *seat;
    const entity_positionst *position;
    if (!position_of_link(*link, entity, seat, position)) continue;
    // A site or structure of -1 sets no limit here; otherwise the seat must carry the same id, so
    // one for site 5 fails a search for site 6.
    if (site_id != -1 && seat->values[ASSIGNMENT_SITE_VALUE] != site_id) continue;
    if (structure_id != -1 && seat->values[ASSIGNMENT_BUILDING_VALUE] != structure_id) continue;
    if (position->responsibilities[responsibility]) return true;
  }
  return false;
}

bool history_figurest::holds_flagged_position(int32_t entity_id) const
{
  for (const histfig_entity_linkst *link : entity_links) {
    if (entity_id != -1 && link->entity_id != entity_id) continue;
    const historical_entityst *entity;
    const entity_position_assignmentst *seat;
    const entity_positionst *position;
    if (position_of_link(*link, entity, seat, position) && position->land_holder != 0) return true;
  }
  return false;
}
