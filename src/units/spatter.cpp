/*
 * Saves, loads and describes a substance lying on something. The writer and the reader go through
 * the same fields in the same order and widths, so a change to one needs the same change in the
 * other. The description puts the amount first for a material that comes from a historical figure,
 * and last for other materials.
 */
#include "units/spatter.h"

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "defs/material.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/world_history.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

constexpr int16_t MATERIAL_WATER = 6;
constexpr int16_t FIGURE_MATERIAL_FIRST = 219, FIGURE_MATERIAL_LAST = 418;
constexpr int16_t STATE_POWDER = 3;

// Amounts up to 24 take the first word, 25 to 49 the second and 50 upward the third. A powder has
// its own three words whatever it came from.
const char *amount_word(int16_t state, int32_t amount, bool figure_body)
{
    if (state == STATE_POWDER) return amount <= 24 ? "specks" : amount < 50 ? "dusting" : "coating";
    return amount <= 24 ? "spatter" : amount < 50 ? "smear" : figure_body ? "coating" : "covering";
}

void append_material(std::string &out, int16_t type, int32_t index, int16_t state)
{
    const materialst *m = decode_material(world, type, index);
    if (!m) {
        out += "unknown material";
        return;
    }
    if (!m->prefix.empty()) out += m->prefix + " ";
    if (state >= 0 && state < MATERIAL_STATE_COUNT) out += m->state_name[state];
}

}  // namespace

void spatterst::write_file(compressed_filest &f) const
{
    f.write_int16(mat_type);
    f.write_int32(mat_index);
    f.write_int16(mat_state);
    f.write_int16(int16_t(temperature));
    f.write_int16(int16_t(temperature_fraction));
    f.write_int32(amount);
    f.write_int16(int16_t(flags));
}

// On a failed read the fields already taken from the file stay changed, so a record that returns
// false is only partly filled.
bool spatterst::read_file(compressed_filest &f)
{
    if (!f.read_int16(mat_type) || !f.read_int32(mat_index) || !f.read_int16(mat_state) ||
        !f.read_int16(temperature) || !f.read_int16(temperature_fraction) || !f.read_int32(amount) || !f.read_int16(flags))
        return false;
    if (mat_type == -1) {
        mat_type = MATERIAL_WATER;
        mat_index = -1;
        errorlog_write("corrected null contaminant");
    }
    return true;
}

void spatterst::get_description(std::string &out) const
{
    out.clear();
    // For materials in this range mat_index is the id of a historical figure.
    if (mat_type >= FIGURE_MATERIAL_FIRST && mat_type <= FIGURE_MATERIAL_LAST) {
        out += amount_word(mat_state, amount, true);
        out += " of ";
        if (const history_figurest *figure = world.history.find_figure(mat_index)) {
            const namest *name = &figure->name;
            // A figure living under another identity is named by that identity. If the identity
            // can't be found, the figure's own name stays.
            const int32_t identity_id = figure->info ? figure->info->current_identity_id : -1;
            if (identity_id != -1) {
                const int32_t at = id_vector_search(world.identities, identity_id);
                if (at >= 0) name = &world.identities[size_t(at)]->name;
            }
            if (name->has_name) {
                std::string text;
                name->get_translated_name(text, false, false);
                out += text + "'s ";
            }
        }
        append_material(out, mat_type, mat_index, mat_state);
        return;
    }
    append_material(out, mat_type, mat_index, mat_state);
    out += " ";
    out += amount_word(mat_state, amount, false);
}
