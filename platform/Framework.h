// The framework API the client is written against: include this one header.
// Each platform component adds its public header here.
#pragma once

#include "base/Types.h"
#include "base/String.h"
