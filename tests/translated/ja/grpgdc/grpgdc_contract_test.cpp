// Each far service called as the main program's gate calls it (AX = the
// entry's offset, BP = twice its number, DS the caller's): the registers it
// gives back.
#include <gtest/gtest.h>

#include "tests/support/kt_grp.h"
#include "translated/ja/grpgdc/grpgdc.h"

namespace grpgdc_contract_test {

namespace {

struct GrpgdcContract : KtGrpTest {};

TEST_F(GrpgdcContract, RegistersEachServiceGivesBack) {
    struct Case {
        uint16_t off;
        const char* changed;  // besides the gate's AX and the far return
    } cases[] = {
        {0x0630, ""},  {0x0643, "cx"}, {0x0655, "cx"}, {0x0663, ""},   {0x066E, ""},   {0x0679, ""},
        {0x0692, ""},  {0x1037, ""},   {0x103F, ""},   {0x1093, ""},   {0x10E9, "dx"}, {0x10F6, ""},
        {0x1110, ""},  {0x1131, ""},   {0x1177, ""},   {0x11C7, ""},   {0x1211, ""},   {0x4648, ""},
        {0x46D6, ""},  {0x46E2, ""},   {0x4731, ""},   {0x4792, ""},   {0x47F3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.off);
        place();
        cpu->bx = 0x8140, cpu->cx = 0x0A0B, cpu->dx = 0x0305, cpu->si = 0x0100, cpu->di = 0x0020;
        cpu->bp = 0x7777;
        cpu->ds = (uint16_t)(seg - 0x0100);  // the caller's data: a palette at DS:SI
        cpu->es = 0x0123;
        cpu->flags = 0x0202;
        cpu->ret_ip = cpu->ret_cs = 0;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(service(c.off));
        std::string want = std::string("ax") + (c.changed[0] ? " " : "") + c.changed + " ret_ip ret_cs";
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), want);
        EXPECT_EQ(cpu->bp, 0x7777);  // the gate's POP BP
    }
}

}  // namespace

}  // namespace grpgdc_contract_test
