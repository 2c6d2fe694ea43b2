#pragma once
// Creation-zone alterations: notes kept with an embark tile's persistent
// record that something happened there after world creation (an army camped,
// people died, a site building or plot was ruined), for the local map
// generator to show when it builds the tile. One polymorphic base, owned
// through pointers by the tile record.

#include <cstdint>
#include <vector>

class compressed_filest;

enum creation_zone_pwg_alteration_type : int32_t {
  CREATION_ZONE_ALTERATION_NONE = -1,
  CREATION_ZONE_ALTERATION_LOCATION_DEATH = 0,
  CREATION_ZONE_ALTERATION_CAMP = 1,
  CREATION_ZONE_ALTERATION_SRB_RUINED = 2,
  CREATION_ZONE_ALTERATION_SRP_RUINED = 3,
};

// One group of dead of the same kind: eight values in stored order.
struct remains_groupst {
  int32_t count = 0;  // still to be placed
  int32_t race = -1;
  int32_t detail_a = -1;
  int32_t detail_b = -1;
  int32_t first_year = -1;
  int32_t last_year = -1;
  int32_t total = 0;  // every dead ever merged in
  int32_t kind_code = 0;
};

struct remains_recordst {
  std::vector<remains_groupst *> groups;  // owned
  std::vector<int32_t> figure_ids;        // ascending, no repeats

  remains_recordst() = default;
  remains_recordst(const remains_recordst &) = delete;
  remains_recordst &operator=(const remains_recordst &) = delete;
  ~remains_recordst();

  // The groups (a count, then eight int32 each), then the figure ids.
  void write_file(compressed_filest &file) const;
  // Replaces both lists; false, with the stream failed, on a damaged count
  // or a short file.
  bool read_file(compressed_filest &file);
};

struct creation_zone_pwg_alterationst {
  int32_t id = -1;  // from the tile record's counter

  virtual ~creation_zone_pwg_alterationst() = default;
  virtual int32_t get_type() const { return CREATION_ZONE_ALTERATION_NONE; }
  virtual remains_recordst *get_remains_list() { return nullptr; }
  // The alteration's own fields, after the kind its list writes ahead of it.
  virtual void write_file(compressed_filest &file) const;
  virtual bool read_file(compressed_filest &file, int32_t version);
};

struct creation_zone_pwg_alteration_location_deathst : creation_zone_pwg_alterationst {
  remains_recordst remains;
  int32_t entity_id = -1;  // held responsible for the deaths

  int32_t get_type() const override { return CREATION_ZONE_ALTERATION_LOCATION_DEATH; }
  remains_recordst *get_remains_list() override { return &remains; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
};

struct creation_zone_pwg_alteration_campst : creation_zone_pwg_alterationst {
  // Rectangle in tile coordinates 0 to 47 of the embark tile; set by the creator.
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t member_count = 0;  // one tent per eight
  int32_t flags = 0;         // bit 0: the first tent is a command tent
  int16_t item_type = -1;    // tent material
  int16_t item_subtype = -1;
  int16_t mat_type = -1;
  int32_t mat_index = -1;

  int32_t get_type() const override { return CREATION_ZONE_ALTERATION_CAMP; }
  // Stored as x1, x2, y1, y2, then the flags before the member count.
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
};

struct creation_zone_pwg_alteration_srb_ruinedst : creation_zone_pwg_alterationst {
  int32_t site_id = -1;
  int32_t building_id = -1;

  int32_t get_type() const override { return CREATION_ZONE_ALTERATION_SRB_RUINED; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
};

struct creation_zone_pwg_alteration_srp_ruinedst : creation_zone_pwg_alterationst {
  int32_t site_id = -1;
  int32_t plot_id = -1;

  int32_t get_type() const override { return CREATION_ZONE_ALTERATION_SRP_RUINED; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
};

creation_zone_pwg_alteration_location_deathst *new_location_death_alteration();
creation_zone_pwg_alteration_campst *new_camp_alteration();
creation_zone_pwg_alteration_srb_ruinedst *new_srb_ruined_alteration();
creation_zone_pwg_alteration_srp_ruinedst *new_srp_ruined_alteration();
// A new alteration of the stored kind, ready to read itself; null for a kind
// no alteration has.
creation_zone_pwg_alterationst *new_creation_zone_alteration(int32_t kind);
