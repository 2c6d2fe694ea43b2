#include "objects/building.h"

void buildingst::get_name(std::string &out) const
{
    out = name;
}
