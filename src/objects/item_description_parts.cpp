// The sentences of an item's long description about what it is made of and
// decorated with: coverings, bands, cloth, dyes, instrument pieces, handles,
// hanging rings and spikes.

#include "objects/item_description_parts.h"

#include <utility>
#include <vector>

#include "defs/item/itemdef_instrument.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/item_actual.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "world/material_properties.h"
#include "world/material_reference.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

// The materials of historical figures' own creatures.
constexpr int16_t FIGURE_MATERIAL_FIRST = 219, FIGURE_MATERIAL_LAST = 418;

const char *improvement_quality_word(int16_t quality, bool glaze)
{
    static const char *WORKED[] = {"", "well-crafted ", "finely-crafted ", "superior quality ",
                                   "exceptionally worked ", "masterfully worked "};
    static const char *PREPARED[] = {"", "well-prepared ", "finely-prepared ", "superior quality ",
                                     "exceptionally prepared ", "masterfully prepared "};
    if (quality < 0 || quality > 5) return "";
    return glaze ? PREPARED[quality] : WORKED[quality];
}

// " by <name>" with the figure's link when links are on; false (nothing
// written) when the figure is not found.
bool by_figure(std::string &out, int32_t figure_id, int32_t link_flags)
{
    const history_figurest *figure = world.history.find_figure(figure_id);
    if (!figure) return false;
    const bool link = (link_flags & 2) != 0;
    out += " by ";
    if (link) out += "[LPAGE:HF:" + std::to_string(figure_id) + "]";
    std::string name;
    figure->name.get_native_name(name);
    out += name;
    if (link) out += "[/LPAGE]";
    return true;
}

// The maker of a masterful improvement, unless the item's mood hides makers;
// a covering whose maker is lost names an unknown artist.
void improvement_maker(std::string &out, const itemimprovementst &imp, bool mood, int32_t link_flags)
{
    if (imp.quality != 5 || mood) return;
    if (!by_figure(out, imp.maker, link_flags) && imp.get_type() == IMPROVEMENT_COVERED) out += " by an unknown artist";
}

std::string improvement_material(const itemimprovementst &imp)
{
    std::string name;
    int32_t shape = -1;
    if (const auto *cover = dynamic_cast<const itemimprovement_coveredst *>(&imp)) shape = cover->shape;
    if (const auto *bands = dynamic_cast<const itemimprovement_bandsst *>(&imp)) shape = bands->shape;
    if (shape != -1 && get_gem_shape_name(world, name, imp.mat_type, imp.mat_index, shape, 1, 0) && !name.empty())
        return name;
    get_material_class_word(world, name, imp.mat_type, imp.mat_index, 0, false, MATERIAL_STATE_SOLID);
    return name;
}

// "<Figure>'s " for a material of a historical figure's creature.
std::string owner_phrase(int16_t mat_type, int32_t mat_index)
{
    if (mat_type < FIGURE_MATERIAL_FIRST || mat_type > FIGURE_MATERIAL_LAST) return {};
    const history_figurest *figure = world.history.find_figure(mat_index);
    if (!figure || !figure->name.has_name) return {};
    std::string name;
    figure->name.get_translated_name(name, true, false);
    return name + "'s ";
}

// Owner, prefix and the name of the material in the state; "unknown
// material" when it does not decode.
std::string material_words(int16_t mat_type, int32_t mat_index, int32_t state)
{
    const materialst *m = decode_material(world, mat_type, mat_index);
    if (!m) return owner_phrase(mat_type, mat_index) + "unknown material";
    std::string words = owner_phrase(mat_type, mat_index);
    if (!m->prefix.empty()) words += m->prefix + " ";
    return words + m->state_name[state];
}

// Counting down the entries still to come: ", ", " and ", then nothing.
const char *list_separator(size_t left) { return left > 1 ? ", " : left == 1 ? " and " : ""; }
const char *group_separator(size_t left) { return left > 1 ? ", " : left == 1 ? " and " : ".  "; }

void write_dye(std::string &out, const char *opening, int16_t dye_quality, int16_t dye_mat_type,
               int32_t dye_mat_index, const dye_color_recordst &colors, int32_t dyer, int32_t link_flags)
{
    if (dye_mat_type == -1 && colors.color == -1) return;
    out += opening;
    const int32_t color = colors.color != -1 ? colors.color : get_material_color_descriptor(world, dye_mat_type, dye_mat_index);
    const auto &table = world.raws.descriptors.colors;
    out += color >= 0 && size_t(color) < table.size() && table[size_t(color)] ? table[size_t(color)]->name : "gray";
    if (dye_quality > 0) {
        static const char *ADVERBS[] = {"", "well-", "finely ", "superbly ", "exceptionally ", "masterfully "};
        out += ", ";
        if (dye_quality <= 5) out += ADVERBS[dye_quality];
        out += "colored";
    }
    if (colors.dye_mat_types.empty()) {
        out += " with " + material_words(dye_mat_type, dye_mat_index, MATERIAL_STATE_SOLID);
    } else {
        std::vector<std::pair<int32_t, int32_t>> mixture;
        for (size_t i = 0; i < colors.dye_mat_types.size() && i < colors.dye_mat_indices.size(); ++i) {
            const std::pair<int32_t, int32_t> dye{colors.dye_mat_types[i], colors.dye_mat_indices[i]};
            bool seen = false;
            for (const auto &d : mixture) seen |= d == dye;
            if (!seen) mixture.push_back(dye);
        }
        out += " with ";
        if (mixture.size() >= 2) out += "a mixture of ";
        for (size_t i = 0; i < mixture.size(); ++i) {
            if (i > 0 && i + 1 == mixture.size()) out += mixture.size() == 2 ? " and " : "and ";
            out += material_words(int16_t(mixture[i].first), mixture[i].second, MATERIAL_STATE_POWDER);
            if (i + 1 < mixture.size() && mixture.size() > 2) out += ", ";
        }
    }
    if (dye_quality == 5) by_figure(out, dyer, link_flags);
    out += ".  ";
}

// The coverings in their groups and the bands: one sentence.
void describe_coverings(const std::vector<itemimprovementst *> &imps, std::string &out, bool mood, int32_t link_flags)
{
    enum { ENCRUSTED, STUDDED, DECORATED, GLAZED, BANDS, GROUPS };
    static const char *OPENINGS[] = {"encrusted with ", "studded with ", "decorated with ", "glazed with ",
                                     "encircled with bands of "};
    std::vector<const itemimprovementst *> groups[GROUPS];
    for (const itemimprovementst *imp : imps) {
        if (const auto *cover = dynamic_cast<const itemimprovement_coveredst *>(imp)) {
            const materialst *m = decode_material(world, cover->mat_type, cover->mat_index);
            const bool inorganic = cover->mat_type == 0;
            if (cover->cover_flags & 1) groups[GLAZED].push_back(imp);
            else if (!inorganic || (m && (m->flags.is_set(MATERIAL_FLAG_SILK) || m->flags.is_set(MATERIAL_FLAG_YARN))))
                groups[DECORATED].push_back(imp);
            else if (m && m->flags.is_set(MATERIAL_FLAG_IS_METAL)) groups[STUDDED].push_back(imp);
            else groups[ENCRUSTED].push_back(imp);
        } else if (imp->get_type() == IMPROVEMENT_BANDS) {
            groups[BANDS].push_back(imp);
        }
    }
    size_t groups_left = 0;
    for (const auto &g : groups) groups_left += !g.empty();
    if (groups_left == 0) return;
    out += "It is ";
    for (int g = 0; g < GROUPS; ++g) {
        if (groups[g].empty()) continue;
        out += OPENINGS[g];
        for (size_t i = 0; i < groups[g].size(); ++i) {
            const itemimprovementst &imp = *groups[g][i];
            if (!mood) out += improvement_quality_word(imp.quality, g == GLAZED);
            out += improvement_material(imp);
            improvement_maker(out, imp, mood, link_flags);
            out += list_separator(groups[g].size() - 1 - i);
        }
        out += group_separator(--groups_left);
    }
}

// One own part: its quality word, material and maker, then ".  ".
void part_sentence(std::string &out, const itemimprovementst &imp, bool mood, bool quality_always, int32_t link_flags)
{
    if (!mood || quality_always) out += improvement_quality_word(imp.quality, false);
    out += improvement_material(imp);
    improvement_maker(out, imp, mood, link_flags);
    out += ".  ";
}

void describe_instrument_piece(const itemst &item, const itemimprovement_instrument_piecest &imp, std::string &out,
                               bool mood, int32_t link_flags)
{
    out += "The ";
    if (const auto *instrument = dynamic_cast<const item_instrumentst *>(&item))
        if (const auto *def = dynamic_cast<const itemdef_instrumentst *>(instrument->subtype_def))
            for (const auto &piece : def->piece_def) {
                if (!piece || piece->token != imp.piece) continue;
                const bool plural = (piece->number_flags & INSTRUMENT_PIECE_ALWAYS_PLURAL) != 0;
                out += plural && !piece->name_plural.empty() ? piece->name_plural : piece->name;
                out += plural ? " are made from " : " is made from ";
            }
    // The piece's quality is told even when a mood hides the makers.
    part_sentence(out, imp, mood, true, link_flags);
}

// Hanging rings and spikes: one sentence.
void describe_rings_and_spikes(const std::vector<itemimprovementst *> &imps, std::string &out, bool mood,
                               int32_t link_flags)
{
    std::vector<const itemimprovementst *> rings, spikes;
    for (const itemimprovementst *imp : imps) {
        if (imp->get_type() == IMPROVEMENT_RINGS_HANGING) rings.push_back(imp);
        if (imp->get_type() == IMPROVEMENT_SPIKES) spikes.push_back(imp);
    }
    size_t groups_left = size_t(!rings.empty()) + size_t(!spikes.empty());
    auto entries = [&](const std::vector<const itemimprovementst *> &list) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (!mood) out += improvement_quality_word(list[i]->quality, false);
            out += improvement_material(*list[i]);
            improvement_maker(out, *list[i], mood, link_flags);
            out += list_separator(list.size() - 1 - i);
        }
        out += group_separator(--groups_left);
    };
    if (!rings.empty()) {
        out += "This object is adorned with hanging rings of ";
        entries(rings);
    }
    if (!spikes.empty()) {
        if (rings.empty()) out += "This object ";
        out += "menaces with spikes of ";
        entries(spikes);
    }
}

}  // namespace

void describe_cloth(std::string &out, int16_t quality, bool show_quality, int16_t mat_type, int32_t mat_index,
                    int32_t weaver, int32_t link_flags)
{
    static const char *WORDS[] = {"", "well-crafted ", "finely-crafted ", "superior quality ", "exceptional ",
                                  "masterful "};
    out = "It is made from ";
    if (show_quality && quality >= 0 && quality <= 5) out += WORDS[quality];
    out += material_words(mat_type, mat_index, MATERIAL_STATE_SOLID) + " cloth";
    if (show_quality && quality == 5 && world.history.find_figure(weaver)) {
        std::string by;
        by_figure(by, weaver, link_flags);
        out += " woven" + by;
    }
    out += ".  ";
}

void describe_thread_dye(std::string &out, int16_t dye_quality, int16_t dye_mat_type, int32_t dye_mat_index,
                         const dye_color_recordst &colors, int32_t dyer, int32_t link_flags)
{
    out.clear();
    write_dye(out, "The thread is ", dye_quality, dye_mat_type, dye_mat_index, colors, dyer, link_flags);
}

void describe_object_dye(std::string &out, int16_t dye_quality, int16_t dye_mat_type, int32_t dye_mat_index,
                         const dye_color_recordst &colors, int32_t dyer, int32_t link_flags)
{
    out.clear();
    write_dye(out, "The object is ", dye_quality, dye_mat_type, dye_mat_index, colors, dyer, link_flags);
}

void describe_item_improvements(const itemst &item, std::string &out, bool mood, int32_t link_flags, bool &dyed)
{
    dyed = false;
    const auto *made = dynamic_cast<const item_constructedst *>(&item);
    if (!made || made->improvements.empty()) return;
    const std::vector<itemimprovementst *> &imps = made->improvements;
    describe_coverings(imps, out, mood, link_flags);
    std::string sentence;
    for (const itemimprovementst *imp : imps)
        if (imp->get_type() == IMPROVEMENT_CLOTH) {
            describe_cloth(sentence, imp->quality, !mood, imp->mat_type, imp->mat_index, imp->maker, link_flags);
            out += sentence;
        }
    for (const itemimprovementst *imp : imps) {
        const dye_blockst *dye = nullptr;
        if (const auto *thread = dynamic_cast<const itemimprovement_threadst *>(imp)) {
            dye = &thread->dye;
            describe_thread_dye(sentence, dye->dye_quality, dye->dye_mat_type, dye->dye_mat_index, dye->dye_colors,
                                dye->dyer, link_flags);
        } else if (const auto *coloring = dynamic_cast<const itemimprovement_colorationst *>(imp)) {
            dye = &coloring->dye;
            describe_object_dye(sentence, dye->dye_quality, dye->dye_mat_type, dye->dye_mat_index, dye->dye_colors,
                                dye->dyer, link_flags);
        }
        if (!dye) continue;
        out += sentence;
        dyed |= dye->dye_mat_type != -1;
    }
    for (const itemimprovementst *imp : imps)
        if (const auto *piece = dynamic_cast<const itemimprovement_instrument_piecest *>(imp))
            describe_instrument_piece(item, *piece, out, mood, link_flags);
    static const char *SPECIFIC[] = {"The handle is made from ", "The rollers are made from ", "The rope is ",
                                     "The chain is "};
    for (const itemimprovementst *imp : imps)
        if (const auto *part = dynamic_cast<const itemimprovement_itemspecificst *>(imp);
            part && part->specific_kind >= 0 && part->specific_kind <= 3) {
            out += SPECIFIC[part->specific_kind];
            part_sentence(out, *part, mood, false, link_flags);
        }
    describe_rings_and_spikes(imps, out, mood, link_flags);
}

void describe_item_own_dye(const itemst &item, std::string &out, int32_t link_flags)
{
    const dye_blockst *dye = nullptr;
    const char *opening = nullptr;
    if (const auto *thread = dynamic_cast<const item_threadst *>(&item)) {
        dye = &thread->dye;
        opening = "The thread is ";
    } else if (const auto *skin = dynamic_cast<const item_skin_tannedst *>(&item)) {
        dye = &skin->dye;
        opening = "The material is ";
    }
    if (!dye || (dye->dye_mat_type == -1 && dye->dye_colors.color == -1)) return;
    write_dye(out, opening, dye->dye_quality, dye->dye_mat_type, dye->dye_mat_index, dye->dye_colors, dye->dyer,
              link_flags);
}
