#include "screens/viewscreen_choose_start_site.h"

#include <algorithm>
#include <set>

#include "audio/musicsound.h"
#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "defs/entity_raw.h"
#include "defs/geology_vocab.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/world_site.h"
#include "input/interface_key_ids.h"
#include "keepstead/plotinfo.h"
#include "render/screen.h"
#include "screens/start_site_recommend.h"
#include "screens/viewscreen_choose_game_type.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Entity flag: the civilisation has fallen and is not offered first.
constexpr uint32_t ENTITY_FLAG_FALLEN = 16;

bool occurs_as_vein_or_cluster(const inorganic_environmentst &environment)
{
  for (int16_t kind : environment.type)
    if (kind == INCLUSION_TYPE_VEIN || kind == INCLUSION_TYPE_CLUSTER) return true;
  return false;
}

bool playable(const historical_entityst &entity)
{
  return entity.type == 0 && entity.entity_raw && entity.entity_raw->flags.is_set(ENTITY_RAW_FLAG_SITE_CONTROLLABLE);
}

// Whether some site of the world is held by the entity.
bool holds_a_site(const historical_entityst &entity)
{
  if (!world.world_data) return false;
  for (const world_sitest *site : world.world_data->sites) {
    if (!site) continue;
    for (const entity_site_linkst *link : site->entity_links)
      if (link && link->entity_id == entity.id && (link->flags & 1)) return true;
  }
  return false;
}

}  // namespace

std::vector<int32_t> build_finder_rows()
{
  std::vector<int32_t> rows;
  for (int32_t id = 0; id <= 11; ++id) rows.push_back(id);
  rows.insert(rows.end(), {19, 20, 21});
  std::set<int16_t> metals;
  for (const inorganic_rawst *ore : world.raws.inorganics.inorganics) {
    if (!ore || ore->smelt_inorganic.index.empty()) continue;
    if (!occurs_as_vein_or_cluster(ore->environment) && !occurs_as_vein_or_cluster(ore->environment_spec)) continue;
    for (int16_t metal : ore->smelt_inorganic.index)
      if (metal >= 0) metals.insert(metal);
  }
  for (int16_t metal : metals) rows.push_back(FINDER_METAL_ROW_BASE + metal);
  return rows;
}

std::vector<historical_entityst *> choose_origin_civilisations()
{
  std::vector<historical_entityst *> choices;
  auto pass = [&](auto &&takes) {
    for (historical_entityst *entity : world.entities)
      if (entity && takes(*entity)) choices.push_back(entity);
  };
  auto standing = [](const historical_entityst &e) { return playable(e) && !(e.flags & ENTITY_FLAG_FALLEN); };
  pass([&](const historical_entityst &e) { return standing(e) && holds_a_site(e); });
  if (choices.empty()) pass(standing);
  if (choices.empty()) pass(playable);
  return choices;
}

viewscreen_choose_start_sitest::viewscreen_choose_start_sitest()
{
  viewscreenst::refresh();
  embark_width = std::clamp<int32_t>(d_init.embark_rect_width, 2, std::max(2, d_init.max_embark_dim));
  embark_height = std::clamp<int32_t>(d_init.embark_rect_height, 2, std::max(2, d_init.max_embark_dim));
  finder_values.fill(-1);
  finder_values[0] = embark_width;
  finder_values[1] = embark_height;
  finder_rows = build_finder_rows();
  gamemode = GAMEMODE_KEEPSTEAD;

  civ_choices = choose_origin_civilisations();
  civ_figure_counts.assign(civ_choices.size(), 0);
  civ_population_counts.assign(civ_choices.size(), 0);
  civ_site_counts.assign(civ_choices.size(), 0);
  // No random draw from an empty list: with no civilisation the origin stays
  // unset and the embark does nothing.
  if (!civ_choices.empty()) {
    const size_t chosen = civ_choices.size() == 1 ? 0 : size_t(random_below(uint32_t(civ_choices.size())));
    plotinfo.civ_id = civ_choices[chosen]->id;
    plotinfo.race_id = civ_choices[chosen]->race;
  }
  plotinfo.site_id = -1;
  plotinfo.group_id = -1;

  const world_datast *data = world.world_data;
  const int32_t w = data ? std::max(data->width, 0) : 0, h = data ? std::max(data->height, 0) : 0;
  embark_square_x = int16_t(w / 2);
  embark_square_y = int16_t(h / 2);
  world_view_x = w / 2;
  world_view_y = h / 2;
  if (data) {
    const recommended_squaresst kept = find_recommended_squares(*data);
    if (!kept.x.empty()) {
      const size_t chosen = kept.x.size() == 1 ? 0 : size_t(random_below(uint32_t(kept.x.size())));
      embark_square_x = int16_t(kept.x[chosen]);
      embark_square_y = int16_t(kept.y[chosen]);
      world_view_x = kept.x[chosen];
      world_view_y = kept.y[chosen];
    }
  }
}

void viewscreen_choose_start_sitest::logic()
{
  enabler.flags &= ~uint32_t(ENABLER_FLAG_RUN_CONTINUOUSLY);
  update_screen_music(MUSIC_SCREEN_MENUS);
  enabler.flags |= ENABLER_FLAG_RENDER;
}
