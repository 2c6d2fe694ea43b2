#pragma once
// Installing a mod found in the mods folder: its folder is copied, or its zip
// archive extracted, into data/installed_mods/<id> (<numeric version>) under
// the preferred root, so that several versions of one mod can sit side by side.

#include <cstdint>
#include <string>

struct mod_headerst;

inline constexpr int32_t INSTALL_OK = 2;

// "<id> (<numeric version>)".
std::string installed_mod_folder_name(const mod_headerst &mod);
// INSTALL_OK with the header marked installed and its path set to the
// relative installed folder; 0 with the header unchanged when the archive
// cannot be opened or an entry cannot be extracted (what was extracted stays).
int32_t install_mod(mod_headerst &mod);
