/*
 * Runs DOS programs on a test machine, with C++ functions standing in for their translated code.
 * KtDosTest::SetUp resets the machine and clears the twins, so a test registers its own
 * afterwards: kt_twin_com and kt_twin_mz take 32 bytes from the image and hand them to kt_twin.
 * run_image then starts the program, and a twin's function can record registers and stack with
 * kt_seen_at_entry. The twin tables are static and shared by all tests in the process.
 */
#include "tests/support/kt_dos.h"

#include <stdio.h>
#include <string.h>

#include "runtime/core/dispatch.h"
#include "runtime/core/front_end.h"
#include "runtime/core/registry.h"
#include "runtime/dos/console.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/files.h"
#include "runtime/dos/gamesrc.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_nasm.h"

KtBytes kt_nasm(const std::string& source) {
    std::vector<uint8_t> out;
    std::string error;
    if (!kt_nasm(source, &out, &error)) {
        ADD_FAILURE() << error;
        return {};
    }
    return out;
}

enum { KT_MAX_TWINS = 12 };
// The registry is given pointers into these tables, so they stay at fixed addresses. After
// kt_twin_clear the rows are reused, and a descriptor pointer from before then shows the new twin.
static ModuleDescriptor twin_desc[KT_MAX_TWINS];
static ModuleEntry twin_entries[KT_MAX_TWINS][2];
static char twin_names[KT_MAX_TWINS][64];
static const ModuleDescriptor* twin_list[KT_MAX_TWINS + 1];
static int twin_count;

void kt_twin_clear() {
    twin_count = 0;
    twin_list[0] = nullptr;
    rt_registry_set_modules(twin_list);
}

const ModuleDescriptor* kt_twin(const char* name, uint16_t load_offset, const uint8_t* first32,
                                uint16_t entry_seg, uint16_t entry_off, TranslatedFn fn) {
    if (twin_count >= KT_MAX_TWINS) {
        ADD_FAILURE() << "too many twins";
        return nullptr;
    }
    int i = twin_count++;
    snprintf(twin_names[i], sizeof twin_names[i], "%s", name);
    twin_entries[i][0] = ModuleEntry{entry_seg, entry_off, fn, 0, 0};
    twin_entries[i][1] = ModuleEntry{0, 0, nullptr, 0, 0};
    twin_desc[i] = ModuleDescriptor{twin_names[i], load_offset, rt_signature_of(first32, 0xFFFFFFFFu),
                                    0xFFFFFFFFu, twin_entries[i]};
    twin_list[i] = &twin_desc[i];
    // The list ends with a null pointer, which is why twin_list has one place more than there are
    // twins.
    twin_list[i + 1] = nullptr;
    rt_registry_set_modules(twin_list);
    return &twin_desc[i];
}

static KtBytes first32_of(const KtBytes& bytes, size_t at) {
    KtBytes b(32, 0);
    // An image shorter than 32 bytes is filled up with zeros.
    for (size_t i = 0; i < 32 && at + i < bytes.size(); i++) b[i] = bytes[at + i];
    return b;
}

const ModuleDescriptor* kt_twin_com(const char* name, const KtBytes& image, TranslatedFn fn) {
    return kt_twin(name, 0x100, first32_of(image, 0).data(), 0, 0x100, fn);
}

KtMzFields kt_mz_fields(const KtBytes& f) {
    // Words are stored low byte first. The last one read ends at byte 0x19, so the file must have
    // at least 26 bytes.
    auto w = [&](size_t at) { return (uint16_t)(f[at] | (f[at + 1] << 8)); };
    return KtMzFields{w(2), w(4), w(6), w(8), w(0x0A), w(0x0C), w(0x0E), w(0x10), w(0x14), w(0x16), w(0x18)};
}

const ModuleDescriptor* kt_twin_mz(const char* name, const KtBytes& file, TranslatedFn fn) {
    KtMzFields h = kt_mz_fields(file);
    // The header size is in 16-byte paragraphs: 2 means that the program starts at file byte 32.
    return kt_twin(name, 0, first32_of(file, (size_t)h.header_paragraphs * 16).data(), h.cs, h.ip, fn);
}

KtEntrySeen kt_seen_at_entry(const CpuState* cpu) {
    KtEntrySeen s;
    s.cpu = *cpu;
    // The cast wraps the offset within the stack segment: with SP = FFFEh the second word comes
    // from SS:0000h.
    for (int i = 0; i < 4; i++) s.stack[i] = kt_peek16(*cpu, rt_linear(cpu->ss, (uint16_t)(cpu->sp + 2 * i)));
    return s;
}

// The machine's calendar starts at one fixed second in every test
// (2026-01-01 00:00:00 UTC): what a program reads of the date and time, and
// stores, is the same in every run.
static int64_t kt_fixed_clock_base() { return 1767225600; }
static int64_t (*kt_saved_clock_base)() = nullptr;

void KtDosTest::SetUp() {
    machine_reset(cpu);
    kt_saved_clock_base = rt_front_end.replay_clock_base;
    rt_front_end.replay_clock_base = kt_fixed_clock_base;
    rt_registry_reset();
    kt_twin_clear();
    rt_bios_init(cpu);
    dos_reset_memory(cpu, 0x0863);
    disk_reset();
    game_dir = kt_new_dir("game");
    save_dir = kt_new_dir("save");
    disk_set_game_dir(game_dir.c_str());
    kt_setenv("KESTO_SAVE_DIR", save_dir.c_str());
    kt_setenv("KESTO_EXEC_LIMIT", nullptr);
    kt_setenv("KESTO_EXEC_CODES", nullptr);
}

void KtDosTest::TearDown() {
    if (kt_saved_clock_base) rt_front_end.replay_clock_base = kt_saved_clock_base;
    dos_files_reset();
    disk_reset();
    rt_registry_set_modules(nullptr);
    rt_registry_reset();
    kt_setenv("KESTO_SAVE_DIR", nullptr);
}

void KtDosTest::put_game_file(const std::string& name, const KtBytes& bytes) {
    kt_write_file(game_dir + "/" + name, bytes);
}

int32_t KtDosTest::run_image(const KtBytes& bytes, const char* name, const char* tail) {
    // Checked before the copy, since dos_program_image has a fixed size; -100 is returned without
    // running anything.
    if (bytes.size() > sizeof dos_program_image) {
        ADD_FAILURE() << "image too large";
        return -100;
    }
    memcpy(dos_program_image, bytes.data(), bytes.size());
    return dos_run_image(cpu, bytes.size(), name, tail);
}

StateStream kt_state_reader(const StateStream& written) {
    StateStream in;
    memset(&in, 0, sizeof in);
    in.loading = 1;
    // The bytes are shared, not copied, so the written stream's buffer has to stay in place while
    // this one is read.
    in.data = written.data;
    in.length = in.capacity = written.length;
    return in;
}
