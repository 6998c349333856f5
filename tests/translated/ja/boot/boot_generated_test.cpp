// The launcher's generated differential check, for both builds' records
// (one translation): every entry its listing holds, run against it from
// drawn states (tests/support/kt_generated.h). The image's data are the
// fixture's names, tails and messages; every program the launcher EXECs is
// a file without translation, answered from KESTO_EXEC_CODES.
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_generated.h"
#include "tests/translated/ja/boot/boot_image.h"
#include "translated/programs/programs.h"

namespace boot_generated_test {

namespace {

// The launcher's block: its PSP, which the main routine resizes.
uint16_t boot_block;

struct BootGenerated : BootTest {
    void SetUp() override {
        BootTest::SetUp();
        put_all_untranslated();
        kt_setenv("KESTO_EXEC_LIMIT", "1000");
        cpu->ax = 0x4800;
        cpu->bx = 0x0100;
        dos_int(cpu, 0x21);
        ASSERT_EQ(cpu->flags & RT_CF, 0);
        boot_block = cpu->ax;
    }
    void TearDown() override {
        kt_setenv("KESTO_EXEC_LIMIT", nullptr);
        kt_setenv("KESTO_EXEC_CODES", nullptr);
        BootTest::TearDown();
    }
};

void boot_place(CpuState*, KtDiffRoutine* r) { r->seg = boot_block; }

// The bytes no listing holds: the fixture's image.
void boot_data(KtImage* image, const std::vector<bool>& held, KtGenRand&) {
    const KtImage own = boot_image();
    kt_gen_copy_unheld(image->file, held, own.file);
}

// The launcher's own block is its PSP (the EXECs and the resize name it);
// the board check answers one of its codes.
void boot_state(CpuState* c, KtGenRand& rand) {
    for (uint16_t* w : {&c->ax, &c->bx, &c->cx, &c->dx, &c->si, &c->di, &c->bp}) *w = rand.word();
    c->flags = (uint16_t)((rand.next() & 0x0CD5) | 0x0202);
    dos_psp = c->cs;
    static const char* const codes[] = {"ONGCHK.COM=0", "ONGCHK.COM=1", "ONGCHK.COM=2", "ONGCHK.COM=3",
                                        "ONGCHK.COM=4"};
    kt_setenv("KESTO_EXEC_CODES", codes[rand.below(5)]);
}

// The machine check's port: one state in four a machine that is refused
// (the main routine's loop at 01C4h to the budget).
void boot_machine(CpuState*, KtGenRand& rand) { pc98_ports.port31_value = rand.below(4) ? 0x80 : 0x00; }

// The EXEC's name and tail: one of the image's.
void boot_exec_args(CpuState* c, KtGenRand& rand) {
    static const uint16_t names[] = {BOOT_NAME_MAIN, BOOT_NAME_LOGO, BOOT_NAME_ONGCHK, BOOT_NAME_PMDB2,
                                     BOOT_NAME_PDR, BOOT_NAME_OPENING};
    static const uint16_t tails[] = {BOOT_TAIL_PLAIN, BOOT_TAIL_PDR, BOOT_TAIL_PMD_FIRST, BOOT_TAIL_PPSDRV,
                                     BOOT_TAIL_OLD_MUSIC};
    c->dx = names[rand.below(6)];
    c->si = tails[rand.below(5)];
}

// A printed text: one of the image's messages.
void boot_message(CpuState* c, KtGenRand& rand) {
    static const uint16_t texts[] = {BOOT_MSG_EXEC_FAILED, BOOT_MSG_RESIZE_FAILED, BOOT_MSG_NO_MEMORY,
                                     BOOT_TAIL_PLAIN + 1};
    c->dx = texts[rand.below(4)];
}

KtGenProgram boot_generated_of(const ModuleDescriptor* module) {
    KtGenProgram p;
    p.module = module;
    p.image_bytes = (uint32_t)boot_image().file.size();
    p.place = boot_place;
    p.data = boot_data;
    p.state = boot_state;
    p.rows = {
        kt_gen_row(0x0278).interrupt(),
        kt_gen_row(0x0316).interrupt(),
        kt_gen_row(0x026F).cannot("its HLT after the message ends the process (a whole run in a child sees it)"),
        kt_gen_row(0x0100).with_setup(boot_machine),
        kt_gen_row(0x01A6).with_setup(boot_machine),
        kt_gen_row(0x0292).with_setup(boot_exec_args),
        kt_gen_row(0x0303).with_setup(boot_message),
    };
    return p;
}

const KtGenProgram boot_generated = boot_generated_of(&boot_module);
const KtGenProgram en_boot_generated = boot_generated_of(&en_boot_module);

}  // namespace

KT_GENERATED_DIFF_ON(BootGenerated, boot_module, boot_generated);
KT_GENERATED_DIFF_ON(BootGenerated, en_boot_module, en_boot_generated);

}  // namespace boot_generated_test
