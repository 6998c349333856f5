// The record of a listing the build assembled (kt_listing.h), alone: the
// files the build makes of the listings include only this.
#pragma once
#include <stddef.h>
#include <stdint.h>

struct KtListingSymbol {
    const char* name;
    uint32_t value;
};

struct KtListing {
    const char* name;  // the file's stem
    const char* text;  // the source, its included pieces spliced in
    size_t text_size;
    const uint8_t* bytes;  // nasm -f bin of the file
    size_t size;
    const KtListingSymbol* symbols;  // labels and their addresses
    size_t symbol_count;
};
