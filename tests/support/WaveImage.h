// WAVE images for tests: a canonical PCM image (fmt chunk at 12, data chunk at 36, samples at
// 44) to play or to damage byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

std::vector<unsigned char> MakeWave(int channels, int rate, int bits, std::size_t frames);

// Little-endian fields, for damaging an image.
void Put16(std::vector<unsigned char>& image, std::size_t at, uint16_t value);
void Put32(std::vector<unsigned char>& image, std::size_t at, uint32_t value);

// A small standard MIDI file: one track, one note.
std::string MakeMidi();
