#pragma once
// What a figure has to do with an artifact incident's place and artifact:
// its own standing claim on the artifact and whether the incident happened
// in the library it works in. Read by the opinion a figure forms and by the
// rumours it settles before a save.
#include <cstdint>

struct abstract_buildingst;
struct history_figurest;
struct incident_artifact_blockst;

// The figure's own standing claim (one not ended) on the artifact: its
// relationship profile keeps its claims as five values, the artifact first
// and the end mark last.
bool figure_claims_artifact(const history_figurest &figure, int32_t artifact_id);

// The site of the library a scholar figure works in: the site it stays at.
int32_t scholar_library_site(const history_figurest &figure);

// Whether the incident's place is the library (the site and the building).
bool incident_at_library(const incident_artifact_blockst &block, const abstract_buildingst *library,
                         int32_t library_site);
