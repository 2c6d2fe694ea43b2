#pragma once
// Loading the definitions of a new world without a screen in between: the
// content sets' audio, the world's scripts, the staged loader to its last
// stage, then the second passes kind by kind, the finalisers kind by kind
// (the built-in materials are made with the descriptors) and the duplicate
// check.
// The world-creation screen runs the same steps one per frame; tests and tools
// run them here at once.

#include <functional>
#include <string>

#include "persist/content_sets.h"

// One kind's step of the second passes or the finalisers. A null `run` is a
// kind whose step is not built yet.
struct definition_stepst {
  const char *caption;
  void (*run)();
};

// In the order they must run.
const definition_stepst *definition_second_passes(size_t &count);
const definition_stepst *definition_finalizers(size_t &count);

// Every second pass, then every finaliser.
void run_definition_passes();

// Activates the content sets and loads them to the end. False when world
// creation must stop because an identifier is defined twice; `warn` gets the
// first duplicate's text for the warning box.
bool load_world_definitions(const content_set_list &sets,
                            const std::function<void(const std::string &)> &warn = {});
