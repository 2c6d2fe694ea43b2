// Turning inputs into the short texts that tell the player which key does
// something, and choosing the one shown for an interface key.
#include <iostream>

#include "input/enabler_input.h"
#include "input/keyboard_keys.h"

bool key_display_order::operator()(const std::string &a, const std::string &b) const
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

std::string modifier_prefix_text(uint8_t modifiers)
{
    std::string text;
    if (modifiers & MODIFIER_SHIFT)
        text += "Shift+";
    if (modifiers & MODIFIER_CTRL)
        text += "Ctrl+";
    if (modifiers & MODIFIER_ALT)
        text += "Alt+";
    return text;
}

std::string input_match_display(const input_matchst &input)
{
    uint8_t modifiers = input.modifiers;
    // Shift with a letter key reads as the capital letter.
    if (input.kind == INPUT_KIND_KEY && (modifiers & MODIFIER_SHIFT) && input.value >= 'a' &&
        input.value <= 'z') {
        if (modifiers == MODIFIER_SHIFT)
            return std::string(1, char(input.value - 'a' + 'A'));
        // Shift is already in the letter's case, so it is not spelled out;
        // the key keeps its ordinary name.
        modifiers &= uint8_t(~MODIFIER_SHIFT);
    }
    std::string text = modifier_prefix_text(modifiers);
    switch (input.kind) {
    case INPUT_KIND_KEY:
        if (const std::string *name = key_name_of_keycode(input.value))
            text += *name;
        else
            text += "SDL+" + std::to_string(input.value);
        break;
    case INPUT_KIND_BUTTON:
        text += "Button " + std::to_string(uint32_t(input.value) & 0xFF);
        break;
    case INPUT_KIND_WHEEL:
        text += input.value > 0 ? "Mousewheel up" : "Mousewheel down";
        break;
    default:
        break;
    }
    return text;
}

void enabler_inputst::add_key_display(int32_t key, const std::string &text)
{
    key_displays[key].insert(text);
}

std::string enabler_inputst::key_binding_display(int32_t key)
{
    auto it = key_displays.find(key);
    if (it != key_displays.end() && !it->second.empty())
        return *it->second.begin();
    const std::string *token = interface_key_tokens.find(key);
    std::cout << "Missing binding displayed: " << (token ? *token : std::string()) << '\n';
    return "?";
}
