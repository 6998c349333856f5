// Listings assembled by the build: the nasm programs kept as .asm files
// beside their tests (cmake/KtListings.cmake), each embedded with its text,
// the bytes nasm made of it and its labels.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "tests/support/kt_listing_record.h"

// The listing's text; kt_nasm then serves exactly this text with the bytes
// the build made instead of running nasm.
std::string kt_listing_source(const KtListing& listing);
// The build's bytes of `source` when it is the text of a listing handed out
// by kt_listing_source.
bool kt_listing_built(const std::string& source, std::vector<uint8_t>* out);
// The address of label `name` (a local one as "label.local"), or -1.
long kt_listing_symbol(const KtListing& listing, const char* name);
