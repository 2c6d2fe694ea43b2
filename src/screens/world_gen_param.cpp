#include "screens/world_gen_param.h"

#include "core/flagarray.h"
#include "core/init.h"
#include "keepstead/difficulty.h"

namespace {

// The number at the start of a text: blanks skipped, an optional sign, the
// digits up to the first other character; 0 without digits. A number too long
// for 32 bits saturates, so it still lands on the near end of a range.
int32_t leading_number(const std::string &text) { return parse_settings_int(text); }

// The index of the first choice named exactly `text`, or -1.
int32_t find_choice_name(const std::vector<std::string> &names, const std::string &text)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == text)
            return int32_t(i);
    return -1;
}

template <class T>
int32_t find_choice_value(const std::vector<T> &values, T value)
{
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == value)
            return int32_t(i);
    return -1;
}

// The shared text rule of the two numeric kinds: the default text while the
// value is the default, else the first choice of that value, else the number.
template <class T>
void value_text(const world_gen_param_valuest &entry, T value, T default_value,
                const std::vector<T> &choice_values, std::string &out)
{
    if (entry.has_default_value && value == default_value) {
        out = entry.default_text;
        return;
    }
    const int32_t i = find_choice_value(choice_values, value);
    if (i >= 0 && size_t(i) < entry.choice_names.size()) {
        out = entry.choice_names[size_t(i)];
        return;
    }
    out = std::to_string(int32_t(value));
}

} // namespace

// ---- 32-bit entries --------------------------------------------------------

void world_gen_param_memberst::clamp()
{
    if (*value < minimum)
        *value = minimum;
    if (*value > maximum)
        *value = maximum;
}

void world_gen_param_memberst::get_text(std::string &out) const
{
    if (!value) {
        out.clear();
        return;
    }
    value_text(*this, *value, default_value, choice_values, out);
}

void world_gen_param_memberst::set_from_text(const std::string &text)
{
    if (!value)
        return;
    const int32_t choice = find_choice_name(choice_names, text);
    if (choice >= 0 && size_t(choice) < choice_values.size()) {
        *value = choice_values[size_t(choice)];
        if (numeric)
            clamp();
        return;
    }
    // The default may lie outside the range ("None" as -1 of a 0-based range).
    if (has_default() && text == default_text) {
        *value = default_value;
        return;
    }
    if (!numeric)
        return;
    *value = leading_number(text);
    clamp();
}

void world_gen_param_memberst::reset()
{
    if (value)
        *value = default_value;
}

void world_gen_param_memberst::next()
{
    if (!value)
        return;
    // Stepping past an end wraps to the other, also from a value that was set
    // out of range elsewhere.
    if (numeric)
        *value = *value >= maximum ? minimum : *value + 1;
    else
        step_choice(true);
}

void world_gen_param_memberst::previous()
{
    if (!value)
        return;
    if (numeric)
        *value = *value <= minimum ? maximum : *value - 1;
    else
        step_choice(false);
}

// The values cycle default, first choice ... last choice, default (the default
// only when it has a text); a value that matches nothing moves to the default,
// or without one to the first choice going forward and the last going back.
void world_gen_param_memberst::step_choice(bool forward)
{
    const int32_t n = int32_t(choice_values.size());
    const bool with_default = !default_text.empty();
    const int32_t first = forward ? 0 : n - 1;
    if (with_default && *value == default_value && n > 0) {
        *value = choice_values[size_t(first)];
        return;
    }
    const int32_t i = find_choice_value(choice_values, *value);
    const int32_t to = forward ? i + 1 : i - 1;
    if (i >= 0 && to >= 0 && to < n) {
        *value = choice_values[size_t(to)];
        return;
    }
    if (with_default)
        *value = default_value;
    else if (n > 0)
        *value = choice_values[size_t(first)];
}

// ---- 8-bit entries ---------------------------------------------------------

void world_gen_param_charst::get_text(std::string &out) const
{
    if (!value) {
        out.clear();
        return;
    }
    value_text(*this, *value, default_value, choice_values, out);
}

void world_gen_param_charst::set_from_text(const std::string &text)
{
    if (!value)
        return;
    int8_t v;
    const int32_t choice = find_choice_name(choice_names, text);
    if (choice >= 0 && size_t(choice) < choice_values.size()) {
        v = choice_values[size_t(choice)];
    } else if (has_default() && text == default_text) {
        *value = default_value;
        return;
    } else {
        v = int8_t(uint8_t(uint32_t(leading_number(text)) & 0xFF));
    }
    if (v < minimum)
        v = minimum;
    if (v > maximum)
        v = maximum;
    *value = v;
}

void world_gen_param_charst::reset()
{
    if (value)
        *value = default_value;
}

void world_gen_param_charst::toggle()
{
    if (!value)
        return;
    int8_t other;
    if (has_default_value) {
        if (choice_values.empty())
            return;
        other = default_value;
    } else {
        if (choice_values.size() < 2)
            return;
        other = choice_values[1];
    }
    *value = *value == other ? choice_values[0] : other;
}

void world_gen_param_charst::next()
{
    if (value)
        *value = *value >= maximum ? minimum : int8_t(*value + 1);
}

void world_gen_param_charst::previous()
{
    if (value)
        *value = *value <= minimum ? maximum : int8_t(*value - 1);
}

// ---- mask entries ----------------------------------------------------------

void world_gen_param_flagst::get_text(std::string &out) const
{
    if (!value) {
        out.clear();
        return;
    }
    const uint32_t masked = *value & mask;
    if (has_default_value && masked == 0) {
        out = default_text;
        return;
    }
    const int32_t i = find_choice_value(choice_values, masked);
    out = i >= 0 && size_t(i) < choice_names.size() ? choice_names[size_t(i)] : "+";
}

void world_gen_param_flagst::reset()
{
    if (value)
        *value &= ~mask;
}

void world_gen_param_flagst::toggle()
{
    if (value)
        *value ^= mask;
}

// ---- flag-array entries ----------------------------------------------------

bool world_gen_param_flagarrayst::bit_set() const { return flags && flags->is_set(bit); }

void world_gen_param_flagarrayst::get_text(std::string &out) const
{
    const int32_t wanted = bit_set() ? bit : -1;
    const int32_t i = find_choice_value(choice_values, wanted);
    if (i >= 0 && size_t(i) < choice_names.size())
        out = choice_names[size_t(i)];
    else
        out = wanted >= 0 ? "+" : "-";
}

void world_gen_param_flagarrayst::reset()
{
    if (flags && bit >= 0 && bit / 8 < flags->byte_count)
        flags->clear_flag(bit);
}

void world_gen_param_flagarrayst::toggle()
{
    if (!flags || bit < 0 || bit / 8 >= flags->byte_count)
        return;
    if (flags->is_set(bit))
        flags->clear_flag(bit);
    else
        flags->set_flag(bit);
}

// ---- seed entries ----------------------------------------------------------

void world_gen_param_seedst::get_text(std::string &out) const
{
    if (!text || text->empty())
        out = "None";
    else
        out = *text;
}

void world_gen_param_seedst::set_from_text(const std::string &typed)
{
    if (text)
        *text = typed.substr(0, MAX_SEED_LENGTH);
}

void copy_difficulty(difficultyst &destination, const difficultyst &source) { destination = source; }
