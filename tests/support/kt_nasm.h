// Assembles 16-bit x86 source with nasm into a flat binary, for tests that
// run real guest code.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

// nasm -f bin over `source` (which gives its own "bits 16" and "org"). False
// with nasm's messages in *error when nasm is missing or rejects the source.
bool kt_nasm(const std::string& source, std::vector<uint8_t>* out, std::string* error);

// Each stated offset of a listing's text (as the text writes it, "offset_is
// 0D34h") moved by 10h in turn: "" when none of the moved texts assembles,
// else the first offset whose move still assembled or that the text lacks.
std::string kt_nasm_moved_offsets_fail(const std::string& text, const std::vector<std::string>& stated);
