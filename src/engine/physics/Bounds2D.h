#pragma once

// The box type is shared by physics and rendering.
#include "engine/core/Bounds2D.h"
