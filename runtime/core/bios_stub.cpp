// The BIOS stub: a pseudo-program in segment F000h whose entries are the
// native default handlers of the interrupt vectors, and the vector table
// filled with them.
#include "runtime/core/dispatch.h"

static ModuleEntry stub_entries[257];

extern const ModuleDescriptor rt_bios_stub = {"BIOS stub", 0, 0, 0, stub_entries};

void rt_bios_irq_master(CpuState* cpu) {
    rt_machine.pic_eoi(0);
    rt_iret(cpu);
}

void rt_bios_irq_slave(CpuState* cpu) {
    rt_machine.pic_eoi(1);
    rt_iret(cpu);
}

void rt_bios_init(CpuState* cpu) {
    for (int n = 0; n < 256; n++) {
        TranslatedFn fn = rt_iret;
        if (n >= 0x08 && n <= 0x0F) fn = rt_bios_irq_master;
        if (n >= 0x10 && n <= 0x17) fn = rt_bios_irq_slave;
        stub_entries[n] = {0, (uint16_t)(0x100 + 4 * n), fn, 0, 0};
    }
    stub_entries[256] = {0, 0, nullptr, 0, 0};
    for (int n = 0; n < 256; n++) {
        uint16_t at = (uint16_t)(4 * n);
        if (rt_read16(cpu, 0, at) != 0 || rt_read16(cpu, 0, (uint16_t)(at + 2)) != 0) continue;
        uint16_t off = (uint16_t)(0x100 + 4 * n);
        rt_write8(cpu, 0, at, (uint8_t)off);
        rt_write8(cpu, 0, (uint16_t)(at + 1), (uint8_t)(off >> 8));
        rt_write8(cpu, 0, (uint16_t)(at + 2), 0x00);
        rt_write8(cpu, 0, (uint16_t)(at + 3), 0xF0);
    }
    static const char banner[] = "KESTO BIOS";
    for (int i = 0; i < 10; i++) rt_write8(cpu, 0xF000, (uint16_t)i, (uint8_t)banner[i]);
}

int rt_vector_hooked(CpuState* cpu, uint8_t n) {
    uint16_t off = rt_read16(cpu, 0, (uint16_t)(4 * n));
    uint16_t seg = rt_read16(cpu, 0, (uint16_t)(4 * n + 2));
    return seg != 0xF000 && !(seg == 0 && off == 0);
}
