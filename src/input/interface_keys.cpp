#include "input/interface_keys.h"

#include <utility>

#include "input/interface_key_list.h"
#include "input/keyboard_keys.h"

two_way_map interface_key_tokens;
std::map<int32_t, std::string> interface_key_display_names;

void build_interface_key_tables()
{
    // Each table is built whole and then moved over the global one, so a
    // second call rebuilds the same content instead of adding to it.
    two_way_map tokens;
    std::map<int32_t, std::string> names;
    for (std::size_t i = 0; i < interface_key_row_count; ++i) {
        const interface_key_row &row = interface_key_rows[i];
        tokens.insert(row.id, row.token);
        names.try_emplace(row.id, row.display_name);
    }
    interface_key_tokens = std::move(tokens);
    interface_key_display_names = std::move(names);

    build_keyboard_key_tables();
}

std::optional<int32_t> interface_key_from_token(std::string_view token)
{
    return interface_key_tokens.find(token);
}

std::string interface_key_token(int32_t key)
{
    if (const std::string *token = interface_key_tokens.find(key))
        return *token;
    return "NO BINDING";
}

const std::string *interface_key_display_name(int32_t key)
{
    auto it = interface_key_display_names.find(key);
    return it == interface_key_display_names.end() ? nullptr : &it->second;
}
