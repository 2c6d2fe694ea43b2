// The soldier professions an entity's people are raised to by the weapons
// they use.
#include <cstdint>
#include <vector>

#include "history/entity.h"
#include "units/soldier_professions.h"

void historical_entityst::get_soldier_professions(std::vector<int16_t> &professions) const
{
  for (int16_t skill : weapon_skills)
    if (const int16_t profession = soldier_profession_of_weapon_skill(skill); profession != -1)
      professions.push_back(profession);
}
