#include "core/GlobalState.h"

GlobalState g_state;
