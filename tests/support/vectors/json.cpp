/*
 * Turns JSON text into a tree of KtJson by recursive descent, and loads whole files, gzipped or
 * plain, into a string. One cursor moves through the text; value() picks the kind from the first
 * character and calls itself for nested arrays and objects. A failure returns false straight up
 * through the calls and leaves the cursor where parsing stopped, which kt_json_parse turns into a
 * byte position. The tree holds copies, so the text may go once parsing is done.
 */
#include "tests/support/vectors/json.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

// A linear search in which the first of duplicate keys wins. The result points into members and
// lasts only while they are unchanged.
const KtJson* KtJson::find(const char* key) const {
    if (kind != OBJ) return nullptr;
    for (const auto& m : members)
        if (m.first == key) return &m.second;
    return nullptr;
}

namespace {

struct Parser {
    const char* p;
    const char* end;
    std::string error;

    void ws() {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) p++;
    }
    // Keeps the first message only, and returns false so that callers can fail in one statement.
    bool fail(const char* what) {
        if (error.empty()) error = what;
        return false;
    }
    bool literal(const char* word) {
        size_t n = strlen(word);
        // The length is compared first so that memcmp stays inside the text.
        if ((size_t)(end - p) < n || memcmp(p, word, n) != 0) return fail("bad literal");
        p += n;
        return true;
    }
    // Expects the cursor on the opening quote and leaves it after the closing one.
    bool string(std::string* s) {
        if (p >= end || *p != '"') return fail("expected string");
        p++;
        while (p < end && *p != '"') {
            char c = *p++;
            if (c != '\\') {
                *s += c;
                continue;
            }
            if (p >= end) return fail("bad escape");
            char e = *p++;
            switch (e) {
            case 'n': *s += '\n'; break;
            case 't': *s += '\t'; break;
            case 'r': *s += '\r'; break;
            case 'b': *s += '\b'; break;
            case 'f': *s += '\f'; break;
            case 'u': {
                if (end - p < 4) return fail("bad \\u escape");
                // Example: the digits 0041 give 41h and append A, while 00e9 is above 7Fh and
                // appends a question mark.
                unsigned v = (unsigned)strtoul(std::string(p, 4).c_str(), nullptr, 16);
                p += 4;
                // The vectors hold ASCII only; anything else is kept as '?'.
                *s += v < 0x80 ? (char)v : '?';
                break;
            }
            // Covers the escaped quote, backslash and slash, which stand for themselves.
            default: *s += e; break;
            }
        }
        if (p >= end) return fail("unterminated string");
        p++;
        return true;
    }
    bool value(KtJson* v, int depth) {
        // Bounds the recursion. The outermost value has depth 0, so one at depth 64 is still read
        // and anything inside it fails.
        if (depth > 64) return fail("nested too deeply");
        ws();
        if (p >= end) return fail("unexpected end");
        switch (*p) {
        case '{': {
            v->kind = KtJson::OBJ;
            p++;
            ws();
            if (p < end && *p == '}') {
                p++;
                return true;
            }
            for (;;) {
                ws();
                // The member is added first and then filled in place, so no subtree is copied.
                // After a comma the loop demands another key, so a trailing comma is an error.
                v->members.emplace_back();
                if (!string(&v->members.back().first)) return false;
                ws();
                if (p >= end || *p != ':') return fail("expected ':'");
                p++;
                if (!value(&v->members.back().second, depth + 1)) return false;
                ws();
                if (p < end && *p == ',') {
                    p++;
                    continue;
                }
                if (p < end && *p == '}') {
                    p++;
                    return true;
                }
                return fail("expected ',' or '}'");
            }
        }
        case '[': {
            v->kind = KtJson::ARR;
            p++;
            ws();
            if (p < end && *p == ']') {
                p++;
                return true;
            }
            for (;;) {
                v->items.emplace_back();
                if (!value(&v->items.back(), depth + 1)) return false;
                ws();
                if (p < end && *p == ',') {
                    p++;
                    continue;
                }
                if (p < end && *p == ']') {
                    p++;
                    return true;
                }
                return fail("expected ',' or ']'");
            }
        }
        case '"': v->kind = KtJson::STR; return string(&v->str);
        case 't': v->kind = KtJson::BOOL; v->num = 1; return literal("true");
        case 'f': v->kind = KtJson::BOOL; return literal("false");
        case 'n': v->kind = KtJson::NUL; return literal("null");
        default: {
            char* stop = nullptr;
            v->kind = KtJson::NUM;
            // strtod has no length limit and relies on the terminating null that c_str() gives;
            // the check below refuses a number that ran past the end.
            v->num = strtod(p, &stop);
            if (stop == p || stop > end) return fail("bad number");
            p = stop;
            return true;
        }
        }
    }
};

}  // namespace

bool kt_json_parse(const std::string& text, KtJson* out, std::string* error) {
    Parser ps{text.c_str(), text.c_str() + text.size(), ""};
    *out = KtJson();
    bool ok = ps.value(out, 0);
    if (ok) {
        ps.ws();
        // Example: the text "1 2" parses 1, skips the space and fails with "trailing data at byte
        // 2".
        if (ps.p != ps.end) ok = ps.fail("trailing data");
    }
    if (!ok && error) *error = ps.error + " at byte " + std::to_string(ps.p - text.c_str());
    return ok;
}

bool kt_read_file(const std::string& path, std::string* out) {
    out->clear();
    // gzopen reads plain files as they are and inflates gzip ones.
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[1 << 16];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out->append(buf, (size_t)n);
    // A gzip file cut short can end with n at 0, so the stream's error state is asked too, before
    // gzclose frees it. On failure, out keeps what was read so far.
    int err = 0;
    gzerror(f, &err);
    gzclose(f);
    return n == 0 && (err == Z_OK || err == Z_STREAM_END);
}
