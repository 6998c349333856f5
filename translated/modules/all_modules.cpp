// The list of all translated programs in their fixed order, and a weak
// placeholder descriptor for every program (see modules.h).
#include "runtime/core/registry.h"
#include "translated/modules/modules.h"

// Placeholders have no entries.
static const ModuleEntry no_entries[1] = {{0, 0, nullptr, 0, 0}};

// Each use defines one descriptor as a weak symbol, so a strong definition of the same symbol in
// another linked object replaces it without a duplicate-symbol error, and the address taken in
// rt_all_modules is valid either way. The extern gives the const object external linkage, which a
// weak symbol needs; with the initializer it is still a definition. The values fill
// ModuleDescriptor by position, so their order must follow its fields. A linker does not normally
// pull a member out of a static library just to override a weak definition, so a real module's
// object has to be linked in directly.
#define RT_PLACEHOLDER(sym, name, load_offset, signature, mask) \
    extern const ModuleDescriptor sym __attribute__((weak)) = {name, load_offset, signature, \
                                                                mask, no_entries};

// The rows may stand in any order, because only rt_all_modules fixes the sequence; a new row also
// needs its address there, before the closing nullptr. Each en/ row repeats the load offset,
// signature and mask of the row without the prefix: en/STORY4.COM and STORY4.COM both have
// 0x7c29eac96ab97958 and 0xFFFFFFFC. Those three values therefore cannot tell the two apart, only
// the name and the symbol can, and a change to one row of such a pair belongs in the other too.
// pmdb2_module and grpgdc_module have no row, so their list entries link only against a real
// definition.
RT_PLACEHOLDER(boot_module, "BOOT.COM", 0x100, 0x424a751772b34f2dull, 0xFFFFFFFFU)
RT_PLACEHOLDER(ongchk_module, "ONGCHK.COM", 0x100, 0x0846a390808a7f81ull, 0xFFFFFFFFU)
RT_PLACEHOLDER(vornlogo_module, "VORNLOGO.EXE", 0, 0x3220016c1558b02bull, 0xFFFFFFFFU)
RT_PLACEHOLDER(op_module, "OP.COM", 0x100, 0x44348799fb4535ddull, 0xFFFFFFFFU)
RT_PLACEHOLDER(devirer_module, "DEVIRER.ERA", 0, 0xde0e3f325daeb448ull, 0xFFFFFFFFU)
RT_PLACEHOLDER(pdr_module, "PDR.COM", 0x100, 0x00d4c38e4e3e6ee1ull, 0xFFFFFFFFU)
RT_PLACEHOLDER(ppsdrv_module, "PPSDRV.COM", 0x100, 0xff133e923db167d3ull, 0xFFFFFFFFU)
RT_PLACEHOLDER(enemy10_module, "ENEMY10.COM", 0, 0x78a13bd855e5b50bull, 0xFFC003FFU)
RT_PLACEHOLDER(enemy1_module, "ENEMY1.COM", 0, 0x02a535a0288c5963ull, 0xFFC003FFU)
RT_PLACEHOLDER(enemy2_module, "ENEMY2.COM", 0, 0xee7c246b0d2df3f0ull, 0xFFC003FFU)
RT_PLACEHOLDER(enemy3_module, "ENEMY3.COM", 0, 0x0f9469c3ca16ec98ull, 0xFFC003FFU)
RT_PLACEHOLDER(enemy4_module, "ENEMY4.COM", 0, 0x18c470f37a94358cull, 0xFFC003FFU)
RT_PLACEHOLDER(enemy5_module, "ENEMY5.COM", 0, 0xf3de1d0237d4bc85ull, 0xFFC003FFU)
RT_PLACEHOLDER(enemy6_module, "ENEMY6.COM", 0, 0xff114e7c9f7ddc70ull, 0xFFC003FFU)
RT_PLACEHOLDER(enemy7_module, "ENEMY7.COM", 0, 0xade5b9cebbfd9731ull, 0xFFC003FFU)
RT_PLACEHOLDER(enemy8_module, "ENEMY8.COM", 0, 0x6b93c3f9b673b9ceull, 0xFFC003FFU)
RT_PLACEHOLDER(enemy9_module, "ENEMY9.COM", 0, 0x307c1f3cfdd615e8ull, 0xFFC003FFU)
RT_PLACEHOLDER(virura_module, "VIRURA.COM", 0, 0x67822eafc352b8aeull, 0xFFFFFFFFU)
RT_PLACEHOLDER(jo_module, "JO.EXE", 0, 0x9c8167b456edbaeaull, 0xFFFFFFFFU)
RT_PLACEHOLDER(magload_module, "MAGLOAD.COM", 0, 0xb7cd0be3dcb05731ull, 0xFFFFFFFFU)
RT_PLACEHOLDER(story10_module, "STORY10.COM", 0, 0x284d22ad87ca6c25ull, 0xFFFFFFF0U)
RT_PLACEHOLDER(story1_module, "STORY1.COM", 0, 0xecec0f81ab0f03cdull, 0xFFFFFFF0U)
RT_PLACEHOLDER(story2_module, "STORY2.COM", 0, 0x6c41a192ac5b8f9dull, 0xFFFFFFF0U)
RT_PLACEHOLDER(story3_module, "STORY3.COM", 0, 0xfd1fb4f54bd94dabull, 0xFFFFFFF0U)
RT_PLACEHOLDER(story4_module, "STORY4.COM", 0, 0x7c29eac96ab97958ull, 0xFFFFFFFCU)
RT_PLACEHOLDER(story5_module, "STORY5.COM", 0, 0x4f6b609c325a44e9ull, 0xFFFFFFF0U)
RT_PLACEHOLDER(story6_module, "STORY6.COM", 0, 0x265df703534f5e05ull, 0xFFFFFFF0U)
RT_PLACEHOLDER(story7_module, "STORY7.COM", 0, 0x87f2591fe2652597ull, 0xFFFFFFF0U)
RT_PLACEHOLDER(story8_module, "STORY8.COM", 0, 0x50687562b8edb4e2ull, 0xFFFFFFF0U)
RT_PLACEHOLDER(story9_module, "STORY9.COM", 0, 0x1d8dd9bc7db84e65ull, 0xFFFFFFFCU)
RT_PLACEHOLDER(vorada_module, "VORADA.COM", 0, 0x6d5d319ee38a95d4ull, 0xFFFFFFFFU)
RT_PLACEHOLDER(en_boot_module, "en/BOOT.COM", 0x100, 0x424a751772b34f2dull, 0xFFFFFFFFU)
RT_PLACEHOLDER(en_op_module, "en/OP.COM", 0x100, 0x44348799fb4535ddull, 0xFFFFFFFFU)
RT_PLACEHOLDER(en_jo_module, "en/JO.EXE", 0, 0x9c8167b456edbaeaull, 0xFFFFFFFFU)
RT_PLACEHOLDER(en_virura_module, "en/VIRURA.COM", 0, 0x67822eafc352b8aeull, 0xFFFFFFFFU)
RT_PLACEHOLDER(en_vorada_module, "en/VORADA.COM", 0, 0x6d5d319ee38a95d4ull, 0xFFFFFFFFU)
RT_PLACEHOLDER(en_story1_module, "en/STORY1.COM", 0, 0xecec0f81ab0f03cdull, 0xFFFFFFF0U)
RT_PLACEHOLDER(en_story2_module, "en/STORY2.COM", 0, 0x6c41a192ac5b8f9dull, 0xFFFFFFF0U)
RT_PLACEHOLDER(en_story3_module, "en/STORY3.COM", 0, 0xfd1fb4f54bd94dabull, 0xFFFFFFF0U)
RT_PLACEHOLDER(en_story4_module, "en/STORY4.COM", 0, 0x7c29eac96ab97958ull, 0xFFFFFFFCU)
RT_PLACEHOLDER(en_story5_module, "en/STORY5.COM", 0, 0x4f6b609c325a44e9ull, 0xFFFFFFF0U)
RT_PLACEHOLDER(en_story6_module, "en/STORY6.COM", 0, 0x265df703534f5e05ull, 0xFFFFFFF0U)
RT_PLACEHOLDER(en_story7_module, "en/STORY7.COM", 0, 0x87f2591fe2652597ull, 0xFFFFFFF0U)
RT_PLACEHOLDER(en_story8_module, "en/STORY8.COM", 0, 0x50687562b8edb4e2ull, 0xFFFFFFF0U)
RT_PLACEHOLDER(en_story9_module, "en/STORY9.COM", 0, 0x1d8dd9bc7db84e65ull, 0xFFFFFFFCU)
RT_PLACEHOLDER(en_story10_module, "en/STORY10.COM", 0, 0x284d22ad87ca6c25ull, 0xFFFFFFF0U)
RT_PLACEHOLDER(en_enemy4_module, "en/ENEMY4.COM", 0, 0x18c470f37a94358cull, 0xFFC003FFU)
RT_PLACEHOLDER(en_enemy9_module, "en/ENEMY9.COM", 0, 0x307c1f3cfdd615e8ull, 0xFFC003FFU)
RT_PLACEHOLDER(en_enemy10_module, "en/ENEMY10.COM", 0, 0x78a13bd855e5b50bull, 0xFFC003FFU)

const ModuleDescriptor* const rt_all_modules[] = {
    &boot_module, &ongchk_module, &vornlogo_module, &op_module,
    &devirer_module, &pdr_module, &ppsdrv_module, &pmdb2_module,
    &enemy10_module, &enemy1_module, &enemy2_module, &enemy3_module,
    &enemy4_module, &enemy5_module, &enemy6_module, &enemy7_module,
    &enemy8_module, &enemy9_module, &virura_module, &grpgdc_module,
    &jo_module, &magload_module, &story10_module, &story1_module,
    &story2_module, &story3_module, &story4_module, &story5_module,
    &story6_module, &story7_module, &story8_module, &story9_module,
    &vorada_module, &en_boot_module, &en_op_module, &en_jo_module,
    &en_virura_module, &en_vorada_module, &en_story1_module, &en_story2_module,
    &en_story3_module, &en_story4_module, &en_story5_module, &en_story6_module,
    &en_story7_module, &en_story8_module, &en_story9_module, &en_story10_module,
    &en_enemy4_module, &en_enemy9_module, &en_enemy10_module,
    nullptr,
};
