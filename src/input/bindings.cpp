// The binding table: inputs bound to interface keys, repeat modes, and the
// capture of freshly pressed inputs for the key-binding settings.
#include <algorithm>

#include "input/enabler_input.h"

namespace {

// Buttons are told apart by their low 8 bits only; other kinds by the whole value.
int64_t ordering_value(const input_matchst &in)
{
    if (in.kind == INPUT_KIND_BUTTON)
        return uint32_t(in.value) & 0xFF;
    if (in.kind == INPUT_KIND_KEY || in.kind == INPUT_KIND_WHEEL)
        return in.value;
    return 0;
}

} // namespace

bool operator<(const input_matchst &a, const input_matchst &b)
{
    if (a.modifiers != b.modifiers)
        return a.modifiers < b.modifiers;
    if (a.kind != b.kind)
        return a.kind < b.kind;
    return ordering_value(a) < ordering_value(b);
}

bool operator==(const input_matchst &a, const input_matchst &b)
{
    return !(a < b) && !(b < a);
}

void enabler_inputst::clear_bindings()
{
    key_bindings.clear();
    for (auto &[key, texts] : key_displays)
        texts.clear();
}

void enabler_inputst::add_binding(const input_matchst &input, int32_t key)
{
    // A multimap insert goes after the equal inputs already present.
    key_bindings.emplace(input, key);
    add_key_display(key, input_match_display(input));
}

void enabler_inputst::unbind_input(int32_t key, const input_matchst &input)
{
    auto [first, last] = key_bindings.equal_range(input);
    for (auto it = first; it != last;) {
        if (it->second == key)
            it = key_bindings.erase(it);
        else
            ++it;
    }
    // Two different inputs can read the same (Shift+Ctrl+a and Ctrl+a both show
    // "Ctrl+a"); the text stays while another binding of the key still shows it.
    const std::string text = input_match_display(input);
    for (const auto &[other, other_key] : key_bindings) {
        if (other_key == key && input_match_display(other) == text)
            return;
    }
    auto displays = key_displays.find(key);
    if (displays != key_displays.end())
        displays->second.erase(text);
}

int32_t enabler_inputst::get_repeat_mode(int32_t key) const
{
    auto it = key_repeat_modes.find(key);
    return it == key_repeat_modes.end() ? int32_t(REPEAT_NOT) : it->second;
}

int32_t &enabler_inputst::repeat_mode_entry(int32_t key)
{
    return key_repeat_modes.try_emplace(key, int32_t(REPEAT_NOT)).first->second;
}

void enabler_inputst::start_key_capture()
{
    key_capture_active = true;
    captured_inputs.clear();
}

std::vector<std::pair<int32_t, std::string>> enabler_inputst::stop_key_capture()
{
    key_capture_active = false;
    std::vector<std::pair<int32_t, std::string>> result;
    result.reserve(captured_inputs.size());
    for (const input_matchst &input : captured_inputs)
        result.emplace_back(input.kind, input_match_display(input));
    return result;
}

void enabler_inputst::bind_captured_input(int32_t preferred_kind, int32_t key)
{
    bool bound = false;
    for (const input_matchst &input : captured_inputs) {
        if (input.kind == preferred_kind) {
            add_binding(input, key);
            bound = true;
        }
    }
    if (!bound && !captured_inputs.empty())
        add_binding(captured_inputs.front(), key);
}
