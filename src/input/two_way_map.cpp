/*
 * Fills and searches a pair of ordered maps, one per direction; the constructor passes its list
 * through insert in order, so earlier pairs win.
 */
#include "input/two_way_map.h"

two_way_map::two_way_map(std::initializer_list<std::pair<int32_t, const char *>> pairs)
{
    for (const auto &[value, text] : pairs)
        insert(value, text);
}

void two_way_map::insert(int32_t value, std::string_view text)
{
    // With (5, "a") present, inserting (5, "b") leaves 5 reading "a" but lets "b" find 5.
    value_to_text.try_emplace(value, text);
    if (text_to_value.find(text) == text_to_value.end())
        text_to_value.emplace(std::string(text), value);
}

const std::string *two_way_map::find(int32_t value) const
{
    auto it = value_to_text.find(value);
    return it == value_to_text.end() ? nullptr : &it->second;
}

std::optional<int32_t> two_way_map::find(std::string_view text) const
{
    auto it = text_to_value.find(text);
    if (it == text_to_value.end())
        return std::nullopt;
    return it->second;
}
