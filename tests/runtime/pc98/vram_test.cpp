// The memory window: routing of byte and word accesses to the planes of the
// access page or to memory, the page ports and the progress counter.
#include <memory>

#include "runtime/core/insn.h"
#include "tests/runtime/pc98/video_test.h"

namespace vram_test {

namespace {

using Vram = VideoTest;

TEST_F(Vram, WindowAddressesReachTheirPlaneOrMemory) {
    struct Case {
        uint32_t linear;
        int plane;  // -1: memory
        uint32_t offset;
    } cases[] = {
        {0xA8000, 0, 0x0000}, {0xAFFFF, 0, 0x7FFF}, {0xB0000, 1, 0x0000}, {0xB7FFF, 1, 0x7FFF},
        {0xB8000, 2, 0x0000}, {0xBFFFF, 2, 0x7FFF}, {0xE0000, 3, 0x0000}, {0xE7FFF, 3, 0x7FFF},
        {0xC0000, -1, 0},     {0xDFFFF, -1, 0},     {0xE8000, -1, 0},     {0xA7FFF, -1, 0},
    };
    for (const Case& c : cases) {
        m.reset();
        kv_reset_video(m);
        video_vram_write8(&cpu, c.linear, 0x5A);
        EXPECT_EQ(rt_progress_counter, 1u);
        if (c.plane < 0) {
            EXPECT_EQ(kt_peek8(cpu, c.linear), 0x5A) << std::hex << c.linear;
        } else {
            EXPECT_EQ(kv_plane(0, c.plane, c.offset), 0x5A) << std::hex << c.linear;
            EXPECT_EQ(kt_peek8(cpu, c.linear), 0) << std::hex << c.linear;
            int set = 0;
            for (int i = 0; i < VIDEO_VRAM_BYTES; i++) set += video_vram.vram_bytes[i] != 0;
            EXPECT_EQ(set, 1) << std::hex << c.linear;
        }
        EXPECT_EQ(video_vram_read8(&cpu, c.linear), 0x5A);
        EXPECT_EQ(rt_progress_counter, 2u);
    }
}

TEST_F(Vram, AccessPageChoosesThePageTheWindowReaches) {
    kv_out(0xA6, 0x01);
    video_vram_write8(&cpu, 0xB0010, 0x11);
    EXPECT_EQ(kv_plane(1, 1, 0x10), 0x11);
    EXPECT_EQ(kv_plane(0, 1, 0x10), 0x00);
    kv_out(0xA6, 0xFE);  // bit 0 only
    EXPECT_EQ(video_vram.access_page, 0);
    EXPECT_EQ(video_vram_read8(&cpu, 0xB0010), 0x00);
    kv_out(0xA4, 0x03);
    EXPECT_EQ(video_vram.display_page, 1);
    EXPECT_EQ(video_vram.access_page, 0);
}

TEST_F(Vram, WordAtOddOffsetIsTwoByteReads) {
    kv_plane(0, 1, 0x0001) = 0x34;
    kv_plane(0, 1, 0x0002) = 0x12;
    EXPECT_EQ(video_vram_read16(&cpu, 0xB0001), 0x1234);
    EXPECT_EQ(rt_progress_counter, 3u);
}

TEST_F(Vram, WordAtEvenOffsetCountsAsTwoByteAccesses) {
    video_vram_write16(&cpu, 0xE0100, 0xBEEF);
    EXPECT_EQ(rt_progress_counter, 3u);
    EXPECT_EQ(kv_plane(0, 3, 0x100), 0xEF);
    EXPECT_EQ(kv_plane(0, 3, 0x101), 0xBE);
    EXPECT_EQ(video_vram_read16(&cpu, 0xE0100), 0xBEEF);
    EXPECT_EQ(rt_progress_counter, 6u);
}

TEST_F(Vram, WordAcrossPlaneEndsSplitsBetweenPlanesAndMemory) {
    video_vram_write16(&cpu, 0xAFFFF, 0x2211);
    EXPECT_EQ(kv_plane(0, 0, 0x7FFF), 0x11);
    EXPECT_EQ(kv_plane(0, 1, 0x0000), 0x22);
    EXPECT_EQ(rt_progress_counter, 3u);
    // The last byte of plane 2 and the first byte of memory above it.
    video_vram_write16(&cpu, 0xBFFFF, 0x4433);
    EXPECT_EQ(kv_plane(0, 2, 0x7FFF), 0x33);
    EXPECT_EQ(kt_peek8(cpu, 0xC0000), 0x44);
    EXPECT_EQ(video_vram_read16(&cpu, 0xBFFFF), 0x4433);
}

TEST_F(Vram, AccessOutsideTheWindowsUsesMemory) {
    video_vram_write16(&cpu, 0xC0000, 0x7788);
    EXPECT_EQ(kt_peek16(cpu, 0xC0000), 0x7788);
    EXPECT_EQ(video_vram_read16(&cpu, 0xC0000), 0x7788);
    for (int i = 0; i < VIDEO_VRAM_BYTES; i++) ASSERT_EQ(video_vram.vram_bytes[i], 0);
}

TEST_F(Vram, TranslatedCodeAccessesReachThePlanes) {
    rt_write16(&cpu, 0xA800, 0x0050, 0x1234);
    rt_write8(&cpu, 0xE000, 0x0007, 0x99);
    EXPECT_EQ(kv_plane(0, 0, 0x50), 0x34);
    EXPECT_EQ(kv_plane(0, 0, 0x51), 0x12);
    EXPECT_EQ(kv_plane(0, 3, 0x07), 0x99);
    EXPECT_EQ(rt_read16(&cpu, 0xA800, 0x0050), 0x1234);
}

TEST_F(Vram, PagePortsCannotBeRead) {
    uint8_t v = 0;
    for (uint16_t port : {0x7C, 0x7E, 0xA4, 0xA6}) EXPECT_EQ(video_port_in(port, &v), 0) << port;
}

// MOVSB and MOVSW with a side in the window against the memory rule's read
// and then its write, element by element: the same planes, memory, EGC and
// GRCG state, progress count and registers after runs of moves. The places
// are the plane windows' insides and ends, the segment end, the gap between
// the planes and the bytes on either side of the window; the machine is
// plain, the GRCG in both its modes or the EGC, mostly in the copy mode of
// the block draws.
struct MovsPlace {
    uint16_t seg, off;
};
MovsPlace movs_place(KvRandom& r) {
    static const uint16_t planes[4] = {0xA800, 0xB000, 0xB800, 0xE000};
    static const MovsPlace edges[] = {
        {0xA800, 0x7FFF}, {0xA800, 0x7FFE}, {0xA800, 0x0000}, {0xB800, 0x7FFF}, {0xE000, 0x7FFF},
        {0xE000, 0x7FFE}, {0xA800, 0xFFFF}, {0xB000, 0xFFFF}, {0xA7F0, 0x00FF}, {0xA7F0, 0x00FE},
        {0xC000, 0x0010}, {0xDFF0, 0x00FF}, {0x2000, 0x1235}, {0x2000, 0x0100}, {0xE7F0, 0x00FF},
        {0xA010, 0xFFFF}, {0xA810, 0xFFFF},
    };
    uint32_t k = r.next() % 16;
    if (k < 3) return edges[r.next() % (sizeof edges / sizeof edges[0])];
    uint16_t off = (uint16_t)(r.next() & 0x7FFF);
    if (r.next() & 1) off &= 0x7FFE;
    return {planes[r.next() & 3], off};
}

struct MovsState {
    std::vector<uint8_t> mem, vram;
    Egc egc;
    Grcg grcg;
    uint64_t progress;
    uint16_t si, di, cx;
};
// The memory the places reach: segment 2000h and A0000h-EFFFFh.
const uint32_t movs_low = 0x20000, movs_low_end = 0x30000, movs_high = 0xA0000, movs_high_end = 0xF0000;
void movs_take(const CpuState& cpu, MovsState& st) {
    st.mem.assign(cpu.mem + movs_low, cpu.mem + movs_low_end);
    st.mem.insert(st.mem.end(), cpu.mem + movs_high, cpu.mem + movs_high_end);
    st.vram.assign(video_vram.vram_bytes, video_vram.vram_bytes + VIDEO_VRAM_BYTES);
    st.egc = video_egc;
    st.grcg = video_grcg;
    st.progress = rt_progress_counter;
    st.si = cpu.si, st.di = cpu.di, st.cx = cpu.cx;
}
void movs_restore(CpuState& cpu, const MovsState& st) {
    memcpy(cpu.mem + movs_low, st.mem.data(), movs_low_end - movs_low);
    memcpy(cpu.mem + movs_high, st.mem.data() + (movs_low_end - movs_low), movs_high_end - movs_high);
    memcpy(video_vram.vram_bytes, st.vram.data(), VIDEO_VRAM_BYTES);
    video_egc = st.egc;
    video_grcg = st.grcg;
    rt_progress_counter = st.progress;
    cpu.si = st.si, cpu.di = st.di, cpu.cx = st.cx;
}

// The EGC's registers, latches and shifter, and the pixels waiting in the
// ring (both in their pixel form); empty when equal.
std::string egc_difference(const Egc& a, const Egc& b) {
    std::string out;
    if (a.egc_enabled != b.egc_enabled || memcmp(a.egc_regs, b.egc_regs, sizeof a.egc_regs)) out += "registers ";
    if (memcmp(a.egc_pattern, b.egc_pattern, 8)) out += "pattern ";
    if (memcmp(a.egc_source, b.egc_source, 8)) out += "source ";
    if (memcmp(a.egc_read_latch, b.egc_read_latch, 8)) out += "read latch ";
    if (a.egc_ring_start != b.egc_ring_start || a.egc_ring_count != b.egc_ring_count ||
        a.egc_in_skip != b.egc_in_skip || a.egc_out_skip != b.egc_out_skip || a.egc_remaining != b.egc_remaining)
        out += "shifter ";
    for (int i = 0; i < a.egc_ring_count && i < b.egc_ring_count; i++) {
        int pos = (a.egc_ring_start + i) & (EGC_RING_SIZE - 1);
        if (a.egc_ring[pos] != b.egc_ring[pos]) {
            out += "ring pixel " + std::to_string(i);
            break;
        }
    }
    return out;
}

// The video part reset, then both pages and the memory the places reach
// filled with random bytes.
void fill_window_random(KtMachine& m, KvRandom& r) {
    kv_reset_video(m);
    for (int i = 0; i < VIDEO_VRAM_BYTES; i += 4) {
        uint32_t v = r.next();
        memcpy(video_vram.vram_bytes + i, &v, 4);
    }
    for (uint32_t a = movs_low; a < movs_high_end; a += 4) {
        uint32_t v = r.next();
        memcpy(m.cpu.mem + a, &v, 4);
    }
}

// The window's machine for a case, chosen at random: the access page, then
// plain (0), the GRCG in either mode with some planes left out (1), or the
// EGC, mostly in the copy mode of the block draws (2). Answers the kind.
int window_machine(KvRandom& r) {
    video_grcg = Grcg{};
    video_egc = Egc{};
    video_vram.access_page = (int32_t)(r.next() & 1);
    int kind = (int)(r.next() % 3);
    if (kind == 1) {
        kv_out(0x7C, (uint8_t)(((r.next() & 1) ? 0xC0 : 0x80) | (r.next() & 15)));
        for (int i = 0; i < 4; i++) kv_out(0x7E, r.byte());
    } else if (kind == 2) {
        kv_out(0x6A, 0x07);
        kv_out(0x6A, 0x05);
        kv_out(0x7C, 0x80);
        static const uint16_t modes[] = {0x08F0, 0x28F0, 0x29F0, 0x18F0, 0x10F0, 0x0CF0, 0x0AF0, 0x08C0};
        uint16_t mode = (r.next() & 7) ? modes[r.next() % 8] : (uint16_t)(r.next() & 0x3FFF);
        // Input skips alone (the lines of a shift), or both skips.
        uint16_t bitaddr = (r.next() & 1) ? 0 : (uint16_t)((r.next() & ((r.next() & 1) ? 0x0F : 0xFF)) | ((r.next() & 7) ? 0 : 0x1000));
        static const uint16_t lengths[] = {0x027F, 0x026F, 0x000F, 0x0010, 0x001F, 0x0FFF, 0x0004, 0x0009};
        uint16_t length = (r.next() & 3) ? lengths[r.next() % 8] : (uint16_t)(r.next() % 1200);
        uint16_t mask = (r.next() & 3) ? 0xFFFF : r.word();
        uint16_t planes = (uint16_t)(0xFFF0 | ((r.next() & 3) ? 0 : r.next() & 15));
        uint16_t read = (uint16_t)((r.next() & 1) ? 0 : r.next() & 0x6300);
        uint16_t fg = (uint16_t)(r.next() & 15);
        uint16_t bg = (uint16_t)(r.next() & 15);
        kv_egc_registers(mask, planes, read, mode, fg, bg, bitaddr, length);
        for (int i = 0; i < 4; i++) video_egc.egc_pattern[i] = r.word();
    }
    return kind;
}

// The parts of REP MOVSW runs that the machine took.
int moves_taken;
uint32_t counting_move_words(CpuState* cpu, uint32_t src, uint32_t dst, uint32_t count, int down) {
    uint32_t done = video_vram_move_words(cpu, src, dst, count, down);
    moves_taken += done > 0;
    return done;
}

TEST_F(Vram, MovsThroughTheWindowEqualsTheMemoryRulesReadAndWrite) {
    KvRandom r(4242);
    int machine_kinds[3] = {};
    // The parts of REP MOVSW runs that the machine took, per machine kind.
    int taken[3] = {};
    struct Counting {
        uint32_t (*wired)(CpuState*, uint32_t, uint32_t, uint32_t, int) = rt_machine.vram_move_words;
        Counting() { rt_machine.vram_move_words = counting_move_words; }
        ~Counting() { rt_machine.vram_move_words = wired; }
    } counting;
    // Egc is large: the states live on the heap, their buffers reused.
    std::unique_ptr<MovsState> start(new MovsState()), want(new MovsState()), got(new MovsState());
    auto check = [&](const std::string& name, int kind, MovsPlace from, MovsPlace to, int size, int down,
                     int count) {
        cpu.ds = from.seg, cpu.es = to.seg, cpu.si = from.off, cpu.di = to.off, cpu.cx = (uint16_t)count;
        cpu.flags = down ? RT_DF : 0;
        rt_progress_counter = 0;
        movs_take(cpu, *start);

        // The reference: the read and the write of the memory rule.
        for (int i = 0; i < count; i++) {
            if (size == 2)
                rt_write16(&cpu, cpu.es, cpu.di, rt_read16(&cpu, cpu.ds, cpu.si));
            else
                rt_write8(&cpu, cpu.es, cpu.di, rt_read8(&cpu, cpu.ds, cpu.si));
            uint16_t step = (uint16_t)(down ? -size : size);
            cpu.si = (uint16_t)(cpu.si + step);
            cpu.di = (uint16_t)(cpu.di + step);
        }
        if (video_egc.egc_ring_count) egc_ring_to_pixels();
        movs_take(cpu, *want);

        for (int way = 0; way < 2; way++) {
            movs_restore(cpu, *start);
            if (way == 0) {
                for (int i = 0; i < count; i++) size == 2 ? rt_movsw(&cpu) : rt_movsb(&cpu);
                cpu.cx = (uint16_t)count;  // the single moves leave CX alone
            } else {
                moves_taken = 0;
                size == 2 ? rt_rep_movsw(&cpu) : rt_rep_movsb(&cpu);
                taken[kind] += moves_taken;
                cpu.cx = (uint16_t)count;
            }
            if (video_egc.egc_ring_count) egc_ring_to_pixels();
            movs_take(cpu, *got);
            std::string where = name + (way ? " REP" : " single") + ", machine " + std::to_string(kind) +
                                ", size " + std::to_string(size) + ", " + std::to_string(count) + " from " +
                                std::to_string(from.seg) + ":" + std::to_string(from.off) + " to " +
                                std::to_string(to.seg) + ":" + std::to_string(to.off) + (down ? " down" : "");
            ASSERT_EQ(got->progress, want->progress) << where;
            ASSERT_EQ(got->si, want->si) << where;
            ASSERT_EQ(got->di, want->di) << where;
            ASSERT_TRUE(got->vram == want->vram) << where;
            ASSERT_TRUE(got->mem == want->mem) << where;
            ASSERT_EQ(memcmp(&got->grcg, &want->grcg, sizeof got->grcg), 0) << where;
            ASSERT_EQ(egc_difference(got->egc, want->egc), "") << where;
        }
    };
    for (int c = 0; c < 800; c++) {
        if (c % 8 == 0) fill_window_random(m, r);
        int kind = window_machine(r);
        machine_kinds[kind]++;
        MovsPlace from = movs_place(r), to = (r.next() & 3) ? movs_place(r) : from;
        if ((r.next() & 3) == 0) to = {from.seg, (uint16_t)(from.off + ((r.next() & 1) ? 1 : 2))};
        int size = (r.next() & 3) ? 2 : 1;
        int down = (r.next() & 7) == 0;
        int count = (r.next() & 3) ? 1 + (int)(r.next() % 4) : 1 + (int)(r.next() % 60);
        check("case " + std::to_string(c), kind, from, to, size, down, count);
        if (HasFatalFailure()) return;
    }
    for (int k : machine_kinds) EXPECT_GT(k, 200);

    // Long word runs from one plane's window into the next, into the memory
    // between the planes, past the window or from memory, at even and odd
    // addresses, overlapping their source, wrapping their segment, up and
    // down; plain, through the GRCG and through the EGC.
    struct Long {
        MovsPlace from, to;
        int down, count, size = 2;
    } runs[] = {
        {{0xA800, 0x4000}, {0xB000, 0x1000}, 0, 0x3000},  // the source into plane 1
        {{0xB000, 0x1000}, {0xA800, 0x4000}, 0, 0x3000},  // the destination into plane 1
        {{0xA800, 0x4001}, {0xA800, 0x4003}, 0, 0x3000},  // odd, overlapping, a word across the end
        {{0xA800, 0x4002}, {0xA800, 0x4000}, 0, 0x3000},  // overlapping, behind its source
        {{0xB000, 0x9000}, {0xB000, 0x9002}, 1, 0x1000},  // down from plane 2 into plane 1
        {{0xB000, 0x9002}, {0xB000, 0x9000}, 1, 0x1000},  // the same, overlapping, behind its source
        {{0xB000, 0x9001}, {0xE000, 0x7001}, 1, 0x1000},  // odd, down
        {{0xA800, 0x1000}, {0xA800, 0x10A0}, 0, 0x2000},  // overlapping, a line ahead of its source
        {{0xB000, 0x3000}, {0xB000, 0x2FB0}, 1, 0x1000},  // the same, down
        {{0xA800, 0x1001}, {0xA800, 0x1004}, 0, 0x800},   // overlapping, three bytes ahead
        {{0xB000, 0x3001}, {0xB000, 0x2FFE}, 1, 0x800},   // the same, down
        {{0xC000, 0x1000}, {0xC000, 0x1050}, 0, 0x400},   // overlapping between the planes
        {{0xA800, 0x7FFF}, {0xB000, 0x2001}, 1, 0x200},   // down from a word across a plane's end
        {{0xB800, 0x7FFF}, {0xB000, 0x2001}, 1, 0x200},   // the same into the memory between the planes
        {{0xE000, 0x7FFF}, {0xB000, 0x2001}, 1, 0x200},   // the same past the window
        {{0xB000, 0x2001}, {0xE000, 0x7FFF}, 1, 0x200},   // the same, the destination
        {{0xB800, 0x6000}, {0xE000, 0x0100}, 0, 0x4000},  // into the memory between the planes
        {{0xC000, 0x7000}, {0xB800, 0x0000}, 0, 0x2000},  // from there into plane 3's window
        {{0xC000, 0x1000}, {0xD000, 0x0001}, 0, 0x3000},  // between the planes on both sides
        {{0xC000, 0x1000}, {0xC000, 0x1002}, 0, 0x100},   // the same, overlapping
        {{0xC000, 0x2000}, {0xC000, 0x1FFE}, 1, 0x100},   // the same, down
        {{0xE000, 0x7000}, {0xA800, 0x0000}, 0, 0x1000},  // past the window's end
        {{0xE000, 0x7000}, {0xE000, 0x9001}, 0, 0x800},   // from plane 3 into memory, into memory
        {{0x2000, 0x1001}, {0xB000, 0x3000}, 0, 0x1000},  // from memory into planes 1 and 2
        {{0x2000, 0x1000}, {0xC000, 0x0000}, 1, 0x400},   // from memory between the planes, down
        {{0xA800, 0x0000}, {0xA800, 0x7FFE}, 0, 0x7FFF},  // the destination wrapping its segment
        {{0xE000, 0xFFF8}, {0xE000, 0x1000}, 0, 0x800},   // the source wrapping into plane 3's window
        {{0xE000, 0xFFF9}, {0xE000, 0x1486}, 0, 0x28C},   // the same, a word across the wrap
        {{0xA800, 0x0011}, {0xB000, 0x0100}, 1, 0x100},   // down, wrapping, a word across the wrap
        {{0xA900, 0x0011}, {0xB100, 0x0101}, 1, 0x100},   // the same inside a plane's window
        {{0xA900, 0xFFFF}, {0xB100, 0x0101}, 1, 0x40},    // down from a word across the wrap
        {{0xA900, 0xFFF1}, {0xB100, 0x0001}, 0, 0x40},    // up across the wrap inside a window
        // Byte runs from memory into the planes' windows (a cel's rows), up
        // and down, past the window's end, and from below the window or
        // between the planes (window reads, counted) into a plane.
        {{0x2000, 0x1235}, {0xA800, 0x1F40}, 0, 80, 1},
        {{0x2000, 0x0100}, {0xB000, 0x7FF0}, 0, 0x40, 1},  // across the end of plane 1's window into plane 2's
        {{0x2000, 0x0101}, {0xB800, 0x0050}, 1, 60, 1},
        {{0x2000, 0x0FFF}, {0xA800, 0x8000}, 1, 0x30, 1},  // down across the start of plane 1's window into plane 0's
        {{0x2000, 0x7FF0}, {0xE000, 0x7FE0}, 0, 0x40, 1},  // past the window's end
        {{0xA7F0, 0x00F0}, {0xA800, 0x0000}, 0, 0x20, 1},  // from below the window into it
        {{0xC000, 0x0010}, {0xA800, 0x0100}, 0, 0x30, 1},  // from between the planes
    };
    int kinds[3] = {0, 1, 2};
    for (const Long& run : runs)
        for (int kind : kinds) {
            fill_window_random(m, r);
            while (window_machine(r) != kind) {
            }
            check(run.size == 2 ? "long run" : "byte run", kind, run.from, run.to, run.size, run.down, run.count);
            if (HasFatalFailure()) return;
        }
    // Plain planes and the EGC take runs or their parts; with the GRCG alone,
    // only the memory between the planes.
    EXPECT_GT(taken[0], 100);
    EXPECT_GT(taken[1], 0);
    EXPECT_GT(taken[2], 100);
}

// MOVSB closed by a LOOP (the kit's loop) against its passes written out
// (the charge, the MOVSB, the poll, CX counted down), in each machine kind:
// the same planes, memory, EGC and GRCG state, progress count, registers,
// cycles, polling bookkeeping and scheduler calls. The scheduler's stand-in
// notes each call, sets the next deadline a few passes on and changes a
// byte of the source (as an interrupt handler may), so that a run taken
// past a deadline, or a byte read before its poll, shows. The runs are a
// cel's rows from memory into the planes, across the end of a plane's
// window, down across the start of one, from below and above the window,
// wrapping either segment, CX 0 (65536 passes), with an interrupt waiting
// and a deadline already past.
struct LoopCall {
    uint64_t cycles, progress;
    uint16_t si, di, cx;
    bool operator==(const LoopCall& o) const {
        return cycles == o.cycles && progress == o.progress && si == o.si && di == o.di && cx == o.cx;
    }
};
std::vector<LoopCall> loop_calls;
uint32_t loop_gap;  // cycles from a scheduler call to the next deadline
uint32_t loop_poke;  // the source byte the stand-in changes
void loop_scheduler(CpuState* cpu) {
    loop_calls.push_back({cpu->cycles, rt_progress_counter, cpu->si, cpu->di, cpu->cx});
    rt_irq_pending = 0;
    rt_poll_deadline = cpu->cycles + loop_gap;
    cpu->mem[loop_poke] = (uint8_t)(cpu->mem[loop_poke] + 1);
}

TEST_F(Vram, MovsbLoopEqualsItsPassesOneByOne) {
    KvRandom r(777);
    struct Wired {
        void (*scheduler)(CpuState*) = rt_machine.run_scheduler;
        uint64_t deadline = rt_poll_deadline;
        Wired() { rt_machine.run_scheduler = loop_scheduler; }
        ~Wired() {
            rt_machine.run_scheduler = scheduler;
            rt_poll_deadline = deadline;
            rt_irq_pending = 0;
        }
    } wired;
    struct Run {
        MovsPlace from, to;
        int down;
        uint16_t cx;
        uint32_t cost, deadline, gap;  // deadline: cycles from the start
        int irq;
    } runs[] = {
        {{0x2000, 0x1235}, {0xA800, 0x1F40}, 0, 80, 2, 100000, 1000, 0},    // a row, no deadline in it
        {{0x2000, 0x1235}, {0xA800, 0x1F40}, 0, 80, 2, 41, 7, 0},           // deadlines every few passes
        {{0x2000, 0x1235}, {0xB000, 0x1F40}, 0, 80, 2, 160, 3, 0},          // the last pass's poll at the deadline
        {{0x2000, 0x1235}, {0xB000, 0x1F40}, 0, 80, 2, 159, 1, 0},          // the deadline one cycle sooner, then every pass
        {{0x2000, 0x0100}, {0xB000, 0x7FC0}, 0, 0x80, 3, 200, 50, 0},       // across the end of plane 1's window
        {{0x2000, 0x0FFF}, {0xA800, 0x8010}, 1, 0x30, 2, 30, 9, 0},         // down across the start of plane 1's window
        {{0x2000, 0x0FFF}, {0xE000, 0x0010}, 1, 0x30, 2, 1000, 500, 0},     // down out of plane 3's window into memory
        {{0x2000, 0x7FF0}, {0xE000, 0x7FE0}, 0, 0x40, 2, 1000, 500, 0},     // past the window's end
        {{0xA7F0, 0x00F0}, {0xB800, 0x0000}, 0, 0x20, 2, 1000, 500, 0},     // from below the window into it
        {{0xE7F0, 0x0100}, {0xB800, 0x0100}, 0, 0x40, 2, 1000, 500, 0},     // from above the window
        {{0xE7F0, 0x0110}, {0xB800, 0x0100}, 1, 0x40, 2, 1000, 500, 0},     // the same, down to the window's end
        {{0x2000, 0xFFF0}, {0xA800, 0x1000}, 0, 0x40, 2, 1000, 500, 0},     // the source wrapping its segment
        {{0x2000, 0x0010}, {0xA800, 0xFFF8}, 0, 0x40, 2, 1000, 500, 0},     // the destination wrapping
        {{0x2000, 0x0008}, {0xA900, 0x0020}, 1, 0x40, 2, 1000, 500, 0},     // down, the source wrapping
        {{0x2000, 0x1000}, {0xA800, 0x0000}, 0, 0, 2, 5000, 3000, 0},       // CX 0: 65536 passes
        {{0x2000, 0x1000}, {0xA800, 0x0000}, 0, 40, 2, 100000, 5, 1},       // an interrupt waiting
        {{0x2000, 0x1000}, {0xA800, 0x0000}, 0, 40, 2, 0, 5, 0},            // the deadline already past
        {{0x2000, 0x1000}, {0x2000, 0x1001}, 0, 40, 2, 1000, 500, 0},       // memory into memory
        {{0xA800, 0x1000}, {0xB000, 0x1000}, 0, 40, 2, 1000, 500, 0},       // plane into plane
    };
    std::unique_ptr<MovsState> start(new MovsState()), want(new MovsState()), got(new MovsState());
    int kinds[3] = {0, 1, 2};
    int index = 0;
    for (const Run& run : runs) {
        for (int kind : kinds) {
            fill_window_random(m, r);
            while (window_machine(r) != kind) {
            }
            cpu.ds = run.from.seg, cpu.es = run.to.seg, cpu.si = run.from.off, cpu.di = run.to.off, cpu.cx = run.cx;
            cpu.cs = 0x3000;
            cpu.flags = run.down ? RT_DF : 0;
            loop_gap = run.gap;
            loop_poke = rt_linear(run.from.seg, (uint16_t)(run.from.off + (run.down ? -5 : 5)));
            uint64_t start_cycles = 1000;
            rt_poll_last_key = 0;
            rt_poll_last_count = 0;
            movs_take(cpu, *start);
            uint64_t cycles[2];
            std::vector<LoopCall> calls[2];
            uint32_t keys[2];
            uint64_t counts[2];
            for (int way = 0; way < 2; way++) {
                movs_restore(cpu, *start);
                cpu.cycles = start_cycles;
                rt_poll_deadline = start_cycles + run.deadline;
                rt_irq_pending = (uint32_t)run.irq;
                rt_poll_last_key = 0;
                rt_poll_last_count = 0;
                rt_loop_snapshot.valid = 0;
                loop_calls.clear();
                if (way == 0) {
                    do {
                        cpu.cycles += run.cost;
                        rt_movsb(&cpu);
                        rt_poll(&cpu, 0x441A);
                    } while (--cpu.cx);
                } else {
                    rt_movsb_loop(&cpu, cpu.ds, 0x441A, run.cost);
                }
                if (video_egc.egc_ring_count) egc_ring_to_pixels();
                movs_take(cpu, way ? *got : *want);
                cycles[way] = cpu.cycles;
                calls[way] = loop_calls;
                keys[way] = rt_poll_last_key;
                counts[way] = rt_poll_last_count;
            }
            std::string where = "run " + std::to_string(index) + ", machine " + std::to_string(kind);
            ASSERT_EQ(got->progress, want->progress) << where;
            ASSERT_EQ(got->si, want->si) << where;
            ASSERT_EQ(got->di, want->di) << where;
            ASSERT_EQ(got->cx, want->cx) << where;
            ASSERT_EQ(cycles[1], cycles[0]) << where;
            ASSERT_TRUE(calls[1] == calls[0]) << where << ": " << calls[1].size() << " scheduler calls, want " << calls[0].size();
            ASSERT_EQ(keys[1], keys[0]) << where;
            ASSERT_EQ(counts[1], counts[0]) << where;
            ASSERT_TRUE(got->vram == want->vram) << where;
            ASSERT_TRUE(got->mem == want->mem) << where;
            ASSERT_EQ(memcmp(&got->grcg, &want->grcg, sizeof got->grcg), 0) << where;
            ASSERT_EQ(egc_difference(got->egc, want->egc), "") << where;
        }
        index++;
    }
}

// REP STOSB and STOSW with their run in or across the window against the
// memory rule's writes, element by element: the same planes, memory, EGC
// and GRCG state, progress count, registers and cycles. The runs are short
// and long (a whole plane), up and down, at odd and even offsets, inside a
// plane's window, across the end of one into the next or into memory, from
// memory into the window, in the gap between the planes and wrapping their
// segment.
int stos_taken;
int counting_store(CpuState* cpu, uint32_t dst, uint32_t count, int size, int down, uint16_t value) {
    int done = video_vram_store(cpu, dst, count, size, down, value);
    stos_taken += done;
    return done;
}

TEST_F(Vram, StosThroughTheWindowEqualsTheMemoryRulesWrites) {
    KvRandom r(5151);
    int machine_kinds[3] = {};
    stos_taken = 0;
    struct Counting {
        int (*wired)(CpuState*, uint32_t, uint32_t, int, int, uint16_t) = rt_machine.vram_store;
        Counting() { rt_machine.vram_store = counting_store; }
        ~Counting() { rt_machine.vram_store = wired; }
    } counting;
    std::unique_ptr<MovsState> start(new MovsState()), want(new MovsState()), got(new MovsState());
    for (int c = 0; c < 900; c++) {
        if (c % 8 == 0) fill_window_random(m, r);
        int kind = window_machine(r);
        machine_kinds[kind]++;
        MovsPlace to = movs_place(r);
        int size = (r.next() & 1) ? 2 : 1;
        int down = (r.next() & 3) == 0;
        uint32_t k = r.next() % 8;
        int count = k < 4 ? 1 + (int)(r.next() % 8) : k < 7 ? 1 + (int)(r.next() % 700) : (int)(0x8000 / size);
        if (k == 7) to.off = (uint16_t)(down ? (to.off | 0x7FFF) - (size - 1) : to.off & 0x8000);
        cpu.es = to.seg, cpu.di = to.off, cpu.cx = (uint16_t)count;
        cpu.ax = r.word();
        cpu.flags = down ? RT_DF : 0;
        cpu.cycles = 500;
        rt_progress_counter = 0;
        movs_take(cpu, *start);

        // The reference: the memory rule's write of each element.
        for (int i = 0; i < count; i++) {
            if (size == 2)
                rt_write16(&cpu, cpu.es, cpu.di, cpu.ax);
            else
                rt_write8(&cpu, cpu.es, cpu.di, (uint8_t)cpu.ax);
            cpu.di = (uint16_t)(cpu.di + (down ? -size : size));
        }
        cpu.cx = 0;
        if (video_egc.egc_ring_count) egc_ring_to_pixels();
        movs_take(cpu, *want);

        movs_restore(cpu, *start);
        size == 2 ? rt_rep_stosw(&cpu) : rt_rep_stosb(&cpu);
        if (video_egc.egc_ring_count) egc_ring_to_pixels();
        movs_take(cpu, *got);
        std::string where = "case " + std::to_string(c) + ", machine " + std::to_string(kind) + ", size " +
                            std::to_string(size) + ", " + std::to_string(count) + " to " +
                            std::to_string(to.seg) + ":" + std::to_string(to.off) + (down ? " down" : "");
        ASSERT_EQ(got->progress, want->progress) << where;
        ASSERT_EQ(got->di, want->di) << where;
        ASSERT_EQ(got->cx, 0) << where;
        ASSERT_EQ(cpu.cycles, 500u + (uint64_t)count) << where;
        ASSERT_TRUE(got->vram == want->vram) << where;
        ASSERT_TRUE(got->mem == want->mem) << where;
        ASSERT_EQ(memcmp(&got->grcg, &want->grcg, sizeof got->grcg), 0) << where;
        ASSERT_EQ(egc_difference(got->egc, want->egc), "") << where;
    }
    for (int k : machine_kinds) EXPECT_GT(k, 250);
    // Most runs lie inside one plane's window and are taken whole.
    EXPECT_GT(stos_taken, 400);
}

}  // namespace

}  // namespace vram_test
