#pragma once
// The second pass of the creature definitions: once every file of every
// content set has had its first pass, each creature's stored tags are read in
// order. Every tag is offered in turn to the material directives and the
// selected materials, the tissue directives and the current tissue, the
// procedural graphics tags, the caste directives and the selected castes, and
// last to the creature's own tags; what a tag means thus depends on the tags
// before it. A creature that declares no caste ends with one caste, DEFAULT.

struct creature_parse_statest;

// Reads the stored tags of the state's creature (the state already reset for
// it). `generated` accepts GENERATED, SOURCE_HFID and SOURCE_ENID, which only
// creatures made by the generation scripts carry.
void creature_second_pass(creature_parse_statest &state, bool generated);

// The second pass of every creature of the world, in list order, as read from
// the definition files.
void parse_all_creatures();
