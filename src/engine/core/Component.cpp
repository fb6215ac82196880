#include "engine/core/Component.h"
