// DOS loader fixture: nasm-built programs, translated-program twins whose
// signature matches a synthetic image and whose entries run test bodies, and
// a machine with a fresh DOS arena, console, registry and game folder.
#pragma once
#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "runtime/core/cpu.h"
#include "runtime/core/module.h"
#include "runtime/core/state_stream.h"
#include "tests/support/kt.h"

typedef std::vector<uint8_t> KtBytes;

// Assembles a flat binary with nasm (-f bin); empty with a test failure when
// nasm fails.
KtBytes kt_nasm(const std::string& source);

// Registers a twin: a program named `name` whose signature is that of the 32
// bytes `first32` (what lies at its load segment:load_offset after loading)
// and whose entry seg:off runs fn. The module list becomes all twins
// registered since the last kt_twin_clear.
const ModuleDescriptor* kt_twin(const char* name, uint16_t load_offset, const uint8_t* first32,
                                uint16_t entry_seg, uint16_t entry_off, TranslatedFn fn);
// Twin of a COM image (signature over its first 32 bytes at PSP:0100h).
const ModuleDescriptor* kt_twin_com(const char* name, const KtBytes& image, TranslatedFn fn);
// Twin of an MZ file (signature over the first 32 bytes after its header,
// entry at its CS:IP).
const ModuleDescriptor* kt_twin_mz(const char* name, const KtBytes& file, TranslatedFn fn);
void kt_twin_clear();

// Registers seen by a twin entry, and the words on its stack.
struct KtEntrySeen {
    CpuState cpu;
    uint16_t stack[4];  // words at SS:SP, SP+2, SP+4, SP+6
};
KtEntrySeen kt_seen_at_entry(const CpuState* cpu);

// Fixture: memory zeroed, BIOS vectors filled, arena 0863h-A000h, console
// reset, an empty game folder (folder mode) and save folder, 12000 cycles
// per emulated millisecond, KESTO_EXEC_LIMIT and KESTO_EXEC_CODES unset.
class KtDosTest : public ::testing::Test {
  protected:
    KtMachine m;
    CpuState* cpu = &m.cpu;
    std::string game_dir, save_dir;

    void SetUp() override;
    void TearDown() override;
    // Writes a file into the game folder.
    void put_game_file(const std::string& name, const KtBytes& bytes);
    // Copies bytes into dos_program_image and runs them.
    int32_t run_image(const KtBytes& bytes, const char* name = "TEST.COM", const char* tail = "");
};

// MZ header words.
struct KtMzFields {
    uint16_t last_page, pages, relocations, header_paragraphs, min_alloc, max_alloc, ss, sp, ip, cs,
        relocation_table;
};
KtMzFields kt_mz_fields(const KtBytes& file);

// A stream that reads back what a writing stream holds.
StateStream kt_state_reader(const StateStream& written);
