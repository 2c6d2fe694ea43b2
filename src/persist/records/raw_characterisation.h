#pragma once
// `raw_characterisationst`: the definitions a world was made with, written
// right after the header of world.sav and world.dat. It holds the text of
// every generated definition, the token of every definition in use per kind,
// a record of each generation run and the content sets (base parts and mods)
// of the world. A load uses it to re-create the generated definitions, put
// the read definitions in the saved order and match the content sets.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class compressed_filest;

// The generated kinds, in file order.
enum raw_generated_kind : int32_t {
    RAW_GENERATED_INORGANIC,
    RAW_GENERATED_PLANT,
    RAW_GENERATED_ITEM,
    RAW_GENERATED_CREATURE,
    RAW_GENERATED_ENTITY,
    RAW_GENERATED_REACTION,
    RAW_GENERATED_INTERACTION,
    RAW_GENERATED_LANGUAGE_WORD,
    RAW_GENERATED_KIND_COUNT,
};

// The definition kinds of the token lists, in file order.
enum raw_token_kind : int32_t {
    RAW_TOKEN_INORGANIC,
    RAW_TOKEN_PLANT,
    RAW_TOKEN_CREATURE_BODY,
    RAW_TOKEN_CREATURE_BODY_GLOSS,
    RAW_TOKEN_CREATURE,
    RAW_TOKEN_ITEM,
    RAW_TOKEN_BUILDING,
    RAW_TOKEN_ENTITY,
    RAW_TOKEN_WORD,
    RAW_TOKEN_SYMBOL,
    RAW_TOKEN_TRANSLATION,
    RAW_TOKEN_COLOR,
    RAW_TOKEN_SHAPE,
    RAW_TOKEN_COLOR_PATTERN,
    RAW_TOKEN_REACTION,
    RAW_TOKEN_MATERIAL_TEMPLATE,
    RAW_TOKEN_TISSUE_TEMPLATE,
    RAW_TOKEN_BODY_DETAIL_PLAN,
    RAW_TOKEN_CREATURE_VARIATION,
    RAW_TOKEN_INTERACTION,
    RAW_TOKEN_TEXT_SET,
    RAW_TOKEN_MUSIC,
    RAW_TOKEN_SOUND,
    RAW_TOKEN_KIND_COUNT,
};

// Definitions of each generated kind before and after one generation run.
struct raw_generation_runst {
    int32_t counts[2 * RAW_GENERATED_KIND_COUNT] = {};
};

struct raw_characterisationst {
    std::vector<raw_generation_runst> generation_runs;
    // Per generated kind, one entry per definition: its lines as a definition
    // file holds them (file name line, [OBJECT:...] line, the tags).
    std::vector<std::vector<std::string>> generated_texts[RAW_GENERATED_KIND_COUNT];
    std::vector<std::string> tokens[RAW_TOKEN_KIND_COUNT];
    // The content sets, parallel lists.
    std::vector<std::string> content_ids;
    std::vector<int32_t> content_versions;
    std::vector<int32_t> content_earliest_compatible;
    std::vector<std::filesystem::path> content_paths;
    std::vector<std::string> content_names;
    std::vector<std::string> content_displayed_versions;

    bool write_file(compressed_filest &file) const;
    // Reads with the version gates, converts the generated creatures of files
    // of version 2079 or older and drops duplicate tokens.
    bool read_file(compressed_filest &file, int32_t file_version);
    // Each token equal to an earlier one of its list is logged ("Duplicate
    // Object: <kind> <token>") and removed; the first stays.
    void check_duplicates();
};

// The graphics layering key of a generated creature description line
// ("WEREBEAST_BEAR"), the last animal word of the table it holds; empty when
// none.
std::string werebeast_layering_key(const std::string &line);
// The conversion of an old file's generated creature: one whose text is
// generated, hunts at night, has default procedural graphics and names an
// animal gets exactly one layering line after one graphics line.
void convert_generated_creature(std::vector<std::string> &lines);
