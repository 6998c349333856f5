// Fixtures made by host tools (nasm, mkfs.fat, mtools) for the Windows test
// programs, which cannot run those tools: the Linux tests store every such
// fixture under a name derived from what it was made from, in the folder
// named by KT_FIXTURES; the Windows tests read it back from there. The
// Linux tests take a fixture stored there before (by another test program
// of the run, which test.sh starts with the folder empty) instead of running
// the tools again: the same recipe gives the same bytes.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

// Linux: stores the bytes made from `recipe` when KT_FIXTURES is set.
void kt_fixture_store(const char* kind, const std::string& recipe, const std::vector<uint8_t>& bytes);
// Windows: the bytes stored for `recipe`; false with the reason in *error
// when there are none.
bool kt_fixture_load(const char* kind, const std::string& recipe, std::vector<uint8_t>* out, std::string* error);
// Linux: the bytes stored for `recipe` by an earlier making, when there are.
bool kt_fixture_stored(const char* kind, const std::string& recipe, std::vector<uint8_t>* out);
