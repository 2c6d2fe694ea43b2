#pragma once
// Layering check fixture: a core header, allowed.
