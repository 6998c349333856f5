/*
 * Remembers which listings a test has taken the text of, so that a later lookup by text can answer
 * with the build's bytes. A listing whose text was not taken first is not found, and since the
 * list holds pointers, a listing must outlive it.
 */
#include "tests/support/kt_listing.h"

#include <string.h>

static std::vector<const KtListing*>& handed() {
    static std::vector<const KtListing*> all;
    return all;
}

std::string kt_listing_source(const KtListing& listing) {
    bool known = false;
    for (const KtListing* l : handed()) known = known || l == &listing;
    if (!known) handed().push_back(&listing);
    return std::string(listing.text, listing.text_size);
}

bool kt_listing_built(const std::string& source, std::vector<uint8_t>* out) {
    for (const KtListing* l : handed())
        if (l->text_size == source.size() && memcmp(l->text, source.data(), source.size()) == 0) {
            out->assign(l->bytes, l->bytes + l->size);
            return true;
        }
    return false;
}

long kt_listing_symbol(const KtListing& listing, const char* name) {
    for (size_t i = 0; i < listing.symbol_count; i++)
        if (listing.symbols[i].name && strcmp(listing.symbols[i].name, name) == 0) return (long)listing.symbols[i].value;
    return -1;
}
