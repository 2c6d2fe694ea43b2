#pragma once
// Figures' claims on artifacts. A personal claim (a treasure and the like)
// is kept in the figure's relationship profile; an heirloom is kept for the
// whole family line in the world history's family records (a member of
// world_historyst), found by the id
// of the figure the line is traced from. The artifact lists its personal
// claimants and the families' figures that claimed it as an heirloom.
#include <cstdint>
#include <vector>

#include "history/figure_profiles.h"

class compressed_filest;
struct artifact_recordst;
struct history_figurest;

inline constexpr int32_t ARTIFACT_CLAIM_SYMBOL = 0;
inline constexpr int32_t ARTIFACT_CLAIM_HEIRLOOM = 1;
inline constexpr int32_t ARTIFACT_CLAIM_TREASURE = 2;
inline constexpr int32_t ARTIFACT_CLAIM_HOLY_RELIC = 3;

// Five values: the artifact id, the claim kind, the year and tick it was
// made, and the end mark (-1 while the claim stands).
using artifact_claim_entryst = history_figure_relationship_profilest::entryst;

struct family_heirloom_recordst {
  int32_t family_id = -1;
  std::vector<artifact_claim_entryst> claims;  // ascending by artifact id
  int32_t value = -1;

  // The family id, the claims as a count and five values each, the value.
  void write_file(compressed_filest &file) const;
  // A negative count, or one the stream cannot hold, fails the read.
  bool read_file(compressed_filest &file);
};

// The family record of that id in the world's history, or null; made in id
// order when `create` is set.
family_heirloom_recordst *find_family_record(int32_t family_id, bool create);
// Deletes every family record of the world's history.
void clear_family_records();
// A history's family records as a count and each record; the reader replaces
// the list with what it reads and fails on a damaged count or record.
void write_family_records(const std::vector<family_heirloom_recordst *> &families, compressed_filest &file);
bool read_family_records(std::vector<family_heirloom_recordst *> &families, compressed_filest &file);

// The figure lays claim to the artifact: as an heirloom of its family (the
// figure's own id becomes its family id when it has none), or personally
// for any other kind. A claim that already stands as asked changes nothing;
// otherwise the artifact lists the claimant and, with `with_event`, an
// artifact-claim-formed event is filed. Nothing for a null artifact.
void claim_artifact(history_figurest &figure, artifact_recordst *artifact, int32_t kind, bool with_event);

// The figure's personal claim entry on the artifact, or null.
const artifact_claim_entryst *find_personal_claim(const history_figurest &figure, int32_t artifact_id);
