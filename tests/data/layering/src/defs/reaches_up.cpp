// Layering check fixture: definitions reach down into world and core, never up
// into the play state, the screens, the interface or the top floor.
#include "core/errorlog.h"
#include "defs/labors.h"
#include "world/world.h"
#include "keepstead/labor_names.h"
#include "screens/menu.h"
#include "ui/widget.h"
#include "app/engine_main.h"
