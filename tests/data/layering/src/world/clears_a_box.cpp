// Layering check fixture: the world reaching into ui breaks the floors; its
// include of the keepstead's reports is a listed exception.
#include "keepstead/report.h"
#include "ui/markup_text_box.h"
#include "worldgen/world_gen_state.h"
