// A plain drawing of adventurer creation: each step's title and list, the
// cursor entry lit, and the problem of a failed start.
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "core/init.h"
#include "render/screen.h"
#include "screens/viewscreen_setupadventure.h"
#include "ui/scrollbar.h"
#include "world/world.h"

namespace {

std::string creature_plural(int32_t race)
{
  const auto &creatures = world.raws.creatures.creatures;
  if (race < 0 || race >= int32_t(creatures.size()) || !creatures[size_t(race)]) return "?";
  return creatures[size_t(race)]->name[1];
}

void draw_line(int32_t row, int32_t column, const std::string &text, bool lit)
{
  if (row < 0 || row >= gps.rows) return;
  gps.set_color(7, 0, lit);
  gps.set_cursor(row, column);
  gps.print_string(text);
}

template <class F>
void draw_list(const std::vector<int32_t> &list, int32_t cursor, int32_t scroll, int32_t first_row, int32_t left,
               F &&label)
{
  const int32_t visible = std::max(1, (gps.rows - first_row - 6) / 3);
  const int32_t start = clamp_list_scroll(scroll, int32_t(list.size()), visible);
  for (int32_t i = start; i < int32_t(list.size()) && i < start + visible; ++i)
    draw_line(first_row + 1 + 3 * (i - start), left + 2, label(list[size_t(i)]), i == cursor);
}

}  // namespace

void viewscreen_setupadventurest::render(uint32_t tick)
{
  (void)tick;
  gps.clear();
  int32_t L = 0, R = 0;
  get_content_column_range(L, R);
  const int32_t M = (L + R) / 2;
  static const char *const mode_names[3] = {"Chosen", "Hero", "Ordinary"};
  static const char *const difficulty_names[3] = {"Easy difficulty", "Normal difficulty", "Hard difficulty"};
  switch (step) {
  case SETUP_MODE: {
    draw_line(1, M - 16, "Adventurer, choose your destiny!", true);
    const int32_t columns[3] = {(3 * L + R) / 4, M, (L + 3 * R) / 4};
    for (int32_t m = 0; m < 3; ++m) {
      const int32_t top = 3 * gps.rows / 20;
      draw_line(top + 1, columns[m] - 8, mode_names[m], m == mode);
      for (size_t i = 0; i < mode_text[m].size(); ++i)
        draw_line(top + 3 + int32_t(i), columns[m] - 8, *mode_text[m][i], false);
    }
    draw_line(11 * gps.rows / 20 + 1, M - 8, include_tutorial ? "Include tutorial" : "No tutorial", include_tutorial);
    for (int32_t d = 0; d < 3; ++d) draw_line(13 * gps.rows / 20 + 4 * d + 1, M - 8, difficulty_names[d], d == difficulty);
    draw_line(gps.rows - 3, M - 14, "Onward to character creation", true);
    return;
  }
  case SETUP_RACE:
    draw_list(race_list, race_cursor, race_scroll, 12, L, [](int32_t entry) {
      if (entry == -1) return std::string("Intelligent wilderness creature");
      if (entry == -2) return std::string("Specific person");
      return creature_plural(entry);
    });
    return;
  case SETUP_WILDERNESS_RACE:
    draw_list(wilderness_race_list, wilderness_race_cursor, wilderness_race_scroll, 12, L, creature_plural);
    return;
  case SETUP_SPECIFIC_PERSON:
    draw_list(specific_person_list, specific_person_cursor, specific_person_scroll, 12, L,
              [](int32_t index) { return "Person " + std::to_string(index + 1); });
    return;
  case SETUP_CIVILIZATION:
    draw_list(civ_list, civ_cursor, civ_scroll, 14, L, [](int32_t entity) {
      return entity == -1 ? std::string("No civilization") : "Civilization " + std::to_string(entity);
    });
    return;
  case SETUP_START_SITE:
    draw_list(start_site_list, start_site_cursor, start_site_scroll, 3, L + 40,
              [](int32_t site) { return "Site " + std::to_string(site); });
    if (!start_problem.empty()) draw_line(gps.rows - 6, M - int32_t(start_problem.size()) / 2, start_problem, true);
    draw_line(gps.rows - 3, M - 2, "Go!", true);
    return;
  default: return;
  }
}
