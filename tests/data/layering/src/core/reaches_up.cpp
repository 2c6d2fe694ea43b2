// Layering check fixture: a ground-floor file that reaches up into render.
#include "core/reaches_up.h"

#include <vector>

#include "core/errorlog.h"
#include "platform/tick.h"
#include "render/screen.h"
