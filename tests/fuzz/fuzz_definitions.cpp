// Definition files (objects/<kind>_*.txt of a content set) from any text,
// through the staged loader, the second passes, the finalisers, the built-in
// materials and the duplicate check, as world creation runs them. The text is
// a file of a second content set, loaded after a small base set whose
// templates, colours, shapes, inorganics and bodies it can refer to, select,
// cut or define again.
//
// Properties: the load ends within a bounded number of steps; no exception
// escapes and nothing goes to standard output or error: every complaint is a
// whole line of the error log; a load after a reset gives the same
// definitions, sources, duplicates, logged entries and error lines as the
// first.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <system_error>

#include "core/errorlog.h"
#include "core/paths.h"
#include "defs/creature/body_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/loading/definition_driver.h"
#include "defs/loading/object_dispatch.h"
#include "defs/loading/object_loader.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/material/material_template.h"
#include "defs/misc/descriptors.h"
#include "defs/support/loaded_definitions.h"
#include "defs/world_raws.h"
#include "fuzz_support.h"
#include "persist/content_sets.h"
#include "render/screen.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

// Writes the input as definition files of a second content set, loads that set after a fixed base
// set twice, and requires both loads to leave the same text. The setup and the check of the base
// set alone run once per process; after that, fuzz_one only replaces the second set's objects
// folder. load_once resets the world, drives the loader to its last stage, runs the later passes
// and joins describe_world's dump with the logs and the warning. The loads share the global world
// and the files under fuzz_folder(), so folders and path roots must be in place before the first
// one.
const fs::path BASE = "base";
// Both names are relative. The files are written under fuzz_folder() / name, while load_once
// passes the bare name as the set's folder, so the first path root has to be fuzz_folder().
const fs::path FUZZ = "fuzz";

// What the shipped sets' files refer to most, in the shipped form.
const char *const BASE_FILES[][2] = {
    {"descriptor_color_base.txt",
     "descriptor_color_base\n[OBJECT:DESCRIPTOR_COLOR]\n"
     "[COLOR:BLACK][NAME:black][RGB:20:19:22]\n[COLOR:WHITE][NAME:white][RGB:248:247:242]\n"
     "[COLOR:GRAY][NAME:gray][RGB:128:128:126]\n[COLOR:RED][NAME:red][RGB:255:0:0]\n"
     "[COLOR:ORANGE][NAME:orange][RGB:255:165:0]\n[COLOR:SILVER][NAME:silver][RGB:192:192:192]\n"},
    {"descriptor_shape_base.txt",
     "descriptor_shape_base\n[OBJECT:DESCRIPTOR_SHAPE]\n"
     "[SHAPE:CIRCLE][NAME:circle:circles][ADJ:round][TILE:'O'][CATEGORY:SIMPLE][FACES:1]\n"
     "[SHAPE:CABOCHON][NAME:cabochon:cabochons][TILE:15][CATEGORY:GEM][FACES:1][GEMS_USE_NOUN]\n"},
    {"descriptor_pattern_base.txt",
     "descriptor_pattern_base\n[OBJECT:DESCRIPTOR_PATTERN]\n"
     "[COLOR_PATTERN:STRIPES_RED_WHITE][PATTERN:STRIPES][CP_COLOR:RED][CP_COLOR:WHITE]\n"},
    {"material_template_base.txt",
     "material_template_base\n[OBJECT:MATERIAL_TEMPLATE]\n"
     "[MATERIAL_TEMPLATE:STONE_TEMPLATE][STATE_NAME_ADJ:ALL_SOLID:stone][STATE_COLOR:ALL:GRAY]\n"
     "[STATE_COLOR:LIQUID:RED][SOLID_DENSITY:2600][MELTING_POINT:12160][IS_STONE][ITEMS_HARD]\n"
     "[MATERIAL_TEMPLATE:METAL_TEMPLATE][STATE_NAME_ADJ:ALL_SOLID:metal][STATE_COLOR:ALL:GRAY]\n"
     "[STATE_COLOR:LIQUID:ORANGE][SOLID_DENSITY:7800][IS_METAL][ITEMS_METAL]\n"
     "[MATERIAL_TEMPLATE:GEM_TEMPLATE][STATE_NAME_ADJ:ALL_SOLID:gem][IS_GEM]\n"
     "[MATERIAL_TEMPLATE:SOIL_TEMPLATE][STATE_NAME_ADJ:ALL_SOLID:soil][SOLID_DENSITY:1600]\n"},
    {"inorganic_base.txt",
     "inorganic_base\n[OBJECT:INORGANIC]\n"
     "[INORGANIC:GRANITE][USE_MATERIAL_TEMPLATE:STONE_TEMPLATE][STATE_COLOR:ALL_SOLID:GRAY]"
     "[IGNEOUS_INTRUSIVE]\n"
     "[INORGANIC:COPPER][USE_MATERIAL_TEMPLATE:METAL_TEMPLATE][STATE_COLOR:ALL_SOLID:RED]\n"
     "[INORGANIC:MALACHITE][USE_MATERIAL_TEMPLATE:STONE_TEMPLATE][METAL_ORE:COPPER:100]"
     "[ENVIRONMENT_SPEC:GRANITE:VEIN:50]\n"},
    {"body_base.txt",
     "body_base\n[OBJECT:BODY]\n"
     "[BODY:BASIC_1PARTBODY][BP:UB:body:bodies][UPPERBODY][LOWERBODY][CATEGORY:BODY]\n"
     "[BODY:BASIC_HEAD][BP:HD:head:STP][CON_CAT:BODY][HEAD][CATEGORY:HEAD][DEFAULT_RELSIZE:300]\n"
     "[BODYGLOSS:PAW:hand:paw:hands:paws]\n"},
};

// Far more steps than a load of the two sets takes: 20 stages a set, a step
// per file.
constexpr int32_t STEP_LIMIT = 1000;

// Writes the base set and sets the path roots and colours, on the first input only. Later inputs
// rely on the base files staying as they are, which holds because fuzz_one clears nothing but the
// second set's objects folder.
void set_up_once()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const fs::path objects = fuzz_folder() / BASE / "objects";
    fs::create_directories(objects);
    for (const auto &[name, text] : BASE_FILES) {
        // The copy gives the length of the text without its closing zero, so no zero byte ends up
        // in the file.
        const std::string body = text;
        fuzz_write_file((objects / name).string(), reinterpret_cast<const uint8_t *>(body.data()), body.size());
    }
    fs::create_directories(fuzz_folder() / FUZZ / "objects");
    fs::create_directories(fuzz_folder() / "pref");
    // load_once looks for the error log under the first root and for logs/current_entry.txt under
    // the second.
    set_path_roots(fuzz_folder(), fuzz_folder() / "pref");
    // The usual console colours, which the colour finaliser chooses from.
    for (int i = 0; i < 16; ++i) {
        // Bit 8 picks the brightness, and bits 4, 2 and 1 turn on red, green and blue. Colour 12
        // (8 + 4) is red at 1.0, colour 3 (2 + 1) is green and blue at 0.5, and colours 0 and 8
        // are both black because no channel bit is set.
        const float bright = i >= 8 ? 1.0f : 0.5f;
        gps.colors[i][0] = (i & 4) ? bright : 0.0f;
        gps.colors[i][1] = (i & 2) ? bright : 0.0f;
        gps.colors[i][2] = (i & 1) ? bright : 0.0f;
    }
}

// Declared here because check_base_once calls it ahead of its definition, which in turn needs the
// describe functions below.
std::string load_once();

// The base set alone, which every input is read after, loads clean.
void check_base_once()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // fuzz_one has just emptied the second set's objects folder and not yet written the input, so
    // only the base files are read here.
    const std::string alone = load_once();
    // load_once ends its text with the warning, a log marker and the error log. With both empty
    // the end is exactly this string, while an error line would follow the marker and a warning
    // would stand before it.
    fuzz_require(alone.ends_with("warning \nlog\n"), "the base set loads without an error line");
}

content_setst content_set(const std::string &id, const fs::path &folder)
{
    content_setst set;
    set.id = id;
    set.folder = folder;
    set.name = id;
    return set;
}

// Each value is followed by a comma, so an empty list gives [] and a list of one empty string
// gives [,], and the two do not compare equal.
template <class T> void list(std::ostream &out, const std::vector<T> &values)
{
    out << '[';
    for (const T &v : values)
        out << v << ',';
    out << ']';
}

// Writes the values that templates and finished materials have in common; describe_world calls it
// for the first and describe_material for the second. A field takes part in the comparison of two
// loads only if it is written here, so a new one has to be added.
void describe_values(std::ostream &out, const material_valuesst &m)
{
    // The tile and the item symbol are cast to int so that they appear as numbers and not as raw
    // characters in the text.
    out << m.gem_name << '|' << m.gem_plural << '|' << m.stone_name << '|' << m.temp_spec_heat << ','
        << m.temp_heatdam_point << ',' << m.temp_colddam_point << ',' << m.temp_ignite_point << ','
        << m.temp_melting_point << ',' << m.temp_boiling_point << ',' << m.temp_fixed << ',' << m.solid_density
        << ',' << m.liquid_density << ',' << m.molar_mass << ',' << m.absorption << ',' << m.max_edge << ','
        << m.base_value << ',' << m.extract_storage_item << ',' << m.butcher_special_type << ','
        << m.butcher_special_subtype << ',' << m.meat_category << ',' << m.hardens_with_water_mat_type << ','
        << m.hardens_with_water_mat_index << ',' << int(m.tile) << ',' << m.color_f << ',' << m.color_br << ','
        << m.build_color_f << ',' << m.build_color_b << ',' << m.build_color_br << ',' << m.tile_color_f << ','
        << m.tile_color_b << ',' << m.tile_color_br << ',' << int(m.item_symbol) << ',' << m.powder_dye_color
        << ',' << m.temp_diet_info << ',' << m.soap_level << '|' << m.powder_dye_token << '|';
    for (int s = 0; s < MATERIAL_STATE_COUNT; ++s)
        out << m.state_color[s] << ':' << m.state_name[s] << ':' << m.state_adj[s] << ':' << m.state_color_token[s]
            << ';';
    for (int s = 0; s < STRAIN_TYPE_COUNT; ++s)
        out << m.yield[s] << '/' << m.fracture[s] << '/' << m.elasticity[s] << ';';
    out << fuzz_flag_bytes(m.flags) << '|' << m.meat_name << '|' << m.meat_name_plural << '|' << m.meat_prefix
        << '|' << m.block_name << '|' << m.block_name_plural << '|' << m.hardens_with_water_mat1 << '|'
        << m.hardens_with_water_mat2 << '|' << m.hardens_with_water_mat3;
    list(out, m.reaction_product_class);
    list(out, m.reaction_product_item_type);
    list(out, m.reaction_product_item_subtype);
    list(out, m.reaction_product_mat_type);
    list(out, m.reaction_product_mat_index);
    // Each inner list gets its own brackets, so a word that moves from one inner list to another
    // changes the text even when the order of all words stays the same.
    for (const std::vector<std::string> &words : m.reaction_product_str)
        list(out, words);
    list(out, m.reaction_class);
    list(out, m.sphere);
}

// Of a syndrome's effects only the number is written, so two loads that differ just inside an
// effect give the same text. An empty vector writes nothing.
void describe_syndromes(std::ostream &out, const std::vector<syndromest *> &syndromes)
{
    for (const syndromest *s : syndromes) {
        out << "syn " << s->name << '|' << s->identifier << '|' << s->flags << ',' << s->concentration_added[0]
            << ',' << s->concentration_added[1] << ',' << s->id << ',' << s->effects.size();
        // The braces hold pointers to the seven lists, so they are walked in a fixed order without
        // being copied.
        for (const auto *strings : {&s->affected_classes, &s->affected_creatures, &s->affected_castes,
                                    &s->immune_classes, &s->immune_creatures, &s->immune_castes,
                                    &s->syndrome_classes})
            list(out, *strings);
        out << '\n';
    }
}

// Adds to the common values what only a finished material has, and then its syndromes. Inorganics
// and built-in materials both come through here.
void describe_material(std::ostream &out, const materialst &m)
{
    describe_values(out, m);
    out << '|' << m.token << '|' << m.prefix << '|' << m.r << ',' << m.g << ',' << m.b << '\n';
    describe_syndromes(out, m.syndrome);
}

void describe_environment(std::ostream &out, const inorganic_environmentst &e)
{
    list(out, e.location);
    list(out, e.type);
    // list() would print these bytes as characters, a 50 as the digit 2 for instance, hence the
    // cast and the loop.
    for (uint8_t p : e.probability)
        out << int(p) << ',';
}

// Turns what a load left in the world into text. It follows pointers and writes contents, never
// addresses, which may differ between two equal loads. Most lists are written in the order they
// are held, so a changed order of definitions counts as a difference too.
std::string describe_world()
{
    const world_rawsst &raws = world.raws;
    std::ostringstream out;
    const descriptor_listsst &d = raws.descriptors;
    for (const descriptor_color_rawst *c : d.colors) {
        out << "color " << c->token << '|' << c->name << '|' << c->red_255 << ',' << c->green_255 << ','
            << c->blue_255 << ',' << int(c->col_f) << ',' << int(c->col_br);
        list(out, c->word_token);
        list(out, c->words);
        out << '\n';
    }
    for (const descriptor_shape_rawst *s : d.shapes) {
        out << "shape " << s->token << '|' << s->name << '|' << s->name_plural << '|' << s->gem_name_flags << ','
            << s->face_count << ',' << int(s->tile);
        list(out, s->adj);
        list(out, s->category);
        list(out, s->word_token);
        list(out, s->words);
        out << '\n';
    }
    for (const descriptor_pattern_rawst *p : d.color_patterns) {
        out << "pattern " << p->token << '|' << p->pattern;
        list(out, p->color);
        list(out, p->color_tokens);
        out << '\n';
    }
    list(out, d.simple_shape_shape);
    list(out, d.simple_shape_adjective);
    list(out, d.simple_shape_number);
    out << '\n';

    for (const material_templatest *t : raws.material_templates.templates) {
        out << "template " << t->token << '\n';
        describe_values(out, *t);
        out << '\n';
        describe_syndromes(out, t->syndrome);
    }
    for (const inorganic_rawst *i : raws.inorganics.inorganics) {
        out << "inorganic " << i->token << '|' << fuzz_flag_bytes(i->flags) << '|' << i->source_hfid << ','
            << i->source_enid << ',' << i->layer_pick_counts[0] << ',' << i->layer_pick_counts[1];
        list(out, i->current_definition);
        list(out, i->metal_ore_tokens);
        list(out, i->smelt_inorganic.index);
        list(out, i->smelt_inorganic.chance);
        list(out, i->thread_metal_tokens);
        list(out, i->thread_inorganic.index);
        list(out, i->thread_inorganic.chance);
        list(out, i->environment_spec_tokens);
        describe_environment(out, i->environment_spec);
        describe_environment(out, i->environment);
        out << '\n';
        describe_material(out, i->material);
    }
    // Only the length of this list is compared, not what it holds.
    out << "cheap " << raws.inorganics.cheap_inorganics.size() << '\n';
    for (const body_rawst *b : raws.body_defs.bodies) {
        out << "body " << b->token << '\n';
        for (const body_part_rawst *p : b->parts) {
            out << p->token << '|' << p->con << '|' << p->category << '|' << p->con_cat << '|' << p->contype << ','
                << fuzz_flag_bytes(p->flags) << ',' << p->relsize << ',' << p->number;
            list(out, p->name_singular);
            list(out, p->name_plural);
            out << '\n';
        }
    }
    for (const body_glossst *g : raws.body_defs.body_glosses)
        out << "gloss " << g->token << '|' << g->singular_from << '|' << g->singular_to << '|' << g->plural_from
            << '|' << g->plural_to << '\n';
    // Empty slots are skipped and filled ones carry their number, so a material that appears in
    // another slot on the second load changes the text.
    for (int32_t type = 0; type < BUILTIN_MATERIAL_COUNT; ++type)
        if (const materialst *m = raws.material_registry.builtin_materials[type]) {
            out << "builtin " << type << '\n';
            describe_material(out, *m);
        }
    for (int32_t type = 0; type < OBJECT_TYPE_COUNT; ++type) {
        std::vector<std::string> entries;
        for (const auto &[identifier, sources] : world.object_load.object_sources.tables[type]) {
            std::ostringstream one;
            // One entry reads as the identifier, an equals sign and its sources in brackets, such
            // as GRANITE=[a,b,] for two sources a and b.
            one << identifier << '=';
            list(one, sources);
            entries.push_back(one.str());
        }
        // Sorting makes the text independent of the order in which the table is walked, which says
        // nothing about what was loaded. The sources inside an entry keep their own order.
        std::sort(entries.begin(), entries.end());
        out << "sources " << type;
        list(out, entries);
        out << '\n';
    }
    return out.str();
}

// One load of the two sets as world creation runs it, from a reset world: the
// definitions it leaves, its warning and the error lines it wrote.
std::string load_once()
{
    // The reset comes first, so the second load of an input starts from the same state as the
    // first and not from what the first left behind.
    reset_loaded_definitions();
    std::error_code ignored;
    // Both logs are read back whole at the end, so lines from an earlier load must be gone before
    // this one starts. The error_code form keeps a failed removal from throwing.
    fs::remove(fuzz_folder() / ERRORLOG_FILE_NAME, ignored);
    // LOG_CURRENT_ENTRY appends to logs/current_entry.txt of the per-user root.
    const fs::path entry_log = fuzz_folder() / "pref" / "logs" / "current_entry.txt";
    fs::remove(entry_log, ignored);

    std::ostringstream console;
    // This catches only what goes through the C++ streams; output written with C stdio does not
    // pass through these buffers.
    std::streambuf *const out = std::cout.rdbuf(console.rdbuf());
    std::streambuf *const err = std::cerr.rdbuf(console.rdbuf());
    std::string warning;
    bool clean = false;
    try {
        // The order matters: the base set comes first, so the input can refer to its definitions,
        // change them or define them again.
        set_active_content_sets({content_set("base", BASE), content_set("fuzz", FUZZ)});
        int32_t steps = 0;
        // The loop ends at the last stage or at the step limit, whichever comes first. The
        // requirement after it tells the two apart, so a loader that stops advancing is reported
        // instead of hanging the run.
        while (world.object_load.object_load_stage < OBJECT_LOAD_STAGE_DONE && steps < STEP_LIMIT) {
            load_objects_step();
            ++steps;
        }
        fuzz_require(world.object_load.object_load_stage >= OBJECT_LOAD_STAGE_DONE,
                     "the staged loader finishes within its steps");
        // The later passes run only once every stage is done, when the definitions of both sets
        // have been read.
        run_definition_passes();
        // The check returns true when it finds a duplicate, hence the negation, and gives its
        // message to the callback. The comparison further down requires the two to agree: clean
        // with no text, or not clean with some.
        clean = !check_duplicate_objects(world.object_load.object_sources,
                                          [&](const std::string &text) { warning = text; });
    } catch (const std::exception &e) {
        // std::cerr still points at the captured buffer here, so the message goes out through
        // stdio to be seen.
        std::fprintf(stderr, "exception: %s\n", e.what());
        fuzz_require(false, "no exception escapes the loader");
    } catch (...) {
        fuzz_require(false, "no exception escapes the loader");
    }
    // The streams get their own buffers back before console goes out of scope; otherwise they
    // would be left pointing at a destroyed buffer.
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
    fuzz_require(console.str().empty(), "the loader writes nothing to standard output or error");
    fuzz_require(errorlog_context().empty(), "no error header is left pending after the load");
    fuzz_require(clean == warning.empty(), "a duplicate is warned of and stops world creation");

    const std::vector<uint8_t> log = fuzz_read_file(fuzz_file(ERRORLOG_FILE_NAME));
    fuzz_require(log.empty() || log.back() == '\n', "the error log holds whole lines");
    const std::vector<uint8_t> entries = fuzz_read_file(entry_log.string());
    // check_base_once compares the end of this text literally, so a change to the warning or log
    // markers or to their order has to be made there as well.
    return describe_world() + "entries\n" + std::string(entries.begin(), entries.end()) + "warning " + warning +
           "\nlog\n" + std::string(log.begin(), log.end());
}

} // namespace

// Places the input in the second set under one or more file names, loads twice and compares. An
// input of no bytes is still written, as empty files.
void fuzz_one(const uint8_t *data, size_t size)
{
    set_up_once();
    const fs::path objects = fuzz_folder() / FUZZ / "objects";
    std::error_code ignored;
    // The folder is emptied for each input, since files of the previous one may carry other
    // prefixes and would be loaded along with the new ones. It must also happen before the base
    // check, which needs the second set to be empty.
    fs::remove_all(objects, ignored);
    fs::create_directories(objects);
    check_base_once();
    // A file's first line is its name, which the shipped files begin with
    // their kind's prefix: such a file is found by that kind alone. Any other
    // is placed under the prefix of every kind with a reader.
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> prefixes;
    for (int32_t stage = 1; stage < OBJECT_LOAD_STAGE_DONE; ++stage) {
        const char *kind = object_load_stage_kind(stage);
        // Stages without a kind, or whose kind has no reader, get no file.
        if (!kind || !object_reader_for_kind(kind))
            continue;
        const std::string prefix = object_load_stage_prefix(stage);
        if (text.starts_with(prefix)) {
            // The assignment throws away the prefixes gathered from earlier stages. A text that
            // begins with the prefix inorganic_, for example, ends up only in inorganic_fuzz.txt.
            prefixes = {prefix};
            break;
        }
        prefixes.push_back(prefix);
    }
    for (const std::string &prefix : prefixes)
        fuzz_write_file((objects / (prefix + "fuzz.txt")).string(), data, size);
    const std::string first = load_once();
    // The second load reads the same files, so any difference comes from state that the reset left
    // behind or from something that varies between runs.
    fuzz_require(load_once() == first, "a load after a reset gives what the first load gave");
    // load_once resets only at its start, so without this the definitions of the second load would
    // stay in memory until the next input.
    reset_loaded_definitions();
}
