// The eight built-in event sounds: WAVE resources 5123 to 5130 of the program.
#pragma once

// Makes them findable with FindResource; later calls do nothing.
void RegisterBuiltInSounds();
