/*
 * Translates three needs of world history into generation requests and works out what came of
 * them. Each entry point first rules out the cases that need no run, then fills a request with a
 * seed, a token prefix and counts, and passes it to the shared run helper. Results are not taken
 * from the generator but read from the world's definition lists afterwards, by source figure or by
 * how far a list has grown.
 */
#include "defs/scripting/history_generation_requests.h"

#include <string>

#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/interaction_raw.h"
#include "defs/scripting/generation_request.h"
#include "defs/scripting/object_generation.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "world/world.h"

namespace {

// A nameless figure or entity keeps the default seed text before its id.
std::string named_seed(const namest &name, int32_t id)
{
  std::string seed = generation_request{}.seed;
  name.get_translated_name(seed, false, false);
  return seed + " " + std::to_string(id);
}

// The creature start is dropped here, because callers find their results in the lists themselves.
void run(const generation_request &request)
{
  int32_t creature_start = -1;
  generate_scripted_objects(world.world_data, request, creature_start);
}

}  // namespace

std::vector<entity_rawst *> generate_figure_servants(const history_figurest &figure)
{
  // Scans the full list on each call, so the same test serves before and after the run.
  auto servants = [&] {
    std::vector<entity_rawst *> out;
    for (entity_rawst *raw : world.raws.entity_definitions)
      if (raw && raw->source_hfid == figure.global_id) out.push_back(raw);
    return out;
  };
  std::vector<entity_rawst *> existing = servants();
  // A second run for this figure would use the same token prefix again.
  if (!existing.empty()) return existing;
  generation_request request;
  request.seed = named_seed(figure.name, figure.global_id);
  request.token_prefix = "HF" + std::to_string(figure.global_id) + " ";
  request.source_hfid = figure.global_id;
  request.angel_def_number_humanoid_warrior = 1;
  request.angel_def_number_humanoid_generic = 1;
  request.angel_def_number_great_beast = 1;
  request.entity_def_number_guardian = 1;
  run(request);
  return servants();
}

std::vector<int32_t> generate_divination_interactions(const historical_entityst *entity,
                                                      const history_figurest *figure, int32_t result_count)
{
  std::vector<int32_t> added;
  // Whole division, and each number is used for blessings and curses alike: 40 results ask for 4
  // medium and 10 minor of each, 9 ask for 0 and 2, and 3 ask for nothing.
  const int32_t medium = result_count / 10, minor = result_count / 4;
  if ((!entity && !figure) || (medium <= 0 && minor <= 0)) return added;
  generation_request request;
  if (entity) {
    request.seed = named_seed(entity->name, entity->id);
    request.token_prefix = "ENT" + std::to_string(entity->id) + "_DIV ";
    request.source_enid = entity->id;
  }
  // When both are given, the figure's seed replaces the entity's but the prefixes join, as in
  // "ENT5_DIV HF9_DIV ", and both source ids are set.
  if (figure) {
    request.seed = named_seed(figure->name, figure->global_id);
    request.token_prefix += "HF" + std::to_string(figure->global_id) + "_DIV ";
    request.source_hfid = figure->global_id;
  }
  request.interaction_def_number_medium_blessing = request.interaction_def_number_medium_curse = medium;
  request.interaction_def_number_minor_blessing = request.interaction_def_number_minor_curse = minor;
  // Counts on the run appending to the list: everything from this index on is taken as new.
  const size_t before = world.raws.interactions.definitions.size();
  run(request);
  for (size_t i = before; i < world.raws.interactions.definitions.size(); ++i) added.push_back(int32_t(i));
  return added;
}

int32_t generate_experiment_creature(const experiment_generationst &experiment)
{
  if (!experiment.experimenter) return -1;
  const history_figurest &experimenter = *experiment.experimenter;
  generation_request request;
  // The name is fetched with a different first flag than in named_seed, so that helper cannot be
  // swapped in without changing the arguments behind the seed text.
  std::string seed = generation_request{}.seed;
  experimenter.name.get_translated_name(seed, true, false);
  request.seed = seed + " " + std::to_string(experimenter.global_id) + " " + experiment.kind_word;
  request.token_prefix = "HFEXP" + std::to_string(experimenter.global_id) + " ";
  request.source_hfid = experimenter.global_id;
  request.making_experiment = experiment.kind;
  request.experimenter_hf = &experimenter;
  request.experimenter_create_st = experiment.create_site;
  request.experimenter_capital_st = experiment.capital_site;
  request.experimenter_source_hfid = experiment.source_hfid;
  request.experimenter_source_race = experiment.source_race;
  request.experimenter_experiment_count = experiment.experiment_count;
  const size_t before = world.raws.creatures.creatures.size();
  run(request);
  // The old size is the index of the first new creature; any further ones are not reported.
  return world.raws.creatures.creatures.size() > before ? int32_t(before) : -1;
}
