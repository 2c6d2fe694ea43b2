#pragma once
// two_way_map: an ordered table between integers and texts that can be read in
// both directions. When a pair repeats an integer or a text already present,
// the first pair keeps that direction, so a constant list may alias freely.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class two_way_map {
public:
    two_way_map() = default;
    two_way_map(std::initializer_list<std::pair<int32_t, const char *>> pairs);

    // Adds each direction independently, only where it is not yet present.
    void insert(int32_t value, std::string_view text);

    const std::string *find(int32_t value) const;
    std::optional<int32_t> find(std::string_view text) const;

    // Ascending by value; walking it visits the integers in order.
    const std::map<int32_t, std::string> &by_value() const { return value_to_text; }
    // Byte-wise ordered texts.
    const std::map<std::string, int32_t, std::less<>> &by_text() const { return text_to_value; }

    bool empty() const { return value_to_text.empty() && text_to_value.empty(); }

private:
    std::map<int32_t, std::string> value_to_text;
    std::map<std::string, int32_t, std::less<>> text_to_value;
};
