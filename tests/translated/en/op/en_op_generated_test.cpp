// The English opening's generated differential check: every entry its
// listings hold, run against them from drawn states
// (tests/translated/op_generated.h). The Japanese opening's listings hold
// this build's bytes too: the two builds run the same code at the same
// offsets.
#include "tests/support/kt_check.h"
#include "tests/support/kt_listing.h"
#include "tests/translated/op_generated.h"
#include "translated/en/op/en_op.h"
#include "translated/programs/programs.h"

// Collects the material for a generated differential check of one opening program. Built listings
// become source strings, which are registered under "en/OP.COM" with a name for the part each
// covers. Beside them, a table of rows starts with one for the entry 013Eh and goes on with rows
// shared through op_generated.h. The table and the English module are then joined into one program
// description, which the closing macro takes. This happens during static initialization, in order
// of definition, so the strings must stay above the registration and the row function above its
// use.
extern const KtListing op_rect_listing_built;
extern const KtListing op_pcm_listing_built;
extern const KtListing op_fade_listing_built;
extern const KtListing op_glyphs_listing_built;
extern const KtListing op_vsync_listing_built;
extern const KtListing op_scene_parts_listing_built;
extern const KtListing op_pictures_listing_built;
extern const KtListing op_display_listing_built;
extern const KtListing op_scroll_listing_built;
extern const KtListing op_text_listing_built;
extern const KtListing op_files_listing_built;
extern const KtListing op_packed_listing_built;
extern const KtListing op_music_listing_built;
extern const KtListing op_stills_listing_built;
extern const KtListing op_caption_listing_built;
extern const KtListing op_own_listing_built;

namespace en_op_generated_test {

namespace {

// A string at namespace scope can be named in the registration's lambdas without a capture. A new
// listing needs its declaration, its string and its registration.
const std::string RECT_SOURCE = kt_listing_source(op_rect_listing_built);
const std::string PCM_SOURCE = kt_listing_source(op_pcm_listing_built);
const std::string FADE_SOURCE = kt_listing_source(op_fade_listing_built);
const std::string GLYPHS_SOURCE = kt_listing_source(op_glyphs_listing_built);
const std::string VSYNC_SOURCE = kt_listing_source(op_vsync_listing_built);
const std::string SCENE_PARTS_SOURCE = kt_listing_source(op_scene_parts_listing_built);
const std::string PICTURES_SOURCE = kt_listing_source(op_pictures_listing_built);
const std::string DISPLAY_SOURCE = kt_listing_source(op_display_listing_built);
const std::string SCROLL_SOURCE = kt_listing_source(op_scroll_listing_built);
const std::string TEXT_SOURCE = kt_listing_source(op_text_listing_built);
const std::string FILES_SOURCE = kt_listing_source(op_files_listing_built);
const std::string PACKED_SOURCE = kt_listing_source(op_packed_listing_built);
const std::string MUSIC_SOURCE = kt_listing_source(op_music_listing_built);
const std::string STILLS_SOURCE = kt_listing_source(op_stills_listing_built);
const std::string CAPTION_SOURCE = kt_listing_source(op_caption_listing_built);
const std::string OWN_SOURCE = kt_listing_source(op_own_listing_built);
// The variable exists for the calls in its initializer, hence maybe_unused. The chain is joined
// with &&, so a registration that returned false would keep those after it from running. Each
// lambda returns its string by value, so the caller gets a copy.
[[maybe_unused]] const bool op_checked =
    kt_check_register("en/OP.COM", "rectangle copy", [] { return RECT_SOURCE; }) &&
    kt_check_register("en/OP.COM", "sound effect call", [] { return PCM_SOURCE; }) &&
    kt_check_register("en/OP.COM", "fade", [] { return FADE_SOURCE; }) &&
    kt_check_register("en/OP.COM", "glyph upload", [] { return GLYPHS_SOURCE; }) &&
    kt_check_register("en/OP.COM", "interrupt hooks", [] { return VSYNC_SOURCE; }) &&
    kt_check_register("en/OP.COM", "music scenes and plane copies", [] { return SCENE_PARTS_SOURCE; }) &&
    kt_check_register("en/OP.COM", "pictures and plane copies", [] { return PICTURES_SOURCE; }) &&
    kt_check_register("en/OP.COM", "display, pages and palette steps", [] { return DISPLAY_SOURCE; }) &&
    kt_check_register("en/OP.COM", "scrolling and its hooks", [] { return SCROLL_SOURCE; }) &&
    kt_check_register("en/OP.COM", "text layer cells and wipe", [] { return TEXT_SOURCE; }) &&
    kt_check_register("en/OP.COM", "file access and the disk prompt", [] { return FILES_SOURCE; }) &&
    kt_check_register("en/OP.COM", "packed files and the stream", [] { return PACKED_SOURCE; }) &&
    kt_check_register("en/OP.COM", "retrace wait and the music gateway", [] { return MUSIC_SOURCE; }) &&
    kt_check_register("en/OP.COM", "still scenes", [] { return STILLS_SOURCE; }) &&
    kt_check_register("en/OP.COM", "caption", [] { return CAPTION_SOURCE; }) &&
    kt_check_register("en/OP.COM", "own scenes", [] { return OWN_SOURCE; });

}  // namespace

// The entry 013Eh (this build's own): the routines the start-up calls run
// natively in both runs, as in the main routine's row.
std::vector<KtGenRow> en_op_rows() {
    // These are the same fourteen offsets that the loop test's 013Eh case lists as callees besides
    // its scene. If a start-up call is added or removed, both lists have to follow.
    const std::vector<uint16_t> set_up = {0x09FE, 0x02EB, 0x10C2, 0x02F3, 0x08E9, 0x0949, 0x093C,
                                          0x0863, 0x0928, 0x0CFF, 0x02FB, 0x0FD2, 0x0FD7, 0x11DD};
    // The 8 is the allowance the loop test makes too: the block that calls 11DDh counts the eight
    // instructions after the call as well. The set-up ignores the random source it is given and
    // writes the same DX every time.
    std::vector<KtGenRow> rows = {kt_gen_row(0x013E)
                                      .with_callees(set_up)
                                      .with_ahead(8)
                                      .with_setup([](CpuState* cpu, KtGenRand&) {
                                          // The start leaves DX at the text it prints.
                                          cpu->dx = 0x03F7;
                                      })};
    // Shared rows are copied in behind the 013Eh row, group by group, in the order of these loops.
    // Nothing here filters duplicates, so an entry present in two groups would appear twice.
    for (const KtGenRow& r : kt_op_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_vsync_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_picture_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_display_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_scroll_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_text_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_file_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_scene_rows()) rows.push_back(r);
    for (const KtGenRow& r : kt_op_own_rows()) rows.push_back(r);
    return rows;
}

// The row function runs here, before main and before a test fixture exists, so building a row must
// not depend on machine state; such work belongs in a row's set-up, which is handed the CPU.
const KtGenProgram en_op_generated = kt_op_generated(&en_op_module, en_op_rows());
// The module named here must stay the one whose address the program description above was given.
KT_GENERATED_DIFF_ON(EnOpGeneratedTest, en_op_module, en_op_generated);

}  // namespace en_op_generated_test
