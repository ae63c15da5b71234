#pragma once

// The entry point every fuzz target defines: libFuzzer calls it in a fuzzing
// build, replay_main.cpp with each corpus file in a test build.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
