/*
 * Builds synthetic images of the graphics driver in two builds, produces nasm listings of its
 * routines, and models on the host what those routines should draw. Offsets are written as one
 * build has them and pass through kt_grp_at, which moves them for the other build. Image,
 * listings, pass inputs and the runner record therefore agree on where a variable or routine lies.
 * The observers (the port log and the stack word recorder) share the single pc98_port_watch hook
 * and keep their state in file statics, so they work for one user at a time. The fixture ties this
 * together by rebuilding and placing the image whenever it changes build.
 */
#include "tests/support/kt_grp.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <random>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_polls.h"
#include "runtime/pc98/video.h"
#include "translated/programs/programs.h"

// Other functions recognise a build by the address of these two objects, not by their contents.
// Pass them by reference, because a copy of kt_grp_gdc would be given the EGC text listing.
const KtGrpBuild kt_grp_gdc = {"GRPGDC.COM", &grpgdc_module, 0, 0x5A00};
const KtGrpBuild kt_grp_egc = {"VIRURA.COM", &virura_module, 0x4D, 0x5A00};

uint16_t kt_grp_at(const KtGrpBuild& b, uint16_t off) {
    // For example 15EEh becomes 15EEh + 4Dh = 163Bh in the EGC build, while service 00B0h lies
    // below the limit and stays put in both.
    return off >= 0x0630 ? (uint16_t)(off + b.shift) : off;
}

const uint16_t kt_grp_services[KT_GRP_SERVICES] = {
    0x00B0, 0x0630, 0x0643, 0x0655, 0x0663, 0x066E, 0x0679, 0x0692, 0x06A1, 0x06D8,
    0x06F4, 0x0705, 0x0752, 0x0788, 0x0A8B, 0x1037, 0x103F, 0x1093, 0x10E9, 0x10F6,
    0x1110, 0x1131, 0x1177, 0x11C7, 0x1211, 0x1265, 0x1388, 0x4648, 0x46D6, 0x46E2,
    0x4731, 0x4792, 0x47F3, 0x49D8, 0x4AAD, 0x4B1C, 0x4C73, 0x071D,
};

uint16_t kt_grp_service(const KtGrpBuild& b, int n) { return kt_grp_at(b, kt_grp_services[n]); }

KtImage kt_grp_image(const KtGrpBuild& b) {
    KtImage image = kt_image(0, b.image_size, 0x90);
    // Both helpers take unshifted offsets and apply the shift themselves, so a caller must not
    // pass an offset that has already been through kt_grp_at.
    auto word = [&](uint16_t off, uint16_t w) { kt_virura_put_word(image, kt_grp_at(b, off), w); };
    auto byte = [&](uint16_t off, uint8_t v) { kt_virura_put_byte(image, kt_grp_at(b, off), v); };
    for (int n = 0; n < KT_GRP_SERVICES; n++) kt_virura_put_word(image, (uint16_t)(2 * n), kt_grp_service(b, n));
    // Widths 0 to 40 take 41 words. The last is at 159Ch + 80 = 15ECh and ends just below the
    // dispatcher at 15EEh.
    for (int w = 0; w <= 40; w++) word((uint16_t)(KT_GRP_WIDTH_TABLE + 2 * w), kt_grp_at(b, 0x1673));
    // The variables and buffers from the glyph buffers up, and from the
    // colour table to the end.
    kt_image_put(image, kt_grp_at(b, KT_GRP_GLYPH_WIDE), KtBytes(KT_GRP_TEXT_COLOUR + 1 - KT_GRP_GLYPH_WIDE, 0));
    // This clears up to the end of the image, so it has to come before the tables and variables
    // written below, which lie inside the cleared range. Both images have the same size, so the
    // shifted build clears 4Dh bytes fewer.
    kt_image_put(image, kt_grp_at(b, KT_GRP_COLOUR_TABLE),
                 KtBytes(b.image_size - kt_grp_at(b, KT_GRP_COLOUR_TABLE), 0));
    for (int c = 0; c < 16; c++)
        for (int k = 0; k < 4; k++) byte((uint16_t)(KT_GRP_COLOUR_TABLE + 4 * c + k), kt_virura_tile(c, k));
    for (int i = 0; i < 8; i++) byte((uint16_t)(KT_GRP_PIXEL_MASKS + i), (uint8_t)(0x80 >> i));
    // The largest entry is 80 * 399 = 31920, which fits a word. The 400 words end at 5766h, where
    // the widen table starts.
    for (int y = 0; y < 400; y++) word((uint16_t)(KT_GRP_LINE_OFFSETS + 2 * y), (uint16_t)(80 * y));
    for (int n = 0; n < 256; n++) word((uint16_t)(KT_GRP_WIDEN_TABLE + 2 * n), kt_virura_widened((uint8_t)n));
    byte(KT_GRP_ROW_FIRST, 0);
    byte(KT_GRP_ROW_END, 12);
    byte(KT_GRP_PAGE, 1);
    word(KT_GRP_SCREEN_LINES, 400);
    word(KT_GRP_SCROLL_LEN_BITS, 0);
    return image;
}

std::string kt_grp_dispatch_listing(const KtGrpBuild& b) {
    char buf[32];
    // The buffer is overwritten by the next call. Returning a std::string keeps each result intact
    // when several calls stand in one expression.
    auto hex = [&](uint16_t off) {
        snprintf(buf, sizeof buf, "0x%04X", kt_grp_at(b, off));
        return std::string(buf);
    };
    auto at = [&](uint16_t off) { return "offset_is " + hex(off) + "\n"; };
    std::string s = "width equ " + hex(0x5982) + "\nrows equ " + hex(0x5984) + "\ncolour equ " + hex(0x5991) + "\n";
    s += "gap_to " + hex(0x15EE) + "\n" + at(0x15EE);
    // Widths up to 28h jump through the width table: width 16 reads the word at 159Ch + 32 =
    // 15BCh. Wider sprites take the generic path, whose passes never reset SI, so the source must
    // hold the mask and then the four planes without gaps. A colour other than 0 returns after the
    // mask pass, which leaves a silhouette. DX keeps the start offset from which each plane pass
    // reloads DI.
    s += R"(    mov dx, di
    mov al, [cs:colour]
    call )" + hex(0x46EC) + R"(
    mov ax, 0xA800
    mov es, ax
    cmp word [cs:width], 0x28
    ja wide
    mov bp, )" + hex(0x159C) + R"(
    mov ax, [cs:width]
    shl ax, 1
    add bp, ax
    jmp [cs:bp]
)" + at(0x1613) + R"(wide:
    call mask_pass
)" + at(0x1616) + R"(    cmp byte [cs:colour], 0
    jnz wide_ret
    mov ax, 0xA800
    call plane_pass
)" + at(0x1624) + R"(    mov ax, 0xB000
    call plane_pass
    mov ax, 0xB800
    call plane_pass
    mov ax, 0xE000
)" + at(0x1633) + R"(    call plane_pass
)" + at(0x1636) + R"(wide_ret:
    ret
)" + at(0x1637) + R"(mask_pass:
    mov ax, [cs:rows]
    mov bx, [cs:width]
    mov bp, di
.row:
    mov cx, bx
    mov di, bp
    rep movsb
    add bp, 0x50
    dec ax
)" + at(0x164C) + R"(    jnz .row
    xor al, al
    out 0x7C, al
    ret
)" + at(0x1653) + R"(plane_pass:
    mov di, dx
    mov es, ax
    mov bx, [cs:rows]
    mov bp, di
.row:
    mov cx, [cs:width]
    mov di, bp
.byte:
    lodsb
    or [es:di], al
    inc di
)" + at(0x166A) + R"(    loop .byte
    add bp, 0x50
    dec bx
)" + at(0x1670) + R"(    jnz .row
    ret
)" + at(0x1673);
    return s;
}

std::string kt_grp_put_listing(const KtGrpBuild& b, const KtGrpPutMark& mark) {
    char buf[160];
    // The 186 instruction set has no near conditional jumps, which is why the jump over the planes
    // below takes two forms.
    std::string s = kt_listing_head(0) + "cpu 186\n" + kt_grp_dispatch_listing(b);
    auto at = [&](const char* what, int w, int pass, int k) {
        std::string line = mark ? mark(what, w, pass, k) : std::string();
        if (!line.empty()) s += line + "\n";
    };
    static const char* const segments[4] = {"0xA800", "0xB000", "0xB800", "0xE000"};
    for (int w = 2; w <= 40; w++) {
        // A row is n words plus one odd byte: width 5 gives n = 2 and o = 1.
        int n = w / 2, o = w % 2;
        at("entry", w, 0, 0);
        // MOVSW and MOVSB move DI on by the width, so the mask pass adds only the rest of the
        // line: 75 for width 5. BP keeps the word count because REP uses up CX in every row.
        snprintf(buf, sizeof buf, "m%d:\n    mov bx, %d\n    mov ax, [cs:rows]\n    mov bp, %d\n", w, 80 - w, n);
        s += buf;
        snprintf(buf, sizeof buf, "m%d_mask:\n    mov cx, bp\n    rep movsw\n", w);
        s += buf;
        if (o) s += "    movsb\n";
        s += "    add di, bx\n    dec al\n";
        at("mask_jnz", w, 0, 0);
        snprintf(buf, sizeof buf, "    jnz m%d_mask\n    xor al, al\n    out 0x7C, al\n    cmp byte [cs:colour], 0\n", w);
        s += buf;
        at("colour_jump", w, 0, 0);
        // A short jump reaches 127 bytes ahead. The four plane passes take 123 bytes at width 6
        // but 143 at width 7, so from 7 on the condition is turned round and jumps over a near
        // JMP.
        if (w < 7)
            snprintf(buf, sizeof buf, "    jnz m%d_ret\n", w);
        else
            snprintf(buf, sizeof buf, "    jz m%d_planes\n    jmp near m%d_ret\nm%d_planes:\n", w, w, w);
        s += buf;
        for (int p = 0; p < 4; p++) {
            at("setup", w, p, 0);
            s += std::string("    mov ax, ") + segments[p] + "\n";
            // Here the OR uses displacements and leaves DI at the start of the row, so the step is
            // the full 80 bytes. BX is loaded in the first pass only and must survive the other
            // three.
            if (p == 0) s += "    mov bx, 80\n";
            snprintf(buf, sizeof buf, "    mov es, ax\n    mov di, dx\n    mov cx, [cs:rows]\nm%d_row%d:\n", w, p);
            s += buf;
            for (int k = 0; k < n; k++) {
                at("word", w, p, k);
                snprintf(buf, sizeof buf, "    lodsw\n    or [es:di + %d], ax\n", 2 * k);
                s += buf;
            }
            // The odd byte follows the words: for width 5 the words go to displacements 0 and 2
            // and the byte to 4. Its mark has k = n, one past the last word.
            if (o) {
                at("word", w, p, n);
                snprintf(buf, sizeof buf, "    lodsb\n    or [es:di + %d], al\n", w - 1);
                s += buf;
            }
            at("add", w, p, 0);
            s += "    add di, bx\n";
            at("loop", w, p, 0);
            snprintf(buf, sizeof buf, "    loop m%d_row%d\n", w, p);
            s += buf;
        }
        at("ret", w, 0, 0);
        snprintf(buf, sizeof buf, "m%d_ret:\n    ret\n", w);
        s += buf;
    }
    return s;
}

void kt_grp_put_code(const KtGrpBuild& b, KtImage* image) {
    static KtBytes code[2];
    // Each build is assembled once per process and kept, indexed by whether b is the EGC object
    // itself.
    KtBytes& c = code[&b == &kt_grp_egc];
    if (c.empty()) {
        std::string error;
        // A listing that does not assemble, or whose asserted offsets do not hold, leaves nothing
        // to test, so the message is printed and the process ends.
        if (!kt_nasm(kt_grp_put_listing(b), &c, &error)) {
            fprintf(stderr, "%s\n", error.c_str());
            abort();
        }
    }
    // The assembled bytes count from offset 0, so the part below the dispatcher is cut off. The
    // image keeps its own service and width tables, and the width entries still point where
    // kt_grp_image set them.
    uint16_t from = kt_grp_at(b, 0x15EE);
    kt_image_put(*image, from, KtBytes(c.begin() + from, c.end()));
}

// The text routines' listings (kt_grp_text_*_listing_body.asm, the piece
// kt_grp_text.inc with each build's offsets).
extern const char* const kt_grp_text_gdc_listing_body;
extern const char* const kt_grp_text_egc_listing_body;

std::string kt_grp_text_listing(const KtGrpBuild& b, bool english) {
    // The english flag has no effect on this build. For the other one the define must stand before
    // the body, whose conditional parts depend on it.
    if (&b == &kt_grp_gdc) return kt_listing_head(0) + kt_grp_text_gdc_listing_body;
    return kt_listing_head(0) + (english ? "%define ENGLISH_CONVERSION\n" : "") + kt_grp_text_egc_listing_body;
}

// The display controller and GRCG routines' listings
// (kt_grp_grcg_*_listing_body.asm, the piece kt_grp_grcg.inc with each
// build's offsets).
extern const char* const kt_grp_grcg_gdc_listing_body;
extern const char* const kt_grp_grcg_egc_listing_body;

std::string kt_grp_grcg_listing(const KtGrpBuild& b, bool english) {
    if (&b == &kt_grp_gdc) return kt_listing_head(0) + kt_grp_grcg_gdc_listing_body;
    return kt_listing_head(0) + (english ? "%define GDC_ROUTINES\n" : "") + kt_grp_grcg_egc_listing_body;
}

// The cell puts' listings (kt_grp_cells_*_listing_body.asm, the piece
// kt_grp_cells.inc with each build's offset).
extern const char* const kt_grp_cells_gdc_listing_body;
extern const char* const kt_grp_cells_egc_listing_body;

std::string kt_grp_cells_listing(const KtGrpBuild& b) {
    return kt_listing_head(0) + (&b == &kt_grp_gdc ? kt_grp_cells_gdc_listing_body : kt_grp_cells_egc_listing_body);
}

std::string kt_grp_passes_listing(const KtGrpBuild& b) {
    char v[256];
    snprintf(v, sizeof v,
             "width equ 0x%04X\nrows equ 0x%04X\nplane_size equ 0x%04X\nstride equ 0x%04X\ncolour equ 0x%04X\n"
             "tile_colour equ 0x%04X\n",
             kt_grp_at(b, 0x5982), kt_grp_at(b, 0x5984), kt_grp_at(b, 0x5986), kt_grp_at(b, 0x598D),
             kt_grp_at(b, 0x5991), kt_grp_at(b, 0x46EC));
    // With %1 = 0 a pass leaves SI at the entry plus stride times rows; with 1 it ends at the
    // entry plus plane_size. For 2 rows of a 10-line sprite with stride 5 that is 10 against 50
    // bytes, so only the second form skips lines that are not drawn.
    std::string s = kt_listing_head(0) + "cpu 186\n" + v + R"(
; the mask pass; %1 = 1: SI kept from the entry and ended one plane on;
; %2 the return offset of its call, %3 its polling key
%macro mask_pass 3
%if %1
    push si
%endif
    mov dx, di
    mov al, [cs:colour]
    call tile_colour
offset_is %2
    mov ax, 0xA800
    mov es, ax
    mov ax, [cs:rows]
    mov bx, [cs:width]
    mov bp, di
%%row:
    push si
    mov cx, bx
    mov di, bp
    rep movsb
    pop si
    add si, [cs:stride]
    add bp, 0x50
    dec ax
offset_is %3
    jnz %%row
%if %1
    pop si
    add si, [cs:plane_size]
%endif
    xor al, al
    out 0x7C, al
    ret
%endmacro

; the plane pass; %1 = 1: SI kept from the entry and ended one plane on,
; CX and DI set before the PUSH SI of a row; %2, %3 the polling keys of its
; byte and row loops, %4 the offset of its source step after a row
%macro plane_pass 4
%if %1
    push si
%endif
    mov di, dx
    mov es, ax
    mov bx, [cs:rows]
    mov bp, di
%%row:
%if %1 == 0
    push si
%endif
    mov cx, [cs:width]
    mov di, bp
%if %1
    push si
%endif
%%byte:
    lodsb
    or [es:di], al
    inc di
offset_is %2
    loop %%byte
    pop si
offset_is %4
    add si, [cs:stride]
    add bp, 0x50
    dec bx
offset_is %3
    jnz %%row
%if %1
    pop si
    add si, [cs:plane_size]
%endif
    ret
%endmacro
)";
    // Offsets are unshifted. tile_return is the address after the call: in the first pair 08DAh
    // plus 2 + 4 + 3 bytes of MOV, MOV and CALL is 08E3h. The other two pairs start with a
    // one-byte PUSH SI, so theirs is ten bytes on.
    struct Pair {
        uint16_t mask, tile_return, mask_jump, plane, byte_jump, row_jump, step, end;
        int by_plane_size;
    } pairs[3] = {{0x08DA, 0x08E3, 0x0904, 0x090B, 0x0923, 0x092F, 0x0926, 0x0932, 0},
                  {0x0972, 0x097C, 0x099D, 0x09AA, 0x09C3, 0x09CF, 0x09C6, 0x09D8, 1},
                  {0x0A25, 0x0A2F, 0x0A50, 0x0A5D, 0x0A76, 0x0A82, 0x0A79, 0x0A8B, 1}};
    for (const Pair& p : pairs) {
        char one[320];
        // Only the mask pass is preceded by a gap. The plane pass must follow it directly, or the
        // offset_is between them fails.
        snprintf(one, sizeof one,
                 "gap_to 0x%04X\noffset_is 0x%04X\n    mask_pass %d, 0x%04X, 0x%04X\noffset_is 0x%04X\n"
                 "    plane_pass %d, 0x%04X, 0x%04X, 0x%04X\noffset_is 0x%04X\n",
                 kt_grp_at(b, p.mask), kt_grp_at(b, p.mask), p.by_plane_size, kt_grp_at(b, p.tile_return),
                 kt_grp_at(b, p.mask_jump), kt_grp_at(b, p.plane), p.by_plane_size, kt_grp_at(b, p.byte_jump),
                 kt_grp_at(b, p.row_jump), kt_grp_at(b, p.step), kt_grp_at(b, p.end));
        s += one;
    }
    return s;
}

std::function<void(CpuState*)> kt_grp_pass_input(const KtGrpBuild& b, uint16_t seg, int w, int rows, int stride,
                                                 int height, uint8_t colour, uint16_t at, uint16_t ax, bool df,
                                                 uint32_t seed) {
    // The returned function keeps this pointer, so the build object must outlive it.
    const KtGrpBuild* build = &b;
    return [=](CpuState* c) {
        // The generator is made anew inside the function, so every call with the same seed writes
        // the same source bytes.
        std::mt19937 r(seed);
        auto var = [&](uint16_t off) { return kt_lin(seg, kt_grp_at(*build, off)); };
        kt_poke16(*c, var(0x5982), (uint16_t)w);
        kt_poke16(*c, var(0x5984), (uint16_t)rows);
        kt_poke16(*c, var(0x598D), (uint16_t)stride);
        kt_poke16(*c, var(0x5986), (uint16_t)(stride * height));
        kt_poke8(*c, var(0x5991), colour);
        for (int i = 0; i < 0x1000; i++) kt_poke8(*c, kt_lin(0x6400, (uint16_t)i), (uint8_t)r());
        kt_vram_restore_random(seed);
        pc98_out8(c, 0xA6, seed & 1);
        c->ds = 0x6400;
        // With DF set the string instructions walk down from SI, so the start lies high in the
        // 1000h seeded bytes; otherwise it lies near the bottom.
        c->si = df ? 0x0F00 : 0x0040;
        c->di = c->dx = at;
        c->ax = ax;
        // The passes load BX, CX, BP and ES themselves before their copy loops, so these arbitrary
        // values must not show in the picture.
        c->bx = 0x1234, c->cx = 0x5678, c->bp = 0x9ABC, c->es = 0x2222;
        c->flags = (uint16_t)(0x0202 | (df ? RT_DF : 0));
    };
}

std::vector<KtDiffCase> kt_grp_pass_cases(const KtGrpBuild& b, uint16_t seg, bool plane) {
    auto in = [&](int w, int rows, int stride, int height, uint8_t colour, uint16_t at, uint16_t ax, bool df,
                  uint32_t seed) { return kt_grp_pass_input(b, seg, w, rows, stride, height, colour, at, ax, df, seed); };
    if (!plane)
        return {{"colour 0, 3 x 4", in(3, 4, 7, 6, 0, 80 * 40 + 77, 0, false, 1)},
                {"silhouette, 1 x 1", in(1, 1, 2, 16, 9, 80 * 399 + 79, 0, false, 2)},
                {"odd offset, DF set", in(5, 3, 5, 8, 0, 1201, 0, true, 3)},
                {"colour 16: bytes above the table", in(2, 2, 2, 2, 16, 0, 0, false, 4)},
                {"2 of 10 lines", in(5, 2, 5, 10, 0, 160, 0, false, 9)}};
    // In the case with width 0, LOOP starts from CX = 0 and runs 65536 times, unlike REP, which
    // would do nothing. A single row keeps that to one trip round the segment.
    return {{"A800h, 3 x 4", in(3, 4, 7, 6, 0, 80 * 40 + 77, 0xA800, false, 5)},
            {"E000h, 1 x 1", in(1, 1, 2, 16, 0, 80 * 399 + 79, 0xE000, false, 6)},
            {"B000h, DF set", in(5, 3, 5, 8, 0, 1201, 0xB000, true, 7)},
            {"B800h, no bytes a row", in(0, 1, 3, 3, 0, 160, 0xB800, false, 8)},
            {"B800h, 2 of 10 lines", in(5, 2, 5, 10, 0, 160, 0xB800, false, 10)}};
}

KtDiffRoutine kt_grp_diff_routine(const KtGrpBuild& b, uint16_t seg, const KtImage& image, uint16_t entry,
                                  TranslatedFn fn) {
    KtDiffRoutine s;
    s.module = b.module;
    s.image = image;
    uint16_t tile = kt_grp_at(b, 0x46EC);
    // The module's entry list ends at a null func. If it has no segment 0 entry at the tile
    // colour's offset, callees stays empty.
    for (const ModuleEntry* e = b.module->entries; e->func; e++)
        if (e->seg == 0 && e->off == tile) s.callees = {{tile, e->func}};
    s.seg = seg;
    s.sp = 0x7F00;
    s.entry = entry;
    s.fn = fn;
    return s;
}

uint8_t kt_grp_pixel(int page, int x, int y) {
    uint32_t off = (uint32_t)(80 * y + x / 8);
    uint8_t c = 0;
    for (int plane = 0; plane < 4; plane++) {
        uint8_t b = video_vram.vram_bytes[(size_t)page * VIDEO_PAGE_BYTES + (size_t)plane * VIDEO_PLANE_BYTES + off];
        if (b & (0x80 >> (x % 8))) c |= (uint8_t)(1 << plane);
    }
    return c;
}

uint8_t kt_grp_tile_colour(int colour, int x) {
    uint8_t c = 0;
    // A tile byte covers eight pixels with the leftmost in bit 7, so the colour repeats every
    // eight pixels across.
    for (int k = 0; k < 4; k++)
        if (colour && (kt_virura_tile(colour, k) >> (7 - x % 8)) & 1) c |= (uint8_t)(1 << k);
    return c;
}

void kt_font_rom_fill() {
    // 151 is odd, so the 256 bytes of a block are all different, and the second term shifts the
    // sequence from block to block: bytes 0, 1 and 256 become 3, 154 and 14.
    for (uint32_t i = 0; i < VIDEO_FONT_SIZE; i++) video_kanji.font_rom[i] = (uint8_t)(i * 151 + (i >> 8) * 11 + 3);
}

uint8_t kt_font_byte(uint8_t row, uint8_t cell, uint8_t a5) {
    font_port_out(0xA3, row);
    font_port_out(0xA1, cell);
    font_port_out(0xA5, a5);
    return font_port_in_a9();
}

std::vector<uint8_t> kt_font_glyph(uint8_t row, uint8_t cell, bool wide) {
    // Starts as zeros, so the right bytes of a narrow glyph stay 00h without being read.
    std::vector<uint8_t> raw(32, 0);
    for (int n = 0; n < 16; n++) {
        raw[2 * (size_t)n] = kt_font_byte(row, cell, (uint8_t)(0x20 + n));
        if (wide) raw[2 * (size_t)n + 1] = kt_font_byte(row, cell, (uint8_t)n);
    }
    return raw;
}

void kt_grp_char_model(KtPixels& want, const std::vector<uint8_t>& raw, int x, int y, int shadow, bool tall,
                       int pages) {
    // Pixel p (0-31) of line n of the widened glyph: each raw pixel doubled.
    auto wide = [&](int n, int p) { return (raw[2 * (size_t)n + (p >= 16)] >> (7 - (p % 16) / 2)) & 1; };
    for (int page = 0; page < 2; page++) {
        if (!(pages >> page & 1)) continue;
        // The character comes second because it must overwrite the shadow where they overlap. A
        // negative shadow starts at pass 1 and skips the first drawing.
        for (int pass = shadow < 0 ? 1 : 0; pass < 2; pass++)  // the shadow, then the character
            for (int n = 0; n < 16; n++)
                for (int p = 0; p < 32; p++) {
                    // The character tests the pixel to its right, which moves it one to the left.
                    // Raw pixel 1 widens to pixels 2 and 3: the shadow lands there and the
                    // character on 1 and 2. Pixel 31 has no right neighbour, and widened pixel 0
                    // drops out of the character.
                    if (!(pass == 0 ? wide(n, p) : p < 31 && wide(n, p + 1))) continue;
                    int px = 8 * x + p;
                    uint8_t colour = kt_grp_tile_colour(pass == 0 ? shadow : 15, px);
                    for (int r = 0; r < (tall ? 2 : 1); r++)
                        want.at(page, px, y + (pass == 0 ? 1 : 0) + (tall ? 2 * n + r : n)) = colour;
                }
    }
}

// The stack's words while kt_grp_stack_words runs.
static CpuState* stack_cpu = nullptr;
static uint16_t stack_top = 0;
static std::set<uint16_t>* stack_seen = nullptr;

static void note_stack() {
    const CpuState* c = stack_cpu;
    // With SP four bytes below the start, the range begins twelve bytes below it and holds 6
    // words. If SP is more than eight bytes above the start, the 16-bit difference wraps to a
    // large count, which the next line rejects.
    const uint16_t from = (uint16_t)(c->sp - 8), words = (uint16_t)(stack_top - from) / 2;
    if (words > 0x200) return;  // past the start (the caller's own accesses)
    for (uint16_t k = 0; k < words; k++) stack_seen->insert(kt_peek16(*c, kt_lin(c->ss, (uint16_t)(from + 2 * k))));
}

std::set<uint16_t> kt_grp_stack_words(CpuState* cpu, const std::function<void()>& run) {
    std::set<uint16_t> seen;
    stack_cpu = cpu, stack_top = cpu->sp, stack_seen = &seen;
    // The earlier watch is put back afterwards but is not called meanwhile, so a live KtPortLog
    // records nothing during the run.
    void (*port_before)(uint16_t, uint8_t, int) = pc98_port_watch;
    pc98_port_watch = [](uint16_t, uint8_t, int) { note_stack(); };
    {
        KtPollRecorder rec;
        kt_polls_set_hook([](CpuState*, const KtPoll&) { note_stack(); });
        run();
        kt_polls_set_hook(nullptr);
    }
    pc98_port_watch = port_before;
    stack_cpu = nullptr, stack_seen = nullptr;
    return seen;
}

static KtPortLog* current_log = nullptr;

static void watch(uint16_t port, uint8_t value, int write) {
    if (current_log) current_log->all.push_back({port, value, write != 0, pc98_clock.frame_counter});
}

// A second log would take over the hook, and the destructor clears it instead of restoring an
// earlier one, so lifetimes must not overlap.
KtPortLog::KtPortLog() {
    current_log = this;
    pc98_port_watch = watch;
}
KtPortLog::~KtPortLog() {
    current_log = nullptr;
    pc98_port_watch = nullptr;
}

std::vector<KtPortAccess> KtPortLog::writes() const {
    std::vector<KtPortAccess> r;
    for (const KtPortAccess& a : all)
        if (a.write) r.push_back(a);
    return r;
}

std::vector<KtPortAccess> KtPortLog::of(std::initializer_list<uint16_t> ports) const {
    std::vector<KtPortAccess> r;
    // The outer loop is over the log, so the accesses keep their order in time whatever the order
    // of the ports. A port given twice yields its accesses twice.
    for (const KtPortAccess& a : all)
        for (uint16_t p : ports)
            if (a.port == p) r.push_back(a);
    return r;
}

std::string kt_port_text(const std::vector<KtPortAccess>& log) {
    std::string s;
    char one[32];
    for (const KtPortAccess& a : log) {
        if (a.write)
            snprintf(one, sizeof one, "%sOUT %02Xh,%02Xh", s.empty() ? "" : " ", a.port, a.value);
        else
            snprintf(one, sizeof one, "%sIN %02Xh=%02Xh", s.empty() ? "" : " ", a.port, a.value);
        s += one;
    }
    return s;
}

std::string kt_changed_but_flags(const KtRegs& before, const KtRegs& after) {
    KtRegs x = before;
    // The later flags are copied into the earlier set, so that word cannot count as a difference.
    x.w[12] = after.w[12];  // flags
    return kt_changed(x, after);
}

void KtGrpTest::SetUp() {
    KtViruraTest::SetUp();
    // Runs after the base SetUp, so the image of the chosen build replaces what the base prepared.
    use(*build);
}

void KtGrpTest::use(const KtGrpBuild& b) {
    build = &b;
    real = b.module;
    image = kt_grp_image(b);
    int k = &b == &kt_grp_egc;
    // On a return to a build its stored twin is put back, and twin_head is refilled from the new
    // image's first 32 bytes, which hold service words 0 to 15. Both must be in place before
    // place() runs; whatever twin it leaves is stored for the next switch.
    if (twins[k]) {
        twin = twins[k];
        memcpy(twin_head, image.file.data(), 32);
    }
    place();
    twins[k] = twin;
}
