#pragma once
// The mod manager's list: one record per base content set or mod found. Only
// the record and the two list operations the title screen needs exist so far;
// no mod is discovered yet, so the list stays empty.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Order kinds of a requirement.
enum mod_requirement_kind : int32_t {
    MOD_REQUIRES_ID = 0,
    MOD_REQUIRES_ID_BEFORE_ME = 1,
    MOD_REQUIRES_ID_AFTER_ME = 2,
};

// Bits of mod_headerst::flags.
enum mod_header_flag : uint32_t {
    MOD_FLAG_INSTALLED = 1,      // present in data/installed_mods
    MOD_FLAG_BASE_CONTENT = 4,   // a base content set with a stored path
};

struct mod_requirementst {
    std::string id;
    int32_t kind = MOD_REQUIRES_ID;
};

struct mod_headerst {
    std::string folder_name;   // the first non-empty of these names the entry under mods/
    std::string archive_name;
    std::string id;
    std::string name;
    std::string author;
    std::string description;
    std::string displayed_version;
    int32_t numeric_version = 0;
    int32_t earliest_compatible_numeric_version = 0;
    std::string earliest_compatible_displayed_version;
    std::vector<mod_requirementst> requirements;
    std::vector<std::string> conflicts;
    uint32_t flags = 0;
    std::filesystem::path path;

    bool is_base_content() const { return (flags & MOD_FLAG_BASE_CONTENT) != 0; }
    bool installed() const { return (flags & MOD_FLAG_INSTALLED) != 0; }
};

// Rescans the base content sets, data/installed_mods and mods/ into the list.
void scan_mods(std::vector<mod_headerst> &mods);
// For every mod that is not a base content set: installed while
// data/installed_mods/<id> (<numeric version>) exists under either root.
void refresh_installed_flags(std::vector<mod_headerst> &mods);
