#include "defs/converters/sphere_art_colors.h"

#include <string>

#include "core/errorlog.h"
#include "core/random.h"
#include "defs/converters/sphere_converters.h"
#include "defs/spheres.h"

namespace {

struct colorst {
  int16_t fore, back, bright;
};

const std::vector<colorst> SPHERE_COLORS[SPHERE_COUNT] = {
    /* AGRICULTURE */ {{6, 0, 0}, {2, 0, 0}, {2, 0, 1}},
    /* ANIMALS */ {{6, 0, 0}, {7, 0, 0}},
    /* ART */ {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}},
    /* BALANCE */ {{7, 0, 0}},
    /* BEAUTY */ {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}},
    /* BIRTH */ {{7, 0, 0}},
    /* BLIGHT */ {{0, 0, 1}, {2, 0, 0}, {5, 0, 0}},
    /* BOUNDARIES */ {{7, 0, 0}},
    /* CAVERNS */ {{0, 0, 1}},
    /* CHAOS */ {{4, 0, 1}, {5, 0, 1}, {6, 0, 1}},
    /* CHARITY */ {{7, 0, 1}},
    /* CHILDREN */ {{1, 0, 1}, {5, 0, 1}, {7, 0, 1}},
    /* COASTS */ {{3, 0, 1}},
    /* CONSOLATION */ {{7, 0, 1}},
    /* COURAGE */ {{4, 0, 1}},
    /* CRAFTS */ {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}},
    /* CREATION */ {{7, 0, 1}},
    /* DANCE */ {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}},
    /* DARKNESS */ {{0, 0, 1}},
    /* DAWN */ {{6, 0, 1}},
    /* DAY */ {{3, 0, 1}, {6, 0, 1}, {7, 0, 1}},
    /* DEATH */ {{0, 0, 1}},
    /* DEFORMITY */ {{2, 0, 0}, {5, 0, 0}, {0, 0, 1}},
    /* DEPRAVITY */ {{0, 0, 1}},
    /* DISCIPLINE */ {{0, 0, 1}},
    /* DISEASE */ {{2, 0, 0}, {5, 0, 0}, {0, 0, 1}},
    /* DREAMS */ {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}},
    /* DUSK */ {{1, 0, 0}, {5, 0, 0}, {0, 0, 1}},
    /* DUTY */ {{7, 0, 1}},
    /* EARTH */ {{6, 0, 0}, {7, 0, 0}},
    /* FAMILY */ {{7, 0, 1}},
    /* FAME */ {{6, 0, 1}},
    /* FATE */ {{7, 0, 0}},
    /* FERTILITY */ {{2, 0, 1}},
    /* FESTIVALS */ {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}},
    /* FIRE */ {{4, 0, 1}, {6, 0, 1}},
    /* FISH */ {{1, 0, 1}, {1, 0, 1}, {3, 0, 1}, {3, 0, 1}},
    /* FISHING */ {{1, 0, 1}, {1, 0, 1}, {3, 0, 1}, {3, 0, 1}},
    /* FOOD */ {{6, 0, 1}},
    /* FORGIVENESS */ {{7, 0, 1}},
    /* KEEPSTEADS */ {{7, 0, 0}},
    /* FREEDOM */ {{7, 0, 1}},
    /* GAMBLING */ {{6, 0, 1}},
    /* GAMES */ {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}},
    /* GENEROSITY */ {{7, 0, 1}},
    /* HAPPINESS */ {{7, 0, 1}},
    /* HEALING */ {{7, 0, 1}},
    /* HOSPITALITY */ {{7, 0, 1}},
    /* HUNTING */ {{2, 0, 0}, {6, 0, 0}},
    /* INSPIRATION */ {{7, 0, 1}},
    /* JEALOUSY */ {{0, 0, 1}},
    /* JEWELS */ {{1, 0, 1}, {2, 0, 1}, {4, 0, 1}},
    /* JUSTICE */ {{7, 0, 1}},
    /* LABOR */ {{7, 0, 0}},
    /* LAKES */ {{1, 0, 0}, {1, 0, 1}},
    /* LAWS */ {{0, 0, 1}, {7, 0, 0}, {7, 0, 1}},
    /* LIES */ {{0, 0, 1}},
    /* LIGHT */ {{6, 0, 1}, {7, 0, 1}},
    /* LIGHTNING */ {{6, 0, 1}, {7, 0, 1}},
    /* LONGEVITY */ {{7, 0, 1}},
    /* LOVE */ {{4, 0, 1}},
    /* LOYALTY */ {{7, 0, 1}},
    /* LUCK */ {{7, 0, 1}},
    /* LUST */ {{4, 0, 1}},
    /* MARRIAGE */ {{7, 0, 1}},
    /* MERCY */ {{7, 0, 1}},
    /* METALS */ {{7, 0, 0}, {3, 0, 1}, {6, 0, 1}, {7, 0, 1}},
    /* MINERALS */ {{7, 0, 0}},
    /* MISERY */ {{0, 0, 1}},
    /* MIST */ {{3, 0, 0}, {3, 0, 1}, {7, 0, 0}, {7, 0, 1}},
    /* MOON */ {{7, 0, 1}},
    /* MOUNTAINS */ {{0, 0, 1}, {6, 0, 0}, {7, 0, 0}, {7, 0, 1}},
    /* MUCK */ {{6, 0, 0}},
    /* MURDER */ {{0, 0, 1}},
    /* MUSIC */ {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}},
    /* NATURE */ {{2, 0, 0}, {2, 0, 1}, {6, 0, 0}},
    /* NIGHT */ {{0, 0, 1}},
    /* NIGHTMARES */ {{0, 0, 1}, {5, 0, 1}},
    /* OATHS */ {{7, 0, 1}},
    /* OCEANS */ {{1, 0, 0}},
    /* ORDER */ {{7, 0, 1}},
    /* PAINTING */ {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}},
    /* PEACE */ {{7, 0, 0}, {7, 0, 1}},
    /* PERSUASION */ {{7, 0, 1}},
    /* PLANTS */ {{2, 0, 0}, {2, 0, 1}},
    /* POETRY */ {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}},
    /* PREGNANCY */ {{1, 0, 1}, {5, 0, 1}, {7, 0, 1}},
    /* RAIN */ {{0, 0, 1}, {1, 0, 1}},
    /* RAINBOWS */ {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}},
    /* REBIRTH */ {{2, 0, 1}},
    /* REVELRY */ {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}},
    /* REVENGE */ {{4, 0, 0}, {0, 0, 1}},
    /* RIVERS */ {{1, 0, 1}, {3, 0, 0}, {3, 0, 1}},
    /* RULERSHIP */ {{7, 0, 1}},
    /* RUMORS */ {{0, 0, 1}},
    /* SACRIFICE */ {{7, 0, 1}},
    /* SALT */ {{7, 0, 1}},
    /* SCHOLARSHIP */ {{7, 0, 1}},
    /* SEASONS */ {{7, 0, 1}},
    /* SILENCE */ {{0, 0, 1}, {7, 0, 0}},
    /* SKY */ {{3, 0, 1}, {7, 0, 1}},
    /* SONG */ {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}},
    /* SPEECH */ {{7, 0, 1}},
    /* STARS */ {{0, 0, 1}, {7, 0, 1}},
    /* STORMS */ {{0, 0, 1}, {7, 0, 0}, {7, 0, 1}},
    /* STRENGTH */ {{7, 0, 1}},
    /* SUICIDE */ {{0, 0, 1}},
    /* SUN */ {{4, 0, 1}, {6, 0, 1}, {7, 0, 1}},
    /* THEFT */ {{0, 0, 1}},
    /* THRALLDOM */ {{0, 0, 1}},
    /* THUNDER */ {{6, 0, 1}},
    /* TORTURE */ {{0, 0, 1}},
    /* TRADE */ {{6, 0, 1}},
    /* TRAVELERS */ {{7, 0, 1}},
    /* TREACHERY */ {{0, 0, 1}},
    /* TREES */ {{2, 0, 0}},
    /* TRICKERY */ {{0, 0, 1}},
    /* TRUTH */ {{7, 0, 1}},
    /* TWILIGHT */ {{1, 0, 0}, {5, 0, 0}, {0, 0, 1}},
    /* VALOR */ {{7, 0, 1}},
    /* VICTORY */ {{4, 0, 0}, {4, 0, 1}, {7, 0, 1}},
    /* VOLCANOS */ {{4, 0, 0}, {4, 0, 1}},
    /* WAR */ {{4, 0, 0}, {4, 0, 1}},
    /* WATER */ {{1, 0, 0}, {1, 0, 1}, {3, 0, 0}, {3, 0, 1}},
    /* WEALTH */ {{6, 0, 1}},
    /* WEATHER */ {{1, 0, 1}, {3, 0, 1}, {6, 0, 1}, {7, 0, 1}},
    /* WIND */ {{3, 0, 1}, {7, 0, 1}},
    /* WISDOM */ {{7, 0, 1}},
    /* WRITING */ {{7, 0, 1}},
    /* YOUTH */ {{2, 0, 1}, {7, 0, 1}},
};

const std::vector<int32_t> SPHERE_VERBS[SPHERE_COUNT] = {
    /* AGRICULTURE */ {4, 28, 47},
    /* ANIMALS */ {10, 11, 28, 47},
    /* ART */ {4, 10, 14, 15, 19, 20, 21, 22, 28, 29, 37, 43, 47},
    /* BALANCE */ {29, 37, 47},
    /* BEAUTY */ {28, 29, 37, 47},
    /* BIRTH */ {24, 28, 47},
    /* BLIGHT */ {0, 10, 19, 22, 29, 37, 43},
    /* BOUNDARIES */ {11, 37, 43, 47},
    /* CAVERNS */ {10, 11, 37, 47},
    /* CHAOS */ {10, 22, 28, 43},
    /* CHARITY */ {4, 23, 31, 37},
    /* CHILDREN */ {24, 28, 23, 31},
    /* COASTS */ {11, 28, 47},
    /* CONSOLATION */ {37},
    /* COURAGE */ {10, 28, 47},
    /* CRAFTS */ {4, 37, 47},
    /* CREATION */ {4, 28, 37, 47},
    /* DANCE */ {28, 47},
    /* DARKNESS */ {37},
    /* DAWN */ {28, 37, 47},
    /* DAY */ {28, 37, 47},
    /* DEATH */ {0, 10, 19, 20, 22, 27, 29, 37, 41},
    /* DEFORMITY */ {15, 19, 20, 21, 22, 23, 24, 31, 41, 43},
    /* DEPRAVITY */ {28, 35, 43},
    /* DISCIPLINE */ {4, 10, 29, 47},
    /* DISEASE */ {15, 19, 20, 21, 22, 23, 24, 31, 41, 43},
    /* DREAMS */ {28, 37},
    /* DUSK */ {37},
    /* DUTY */ {4, 37, 47},
    /* EARTH */ {4, 37, 47},
    /* FAMILY */ {28, 37},
    /* FAME */ {11, 47},
    /* FATE */ {23, 37},
    /* FERTILITY */ {28, 37, 47},
    /* FESTIVALS */ {28, 47},
    /* FIRE */ {10, 22, 28, 29, 47},
    /* FISH */ {11, 28, 37, 47},
    /* FISHING */ {4, 11, 37},
    /* FOOD */ {4, 28, 37, 38, 47},
    /* FORGIVENESS */ {23, 31, 37},
    /* KEEPSTEADS */ {4, 39, 47},
    /* FREEDOM */ {11, 28, 47},
    /* GAMBLING */ {28, 37, 47},
    /* GAMES */ {28, 37, 47},
    /* GENEROSITY */ {23, 28, 37},
    /* HAPPINESS */ {28, 37},
    /* HEALING */ {37},
    /* HOSPITALITY */ {28, 37},
    /* HUNTING */ {10, 11, 47},
    /* INSPIRATION */ {28, 37, 47},
    /* JEALOUSY */ {10, 19, 20, 22, 29},
    /* JEWELS */ {28, 37, 47},
    /* JUSTICE */ {10, 29, 37, 47},
    /* LABOR */ {4, 37, 47},
    /* LAKES */ {28, 37, 47},
    /* LAWS */ {29, 37},
    /* LIES */ {10, 23, 31, 37, 43, 47},
    /* LIGHT */ {28, 37, 47},
    /* LIGHTNING */ {10, 22, 28, 47},
    /* LONGEVITY */ {37},
    /* LOVE */ {14, 19, 20, 23, 28, 37, 47},
    /* LOYALTY */ {37, 47},
    /* LUCK */ {28, 37, 47},
    /* LUST */ {14, 19, 20, 23, 28, 37, 47},
    /* MARRIAGE */ {11, 28, 29, 37, 47},
    /* MERCY */ {37},
    /* METALS */ {28, 37, 47},
    /* MINERALS */ {28, 37, 47},
    /* MISERY */ {10, 19, 20, 31, 41},
    /* MIST */ {37},
    /* MOON */ {37},
    /* MOUNTAINS */ {37, 47},
    /* MUCK */ {20, 21, 37},
    /* MURDER */ {10, 22, 29, 37, 47},
    /* MUSIC */ {28, 37, 47},
    /* NATURE */ {37},
    /* NIGHT */ {37},
    /* NIGHTMARES */ {10, 14, 15, 19, 20, 21, 22, 41, 43},
    /* OATHS */ {29, 37},
    /* OCEANS */ {28, 37, 47},
    /* ORDER */ {4, 29, 37, 47},
    /* PAINTING */ {28, 37, 47},
    /* PEACE */ {23, 31, 37},
    /* PERSUASION */ {37, 47},
    /* PLANTS */ {37},
    /* POETRY */ {14, 28, 37},
    /* PREGNANCY */ {24, 28, 37, 47},
    /* RAIN */ {37},
    /* RAINBOWS */ {28, 37, 47},
    /* REBIRTH */ {28, 37, 47},
    /* REVELRY */ {28, 47},
    /* REVENGE */ {10, 22, 29, 37, 47},
    /* RIVERS */ {28, 37},
    /* RULERSHIP */ {29, 37, 47},
    /* RUMORS */ {11, 28, 37},
    /* SACRIFICE */ {23, 37},
    /* SALT */ {4, 37},
    /* SCHOLARSHIP */ {11, 37},
    /* SEASONS */ {11, 28, 37},
    /* SILENCE */ {37},
    /* SKY */ {28, 37, 47},
    /* SONG */ {28, 47},
    /* SPEECH */ {28, 37},
    /* STARS */ {37},
    /* STORMS */ {10, 11, 22, 29},
    /* STRENGTH */ {10, 28, 47},
    /* SUICIDE */ {0, 14, 15, 19, 20, 23, 27, 31, 37, 41},
    /* SUN */ {28, 47},
    /* THEFT */ {10, 28},
    /* THRALLDOM */ {4, 20, 21, 23, 31},
    /* THUNDER */ {10, 22, 28, 29, 47},
    /* TORTURE */ {10, 15, 19, 21, 22, 23, 30, 31, 32, 34, 35, 37, 41, 43, 44, 46},
    /* TRADE */ {4, 11, 37, 47},
    /* TRAVELERS */ {11, 37, 47},
    /* TREACHERY */ {10, 22, 28, 37, 47},
    /* TREES */ {28, 37},
    /* TRICKERY */ {10, 28, 37, 47},
    /* TRUTH */ {37},
    /* TWILIGHT */ {37},
    /* VALOR */ {10, 28, 47},
    /* VICTORY */ {28, 47},
    /* VOLCANOS */ {10, 22, 29},
    /* WAR */ {10, 19, 22, 29, 47},
    /* WATER */ {11, 37, 47},
    /* WEALTH */ {4, 28, 29, 47},
    /* WEATHER */ {10, 11, 22, 28, 29, 47},
    /* WIND */ {10, 11, 22, 28, 29, 47},
    /* WISDOM */ {37},
    /* WRITING */ {14, 37},
    /* YOUTH */ {28, 31, 24, 37, 47},
};

constexpr int32_t PROSTRATING_BEFORE = 40, PRAYING = 36, CONTEMPLATING = 37, LABORING = 4, SPEAKING_WITH = 7,
                  STRIKING_DOWN = 9, FIGHTING_WITH = 3, DEVOURING = 16, MASSACRING = 2, EMBRACING = 8,
                  HANGING_FROM = 45;

bool known(int16_t sphere) { return sphere >= 0 && sphere < SPHERE_COUNT; }

template <size_t N>
int32_t draw_from(const int32_t (&choices)[N])
{
  return choices[random_below(uint32_t(N))];
}

}  // namespace

void get_sphere_colors(int16_t sphere, std::vector<int16_t> &fore, std::vector<int16_t> &back,
                       std::vector<int16_t> &bright)
{
  if (!known(sphere)) return;
  for (const colorst &c : SPHERE_COLORS[sphere]) {
    fore.push_back(c.fore);
    back.push_back(c.back);
    bright.push_back(c.bright);
  }
}

void get_sphere_art_verbs(std::vector<int32_t> &verbs, int16_t sphere)
{
  if (known(sphere)) verbs.insert(verbs.end(), SPHERE_VERBS[sphere].begin(), SPHERE_VERBS[sphere].end());
}

void get_sphere_art_actions(std::vector<int32_t> &main_verbs, std::vector<int32_t> &second_verbs,
                            std::vector<uint8_t> &kinds, int16_t sphere)
{
  auto add = [&](int32_t main_verb, int32_t second_verb, uint8_t kind) {
    main_verbs.push_back(main_verb);
    second_verbs.push_back(second_verb);
    kinds.push_back(kind);
  };
  if (sphere == SPHERE_AGRICULTURE) {
    add(PROSTRATING_BEFORE, -1, 0);
    add(PRAYING, -1, 0);
    add(SPEAKING_WITH, -1, 1);
    add(LABORING, random_below(2) == 0 ? CONTEMPLATING : LABORING, 3);
  } else if (sphere == SPHERE_CHAOS) {
    add(PROSTRATING_BEFORE, -1, 0);
    add(STRIKING_DOWN, -1, 1);
    add(FIGHTING_WITH, -1, 1);
    add(DEVOURING, -1, 1);
    const int32_t main_verb = draw_from({10, 22, 28, 43, 47});
    add(main_verb, draw_from({0, 14, 15, 18, 19, 20, 21, 22, 23, 31, 32, 41, 43}), 2);
  } else if (sphere == SPHERE_DEATH) {
    add(PROSTRATING_BEFORE, -1, 0);
    add(DEVOURING, -1, 1);
    add(MASSACRING, -1, 1);
    add(EMBRACING, -1, 1);
    add(HANGING_FROM, -1, 0);
    add(STRIKING_DOWN, -1, 1);
    const int32_t main_verb = draw_from({10, 28, 37, 47});
    add(main_verb, draw_from({0, 15, 19, 20, 21, 22, 23, 24, 27, 31, 41}), 2);
  } else if (known(sphere)) {
    add(PROSTRATING_BEFORE, -1, 0);
    add(PRAYING, CONTEMPLATING, 3);
  }

  // The three lists must stay in step; each length is measured once.
  const size_t main_length = main_verbs.size(), second_length = second_verbs.size(), kind_length = kinds.size();
  auto report = [&](int32_t check) {
    std::string name;
    get_sphere_name(sphere, name);
    errorlog_write_string("ill-sized art actions (" + std::to_string(check) + "): " + name);
  };
  if (main_length < kind_length) kinds.resize(main_length), report(1);
  if (second_length < kind_length) kinds.resize(second_length), report(2);
  if (main_length < second_length) second_verbs.resize(main_length), report(3);
  if (kind_length < second_length) second_verbs.resize(kind_length), report(4);
  if (second_length < main_length) main_verbs.resize(second_length), report(5);
  if (kind_length < main_length) main_verbs.resize(kind_length), report(6);
}
