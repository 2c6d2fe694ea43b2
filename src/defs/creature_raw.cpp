#include "defs/creature_raw.h"

creature_rawst::~creature_rawst()
{
    delete graphics;
    for (caste_rawst *c : caste)
        delete c;
}

creature_handlerst::~creature_handlerst()
{
    for (creature_rawst *c : creatures)
        delete c;
}
