/*
 * Defines the one shared counter, which starts with output not suppressed.
 */
#include "core/SuppressOutput.h"

int g_suppressOutput = 0;
