// Assembles 16-bit x86 source with nasm into a flat binary, for tests that
// run real guest code.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

// nasm -f bin over `source` (which gives its own "bits 16" and "org"). False
// with nasm's messages in *error when nasm is missing or rejects the source.
bool kt_nasm(const std::string& source, std::vector<uint8_t>* out, std::string* error);
