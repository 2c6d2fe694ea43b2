#pragma once
// The justice tab's other pages: "Keepstead guard" (the restraints the law
// asks for and who keeps the law, executioners first), "Convicts" (each
// convict's pending sentence and the crimes it was convicted of) and the
// restraint counts both read.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct crimest;
struct historical_entityst;
struct unitst;
class justice_interfacest;
namespace widgets {
class container;
class unit_list;
}  // namespace widgets

// The keepstead's two justice statistics counters (this period's and the
// running total of death sentences) and its ascending list of help topics
// already shown: the play state's `two_counters` and `hints`.
int32_t *keepstead_justice_statistics();
std::vector<int32_t> &help_topics_shown();

// The cages and chains the keepstead's law asks for: none for fewer than 6
// able citizens, 1 for 6 to 9, else one for every 10.
int32_t keepstead_justice_need();
// The chains, and the metal cages, that a Dungeon zone links.
int32_t keepstead_justice_have();

// "Desired metal cages and chains in dungeons: P of N", red while short.
std::string restraint_requirement_text(int32_t present, int32_t needed);

// Fills the guard list from the government's executioners (key 1000000),
// law officers without a squad (10000) and the soldiers of law officers'
// squads (1000, 2000 for the officer itself), each unit once with its first
// key, and orders it by key.
void fill_guard_list(justice_interfacest &tab, widgets::unit_list &list, const historical_entityst *government);

// The right panel of a convict: its pending sentence from the punishment
// entry at `punishment_index` (or "No sentence pending." for -1), its
// officer, and the keepstead's crimes it was convicted of.
void show_sentence_panel(widgets::container &panel, int32_t punishment_index, const unitst &unit);
// The convict row's activation: the convict's panel in `panel`.
void convict_row_hook(const std::shared_ptr<widgets::container> &row, const unitst &unit,
                      const std::weak_ptr<widgets::container> &panel);
// The crime's name and who suffered it, as the convict's panel lists them.
void add_convicted_crime_lines(widgets::container &panel, const crimest &crime);
