// Instruction lengths against the instruction bytes of the processor test
// vectors, and the entry code length rule over assembled code.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/core/insn_length.h"
#include "tests/support/kt.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/vectors/json.h"

namespace insn_length_test {

namespace {

// 8086 files whose opcodes the 8086 treats as aliases of other opcodes (the
// 80186 gives them their own meaning, checked with the 80286 files) or as a
// prefix (F1h).
bool alias_on_8086(const std::string& name) {
    static const char* const aliases[] = {"60", "61", "62", "63", "64", "65", "66", "67", "68", "69",
                                          "6A", "6B", "6C", "6D", "6E", "6F", "C0", "C1", "C8", "C9",
                                          "F1"};
    for (const char* a : aliases)
        if (name.compare(0, 2, a) == 0 && (name[2] == '.')) return true;
    return false;
}

TEST(InsnLength, EveryVectorInstructionHasItsOwnLength) {
    int files = 0, cases = 0;
    for (const char* sub : {"8086", "80286"}) {
        std::string dir = std::string(kt_shared_dir) + "/vectors/" + sub;
        DIR* d = opendir(dir.c_str());
        if (!d) continue;
        std::vector<std::string> names;
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 8 && n.compare(n.size() - 8, 8, ".json.gz") == 0) names.push_back(n);
        }
        closedir(d);
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) {
            if (std::string(sub) == "8086" && alias_on_8086(n)) continue;
            std::string text, error;
            ASSERT_TRUE(kt_read_file(dir + "/" + n, &text)) << n;
            KtJson all;
            ASSERT_TRUE(kt_json_parse(text, &all, &error)) << n << ": " << error;
            files++;
            size_t take = std::min<size_t>(all.items.size(), 60);
            for (size_t i = 0; i < take; i++) {
                const KtJson* bytes = all.items[i].find("bytes");
                ASSERT_NE(bytes, nullptr) << n;
                std::vector<uint8_t> code;
                for (const KtJson& b : bytes->items) code.push_back((uint8_t)b.as_int());
                // The 80286 captures end each instruction with a HLT of their own.
                if (std::string(sub) == "80286" && code.size() > 1 && code.back() == 0xF4) code.pop_back();
                // Trailing bytes must not be taken as part of the instruction.
                std::vector<uint8_t> padded = code;
                padded.insert(padded.end(), 8, 0x90);
                EXPECT_EQ(rt_insn_length(padded.data(), (unsigned)padded.size(), nullptr), code.size())
                    << sub << "/" << n << " case " << i << " (" << all.items[i].find("name")->str << ")";
                // One byte short: not a whole instruction.
                EXPECT_EQ(rt_insn_length(code.data(), (unsigned)code.size() - 1, nullptr), 0u)
                    << sub << "/" << n << " case " << i;
                cases++;
            }
        }
    }
    if (!files) GTEST_SKIP() << "no vectors under " << kt_shared_dir << "/vectors";
    EXPECT_GT(files, 300);
    EXPECT_GT(cases, 15000);
}

// The code-length rule: bytes up to and including the first JMP, RET or IRET,
// at most 8; calls and conditional jumps do not end it.
TEST(InsnLength, EntryCodeLengthEndsAtTheFirstUnconditionalTransfer) {
    struct Case {
        const char* source;
        unsigned want;
    } cases[] = {
        {"jmp near $+0x3b56", 3},
        {"jmp short $+0x13", 2},
        {"ret", 1},
        {"iret", 1},
        {"retf 4", 3},
        {"ret 2", 3},
        {"jmp 0x1234:0x5678", 5},
        {"jmp word [bx+si+0x1234]", 4},
        {"jmp ax", 2},
        {"jmp far [0x3194]", 4},
        {"push ax\npush dx\npush bx\nmov bx,dx\nmov dx,[0x318c]\npushf", 8},
        {"push dx\nmov dx,[0x318c]\nin al,dx\ntest al,0x80\njnz $", 8},
        {"call $+0x100\ncall $+0x200\nret", 7},
        {"jz $+4\ncmp al,1\njnz $-6\nret", 7},
        {"cli\ndec byte [0x31dc]\nmov byte [0x31dd],0\niret", 8},
        {"pop dx\npop bx\npop ax\nret", 4},
        {"mov al,bl\nout dx,al\npopf\npop dx\npop bx\npop ax\nret", 8},
        {"cs mov word [0x3136],ax\nret", 5},
        {"rep stosb\nret", 3},
        {"mov word [0x3152],0x8000\nret", 7},
        {"test byte [0x31a3],1\nret", 6},
        {"test word [bx],0x1234\nret", 5},
        {"inc byte [0x31dc]\ncmp ah,0x1f", 8},  // no transfer: the NOPs after count
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> code;
        std::string error;
        ASSERT_TRUE(kt_nasm(std::string("bits 16\norg 0x100\n") + c.source + "\ntimes 16 nop\n", &code,
                            &error))
            << error;
        EXPECT_EQ(rt_entry_code_length(code.data(), (unsigned)code.size()), c.want) << c.source;
    }
    const uint8_t ret = 0xC3, mov[3] = {0xB8, 0x34, 0x12};
    EXPECT_EQ(rt_entry_code_length(&ret, 0), 0u);
    EXPECT_EQ(rt_entry_code_length(&ret, 1), 1u);
    EXPECT_EQ(rt_entry_code_length(mov, 2), 2u);  // cut at the end of the code
    int ends = 0;
    EXPECT_EQ(rt_insn_length(mov, 3, &ends), 3u);
    EXPECT_EQ(ends, 0);
}

}  // namespace

}  // namespace insn_length_test
