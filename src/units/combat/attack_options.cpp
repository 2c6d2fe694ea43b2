#include "units/combat/attack_options.h"

namespace {

// Hands out the next entry of a pool, reusing one left from an earlier
// filling when there is one.
template <typename T>
T *next_entry(std::vector<T *> &pool, int32_t &count)
{
  if (size_t(count) >= pool.size()) pool.push_back(new T());
  T *entry = pool[size_t(count++)];
  *entry = T{};
  return entry;
}

template <typename T>
void free_pool(std::vector<T *> &pool)
{
  for (T *entry : pool) delete entry;
  std::vector<T *>().swap(pool);
}

}  // namespace

attack_option_listst::~attack_option_listst() { destroy(); }

attack_optionst *attack_option_listst::next_option() { return next_entry(options, option_count); }
attack_entryst *attack_option_listst::next_attack() { return next_entry(attacks, attack_count); }
attack_target_partst *attack_option_listst::next_part() { return next_entry(parts, part_count); }

void attack_option_listst::reset_counts() { option_count = attack_count = part_count = 0; }

void attack_option_listst::destroy()
{
  free_pool(options);
  free_pool(attacks);
  free_pool(parts);
  reset_counts();
}
