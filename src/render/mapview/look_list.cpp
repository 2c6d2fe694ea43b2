#include "render/mapview/look_list.h"

look_listst looklist;
