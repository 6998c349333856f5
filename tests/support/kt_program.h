// Test support for translated programs. The real program files come from the
// user's game and cannot be used here, so a test builds a synthetic image of
// the program: the bytes the program reads at its offsets (names, tails,
// messages, tables). A twin of the program's real descriptor keeps its name,
// load offset, mask and whole entry table and takes the signature of that
// image, so the real DOS loader finds the translation and enters it through
// rt_program_entry exactly as it would with the game's file.
//
// Around it: the machine started as the host starts it, a game folder that
// holds the image and the programs it EXECs (synthetic child programs run by
// test functions, fake resident drivers, or files without translation that
// EXEC answers from KESTO_EXEC_CODES), and whole runs in a child process
// whose exit code, standard output and log are returned.
#pragma once
#include <stdint.h>

#include <string>

#include "runtime/core/entries.h"
#include "runtime/core/module.h"
#include "tests/support/kt_dos.h"

// A program image as its file holds it: file byte i lies at program offset
// load_offset + i.
struct KtImage {
    uint16_t load_offset;
    KtBytes file;
};

// An image of `size` file bytes of `fill`.
KtImage kt_image(uint16_t load_offset, size_t size, uint8_t fill = 0);
// Bytes at a program offset; the file grows as needed.
void kt_image_put(KtImage& image, uint16_t offset, const KtBytes& bytes);
// Text at a program offset, as given (no terminator is added).
void kt_image_put_text(KtImage& image, uint16_t offset, const std::string& text);
// Byte at a program offset (0 past the end of the file).
uint8_t kt_image_at(const KtImage& image, uint16_t offset);

// An MZ file of an image (load offset 0): a 32-byte header without
// relocations, the image as its load module, entry cs:ip and stack ss:sp
// relative to the load segment, and a minimum allocation that makes the
// program's memory `paragraphs` long from the load segment.
KtBytes kt_mz_file(const KtImage& image, uint16_t paragraphs, uint16_t cs, uint16_t ip, uint16_t ss,
                   uint16_t sp);

// One expected row of an entry table: address, function and, where the code
// bytes at the entry are known, those bytes (empty: unknown).
struct KtEntryRow {
    uint16_t seg, off;
    TranslatedFn fn;
    KtBytes bytes;
};
// The rows of a program's entry list (runtime/core/entries.h): address and
// function of each, without code bytes. KT_ENTRY_ROWS gives the Japanese
// build's rows, KT_ENTRY_EN_ROWS the English build's (en_ names, no
// Japanese-only row).
#define KT_ENTRY_ROW_both(fn, seg, off) KtEntryRow{seg, off, fn, {}},
#define KT_ENTRY_ROW_enh KT_ENTRY_ROW_both
#define KT_ENTRY_ROW_ja KT_ENTRY_ROW_both
#define KT_ENTRY_ROW_en(fn, seg, off)
#define KT_ENTRY_ROW_(p, seg, off, name, role, hash, len, ...) \
    RT_ENTRY_BY_KIND(KT_ENTRY_ROW_, RT_ENTRY_KIND(__VA_ARGS__))(p##_##name, seg, off)
#define KT_ENTRY_ROWS(LIST, p) std::vector<KtEntryRow>{LIST(KT_ENTRY_ROW_, p)}
#define KT_ENTRY_EN_ROW_both(fn, seg, off) KtEntryRow{seg, off, fn, {}},
#define KT_ENTRY_EN_ROW_enh KT_ENTRY_EN_ROW_both
#define KT_ENTRY_EN_ROW_en KT_ENTRY_EN_ROW_both
#define KT_ENTRY_EN_ROW_ja(fn, seg, off)
#define KT_ENTRY_EN_ROW_(p, seg, off, name, role, hash, len, ...) \
    RT_ENTRY_BY_KIND(KT_ENTRY_EN_ROW_, RT_ENTRY_KIND(__VA_ARGS__))(en_##p##_##name, seg, off)
#define KT_ENTRY_EN_ROWS(LIST, p) std::vector<KtEntryRow>{LIST(KT_ENTRY_EN_ROW_, p)}
// Code bytes known at an entry address.
struct KtCodeBytes {
    uint16_t seg, off;
    KtBytes bytes;
};
// The rows with the known code bytes put into the rows of their addresses;
// bytes at an address that no row has are a test failure.
std::vector<KtEntryRow> kt_with_code_bytes(std::vector<KtEntryRow> rows,
                                           const std::vector<KtCodeBytes>& code);
// Checks a descriptor: its name, load offset, signature and mask, and its
// entry table against the rows, in order: the count, each address and
// function, ascending addresses, code_len 1-8 (or measured in the verified
// file, with the hash taken from it too) and, for rows with bytes and a
// stated length, code_len = their number and code_hash = their FNV-1a 64.
void kt_expect_module(const ModuleDescriptor* module, const char* name, uint16_t load_offset,
                      uint64_t signature, uint32_t mask, const std::vector<KtEntryRow>& rows);

// Build detection over one verified code file, `file` as the user's file
// `file_name` (already written to the game folder by the caller), then every
// entry hash of `module` checked: the FNV-1a of the file's bytes at the entry
// where the row leaves it to the file, the stated hash elsewhere. The code-file
// table stays set for the caller's further checks; the caller clears it.
void kt_expect_hashes_from_file(const ModuleDescriptor* module, const char* file_name, const KtImage& file);

// Twin of a real descriptor over `image`: name, load offset, signature mask
// and entry table of `real`, signature of the image's first 32 bytes under
// that mask. It joins the module list of kt_program_modules.
const ModuleDescriptor* kt_program_twin(const ModuleDescriptor* real, const KtImage& image);
// `image` copied to seg:0000h under a twin of `real` (made anew only when
// the image's first 32 bytes, kept in `head`, changed since `twin` was
// made), and CS = DS = ES = seg, SS:SP = stack_seg:0F00h, module and
// load_seg as the dispatcher sets them, IF set, DF clear.
void kt_program_place(CpuState* cpu, const KtImage& image, const ModuleDescriptor* real, uint16_t seg,
                      uint16_t stack_seg, const ModuleDescriptor*& twin, uint8_t (&head)[32]);
// Adds another descriptor (a kt_twin_com child, say) to that list.
void kt_program_add(const ModuleDescriptor* module);
// The list becomes: program twins and added descriptors, in the order given.
// kt_program_twin and kt_program_add install it; call it again after kt_twin
// (which installs its own list).
void kt_program_modules();
// Empties the list (and kt_twin's).
void kt_program_clear();

// Fixture for translated programs: KtDosTest, then the machine started by
// pc98_init in fast time with a sound setting, an empty module list.
class KtProgramTest : public KtDosTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the machine again as the host does (pc98_init after a reset),
    // with KESTO_SOUND = sound ("none", "26k", "opna", "86"; null: unset).
    void start_machine(const char* sound);

    // Writes the image into the game folder as `file_name`.
    void put_program(const char* file_name, const KtImage& image);
    // A file that no translated program matches: EXEC does not run it but
    // answers with the code that KESTO_EXEC_CODES gives it. Its first bytes
    // name it, so no two such files look alike to the loader.
    void put_untranslated(const char* file_name);
    // A synthetic COM program in the game folder whose entry runs fn.
    const ModuleDescriptor* put_child(const char* file_name, TranslatedFn fn);
    // A fake resident driver: at its start it reports
    //     resident NAME tail="..."
    // on standard output, points `vector` at its PSP:0100h and stays
    // resident with `paragraphs` (INT 21h AH=31h, return code 0).
    void put_resident(const char* file_name, uint8_t vector, uint16_t paragraphs);

    // Runs the game file `name` with `tail` in a child process through
    // dos_run_file; when the run returns the child prints "run returned N"
    // and exits 0.
    KtChild run_in_child(const char* name, const char* tail = "");
};

// The tail a program was started with: PSP:0080h count, then the text.
std::string kt_psp_tail(CpuState* cpu, uint16_t psp);
