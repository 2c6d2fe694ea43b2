#include "persist/mod_manager.h"

#include <system_error>

#include "core/paths.h"

void scan_mods(std::vector<mod_headerst> &mods)
{
    // Discovery of content sets and mods is not built yet: nothing is found.
    mods.clear();
}

void refresh_installed_flags(std::vector<mod_headerst> &mods)
{
    for (mod_headerst &mod : mods) {
        if (mod.is_base_content())
            continue;
        const std::string folder =
            "data/installed_mods/" + mod.id + " (" + std::to_string(mod.numeric_version) + ")";
        if (path_resolve_existing(relative_pathst(folder)).found)
            mod.flags |= MOD_FLAG_INSTALLED;
        else
            mod.flags &= ~uint32_t(MOD_FLAG_INSTALLED);
    }
}
