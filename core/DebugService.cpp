#include "core/DebugService.h"
