/*
 * Holds fixed scoring tables that tie ethics, spheres, temples and executions together, with
 * functions that read them. For ethics, a pair of responses is looked up directly, while a sphere
 * is first reduced to a pattern for the ethic and the pattern then scores the response. For
 * temples, each sphere leads to a row of weighted traits, which can be listed or summed over all
 * spheres. For executions, a sphere's row is added onto weights the caller already has. Nothing
 * here changes its tables, so the calls need no order.
 */
#include "defs/converters/ethic_tables.h"

#include "defs/spheres.h"

namespace {

// Responses run from 0 to 16; this count sizes both sides of the table and bounds the lookup.
constexpr int32_t RESPONSE_COUNT = 17;

// Rows by A's response, columns by B's.
constexpr int8_t OPINION[RESPONSE_COUNT][RESPONSE_COUNT] = {
    /* 0 */ {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    /* 1 */ {0, 1, 1, 1, 0, 0, 0, 0, -1, -2, -2, -2, -3, -5, -5, -2, 1},
    /* 2 */ {0, 1, 1, 1, 0, 0, 0, 0, -1, -2, -2, -2, -3, -5, -5, -2, 1},
    /* 3 */ {0, 1, 1, 1, 0, 0, 0, 0, -1, -2, -2, -2, -3, -5, -5, -2, 1},
    /* 4 */ {0, 0, 0, 0, 2, 1, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, 0},
    /* 5 */ {0, -1, -1, 0, 1, 2, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1},
    /* 6 */ {0, -2, -2, -1, 0, 1, 2, 0, 0, 0, -1, -1, -1, -1, -1, -1, -2},
    /* 7 */ {0, -2, -2, -1, 0, 1, 0, 2, 0, 0, -1, -1, -1, -1, -1, -1, -2},
    /* 8 */ {0, -1, -1, 0, 0, 0, 0, 0, 2, 1, 1, 1, 0, 0, -1, 1, -1},
    /* 9 */ {0, -1, -1, 0, 0, 0, 0, 0, 1, 2, 1, 1, 0, 0, -1, 1, -1},
    /* 10 */ {0, -5, -5, -3, -2, -1, -1, -2, 1, 1, 2, 1, 1, 1, 0, 1, -5},
    /* 11 */ {0, -5, -5, -3, -2, -1, -1, -2, 1, 1, 1, 2, 1, 1, 0, 1, -5},
    /* 12 */ {0, -10, -10, -7, -3, -2, -2, -3, 0, 1, 1, 0, 2, 1, 1, 1, -10},
    /* 13 */ {0, -10, -10, -7, -3, -2, -2, -3, 0, 1, 1, 0, 1, 2, 1, 1, -10},
    /* 14 */ {0, -15, -15, -10, -5, -3, -3, -5, 0, 0, 1, 0, 1, 1, 2, 1, -15},
    /* 15 */ {0, -15, -15, -10, -5, -3, -3, -5, 0, 1, 1, 0, 1, 1, 1, 2, -15},
    /* 16 */ {0, 1, 1, 1, 0, 0, 0, 0, -1, -2, -2, -2, -3, -5, -5, -2, 1},
};

// The order gives the numbers, 0 for KILL_ENTITY_MEMBER to 21 for MAKE_TROPHY_ANIMAL, so a name
// put in the middle would shift all that follow.
enum ethic_kind : int32_t {
  KILL_ENTITY_MEMBER, KILL_NEUTRAL, KILL_ENEMY, KILL_ANIMAL, KILL_PLANT, TORTURE_AS_EXAMPLE,
  TORTURE_FOR_INFORMATION, TORTURE_FOR_FUN, TORTURE_ANIMALS, TREASON, OATH_BREAKING, LYING, VANDALISM,
  TRESPASSING, THEFT, ASSAULT, SLAVERY, EAT_SAPIENT_OTHER, EAT_SAPIENT_KILL, MAKE_TROPHY_SAME_RACE,
  MAKE_TROPHY_SAPIENT, MAKE_TROPHY_ANIMAL,
};

// How a sphere's deity answers the responses of a civilisation, by response.
enum class patternst { none, approve, oppose, protect, hunt, war, trophies };

// Scores one response, from -100 to 100, under a pattern. Responses outside the groups give 0
// except for two cases under hunt. Response 9, for example, gives -50 under approve, 50 under
// oppose and protect, and -100 under war.
int32_t pattern_score(patternst pattern, int32_t response)
{
  const bool accepts = response == 1 || response == 16;  // ACCEPTABLE, REQUIRED
  const bool disapproves = response == 8 || response == 9 || response == 10 || response == 15;
  const bool punishes = response >= 11 && response <= 14;
  switch (pattern) {
  case patternst::approve:
  case patternst::hunt:
    if (accepts) return 100;
    if (disapproves) return -50;
    if (punishes) return -100;
    // Responses 5 and 6 are in none of the three groups above, so this is the one place where hunt
    // differs from approve.
    if (pattern == patternst::hunt && (response == 5 || response == 6)) return -50;
    return 0;
  case patternst::oppose: return accepts ? -100 : disapproves ? 50 : punishes ? 100 : 0;
  // Unlike oppose, protect does not count acceptance against the civilisation; it only rewards
  // disapproval and punishment.
  case patternst::protect: return disapproves ? 50 : punishes ? 100 : 0;
  // Covers the disapproving and the punishing responses in one span, without the difference in
  // degree the other patterns make.
  case patternst::war: return response >= 8 && response <= 15 ? -100 : 0;
  case patternst::trophies: return accepts ? 100 : 0;
  default: return 0;
  }
}

// Chooses the pattern by ethic first and sphere second. Most pairs give none and so score 0;
// ethics without a case, such as VANDALISM or ASSAULT, give it for every sphere.
patternst sphere_pattern(int32_t ethic, int32_t sphere)
{
  auto is = [&](std::initializer_list<int32_t> spheres) {
    for (int32_t s : spheres)
      if (s == sphere) return true;
    return false;
  };
  switch (ethic) {
  case KILL_ENTITY_MEMBER:
  case KILL_NEUTRAL: return is({SPHERE_MURDER}) ? patternst::approve : patternst::none;
  case KILL_ENEMY: return is({SPHERE_WAR}) ? patternst::war : patternst::none;
  // Killing animals and keeping trophies of them share one rule, so a change here alters both.
  case KILL_ANIMAL:
  case MAKE_TROPHY_ANIMAL:
    if (is({SPHERE_ANIMALS, SPHERE_FISH})) return patternst::protect;
    return is({SPHERE_HUNTING}) ? patternst::hunt : patternst::none;
  case KILL_PLANT: return is({SPHERE_PLANTS, SPHERE_TREES}) ? patternst::protect : patternst::none;
  case TORTURE_AS_EXAMPLE:
  case TORTURE_FOR_INFORMATION: return is({SPHERE_TORTURE}) ? patternst::approve : patternst::none;
  case TORTURE_FOR_FUN:
    return is({SPHERE_DEPRAVITY, SPHERE_MISERY, SPHERE_TORTURE}) ? patternst::approve : patternst::none;
  case TORTURE_ANIMALS:
    if (is({SPHERE_ANIMALS})) return patternst::oppose;
    return is({SPHERE_TORTURE}) ? patternst::approve : patternst::none;
  case TREASON:
    if (is({SPHERE_DUTY, SPHERE_LAWS, SPHERE_LOYALTY})) return patternst::oppose;
    return is({SPHERE_TREACHERY}) ? patternst::approve : patternst::none;
  case OATH_BREAKING:
    if (is({SPHERE_DUTY, SPHERE_JUSTICE, SPHERE_LAWS, SPHERE_LOYALTY, SPHERE_OATHS})) return patternst::oppose;
    return is({SPHERE_TREACHERY}) ? patternst::approve : patternst::none;
  case LYING:
    if (is({SPHERE_LIES, SPHERE_TRICKERY})) return patternst::approve;
    return is({SPHERE_TRUTH}) ? patternst::oppose : patternst::none;
  case THEFT: return is({SPHERE_THEFT}) ? patternst::approve : patternst::none;
  case SLAVERY:
    if (is({SPHERE_FREEDOM})) return patternst::oppose;
    return is({SPHERE_THRALLDOM}) ? patternst::approve : patternst::none;
  case MAKE_TROPHY_SAME_RACE:
  case MAKE_TROPHY_SAPIENT: return is({SPHERE_WAR}) ? patternst::trophies : patternst::none;
  default: return patternst::none;
  }
}

// The trait is used as an index into the score array of sum_temple_traits, so it must stay below
// TEMPLE_TRAIT_COUNT; a negative weight makes the sphere count against the trait.
struct trait_pairst {
  int16_t trait;
  int8_t weight;
};

// Every sphere of a row gets all the traits of that row.
struct sphere_traitsst {
  std::vector<int16_t> spheres;
  std::vector<trait_pairst> traits;
};

// Each sphere may stand in one row only, since the search stops at the first match and a second
// row would be ignored. A sphere with a different mix of traits therefore needs a row of its own,
// as SPHERE_EARTH has beside SPHERE_CAVERNS.
const sphere_traitsst SPHERE_TRAITS[] = {
    {{SPHERE_ART, SPHERE_DEPRAVITY, SPHERE_PAINTING}, {{9, 1}}},
    {{SPHERE_BALANCE}, {{10, 1}}},
    {{SPHERE_BOUNDARIES}, {{12, 1}}},
    {{SPHERE_CAVERNS}, {{5, 1}, {1, -1}}},
    {{SPHERE_CHAOS, SPHERE_DEFORMITY}, {{2, -1}, {10, -1}, {11, 1}}},
    {{SPHERE_COASTS, SPHERE_FISH, SPHERE_FISHING, SPHERE_LAKES, SPHERE_OCEANS, SPHERE_RIVERS, SPHERE_WATER},
     {{6, 1}}},
    {{SPHERE_DARKNESS}, {{5, 1}, {13, 1}}},
    {{SPHERE_DAWN, SPHERE_DAY, SPHERE_DUSK, SPHERE_LIGHTNING, SPHERE_MOON, SPHERE_RAINBOWS, SPHERE_SKY,
      SPHERE_STARS, SPHERE_STORMS, SPHERE_SUN, SPHERE_THUNDER, SPHERE_WEATHER, SPHERE_WIND},
     {{4, 1}, {3, 1}}},
    {{SPHERE_DISCIPLINE, SPHERE_LAWS, SPHERE_ORDER}, {{2, 1}}},
    {{SPHERE_DISEASE, SPHERE_MUCK}, {{8, 1}}},
    {{SPHERE_EARTH}, {{5, 1}, {1, -1}, {0, -1}}},
    {{SPHERE_KEEPSTEADS}, {{0, 1}, {1, 1}, {4, 1}, {12, 1}}},
    {{SPHERE_FREEDOM, SPHERE_MIST, SPHERE_NIGHT, SPHERE_RAIN, SPHERE_SEASONS, SPHERE_TWILIGHT}, {{3, 1}}},
    {{SPHERE_LIGHT}, {{3, 1}, {14, 1}}},
    {{SPHERE_MOUNTAINS}, {{4, 1}}},
    {{SPHERE_NATURE}, {{1, -1}, {0, -1}, {3, 1}}},
    {{SPHERE_PLANTS, SPHERE_TREES}, {{1, -1}, {0, -1}}},
    {{SPHERE_VOLCANOS}, {{7, 1}}},
};

// Null means that the sphere has no traits, which is normal for many spheres, so callers must test
// it. The pointer leads into the constant table and must not be freed.
const sphere_traitsst *traits_of(int32_t sphere)
{
  for (const sphere_traitsst &row : SPHERE_TRAITS)
    for (int16_t s : row.spheres)
      if (s == sphere) return &row;
  return nullptr;
}

// Execution methods 31 beheaded, 32 crucified, 33 buried alive, 34 drowned,
// 35 burned alive, 36 fed to beasts, 37 hacked to pieces, 38 left out.
struct execution_shiftsst {
  std::vector<int16_t> spheres;
  // Entry m belongs to method 31 + m.
  int16_t shift[8];
};

// Positive numbers make a method likelier to gather weight and negative ones hold it back.
// SPHERE_FIRE, for example, takes 200 from method 34 and gives 200 to method 35.
const execution_shiftsst EXECUTION_SHIFTS[] = {
    {{SPHERE_ANIMALS, SPHERE_HUNTING}, {0, 0, 0, 0, 0, 200, 0, 0}},
    {{SPHERE_CAVERNS, SPHERE_EARTH, SPHERE_MUCK}, {0, 0, 200, 0, 0, 0, 0, -200}},
    {{SPHERE_CHAOS}, {-100, -100, 0, 0, 50, 100, 100, 0}},
    {{SPHERE_COASTS, SPHERE_FISH, SPHERE_LAKES, SPHERE_OCEANS, SPHERE_RIVERS, SPHERE_WATER},
     {0, 0, 0, 200, -200, 0, 0, 0}},
    {{SPHERE_FIRE}, {0, 0, 0, -200, 200, 0, 0, 0}},
    {{SPHERE_FISHING}, {0, 0, 0, 25, -50, 0, 0, 0}},
    {{SPHERE_MISERY, SPHERE_TORTURE}, {-200, 100, 100, 25, 50, 100, 15, 25}},
    {{SPHERE_NATURE}, {0, 0, 0, 0, 0, 25, 0, 0}},
    {{SPHERE_ORDER}, {200, 200, 0, 0, 0, -100, -100, 0}},
    {{SPHERE_SKY}, {0, 0, -100, -100, 0, 0, 0, 50}},
};

}  // namespace

// Takes in the punishing responses 11 to 14 too, so it is wider than the disapproving group inside
// pattern_score.
bool ethic_response_is_disapproval(int32_t response) { return response >= 8 && response <= 15; }

// The order of the arguments matters because the table is not symmetric: responses 1 and 14 give
// -5, while 14 and 1 give -15.
int32_t ethic_response_opinion(int32_t response_a, int32_t response_b)
{
  // Numbers out of range, such as -1 for an unknown response, count as no opinion instead of
  // reading past the table.
  if (response_a < 0 || response_a >= RESPONSE_COUNT || response_b < 0 || response_b >= RESPONSE_COUNT) return 0;
  return OPINION[response_a][response_b];
}

// For THEFT, SPHERE_THEFT has the pattern approve, so response 1 gives 100 and response 12 gives
// -100; a sphere with no stake in the ethic gives 0.
int32_t sphere_ethic_fit(int32_t ethic, int32_t response, int32_t sphere)
{
  return pattern_score(sphere_pattern(ethic, sphere), response);
}

// Appends without clearing, so the traits of several spheres can be gathered in one list, where a
// trait may then appear more than once.
void get_sphere_temple_traits(int32_t sphere, std::vector<std::pair<int32_t, int32_t>> &out)
{
  if (const sphere_traitsst *row = traits_of(sphere))
    for (const trait_pairst &pair : row->traits) out.emplace_back(pair.trait, pair.weight);
}

// Needs one weight for each sphere, SPHERE_COUNT in all, and overwrites the scores. A weight of 3
// on SPHERE_CAVERNS alone adds 3 to trait 5 and takes 3 from trait 1.
void sum_temple_traits(int32_t scores[TEMPLE_TRAIT_COUNT], const int32_t *sphere_weights)
{
  for (int32_t t = 0; t < TEMPLE_TRAIT_COUNT; ++t) scores[t] = 0;
  for (int32_t sphere = 0; sphere < SPHERE_COUNT; ++sphere) {
    const int32_t weight = sphere_weights[sphere];
    // A weight of 0 would add nothing, so this only saves the table search.
    if (weight == 0) continue;
    if (const sphere_traitsst *row = traits_of(sphere))
      for (const trait_pairst &pair : row->traits) scores[pair.trait] += pair.weight * weight;
  }
}

// Replaces the list, unlike get_sphere_temple_traits, and leaves it empty for an option outside 0
// to 11. Option 2 is the one that stands for two traits, 2 and 10; traits 13 and 14 belong to no
// option.
void get_temple_option_traits(int32_t option, std::vector<int32_t> &out)
{
  static const std::vector<int32_t> OPTIONS[12] = {{0}, {11}, {2, 10}, {12}, {4}, {5}, {6}, {7}, {8}, {3}, {1}, {9}};
  out.clear();
  if (option >= 0 && option < 12) out = OPTIONS[option];
}

// The array must reach at least index 38. The shifts are added to what it holds, so calls for
// several spheres build up, and the sums are not clamped and can fall below zero.
void add_sphere_execution_weights(int32_t *weights, int32_t sphere)
{
  for (const execution_shiftsst &row : EXECUTION_SHIFTS)
    for (int16_t s : row.spheres)
      if (s == sphere)
        for (int32_t m = 0; m < 8; ++m) weights[31 + m] += row.shift[m];
}
