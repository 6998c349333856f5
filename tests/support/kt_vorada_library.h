// The overlay's routines whose steps are given instruction by instruction,
// rebuilt as a nasm listing at their offsets.
#pragma once
#include <string>

std::string kt_vorada_library_listing();
