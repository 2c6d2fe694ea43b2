#include "screens/settings_interface.h"

#include "screens/world_gen_param.h"

settings_interfacest::settings_interfacest() = default;
settings_interfacest::~settings_interfacest() = default;
