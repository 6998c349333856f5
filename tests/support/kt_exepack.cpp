// The packed format, as the unpacker reads it: the unpacked program is
// rebuilt from its end. Reading backwards from the end of the packed data,
// each record is a command byte (B0h fill, B2h copy; bit 0 set on the last
// record), a count word below it, and below that the fill byte or the count
// bytes to copy. The bytes below the last record are the unpacked prefix,
// already in place. Unpacking runs in one buffer, so at every step the
// output written so far must not have grown past the input still unread:
// the packer leaves as much of the start unpacked as that needs.
#include "tests/support/kt_exepack.h"

#include <gtest/gtest.h>

namespace {

struct Segment {
    bool fill;
    size_t start, length;
};

void put16(KtBytes& b, uint32_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}

void set16(KtBytes& b, size_t at, uint32_t v) {
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
}

long savings(const Segment& s) { return (long)s.length - (long)(s.fill ? 4 : s.length + 3); }

std::vector<Segment> tokenise(const KtBytes& body, size_t min_run) {
    std::vector<Segment> out;
    size_t n = body.size(), i = 0, literal = 0;
    bool in_literal = false;
    auto flush = [&](size_t end) {
        for (size_t s = literal; in_literal && s < end; s += 0xFFFF)
            out.push_back(Segment{false, s, end - s < 0xFFFF ? end - s : 0xFFFF});
        in_literal = false;
    };
    while (i < n) {
        size_t r = 1;
        while (i + r < n && body[i + r] == body[i] && r < 0xFFFF) r++;
        if (r >= min_run) {
            flush(i);
            out.push_back(Segment{true, i, r});
        } else if (!in_literal) {
            literal = i;
            in_literal = true;
        }
        i += r;
    }
    flush(n);
    return out;
}

}  // namespace

size_t kt_exepack_header_at(const KtBytes& f) {
    return ((size_t)(f[8] | (f[9] << 8)) + (size_t)(f[0x16] | (f[0x17] << 8))) * 16;
}

KtBytes kt_exepack(const KtBytes& body_in, const KtExepack& o) {
    KtBytes body = body_in;
    body.resize((body.size() + 15) / 16 * 16, 0);
    std::vector<Segment> segs = tokenise(body, o.min_run);

    // The first packed segment: the lowest one from which every running sum
    // of savings stays at or above zero.
    size_t first = segs.size();
    for (size_t f = 0; f < segs.size(); f++) {
        if (segs[f].start < o.min_prefix) continue;
        long sum = 0;
        bool ok = true;
        for (size_t j = f; j + 1 < segs.size() && ok; j++) ok = (sum += savings(segs[j])) >= 0;
        if (ok) {
            first = f;
            break;
        }
    }
    if (first == segs.size()) {
        ADD_FAILURE() << "body cannot be packed in place";
        return {};
    }

    KtBytes packed(body.begin(), body.begin() + (long)segs[first].start);
    for (size_t j = first; j < segs.size(); j++) {
        const Segment& s = segs[j];
        uint8_t command = (uint8_t)((s.fill ? 0xB0 : 0xB2) | (j == first ? 1 : 0));
        if (s.fill)
            packed.push_back(body[s.start]);
        else
            packed.insert(packed.end(), body.begin() + (long)s.start, body.begin() + (long)(s.start + s.length));
        put16(packed, (uint32_t)s.length);
        packed.push_back(command);
    }
    while (packed.size() % 16) packed.push_back(0xFF);
    if (packed.size() > body.size()) {
        ADD_FAILURE() << "packed data larger than the body";
        return {};
    }
    uint16_t skip = o.form == 18 ? o.skip : 1;
    KtBytes code = packed;
    code.resize(packed.size() + (size_t)(skip - 1) * 16, 0);

    KtBytes exehdr;
    put16(exehdr, o.real_ip);
    put16(exehdr, o.real_cs);
    put16(exehdr, 0);  // memory start
    put16(exehdr, 0);  // block length, below
    put16(exehdr, o.real_sp);
    put16(exehdr, o.real_ss);
    put16(exehdr, (uint32_t)(body.size() / 16));
    if (o.form == 18) put16(exehdr, skip);
    exehdr.push_back('R');
    exehdr.push_back('B');

    KtBytes stub(18, 0x90);
    static const char text[] = "Packed file is corrupt";
    KtBytes groups;
    for (uint32_t k = 0; k < 16; k++) {
        if (!o.group_counts.empty()) {
            uint16_t count = k < o.group_counts.size() ? o.group_counts[k] : 0;
            put16(groups, count);
            for (uint32_t i = 0; i < count; i++) put16(groups, 2 * i);
            continue;
        }
        uint32_t count = 0;
        for (auto& r : o.relocations) count += r.second == k * 0x1000;
        put16(groups, count);
        for (auto& r : o.relocations)
            if (r.second == k * 0x1000) put16(groups, r.first);
    }
    size_t block = exehdr.size() + stub.size() + 22 + groups.size();
    set16(exehdr, 6, (uint32_t)block);

    KtBytes file(32, 0);
    file.insert(file.end(), code.begin(), code.end());
    file.insert(file.end(), exehdr.begin(), exehdr.end());
    file.insert(file.end(), stub.begin(), stub.end());
    file.insert(file.end(), text, text + 22);
    file.insert(file.end(), groups.begin(), groups.end());
    file[0] = 'M';
    file[1] = 'Z';
    set16(file, 0x02, (uint32_t)(file.size() % 512));
    set16(file, 0x04, (uint32_t)((file.size() + 511) / 512));
    set16(file, 0x08, 2);
    set16(file, 0x0A, o.min_alloc);
    set16(file, 0x0C, o.max_alloc);
    set16(file, 0x0E, (uint32_t)(code.size() / 16));
    set16(file, 0x10, 0x200);
    set16(file, 0x14, (uint32_t)exehdr.size());
    set16(file, 0x16, (uint32_t)(code.size() / 16));
    set16(file, 0x18, 0x1C);
    return file;
}
