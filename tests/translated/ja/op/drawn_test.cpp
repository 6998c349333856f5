// What the opening's scenes draw, checked against a model of their step
// lists written here: every blit (buffer, rectangle, destination), decode,
// clear and flip changes a model of the two graphics pages and the picture
// buffers, and every wait (with its tick count) and skip test is a point at
// which the machine's pages and shown page must equal the model's. Each
// scene runs alone from the state the scene loop leaves, and the whole
// opening runs through its table once and into the second pass, its frames
// compared with the model at every such point.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/core/cpu.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_polls.h"
#include "tests/translated/ja/op/second_half_fixture.h"

namespace drawn_test {

namespace {

enum : uint32_t { PLANE = 0x8000, PAGE = 4 * PLANE, BUFFER = 4 * PLANE };

// A point of observation: 'S' a skip test, 'W' the start of a tick wait of n
// ticks, 'E' the end of a scene; the pages and the shown page at that point.
struct Ev {
    char kind;
    uint16_t n;
    uint64_t hash;
    size_t trace_at;  // 'W': length of the polling-key trace when the wait began
};

bool same(const Ev& a, const Ev& b) { return a.kind == b.kind && a.n == b.n && a.hash == b.hash; }

std::string show(const Ev& e) {
    char s[48];
    snprintf(s, sizeof s, "%c%u #%08x", e.kind, (unsigned)e.n, (unsigned)(e.hash & 0xFFFFFFFFu));
    return s;
}

uint64_t hash_pages(const uint8_t* pages, int shown) {
    return kt_hash_words(pages, 2 * PAGE, 1469598103934665603ull ^ (uint64_t)shown);
}

// ---------------------------------------------------------------------------
// The observer: the fake joystick query of the skip test and a hook on INT
// 18h, whose key sense (AH=01h) the tick wait calls at every turn.

struct Observer {
    std::vector<Ev> events;
    bool after_joystick = false;
    bool in_wait = false;
    uint16_t wait_cx = 0, wait_dx = 0;
    uint16_t last_site = 0;
    uint64_t last_skip_cycles = 0;
};
Observer* observer;

Ev machine_event(char kind, uint16_t n) {
    return Ev{kind, n, hash_pages(video_vram.vram_bytes, video_vram.display_page & 1), kt_polls().size()};
}

void observe(const Ev& e) {
    std::vector<Ev>& v = observer->events;
    // A skip test repeated over unchanged pages (the cue and wait loops) is
    // one point.
    if (e.kind == 'S' && !v.empty() && v.back().kind == 'S' && v.back().hash == e.hash) return;
    v.push_back(e);
}

void observe_skip(CpuState* cpu) {
    if (!observer) return;
    // The skip test's return offset lies above the interrupt frame and the
    // two registers it pushes. The loops that repeat one skip test at once
    // (the cue and wait loops) draw nothing: a repeat within a few hundred
    // instructions is the same point without a look at the pages.
    uint16_t site = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 10));
    std::vector<Ev>& v = observer->events;
    bool repeat = !v.empty() && v.back().kind == 'S' && site == observer->last_site &&
                  cpu->cycles - observer->last_skip_cycles < 300;
    observer->last_site = site;
    observer->last_skip_cycles = cpu->cycles;
    observer->after_joystick = true;
    observer->in_wait = false;
    if (!repeat) observe(machine_event('S', 0));
}

void int18(CpuState* cpu) {
    if (observer && rt_hi(cpu->ax) == 0x01) {
        if (observer->after_joystick) {
            observer->after_joystick = false;
        } else if (!observer->in_wait || cpu->cx != observer->wait_cx || cpu->dx != observer->wait_dx) {
            observer->in_wait = true;
            observer->wait_cx = cpu->cx;
            observer->wait_dx = cpu->dx;
            observe(machine_event('W', cpu->dx));
        }
    } else if (observer) {
        observer->after_joystick = false;
    }
    if (kt_int_calls.size() > 4096) kt_int_calls.clear();
    kt_int_pass(cpu, 0x18);
}

// ---------------------------------------------------------------------------
// The model.

struct Pic {
    OptPicture p;
};

struct Ended {};
struct Mismatch {};
struct Trial {
    bool match;
};

struct Model {
    std::vector<uint8_t> pages = std::vector<uint8_t>(2 * PAGE, 0);
    std::vector<uint8_t> buffers = std::vector<uint8_t>(2 * BUFFER, 0);  // buffer 1, buffer 2
    int shown = 0, drawn = 1;  // the page bytes 39EEh, 39EFh
    int port_shown = 0;        // what port A4h shows
    std::map<uint16_t, OptPicture> kept;  // 39F2h-39F8h
    std::vector<OptPicture> segments;     // the segment list of the first scene
    std::function<OptPicture(uint16_t)> picture;  // picture of a name offset
    std::vector<uint16_t> name_list;      // words at 175Fh up to the zero
    const std::vector<Ev>* obs = nullptr;
    size_t pos = 0;
    bool trial = false;
    bool have_last = false;
    Ev last{};
    uint16_t scene = 0;
    std::string note, failure;

    uint8_t* page(int p) { return &pages[(size_t)p * PAGE]; }
    uint8_t* buffer(int b) { return &buffers[(size_t)(b - 1) * BUFFER]; }

    void emit(char kind, uint16_t n) {
        Ev e{kind, n, hash_pages(pages.data(), port_shown), 0};
        if (kind == 'S' && have_last && last.kind == 'S' && last.hash == e.hash) return;
        last = e;
        have_last = true;
        if (trial) throw Trial{pos < obs->size() && same((*obs)[pos], e)};
        if (pos >= obs->size()) throw Ended{};
        if (!same((*obs)[pos], e)) {
            char head[96];
            snprintf(head, sizeof head, "scene %04Xh, point %zu: ", scene, pos);
            failure = head + std::string("expected ") + show(e) + ", machine " + show((*obs)[pos]) +
                      "; last step: " + note;
            throw Mismatch{};
        }
        pos++;
    }
    void S() { emit('S', 0); }
    void W(uint16_t n) { emit('W', n); }
    // The palette routine's fade: 17 settings, each after a wait of 4.
    void fade() {
        for (int i = 0; i < 17; i++) W(4);
    }
    // Whether the next point would be the first one that f makes.
    template <class F>
    bool next_is(F f) {
        Model copy = *this;
        copy.trial = true;
        try {
            f(copy);
        } catch (const Trial& t) {
            return t.match;
        } catch (const Ended&) {
        }
        return false;
    }

    void flip() {
        shown ^= 1;
        drawn ^= 1;
        port_shown = shown;
    }
    void fill(int p) {
        for (int plane = 0; plane < 4; plane++) memset(page(p) + plane * PLANE, 0, 32000);
    }
    void clear() { fill(drawn); }
    void clear_both() {
        fill(0);
        fill(1);
    }
    void mode() {
        shown = 0;
        drawn = 1;
        port_shown = 0;
        clear_both();
    }
    void blit(int b, int x, int y, int w, int h, uint16_t d) {
        char s[80];
        snprintf(s, sizeof s, "blit (%d, %d, %d, %d) buffer %d to %04Xh", x, y, w, h, b, d);
        note = s;
        uint16_t src = (uint16_t)(80 * y + x);
        uint16_t dst = d == 0xFFFF ? src : d;
        for (int plane = 0; plane < 4; plane++)
            for (int line = 0; line < h; line++)
                for (int i = 0; i < w; i++)
                    page(drawn)[plane * PLANE + ((dst + 80 * line + i) & 0x7FFF)] =
                        buffer(b)[plane * PLANE + (uint16_t)(src + 80 * line + i)];
    }
    void draw(uint8_t* planes, const OptPicture& p) {
        for (int line = p.y; line < p.y + p.h; line++)
            for (int col = p.x; col < p.x + p.w; col++)
                for (int plane = 0; plane < 4; plane++) {
                    int v = opt_picture_byte(p, plane, line, col);
                    if (v >= 0) planes[plane * PLANE + ((line * 80 + col) & 0x7FFF)] = (uint8_t)v;
                }
    }
    void decode_vram(const OptPicture& p) {
        note = "decode " + p.tag + " into the drawn page";
        draw(page(drawn), p);
    }
    void decode_buffer(const OptPicture& p, int b) {
        note = "decode " + p.tag + " into buffer " + std::to_string(b);
        draw(buffer(b), p);
    }
    void file_vram(uint16_t f) { decode_vram(picture(f)); }
    void file_buffer(uint16_t f, int b) { decode_buffer(picture(f), b); }
    void kept_vram(uint16_t k) { decode_vram(kept[k]); }
    void kept_buffer(uint16_t k, int b) { decode_buffer(kept[k], b); }
    void load(uint16_t f, uint16_t k) { kept[k] = picture(f); }
    void caption(int n) {
        flip();
        clear();
        char name[16];
        snprintf(name, sizeof name, "CAPTN%d.KT", n);
        decode_vram(caption_picture(n));
        S();
        flip();
        fade();
        S();
    }
    static OptPicture caption_picture(int n) {
        char name[16];
        snprintf(name, sizeof name, "CAPTN%d.KT", n);
        return opt_picture(name, (uint16_t)(6 + n), (uint16_t)(150 + 3 * n), 60, 90, 1, (uint8_t)(40 + n));
    }
    // The flash a, b, d over the background.
    void flash(int a, uint16_t b, uint16_t d) {
        const OptPicture& p = segments[(size_t)a];
        note = "flash " + std::to_string(a);
        draw(page(shown), p);
        W(b);
        flip();
        blit(1, p.x, p.y, p.w, p.h, 0xFFFF);
        W(d);
    }
    void end_scene() { emit('E', 0); }

    // -----------------------------------------------------------------------
    // The scenes.

    void still_tail(uint16_t palette_unused, bool skip_before, int caption_n) {
        (void)palette_unused;
        if (skip_before) S();
        S();  // wait fade
        S();  // cue
        fade();
        S();
        if (caption_n) {
            caption(caption_n);
            fade();  // the caption's palette to black
        }
    }

    void s128c() {
        mode();
        clear_both();
        file_buffer(0x37B0, 1);
        S();
        blit(1, 0, 0, 80, 400, 0x0000);
        flip();
        blit(1, 0, 0, 80, 400, 0x0000);
        segments.clear();
        for (uint16_t name : name_list) segments.push_back(picture(name));
        S();
        memcpy(buffer(2), buffer(1), BUFFER);
        for (size_t i = 4; i < segments.size(); i++) decode_buffer(segments[i], 2);
        S();
        load(0x380E, OP_KEPT1);
        load(0x3818, OP_KEPT2);
        load(0x3825, OP_KEPT3);
        load(0x3831, OP_KEPT4);
        S();
        S();
        auto scroll_ended = [this]() { return next_is([](Model& m) { m.W(30); }); };
        for (;;) {
            flash(0, 10, 10);
            W(2);
            flash(1, 30, 15);
            if (scroll_ended()) break;
            W(5);
            S();
            flash(1, 16, 10);
            W(10);
            flash(4, 20, 12);
            if (scroll_ended()) break;
            W(60);
            S();
            flash(0, 13, 11);
            W(20);
            flash(2, 26, 17);
            if (scroll_ended()) break;
            W(100);
            S();
            flash(3, 23, 11);
            if (scroll_ended()) break;
            W(90);
            S();
            flash(1, 20, 13);
            W(40);
            S();
        }
        W(30);
        blit(2, 0, 0, 80, 400, 0x0000);
        flip();
        W(40);
        fade();
        S();
        W(60);
        fade();
        S();
        mode();  // X4
    }

    void s1788() {
        mode();
        clear_both();
        kept_buffer(OP_KEPT1, 1);
        blit(1, 0, 50, 80, 300, 0x0FA0);
        flip();
        blit(1, 0, 50, 80, 300, 0x0FA0);
        kept_buffer(OP_KEPT2, 1);
        kept_buffer(OP_KEPT3, 1);
        S();
        fade();
        S();
        S();  // until the scroll has ended
        for (int i = 0; i < 16; i++) W(1);
        W(180);
        S();
        fade();
        S();
        clear_both();  // X5
    }

    void s19c8() {
        clear();
        kept_vram(OP_KEPT4);
        S();
        flip();
        file_buffer(0x383B, 1);
        file_buffer(0x3845, 2);
        load(0x384F, OP_KEPT1);
        load(0x385A, OP_KEPT2);
        still_tail(OP_P1, true, 0);
    }

    void s1acc() {
        clear_both();
        blit(1, 20, 100, 40, 200, 0xFFFF);
        flip();
        blit(1, 20, 100, 40, 200, 0xFFFF);
        fade();
        W(180);
        S();
        blit(1, 0, 0, 6, 53, 0x3CC4);
        flip();
        S();  // cue
        fade();
        S();
    }

    // A frame loop: passes of `pass` until the fade-out it starts has ended,
    // then the points that follow in `after`.
    template <class P, class A>
    void frame_loop(P pass, A after) {
        for (int n = 0;; n++) {
            pass(*this);
            if (n > 2000) {
                failure = "a frame loop that never ends";
                throw Mismatch{};
            }
            if (!next_is(pass) || next_is(after)) break;
        }
        after(*this);
    }

    void s1ba8() {
        clear_both();
        kept_buffer(OP_KEPT1, 1);
        blit(2, 0, 50, 80, 300, 0xFFFF);
        flip();
        blit(2, 0, 50, 80, 300, 0xFFFF);
        flip();
        S();
        auto pass = [](Model& m) {
            for (int x = 0; x < 64; x += 16) {
                m.blit(1, x, 0, 16, 206, 0x2D20);
                m.flip();
                m.W(14);
                m.S();
            }
            m.S();
        };
        frame_loop(pass, [](Model&) {});
    }

    void s1dde() {
        clear_both();
        kept_vram(OP_KEPT2);
        S();
        flip();
        file_vram(0x3864);
        file_buffer(0x386E, 1);
        file_buffer(0x3878, 2);
        load(0x3882, OP_KEPT1);
        still_tail(OP_P1, true, 0);
    }

    void s1ed6() {
        flip();
        fade();
        S();
        fade();
        S();
        clear_both();
        blit(1, 9, 50, 62, 300, 0xFFFF);
        flip();
        blit(1, 9, 50, 62, 300, 0xFFFF);
        fade();
        S();
        S();
        blit(1, 0, 0, 8, 25, 0x228B);
        flip();
        S();
        clear();
        blit(2, 13, 82, 54, 318, 0xFFFF);
        S();
        fade();
        S();
        flip();
        fade();
        S();  // cue
        S();  // until the scroll has ended
        S();  // cue
        fade();
        S();
        mode();  // X3
    }

    void s20b4() {
        clear();
        kept_vram(OP_KEPT1);
        S();
        flip();
        file_buffer(0x37B0, 1);
        blit(1, 0, 0, 80, 400, 0x0000);
        for (size_t i = 4; i < name_list.size(); i++) file_buffer(name_list[i], 1);
        still_tail(OP_P1, false, 0);
    }

    void s21b6() {
        flip();
        blit(1, 0, 0, 80, 400, 0x0000);
        S();  // wait fade
        W(90);
        W(90);
        flip();
        W(20);
        S();
        flip();
        W(180);
        S();
        fade();
        S();
    }

    void s2374() {
        mode();
        clear_both();
        file_vram(0x388C);
        S();
        flip();
        file_buffer(0x3896, 2);
        file_buffer(0x38A0, 1);
        load(0x38AA, OP_KEPT1);
        still_tail(OP_P1, true, 0);
    }

    void s246c() {
        mode();
        clear_both();
        blit(2, 8, 76, 64, 224, 0xFFFF);
        flip();
        S();
        blit(2, 8, 76, 64, 224, 0xFFFF);
        flip();
        S();
        fade();
        static const int xs[4] = {14, 28, 14, 0};
        static const uint16_t waits[4] = {4, 13, 4, 60};
        for (int pass = 0; pass < 2; pass++) {
            for (int i = 0; i < 4; i++) {
                blit(2, xs[i], 0, 14, 64, 0x2D26);
                flip();
                W(waits[i]);
            }
            S();
        }
        S();  // cue
        fade();
        S();
    }

    // Lines 50-349 of buffer 2 onto both pages, two lines a pass.
    void wipe() {
        uint16_t top = 0x0FA0, bottom = 0x6D10;
        auto line = [this](uint16_t off) {
            for (int plane = 0; plane < 4; plane++)
                memcpy(page(drawn) + plane * PLANE + off, buffer(2) + plane * PLANE + off, 80);
        };
        for (int i = 0; i < 150; i++) {
            note = "wipe pass " + std::to_string(i);
            line(top);
            line(bottom);
            flip();
            line(top);
            line(bottom);
            flip();
            top = (uint16_t)(top + 0xA0);
            bottom = (uint16_t)(bottom - 0xA0);
            W(1);
            S();
        }
    }

    void s261a() {
        mode();
        clear_both();
        blit(1, 0, 50, 80, 300, 0xFFFF);
        flip();
        S();
        blit(1, 0, 50, 80, 300, 0xFFFF);
        S();
        kept_buffer(OP_KEPT1, 2);
        S();
        for (int plane = 0; plane < 4; plane++)
            for (uint32_t off = 0x0FA0; off < 0x0FA0 + 300 * 80; off++)
                buffer(2)[plane * PLANE + off] ^= buffer(1)[plane * PLANE + off];
        file_buffer(0x38BF, 1);
        S();  // wait fade
        S();  // cue
        wipe();
        clear();
        file_vram(0x38B4);
        file_buffer(0x38CA, 2);
        load(0x38D5, OP_KEPT1);
        load(0x38E0, OP_KEPT2);
        S();
        S();  // cue
        for (int pass = 0; pass < 16; pass++) {
            S();
            W(6);
        }
        W(60);
        fade();
        S();
        caption(1);
        fade();
    }

    template <class D, class L>
    void alternation(D draw_picture, L last_picture, int caption_n) {
        flip();
        draw_picture();
        for (int n = 0;; n++) {
            port_shown = 0;
            S();
            port_shown = 1;
            S();
            if (n > 100000) {
                failure = "an alternation that never ends";
                throw Mismatch{};
            }
            // Another pass shows page 0 first, the pages as they are.
            Ev again{'S', 0, hash_pages(pages.data(), 0), 0};
            if (pos >= obs->size() || !same((*obs)[pos], again)) break;
        }
        mode();
        caption(caption_n);
        last_picture();
        S();
        fade();
    }

    void s29e8() {
        alternation(
            [this]() {
                clear();
                blit(1, 9, 50, 62, 300, 0xFFFF);
                flip();
            },
            [this]() {
                clear();
                kept_vram(OP_KEPT1);
            },
            2);
    }

    void s2b34() {
        alternation(
            [this]() {
                clear();
                blit(2, 9, 50, 62, 300, 0xFFFF);
                S();
            },
            [this]() { kept_vram(OP_KEPT2); }, 3);
    }

    void s2c5a() {
        flip();
        file_vram(0x38EA);
        file_buffer(0x38F4, 1);
        file_buffer(0x38FE, 2);
        still_tail(OP_P1, false, 4);
    }

    void s2d42() {
        flip();
        clear();
        blit(1, 0, 50, 80, 300, 0xFFFF);
        S();
        S();  // wait fade
        S();  // cue
        fade();
        S();
        flip();
        for (int w = 0; w < 3; w++) {
            if (w) W(120);
            for (int g = 0; g < 16; g++) {
                W(6);
                S();
            }
        }
        S();  // cue
        fade();
        S();
        clear();  // X6
    }

    void s2f14() {
        clear();
        blit(2, 0, 50, 80, 300, 0xFFFF);
        flip();
        S();
        file_buffer(0x3908, 1);
        file_buffer(0x3914, 1 + 1);
        still_tail(OP_P4, false, 5);
    }

    void s3020() {
        mode();
        clear_both();
        blit(1, 9, 50, 62, 300, 0xFFFF);
        flip();
        blit(1, 9, 50, 62, 300, 0xFFFF);
        flip();
        S();
        auto pass = [](Model& m) {
            static const int xs[4] = {24, 48, 24, 0};
            static const int hs[4] = {173, 172, 173, 173};
            for (int i = 0; i < 4; i++) {
                m.blit(2, xs[i], 0, 24, hs[i], 0x0FB2);
                m.flip();
                m.S();
                m.W(6);
            }
            m.S();
        };
        frame_loop(pass,
                   [](Model& m) {
                       m.W(60);
                       m.S();
                   });
    }

    // The 432 x 300 window at 0FB0h packed plane after plane.
    void capture(uint16_t name, uint32_t at) {
        file_vram(name);
        uint32_t k = 0;
        for (int plane = 0; plane < 4; plane++)
            for (int line = 0; line < 300; line++)
                for (int i = 0; i < 54; i++) buffers[at + k++] = page(drawn)[plane * PLANE + 0x0FB0 + 80 * line + i];
        S();
    }
    void put_window(uint32_t at) {
        uint32_t k = 0;
        for (int plane = 0; plane < 4; plane++)
            for (int line = 0; line < 300; line++)
                for (int i = 0; i < 54; i++) page(drawn)[plane * PLANE + 0x0FB0 + 80 * line + i] = buffers[at + k++];
    }

    void s325e() {
        caption(6);
        capture(0x392A, 0x00000);
        capture(0x3935, 0x10000);
        fade();
        clear_both();
        capture(0x3940, 0x20000);
        capture(0x394B, 0x30000);
        clear();
        file_vram(0x3920);
        // The window (56 bytes from x = 10, lines 50-349) to the other page.
        for (int plane = 0; plane < 4; plane++)
            for (int line = 0; line < 300; line++)
                memcpy(page(drawn ^ 1) + plane * PLANE + 0x0FAA + 80 * line,
                       page(drawn) + plane * PLANE + 0x0FAA + 80 * line, 56);
        S();
        // The four windows in turn, then the skip test of the pass; the
        // pages repeat from the second pass on.
        for (int pass = 0; pass < 2; pass++) {
            for (uint32_t at = 0; at < 0x40000; at += 0x10000) {
                put_window(at);
                flip();
            }
            S();
        }
        S();
    }

    void s352c() {
        mode();
        clear_both();
        file_buffer(0x3956, 1);
        S();
        file_buffer(0x3962, 1);
        S();
        blit(1, 0, 100, 80, 300, 0x1F40);
        flip();
        blit(1, 0, 100, 80, 300, 0x1F40);
        W(60);
        uint16_t si = 0x1F40, bx = 0x7CB0;
        for (int i = 0; i < 100; i++) {
            note = "line pass " + std::to_string(i);
            for (int plane = 0; plane < 4; plane++) {
                memcpy(page(drawn) + plane * PLANE + si, buffer(1) + plane * PLANE + si, 160);
                memset(page(drawn) + plane * PLANE + bx, 0, 160);
            }
            flip();
            si = (uint16_t)(si - 0x50);
            bx = (uint16_t)(bx - 0x50);
            S();
            W(2);
        }
        S();  // wait fade
        S();  // cue
        fade();
        S();
        caption(7);
        fade();
    }

    void run(uint16_t off) {
        scene = off;
        switch (off) {
        case 0x128C: s128c(); break;
        case 0x1788: s1788(); break;
        case 0x19C8: s19c8(); break;
        case 0x1ACC: s1acc(); break;
        case 0x1BA8: s1ba8(); break;
        case 0x1DDE: s1dde(); break;
        case 0x1ED6: s1ed6(); break;
        case 0x20B4: s20b4(); break;
        case 0x21B6: s21b6(); break;
        case 0x2374: s2374(); break;
        case 0x246C: s246c(); break;
        case 0x261A: s261a(); break;
        case 0x29E8: s29e8(); break;
        case 0x2B34: s2b34(); break;
        case 0x2C5A: s2c5a(); break;
        case 0x2D42: s2d42(); break;
        case 0x2F14: s2f14(); break;
        case 0x3020: s3020(); break;
        case 0x325E: s325e(); break;
        case 0x352C: s352c(); break;
        default: break;  // the music scenes draw nothing
        }
    }
};

// ---------------------------------------------------------------------------
// Pictures: patterns that change with every byte position, over rectangles
// of their own, some with holes.

OptPicture picture_of(uint16_t off) {
    std::string tag = opt_name_at(off);
    uint8_t seed = (uint8_t)(off ^ (off >> 5));
    if (off == 0x37B0) return opt_picture(tag, 0, 0, 80, 400, 1, seed);  // buffer 1 whole before it is read
    switch (off % 5) {
    case 0: return opt_picture(tag, 0, 0, 80, 400, 1, seed);
    case 1: return opt_picture(tag, 8, 40, 64, 320, 1, seed);
    case 2: return opt_picture(tag, 16, 80, 48, 240, 2, seed);
    case 3: return opt_picture(tag, 3, 10, 70, 380, 1, seed);
    default: return opt_picture(tag, 0, 0, 80, 400, 2, seed);
    }
}

OptPicture kept_picture(int k) {
    char name[16];
    snprintf(name, sizeof name, "KEPT%d", k);
    return opt_picture(name, (uint16_t)(k - 1), (uint16_t)(7 * k), (uint16_t)(78 - k), (uint16_t)(380 - 5 * k),
                       k == 3 ? 2 : 1, (uint8_t)(90 + k));
}

class OpDrawnTest : public OpSceneTest {
  public:
    Observer obs;

    void SetUp() override {
        OpSceneTest::SetUp();
        for (uint16_t off : opt_picture_names) put_picture(opt_name_at(off), picture_of(off));
        for (uint16_t off : opt_list_names) put_picture(opt_name_at(off), picture_of(off));
        for (int n = 0; n <= 9; n++) {
            OptPicture p = Model::caption_picture(n);
            put_picture(p.tag, p);
        }
        observer = &obs;
        kt_sound.on_joystick = [](CpuState* c) { observe_skip(c); };
    }
    void TearDown() override {
        observer = nullptr;
        OpSceneTest::TearDown();
    }

    Model model() {
        Model m;
        m.picture = picture_of;
        for (uint16_t at = OP_NAME_LIST;; at = (uint16_t)(at + 2)) {
            uint16_t w = (uint16_t)(image.file[at - 0x100] | image.file[at + 1 - 0x100] << 8);
            if (!w) break;
            m.name_list.push_back(w);
        }
        m.obs = &obs.events;
        return m;
    }

    // The scene loop's state between scenes, as in the scene tests: the
    // blocks of earlier runs given back, the kept pictures loaded, the
    // buffers patterned, the hook idle, display set up, text layer covered.
    void prepare_alone() {
        // A slow machine: the cue loops turn fewer times per frame.
        pc98_clock.cycles_per_ms = 400;
        pc98_clock.ns_per_cycle = 1000000.0 / 400;
        prepare();
        kt_int_hook(cpu, 0x18, int18);
        keep_blocks();
    }
    void between_scenes(uint16_t preset, Model& m) {
        KtBytes kept[4];
        for (int k = 0; k < 4; k++) kept[k] = opt_picture_file(kept_picture(k + 1));
        OpSceneTest::between_scenes(preset, kept);
        const uint16_t words[4] = {OP_KEPT1, OP_KEPT2, OP_KEPT3, OP_KEPT4};
        for (int k = 0; k < 4; k++) m.kept[words[k]] = kept_picture(k + 1);
        for (int plane = 0; plane < 4; plane++)
            for (uint32_t off = 0; off < PLANE; off++) {
                m.buffer(1)[plane * PLANE + off] = fill_byte(0x11, plane, off);
                m.buffer(2)[plane * PLANE + off] = fill_byte(0x22, plane, off);
            }
        // The pages as the display set-up leaves them: both cleared.
        memcpy(m.pages.data(), video_vram.vram_bytes, 2 * PAGE);
    }

    // Runs one scene alone; "" when every point matched the model.
    std::string run_alone(uint16_t off, TranslatedFn fn, uint16_t preset) {
        Model m = model();
        between_scenes(preset, m);
        obs.events.clear();
        obs.in_wait = obs.after_joystick = false;
        if (!call(fn, off)) return "the scene did not return";
        if (cpu->flags & RT_CF) return "the scene ended with CF = 1";
        observe(machine_event('E', 0));
        try {
            m.run(off);
            m.end_scene();
        } catch (const Mismatch&) {
            return m.failure;
        } catch (const Ended&) {
            return "the machine's points ended early: " + m.note;
        }
        if (m.pos != obs.events.size()) return "more points than the model has";
        return "";
    }
};

struct SceneAlone {
    uint16_t off;
    TranslatedFn fn;
    uint16_t preset;  // the retrace counter at the start, just before the scene's cues
};

const SceneAlone scenes_alone[] = {
    {0x128C, op_128c, 0},      {0x1788, op_1788, 0},      {0x19C8, op_19c8, 0x0F00}, {0x1ACC, op_1acc, 0x1100},
    {0x1BA8, op_1ba8, 0x1380}, {0x1DDE, op_1dde, 0x1580}, {0x1ED6, op_1ed6, 0x17C0}, {0x20B4, op_20b4, 0x1E00},
    {0x21B6, op_21b6, 0},      {0x2374, op_2374, 0x00C0}, {0x246C, op_246c, 0x0200}, {0x261A, op_261a, 0x04C0},
    {0x29E8, op_29e8, 0},      {0x2B34, op_2b34, 0},      {0x2C5A, op_2c5a, 0x1080}, {0x2D42, op_2d42, 0x1400},
    {0x2F14, op_2f14, 0x1880}, {0x3020, op_3020, 0x1CC0}, {0x325E, op_325e, 0x2200}, {0x352C, op_352c, 0x2580},
};

class OpDrawnScene : public OpDrawnTest, public ::testing::WithParamInterface<int> {};

TEST_P(OpDrawnScene, DrawsWhatItsStepsDrawAtEveryWaitAndSkipTest) {
    const SceneAlone& s = scenes_alone[GetParam()];
    prepare_alone();
    EXPECT_EQ(run_alone(s.off, s.fn, s.preset), "");
    EXPECT_GE(obs.events.size(), 3u);
}

std::string drawn_scene_name(const ::testing::TestParamInfo<int>& info) {
    char s[16];
    snprintf(s, sizeof s, "Scene%04X", scenes_alone[info.param].off);
    return s;
}

INSTANTIATE_TEST_SUITE_P(Table, OpDrawnScene, ::testing::Range(0, 20), drawn_scene_name);

// The fade's waits poll at the offset of the fade routine's closing jump, the
// text wipe's at its own, and the flash's two holds at theirs, in the order
// of the flashes.
TEST_F(OpDrawnTest, WaitLoopsPollAtTheirClosingJumps) {
    prepare_alone();
    // The first polling point that each wait passes.
    auto wait_keys = [this](uint16_t n) {
        std::vector<uint16_t> keys;
        for (const Ev& e : obs.events)
            if (e.kind == 'W' && (!n || e.n == n) && e.trace_at < kt_polls().size())
                keys.push_back((uint16_t)kt_polls()[e.trace_at].key);
        return keys;
    };
    struct Case {
        uint16_t off;
        TranslatedFn fn;
        uint16_t preset;
        uint16_t n, poll;
    } cases[] = {
        {0x1ACC, op_1acc, 0x1100, 4, 0x0D52},  // its fades
        {0x2D42, op_2d42, 0x1400, 6, 0x2F02},  // the wipes' glyph steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.off);
        {
            KtPollRecorder rec;
            EXPECT_EQ(run_alone(c.off, c.fn, c.preset), "");
        }
        std::vector<uint16_t> keys = wait_keys(c.n);
        EXPECT_GE(keys.size(), 16u);
        EXPECT_EQ(std::count(keys.begin(), keys.end(), c.poll), (long)keys.size()) << std::hex << c.poll;
    }
    // The flashes a, b, d of the first scene: b ticks at 16D3h, d at 171Ah.
    {
        KtPollRecorder rec;
        EXPECT_EQ(run_alone(0x128C, op_128c, 0), "");
    }
    static const uint16_t holds[] = {10, 10, 30, 15, 16, 10, 20, 12, 13, 11, 26, 17, 23, 11, 20, 13};
    std::vector<uint16_t> first, second;
    std::vector<uint16_t> keys = wait_keys(0);
    size_t k = 0;
    for (const Ev& e : obs.events) {
        if (e.kind != 'W') continue;
        if (keys[k] == 0x16D3) first.push_back(e.n);
        if (keys[k] == 0x171A) second.push_back(e.n);
        k++;
    }
    ASSERT_GE(first.size(), 8u);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); i++) {
        EXPECT_EQ(first[i], holds[(2 * i) % 16]) << i;
        EXPECT_EQ(second[i], holds[(2 * i + 1) % 16]) << i;
    }
}

// The brightening of scene 261Ah, seen through the instruction counts
// between its polling points: an entry that stays takes SHL, the jump, ADD
// DI,3, the jump to the entry LOOP at 27A6h and that LOOP (5); an entry that
// rises takes SHL, the jump, PUSH CX, MOV CX,3 and then per component MOV,
// INC, CMP, the jump, STOSB and the LOOP at 27A3h (6, 7 with the clamp's
// MOV), then POP CX and the LOOP at 27A6h (2).
TEST_F(OpDrawnTest, TheBrighteningCountsItsInstructions) {
    prepare_alone();
    {
        KtPollRecorder rec;
        EXPECT_EQ(run_alone(0x261A, op_261a, 0x04C0), "");
    }
    const std::vector<KtPoll>& t = kt_polls();
    std::map<std::string, std::map<uint64_t, int>> deltas;
    for (size_t i = 1; i < t.size(); i++) {
        uint16_t a = (uint16_t)t[i - 1].key, b = (uint16_t)t[i].key;
        if ((a != 0x27A3 && a != 0x27A6) || (b != 0x27A3 && b != 0x27A6)) continue;
        char kind[16];
        snprintf(kind, sizeof kind, "%04X-%04X", a, b);
        deltas[kind][t[i].cycles - t[i - 1].cycles]++;
    }
    // The palette P2 rises from the kept picture's palette; a component v
    // is clamped in v + 1 of the 16 passes.
    OptPicture p2 = kept_picture(1);
    // (The first component of entry 0 follows the pass's own polling point.)
    int clamps = 0;
    for (int e = 0; e < 16; e++)
        for (int c = 0; c < 3; c++)
            if (e != 1 && e != 2 && (e || c)) clamps += p2.palette[3 * e + c] + 1;
    // A retrace interrupt taken at a polling point adds its handler's count
    // to one interval; every other interval is one of these.
    auto share = [&](const char* kind, std::initializer_list<uint64_t> counts) {
        int all = 0, right = 0;
        for (auto& d : deltas[kind]) {
            all += d.second;
            for (uint64_t c : counts) right += d.first == c ? d.second : 0;
        }
        EXPECT_GE(right * 100, all * 95) << kind;
        return all;
    };
    EXPECT_EQ(share("27A6-27A6", {5}), 16 * 2);           // entries 1 and 2, 16 passes
    EXPECT_EQ(share("27A3-27A6", {2}), 16 * 14);
    EXPECT_EQ(share("27A6-27A3", {10, 11}), 16 * 13);  // the rising entries after the two that stay
    EXPECT_EQ(share("27A3-27A3", {6, 7}), 16 * 14 * 2);
    int clamped = deltas["27A3-27A3"][7] + deltas["27A6-27A3"][11];
    EXPECT_LE(clamped, clamps);
    EXPECT_GE(clamped, clamps - 3);
}

// ---------------------------------------------------------------------------
// The whole opening.

TEST_F(OpDrawnTest, TheWholeRunDrawsTheModelsFramesThroughTheFirstPassAndOn) {
    kt_setenv("KESTO_CYCLES", "400");
    start_machine("none");
    kt_int_hook(cpu, 0x18, int18);
    key_at_frame(19500);
    int code = run_whole();
    kt_setenv("KESTO_CYCLES", nullptr);
    EXPECT_EQ(code & 0xFF, 1);
    Model m = model();
    int passes = 0, scenes = 0;
    std::string failure;
    try {
        for (;; passes++) {
            for (uint16_t at = KT_OP_SCENES;; at = (uint16_t)(at + 2)) {
                uint16_t off = (uint16_t)(image.file[at - 0x100] | image.file[at + 1 - 0x100] << 8);
                if (!off) break;
                m.run(off);
                scenes++;
            }
        }
    } catch (const Mismatch&) {
        failure = m.failure;
    } catch (const Ended&) {
    }
    EXPECT_EQ(failure, "");
    EXPECT_GE(passes, 1) << "scenes matched: " << scenes;
    EXPECT_GT(m.pos, 1000u);
}

}  // namespace

}  // namespace drawn_test
