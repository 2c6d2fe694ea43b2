#include "units/unit_soul.h"

unit_soulst::~unit_soulst()
{
    for (auto it = skills.rbegin(); it != skills.rend(); ++it)
        delete *it;
    skills.clear();
}
