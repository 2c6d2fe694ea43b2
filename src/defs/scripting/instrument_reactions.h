#pragma once
// The reactions that make a generated instrument's pieces from raw material
// and assemble the instrument from them (or make a one-piece instrument
// directly): the workshop, reagents and skill follow from the material line
// each definition carries and, for wood and stone, from its size. The result
// is reaction definition text, headed like a reaction file.

#include <string>
#include <vector>

struct generation_request;
struct itemdef_instrumentst;
struct itemdef_toolst;

std::vector<std::string> write_instrument_reactions(const generation_request &request,
                                                    const std::vector<const itemdef_toolst *> &tools,
                                                    const std::vector<const itemdef_instrumentst *> &instruments);
