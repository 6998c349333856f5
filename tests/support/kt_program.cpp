/*
 * Lets tests run translated programs on synthetic images. An image is filled at program offsets,
 * and a twin signed from its first 32 bytes joins a fixed module list, which is installed in the
 * registry again on each addition. The fixture writes game files whose bytes match their
 * descriptors, so that a run in a child process can find them. Twins, list and resident settings
 * are static and shared between tests, so the fixture clears them before each test.
 */
#include "tests/support/kt_program.h"

#include <stdio.h>
#include <string.h>

#include "runtime/core/detect.h"
#include "runtime/core/registry.h"
#include "runtime/dos/console.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"

KtImage kt_image(uint16_t load_offset, size_t size, uint8_t fill) {
    return KtImage{load_offset, KtBytes(size, fill)};
}

void kt_image_put(KtImage& image, uint16_t offset, const KtBytes& bytes) {
    // A lower offset would wrap to a huge index in the subtraction below.
    if (offset < image.load_offset) {
        ADD_FAILURE() << "offset " << offset << " lies before the image";
        return;
    }
    size_t at = (size_t)(offset - image.load_offset);
    // A gap between the old end and the new bytes is filled with 0. With load offset 0100h, two
    // bytes at 0104h need a file of at least 6 bytes.
    if (image.file.size() < at + bytes.size()) image.file.resize(at + bytes.size(), 0);
    memcpy(image.file.data() + at, bytes.data(), bytes.size());
}

void kt_image_put_text(KtImage& image, uint16_t offset, const std::string& text) {
    kt_image_put(image, offset, KtBytes(text.begin(), text.end()));
}

uint8_t kt_image_at(const KtImage& image, uint16_t offset) {
    // This wraps for an offset below the load offset, so the result is used only after the range
    // test in the next line.
    size_t at = (size_t)(offset - image.load_offset);
    return offset >= image.load_offset && at < image.file.size() ? image.file[at] : 0;
}

std::vector<KtEntryRow> kt_with_code_bytes(std::vector<KtEntryRow> rows,
                                           const std::vector<KtCodeBytes>& code) {
    for (const KtCodeBytes& c : code) {
        bool found = false;
        for (KtEntryRow& r : rows)
            if (r.seg == c.seg && r.off == c.off) {
                r.bytes = c.bytes;
                found = true;
            }
        if (!found) ADD_FAILURE() << "code bytes at " << std::hex << c.seg << ":" << c.off << " for no entry";
    }
    return rows;
}

void kt_expect_module(const ModuleDescriptor* module, const char* name, uint16_t load_offset,
                      uint64_t signature, uint32_t mask, const std::vector<KtEntryRow>& rows) {
    EXPECT_STREQ(module->name, name);
    EXPECT_EQ(module->load_offset, load_offset) << name;
    EXPECT_EQ(module->signature, signature) << name;
    EXPECT_EQ(module->signature_mask, mask) << name;
    size_t n = 0;
    while (module->entries[n].func) n++;
    // ASSERT leaves the function on a mismatch, which keeps rows[i] in range below.
    ASSERT_EQ(n, rows.size()) << module->name;
    for (size_t i = 0; i < n; i++) {
        const ModuleEntry& e = module->entries[i];
        const KtEntryRow& r = rows[i];
        SCOPED_TRACE(testing::Message() << module->name << " entry " << std::hex << r.seg << ":" << r.off);
        EXPECT_EQ(e.seg, r.seg);
        EXPECT_EQ(e.off, r.off);
        EXPECT_EQ(e.func, r.fn);
        // Segment and offset are compared as one 32-bit number, strictly ascending, so a duplicate
        // address fails as well.
        if (i > 0) {
            const ModuleEntry& p = module->entries[i - 1];
            EXPECT_LT((uint32_t)p.seg << 16 | p.off, (uint32_t)e.seg << 16 | e.off);
        }
        if (e.code_len == RT_CODE_LEN_FROM_FILE) {
            // Measured in the verified file: the hash must come from it too.
            EXPECT_EQ(e.code_hash, RT_CODE_HASH_FROM_FILE);
            continue;
        }
        EXPECT_GE(e.code_len, 1u);
        EXPECT_LE(e.code_len, 8u);
        if (r.bytes.empty()) continue;
        EXPECT_EQ(e.code_len, r.bytes.size());
        EXPECT_EQ(e.code_hash, rt_fnv1a(r.bytes.data(), r.bytes.size()));
    }
}

// ---------------------------------------------------------------------------
// Module list.

enum { KT_MAX_PROGRAM_TWINS = 16, KT_MAX_PROGRAM_MODULES = 48 };  // twins: the ten story overlays in turn
// The module list holds pointers into this array; its fixed size keeps the twins from moving when
// another is added.
static ModuleDescriptor program_twins[KT_MAX_PROGRAM_TWINS];
static int program_twin_count;
// One slot more than the maximum, for the closing null.
static const ModuleDescriptor* program_list[KT_MAX_PROGRAM_MODULES + 1];
static int program_list_count;

void kt_program_modules() { rt_registry_set_modules(program_list); }

void kt_program_add(const ModuleDescriptor* module) {
    if (program_list_count >= KT_MAX_PROGRAM_MODULES) {
        ADD_FAILURE() << "too many modules";
        return;
    }
    program_list[program_list_count++] = module;
    program_list[program_list_count] = nullptr;
    kt_program_modules();
}

const ModuleDescriptor* kt_program_twin(const ModuleDescriptor* real, const KtImage& image) {
    if (program_twin_count >= KT_MAX_PROGRAM_TWINS) {
        ADD_FAILURE() << "too many program twins";
        return nullptr;
    }
    // A shorter image is padded with zeros, so the signature is always taken over 32 readable
    // bytes.
    uint8_t first32[32] = {0};
    size_t n = image.file.size() < 32 ? image.file.size() : 32;
    if (n) memcpy(first32, image.file.data(), n);  // an empty image has no data pointer
    ModuleDescriptor* twin = &program_twins[program_twin_count++];
    *twin = rt_module_twin(real, first32);
    kt_program_add(twin);
    return twin;
}

// Repeated calls with the same first 32 bytes reuse the caller's twin and so spend none of the
// limited slots; a change after those bytes does not make a new one. The image must hold at least
// 32 bytes, because the comparison and the copy read that many.
void kt_program_place(CpuState* cpu, const KtImage& image, const ModuleDescriptor* real, uint16_t seg,
                      uint16_t stack_seg, const ModuleDescriptor*& twin, uint8_t (&head)[32]) {
    if (!twin || memcmp(head, image.file.data(), 32) != 0) {
        twin = kt_program_twin(real, image);
        memcpy(head, image.file.data(), 32);
    }
    kt_poke_bytes(*cpu, kt_lin(seg, 0), image.file);
    cpu->cs = cpu->ds = cpu->es = seg;
    cpu->ss = stack_seg;
    cpu->sp = 0x0F00;
    cpu->module = twin;
    cpu->load_seg = seg;
    // 0202h is IF (bit 9) plus bit 1, which is set on every x86.
    cpu->flags = 0x0202;
}

// Only the counts and the list head are reset. The next twin overwrites slot 0, so twin pointers
// obtained earlier must not be used after this.
void kt_program_clear() {
    kt_twin_clear();
    program_twin_count = 0;
    program_list_count = 0;
    program_list[0] = nullptr;
    kt_program_modules();
}

KtBytes kt_mz_file(const KtImage& image, uint16_t paragraphs, uint16_t cs, uint16_t ip, uint16_t ss,
                   uint16_t sp) {
    // For a 100-byte image and 16 paragraphs: size is 132, the header gives 132 bytes in the last
    // page and 1 page, the image rounds up to 7 paragraphs, and the minimum allocation is 16 - 7 =
    // 9.
    const uint32_t header = 32, size = header + (uint32_t)image.file.size();
    const uint32_t image_paragraphs = ((uint32_t)image.file.size() + 15) / 16;
    uint16_t min_alloc = paragraphs > image_paragraphs ? (uint16_t)(paragraphs - image_paragraphs) : 0;
    uint16_t fields[14] = {0x5A4D, (uint16_t)(size % 512), (uint16_t)((size + 511) / 512), 0,
                           (uint16_t)(header / 16), min_alloc, 0xFFFF, ss, sp, 0, ip, cs, 0x001C, 0};
    KtBytes file(header, 0);
    // The words are stored low byte first, so 5A4Dh becomes "MZ". The 14 words fill 28 bytes, and
    // the last 4 of the header stay 0.
    for (int i = 0; i < 14; i++) {
        file[2 * i] = (uint8_t)fields[i];
        file[2 * i + 1] = (uint8_t)(fields[i] >> 8);
    }
    file.insert(file.end(), image.file.begin(), image.file.end());
    return file;
}

// ---------------------------------------------------------------------------
// Child programs.

std::string kt_psp_tail(CpuState* cpu, uint16_t psp) {
    std::string s;
    uint8_t n = rt_read8(cpu, psp, 0x80);
    // The text area runs from 81h to FFh, 127 bytes, so a larger count is cut there.
    for (uint16_t i = 0; i < n && i < 127; i++) s += (char)rt_read8(cpu, psp, (uint16_t)(0x81 + i));
    return s;
}

// A synthetic file whose first 32 bytes are its own: "kt <kind> <name>",
// padded with dots.
static KtBytes named_file(const char* kind, const char* file_name) {
    std::string text = std::string("kt ") + kind + " " + file_name;
    // The name must fall within the 32 bytes that a signature covers: "kt untranslated " takes 16,
    // so an 8.3 name of 12 characters ends at byte 28.
    text.resize(48, '.');
    return KtBytes(text.begin(), text.end());
}

// An entry function receives only the CPU state, so fake_resident finds its settings here by the
// running module.
struct KtResident {
    const ModuleDescriptor* module;
    uint8_t vector;
    uint16_t paragraphs;
};
static KtResident residents[KT_MAX_PROGRAM_MODULES];
static int resident_count;

// Kept apart from fake_resident so that the string is destroyed before the longjmp that ends the
// run.
static void report_resident(CpuState* cpu) {
    std::string tail = kt_psp_tail(cpu, cpu->ds);
    char shown[4 * 128 + 1];
    printf("resident %s tail=\"%s\"\n", cpu->module->name, con_escape(tail.c_str(), shown, sizeof shown));
    fflush(stdout);
}

static void fake_resident(CpuState* cpu) {
    const KtResident* r = nullptr;
    for (int i = 0; i < resident_count; i++)
        if (residents[i].module == cpu->module) r = &residents[i];
    if (!r) {
        ADD_FAILURE() << "fake resident driver without its settings";
        return;
    }
    report_resident(cpu);
    // The keep-resident service ends the run by longjmp: no object with a
    // destructor may be alive in this frame.
    cpu->ax = (uint16_t)(0x2500 | r->vector);
    // AH=25h points vector AL at DS:DX. DS still holds the PSP, as at the start of a COM program,
    // so the vector becomes PSP:0100h.
    cpu->dx = 0x0100;
    dos_int(cpu, 0x21);
    cpu->ax = 0x3100;
    cpu->dx = r->paragraphs;
    dos_int(cpu, 0x21);  // does not come back
}

// ---------------------------------------------------------------------------
// Fixture.

void KtProgramTest::SetUp() {
    // The base fixture comes first, since start_machine works on the cpu it provides.
    KtDosTest::SetUp();
    kt_program_clear();
    resident_count = 0;
    start_machine("none");
}

void KtProgramTest::TearDown() {
    kt_setenv("KESTO_SOUND", nullptr);
    kt_setenv("KESTO_FAST", nullptr);
    pc98_reset_state();
    kt_program_clear();
    KtDosTest::TearDown();
}

void KtProgramTest::start_machine(const char* sound) {
    pc98_reset_state();
    // Both variables are set before pc98_init so that the machine starts under them.
    kt_setenv("KESTO_SOUND", sound);
    kt_setenv("KESTO_FAST", "1");
    pc98_init(cpu);
    // A deadline of 0 makes the next polling point enter the scheduler.
    rt_poll_deadline = 0;
}

void KtProgramTest::put_program(const char* file_name, const KtImage& image) {
    put_game_file(file_name, image.file);
}

void KtProgramTest::put_untranslated(const char* file_name) {
    put_game_file(file_name, named_file("untranslated", file_name));
}

const ModuleDescriptor* KtProgramTest::put_child(const char* file_name, TranslatedFn fn) {
    KtBytes file = named_file("child", file_name);
    put_game_file(file_name, file);
    // The twin is made from the same bytes as the file, so their signatures agree.
    const ModuleDescriptor* d = kt_twin_com(file_name, file, fn);
    kt_program_add(d);
    return d;
}

void KtProgramTest::put_resident(const char* file_name, uint8_t vector, uint16_t paragraphs) {
    const ModuleDescriptor* d = put_child(file_name, fake_resident);
    if (resident_count < KT_MAX_PROGRAM_MODULES) residents[resident_count++] = KtResident{d, vector, paragraphs};
}

KtChild KtProgramTest::run_in_child(const char* name, const char* tail) {
    return kt_run_child([&] {
        int32_t r = dos_run_file(cpu, name, tail);
        // This line is missing from the output when the program ends the process itself, which
        // lets a test tell the two endings apart.
        printf("run returned %d\n", (int)r);
    });
}

void kt_expect_hashes_from_file(const ModuleDescriptor* module, const char* file_name, const KtImage& file) {
    // Static, because the registry goes on using the table after the return.
    static CodeFile table[2];
    table[0] = CodeFile{module, file_name, rt_fnv1a(file.file.data(), file.file.size())};
    table[1] = CodeFile{nullptr, nullptr, 0};
    // The test list is removed and the code file set before detection, which then chooses the
    // programs from that file.
    rt_registry_set_modules(nullptr);
    rt_registry_set_code_files(table);
    rt_detect_version();
    const ModuleDescriptor* const* list = rt_module_list();
    int at = -1;
    for (int i = 0; list[i]; i++)
        if (list[i] == module) at = i;
    ASSERT_GE(at, 0) << module->name << " is not among the programs of the detected version";
    for (int i = 0; module->entries[i].func; i++) {
        const ModuleEntry& e = module->entries[i];
        SCOPED_TRACE(e.off);
        // An entry at 0120h with load offset 0100h is hashed from file byte 20h on. The entry's
        // bytes must lie inside the file.
        uint64_t from_file = rt_fnv1a(file.file.data() + (e.off - file.load_offset), e.code_len);
        uint64_t want = e.code_hash == RT_CODE_HASH_FROM_FILE ? from_file : e.code_hash;
        EXPECT_EQ(rt_entry_code_hash(at, module, i), want);
    }
}
