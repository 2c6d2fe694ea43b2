#pragma once
// The object generation runs the history of a world asks for on behalf of a
// figure or an entity: a figure's servants, the blessings and curses of a
// divination set, and the creature a figure's experiment makes. Each fills a
// fresh request, runs generate_scripted_objects once and answers what the
// run added that the caller needs. (The civilisations' instruments are asked
// for where their arts are set up, history/art_culture_forms.h.)

#include <cstdint>
#include <vector>

struct entity_rawst;
struct historical_entityst;
struct history_figurest;
struct world_sitest;

// The entity definitions whose source figure is the figure. No run is made
// when a definition already names the figure: its servants exist.
std::vector<entity_rawst *> generate_figure_servants(const history_figurest &figure);

// The interactions added for a divination set of `result_count` results, for
// the entity, the figure or both; no run when neither is given or the set is
// too small for a blessing (fewer than four results).
std::vector<int32_t> generate_divination_interactions(const historical_entityst *entity,
                                                      const history_figurest *figure, int32_t result_count);

// What an experiment is made of, as the experimenter's history knows it.
struct experiment_generationst {
  const history_figurest *experimenter = nullptr;
  int32_t kind = -1;          // 0 humanoid ... 5 large failed experiment
  const char *kind_word = "";  // the kind's word, ending the seed text
  const world_sitest *create_site = nullptr;
  const world_sitest *capital_site = nullptr;
  int32_t source_hfid = -1;  // the subject; -1 for groups and populations
  int32_t source_race = -1;
  int32_t experiment_count = 0;  // kinds in the experimenter's record
};

// The first creature the run added, or -1 when it added none (the subject
// then stays as it was).
int32_t generate_experiment_creature(const experiment_generationst &experiment);
