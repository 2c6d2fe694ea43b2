#pragma once
// What random creature generation needs of the loaded object files: the
// generator scripts build their creatures from bodies, body glosses, body
// detail plans, material and tissue templates and gaits that only the files
// can define, so before a generation run lets the scripts work these five
// checks confirm that every one of them is there. Each missing identifier is
// one errorlog.txt line ("Cannot generate random creatures -- missing ...");
// the checks keep nothing.

#include <string_view>
#include <vector>

struct body_rawst;
struct body_glossst;
struct body_detail_planst;
struct material_templatest;
struct tissue_templatest;
struct creature_variationst;

// Each is true when every required identifier of its lists is defined
// (exact bytes); a gap writes its line and the check goes on with the rest.
bool check_random_creature_body_parts(const std::vector<body_rawst *> &bodies,
                                      const std::vector<body_glossst *> &glosses);
bool check_random_creature_body_detail_plans(const std::vector<body_detail_planst *> &plans);
bool check_random_creature_material_templates(const std::vector<material_templatest *> &templates);
bool check_random_creature_tissue_templates(const std::vector<tissue_templatest *> &templates);
bool check_random_creature_gaits(const std::vector<creature_variationst *> &variations);

// All five over the world's loaded lists, every one run whatever the others
// answer, so one call reports every gap.
bool check_random_creature_prerequisites();
