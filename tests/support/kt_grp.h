// Test support for both builds of the graphics driver ("GRPGDC.COM" without
// the EGC, "VIRURA.COM" with it): a synthetic driver image of either build,
// whose offsets from 0630h up lie the build's shift higher in the EGC build;
// the image placed at a driver segment of its own, reached through the
// dispatcher by its signature; the colour of a pixel of a page; a log of the
// port accesses with the machine's real ports behind it.
#pragma once
#include <stdint.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/kt_virura.h"

struct KtGrpBuild {
    const char* name;
    const ModuleDescriptor* module;  // the real descriptor
    uint16_t shift;                  // offsets from 0630h up: this much higher than GRPGDC.COM's
    size_t image_size;
};
extern const KtGrpBuild kt_grp_gdc;  // GRPGDC.COM, shift 0
extern const KtGrpBuild kt_grp_egc;  // VIRURA.COM, shift 4Dh

// The offset in build b of what GRPGDC.COM holds at `off`.
uint16_t kt_grp_at(const KtGrpBuild& b, uint16_t off);

// GRPGDC.COM offsets of the driver's tables and variables.
enum : uint16_t {
    KT_GRP_WIDTH_TABLE = 0x159C,
    KT_GRP_SCROLL_LEN_BITS = 0x46D4,
    KT_GRP_GLYPH_WIDE = 0x4957,
    KT_GRP_GLYPH_SHIFTED = 0x4997,
    KT_GRP_GLYPH_RAW = 0x49B7,
    KT_GRP_TEXT_COLOUR = 0x49D7,
    KT_GRP_COLOUR_TABLE = 0x4D60,
    KT_GRP_LINE_STATE = 0x4DA0,
    KT_GRP_PIXEL_MASKS = 0x4DBE,
    KT_GRP_FADE_PALETTE = 0x4DD6,
    KT_GRP_FADE_FRACTION = 0x4E06,
    KT_GRP_LINE_OFFSETS = 0x5446,
    KT_GRP_WIDEN_TABLE = 0x5766,
    KT_GRP_ROW_FIRST = 0x5966,
    KT_GRP_ROW_END = 0x5967,
    KT_GRP_PAGE = 0x5990,
    KT_GRP_SCREEN_LINES = 0x5993,
};

// Word n of the service table: the GRPGDC.COM offsets of our own numbering
// (the driver file's order is not known here), in build b.
enum { KT_GRP_SERVICES = 38 };
extern const uint16_t kt_grp_services[KT_GRP_SERVICES];
uint16_t kt_grp_service(const KtGrpBuild& b, int n);

// The image of build b: service table, width table (every width the first
// put routine), colour table of kt_virura_tile, pixel masks 80h >> i, line
// offsets 80 y, widen table of kt_virura_widened, the variables (grp_page 1,
// grp_screen_lines 400, row window 0 to 12, scroll length bits 0, everything
// else 0). Code bytes are 90h.
KtImage kt_grp_image(const KtGrpBuild& b);

// The dispatcher at 15EEh (GRPGDC.COM's offsets, moved by the build's
// shift), its generic path and passes as nasm source with the offsets of
// their entries, calls and jumps asserted; defines width, rows and colour.
std::string kt_grp_dispatch_listing(const KtGrpBuild& b);
// The sprite put code of build b as nasm source (after kt_listing_head(0)),
// from the dispatcher at 15EEh (GRPGDC.COM's offsets, moved by the build's
// shift) to the RET of the width-40 member: the dispatcher, its generic path
// and passes, then the members of widths 2 to 40 back to back, each written
// out by the family's rule. `mark(what, w, pass, k)` may give a line (an
// offset_is) to put before the instruction it names in member w: "entry",
// "mask_jnz", "colour_jump", "setup" (of plane pass `pass`), "word" (the
// LODSW of word k of a row, k = w / 2 the odd byte's LODSB), "add" (ADD
// DI,BX), "loop", "ret".
typedef std::function<std::string(const char* what, int w, int pass, int k)> KtGrpPutMark;
std::string kt_grp_put_listing(const KtGrpBuild& b, const KtGrpPutMark& mark = nullptr);
// The same assembled and put into an image of build b.
void kt_grp_put_code(const KtGrpBuild& b, KtImage* image);

// The clipped put passes of build b as nasm source (after kt_listing_head(0)),
// from the horizontal pair's mask pass at 08DAh (GRPGDC.COM's offsets) to the
// end of the top pair's plane pass at 0A8Bh, every return offset and polling
// key the driver's description states asserted; the code between the pairs
// is left out.
std::string kt_grp_passes_listing(const KtGrpBuild& b);
// The text routines of build b as nasm source (the character services,
// the glyph fetch, the code conversion, the widening and the bitmap copies),
// every entry, return offset and polling key the build's description states
// asserted; english: the English build's code conversion.
std::string kt_grp_text_listing(const KtGrpBuild& b, bool english = false);
// The display controller and GRCG routines of build b as nasm source: the
// tile colour and GRCG switch-off with their far services, and the command
// and parameter writes, the SCROLL sequence and the scroll service's tail
// (not for the Japanese EGC build, whose own listing holds those).
std::string kt_grp_grcg_listing(const KtGrpBuild& b, bool english = false);
// The cell puts of build b as nasm source (the 16 x 8 cell and the tall
// cell, their entries inside them).
std::string kt_grp_cells_listing(const KtGrpBuild& b);
// A clipped pass's input in build b at driver segment `seg`: the put
// variables (width w, rows, stride, plane size stride x height, colour),
// seeded source bytes at 6400h:0000h-0FFFh, both pages random, access page
// seed & 1, DS:SI (SI 0F00h when DF is set, else 0040h), DI = DX = at, AX.
std::function<void(CpuState*)> kt_grp_pass_input(const KtGrpBuild& b, uint16_t seg, int w, int rows, int stride,
                                                 int height, uint8_t colour, uint16_t at, uint16_t ax, bool df,
                                                 uint32_t seed);
// The inputs both builds' clipped passes are run on: of a mask pass, or of
// a plane pass (each plane segment once).
std::vector<KtDiffCase> kt_grp_pass_cases(const KtGrpBuild& b, uint16_t seg, bool plane);
// The differential runner's record for a routine of build b over `image`
// at `seg`, the stack above the image, the build's tile colour (46ECh in
// GRPGDC.COM) run natively by both runs.
KtDiffRoutine kt_grp_diff_routine(const KtGrpBuild& b, uint16_t seg, const KtImage& image, uint16_t entry,
                                  TranslatedFn fn);

// The machine's font image filled with a function of each byte's index, so
// that every glyph differs from its neighbours.
void kt_font_rom_fill();
// What the machine's font window answers for a row (A3h), cell (A1h) and
// A5h value.
uint8_t kt_font_byte(uint8_t row, uint8_t cell, uint8_t a5);
// The glyph of a row and cell as the drivers' fetch stores it: the left and
// right byte of each of 16 lines (A5h = 20h + line, then line), or the left
// byte and 00h when not wide.
std::vector<uint8_t> kt_font_glyph(uint8_t row, uint8_t cell, bool wide);

// The words on the stack, from eight bytes below SP up to the SP that `run`
// starts from, at every port access and every polling point while it runs:
// the return offset that a call pushes is there while its callee runs (at a
// port access or polling point of the callee) and at the caller's first
// port access after the return, until a push writes over it.
std::set<uint16_t> kt_grp_stack_words(CpuState* cpu, const std::function<void()>& run);

// The colour (0-15) of pixel x, y of a page, from its four planes.
uint8_t kt_grp_pixel(int page, int x, int y);

// The colour that the tile colour routine gives pixel x for `colour`: the
// tiles of kt_virura_tile, all zero for colour 0.
uint8_t kt_grp_tile_colour(int colour, int x);
// The character services' picture: the glyph `raw` (16 lines of a left and
// a right byte) widened by kt_virura_widened, in colour `shadow` from line
// y + 1, then the widened glyph one pixel to the left in colour 15 from line
// y, from byte x on; tall: every line twice. On page p when bit p of pages.
// A shadow below 0: the character alone.
void kt_grp_char_model(KtPixels& want, const std::vector<uint8_t>& raw, int x, int y, int shadow, bool tall,
                       int pages);

// Port accesses while a log lives (one at a time).
struct KtPortAccess {
    uint16_t port;
    uint8_t value;
    bool write;
    int32_t frame;  // frames ended before the access (not compared)
    bool operator==(const KtPortAccess& o) const { return port == o.port && value == o.value && write == o.write; }
};
class KtPortLog {
  public:
    KtPortLog();
    ~KtPortLog();
    std::vector<KtPortAccess> all;
    // The writes only, or the accesses of the ports given.
    std::vector<KtPortAccess> writes() const;
    std::vector<KtPortAccess> of(std::initializer_list<uint16_t> ports) const;
    void clear() { all.clear(); }
};
// "OUT A2h,70h IN A0h=04h ..." for a failure message.
std::string kt_port_text(const std::vector<KtPortAccess>& log);
// A write, a read, for expected logs.
inline KtPortAccess kt_out(uint16_t port, uint8_t v) { return {port, v, true, 0}; }
inline KtPortAccess kt_in(uint16_t port, uint8_t v) { return {port, v, false, 0}; }

// kt_changed with the flags word left out.
std::string kt_changed_but_flags(const KtRegs& before, const KtRegs& after);

// The driver fixture over either build (GRPGDC.COM unless a test sets
// `build` before SetUp).
class KtGrpTest : public KtViruraTest {
  protected:
    const KtGrpBuild* build = &kt_grp_gdc;
    void SetUp() override;
    // The offset in this build of what GRPGDC.COM holds at `off`.
    uint16_t at(uint16_t off) const { return kt_grp_at(*build, off); }
    // Switches to build b: a new image and its placement.
    void use(const KtGrpBuild& b);
    // Service of this build at GRPGDC.COM's offset `off`.
    bool grp_service(uint16_t off) { return service(at(off)); }

  private:
    const ModuleDescriptor* twins[2] = {nullptr, nullptr};  // one per build, made once
};
