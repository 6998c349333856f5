// The EGC against its first model (tests/support/kt_egc_model): random
// register settings and runs of accesses, compared bit for bit over the
// returned words, the latches, the shifter and the whole access page.
#include <stdlib.h>

#include <memory>

#include "runtime/core/insn.h"
#include "runtime/core/state_stream.h"
#include "tests/runtime/pc98/video_test.h"
#include "tests/support/kt_egc_model.h"

namespace egc_model_test {

namespace {

struct EgcModelTest : VideoTest {
    std::unique_ptr<KtEgcModel> model{new KtEgcModel()};
    void SetUp() override {
        VideoTest::SetUp();
        kv_out(0x6A, 0x07);
        kv_out(0x6A, 0x05);
        kv_out(0x7C, 0x80);
    }
    uint8_t* page() { return video_vram.vram_bytes + video_vram.access_page * VIDEO_PAGE_BYTES; }
};

std::string state_of(const KtEgcModel& e) {
    char text[200];
    snprintf(text, sizeof text, "ring %d+%d, skips %d/%d, remaining %d, source %04x %04x %04x %04x",
             e.ring_start, e.ring_count, e.in_skip, e.out_skip, e.remaining, e.source[0], e.source[1],
             e.source[2], e.source[3]);
    return text;
}

// Differences of everything but the planes, the ring's pixels only when
// asked (that brings them into their pixel form); empty when equal.
std::string differences(const KtEgcModel& want, bool ring) {
    const Egc& got = video_egc;
    if (ring) egc_ring_to_pixels();
    std::string out;
    if (memcmp(got.egc_pattern, want.pattern, 8)) out += "pattern ";
    if (memcmp(got.egc_source, want.source, 8)) out += "source ";
    if (memcmp(got.egc_read_latch, want.read_latch, 8)) out += "read latch ";
    if (got.egc_ring_start != want.ring_start || got.egc_ring_count != want.ring_count ||
        got.egc_in_skip != want.in_skip || got.egc_out_skip != want.out_skip || got.egc_remaining != want.remaining)
        out += "shifter ";
    for (int i = 0; ring && i < want.ring_count; i++) {
        int pos = (want.ring_start + i) & 8191;
        if ((got.egc_ring[pos] & 15) != (want.ring[pos] & 15)) {
            out += "ring pixel " + std::to_string(i) + " ";
            break;
        }
    }
    if (!out.empty()) {
        char text[200];
        snprintf(text, sizeof text, "ring %d+%d, skips %d/%d, remaining %d, source %04x %04x %04x %04x",
                 got.egc_ring_start, got.egc_ring_count, got.egc_in_skip, got.egc_out_skip, got.egc_remaining,
                 got.egc_source[0], got.egc_source[1], got.egc_source[2], got.egc_source[3]);
        out += "\n  machine " + std::string(text) + "\n  model   " + state_of(want);
    }
    return out;
}

// A snapshot of the video part saved and loaded back, in the middle of a
// transfer.
void snapshot_round_trip() {
    StateStream s = {};
    ASSERT_EQ(video_save_state(&s), 1);
    std::vector<uint8_t> bytes(s.data, s.data + s.length);
    free(s.data);
    StateStream in = {};
    in.loading = 1;
    in.data = bytes.data();
    in.length = in.capacity = bytes.size();
    ASSERT_EQ(video_save_state(&in), 1);
}

TEST_F(EgcModelTest, RandomTransfersMatchTheModelBitForBit) {
    KvRandom r(98);
    KtEgcModel& e = *model;
    int accesses = 0;
    for (int c = 0; c < 2500; c++) {
        video_vram.access_page = (int32_t)(r.next() & 1);
        uint8_t* pg = page();
        if (c < 2 || c % 64 == 0)
            for (int i = 0; i < VIDEO_PAGE_BYTES; i += 4) {
                uint32_t v = r.next();
                memcpy(pg + i, &v, 4);
            }
        for (int i = 0; i < 4; i++) memcpy(e.planes[i], pg + i * VIDEO_PLANE_BYTES, VIDEO_PLANE_BYTES);
        // Registers: every raster operation, operation and source, both
        // directions, every skip, lengths from one pixel to many words.
        uint16_t mode = (uint16_t)(r.next() & 0x3FFF);
        uint16_t mask = (r.next() & 3) ? 0xFFFF : r.word();
        uint16_t read = (uint16_t)(r.next() & 0x6300);
        uint16_t bitaddr = (uint16_t)((r.next() & 0xFF) | (r.next() & 1) << 12);
        uint16_t length = (uint16_t)((r.next() & 7) == 0 ? 0xFFF : r.next() % 200);
        uint16_t planes = (uint16_t)(0xFFF0 | ((r.next() & 3) ? 0 : r.next() & 15));
        uint16_t fg = (uint16_t)(r.next() & 15);
        uint16_t bg = (uint16_t)(r.next() & 15);
        kv_egc_registers(mask, planes, read, mode, fg, bg, bitaddr, length);
        for (int i = 0; i < 4; i++) video_egc.egc_pattern[i] = r.word();
        memcpy(e.regs, video_egc.egc_regs, sizeof e.regs);
        memcpy(e.pattern, video_egc.egc_pattern, sizeof e.pattern);
        kt_egc_model_reset_shifter(&e);
        // The ring anywhere, so that runs cross its end.
        e.ring_start = video_egc.egc_ring_start = (int32_t)(r.next() & 8191);
        memset(e.source, 0, 8);
        memset(video_egc.egc_source, 0, 8);

        int bits = (r.next() & 3) ? 16 : 8;
        int descending = bitaddr & 0x1000;
        int step = (descending ? -1 : 1) * bits / 8;
        uint32_t offset = (r.next() & 0x7FFE) | (bits == 8 ? r.next() & 1 : 0);
        int count = (r.next() & 15) == 0 ? 300 + (int)(r.next() % 300) : 1 + (int)(r.next() % 40);
        int copy = r.next() & 1;  // read then write, as a block copy does
        int snapshot_at = (r.next() & 7) == 0 ? (int)(r.next() % count) : -1;
        for (int a = 0; a < count; a++, accesses++) {
            if (a == snapshot_at) snapshot_round_trip();
            if ((r.next() & 63) == 0) {
                // A mode change in the middle of a transfer.
                uint16_t m2 = (uint16_t)(r.next() & 0x3FFF);
                kv_out16(0x4A4, m2);
                e.regs[2] = m2;
            }
            int kind = copy ? (a & 1) : (int)(r.next() & 1);  // 0 read, 1 write
            int b = (r.next() & 31) == 0 ? 24 - bits : bits;  // now and then the other width
            uint32_t o = offset & 0x7FFF;
            if (b == 16) o &= ~1u;
            if (kind == 0) {
                int plane = (int)(r.next() & 3);
                uint16_t want = kt_egc_model_read(&e, o, b, plane);
                uint16_t got = egc_read(o, b, plane);
                ASSERT_EQ(got, want) << "case " << c << " access " << a << " read at " << o;
            } else {
                uint16_t value = r.word();
                kt_egc_model_write(&e, o, b, value);
                egc_write(o, b, value);
            }
            std::string diff = differences(e, a + 1 == count);
            ASSERT_TRUE(diff.empty()) << "case " << c << " access " << a << " (" << (kind ? "write" : "read")
                                      << " of " << b << " bits at " << o << ", mode " << std::hex << e.regs[2]
                                      << ", bit address " << bitaddr << "): " << diff;
            if (!copy || (a & 1)) offset = (uint32_t)(offset + step);
        }
        for (int i = 0; i < 4; i++)
            ASSERT_EQ(memcmp(pg + i * VIDEO_PLANE_BYTES, e.planes[i], VIDEO_PLANE_BYTES), 0)
                << "case " << c << " plane " << i;
    }
    EXPECT_GT(accesses, 50000);
}

// The pixel-level feed and drain and the window accesses share one ring:
// pixels fed at the pixel level come out of a window read, and the other
// way round.
TEST_F(EgcModelTest, PixelLevelAndWindowAccessesShareTheRing) {
    KtEgcModel& e = *model;
    KvRandom r(7);
    for (int i = 0; i < VIDEO_PAGE_BYTES; i++) page()[i] = r.byte();
    for (int i = 0; i < 4; i++) memcpy(e.planes[i], page() + i * VIDEO_PLANE_BYTES, VIDEO_PLANE_BYTES);
    kv_out16(0x4A4, 0x08F0);  // VRAM source
    kv_out16(0x4AC, 0x1035);
    kv_out16(0x4AE, 0x0FFF);
    memcpy(e.regs, video_egc.egc_regs, sizeof e.regs);
    kt_egc_model_reset_shifter(&e);
    for (int a = 0; a < 400; a++) {
        uint16_t words[4] = {r.word(), r.word(), r.word(), r.word()};
        uint16_t valid_want = 0, valid_got = 0;
        uint32_t o = (uint32_t)(2 * a) & 0x7FFF;
        switch (r.next() % 4) {
        case 0:
            kt_egc_model_feed(&e, words, 16);
            egc_shifter_feed(words, 16);
            break;
        case 1:
            kt_egc_model_drain(&e, &valid_want, 8);
            egc_shifter_drain(&valid_got, 8);
            break;
        default:
            ASSERT_EQ(egc_read(o, 16, 0), kt_egc_model_read(&e, o, 16, 0)) << a;
        }
        ASSERT_EQ(valid_got, valid_want) << a;
        std::string diff = differences(e, true);
        ASSERT_TRUE(diff.empty()) << "access " << a << ": " << diff;
    }
}

// Word copies in the modes of the block moves (the shifter fed from VRAM,
// the source written as it comes out), with the settings around them: the
// window's REP MOVSW against the model element by element, and against the
// same run made one MOVSW at a time (the same VRAM, shifter, registers and
// progress count).
struct WordCopyCase {
    uint16_t mode, read, bitaddr, length, mask, protect;
    uint16_t src_seg, src_off, dst_seg, dst_off, count;
    int down;
};

namespace word_copy {
const uint16_t segments[4] = {0xA800, 0xB000, 0xB800, 0xE000};

// Plane and plane offset of a window address (every address of these runs
// lies in a plane's window).
int plane_of(uint32_t linear) { return linear >= 0xE0000 ? 3 : (int)((linear - 0xA8000) >> 15); }

// A800h and B000h keep every offset of a run, crossing into the next plane or
// wrapping the segment, inside the windows; B800h and E000h only offsets
// below 8000h.
uint16_t fit(uint16_t seg, uint16_t off, uint16_t count, int down) {
    if (seg == 0xA800 || seg == 0xB000) return off;
    off &= 0x7FFE;
    uint16_t span = (uint16_t)(2 * count);
    if (down) return off < span - 2 ? (uint16_t)(span - 2) : off;
    return off + span > 0x8000 ? (uint16_t)(0x8000 - span) : off;
}

WordCopyCase random_case(KvRandom& r) {
    WordCopyCase k{};
    static const uint16_t ops[4] = {0x0800, 0x0800, 0x1000, 0x1800};
    k.mode = (uint16_t)(ops[r.next() & 3] | ((r.next() & 7) ? 0xF0 : r.byte()));
    if ((r.next() & 3) == 0) k.mode |= 0x0100;  // pattern from the reads
    if ((r.next() & 3) == 0) k.mode |= 0x2000;  // reads answer the latch
    if ((r.next() & 15) == 0) k.mode |= (uint16_t)(r.next() & 0x0600);  // CPU source, pattern load
    k.read = (uint16_t)((r.next() & 0x0300) | ((r.next() & 7) ? 0 : r.next() & 0x6000));
    k.bitaddr = (uint16_t)((r.next() & 0xFF) | ((r.next() & 7) ? 0 : 0x1000));
    if (r.next() & 1) k.bitaddr &= 0x100F;  // output skip 0, the steady block moves
    k.length = (uint16_t)((r.next() & 3) == 0 ? 0x0FFF : (r.next() & 1) ? 0x026F : r.next() % 1200);
    k.mask = (r.next() & 3) ? 0xFFFF : r.word();
    k.protect = (uint16_t)((r.next() & 3) ? 0 : r.next() & 15);
    k.down = (r.next() & 7) == 0;
    k.count = (uint16_t)((r.next() & 3) == 0 ? 1 + r.next() % 8 : 40 + r.next() % 700);
    k.src_seg = segments[r.next() & 3];
    k.dst_seg = (r.next() & 1) ? k.src_seg : segments[r.next() & 3];
    k.src_off = (uint16_t)(r.next() & 0x7FFE);
    switch (r.next() & 3) {
    case 0: k.dst_off = k.src_off; break;                                    // in place
    case 1: k.dst_off = (uint16_t)((k.src_off + 2 * (r.next() % 9)) & 0x7FFE); break;  // overlapping
    default: k.dst_off = (uint16_t)(r.next() & 0x7FFE); break;
    }
    if ((r.next() & 7) == 0) k.src_off = (uint16_t)(((r.next() & 1) ? 0x7FF0 : 0xFFF0) + (r.next() & 0xE));
    // Room for the single moves made first.
    k.src_off = fit(k.src_seg, k.src_off, (uint16_t)(k.count + 3), k.down);
    k.dst_off = fit(k.dst_seg, k.dst_off, (uint16_t)(k.count + 3), k.down);
    return k;
}
}  // namespace word_copy

TEST_F(EgcModelTest, WindowBlockMovesMatchTheModelAndTheSingleMoves) {
    using namespace word_copy;
    KvRandom r(9898);
    KtEgcModel& e = *model;
    std::unique_ptr<KtEgcModel> start_model(new KtEgcModel());
    std::vector<uint8_t> start_page(VIDEO_PAGE_BYTES);
    int batches = 0;
    for (int c = 0; c < 400; c++) {
        WordCopyCase k = random_case(r);
        if (c % 32 == 0)
            for (int i = 0; i < VIDEO_PAGE_BYTES; i++) page()[i] = r.byte();
        uint16_t fg = (uint16_t)(r.next() & 15);
        uint16_t bg = (uint16_t)(r.next() & 15);
        kv_egc_registers(k.mask, (uint16_t)(0xFFF0 | k.protect), k.read, k.mode, fg, bg, k.bitaddr, k.length);
        for (int i = 0; i < 4; i++) video_egc.egc_pattern[i] = r.word();
        video_egc.egc_ring_start = (int32_t)(r.next() & 8191);
        memset(video_egc.egc_source, 0, 8);
        memset(video_egc.egc_read_latch, 0, 8);
        for (int i = 0; i < 4; i++) memcpy(e.planes[i], page() + i * VIDEO_PLANE_BYTES, VIDEO_PLANE_BYTES);
        memcpy(e.regs, video_egc.egc_regs, sizeof e.regs);
        memcpy(e.pattern, video_egc.egc_pattern, sizeof e.pattern);
        kt_egc_model_reset_shifter(&e);
        e.ring_start = video_egc.egc_ring_start;
        memset(e.source, 0, 8);
        memset(e.read_latch, 0, 8);
        // A first stretch of single moves leaves pixels waiting in the ring.
        int lead = (int)(r.next() % 4);
        uint16_t si = k.src_off, di = k.dst_off;
        for (int a = 0; a < lead; a++, si = (uint16_t)(si + 2), di = (uint16_t)(di + 2)) {
            uint32_t s = rt_linear(k.src_seg, si), d = rt_linear(k.dst_seg, di);
            uint16_t v = egc_read(s & 0x7FFF, 16, plane_of(s));
            egc_write(d & 0x7FFF, 16, v);
            kt_egc_model_write(&e, d & 0x7FFF, 16, kt_egc_model_read(&e, s & 0x7FFF, 16, plane_of(s)));
        }
        if (k.down) si = k.src_off, di = k.dst_off;
        *start_model = e;
        memcpy(start_page.data(), page(), VIDEO_PAGE_BYTES);
        Egc start_egc = video_egc;

        // The model, element by element.
        int step = k.down ? -2 : 2;
        for (int a = 0; a < k.count; a++) {
            uint32_t s = rt_linear(k.src_seg, (uint16_t)(si + step * a));
            uint32_t d = rt_linear(k.dst_seg, (uint16_t)(di + step * a));
            kt_egc_model_write(&e, d & 0x7FFF, 16, kt_egc_model_read(&e, s & 0x7FFF, 16, plane_of(s)));
        }
        struct Run {
            uint16_t si, di, cx;
            uint64_t progress;
        } runs[2];
        for (int way = 0; way < 2; way++) {
            memcpy(page(), start_page.data(), VIDEO_PAGE_BYTES);
            video_egc = start_egc;
            cpu.ds = k.src_seg, cpu.es = k.dst_seg, cpu.si = si, cpu.di = di, cpu.cx = k.count;
            cpu.flags = k.down ? RT_DF : 0;
            uint64_t p0 = rt_progress_counter;
            if (way == 0) {
                rt_rep_movsw(&cpu);
            } else {
                for (int a = 0; a < k.count; a++, cpu.cx--) rt_movsw(&cpu);
            }
            runs[way] = {cpu.si, cpu.di, cpu.cx, rt_progress_counter - p0};
            std::string diff = differences(e, true);
            ASSERT_TRUE(diff.empty()) << "case " << c << (way ? " single moves" : " block move") << ", mode "
                                      << std::hex << k.mode << ", bit address " << k.bitaddr << ", length "
                                      << k.length << ", " << k.src_seg << ":" << si << " to " << k.dst_seg << ":" << di << " count " << k.count << ": " << diff;
            for (int i = 0; i < 4; i++)
                ASSERT_EQ(memcmp(page() + i * VIDEO_PLANE_BYTES, e.planes[i], VIDEO_PLANE_BYTES), 0)
                    << "case " << c << (way ? " single moves" : " block move") << " plane " << i;
        }
        EXPECT_EQ(runs[0].si, runs[1].si) << c;
        EXPECT_EQ(runs[0].di, runs[1].di) << c;
        EXPECT_EQ(runs[0].cx, 0) << c;
        EXPECT_EQ(runs[0].progress, runs[1].progress) << c;
        EXPECT_EQ(runs[0].progress, 2u * k.count) << c;
        if ((k.mode & 0x0600) == 0 && !k.down && (k.mode & 0xFF) == 0xF0) batches++;
    }
    EXPECT_GT(batches, 100);  // most cases are the block moves' own mode
}

}  // namespace

}  // namespace egc_model_test
