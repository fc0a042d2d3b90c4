// The short warning sound of a refused key press or input.
#pragma once

#include "base/Types.h"

// Plays a short tone on the audio device, replacing the wave sound that plays. The type
// (-1 or a message-box icon) is accepted; every type sounds the same. FALSE when there is no
// audio device.
BOOL MessageBeep(UINT type);
