// A figure's weight in history: whether it is one of the world's great
// figures, and how much it counts within one entity (members are ranked by
// it, and a culture's art favours those that count most).

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/histfig_vocab.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/figure_profiles.h"
#include "history/figure_reputation.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

constexpr int32_t GREAT_FIGURE = 200;
constexpr int16_t NO_PRECEDENCE = 30001;

// The office a seat link names, or null when its entity, seat or office is
// gone.
const entity_positionst *linked_position(const histfig_entity_linkst &link, const historical_entityst *entity)
{
  if (!entity) entity = find_entity_by_id(world.entities, link.entity_id);
  if (!entity) return nullptr;
  const entity_position_assignmentst *seat =
      find_in_id_vector_or_null(entity->positions.assignments, link.get_position_profile_id());
  return seat ? find_in_id_vector_or_null(entity->positions.own, seat->position_id) : nullptr;
}

// How the figure's calling weighs a link of strength f: the masters of arms,
// thieves and sages count thrice, the unsettled and the young once, every
// other calling twice, none once.
int32_t by_profession(int16_t profession, int32_t f)
{
  switch (profession) {
  case PROFESSION_MASTER_HAMMERMAN:
  case PROFESSION_MASTER_SPEARMAN:
  case PROFESSION_MASTER_CROSSBOWMAN:
  case PROFESSION_MASTER_WRESTLER:
  case PROFESSION_MASTER_AXEMAN:
  case PROFESSION_MASTER_SWORDSMAN:
  case PROFESSION_MASTER_MACEMAN:
  case PROFESSION_MASTER_PIKEMAN:
  case PROFESSION_MASTER_BOWMAN:
  case PROFESSION_MASTER_BLOWGUNMAN:
  case PROFESSION_MASTER_LASHER:
  case PROFESSION_MASTER_THIEF:
  case PROFESSION_SAGE:
    return 3 * f;
  case PROFESSION_RECRUIT:
  case PROFESSION_STANDARD:
  case PROFESSION_CHILD:
  case PROFESSION_BABY:
  case PROFESSION_DRUNK:
  case PROFESSION_CRIMINAL:
  case PROFESSION_PEDDLER:
  case PROFESSION_PROPHET:
  case PROFESSION_PILGRIM:
  case PROFESSION_MONK:
    return f;
  default:
    return profession >= 0 && profession <= PROFESSION_LAST ? 2 * f : f;
  }
}

}  // namespace

int32_t history_figurest::get_importance() const
{
  const entity_positionst *best = nullptr;
  for (const histfig_entity_linkst *link : entity_links) {
    if (!link || link->get_type() != HISTFIG_ENTITY_LINK_POSITION) continue;
    const entity_positionst *position = linked_position(*link, nullptr);
    if (position && (!best || position->precedence < best->precedence)) best = position;
  }
  if (best && best->precedence == 1) return GREAT_FIGURE;
  for (int32_t flag : {CASTE_RAW_FLAG_POWER, CASTE_RAW_FLAG_MEGABEAST, CASTE_RAW_FLAG_FEATURE_BEAST,
                       CASTE_RAW_FLAG_TITAN, CASTE_RAW_FLAG_UNIQUE_DEMON})
    if (world.raws.creatures.caste_has_flag(race, caste, flag)) return GREAT_FIGURE;
  if (flags.is_set(HISTFIG_FLAG_DEITY) || flags.is_set(HISTFIG_FLAG_FORCE)) return GREAT_FIGURE;
  return 0;
}

int32_t history_figurest::get_entity_standing(const historical_entityst *entity) const
{
  if (!entity) return 0;
  // A religion's own gods outrank every mortal in it.
  int32_t standing = 0;
  if (entity->type == ENTITY_TYPE_RELIGION &&
      std::find(entity->deity_ids.begin(), entity->deity_ids.end(), global_id) != entity->deity_ids.end())
    standing = 1000000;
  for (const histfig_entity_linkst *link : entity_links) {
    if (!link || link->entity_id != entity->id) continue;
    int32_t f = link->link_strength;
    const histfig_entity_link_type kind = link->get_type();
    if (kind == HISTFIG_ENTITY_LINK_ENEMY || kind == HISTFIG_ENTITY_LINK_CRIMINAL) f *= 2;
    if (kind == HISTFIG_ENTITY_LINK_POSITION || kind == HISTFIG_ENTITY_LINK_FORMER_POSITION) {
      const entity_positionst *position = linked_position(*link, entity);
      if (position && position->precedence != NO_PRECEDENCE) {
        // Only the senior seats raise the weight, the first seat fivefold.
        const int32_t b = (int32_t(NO_PRECEDENCE) - position->precedence) / 150 + 1;
        if (b >= 80) f *= b / 40;
      }
    }
    standing += by_profession(u_type, f);
  }
  const history_figure_reputation_profilest *fame = info ? info->reputation.get() : nullptr;
  if (fame)
    for (const auto &record : fame->entity_reputations) {
      if (!record || record->entity_id != entity->id) continue;
      const std::vector<int32_t> &kinds = record->record.kinds;
      const std::vector<int32_t> &amounts = record->record.amounts;
      for (size_t i = 0; i < kinds.size() && i < amounts.size(); ++i)
        if (kinds[i] == rep_hero) standing += 2 * amounts[i];
      break;
    }
  return standing;
}

int32_t history_figurest::get_strength_value() const
{
  const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
  if (!c) return 1;
  // Age in days; a figure of no known birth counts as full grown.
  int32_t age = -1;
  if (birth_year >= 0 && year >= birth_year) {
    const int64_t ticks =
        int64_t(year - birth_year) * TICKS_PER_YEAR + (season_count - std::max(birth_season_count, 0));
    age = int32_t(std::clamp<int64_t>(ticks / TICKS_PER_DAY, 0, INT32_MAX));
  }
  return c->strength_value(age, -1, -1, 0);
}
