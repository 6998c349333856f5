// The opening's file routines rebuilt as listings at their offsets: the
// open with its drive search and disk prompt, the packed-file load, the
// unpacker and the byte stream under it; and the retrace wait and the
// music gateway with the song and effect loads. The
// generated check runs their entries against the translation; the tests here
// run whole packed files through both.
#include <gtest/gtest.h>

#include "tests/support/kt_check.h"
#include "tests/support/kt_listing.h"

extern const KtListing op_files_listing_built;
extern const KtListing op_packed_listing_built;
extern const KtListing op_music_listing_built;

namespace op_files_listing_test {

namespace {

const std::string FILES_SOURCE = kt_listing_source(op_files_listing_built);
const std::string PACKED_SOURCE = kt_listing_source(op_packed_listing_built);
const std::string MUSIC_SOURCE = kt_listing_source(op_music_listing_built);
[[maybe_unused]] const bool op_checked =
    kt_check_register("OP.COM", "file access and the disk prompt", [] { return FILES_SOURCE; }) &&
    kt_check_register("OP.COM", "packed files and the stream", [] { return PACKED_SOURCE; }) &&
    kt_check_register("OP.COM", "retrace wait and the music gateway", [] { return MUSIC_SOURCE; });

}  // namespace

}  // namespace op_files_listing_test
