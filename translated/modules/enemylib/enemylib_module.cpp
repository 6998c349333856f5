// The library's out-of-line helpers, shared by every overlay, and the table
// of the overlays' own values.
#include <string.h>

#include "runtime/core/log.h"
#include "translated/modules/enemylib/enemylib.h"

// The English build's three overlays keep their Japanese twins' offsets.
const EnemyLibLayout enemylib_layouts[ENEMYLIB_OVERLAYS] = {
    {"ENEMY1.COM", 0x2F97, 0x42CB, 0x3639},    {"ENEMY2.COM", 0x3137, 0x3C69, 0x36DF},
    {"ENEMY3.COM", 0x2D87, 0x3BDD, 0x3311},    {"ENEMY4.COM", 0x2E59, 0x3EC9, 0x3479},
    {"ENEMY5.COM", 0x30A3, 0x43D0, 0x37B5},    {"ENEMY6.COM", 0x2D2B, 0x3D66, 0x3303},
    {"ENEMY7.COM", 0x2BF9, 0x37CF, 0x31B9},    {"ENEMY8.COM", 0x3113, 0x3EA0, 0x371F},
    {"ENEMY9.COM", 0x2CCF, 0x3DA4, 0x3311},    {"ENEMY10.COM", 0x30A7, 0x4020, 0x35ED},
    {"en/ENEMY4.COM", 0x2E59, 0x3EC9, 0x3479}, {"en/ENEMY9.COM", 0x2CCF, 0x3DA4, 0x3311},
    {"en/ENEMY10.COM", 0x30A7, 0x4020, 0x35ED},
};

const EnemyLibLayout* enemylib_layout(CpuState* cpu) {
    // The same module runs many calls in a row: keep the last answer.
    // A descriptor may be rebuilt at the same place for another program (a
    // test's twin): its name decides as well.
    static const ModuleDescriptor* last_module;
    static const char* last_name;
    static const EnemyLibLayout* last_layout;
    if (cpu->module && cpu->module == last_module && cpu->module->name == last_name) return last_layout;
    const char* name = cpu->module ? cpu->module->name : nullptr;
    for (int i = 0; name && i < ENEMYLIB_OVERLAYS; i++) {
        if (strcmp(enemylib_layouts[i].name, name) == 0) {
            last_module = cpu->module;
            last_name = name;
            last_layout = &enemylib_layouts[i];
            return last_layout;
        }
    }
    rt_fatal("%s: the enemy library runs in a program that is no stage overlay",
             name ? name : "unknown code");
}
