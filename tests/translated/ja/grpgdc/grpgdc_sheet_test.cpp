// The sprite put services of the build without the EGC as the main program
// calls them, against a model of the put written from their description:
// both pages, the put variables, the registers and the GRCG after every put,
// over a table of widths, heights, positions at the edges, both screen
// heights and colours, through both services; the clipped passes rebuilt
// from their steps and run by the interpreter against their translations;
// and the same puts through both builds of the driver.
#include <gtest/gtest.h>

#include <random>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/grpgdc/grpgdc.h"
#include "translated/programs/programs.h"

namespace grpgdc_sheet_test {

namespace {

// GRPGDC.COM offsets of the put variables.
enum : uint16_t {
    WIDTH = 0x5982,
    ROWS = 0x5984,
    PLANE_SIZE = 0x5986,
    X = 0x5988,
    Y = 0x598A,
    CUT = 0x598C,
    STRIDE = 0x598D,
    COLOUR = 0x5991,
};

// The caller's data segment with its two slot tables; the sprite's sheet
// index there and its data in a segment of its own.
const uint16_t CALLER_DS = 0x5000, SHEET_TABLE = 0x0100, DATA_TABLE = 0x0200, SHEET = 0x1000;
const uint16_t DATA_SEG = 0x6000, PARAGRAPHS = 0x0010, DATA_OFF = 0x0004;
const int SLOT = 5, NUMBER = 3;

// The polling keys of the three pairs' mask loops.
const uint16_t horizontal_mask_jump = 0x0904, bottom_mask_jump = 0x099D, top_mask_jump = 0x0A50;

// What a put draws, from the services' steps.
struct Outcome {
    bool vars = false;    // the position and sizes recorded (steps 6 to 8 reached)
    bool drawn = false;
    int x0 = 0, x1 = 0;   // visible byte columns [x0, x1)
    int y0 = 0, y1 = 0;   // lines drawn [y0, y1)
    int mask_rows = 0;    // sprite rows whose mask is written (from the top drawn)
    uint16_t key = 0;     // the mask loop of the pair, 0 for the dispatcher
    uint16_t exit_key = 0;  // the polled jump back to the exit of the top and bottom paths
    uint16_t width = 0, rows = 0, x = 0;
    uint8_t cut = 0;
};

Outcome outcome(int w, int h, int x, int y, int lines) {
    Outcome o;
    uint16_t ux = (uint16_t)x, uy = (uint16_t)y;
    if ((int16_t)ux >= 80) return o;
    if (uy <= 0x8000 && uy >= lines) return o;
    o.vars = true;
    o.x = ux;
    o.width = (uint16_t)w;
    o.rows = (uint16_t)h;
    if (ux <= 0x8000 && x + w > 80) {
        o.width = (uint16_t)(80 - x);
        o.cut = 1;
    } else if (ux & 0x8000) {
        if (x + w <= 0) return o;
        o.width = (uint16_t)(x + w);
        o.cut = 1;
        o.x = 0;
    }
    o.x0 = x < 0 ? 0 : x;
    o.x1 = o.x0 + o.width;
    if (uy > 0x8000) {
        o.exit_key = 0x0A22;
        if (y + h <= 0) return o;
        // Cut at the top: drawn to its last line, wherever that lies.
        o.rows = (uint16_t)(y + h);
        o.y0 = 0, o.y1 = y + h;
        o.key = top_mask_jump;
    } else if (y + h > lines) {
        o.rows = (uint16_t)(lines - y);
        o.y0 = y, o.y1 = lines;
        o.key = bottom_mask_jump;
        o.exit_key = 0x096F;
    } else {
        o.y0 = y, o.y1 = y + h;
        o.key = o.cut ? horizontal_mask_jump : 0;
    }
    o.drawn = true;
    // The dispatcher's routines of widths 2-40 count their mask rows in one
    // byte (the image names the generic path for width 1).
    o.mask_rows = o.y1 - o.y0;
    if (o.key == 0 && w >= 2 && w <= 40) o.mask_rows = (h & 0xFF) ? (h & 0xFF) : 256;
    return o;
}

struct GrpgdcSheet : KtGrpTest {
    std::vector<uint8_t> data;
    int page = 0;
    uint16_t pixels = 0;  // the sheet entry's width word

    void SetUp() override {
        KtGrpTest::SetUp();
        use_puts(kt_grp_gdc);
    }
    // Build b with its put code and a width table naming for each width its
    // routine, for widths 0 and 1 the generic path.
    void use_puts(const KtGrpBuild& b) {
        use(b);
        kt_grp_put_code(b, &image);
        for (int w = 0; w <= 40; w++)
            kt_virura_put_word(image, at((uint16_t)(0x159C + 2 * w)), at(w < 2 ? 0x1613 : routine_of(w)));
        place();
    }
    static uint16_t routine_of(int w) {
        // The members lie back to back from 1673h, each 20 + o + (12 or 15)
        // + 3 + 4 x (15 + 5 x ceil(w / 2)) + 1 bytes long.
        uint16_t off = 0x1673;
        for (int v = 2; v < w; v++) off = (uint16_t)(off + 20 + v % 2 + (v < 7 ? 12 : 15) + 3 + 4 * (15 + 5 * ((v + 1) / 2)) + 1);
        return off;
    }
    // The slot's table elements, its sheet index (poisoned around the
    // entry) and the sprite's data, `extra` added to the width in pixels.
    void load(int w, int h, uint32_t seed, int extra = 5) {
        kt_poke16(*cpu, kt_lin(CALLER_DS, (uint16_t)(SHEET_TABLE + 2 * SLOT)), SHEET);
        kt_poke16(*cpu, kt_lin(CALLER_DS, (uint16_t)(DATA_TABLE + 4 * SLOT)), 0xDEAD);
        kt_poke16(*cpu, kt_lin(CALLER_DS, (uint16_t)(DATA_TABLE + 4 * SLOT + 2)), DATA_SEG);
        for (int i = 0; i < 8 + 12 * (NUMBER + 2); i++)
            kt_poke8(*cpu, kt_lin(CALLER_DS, (uint16_t)(SHEET + i)), (uint8_t)(0xC0 + i));
        uint16_t e = (uint16_t)(SHEET + 8 + 12 * NUMBER);
        pixels = (uint16_t)(8 * w + extra);
        kt_poke16(*cpu, kt_lin(CALLER_DS, e), PARAGRAPHS);
        kt_poke16(*cpu, kt_lin(CALLER_DS, (uint16_t)(e + 2)), DATA_OFF);
        kt_poke16(*cpu, kt_lin(CALLER_DS, (uint16_t)(e + 4)), pixels);
        kt_poke16(*cpu, kt_lin(CALLER_DS, (uint16_t)(e + 6)), (uint16_t)h);
        std::mt19937 r(seed);
        data.assign((size_t)5 * w * h, 0);
        for (auto& b : data) b = (uint8_t)r();
        for (size_t i = 0; i < data.size(); i++)
            kt_poke8(*cpu, kt_lin((uint16_t)(DATA_SEG + PARAGRAPHS), (uint16_t)(DATA_OFF + i)), data[i]);
    }
    // The model: on the access page, each drawn byte's mask bits (in the
    // rows whose mask is written) take the colour's tiles in all four
    // planes, then for colour 0 each plane's bits are ORed in. The
    // dispatcher's routines read the planes on from where the mask rows
    // they wrote end.
    KtVram model(KtVram v, const Outcome& o, int w, int h, int x, int y, uint8_t colour) {
        if (!o.drawn) return v;
        size_t planes = (size_t)w * (o.key == 0 ? o.mask_rows : h);
        for (int line = o.y0; line < o.y1; line++)
            for (int col = o.x0; col < o.x1; col++) {
                int r = line - y, b = col - x;
                uint8_t mask = line - o.y0 < o.mask_rows ? data[(size_t)r * w + b] : 0;
                for (int k = 0; k < 4; k++) {
                    uint8_t tile = colour ? kt_virura_tile(colour, k) : 0;
                    uint8_t& px = v.at(page, k, (uint32_t)(80 * line + col));
                    px = (uint8_t)((px & ~mask) | (tile & mask));
                    if (colour == 0) px |= data[planes + (size_t)k * w * h + (size_t)r * w + b];
                }
            }
        return v;
    }
    // One put through the top-left service (or the bottom-centre one, its
    // point computed back), checked against the model.
    void check_put(int w, int h, int x, int y, int lines, uint8_t colour, bool centred, const KtVram& background) {
        SCOPED_TRACE(testing::Message() << "w " << w << " h " << h << " x " << x << " y " << y << " lines "
                                        << lines << " colour " << (int)colour
                                        << (centred ? " bottom-centre" : " top-left"));
        kt_vram_restore(background);
        pc98_out8(cpu, 0xA6, (uint8_t)page);
        put_word(at(0x5993), (uint16_t)lines);
        for (uint16_t v = WIDTH; v <= STRIDE + 1; v++) put_byte(at(v), 0xA5);
        put_byte(at(COLOUR), 0xA5);
        // The GRCG off with its tile index at 2: a put that draws leaves it 0.
        pc98_out8(cpu, 0x7C, 0);
        pc98_out8(cpu, 0x7E, 0x11);
        pc98_out8(cpu, 0x7E, 0x22);
        int half = pixels >> 4;
        cpu->ds = CALLER_DS;
        cpu->si = SHEET_TABLE;
        cpu->di = DATA_TABLE;
        cpu->bx = (uint16_t)((colour << 12) | (SLOT << 8) | NUMBER);
        cpu->cx = (uint16_t)(centred ? x + half : x);
        cpu->dx = (uint16_t)(centred ? y + h - 1 : y);
        cpu->es = 0x4321;
        cpu->bp = 0x5555;
        cpu->flags = 0x0202;
        CpuState in = *cpu;
        Outcome o = outcome(w, h, x, y, lines);
        KtPollRecorder rec;
        ASSERT_TRUE(grp_service(centred ? 0x0758 : 0x0788));
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), model(background, o, w, h, x, y, colour)), "");
        // Every register as on entry but AX, the gate's; the bottom-centre
        // service returns its corner, and AX its half width.
        EXPECT_EQ(cpu->ax, centred ? (uint16_t)half : at(0x0788));
        EXPECT_EQ(cpu->cx, (uint16_t)x);
        EXPECT_EQ(cpu->dx, (uint16_t)y);
        EXPECT_EQ(cpu->bx, in.bx);
        EXPECT_EQ(cpu->si, in.si);
        EXPECT_EQ(cpu->di, in.di);
        EXPECT_EQ(cpu->bp, in.bp);
        EXPECT_EQ(cpu->ds, in.ds);
        EXPECT_EQ(cpu->es, in.es);
        EXPECT_EQ(video_grcg.grcg_mode, 0);
        EXPECT_EQ(video_grcg.grcg_tile_index, o.drawn ? 0 : 2);
        EXPECT_EQ(byte_at(at(COLOUR)), colour);
        if (o.vars) {
            EXPECT_EQ(word_at(at(X)), o.x);
            EXPECT_EQ(word_at(at(Y)), (uint16_t)y);
            EXPECT_EQ(byte_at(at(CUT)), o.cut);
            EXPECT_EQ(word_at(at(STRIDE)), w);
            EXPECT_EQ(word_at(at(WIDTH)), o.width);
            EXPECT_EQ(word_at(at(ROWS)), o.rows);
            EXPECT_EQ(word_at(at(PLANE_SIZE)), (uint16_t)(w * h));
        } else {
            EXPECT_EQ(word_at(at(Y)), 0xA5A5);
            EXPECT_EQ(word_at(at(WIDTH)), 0xA5A5);
        }
        // The pair that ran, by its mask loop.
        for (uint16_t key : {horizontal_mask_jump, bottom_mask_jump, top_mask_jump})
            EXPECT_EQ(kt_poll_count(at(key)), o.drawn && o.key == key ? (size_t)(o.y1 - o.y0) : 0u) << key;
        for (uint16_t key : {0x0A22, 0x096F}) EXPECT_EQ(kt_poll_count(at(key)), o.exit_key == key ? 1u : 0u) << key;
    }
};

TEST_F(GrpgdcSheet, EveryWidthAndHeightAgainstTheModel) {
    KtVram background = kt_vram_random(1);
    int n = 0;
    for (int w = 1; w <= 45; w++)
        for (int h : {1, 16, 256, 257}) {
            load(w, h, (uint32_t)(w * 1000 + h), n % 8);
            int x = (w * 7) % (81 - w), y = h > 16 ? (w % 3) * 60 : 383 - w;
            page = n & 1;
            check_put(w, h, x, y, 400, (uint8_t)(n % 3 ? 0 : 1 + w % 15), n % 5 == 0, background);
            n++;
        }
}

TEST_F(GrpgdcSheet, EdgesOfBothScreenHeightsAgainstTheModel) {
    int n = 0;
    for (int lines : {400, 192}) {
        KtVram background = kt_vram_random((uint32_t)lines);
        for (int w : {1, 2, 3, 7, 15, 40, 41, 45})
            for (int h : {1, 16, 257}) {
                load(w, h, (uint32_t)(w * 7 + h + lines));
                const int xs[] = {79, 80, -w, -w + 1, 0, 80 - w, 81 - w};
                const int ys[] = {lines - 1, -h, -h + 1, lines - h, 0, -32768};
                for (int x : xs)
                    for (int y : ys) {
                        page = n & 1;
                        check_put(w, h, x, y, lines, (uint8_t)(n % 4 ? 0 : 1 + n % 15), n % 3 == 1, background);
                        n++;
                    }
            }
    }
}

// The description's own cases, named.
TEST_F(GrpgdcSheet, NamedCases) {
    KtVram zero;
    zero.bytes.assign(VIDEO_VRAM_BYTES, 0);
    // 3 x 4 at (-1, -2): 2 bytes by 2 lines at column 0 of line 0, by the
    // top pair, from source offsets 7 and 10 of each image.
    {
        load(3, 4, 1);
        for (size_t i = 0; i < data.size(); i++) data[i] = i < 12 ? 0 : (uint8_t)i;
        for (size_t i = 0; i < data.size(); i++)
            kt_poke8(*cpu, kt_lin((uint16_t)(DATA_SEG + PARAGRAPHS), (uint16_t)(DATA_OFF + i)), data[i]);
        page = 0;
        check_put(3, 4, -1, -2, 400, 0, false, zero);
        for (int k = 0; k < 4; k++) {
            EXPECT_EQ(kt_vram_snapshot().at(0, k, 0), 12 * (k + 1) + 7);
            EXPECT_EQ(kt_vram_snapshot().at(0, k, 80), 12 * (k + 1) + 10);
        }
    }
    // Cut 3 bytes at the left of a 5-byte sprite: each line from source
    // offsets 3, 8, 13 and 18 of each image.
    {
        load(5, 4, 2);
        for (size_t i = 0; i < data.size(); i++) data[i] = i < 20 ? 0 : (uint8_t)i;
        for (size_t i = 0; i < data.size(); i++)
            kt_poke8(*cpu, kt_lin((uint16_t)(DATA_SEG + PARAGRAPHS), (uint16_t)(DATA_OFF + i)), data[i]);
        check_put(5, 4, -3, 10, 400, 0, false, zero);
        for (int k = 0; k < 4; k++)
            for (int r = 0; r < 4; r++) {
                EXPECT_EQ(kt_vram_snapshot().at(0, k, (uint32_t)(80 * (10 + r))), 20 * (k + 1) + 3 + 5 * r);
                EXPECT_EQ(kt_vram_snapshot().at(0, k, (uint32_t)(80 * (10 + r) + 1)), 20 * (k + 1) + 4 + 5 * r);
            }
    }
    // The bottom-centre service: 24 pixels (3 bytes) at centre column 10
    // start at column 9; 16 lines at bottom line 100 start at line 85.
    {
        load(3, 16, 3, 0);
        cpu->ds = CALLER_DS;
        cpu->si = SHEET_TABLE;
        cpu->di = DATA_TABLE;
        cpu->bx = (SLOT << 8) | NUMBER;
        cpu->cx = 10;
        cpu->dx = 100;
        ASSERT_TRUE(grp_service(0x0758));
        EXPECT_EQ(cpu->cx, 9);
        EXPECT_EQ(cpu->dx, 85);
        EXPECT_EQ(cpu->ax, 1);  // 24 >> 4
        EXPECT_EQ(word_at(at(X)), 9);
        EXPECT_EQ(word_at(at(Y)), 85);
    }
    // A width of 8w + 7 pixels draws w bytes.
    {
        load(2, 3, 4, 7);
        check_put(2, 3, 30, 30, 400, 0, false, zero);
        check_put(2, 3, 30, 30, 400, 0, true, zero);
    }
}

// The return offsets the services' calls push, read off the stack at the
// first polling point of each pass (under the words the pass pushed
// itself), in the order the passes run.
struct Seen {
    uint16_t key;
    int depth;          // words above the return offset at that polling point
    bool once = false;  // noted at the first visit only
    bool done = false;
};
static std::vector<Seen> watched;
static std::vector<uint16_t> returns_seen;
static void note_return(CpuState* cpu, const KtPoll& poll) {
    for (Seen& w : watched)
        if ((uint16_t)poll.key == w.key && !w.done) {
            w.done = w.once;
            uint16_t r = kt_peek16(*cpu, kt_lin(cpu->ss, (uint16_t)(cpu->sp + 2 * w.depth)));
            if (returns_seen.empty() || returns_seen.back() != r) returns_seen.push_back(r);
        }
}

TEST_F(GrpgdcSheet, EachPathCallsWithItsReturnOffsets) {
    struct Case {
        const char* path;
        int w, h, x, y;
        std::vector<Seen> watch;
        std::vector<uint16_t> want;
    } cases[] = {
        // The member's mask loop (the dispatcher jumped to it), then its RET.
        {"no cut", 4, 3, 10, 10, {{0x1782, 0}}, {0x08B1}},
        // The generic path's mask pass, called by the path the dispatcher
        // jumped to, and the plane pass four times.
        {"no cut, wide",
         41,
         2,
         0,
         10,
         {{0x164C, 0, true}, {0x164C, 1, true}, {0x166A, 0}},
         {0x1616, 0x08B1, 0x1624, 0x162A, 0x1630, 0x1636}},
        // The pairs: the mask pass's row loop (the bottom and top ones keep
        // SI on the stack), the plane pass's byte loop (with the row's SI).
        {"left", 5, 2, -3, 10, {{0x0904, 0}, {0x0923, 1}}, {0x08B6, 0x08C4, 0x08CA, 0x08D0, 0x08D6}},
        {"bottom", 5, 4, 10, 398, {{0x099D, 1}, {0x09C3, 2}}, {0x094F, 0x095D, 0x0963, 0x0969, 0x096F}},
        {"top", 5, 4, 10, -2, {{0x0A50, 1}, {0x0A76, 2}}, {0x0A02, 0x0A10, 0x0A16, 0x0A1C, 0x0A22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        load(c.w, c.h, 11);
        put_word(0x5993, 400);
        cpu->ds = CALLER_DS;
        cpu->si = SHEET_TABLE;
        cpu->di = DATA_TABLE;
        cpu->bx = (SLOT << 8) | NUMBER;
        cpu->cx = (uint16_t)c.x;
        cpu->dx = (uint16_t)c.y;
        watched = c.watch;
        returns_seen.clear();
        {
            KtPollRecorder rec;
            kt_polls_set_hook(note_return);
            EXPECT_TRUE(grp_service(0x0788));
            kt_polls_set_hook(nullptr);
        }
        EXPECT_EQ(returns_seen, c.want);
    }
}

// ---------------------------------------------------------------------------
// The clipped passes, rebuilt from their steps at the driver's offsets.

struct GrpgdcPassesDiff : KtGrpTest {
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        static KtBytes code;
        if (code.empty()) {
            std::string error;
            EXPECT_TRUE(kt_nasm(kt_grp_passes_listing(kt_grp_gdc), &code, &error)) << error;
        }
        KtImage image = kt_grp_image(kt_grp_gdc);
        kt_image_put(image, 0x08DA, KtBytes(code.begin() + 0x08DA, code.end()));
        return kt_grp_diff_routine(kt_grp_gdc, seg, image, entry, fn);
    }
    std::function<void(CpuState*)> input(uint16_t seg, int w, int rows, int stride, int height, uint8_t colour,
                                         uint16_t at, uint16_t ax, bool df, uint32_t seed) {
        return kt_grp_pass_input(kt_grp_gdc, seg, w, rows, stride, height, colour, at, ax, df, seed);
    }
};

TEST_F(GrpgdcPassesDiff, PassesAgreeWithTheirInstructions) {
    struct Pair {
        uint16_t mask, plane;
        TranslatedFn mask_fn, plane_fn;
    } pairs[] = {{0x08DA, 0x090B, grpgdc_08da, grpgdc_090b},
                 {0x0972, 0x09AA, grpgdc_0972, grpgdc_09aa},
                 {0x0A25, 0x0A5D, grpgdc_0a25, grpgdc_0a5d}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.mask);
        EXPECT_EQ(kt_diff_expect(cpu, routine(p.mask, p.mask_fn), kt_grp_pass_cases(kt_grp_gdc, seg, false)), 5);
        EXPECT_EQ(kt_diff_expect(cpu, routine(p.plane, p.plane_fn), kt_grp_pass_cases(kt_grp_gdc, seg, true)), 5);
    }
}

// 0926h: the plane pass of the horizontal pair entered after a row, at its
// step of the source; it finishes that pass.
TEST_F(GrpgdcPassesDiff, TheHorizontalPlanePassEnteredMidPass) {
    auto mid = [&](uint16_t bx, uint16_t es, bool df) {
        return [&, bx, es, df](CpuState* c) {
            input(seg, 3, 4, 7, 6, 0, 80 * 40 + 77, es, df, bx)(c);
            pc98_out8(c, 0x7C, 0);
            c->es = es;
            c->bx = bx;
            c->bp = 80 * 41 + 77;
            c->di = 80 * 41 + 80;
            c->cx = 0;
        };
    };
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0926, grpgdc_0926),
                             {{"the last row done", mid(1, 0xB000, false)},
                              {"three rows left", mid(3, 0xE000, false)},
                              {"two rows left, DF set", mid(2, 0xA800, true)}}),
              3);
    // The bottom cut to 2 of 10 lines: each plane pass starts one plane
    // size after the one before.
    place();
    input(seg, 5, 2, 5, 10, 0, 160, 0xA800, false, 9)(cpu);
    uint16_t si = cpu->si;
    ASSERT_TRUE(call(grpgdc_0972));
    EXPECT_EQ(cpu->si, (uint16_t)(si + 50));
    for (uint16_t s : {0xA800, 0xB000, 0xB800, 0xE000}) {
        si = cpu->si;
        cpu->ax = s;
        ASSERT_TRUE(call(grpgdc_09aa));
        EXPECT_EQ(cpu->si, (uint16_t)(si + 50));
        EXPECT_EQ(cpu->bp, 160 + 2 * 80);
    }
}

// ---------------------------------------------------------------------------
// The same puts through both builds: identical planes, variables, registers
// (but the gate's AX), GRCG and cycles; widths 15, 17 and 21-39 run in the
// interpreter in this build and translated in the EGC build.

struct GrpgdcSheetBuilds : GrpgdcSheet {
    struct Run {
        KtVram vram;
        KtRegs regs;
        uint64_t cycles;
        std::vector<uint8_t> vars;
        uint8_t grcg_mode;
        size_t polls;
    };
    Run run(const KtGrpBuild& b, int w, int h, int x, int y, int lines, uint8_t colour, bool centred) {
        pc98_reset_state();
        use_puts(b);
        load(w, h, (uint32_t)(w + 97 * h));
        kt_vram_restore_random((uint32_t)(w * h));
        pc98_out8(cpu, 0xA6, 1);
        put_word(at(0x5993), (uint16_t)lines);
        cpu->ds = CALLER_DS;
        cpu->si = SHEET_TABLE;
        cpu->di = DATA_TABLE;
        cpu->bx = (uint16_t)((colour << 12) | (SLOT << 8) | NUMBER);
        cpu->cx = (uint16_t)x;
        cpu->dx = (uint16_t)y;
        cpu->es = 0x4321;
        cpu->bp = 0x5555;
        cpu->flags = 0x0202;
        cpu->cycles = 1000000;
        rt_poll_last_key = 0;
        kt_port_fraction_reset();
        Run r;
        {
            KtPollRecorder rec;
            EXPECT_TRUE(grp_service(centred ? 0x0758 : 0x0788));
            r.polls = kt_polls().size();
        }
        r.vram = kt_vram_snapshot();
        r.regs = kt_regs(*cpu);
        r.regs.w[0] = centred ? r.regs.w[0] : 0;  // AX: each build's own service offset
        r.cycles = cpu->cycles;
        for (uint16_t v = WIDTH; v <= COLOUR; v++) r.vars.push_back(byte_at(at(v)));
        r.grcg_mode = video_grcg.grcg_mode;
        return r;
    }
};

TEST_F(GrpgdcSheetBuilds, SamePutsGiveTheSameResult) {
    struct Case {
        int w, h, x, y, lines;
        uint8_t colour;
        bool centred;
    } cases[] = {
        {2, 16, 10, 20, 400, 0, false},   {7, 3, 40, 100, 400, 5, true},   {15, 16, 3, 50, 400, 0, false},
        {17, 9, 60, 180, 192, 0, true},   {21, 4, 0, 0, 400, 12, false},   {30, 20, 25, 300, 400, 0, false},
        {39, 257, 1, 0, 400, 0, false},   {40, 256, 40, 10, 400, 3, false}, {45, 16, 35, 2, 400, 0, true},
        {15, 16, -4, -3, 400, 0, false},  {39, 10, 70, 185, 192, 0, false}, {17, 5, 75, 396, 400, 9, false},
        {1, 8, 79, 0, 400, 0, false},     {3, 4, -1, -2, 192, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "w " << c.w << " h " << c.h << " x " << c.x << " y " << c.y);
        Run g = run(kt_grp_gdc, c.w, c.h, c.x, c.y, c.lines, c.colour, c.centred);
        Run e = run(kt_grp_egc, c.w, c.h, c.x, c.y, c.lines, c.colour, c.centred);
        EXPECT_EQ(kt_vram_diff(g.vram, e.vram), "");
        EXPECT_EQ(kt_changed(g.regs, e.regs), "");
        EXPECT_EQ(g.vars, e.vars);
        EXPECT_EQ(g.grcg_mode, e.grcg_mode);
        EXPECT_EQ(g.cycles, e.cycles);
        // The interpreter reaches the scheduler at its own points: the
        // polls are compared where both builds run translated code.
        bool interpreted = c.w == 15 || c.w == 17 || (c.w >= 21 && c.w <= 39);
        if (!interpreted || outcome(c.w, c.h, c.x, c.y, c.lines).key != 0) {
            EXPECT_EQ(g.polls, e.polls);
        }
    }
}

}  // namespace

}  // namespace grpgdc_sheet_test
