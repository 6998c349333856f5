/*
 * Runs small DOS programs through the loader and checks the memory, registers and block table it
 * leaves. A test builds a program image, registers a plain function as its twin and calls
 * run_image; the loader places the image in guest memory and enters the twin, which notes its
 * entry state in seen and ends through a DOS service. Registration has to come first, since an
 * image without a twin is loaded and freed but not run. Later tests work on the block table and
 * the saved state directly. Cases that end in a fatal error run in a child process.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/files.h"
#include "runtime/core/state_stream.h"
#include "tests/runtime/dos/dos_programs.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_dos.h"
#include "tests/support/kt_exepack.h"

namespace process_test {

namespace {

// What the twin entries saw. The twins are plain functions: a run that ends
// by longjmp leaves them without unwinding.
KtEntrySeen seen[16];
// Counts the filled rows of seen. SetUp clears it, so seen[0] is the first program entered in the
// current test and seen[1] the second.
int seen_count;
int nest_level, nest_limit;
// The paragraphs that twin_keep asks to keep. A test that wants another size than the 2 from SetUp
// sets it before the run.
uint16_t keep_dx;

// Entries past the sixteenth are dropped so that deep or repeated runs cannot write past the
// array.
void record(CpuState* cpu) {
    if (seen_count < 16) seen[seen_count++] = kt_seen_at_entry(cpu);
}

// AX 4C07h is DOS service 4Ch, exit, with the return code 7 in AL.
void twin_exit7(CpuState* cpu) {
    record(cpu);
    dos_call(cpu, 0x4C07);
}
void twin_exit0(CpuState* cpu) {
    record(cpu);
    dos_call(cpu, 0x4C00);
}
// Makes no exit call. The loader has to treat the plain return as the end of the program.
void twin_returns(CpuState* cpu) { record(cpu); }
// Service 31h stays resident with DX paragraphs and, here, return code 3. run_image reports such
// an end as 0303h: a 3 in the high byte for staying resident, the return code in the low byte.
void twin_keep(CpuState* cpu) {
    record(cpu);
    cpu->dx = keep_dx;
    dos_call(cpu, 0x3103);
}
// INT 27h takes a size in bytes in DX, not in paragraphs, and carries no return code.
void twin_int27(CpuState* cpu) {
    record(cpu);
    cpu->dx = 0x0105;
    dos_int(cpu, 0x27);
}
void twin_int20(CpuState* cpu) {
    record(cpu);
    dos_int(cpu, 0x20);
}
// Shrinks its block to 100h paragraphs, allocates 10h paragraphs above it,
// then asks to keep 800h paragraphs resident.
void twin_keep_too_much(CpuState* cpu) {
    // Trace: the block at 0873h is cut to 100h paragraphs, so the next allocation starts at 0973h.
    // The wish for 800h paragraphs then runs into that block.
    cpu->bx = 0x100;
    dos_call(cpu, 0x4A00);
    cpu->bx = 0x10;
    dos_call(cpu, 0x4800);
    cpu->dx = 0x800;
    dos_call(cpu, 0x3100);
}

// The caller of the nested-run test: distinctive registers, EXEC of
// CHILD.EXE, then the return code.
KtRegs before_exec, after_exec;
uint16_t code_after_exec;
uint64_t cycles_before_exec, cycles_after_exec;
void twin_parent(CpuState* cpu) {
    record(cpu);
    // A COM program owns the whole free stretch at its start, so without this the EXEC would find
    // no memory.
    cpu->bx = 0x100;
    dos_call(cpu, 0x4A00);  // leave room for the child
    cpu->si = 0x1111;
    cpu->di = 0x2222;
    cpu->bp = 0x3333;
    cpu->cx = 0x4444;
    // Set on purpose: CF clear after the EXEC then proves that the service cleared it.
    cpu->flags |= RT_CF;
    uint16_t sp = cpu->sp;
    dos_exec_setup(cpu, "C:\\BIN\\CHILD.EXE", " /x");
    // Taken after the setup and right before the interrupt, so that the comparison with after_exec
    // covers the EXEC alone.
    before_exec = kt_regs(*cpu);
    cycles_before_exec = cpu->cycles;
    dos_int(cpu, 0x21);
    after_exec = kt_regs(*cpu);
    cycles_after_exec = cpu->cycles;
    EXPECT_EQ(cpu->sp, sp);
    // Service 4Dh returns the child's code in AX. It has to follow the after_exec snapshot, since
    // it overwrites AX.
    dos_call(cpu, 0x4D00);
    code_after_exec = cpu->ax;
    dos_call(cpu, 0x4C00);
}
void twin_child(CpuState* cpu) {
    record(cpu);
    // Stands for time spent in the child. It must still be counted once the caller's registers are
    // restored.
    cpu->cycles += 1000;
    cpu->si = 0xDEAD;  // the caller must not see this
    dos_call(cpu, 0x4C05);
}

// EXECs itself until nest_limit levels run, each after shrinking its block.
void twin_nest(CpuState* cpu) {
    nest_level++;
    cpu->bx = 0x200;
    dos_call(cpu, 0x4A00);
    if (nest_level < nest_limit) dos_exec_from(cpu, "NEST.COM", "");
    // The counter is shared and has stopped rising when the innermost level exits. With nest_limit
    // 8, the eight levels therefore all exit with code 8, the outermost included.
    cpu->ax = (uint16_t)(0x4C00 | nest_level);
    dos_int(cpu, 0x21);
}

class Loader : public KtDosTest {
  protected:
    // The base fixture sets up the machine first; the counters of the twins are plain globals and
    // would otherwise carry over from the test before.
    void SetUp() override {
        KtDosTest::SetUp();
        seen_count = 0;
        nest_level = 0;
        keep_dx = 2;
    }
    uint16_t w(uint16_t seg, uint16_t off) { return kt_peek16(*cpu, kt_lin(seg, off)); }
    uint8_t b(uint16_t seg, uint16_t off) { return kt_peek8(*cpu, kt_lin(seg, off)); }
};

// The environment block of a program named `name`.
std::string env_text(const std::string& name) {
    // The explicit length is needed because the text holds zero bytes. It adds up as 9 for PATH,
    // 23 for COMSPEC, 1 for the empty string that ends the list, 2 for the count word 0001h and 9
    // for the folder: 44.
    std::string e("PATH=A:\\\0COMSPEC=A:\\COMMAND.COM\0\0\x01\0A:\\KESTO\\", 44);
    return e + name + std::string(1, '\0');
}

}  // namespace

TEST_F(Loader, ComProgramPspEnvironmentRegistersAndExit) {
    KtBytes com = kt_nasm(dos_com_source("exit7"));
    ASSERT_FALSE(com.empty());
    kt_twin_com("EXIT7.COM", com, twin_exit7);
    // Odd values for the caller's registers, so that the checks after the run can tell restored
    // registers from ones left by the program.
    cpu->ax = 0x9999;
    cpu->si = 0x8888;
    cpu->cs = 0x0042;
    cpu->cycles = 500;
    int32_t r = run_image(com, "EXIT7.COM", "hello world");
    EXPECT_EQ(r, 7);
    EXPECT_EQ(dos_last_code, 7);
    ASSERT_EQ(seen_count, 1);
    const CpuState& e = seen[0].cpu;
    // Environment at the arena start, the PSP right above it.
    uint16_t env = 0x0863, psp = 0x0873;
    // The environment takes 16 paragraphs, 0863h + 10h = 0873h, and a COM program starts with its
    // four segment registers on the PSP.
    EXPECT_EQ(e.cs, psp);
    EXPECT_EQ(e.ds, psp);
    EXPECT_EQ(e.es, psp);
    EXPECT_EQ(e.ss, psp);
    // Two zero words are pushed from the top of the 64 KB segment: 10000h - 4 = FFFCh.
    EXPECT_EQ(e.sp, 0xFFFC);
    EXPECT_EQ(e.flags, 0x0202);
    // The OR is zero only if each of the seven registers is zero.
    EXPECT_EQ(e.ax | e.bx | e.cx | e.dx | e.si | e.di | e.bp, 0);
    // A near return pops this zero and lands at PSP:0000, where the bytes CD 20 are INT 20h, the
    // program end.
    EXPECT_EQ(seen[0].stack[0], 0x0000);
    EXPECT_EQ(seen[0].stack[1], 0x0000);

    // PSP bytes: INT 20h, top, parent (itself for the first run), env, tail.
    uint8_t psp_bytes[256] = {0};
    psp_bytes[0] = 0xCD;
    psp_bytes[1] = 0x20;
    uint16_t top = (uint16_t)(0xA000);  // a COM gets the whole stretch
    psp_bytes[2] = (uint8_t)top, psp_bytes[3] = (uint8_t)(top >> 8);
    psp_bytes[0x16] = (uint8_t)psp, psp_bytes[0x17] = (uint8_t)(psp >> 8);
    psp_bytes[0x2C] = (uint8_t)env, psp_bytes[0x2D] = (uint8_t)(env >> 8);
    // The count leaves out the closing 0Dh, so it is 11 although 12 bytes are copied below.
    psp_bytes[0x80] = 11;
    memcpy(psp_bytes + 0x81, "hello world\r", 12);
    // Comparing the full 256 bytes also checks that the fields not set above are zero.
    EXPECT_EQ(0, memcmp(cpu->mem + psp * 16, psp_bytes, 256));
    std::string env_expect = env_text("EXIT7.COM");
    EXPECT_EQ(std::string((char*)cpu->mem + env * 16, env_expect.size()), env_expect);
    EXPECT_EQ(0, memcmp(cpu->mem + psp * 16 + 0x100, com.data(), com.size()));

    // After the exit: nothing left, the caller's registers back, time kept.
    EXPECT_EQ(dos_block_count, 0);
    EXPECT_EQ(rt_loaded_count, 0);
    EXPECT_EQ(dos_run_depth, 0);
    EXPECT_EQ(dos_psp, 0);
    EXPECT_EQ(cpu->ax, 0x9999);
    EXPECT_EQ(cpu->si, 0x8888);
    EXPECT_EQ(cpu->cs, 0x0042);
    EXPECT_EQ(cpu->cycles, 500u);  // the exit service charges nothing
}

TEST_F(Loader, MzProgramRelocationsEntryAndStack) {
    KtBytes exe = kt_nasm(dos_mz_source("reloc"));
    ASSERT_FALSE(exe.empty());
    KtMzFields h = kt_mz_fields(exe);
    kt_twin_mz("RELOC.EXE", exe, twin_exit0);
    ASSERT_EQ(run_image(exe, "RELOC.EXE", ""), 0);
    ASSERT_EQ(seen_count, 1);
    uint16_t psp = 0x0873, load = 0x0883;
    size_t length = exe.size() - (size_t)h.header_paragraphs * 16;
    // The image rounded up to paragraphs, 20h extra paragraphs and 16 for the PSP. An image of 192
    // bytes, for example, would give 12 + 32 + 16 = 60.
    uint16_t block = (uint16_t)(((length + 15) >> 4) + 0x20 + 16);
    EXPECT_EQ(w(psp, 0x02), psp + block);
    // A relocation adds the load segment to the word stored in the file: 0001h + 0883h = 0884h
    // here and 0002h + 0883h = 0885h below.
    EXPECT_EQ(w(load, 32), 0x0001 + load);       // fix1
    EXPECT_EQ(w(load + 3, 2), 0x0002 + load);    // fix2 in segment 3
    EXPECT_EQ(w(load + 3, 0), 0xAAAA);           // untouched
    const CpuState& e = seen[0].cpu;
    EXPECT_EQ(e.cs, load);
    EXPECT_EQ(e.ss, load + 4);
    // The header's SP less the two words that the loader pushes for the far return.
    EXPECT_EQ(e.sp, 0x0080 - 4);
    EXPECT_EQ(e.ds, psp);
    EXPECT_EQ(e.es, psp);
    EXPECT_EQ(seen[0].stack[0], 0x0000);  // far return to PSP:0000
    EXPECT_EQ(seen[0].stack[1], psp);
    EXPECT_EQ(dos_block_count, 0);
}

TEST_F(Loader, MzWithMaximumAllocationFFFFGetsTheWholeStretch) {
    KtBytes exe = kt_nasm(dos_mz_source("maxall", "0FFFFh"));
    kt_twin_mz("MAX.EXE", exe, twin_keep);
    keep_dx = 0x4000;
    ASSERT_EQ(run_image(exe, "MAX.EXE", ""), 0x303);
    // The PSP keeps the end of the block as it was at load, A000h, although the program then cut
    // its block to 4000h paragraphs.
    EXPECT_EQ(w(0x0873, 0x02), 0xA000);
}

TEST_F(Loader, KeepResidentKeepsAtLeastSixParagraphs) {
    KtBytes com = kt_nasm(dos_com_source("keep"));
    kt_twin_com("KEEP.COM", com, twin_keep);
    keep_dx = 2;
    EXPECT_EQ(run_image(com, "KEEP.COM", ""), 0x303);
    EXPECT_EQ(dos_last_code, 3);
    // One block for the environment and one for the program. Both belong to the PSP and both
    // outlive a resident end.
    ASSERT_EQ(dos_block_count, 2);
    int p = dos_find_block(0x0873), e = dos_find_block(0x0863);
    ASSERT_GE(p, 0);
    ASSERT_GE(e, 0);
    // The request for 2 paragraphs is raised to the minimum of 6.
    EXPECT_EQ(dos_blocks[p].paragraphs, 6);
    EXPECT_EQ(dos_blocks[p].owner, 0x0873);
    EXPECT_EQ(dos_blocks[e].paragraphs, 16);
    EXPECT_EQ(dos_blocks[e].owner, 0x0873);
    // The loaded-program row stays, cut to the kept size.
    ASSERT_EQ(rt_loaded_count, 1);
    EXPECT_EQ(rt_loaded_modules[0].base, 0x0873);
    EXPECT_EQ(rt_loaded_modules[0].paragraphs, 6);
    // The next program loads above the resident one.
    KtBytes next = kt_nasm(dos_com_source("next"));
    kt_twin_com("NEXT.COM", next, twin_exit7);
    EXPECT_EQ(run_image(next, "NEXT.COM", ""), 7);
    // The resident block ends at 0873h + 6 = 0879h. The new environment takes 16 paragraphs from
    // there, which puts the new PSP at 0889h.
    EXPECT_EQ(seen[1].cpu.cs, 0x0873 + 6 + 16);
    EXPECT_EQ(dos_block_count, 2);
    // Freeing the resident block (as a removal option does) drops its row.
    cpu->es = 0x0873;
    cpu->ax = 0x4900;
    dos_int(cpu, 0x21);
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(rt_loaded_count, 0);
}

TEST_F(Loader, KeepResidentIsClampedToTheRoomBelowTheNextBlock) {
    KtBytes com = kt_nasm(dos_com_source("clamp"));
    kt_twin_com("CLAMP.COM", com, twin_keep_too_much);
    EXPECT_EQ(run_image(com, "CLAMP.COM", ""), 0x300);
    int p = dos_find_block(0x0873);
    ASSERT_GE(p, 0);
    // Cut from 800h to the 100h paragraphs between 0873h and the block at 0973h. Keeping more
    // would make two blocks overlap.
    EXPECT_EQ(dos_blocks[p].paragraphs, 0x100);
    ASSERT_GE(dos_find_block(0x0973), 0);  // the block it allocated stays
    EXPECT_EQ(dos_block_count, 3);
}

TEST_F(Loader, Int27KeepsDxRoundedUpToParagraphsAndInt20Exits) {
    KtBytes com = kt_nasm(dos_com_source("int27"));
    kt_twin_com("TSR.COM", com, twin_int27);
    EXPECT_EQ(run_image(com, "TSR.COM", ""), 0x300);
    // DX 0105h is 261 bytes, which is 16 paragraphs and 5 bytes, so 17 (11h) are kept.
    EXPECT_EQ(dos_blocks[dos_find_block(0x0873)].paragraphs, 0x11);
    KtBytes com20 = kt_nasm(dos_com_source("int20"));
    kt_twin_com("END.COM", com20, twin_int20);
    EXPECT_EQ(run_image(com20, "END.COM", ""), 0);
    // These are the two blocks of TSR.COM, still resident; END.COM gave its own back.
    EXPECT_EQ(dos_block_count, 2);
}

TEST_F(Loader, ComInABlockBelow64KBKeepsItsStackInTheBlock) {
    KtBytes com = kt_nasm(dos_com_source("small"));
    kt_twin_com("SMALL.COM", com, twin_exit7);
    dos_mem_top = 0x0873 + 0x200;  // a block of 200h paragraphs after the environment
    // A marker at the place where a full 64 KB segment would get its second zero word. The last
    // check shows that the loader left it alone.
    kt_poke16(*cpu, kt_lin(0x0873, 0xFFFE), 0x5A5A);  // above the block
    EXPECT_EQ(run_image(com, "SMALL.COM", ""), 7);
    // The block holds 200h paragraphs, or 2000h bytes, and the two pushed words bring SP to 1FFCh.
    EXPECT_EQ(seen[0].cpu.sp, 0x2000 - 4);
    EXPECT_EQ(seen[0].stack[0], 0);
    EXPECT_EQ(seen[0].stack[1], 0);
    EXPECT_EQ(w(0x0873, 0xFFFE), 0x5A5A);
}

TEST_F(Loader, ProgramThatReturnsFromItsEntryEndsWithCodeZero) {
    KtBytes com = kt_nasm(dos_com_source("ret"));
    kt_twin_com("RET.COM", com, twin_returns);
    // A leftover code, so that the 0 expected below has to come from this run.
    dos_last_code = 9;
    // The child is there to capture the log. Its exit code carries the verdict of the three
    // conditions back to the test.
    KtChild c = kt_run_child([&] { exit(run_image(com, "RET.COM", "") == 0 && dos_last_code == 0 && dos_block_count == 0 ? 0 : 1); });
    EXPECT_EQ(c.exit_code, 0) << c.err;
    EXPECT_NE(c.err.find("[rt] RET.COM returned: program end\n"), std::string::npos) << c.err;
    // The block size is printed in hexadecimal: A000h - 0873h = 978Dh.
    EXPECT_NE(c.err.find("[rt] run RET.COM \"\": RET.COM at 0873 (PSP 0873, 978d paragraphs)\n"), std::string::npos) << c.err;
}

TEST_F(Loader, NestedRunGivesTheCallerItsRegistersAndTheReturnCode) {
    KtBytes parent = kt_nasm(dos_com_source("parent"));
    KtBytes child = kt_nasm(dos_mz_source("child"));
    kt_twin_com("PARENT.COM", parent, twin_parent);
    kt_twin_mz("CHILD.EXE", child, twin_child);
    // The EXEC asks for C:\BIN\CHILD.EXE and finds this file by its last name part, without regard
    // to case.
    put_game_file("child.exe", child);
    EXPECT_EQ(run_image(parent, "PARENT.COM", ""), 0);
    ASSERT_EQ(seen_count, 2);
    // The child: its parent is the caller's PSP; its tail as given.
    uint16_t child_psp = (uint16_t)(seen[1].cpu.ds);
    EXPECT_EQ(w(child_psp, 0x16), 0x0873);
    EXPECT_EQ(b(child_psp, 0x80), 3);
    EXPECT_EQ(std::string((char*)cpu->mem + child_psp * 16 + 0x81, 4), " /x\r");
    // The parent's block ends at 0973h after its shrink. The child's environment takes 16
    // paragraphs there, so its PSP is at 0983h.
    EXPECT_EQ(child_psp, 0x0873 + 0x100 + 16);
    // Back in the caller: every register its own except CF, now clear.
    KtRegs expect = before_exec;
    // Word 12 of the snapshot holds the flags.
    expect.w[12] &= (uint16_t)~RT_CF;
    EXPECT_EQ(kt_changed(expect, after_exec), "");
    EXPECT_EQ(after_exec.w[12] & RT_CF, 0);
    EXPECT_EQ(code_after_exec, 5);
    // Compared with >= because the service may add cycles of its own to the child's 1000.
    EXPECT_GE(cycles_after_exec, cycles_before_exec + 1000);
    EXPECT_EQ(dos_block_count, 0);
    EXPECT_EQ(rt_loaded_count, 0);
}

TEST_F(Loader, EightNestedRunsWorkAndTheNinthIsFatal) {
    KtBytes com = kt_nasm(dos_com_source("nest"));
    kt_twin_com("NEST.COM", com, twin_nest);
    put_game_file("NEST.COM", com);
    nest_limit = 8;
    EXPECT_EQ(run_image(com, "NEST.COM", ""), 8);  // the outermost exits with its level
    EXPECT_EQ(nest_level, 8);
    EXPECT_EQ(dos_run_depth, 0);
    EXPECT_EQ(dos_block_count, 0);
    EXPECT_EQ(rt_call_depth, 0);

    nest_level = 0;
    // High enough that the twin keeps nesting until the loader stops it. A level takes 210h
    // paragraphs, its environment included, so eight take 1080h and memory is not what runs out.
    nest_limit = 100;
    KtChild c = kt_run_child([&] { run_image(com, "NEST.COM", ""); });
    EXPECT_EQ(c.exit_code, 3);
    EXPECT_NE(c.err.find("rt fatal: programs nested too deep\n"), std::string::npos) << c.err;
}

TEST_F(Loader, ImageWithoutTranslationIsNotRunAndFreesItsBlocks) {
    KtBytes com = kt_nasm(dos_com_source("nobody"));
    // -2 stands for a program that was loaded but has no twin, while -1 below stands for a file
    // that was not found.
    EXPECT_EQ(run_image(com, "NOBODY.COM", ""), -2);
    EXPECT_EQ(dos_block_count, 0);
    EXPECT_EQ(dos_run_depth, 0);
    EXPECT_EQ(dos_run_file(cpu, "MISSING.COM", ""), -1);
}

TEST_F(Loader, RunFileReadsTheGameFolderAndReducesTheName) {
    KtBytes com = kt_nasm(dos_com_source("file"));
    kt_twin_com("FILE.COM", com, twin_exit7);
    put_game_file("file.com", com);
    EXPECT_EQ(dos_run_file(cpu, "A:\\GAME\\FILE.COM", "t"), 7);
    std::string env_expect = env_text("FILE.COM");
    EXPECT_EQ(std::string((char*)cpu->mem + 0x0863 * 16, env_expect.size()), env_expect);
}

TEST_F(Loader, RunStreamReadsAHostFile) {
    KtBytes com = kt_nasm(dos_com_source("stream"));
    kt_twin_com("STREAM.COM", com, twin_exit7);
    std::string path = kt_new_dir("stream") + "/STREAM.COM";
    kt_write_file(path, com);
    EXPECT_EQ(dos_run_stream(cpu, fopen(path.c_str(), "rb"), "STREAM.COM", ""), 7);
    EXPECT_EQ(dos_run_stream(cpu, nullptr, "STREAM.COM", ""), -1);
}

TEST_F(Loader, EdgeCasesOfImagesTailsAndNames) {
    // A 27-byte file that begins with "MZ" is loaded as a COM program.
    KtBytes mz27(27, 0x90);
    // An MZ header takes 28 bytes, so this file is one byte short of it. The SP of FFFCh below is
    // that of a COM program.
    mz27[0] = 'M', mz27[1] = 'Z';
    kt_twin_com("MZ27.COM", mz27, twin_exit7);
    EXPECT_EQ(run_image(mz27, "MZ27.COM", ""), 7);
    EXPECT_EQ(seen[0].cpu.sp, 0xFFFC);

    // A COM image longer than 65280 bytes is cut to 65280 bytes.
    KtBytes big = kt_pattern(70000, 7);
    for (size_t i = 65280; i < big.size(); i++) big[i] |= 1;  // nonzero beyond the cut
    // 65280 is FF00h, the 64 KB segment less the 100h bytes of the PSP.
    kt_twin_com("BIG.COM", big, twin_exit7);
    EXPECT_EQ(run_image(big, "BIG.COM", ""), 7);
    uint32_t at = 0x0873 * 16 + 0x100;
    // The image fills the segment; the stack words at FFFCh-FFFFh overlay its end.
    EXPECT_EQ(0, memcmp(cpu->mem + at, big.data(), 65280 - 4));
    EXPECT_EQ(kt_peek16(*cpu, at + 65280 - 4), 0);
    EXPECT_EQ(kt_peek16(*cpu, at + 65280 - 2), 0);
    // The pattern was made nonzero from here on, so a zero shows that the copy stopped at the cut.
    EXPECT_EQ(cpu->mem[at + 65280], 0);

    // A tail of 127 or more characters keeps 126, then 0Dh.
    std::string tail(130, 'T');
    // Marks index 125, the last character that may be kept. It lands at 81h + 125 = FEh, and the
    // 0Dh fills FFh, the last byte of the PSP.
    tail[125] = 'E';
    KtBytes com = kt_nasm(dos_com_source("tail"));
    kt_twin_com("TAIL.COM", com, twin_exit7);
    // A long name is cut so that the environment text stays within 160 bytes;
    // the rest of the block keeps what memory held.
    memset(cpu->mem + 0x0863 * 16, 0xAA, 256);
    std::string name(200, 'N');
    EXPECT_EQ(run_image(com, name.c_str(), tail.c_str()), 7);
    EXPECT_EQ(b(0x0873, 0x80), 126);
    EXPECT_EQ(b(0x0873, 0x81 + 125), 'E');
    EXPECT_EQ(b(0x0873, 0xFF), 0x0D);
    std::string env((char*)cpu->mem + 0x0863 * 16, 256);
    // The fixed part takes 44 bytes and the final zero 1, which leaves 115 of the 200 name
    // characters: 44 + 115 + 1 = 160.
    EXPECT_EQ(env.substr(0, 160), env_text(name.substr(0, 115)));
    EXPECT_EQ((uint8_t)env[160], 0xAA);
}

TEST_F(Loader, PackedProgramIsUnpackedBeforeLoading) {
    // Body: code and signature bytes, a run of zeros, a segment word at 40h
    // that the packed relocation table names.
    KtBytes body(0x400, 0);
    const char* sig = "KESTO EXEPACK BODY 0123456789ABC";
    memcpy(body.data(), sig, 32);
    body[0x40] = 0x07;
    body[0x41] = 0x00;
    KtExepack o;
    o.real_cs = 0;
    o.real_ip = 0x0010;
    o.real_ss = 0x30;
    o.real_sp = 0x0100;
    o.max_alloc = 0x40;
    o.relocations = {{0x40, 0}};
    KtBytes packed = kt_exepack(body, o);
    ASSERT_FALSE(packed.empty());
    // The twin is registered against the bytes of the unpacked body, not those of the packed file
    // that is run.
    kt_twin("PACKED.EXE", 0, body.data(), 0, 0x0010, twin_exit0);
    KtChild c = kt_run_child([&] {
        int32_t r = run_image(packed, "PACKED.EXE", "");
        // The header values count from the load segment 0883h: SS becomes 08B3h, SP is 0100h less
        // the two pushed words, and the word at 40h becomes 0007h + 0883h = 088Ah.
        bool ok = r == 0 && seen_count == 1 && seen[0].cpu.cs == 0x0883 && seen[0].cpu.ss == 0x0883 + 0x30 &&
                  seen[0].cpu.sp == 0x00FC && w(0x0883, 0x40) == 0x0007 + 0x0883 &&
                  0 == memcmp(cpu->mem + 0x0883 * 16, sig, 32);
        exit(ok ? 0 : 1);
    });
    EXPECT_EQ(c.exit_code, 0) << c.err;
    EXPECT_NE(c.err.find("[rt] PACKED.EXE: EXEPACK unpacked (" + std::to_string(packed.size()) + " -> " +
                         std::to_string(32 + 0x400) + " bytes)\n"),
              std::string::npos)
        << c.err;
}

TEST_F(Loader, BadProgramFilesAreClearFatalErrors) {
    KtBytes exe = kt_nasm(dos_mz_source("bad"));
    KtMzFields h = kt_mz_fields(exe);
    // Takes the file by value and returns the changed copy, so a case starts from the intact
    // program and calls can be nested to change several words.
    auto patch16 = [&](KtBytes f, size_t at, uint16_t v) {
        f[at] = (uint8_t)v;
        f[at + 1] = (uint8_t)(v >> 8);
        return f;
    };
    // An entry is four bytes, offset then segment. Entry 0 has its segment at +2 and entry 1 at
    // +6.
    size_t reloc0 = h.relocation_table;
    KtBytes packed = kt_exepack(KtBytes(0x100, 0), KtExepack());
    // EXEPACK commands run from B0h to B3h, so B4h is no command.
    packed[kt_exepack_header_at(packed) - 1] = 0xB4;  // the last command byte
    struct Case {
        const char* what;
        KtBytes image;
        const char* fatal;
    };
    // Header words changed here: 04h pages of 512 bytes, 06h relocation count, 08h header
    // paragraphs, 0Ah and 0Ch minimum and maximum allocation, 0Eh SS, 10h SP. With 40 pages the
    // size is 39 * 512 + 240 - 48 = 20160 bytes, far more than the file holds. Segments wrap at 16
    // bits: FFF0h + 0883h = 0873h.
    const Case cases[] = {
        {"negative image length", patch16(exe, 4, 0), "rt fatal: BAD.EXE: bad MZ header (image of -"},
        {"image beyond the file", patch16(exe, 4, 40), "rt fatal: BAD.EXE: bad MZ header (image of 20160 bytes after a 48-byte header in a 240-byte file)"},
        {"header beyond the file", patch16(patch16(exe, 8, 0x400), 4, 0x400), "rt fatal: BAD.EXE: bad MZ header"},
        {"relocation table past the end", patch16(exe, 6, 500),
         "rt fatal: BAD.EXE: relocation table (500 entries at 28) runs past the end of the file"},
        {"relocation outside the block", patch16(exe, reloc0 + 6, 0x5000),
         "rt fatal: BAD.EXE: relocation 1 (5000:0002) lies outside the program's block"},
        {"relocation whose segment wraps to low memory", patch16(patch16(exe, reloc0 + 2, 0xF77D), reloc0, 0xFFFF),
         "rt fatal: BAD.EXE: relocation 0 (f77d:ffff) lies outside the program's block"},
        {"corrupt EXEPACK data", packed, "rt fatal: BAD.EXE: EXEPACK data is corrupt\n"},
        // Load segment 0883h: stack segment F77Dh wraps to 0000h.
        {"stack in the vector table", patch16(patch16(exe, 0x0E, 0xF77D), 0x10, 0x0084),
         "rt fatal: BAD.EXE: initial stack 0000:0084 lies outside the program's block (0873-"},
        {"stack above the block", patch16(exe, 0x0E, 0x5000),
         "rt fatal: BAD.EXE: initial stack 5883:0080 lies outside the program's block (0873-"},
        {"stack at the block's first byte", patch16(patch16(exe, 0x0E, 0xFFF0), 0x10, 0x0000 + 2),
         "rt fatal: BAD.EXE: initial stack 0873:0002 lies outside the program's block (0873-"},
        {"SP 0 in a block smaller than 64 KB", patch16(exe, 0x10, 0),
         "rt fatal: BAD.EXE: initial stack 0887:0000 lies outside the program's block (0873-"},
        // SP 2: the loader's second push wraps SP to FFFEh, 64 KB above the
        // stack segment and far past this small block's end.
        {"SP 2, whose pushes wrap round the segment", patch16(exe, 0x10, 2),
         "rt fatal: BAD.EXE: initial stack 0887:0002 lies outside the program's block (0873-"},
        {"SP 2 with its minimum allocation above its maximum", patch16(patch16(patch16(exe, 0x10, 2), 0x0A, 0xFF00), 0x0C, 0x08FF),
         "rt fatal: BAD.EXE: initial stack 0887:0002 lies outside the program's block (0873-"},
    };
    for (const Case& c : cases) {
        KtChild r = kt_run_child([&] { run_image(c.image, "BAD.EXE", ""); });
        EXPECT_EQ(r.exit_code, 3) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.fatal), std::string::npos) << c.what << "\n" << r.err;
    }
}

TEST_F(Loader, StackAtTheVeryTopOfTheBlockIsAccepted) {
    // Maximum allocation FFFFh: the block reaches A000h. SS 9000h with SP 0
    // is a whole 64 KB stack that ends at the block's end; one paragraph
    // higher it would end past it.
    KtBytes exe = kt_nasm(dos_mz_source("top", "0FFFFh"));
    // Takes the absolute stack segment wanted after loading and stores it relative to the load
    // segment 0883h, as the header does: 9000h becomes 877Dh.
    auto with_stack = [&](uint16_t ss, uint16_t sp) {
        KtBytes f = exe;
        uint16_t rel = (uint16_t)(ss - 0x0883);
        f[0x0E] = (uint8_t)rel;
        f[0x0F] = (uint8_t)(rel >> 8);
        f[0x10] = (uint8_t)sp;
        f[0x11] = (uint8_t)(sp >> 8);
        return f;
    };
    EXPECT_EQ(run_image(with_stack(0x9000, 0x0000), "TOP.EXE", ""), -2);  // loaded, no translation
    // 9FFF0h + 10h is exactly A0000h, so the small stack also ends where the block does.
    EXPECT_EQ(run_image(with_stack(0x9FFF, 0x0010), "TOP.EXE", ""), -2);
    // SP 2: the pushes land at 9000:0000 and, wrapped, at 9000:FFFE.
    EXPECT_EQ(run_image(with_stack(0x9000, 0x0002), "TOP.EXE", ""), -2);
    // SP 0 means a stack of 64 KB: 90010h + 10000h = A0010h, 16 bytes past the block.
    KtChild r = kt_run_child([&] { run_image(with_stack(0x9001, 0x0000), "TOP.EXE", ""); });
    EXPECT_EQ(r.exit_code, 3) << r.err;
    EXPECT_NE(r.err.find("rt fatal: TOP.EXE: initial stack 9001:0000 lies outside the program's block (0873-a000)"),
              std::string::npos)
        << r.err;
    // The second push wraps to 9001:FFFE, linear A000Eh, also past the end at A0000h.
    r = kt_run_child([&] { run_image(with_stack(0x9001, 0x0002), "TOP.EXE", ""); });
    EXPECT_EQ(r.exit_code, 3) << r.err;
    EXPECT_NE(r.err.find("rt fatal: TOP.EXE: initial stack 9001:0002 lies outside the program's block (0873-a000)"),
              std::string::npos)
        << r.err;
}

TEST_F(Loader, ProgramsThatDoNotFitAreFatal) {
    KtBytes com = kt_nasm(dos_com_source("fit", 8000));
    kt_twin_com("FIT.COM", com, twin_exit7);
    // The environment takes its 16 paragraphs first, so 0100h are left for a program that needs
    // 0206h.
    dos_mem_top = 0x0863 + 16 + 0x100;  // room for the environment and 4 KB
    KtChild r = kt_run_child([&] { run_image(com, "FIT.COM", ""); });
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("rt fatal: FIT.COM: not enough memory for the program (0206 paragraphs needed, 0100 free)"),
              std::string::npos)
        << r.err;
    // Not even the environment fits in 8 paragraphs, so the error comes from that allocation and
    // names its 0010h.
    dos_mem_top = 0x0863 + 8;
    r = kt_run_child([&] { run_image(com, "FIT.COM", ""); });
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("rt fatal: no memory for 0010 paragraphs"), std::string::npos) << r.err;
}

TEST_F(Loader, FileOverTheSizeLimitIsFatal) {
    // One byte over the limit of 80000h = 524288 bytes.
    put_game_file("HUGE.COM", KtBytes(0x80001, 0x90));
    KtChild r = kt_run_child([&] { dos_run_file(cpu, "HUGE.COM", ""); });
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("rt fatal: HUGE.COM: program file is larger than 524288 bytes"), std::string::npos) << r.err;
    // Exactly the limit is read whole (and, without translation, not run).
    put_game_file("EDGE.COM", KtBytes(0x80000, 0x90));
    EXPECT_EQ(dos_run_file(cpu, "EDGE.COM", ""), -2);
}

TEST_F(Loader, EndOutsideOfARunIsFatal) {
    KtChild r = kt_run_child([&] { dos_end_program(0, -1); });
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("rt fatal: program end outside of a program run"), std::string::npos) << r.err;
}

// ---------------------------------------------------------------------------
// Block table.

class Arena : public KtDosTest {
  protected:
    // Fills the table directly, without the checks of an allocation, so a test can set rows in a
    // chosen order. The last two values mark a row as in use and owned by 1234h.
    void rows(std::initializer_list<std::pair<uint16_t, uint16_t>> list) {
        dos_block_count = 0;
        for (auto& r : list) dos_blocks[dos_block_count++] = DosMemBlock{r.first, r.second, 1, 0x1234};
    }
};

TEST_F(Arena, LargestFreeStretch) {
    struct Case {
        const char* what;
        std::vector<std::pair<uint16_t, uint16_t>> rows;
        uint16_t seg, size;
    };
    // The arena runs from 1000h to 2000h. With the rows out of order, 1200h-1400h and 1500h-1800h
    // are free, and the second is larger with 300h. With the overlapping rows, 1600h-1800h gives
    // 200h and 1810h-2000h gives 7F0h. The row past the top ends at 113FFh, more than 16 bits
    // hold, and must not wrap.
    const Case cases[] = {
        {"empty arena", {}, 0x1000, 0x1000},
        {"equal stretches: the lowest", {{0x1100, 0x100}, {0x1300, 0x100}, {0x1500, 0xB00}}, 0x1000, 0x100},
        {"rows out of address order", {{0x1800, 0x800}, {0x1000, 0x200}, {0x1400, 0x100}}, 0x1500, 0x300},
        {"zero-size row splits nothing it starts", {{0x1000, 0}, {0x1200, 0xE00}}, 0x1000, 0x200},
        {"row reaching past the top", {{0x1400, 0xFFFF}}, 0x1000, 0x400},
        {"row covering all", {{0x0F00, 0x2000}}, 0, 0},
        {"overlapping rows", {{0x1000, 0x400}, {0x1200, 0x400}, {0x1800, 0x10}}, 0x1810, 0x7F0},
    };
    for (const Case& c : cases) {
        dos_reset_memory(cpu, 0x1000);
        dos_mem_top = 0x2000;
        dos_block_count = 0;
        for (auto& r : c.rows) dos_blocks[dos_block_count++] = DosMemBlock{r.first, r.second, 1, 0x1234};
        // A value no case expects, so the size has to be written even when nothing is free.
        uint16_t size = 0xEEEE;
        EXPECT_EQ(dos_largest_free(&size), c.seg) << c.what;
        EXPECT_EQ(size, c.size) << c.what;
    }
}

TEST_F(Arena, AllocLargestAndItsFailures) {
    dos_reset_memory(cpu, 0x1000);
    dos_mem_top = 0x2000;
    // Leaves 1000h-1800h and 1900h-2000h free. The first is larger, and the block is taken from
    // its low end.
    rows({{0x1800, 0x100}});
    EXPECT_EQ(dos_alloc_largest(0x10, 0x0042), 0x1000);
    EXPECT_EQ(dos_blocks[1].segment, 0x1000);
    EXPECT_EQ(dos_blocks[1].paragraphs, 0x10);
    EXPECT_EQ(dos_blocks[1].owner, 0x0042);
    EXPECT_EQ(dos_blocks[1].in_use, 1);
    // After the first allocation 1010h-1800h is the largest stretch, 7F0h paragraphs, which is 10h
    // short.
    KtChild r = kt_run_child([&] { dos_alloc_largest(0x800, 0); });
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("rt fatal: no memory for 0800 paragraphs"), std::string::npos);
    // Now the table is full. Memory below 1100h is still free, but a new block has no row, which
    // gives the same error.
    dos_block_count = DOS_MAX_BLOCKS;
    for (int i = 0; i < DOS_MAX_BLOCKS; i++) dos_blocks[i] = DosMemBlock{(uint16_t)(0x1100 + i), 1, 1, 0};
    r = kt_run_child([&] { dos_alloc_largest(1, 0); });
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("rt fatal: no memory for 0001 paragraphs"), std::string::npos);
}

TEST_F(Arena, LowerTheTop) {
    EXPECT_EQ(dos_lower_mem_top(0x400), 0x9C00);
    // The calls add up, and the result is the new top: A000h - 400h - 800h = 9400h.
    EXPECT_EQ(dos_lower_mem_top(0x800), 0x9400);
    KtChild r = kt_run_child([&] { dos_lower_mem_top(0xF000); });
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("rt fatal: cannot take f000 paragraphs from the top of DOS memory"), std::string::npos) << r.err;
}

TEST_F(Arena, SaveStateRoundTripAndRunId) {
    rows({{0x0900, 0x10}, {0x0A00, 0x20}});
    dos_last_code = 0x42;
    dos_exec_count = 3;
    dos_mem_top = 0x9C00;
    StateStream out;
    memset(&out, 0, sizeof out);
    dos_save_state(&out);
    // The full table is written whatever the count: 64 rows of 12 bytes are 768. The row count
    // follows at offset 768.
    ASSERT_EQ(out.length, 768u + 4 + 2 + 1 + 4 + 2);
    EXPECT_EQ(out.data[12], 0x00);  // row 1 segment 0A00h at offset 12
    EXPECT_EQ(out.data[13], 0x0A);
    EXPECT_EQ(out.data[768], 2);    // the count
    // Overwrites the live values, so that the ones checked after the load must come from the
    // stream.
    dos_reset_memory(cpu, 0x0700);
    dos_last_code = 0;
    dos_exec_count = 0;
    dos_mem_top = 0xA000;
    StateStream in = kt_state_reader(out);
    EXPECT_EQ(dos_save_state(&in), 1);
    EXPECT_EQ(in.position, in.length);
    EXPECT_EQ(in.error, 0u);
    EXPECT_EQ(dos_block_count, 2);
    EXPECT_EQ(dos_blocks[1].segment, 0x0A00);
    EXPECT_EQ(dos_blocks[1].owner, 0x1234);
    EXPECT_EQ(dos_arena_start, 0x0863);
    EXPECT_EQ(dos_last_code, 0x42);
    EXPECT_EQ(dos_exec_count, 3);
    EXPECT_EQ(dos_mem_top, 0x9C00);
    // A count out of range in a loaded state empties the table.
    out.data[768] = 65;
    // The reader works on the same buffer as out, so it sees the changed count after going back to
    // the start.
    in.position = 0;
    EXPECT_EQ(dos_save_state(&in), 0);
    EXPECT_EQ(dos_block_count, 0);
    // Only now, since the reader used this buffer as well.
    free(out.data);

    dos_run_depth = 2;
    dos_psp = 0x1234;
    // The run depth is in the high word and the PSP in the low word.
    EXPECT_EQ(dos_run_id(), 0x00021234u);
    // Back to zero, so that no run seems to be in progress after this test.
    dos_run_depth = 0;
}

namespace {

// Opens DATA.BIN (name at PSP:0200h) and leaves the handle open, then exits
// or stays resident.
void open_data(CpuState* cpu) {
    static const char name[] = "DATA.BIN";
    // sizeof counts the closing zero, which the open service needs to find the end of the name.
    for (uint16_t i = 0; i < sizeof name; i++) rt_write8(cpu, cpu->ds, (uint16_t)(0x200 + i), (uint8_t)name[i]);
    cpu->dx = 0x200;
    dos_call(cpu, 0x3D00);
}
void twin_open_and_exit(CpuState* cpu) {
    open_data(cpu);
    dos_call(cpu, 0x4C00);
}
void twin_open_and_keep(CpuState* cpu) {
    open_data(cpu);
    // 10h paragraphs are 256 bytes, the size of the PSP.
    cpu->dx = 0x10;
    dos_call(cpu, 0x3100);
}

TEST_F(Loader, FilesAProgramLeftOpenAreClosedAtItsEndButNotWhenItStaysResident) {
    put_game_file("DATA.BIN", KtBytes(100, 0x55));
    KtBytes com = kt_nasm(dos_com_source("leak"));
    kt_twin_com("LEAK.COM", com, twin_open_and_exit);
    EXPECT_EQ(run_image(com, "LEAK.COM", ""), 0);
    EXPECT_EQ(dos_open_file_count(), 0);

    KtBytes tsr = kt_nasm(dos_com_source("leaktsr"));
    kt_twin_com("LEAKTSR.COM", tsr, twin_open_and_keep);
    EXPECT_EQ(run_image(tsr, "LEAKTSR.COM", ""), 0x300);
    // The resident program may still use its handle, so the end of the run has to leave it open.
    EXPECT_EQ(dos_open_file_count(), 1);
}

}  // namespace

}  // namespace process_test
