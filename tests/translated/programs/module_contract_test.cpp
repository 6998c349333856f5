// The contract of every program's record, for each program of the list:
// the code length and hash of each row, the segment of each row of a
// one-segment program, and every row's function found by the dispatcher at
// its offset in a twin of the record, by the signature of the image under
// it, at any segment. The rows themselves, their lengths and stated hashes
// are each program's own test's, written out there.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "runtime/core/dispatch.h"
#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "tests/support/kt_program.h"
#include "translated/programs/programs.h"

namespace module_contract_test {

namespace {

// The EXE files' records are of several segments; a far call finds them
// through the loader's table of what it loaded (the main program's own
// test), not by a signature at the call's segment.
bool one_segment(const ModuleDescriptor* m) {
    std::string file = rt_module_file_name(m);
    return file != "JO.EXE" && file != "VORNLOGO.EXE";
}

TEST(ModuleContract, EveryRowsCodeLengthHashAndSegment) {
    for (int i = 0; rt_all_modules[i]; i++) {
        const ModuleDescriptor* m = rt_all_modules[i];
        SCOPED_TRACE(m->name);
        for (const ModuleEntry* e = m->entries; e->func; e++) {
            SCOPED_TRACE(testing::Message() << std::hex << e->seg << ":" << e->off);
            if (e->code_len == RT_CODE_LEN_FROM_FILE) {
                // Measured in the verified file: the hash must come from it too.
                EXPECT_EQ(e->code_hash, RT_CODE_HASH_FROM_FILE);
            } else {
                EXPECT_GE(e->code_len, 1u);
                EXPECT_LE(e->code_len, 8u);
            }
            if (one_segment(m)) {
                EXPECT_EQ(e->seg, 0u);
            }
        }
    }
}

struct ModuleContractResolve : KtProgramTest {};

// Each one-segment record's twin over an image whose first 32 bytes are its
// own, at its load offset in a segment at the top of lower memory and at
// 3456h: the function of every row at its offset, the twin as the program,
// the segment as its base.
TEST_F(ModuleContractResolve, EveryRowIsFoundByItsTwinsSignatureAtAnySegment) {
    const uint16_t segs[2] = {dos_lower_mem_top(0x0800), 0x3456};
    int checked = 0;
    for (int i = 0; rt_all_modules[i]; i++) {
        const ModuleDescriptor* real = rt_all_modules[i];
        if (!one_segment(real)) continue;
        SCOPED_TRACE(real->name);
        checked++;
        kt_program_clear();
        KtImage image;
        image.load_offset = real->load_offset;
        for (int k = 0; k < 32; k++) image.file.push_back((uint8_t)(0x11 * i + 7 * k + 1));
        const ModuleDescriptor* twin = kt_program_twin(real, image);
        ASSERT_NE(twin, nullptr);
        for (uint16_t s : segs) {
            SCOPED_TRACE(s);
            kt_poke_bytes(*cpu, kt_lin(s, real->load_offset), image.file);
            for (const ModuleEntry* e = real->entries; e->func; e++) {
                const ModuleDescriptor* m = nullptr;
                uint16_t base = 0;
                EXPECT_EQ(rt_resolve(cpu, s, e->off, &m, &base), e->func) << std::hex << e->off;
                EXPECT_EQ(m, twin) << std::hex << e->off;
                EXPECT_EQ(base, s);
            }
        }
    }
    kt_program_clear();
    EXPECT_EQ(checked, 48);  // all but VORNLOGO.EXE and the two builds' JO.EXE
}

}  // namespace

}  // namespace module_contract_test
