// The stage title over the fake driver and fake pictures (a decoder that
// draws a picture of its own for each file into the VRAM planes or into the
// plane buffers), against a model of both forms written here: the pages,
// overlays, line copies and dissolves in the real VRAM planes, the scroll
// values given to service 24, the skips and the end. The line copy and the
// fourth-plane OR copy also run as listed instructions in the interpreter.
#include <algorithm>

#include "runtime/pc98/video.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_dos.h"
#include "tests/support/kt_polls.h"
#include "tests/translated/en/jo/en_jo_stage_title_listing.h"
#include "tests/translated/ja/jo/jo_stage_title_fixture.h"
#include "translated/programs/programs.h"

namespace jo_stage_title_test {

namespace {

// ---------------------------------------------------------------------------
// The two helpers of the line copy and the dissolves, as instructions (the
// stage title's listing, whose bytes are the same in both builds).

class JoStageTitleListing : public KtProgramTest {
  protected:
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtImage im = kt_image(0, 0x60A0);
        kt_image_put(im, 0x5C7C, kt_nasm(en_jo_stage_title_listing(0)));
        return kt_diff_routine(&jo_module, im, entry, fn);
    }
};

TEST_F(JoStageTitleListing, LineCopy) {
    std::vector<KtDiffCase> cases;
    for (uint16_t scroll : {0, 1, 200, 399, 400}) {
        cases.push_back({"scroll " + std::to_string(scroll), [scroll](CpuState* c) {
                             fill_vram(scroll);
                             rt_write16(c, c->ds, 0x296D, scroll);
                             pc98_out8(c, 0xA6, 1);
                         }});
    }
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x5FF1, jo_stage_title_copy_line), cases), (int)cases.size());
}

TEST_F(JoStageTitleListing, FourthPlaneOrCopy) {
    struct Case {
        const char* name;
        uint16_t lines, mask, si, di;
        uint8_t page;
    } table[] = {
        {"one line, bit 0", 1, 0x0001, 0x0000, 0x0000, 0},
        {"three lines turning from bit 15", 3, 0x8000, 0x7D00, 0x0050, 1},
        {"a whole page, all bits", 400, 0xFFFF, 0x7D00, 0x0000, 0},
        {"the lower lines, bit 6", 17, 0x0040, 0x7D00 - 17 * 80, 0x7D00 - 17 * 80, 1},
    };
    std::vector<KtDiffCase> cases;
    for (const Case& t : table) {
        cases.push_back({t.name, [t](CpuState* c) {
                             fill_vram(t.lines);
                             uint16_t buffer = 0x2000;
                             for (uint32_t o = 0; o < 0xFA00; o++)
                                 rt_write8(c, buffer, (uint16_t)o, sparse(99, o) | sparse(98, o));
                             pc98_out8(c, 0xA6, t.page);
                             c->bx = buffer;
                             c->cx = t.lines;
                             c->dx = t.mask;
                             c->si = t.si;
                             c->di = t.di;
                         }});
    }
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x607A, jo_plane3_or_copy), cases), (int)cases.size());
}

// ---------------------------------------------------------------------------
// The sequence.

// The model: the planes of both pages (the visible 400 lines and the line
// below them, which a scroll of 0 copies), and what service 24 is given.
struct Model {
    std::vector<uint8_t> p[2][4];
    std::vector<uint16_t> scrolls;
    Model() {
        for (auto& page : p)
            for (auto& plane : page) plane.assign(VIDEO_PLANE_BYTES, 0);
    }
    void picture(int page, int pic) {
        for (int plane = 0; plane < 4; plane++)
            for (uint32_t i = 0; i < 0x7D00; i++) p[page][plane][i] = screen_byte(pic, plane, i);
    }
    static uint16_t buffer_word(int pic, uint32_t off) {
        return (uint16_t)(buffer_byte(pic, off) | buffer_byte(pic, off + 1) << 8);
    }
    // CX lines of the buffer from src into the fourth plane from dst, each
    // word ANDed with the mask, which turns left by 9 bits per line.
    void or_copy(int page, int pic, uint32_t src, uint32_t dst, int lines, uint16_t mask) {
        for (int l = 0; l < lines; l++) {
            for (int w = 0; w < 40; w++) {
                uint16_t v = (uint16_t)(buffer_word(pic, src) & mask);
                p[page][3][dst] |= (uint8_t)v;
                p[page][3][dst + 1] |= (uint8_t)(v >> 8);
                src += 2;
                dst += 2;
            }
            mask = (uint16_t)(mask << 9 | mask >> 7);
        }
    }
    // A word ORed into the same offset of the four planes of page 0.
    void or_all(uint32_t off, uint16_t v) {
        for (int plane = 0; plane < 4; plane++) {
            p[0][plane][off] |= (uint8_t)v;
            p[0][plane][off + 1] |= (uint8_t)(v >> 8);
        }
    }
    // `steps` masks of the dissolve, then (fewer than 16) a skip at the
    // next step's check: the form ends there.
    void first_form(int stage, uint16_t scroll_end, int steps = 16) {
        picture(0, PIC_PAGE0);
        picture(1, PIC_PAGE1);
        if (stage != 0) {
            or_copy(0, PIC_OVERLAY, 0x7D00, 0, 400, 0xFFFF);
            or_copy(1, PIC_OVERLAY, 0, 0, 400, 0xFFFF);
        }
        uint16_t scroll = 0;
        bool dissolved = false;
        scrolls.push_back(0);
        for (int pass = 0; pass < 600; pass++) {
            uint32_t line = (uint32_t)(400 - scroll) * 80;
            for (int plane = 0; plane < 4; plane++)
                for (uint32_t i = 0; i < 80; i++) p[0][plane][line + i] = p[1][plane][line + i];
            scrolls.push_back(scroll);
            if (scroll < scroll_end) {
                scroll++;
            } else if (scroll == scroll_end && !dissolved) {
                for (int m = 0; m < steps; m++) {
                    if (scroll != 400) or_copy(0, PIC_DISSOLVE, 0x7D00, 0, 400 - scroll, (uint16_t)(1 << m));
                    if (scroll != 0) {
                        uint32_t at = 0x7D00 - 80u * scroll;
                        or_copy(0, PIC_DISSOLVE, at, at, scroll, (uint16_t)(1 << m));
                    }
                }
                if (steps < 16) return;
                dissolved = true;
            }
        }
    }
    void second_form(bool overlay, int steps = 16) {
        picture(0, PIC_LATE);
        if (overlay)
            for (uint32_t o = 0; o < 0x7D00; o += 2) {
                uint16_t v = buffer_word(PIC_LATE_OVERLAY, o);
                if (v) or_all(o, v);
            }
        for (int m = 0; m < steps; m++) {
            uint16_t mask = (uint16_t)(1 << m);
            for (uint32_t line = 0; line < 400; line++) {
                for (uint32_t w = 0; w < 40; w++) {
                    uint32_t o = line * 80 + 2 * w;
                    uint16_t v = (uint16_t)(buffer_word(PIC_LATE_DISSOLVE, o) & mask);
                    if (v) or_all(o, v);
                }
                mask = (uint16_t)(mask << 9 | mask >> 7);
            }
        }
    }
};

struct JoStageTitle : JoStageTitleTest {
    // The planes against the model's; the first difference named.
    static std::string differ(const Model& m) {
        for (int page = 0; page < 2; page++)
            for (int plane = 0; plane < 4; plane++)
                for (uint32_t i = 0; i < 0x7D50; i++)
                    if (vram(page, plane, i) != m.p[page][plane][i]) {
                        char s[96];
                        snprintf(s, sizeof s, "page %d plane %d offset %04Xh: %02X, model %02X", page, plane, i,
                                 vram(page, plane, i), m.p[page][plane][i]);
                        return s;
                    }
        return "";
    }
    std::vector<uint16_t> scrolls() {
        std::vector<uint16_t> v;
        for (const KtJoCall& c : grp_calls(24)) v.push_back(c.regs.dx);
        return v;
    }
    // The music requests (INT 60h) with their AX.
    static std::vector<uint16_t> music() {
        std::vector<uint16_t> v;
        for (const KtIntCall& c : kt_int_calls)
            if (c.vector == 0x60) v.push_back(c.ax);
        return v;
    }
    // The driver services from the last fade of the music on.
    static std::vector<int> end_services() {
        std::vector<int> all = kt_jo_grp_numbers();
        return std::vector<int>(all.end() - (all.size() < 4 ? all.size() : 4), all.end());
    }
    void run_title(int stage) {
        set8(JO_STAGE, (uint8_t)stage);
        set8(JO_HUD_FRAME_REQUEST, 0);
        KtRegs before = kt_jo_mark_registers(cpu, 0x3333);
        cpu->ds = 0x1234;
        before = kt_regs(*cpu);
        ASSERT_TRUE(call(jo_stage_title));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        EXPECT_EQ(var8(JO_HUD_FRAME_REQUEST), 1);
    }
};

TEST_F(JoStageTitle, FirstFormAgainstTheModel) {
    struct Case {
        const char* name;
        int stage;
        uint16_t scroll_end;
    } cases[] = {
        {"stage 0: no overlay, the dissolve at line 3", 0, 3},
        {"a scroll end of 0: the dissolve on the first frame", 2, 0},
        {"scroll end 37", 5, 37},
        {"scroll end 400: the dissolve from the first half only", 4, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_jo_calls.clear();
        kt_int_calls.clear();
        decodes.clear();
        memset(video_vram.vram_bytes, 0, sizeof video_vram.vram_bytes);
        scroll_ends(c.scroll_end);
        run_title(c.stage);
        Model m;
        m.first_form(c.stage, c.scroll_end);
        m.scrolls.push_back(0);  // the end's
        EXPECT_EQ(differ(m), "");
        EXPECT_EQ(scrolls(), m.scrolls);
        // Page 0's picture, page 1's, (the overlay,) the dissolve picture.
        std::vector<int> pics;
        for (const Decode& d : decodes) pics.push_back(d.pic * 10 + d.buffered);
        std::vector<int> want = {PIC_PAGE0 * 10, PIC_PAGE1 * 10};
        if (c.stage) want.push_back(PIC_OVERLAY * 10 + 1);
        want.push_back(PIC_DISSOLVE * 10 + 1);
        EXPECT_EQ(pics, want);
        ASSERT_GE(decodes.size(), 2u);
        EXPECT_EQ(decodes[0].page, 0);
        EXPECT_EQ(decodes[1].page, 1);
        EXPECT_EQ(video_vram.display_page, 0);
        EXPECT_EQ(var16(JO_STAGE_TITLE_SCROLL), c.scroll_end);
        EXPECT_EQ(var8(JO_STAGE_TITLE_DISSOLVED), 1);
        // The fades with the picture's palette, the song, its fade at speed
        // 3 and the end's services.
        std::vector<KtJoCall> in = grp_calls(13), out = grp_calls(14);
        ASSERT_EQ(in.size(), 1u);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(in[0].regs.si, JO_PICTURE_PALETTE);
        EXPECT_EQ(out[0].regs.si, JO_PICTURE_PALETTE);
        ASSERT_FALSE(music().empty());
        // The song is read into the buffer the driver gives (AH = 06h) once,
        // before the song's start (AH = 00h).
        std::vector<int> ah;
        for (uint16_t a : music()) ah.push_back(a >> 8);
        EXPECT_EQ(std::count(ah.begin(), ah.end(), 0x06), 1);
        auto buffer = std::find(ah.begin(), ah.end(), 0x06);
        EXPECT_NE(std::find(buffer, ah.end(), 0x00), ah.end());
        EXPECT_EQ(music().back(), 0x0203);
        EXPECT_EQ(end_services(), (std::vector<int>{24, 22, 2, 2}));
    }
}

TEST_F(JoStageTitle, SecondFormAgainstTheModel) {
    struct Case {
        const char* name;
        int stage;
        bool overlay;
    } cases[] = {
        {"stage 8 with its overlay", 8, true},
        {"stage 9 with an overlay entry FFFFh: none drawn", 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_jo_calls.clear();
        decodes.clear();
        memset(video_vram.vram_bytes, 0, sizeof video_vram.vram_bytes);
        if (!c.overlay) set16((uint16_t)(JO_LATE_TITLE_OVERLAY_NAMES + 2 * (c.stage - 7)), 0xFFFF);
        run_title(c.stage);
        Model m;
        m.second_form(c.overlay);
        EXPECT_EQ(differ(m), "");
        std::vector<int> pics;
        for (const Decode& d : decodes) pics.push_back(d.pic * 10 + d.buffered);
        std::vector<int> want = {PIC_LATE * 10};
        if (c.overlay) want.push_back(PIC_LATE_OVERLAY * 10 + 1);
        want.push_back(PIC_LATE_DISSOLVE * 10 + 1);
        EXPECT_EQ(pics, want);
        EXPECT_EQ(scrolls(), std::vector<uint16_t>{0});  // the end's only
        EXPECT_EQ(grp_calls(13).size(), 1u);
        EXPECT_EQ(grp_calls(14).size(), 1u);
        EXPECT_EQ(end_services(), (std::vector<int>{24, 22, 2, 2}));
    }
}

TEST_F(JoStageTitle, SkipsAndStageSeven) {
    struct Case {
        const char* name;
        int stage;
        uint16_t held;          // the input word held throughout
        std::vector<int> pics;  // picture * 10 + buffered
    } cases[] = {
        // Held when the frame loop begins: the first form ends at its first
        // skip check, before any line is copied; stage 7's second form
        // still runs and ends at its own first check.
        {"stage 3, button 2 held", 3, 0x20, {10, 20, 41, 51}},
        {"stage 3, button 1 held with a direction", 3, 0x11, {10, 20, 41, 51}},
        {"stage 7, button 2 held", 7, 0x20, {10, 20, 41, 51, 30, 61, 71}},
        {"stage 7, no button", 7, 0, {10, 20, 41, 51, 30, 61, 71}},
        {"stage 7, directions only", 7, 0x0F, {10, 20, 41, 51, 30, 61, 71}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_jo_calls.clear();
        kt_int_calls.clear();
        decodes.clear();
        // Patterns below the pictures too, so that a copy of line 400 (the
        // first one, at scroll 0) would show.
        fill_vram(17);
        Model m;
        for (int page = 0; page < 2; page++)
            for (int plane = 0; plane < 4; plane++)
                m.p[page][plane].assign(&vram(page, plane, 0), &vram(page, plane, 0) + VIDEO_PLANE_BYTES);
        scroll_ends(5);
        hold(c.held);
        run_title(c.stage);
        hold(0);
        std::vector<int> pics;
        for (const Decode& d : decodes) pics.push_back(d.pic * 10 + d.buffered);
        EXPECT_EQ(pics, c.pics);
        if (c.held & 0x30) {
            // The pictures and overlays only; then the second form's
            // picture and overlay over page 0.
            m.picture(0, PIC_PAGE0);
            m.picture(1, PIC_PAGE1);
            m.or_copy(0, PIC_OVERLAY, 0x7D00, 0, 400, 0xFFFF);
            m.or_copy(1, PIC_OVERLAY, 0, 0, 400, 0xFFFF);
            m.scrolls = {0};
            if (c.stage == 7) {
                m.picture(0, PIC_LATE);
                for (uint32_t o = 0; o < 0x7D00; o += 2)
                    if (uint16_t v = Model::buffer_word(PIC_LATE_OVERLAY, o)) m.or_all(o, v);
            }
        } else {
            m.first_form(c.stage, 5);
            m.second_form(true);
        }
        m.scrolls.push_back(0);
        EXPECT_EQ(differ(m), "");
        EXPECT_EQ(scrolls(), m.scrolls);
        EXPECT_EQ(var16(JO_STAGE_TITLE_SCROLL), c.held & 0x30 ? 0 : 5);
        // Each form fades out once; the song is loaded once and started
        // once; the end as always.
        EXPECT_EQ(grp_calls(14).size(), c.stage == 7 ? 2u : 1u);
        std::vector<uint16_t> mu = music();
        EXPECT_EQ(std::count(mu.begin(), mu.end(), 0x0203), 1);
        EXPECT_EQ(mu.back(), 0x0203);
        EXPECT_EQ(end_services(), (std::vector<int>{24, 22, 2, 2}));
    }
}

// A button pressed during a dissolve, after step k: the form ends at the
// next step's skip check, with the masks 1, 2 ... 2^(k-1) applied (each
// turning by 9 bits from line to line).
uint16_t press_key;  // the polling point that closes a dissolve step
int press_after, press_seen;

void press_in_dissolve(CpuState*, const KtPoll& poll) {
    if ((uint16_t)poll.key == press_key && ++press_seen == press_after) host_key_set_held(0x2A, 1);
}

TEST_F(JoStageTitle, ButtonDuringADissolve) {
    struct Case {
        const char* name;
        int stage;
        uint16_t step_loop;
        int steps;
    } cases[] = {
        {"first form, after step 1", 2, 0x5DD4, 1},
        {"first form, after step 5", 6, 0x5DD4, 5},
        {"second form, after step 3", 8, 0x5F3E, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_jo_calls.clear();
        decodes.clear();
        memset(video_vram.vram_bytes, 0, sizeof video_vram.vram_bytes);
        scroll_ends(2);
        press_key = c.step_loop;
        press_after = c.steps;
        press_seen = 0;
        {
            KtPollRecorder polls;
            kt_polls_set_hook(press_in_dissolve);
            run_title(c.stage);
            EXPECT_EQ(kt_poll_count(c.step_loop), (size_t)c.steps);
        }
        hold(0);
        Model m;
        if (c.stage <= 7) {
            m.first_form(c.stage, 2, c.steps);
        } else {
            m.second_form(true, c.steps);
        }
        m.scrolls.push_back(0);
        EXPECT_EQ(differ(m), "");
        if (c.stage <= 7) {
            EXPECT_EQ(scrolls(), m.scrolls);
        }
        EXPECT_EQ(var8(JO_STAGE_TITLE_DISSOLVED), 0);
        EXPECT_EQ(grp_calls(14).size(), 1u);
        EXPECT_EQ(end_services(), (std::vector<int>{24, 22, 2, 2}));
    }
}

// Each loop's polling point and how often it is passed: stage 3 with a
// scroll end of 0 and a button pressed after its dissolve (the first pass
// only), stage 8 with a button pressed after its second dissolve step.
TEST_F(JoStageTitle, PollingPointsOfTheLoops) {
    struct Count {
        uint16_t key;
        size_t count;
    };
    struct Case {
        const char* name;
        int stage;
        uint16_t step_loop;
        int steps;
        std::vector<Count> want;
    } cases[] = {
        {"first form",
         3,
         0x5DD4,
         16,
         {
             {0x5D70, 120},                    // the hold before the dissolve
             {0x5DD4, 16},                     // its steps
             {0x5DDE, 1},                      // the pass after the first
             {0x5DF8, 0},                      // the last wait: skipped
             {0x601C, 40},                     // the line copy, a plane each
             {0x6039, 40},
             {0x6056, 40},
             {0x6073, 40},
             {0x6091, (800 + 16 * 400) * 40},  // the OR copies: overlay halves, 16 x 400 lines
             {0x6099, 800 + 16 * 400},
         }},
        {"second form",
         8,
         0x5F3E,
         2,
         {
             {0x5E92, 16000},  // the overlay, a word each
             {0x5EDE, 120},    // the first wait
             {0x5F2E, 2 * 400 * 40},  // the dissolve's words, lines and steps
             {0x5F36, 2 * 400},
             {0x5F3E, 2},
             {0x5F56, 0},  // the last wait: skipped
             {0x601C, 0},
             {0x6091, 0},
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scroll_ends(0);
        press_key = c.step_loop;
        press_after = c.steps;
        press_seen = 0;
        {
            KtPollRecorder polls;
            kt_polls_set_hook(press_in_dissolve);
            run_title(c.stage);
            for (const Count& w : c.want) EXPECT_EQ(kt_poll_count(w.key), w.count) << std::hex << w.key;
        }
        hold(0);
    }
}

// The line copy in the real planes: line 400 - scroll of page 1 into page
// 0, the rest of both pages untouched, page 0 left selected for drawing.
TEST_F(JoStageTitle, LineCopyInTheRealPlanes) {
    for (uint16_t scroll : {0, 1, 150, 400}) {
        SCOPED_TRACE(scroll);
        fill_vram(scroll + 1);
        std::vector<uint8_t> before(video_vram.vram_bytes, video_vram.vram_bytes + VIDEO_VRAM_BYTES);
        set16(JO_STAGE_TITLE_SCROLL, scroll);
        pc98_out8(cpu, 0xA6, 1);
        KtRegs regs = kt_jo_mark_registers(cpu, 0x3333);
        ASSERT_TRUE(call(jo_stage_title_copy_line));
        EXPECT_EQ(kt_jo_changed(regs, kt_regs(*cpu)), "");
        EXPECT_EQ(video_vram.access_page, 0);
        uint32_t line = (uint32_t)(400 - scroll) * 80;
        int changed_elsewhere = 0;
        for (int page = 0; page < 2; page++)
            for (int plane = 0; plane < 4; plane++)
                for (uint32_t i = 0; i < VIDEO_PLANE_BYTES; i++) {
                    uint8_t was = before[page * VIDEO_PAGE_BYTES + plane * VIDEO_PLANE_BYTES + i];
                    bool in_line = page == 0 && i >= line && i < line + 80;
                    uint8_t want = in_line ? before[VIDEO_PAGE_BYTES + plane * VIDEO_PLANE_BYTES + i] : was;
                    changed_elsewhere += vram(page, plane, i) != want;
                }
        EXPECT_EQ(changed_elsewhere, 0);
    }
}

}  // namespace

}  // namespace jo_stage_title_test
