// The sentences of an item's long description about what it is made of and
// decorated with: coverings, bands, cloth, dyes, instrument pieces, handles,
// hanging rings and spikes.

#include "objects/item_description_parts.h"

#include <utility>
#include <vector>

#include "core/game_mode.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "history/art_image.h"
#include "history/art_image_text.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/item_actual.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "world/material_properties.h"
#include "world/map_access.h"
#include "world/material_reference.h"
#include "world/tile_material.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// The materials of historical figures' own creatures.
constexpr int16_t FIGURE_MATERIAL_FIRST = 219, FIGURE_MATERIAL_LAST = 418;

// The words end in a space because the material's name follows at once. Glazes take the second
// table, and a quality outside 0 to 5 gives an empty word.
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
    // The lookup comes before any writing, so a false result leaves out exactly as it was and the
    // caller can choose other words.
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
    // The order of the two tests matters: by_figure has already written the name when it succeeds,
    // and the unknown artist is added only after it fails.
    if (!by_figure(out, imp.maker, link_flags) && imp.get_type() == IMPROVEMENT_COVERED) out += " by an unknown artist";
}

// Gems set as coverings or bands are named by their cut when a shape is recorded. Shape -1, a
// failed lookup or an empty name all fall through to the ordinary word for the solid material.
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
    // Within this range the material index is read as a historical figure's id. Type 218 or 419
    // lies outside it and gives no owner, and neither does a figure that is missing or unnamed.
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
    // The owner is kept even when the material is lost, so the result can read as a figure's name
    // followed by "'s unknown material".
    if (!m) return owner_phrase(mat_type, mat_index) + "unknown material";
    std::string words = owner_phrase(mat_type, mat_index);
    if (!m->prefix.empty()) words += m->prefix + " ";
    // The state indexes the name table without a range test, so a caller must pass a real material
    // state. The calls in this file pass solid or powder.
    return words + m->state_name[state];
}

// Counting down the entries still to come: ", ", " and ", then nothing.
const char *list_separator(size_t left) { return left > 1 ? ", " : left == 1 ? " and " : ""; }
// This one closes the sentence when nothing is left, whereas list_separator writes nothing at that
// point because another group may follow.
const char *group_separator(size_t left) { return left > 1 ? ", " : left == 1 ? " and " : ".  "; }

// Appends one whole sentence: the opening, the colour, how well it was coloured, the dyes used
// and, for the best work, the dyer. The callers supply the opening, so thread, objects and skins
// share the rest.
void write_dye(std::string &out, const char *opening, int16_t dye_quality, int16_t dye_mat_type,
               int32_t dye_mat_index, const dye_color_recordst &colors, int32_t dyer, int32_t link_flags)
{
    // With neither a dye material nor a recorded colour nothing is written, not even the opening.
    if (dye_mat_type == -1 && colors.color == -1) return;
    out += opening;
    // A recorded colour wins over the colour of the dye material. The test above ensures that a
    // dye material is set whenever this falls back to it.
    const int32_t color = colors.color != -1 ? colors.color : get_material_color_descriptor(world, dye_mat_type, dye_mat_index);
    const auto &table = world.raws.descriptors.colors;
    // A colour that is out of range or has no entry is called gray, so the sentence still has a
    // colour word.
    out += color >= 0 && size_t(color) < table.size() && table[size_t(color)] ? table[size_t(color)]->name : "gray";
    // Quality 0 adds no clause, quality 1 gives ", well-colored" and quality 2 gives ", finely
    // colored". Above 5 the adverb is dropped, because the table ends there.
    if (dye_quality > 0) {
        static const char *ADVERBS[] = {"", "well-", "finely ", "superbly ", "exceptionally ", "masterfully "};
        out += ", ";
        if (dye_quality <= 5) out += ADVERBS[dye_quality];
        out += "colored";
    }
    // A single dye is named by its solid material, while dyes from the recorded lists are named as
    // powders.
    if (colors.dye_mat_types.empty()) {
        out += " with " + material_words(dye_mat_type, dye_mat_index, MATERIAL_STATE_SOLID);
    } else {
        std::vector<std::pair<int32_t, int32_t>> mixture;
        // The types and indices are parallel lists, so the loop stops at the end of the shorter
        // one and reads only complete pairs.
        for (size_t i = 0; i < colors.dye_mat_types.size() && i < colors.dye_mat_indices.size(); ++i) {
            const std::pair<int32_t, int32_t> dye{colors.dye_mat_types[i], colors.dye_mat_indices[i]};
            // A dye already in the mixture is skipped, and the rest keep the order of their first
            // appearance. The pairs A, B, A are told as a mixture of A and B.
            bool seen = false;
            for (const auto &d : mixture) seen |= d == dye;
            if (!seen) mixture.push_back(dye);
        }
        out += " with ";
        if (mixture.size() >= 2) out += "a mixture of ";
        for (size_t i = 0; i < mixture.size(); ++i) {
            // Two dyes read "A and B". Three read "A, B, and C": the comma and space are written
            // after each earlier entry, so the last one needs only "and ".
            if (i > 0 && i + 1 == mixture.size()) out += mixture.size() == 2 ? " and " : "and ";
            out += material_words(int16_t(mixture[i].first), mixture[i].second, MATERIAL_STATE_POWDER);
            if (i + 1 < mixture.size() && mixture.size() > 2) out += ", ";
        }
    }
    // The result is ignored on purpose of the sentence's form: an unknown dyer simply leaves the
    // name out.
    if (dye_quality == 5) by_figure(out, dyer, link_flags);
    out += ".  ";
}

// The coverings in their groups and the bands: one sentence.
void describe_coverings(const std::vector<itemimprovementst *> &imps, std::string &out, bool mood, int32_t link_flags)
{
    // The order of these values is the order in which the groups are told. OPENINGS is indexed by
    // them, so a new group needs its place in both.
    enum { ENCRUSTED, STUDDED, DECORATED, GLAZED, BANDS, GROUPS };
    static const char *OPENINGS[] = {"encrusted with ", "studded with ", "decorated with ", "glazed with ",
                                     "encircled with bands of "};
    std::vector<const itemimprovementst *> groups[GROUPS];
    for (const itemimprovementst *imp : imps) {
        if (const auto *cover = dynamic_cast<const itemimprovement_coveredst *>(imp)) {
            const materialst *m = decode_material(world, cover->mat_type, cover->mat_index);
            // Material type 0 is split by its flags: metals are studded, silk or yarn is
            // decorated, and the rest, with any that do not decode, are encrusted. Other material
            // types are decorated. The glaze flag is tested first and overrides all of this.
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
    // The groups in use are counted before anything is written, because the separators need to
    // know how many are still to come.
    size_t groups_left = 0;
    for (const auto &g : groups) groups_left += !g.empty();
    if (groups_left == 0) return;
    out += "It is ";
    for (int g = 0; g < GROUPS; ++g) {
        if (groups[g].empty()) continue;
        out += OPENINGS[g];
        for (size_t i = 0; i < groups[g].size(); ++i) {
            const itemimprovementst &imp = *groups[g][i];
            // The group, not the improvement, decides which quality words apply: glazes are
            // "prepared" and the others "worked".
            if (!mood) out += improvement_quality_word(imp.quality, g == GLAZED);
            out += improvement_material(imp);
            improvement_maker(out, imp, mood, link_flags);
            out += list_separator(groups[g].size() - 1 - i);
        }
        // Two encrusting stones A and B with a band of C read "It is encrusted with A and B and
        // encircled with bands of C." The count is lowered first, so it holds the groups still
        // left.
        out += group_separator(--groups_left);
    }
}

// One own part: its quality word, material and maker, then ".  ".
void part_sentence(std::string &out, const itemimprovementst &imp, bool mood, bool quality_always, int32_t link_flags)
{
    // The flag quality_always lets a caller keep the quality word on a mood item. The maker stays
    // hidden either way, since improvement_maker tests the mood itself.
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
                // The piece is matched to the instrument's definition by its token, and empty
                // entries in the list are skipped.
                if (!piece || piece->token != imp.piece) continue;
                const bool plural = (piece->number_flags & INSTRUMENT_PIECE_ALWAYS_PLURAL) != 0;
                // A piece marked plural but given no plural name uses its ordinary name, while the
                // verb stays "are".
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
    // These lists only point at improvements that the item holds, so nothing here is to be
    // deleted.
    std::vector<const itemimprovementst *> rings, spikes;
    for (const itemimprovementst *imp : imps) {
        if (imp->get_type() == IMPROVEMENT_RINGS_HANGING) rings.push_back(imp);
        if (imp->get_type() == IMPROVEMENT_SPIKES) spikes.push_back(imp);
    }
    // The lambda captures this count by reference and lowers it once for each list it writes. It
    // must therefore be complete before the first call.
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
        // The subject is written here only if the rings have not supplied it. With both kinds the
        // text reads "This object is adorned with hanging rings of A and menaces with spikes of
        // B."
        if (rings.empty()) out += "This object ";
        out += "menaces with spikes of ";
        entries(spikes);
    }
}

// The openings the image text takes for an item's own image and for one on
// it.
constexpr int32_t IMAGE_OF_ITEM = 4, IMAGE_ON_ITEM = 16;
constexpr int16_t SKILL_READING = 91;

// Short image texts, and any in plain text, run on; longer ones stand apart.
void append_image_text(std::string &out, const std::string &text, bool plain)
{
    // The length is counted in bytes and includes any markup: 79 runs on and 80 is set apart by
    // breaks.
    if (plain || text.size() < 80) out += text;
    else out += "[R]" + text + "[R]";
}

// "The material is <colour>." for an item of a valid colour.
void material_colour_line(const itemst &item, std::string &out, bool plain)
{
    const int32_t color = item.get_dye_color();
    const auto &colors = world.raws.descriptors.colors;
    if (color < 0 || size_t(color) >= colors.size() || !colors[size_t(color)]) return;
    out += "The material is " + colors[size_t(color)]->name + "." + (plain ? "  " : "[R]");
}

// Declared ahead because describe_item_improvements calls it and its definition comes further
// down, in the same unnamed namespace reopened.
void describe_images(itemst &item, const std::vector<itemimprovementst *> &imps, std::string &out, bool mood,
                     bool show_history, bool plain, int32_t link_flags);

}  // namespace

// The result replaces whatever out held, so callers pass a scratch string and append it to the
// description themselves.
void describe_cloth(std::string &out, int16_t quality, bool show_quality, int16_t mat_type, int32_t mat_index,
                    int32_t weaver, int32_t link_flags)
{
    static const char *WORDS[] = {"", "well-crafted ", "finely-crafted ", "superior quality ", "exceptional ",
                                  "masterful "};
    out = "It is made from ";
    if (show_quality && quality >= 0 && quality <= 5) out += WORDS[quality];
    out += material_words(mat_type, mat_index, MATERIAL_STATE_SOLID) + " cloth";
    // The figure is looked up before " woven" is written, so an unknown weaver does not leave that
    // word without a name after it.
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
    // Clearing is needed because write_dye appends and may write nothing. Without it, a caller
    // that reuses one string would repeat the sentence before.
    out.clear();
    write_dye(out, "The thread is ", dye_quality, dye_mat_type, dye_mat_index, colors, dyer, link_flags);
}

void describe_object_dye(std::string &out, int16_t dye_quality, int16_t dye_mat_type, int32_t dye_mat_index,
                         const dye_color_recordst &colors, int32_t dyer, int32_t link_flags)
{
    out.clear();
    // This differs from the thread version in its opening alone.
    write_dye(out, "The object is ", dye_quality, dye_mat_type, dye_mat_index, colors, dyer, link_flags);
}

void describe_item_improvements(itemst &item, std::string &out, bool mood, bool show_history, bool plain,
                                int32_t link_flags, bool &dyed)
{
    // Set before the early return, so the caller gets a definite answer for an item that has no
    // improvements as well.
    dyed = false;
    const auto *made = dynamic_cast<const item_constructedst *>(&item);
    if (!made) return;
    const std::vector<itemimprovementst *> &imps = made->improvements;
    // The improvements are gone through once for each kind of sentence, so the order of the text
    // is fixed by these steps and not by the order in which the item was decorated.
    describe_coverings(imps, out, mood, link_flags);
    std::string sentence;
    for (const itemimprovementst *imp : imps)
        if (imp->get_type() == IMPROVEMENT_CLOTH) {
            describe_cloth(sentence, imp->quality, !mood, imp->mat_type, imp->mat_index, imp->maker, link_flags);
            out += sentence;
        }
    for (const itemimprovementst *imp : imps) {
        // This pointer also tells whether the improvement carries a dye at all. When it stays
        // null, sentence still holds older text and must not be appended.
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
        // Only a dye material counts here. A recorded colour without one still gets its sentence,
        // but leaves cloth free to tell its own colour at the end.
        dyed |= dye->dye_mat_type != -1;
    }
    for (const itemimprovementst *imp : imps)
        if (const auto *piece = dynamic_cast<const itemimprovement_instrument_piecest *>(imp))
            describe_instrument_piece(item, *piece, out, mood, link_flags);
    // Indexed by specific_kind. Parts with a kind outside 0 to 3 are passed over below.
    static const char *SPECIFIC[] = {"The handle is made from ", "The rollers are made from ", "The rope is ",
                                     "The chain is "};
    for (const itemimprovementst *imp : imps)
        if (const auto *part = dynamic_cast<const itemimprovement_itemspecificst *>(imp);
            part && part->specific_kind >= 0 && part->specific_kind <= 3) {
            out += SPECIFIC[part->specific_kind];
            part_sentence(out, *part, mood, false, link_flags);
        }
    describe_rings_and_spikes(imps, out, mood, link_flags);
    describe_images(item, imps, out, mood, show_history, plain, link_flags);
    // Undyed cloth tells the colour it has.
    if (item.get_type() == ITEM_TYPE_CLOTH && !dyed) material_colour_line(item, out, plain);
}

namespace {

void describe_images(itemst &item, const std::vector<itemimprovementst *> &imps, std::string &out, bool mood,
                     bool show_history, bool plain, int32_t link_flags)
{
    for (itemimprovementst *imp : imps) {
        const int32_t kind = imp->get_type();
        if (kind != IMPROVEMENT_ART_IMAGE && kind != IMPROVEMENT_SEWN_IMAGE) continue;
        // The item is handed over without const, which is why this function and its callers take
        // it that way. An improvement that yields no image is skipped together with its material.
        const art_imagest *image = imp->get_art_image(item);
        if (!image) continue;
        std::string text;
        describe_art_image(*image, text, mood, true, show_history, IMAGE_ON_ITEM, imp->quality, imp->maker, plain,
                           (link_flags & 2) != 0);
        // Sewn images are left out of this test because their material is told further down,
        // either as cloth or in this same form.
        if (image->source_kind == ART_IMAGE_SOURCE_ENTITY && kind == IMPROVEMENT_ART_IMAGE)
            text += "It is made from " + improvement_material(*imp) + ".  ";
        append_image_text(out, text, plain);
        if (kind != IMPROVEMENT_SEWN_IMAGE) continue;
        // The cast is unchecked and relies on the line above, which lets only sewn images through.
        const auto &sewn = *static_cast<const itemimprovement_sewn_imagest *>(imp);
        const materialst *m = decode_material(world, sewn.mat_type, sewn.mat_index);
        if (m && (m->flags.is_set(MATERIAL_FLAG_THREAD_PLANT) || m->flags.is_set(MATERIAL_FLAG_SILK) ||
                  m->flags.is_set(MATERIAL_FLAG_YARN))) {
            // The string is used again here, which works because the image text has already been
            // appended and describe_cloth overwrites what it is given.
            describe_cloth(text, sewn.cloth_quality, !mood, sewn.mat_type, sewn.mat_index, sewn.weaver, link_flags);
            out += text;
            // A sewn image tells its dye only when a dye material is set. A recorded colour by
            // itself adds nothing, unlike for a thread improvement.
            if (sewn.dye.dye_mat_type != -1) {
                describe_thread_dye(text, sewn.dye.dye_quality, sewn.dye.dye_mat_type, sewn.dye.dye_mat_index,
                                    sewn.dye.dye_colors, sewn.dye.dyer, link_flags);
                out += text;
            }
        } else if (image->source_kind == ART_IMAGE_SOURCE_ENTITY) {
            out += "It is made from " + improvement_material(sewn) + ".  ";
        }
    }
}

}  // namespace

void describe_item_own_image(itemst &item, std::string &out, bool mood, bool show_history, bool plain,
                             int32_t link_flags)
{
    // Both pointers start as null and stay so for an item that bears no image of its own, which
    // ends the function below.
    int32_t *image_id = nullptr;
    int16_t *image_subid = nullptr;
    item.get_image_ref(image_id, image_subid);
    if (!image_id || !image_subid) return;
    // An id of -1 means that the image has not been made yet. It is made now, and the id is read
    // again through the same pointer for the lookup below, so describing an item can change it.
    if (*image_id == -1) {
        int32_t entity_id = -1, site_id = -1;
        item.get_image_origin(entity_id, site_id);
        const historical_entityst *entity = entity_id == -1 ? nullptr : get_entity_by_id(world.entities, entity_id);
        // Without world data there is no site to search, and the image is then made with a null
        // site. The entity may be null in the same way.
        const world_sitest *site = world.world_data ? world.world_data->find_site(site_id) : nullptr;
        const art_image_specst fresh;
        item.create_art_image(nullptr, entity, site, true, true, &fresh);
        // The changed item is stored again with its region.
        if (item.flags & ITEM_FLAG_IN_TILE_RECORD) {
            remove_item_from_tile_record(&item);
            item.flags &= ~ITEM_FLAG_IN_TILE_RECORD;
        }
    }
    const art_imagest *image = get_art_image(world.art_images, *image_id, *image_subid);
    if (!image) return;
    std::string text;
    // The maker is passed as -1, while an image on an item passes the improvement's maker.
    describe_art_image(*image, text, mood, true, show_history, IMAGE_OF_ITEM, item.get_quality(), -1, plain,
                       (link_flags & 2) != 0);
    append_image_text(out, text, plain);
}

namespace {

bool reader_cannot_read()
{
    // Only an adventurer can fail to read. In the other modes, or with no adventurer, the writing
    // counts as readable.
    return gamemode == GAMEMODE_ADVENTURE && world.adventurer && world.adventurer->get_effective_skill(SKILL_READING) <= 0;
}

}  // namespace

void describe_book_pages(const itemst &item, std::string &out, bool plain)
{
    const auto *book = dynamic_cast<const item_bookst *>(&item);
    if (!book) return;
    const char *separator = plain ? "  " : "[R]";
    for (const itemimprovementst *imp : book->improvements) {
        const auto *pages = dynamic_cast<const itemimprovement_pagesst *>(imp);
        if (!pages) continue;
        // Blank pages are reported before the reading test, so a reader without the skill learns
        // of them too. Written pages add nothing here for someone who can read.
        if (pages->contents.empty()) out += std::string(separator) + "The pages are blank." + separator;
        else if (reader_cannot_read())
            out += std::string(separator) + "There is writing in the book, but you cannot read." + separator;
    }
}

void describe_slab_text(const itemst &item, std::string &out, bool plain)
{
    const auto *slab = dynamic_cast<const item_slabst *>(&item);
    if (!slab || slab->slab_text.empty()) return;
    const char *separator = plain ? "  " : "[R]";
    // The text itself must stay hidden from a reader without the skill, so this returns before the
    // quotation is written.
    if (reader_cannot_read()) {
        out += std::string(separator) + "There is writing on the slab, but you cannot read." + separator;
        return;
    }
    out += std::string(separator) + "The slab reads \"" + slab->slab_text + "\"." + separator;
}

void describe_item_own_dye(const itemst &item, std::string &out, bool plain, int32_t link_flags)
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
    // An item that is neither thread nor tanned skin has no dye block here and gets no sentence.
    if (!dye) return;
    // This is the same condition under which write_dye stays silent. Testing it here lets undyed
    // thread or skin tell its natural colour instead.
    if (dye->dye_mat_type == -1 && dye->dye_colors.color == -1) {
        material_colour_line(item, out, plain);
        return;
    }
    // The sentence goes straight onto the description. The thread and object versions above clear
    // their string first and would erase the text written so far.
    write_dye(out, opening, dye->dye_quality, dye->dye_mat_type, dye->dye_mat_index, dye->dye_colors, dye->dyer,
              link_flags);
}
