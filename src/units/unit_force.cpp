// How hard a unit pulls or grabs, and the fear a blow puts into it.
#include "units/unit_force.h"

#include <algorithm>
#include <cstdint>

#include "defs/personality_vocab.h"
#include "objects/item.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"

namespace {

constexpr int32_t THOUGHT_STRUCK = 1;
constexpr int32_t EMOTION_FEAR_OF_BLOW = 64;
constexpr int32_t ATTRIBUTE_STRENGTH = 0;

bool raging(const unitst &u) { return u.soldier_mood == 1 || u.soldier_mood == 2 || u.mood == 7; }

}  // namespace

// Integer division can drop a weak blow entirely: an amount of 9 at bravery 80 gives 9 / 10 = 0.
// An amount of 60 at bravery 30 doubles to 120 and is held at 100.
int32_t fear_from_bravery(int32_t bravery, int32_t amount)
{
  if (bravery > 90) return 0;
  if (bravery >= 76) return amount / 10;
  if (bravery >= 61) return amount / 2;
  if (bravery >= 40) return amount;
  if (bravery >= 25) return std::min(100, amount * 2);
  if (bravery >= 10) return std::min(100, amount * 10);
  return 100;
}

// Strength times size is divided by the weight to be moved, then weighted by skill; the result
// stays within 1 to 200. With size_base and size 7000, strength 1000, percent 1000, skill 0, no
// bonus, no rage and no item: 7000 / 70 = 100, then 500 * 100 / 1000 = 50.
int32_t unitst::get_pull_force(itemst *item, int32_t skill_level, bool bonus, int32_t percent)
{
  int64_t s = size_base;
  const bool scaled_down = s >= 1000000;
  if (scaled_down) s /= 1024;
  if (raging(*this)) s = s * 5 / 4;
  if (bonus) s = s * 5 / 4;
  int64_t st = std::max(0, effective_physical_attribute(ATTRIBUTE_STRENGTH));
  st = s < 100000 ? st * s / 1000 : st * (s / 1000);
  if (percent != 1000) st = st < 100000 ? percent * st / 1000 : percent * (st / 1000);
  int64_t w = size / 100;
  if (item) w += item->get_total_weight();
  int64_t r = scaled_down ? st * 1024 : st;
  if (w > 0) r /= w;
  const int64_t force = int64_t(std::min(skill_level * 20 + 500, 2000)) * std::min<int64_t>(r, 100) / 1000;
  return int32_t(std::max<int64_t>(force, 1));
}

void unitst::add_fear(int32_t amount)
{
  if (amount <= 0 || !current_soul) return;
  personalityst &p = current_soul->personality;
  emotion_entryst &memory = p.add_emotion(THOUGHT_STRUCK, -1, 0, false);
  memory.magnitude = std::min(100, memory.magnitude + amount);
  // The magnitude has already grown by now, so a unit that cannot be scared still remembers the
  // blow, with its emotion and strength cleared.
  if (!can_be_scared()) {
    memory.emotion = -1;
    memory.strength = 0;
    return;
  }
  memory.emotion = EMOTION_FEAR_OF_BLOW;
  memory.strength = std::min(100, memory.strength + fear_from_bravery(p.get_facet(FACET_BRAVERY), amount));
}
