// The enemy library's listing against the code hashes the overlays state:
// assembled at each overlay's values it gives every stated hash of the range
// it holds, the assemblies differ only in the overlay's values, and a changed
// byte, value or offset shows.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "tests/support/kt_enemy.h"
#include "tests/support/kt_nasm.h"

namespace enemylib_listing_test {

namespace {

// One row says that the `len` bytes from `off` must hash to `hash`. Rows may overlap: 0016h and
// 0017h both run eight bytes, so bytes 0017h to 001Dh count in both. The loops below scan the
// tables from end to end, so the rows need no order; in the ENEMY2 table 122Ah comes after 128Dh
// and 14DDh comes last.
struct KtStatedHash {
    // Offset of the entry's first byte, used directly as an index into the assembled bytes. The
    // first entry is 0016h, just behind the header gap. A routine that moves keeps its bytes but
    // is no longer found here, so its row fails.
    uint16_t off;
    // Number of bytes hashed, 1 to 8 in these tables. A row is shorter than eight where its code
    // ends sooner: 0027h has 7 and 0028h has 6, and both end at 002Dh, the RET in front of the
    // data gap at 002Eh. With 8, the row would take in bytes that the listing does not hold.
    int len;
    // Equal byte strings give equal hashes wherever they stand. The one-byte rows 002Dh and 00AAh
    // are both a RET (C3h) and share a value, and the RETFs (CBh) at 0A6Ch and 1090h share
    // another. A matching hash therefore tells nothing about the place; `off` has to do that.
    uint64_t hash;
};

// The code hashes of the entries in 0016h-0C8Fh and of those from 1090h on
// that the listing holds, as the overlays' entry tables state them
// (en/ENEMY4 states ENEMY4's; en/ENEMY10 three of its own).
const KtStatedHash enemy2_hashes[] = {
    {0x0016, 8, 0x4a37630b8ff83a17ull}, {0x0017, 8, 0xb7b5cf65f771e4b7ull},
    {0x001B, 8, 0x9c60c1a57f481f69ull}, {0x001F, 8, 0xf746471c9fbb880bull},
    {0x0023, 8, 0xa6b13043d853b723ull}, {0x0027, 7, 0xba21757bada6cbf1ull},
    {0x0028, 6, 0x5cfa3fb219640553ull}, {0x002D, 1, 0xaf647e4c8602ffd2ull},
    {0x0032, 8, 0xe0cd184feb6bd954ull}, {0x0037, 8, 0x84540565b20726b8ull},
    {0x0046, 8, 0x2e83e184935ee89dull}, {0x0051, 8, 0x3efc8c87a8bbd47bull},
    {0x0070, 8, 0xc5b85287640cc0a1ull}, {0x0081, 8, 0x8cf1ff87d4e3fedeull},
    {0x00AA, 1, 0xaf647e4c8602ffd2ull}, {0x00AB, 7, 0x0a67439a58d97fdaull},
    {0x00B2, 8, 0x36e7df34d0a48997ull}, {0x00C2, 8, 0xb20d483897e2d6b5ull},
    {0x00F8, 2, 0x0a713907b6d4009full}, {0x00FA, 8, 0xe66ad66ed4f55a5bull},
    {0x0102, 8, 0x2eabe6a613c068b1ull}, {0x0105, 8, 0xdc8412318b23651eull},
    {0x0107, 8, 0xc690055992e9907cull}, {0x011F, 8, 0xa23a6732e13f6660ull},
    {0x012C, 8, 0x3817f09df1bb6eddull}, {0x0136, 8, 0xadc26c1ef382fa67ull},
    {0x013F, 8, 0xff1471fbdf411067ull}, {0x014A, 8, 0x023ba289c8371f8dull},
    {0x014E, 8, 0xdac9dd35cbce6e48ull}, {0x0151, 8, 0x3bff3c3e79ddb0b0ull},
    {0x015F, 8, 0xfbccebe18070d50full}, {0x0175, 8, 0xe6e6de548478659full},
    {0x0180, 8, 0x0719ed57dc766979ull}, {0x01A2, 8, 0x244ad335b1965a46ull},
    {0x01AE, 5, 0x06d92d10bf954ad6ull}, {0x01D2, 5, 0x82083df7378ae961ull},
    {0x01F4, 7, 0x12ed02c8f094d4a9ull}, {0x01FF, 8, 0xa51d351a3fff776aull},
    {0x0203, 8, 0x5c022ad61ad6e282ull}, {0x022A, 8, 0x33bfaf1b38b80d80ull},
    {0x029D, 8, 0x4c892a528fe06486ull}, {0x02AF, 8, 0x0f5ddbc1a5c902ecull},
    {0x02D8, 8, 0x0910fdcc319bae59ull}, {0x02F0, 8, 0xdc8421318b237e9bull},
    {0x02F2, 8, 0x36872659d22537e1ull}, {0x02F4, 8, 0x1d74d6e22312fa3cull},
    {0x02F6, 8, 0xcc8fc87d7a458fb5ull}, {0x02F8, 8, 0x04b3c9aa8fe91ec2ull},
    {0x02FC, 8, 0x622df1269683afb8ull}, {0x02FF, 8, 0x7214f44350037cc7ull},
    {0x034C, 6, 0x71118a3f80218ed3ull}, {0x0353, 8, 0xdbe7fa3ce58a8a86ull},
    {0x0373, 8, 0x61329db7a22ee2b4ull}, {0x0392, 8, 0xc8d106b9aec39b1aull},
    {0x03D0, 8, 0xc8d106b9aec39b1aull}, {0x0402, 2, 0x0a717707b6d469f9ull},
    {0x0404, 8, 0xe708e0fcd6103061ull}, {0x0429, 8, 0xc1a5fe20eb10b78aull},
    {0x0475, 8, 0xd052c0c9ab7ee33aull}, {0x04C6, 8, 0x306621ce139d1de5ull},
    {0x0581, 5, 0xbbcb669902928ceaull}, {0x058A, 8, 0xa2ad52a0ef9cadddull},
    {0x05B8, 8, 0x69b3b7a21d6e402cull}, {0x05EC, 8, 0xdce0535f82db4bbcull},
    {0x05FF, 2, 0x0a70e207b6d36ccaull}, {0x0607, 8, 0x075e15f257681c49ull},
    {0x062A, 8, 0xcb48991ea480e8bfull}, {0x0652, 8, 0x27704128c0b02e42ull},
    {0x06CA, 8, 0x0a2a81061f886cfcull}, {0x06FC, 8, 0x0a2a81061f886cfcull},
    {0x0740, 8, 0xcaa6361ea3f79236ull}, {0x074A, 8, 0xbea8d615c6f4b938ull},
    {0x074D, 8, 0x91d22593210ace02ull}, {0x07A1, 8, 0xf9287ba7d41eabb1ull},
    {0x0814, 8, 0xe7365bd382e5cae2ull}, {0x082D, 8, 0x93f61c1609425252ull},
    {0x0847, 8, 0xde51653987d83d6bull}, {0x0854, 8, 0x6e06ddc1bb605cd7ull},
    {0x08A0, 8, 0xe1caed55e93c8268ull}, {0x08E7, 8, 0x816b13224766069cull},
    {0x08F8, 8, 0xa0be8435df98e894ull}, {0x093E, 8, 0xa0be8435df98e894ull},
    {0x096B, 8, 0xa0be8435df98e894ull}, {0x0999, 8, 0xa0c06a199c9c2a23ull},
    {0x09B9, 8, 0x693adc8202aae486ull}, {0x09D2, 8, 0x0636bb4e62e022f4ull},
    {0x0A41, 8, 0x832b07bbef2d41a7ull}, {0x0A6C, 1, 0xaf64864c86030d6aull},
    {0x0A75, 8, 0xa6c218e18b24da20ull}, {0x0A86, 8, 0xc90e312c079543b2ull},
    {0x0ADC, 8, 0x642a39fd3f9f981aull}, {0x0AF6, 8, 0x57caeedf84fcd231ull},
    {0x0B10, 8, 0xa76ef0d9edd46bd4ull}, {0x0B2A, 8, 0xdae1f4bbe2a45eb3ull},
    {0x0B44, 8, 0xc0a65e2e5debfe57ull}, {0x0B5D, 8, 0xcababa27931ef10dull},
    {0x0B75, 8, 0xf60f8559840a938full}, {0x0B8D, 8, 0x3631b42e6ea93e9eull},
    {0x0BA5, 8, 0x5c08141f07abfb63ull}, {0x0BBD, 8, 0x5f08e9e08637f0acull},
    {0x0BD5, 8, 0x3af93a1893616979ull}, {0x0BED, 8, 0x8f3693576492f963ull},
    {0x0C05, 8, 0xf4b44ffd0065e396ull}, {0x0C1D, 8, 0x8f71674f658d8464ull},
    {0x0C36, 8, 0x1741844ce3f35356ull}, {0x0C4E, 8, 0xd6538d8195624df8ull},
    {0x0C67, 8, 0x147e6527fbabd15dull}, {0x0C80, 1, 0xaf647e4c8602ffd2ull},
    {0x0C89, 7, 0xce6a10b954270afbull},
    {0x1090, 1, 0xaf64864c86030d6aull}, {0x1091, 8, 0x7d3dff1c4a6b5fbeull},
    {0x10AD, 8, 0xf335225a5c73e291ull}, {0x114B, 8, 0x1d53bbb19b07e2cdull},
    {0x11C3, 8, 0xec01573849d5e1a7ull}, {0x11FA, 8, 0x3e482953142b06fbull},
    {0x125F, 8, 0x0776d515767301a5ull}, {0x127F, 7, 0x913f31054bd128b6ull},
    {0x1286, 7, 0x8c53eff038923148ull}, {0x128D, 8, 0x6757a88d0b2b4f12ull},
    {0x122A, 8, 0x49ba47f630ffde53ull}, {0x123E, 8, 0x8f3f2c780e7d3126ull},
    {0x132C, 8, 0x84453ca97f8bdbdfull}, {0x1334, 8, 0xca50fa188b6d6136ull},
    {0x133C, 8, 0x58713b0226490bdeull}, {0x1344, 8, 0xa0af46ac62aba8c8ull},
    {0x1455, 8, 0xe083e1ef91996623ull}, {0x17ED, 8, 0x57c88cdf8dc3fb21ull},
    {0x17FF, 8, 0xb7f850cd920e61d1ull}, {0x1808, 8, 0xa1d0f3beea3f5280ull},
    {0x1812, 8, 0xa1d0c7beea3f07bcull}, {0x181C, 8, 0x34b96dbf3d5b9942ull},
    {0x14DD, 8, 0x8cd9845faa8aff89ull},
};

// ENEMY3 shares many entries with ENEMY2, and a row clear of the overlay's values has the same
// hash in both tables, as at 0081h or 0404h. The rows at 00B2h, 029Dh and 0429h differ, because
// their eight bytes reach into an immediate that each overlay sets. When a row is copied from one
// table to another, those three need the hash that the overlay itself states.
const KtStatedHash enemy3_hashes[] = {
    {0x0016, 8, 0x4a37630b8ff83a17ull}, {0x0017, 8, 0xb7b5cf65f771e4b7ull},
    {0x001B, 8, 0x9c60c1a57f481f69ull}, {0x001F, 8, 0xf746471c9fbb880bull},
    {0x0023, 8, 0xa6b13043d853b723ull}, {0x0027, 7, 0xba21757bada6cbf1ull},
    {0x0028, 6, 0x5cfa3fb219640553ull}, {0x002D, 1, 0xaf647e4c8602ffd2ull},
    {0x0032, 8, 0xe0cd184feb6bd954ull}, {0x0037, 8, 0x84540565b20726b8ull},
    {0x0046, 8, 0x2e83e184935ee89dull}, {0x0051, 8, 0x3efc8c87a8bbd47bull},
    {0x006F, 1, 0xaf647e4c8602ffd2ull}, {0x0070, 8, 0xc5b85287640cc0a1ull},
    {0x0080, 1, 0xaf647e4c8602ffd2ull}, {0x0081, 8, 0x8cf1ff87d4e3fedeull},
    {0x00AB, 7, 0x0a67439a58d97fdaull}, {0x00B2, 8, 0x36e78b34d0a3fadbull},
    {0x00BF, 8, 0xa84030808a151d97ull}, {0x00FA, 8, 0xe66ad66ed4f55a5bull},
    {0x0107, 8, 0xc690055992e9907cull}, {0x012C, 8, 0x3817f09df1bb6eddull},
    {0x012E, 8, 0xddb37847b08787dcull}, {0x0132, 8, 0x59c65a1a117bc7a4ull},
    {0x013C, 8, 0xe1e0c959dd9da0a2ull}, {0x014A, 8, 0x023ba289c8371f8dull},
    {0x014E, 8, 0xdac9dd35cbce6e48ull}, {0x0151, 8, 0x3bff3c3e79ddb0b0ull},
    {0x0175, 8, 0xe6e6de548478659full}, {0x0180, 8, 0x0719ed57dc766979ull},
    {0x018A, 8, 0x90662f67ed2f9529ull}, {0x019F, 8, 0x0f0583c1a57df78eull},
    {0x01B0, 3, 0x7e8f431b9e4b5b92ull}, {0x01C2, 7, 0xe7a324a3ec96d0abull},
    {0x01E2, 8, 0xdc8745318b25f19eull}, {0x01E6, 7, 0xd6b710abf18562f0ull},
    {0x01F4, 7, 0x12ed02c8f094d4a9ull}, {0x01FF, 8, 0xa51d351a3fff776aull},
    {0x0203, 8, 0x5c022ad61ad6e282ull}, {0x022A, 8, 0x33bfaf1b38b80d80ull},
    {0x029D, 8, 0x4c899e528fe129a2ull}, {0x02AF, 8, 0x0f5ddbc1a5c902ecull},
    {0x02B2, 8, 0x5a722d06505c0af0ull}, {0x02D8, 8, 0x0910fdcc319bae59ull},
    {0x02DF, 6, 0x2072a90be5bc9a9cull}, {0x02F0, 8, 0xdc8421318b237e9bull},
    {0x02F2, 8, 0x36872659d22537e1ull}, {0x02F4, 8, 0x1d74d6e22312fa3cull},
    {0x02F6, 8, 0xcc8fc87d7a458fb5ull}, {0x02F8, 8, 0x04b3c9aa8fe91ec2ull},
    {0x02FC, 8, 0x622df1269683afb8ull}, {0x02FF, 8, 0x7214f44350037cc7ull},
    {0x0301, 8, 0x2e6753d8828aa560ull}, {0x0303, 8, 0xb5ac5b83442d96c9ull},
    {0x0308, 8, 0xa89aeb3d7745ed37ull}, {0x0325, 8, 0x3817f09df1bb6eddull},
    {0x034C, 6, 0x71118a3f80218ed3ull}, {0x0353, 8, 0xdbe7fa3ce58a8a86ull},
    {0x0356, 8, 0x06d14a426e009b7full}, {0x0373, 8, 0x61329db7a22ee2b4ull},
    {0x0375, 8, 0xaba3fd506472b7fbull}, {0x0392, 8, 0xc8d106b9aec39b1aull},
    {0x03D0, 8, 0xc8d106b9aec39b1aull}, {0x03E8, 8, 0x2843af0077cec79eull},
    {0x03FA, 7, 0xad9390a9eb0105b7ull}, {0x03FF, 2, 0x0a719707b6d4a059ull},
    {0x0401, 3, 0xd40c811a1c388ed7ull}, {0x0402, 2, 0x0a717707b6d469f9ull},
    {0x0404, 8, 0xe708e0fcd6103061ull}, {0x040A, 8, 0x8e814037c48efa53ull},
    {0x0417, 8, 0x0ee3052d5ad1b99dull}, {0x0429, 8, 0x3e2ecab19f4f74feull},
    {0x042E, 8, 0x3190e9b76db96ab6ull}, {0x0432, 8, 0x9a6e4fe4faf00338ull},
    {0x044E, 8, 0xac9195c09039e8c1ull}, {0x0475, 8, 0xd052c0c9ab7ee33aull},
    {0x04B2, 8, 0x02314843a7282148ull}, {0x04B8, 8, 0x63a1dd2183213961ull},
    {0x04C6, 8, 0x306621ce139d1de5ull},
    {0x0581, 5, 0xbbcb669902928ceaull}, {0x058A, 8, 0xa2ad52a0ef9cadddull},
    {0x05EC, 8, 0xdce0535f82db4bbcull}, {0x0607, 8, 0x075e15f257681c49ull},
    {0x0618, 8, 0xe725047faf817368ull}, {0x062A, 8, 0xcb48991ea480e8bfull},
    {0x063A, 8, 0x4ebac8b1cf972f25ull}, {0x0640, 8, 0xcb48cd1ea481411bull},
    {0x0652, 8, 0x27704128c0b02e42ull}, {0x06C1, 8, 0xe2ba6c03973d9bb7ull},
    {0x06CA, 8, 0x0a2a81061f886cfcull}, {0x06FC, 8, 0x0a2a81061f886cfcull},
    {0x0709, 8, 0x6d33f1dad756d8d3ull}, {0x0734, 8, 0x51147146a00f15cfull},
    {0x0740, 8, 0xcaa6361ea3f79236ull}, {0x074A, 8, 0xbea8d615c6f4b938ull},
    {0x074D, 8, 0x91d22593210ace02ull}, {0x07A1, 8, 0xf9287ba7d41eabb1ull},
    {0x07B2, 8, 0x00e8739dd9239c25ull}, {0x07C5, 3, 0xc554261a149f5b7eull},
    {0x0814, 8, 0xe7365bd382e5cae2ull}, {0x0817, 8, 0x390253b83f9bbe00ull},
    {0x082D, 8, 0x93f61c1609425252ull}, {0x0847, 8, 0xde51653987d83d6bull},
    {0x0854, 8, 0x6e06ddc1bb605cd7ull}, {0x08A0, 8, 0xe1caed55e93c8268ull},
    {0x08E7, 8, 0x816b13224766069cull}, {0x08F8, 8, 0xa0be8435df98e894ull},
    {0x0900, 8, 0x6f1c3908bdb0c624ull}, {0x0909, 8, 0x362a545aa32b63fbull},
    {0x0934, 8, 0x9c33da8129aa8844ull}, {0x093E, 8, 0xa0be8435df98e894ull},
    {0x094D, 8, 0xc8405888ff8252edull}, {0x096B, 8, 0xa0be8435df98e894ull},
    {0x0999, 8, 0xa0c06a199c9c2a23ull}, {0x09B8, 1, 0xaf64864c86030d6aull},
    {0x09B9, 8, 0x693adc8202aae486ull}, {0x09D2, 8, 0x0636bb4e62e022f4ull},
    {0x0A41, 8, 0x832b07bbef2d41a7ull}, {0x0A44, 8, 0xed791ef70748fbd8ull},
    {0x0A6C, 1, 0xaf64864c86030d6aull}, {0x0A75, 8, 0xa6c218e18b24da20ull},
    {0x0A86, 8, 0xc90e312c079543b2ull}, {0x0ADC, 8, 0x642a39fd3f9f981aull},
    {0x0AF6, 8, 0x57caeedf84fcd231ull}, {0x0B00, 8, 0x51cb99001d4f702dull},
    {0x0B10, 8, 0xa76ef0d9edd46bd4ull}, {0x0B2A, 8, 0xdae1f4bbe2a45eb3ull},
    {0x0B44, 8, 0xc0a65e2e5debfe57ull}, {0x0B5D, 8, 0xcababa27931ef10dull},
    {0x0B75, 8, 0xf60f8559840a938full}, {0x0B8D, 8, 0x3631b42e6ea93e9eull},
    {0x0BA5, 8, 0x5c08141f07abfb63ull}, {0x0BBD, 8, 0x5f08e9e08637f0acull},
    {0x0BD5, 8, 0x3af93a1893616979ull}, {0x0BED, 8, 0x8f3693576492f963ull},
    {0x0C04, 1, 0xaf647e4c8602ffd2ull}, {0x0C05, 8, 0xf4b44ffd0065e396ull},
    {0x0C17, 6, 0x4cf7c7d13f9fdf5aull}, {0x0C1D, 8, 0x8f71674f658d8464ull},
    {0x0C36, 8, 0x1741844ce3f35356ull}, {0x0C4E, 8, 0xd6538d8195624df8ull},
    {0x0C67, 8, 0x147e6527fbabd15dull}, {0x0C80, 1, 0xaf647e4c8602ffd2ull},
    {0x0C89, 7, 0xce6a10b954270afbull},
    {0x1090, 1, 0xaf64864c86030d6aull}, {0x1091, 8, 0x7d3dff1c4a6b5fbeull},
    {0x10AD, 8, 0xf335225a5c73e291ull}, {0x10E9, 8, 0x26721dbf861be2f9ull},
    {0x1100, 8, 0xbcc09f304cd573c8ull}, {0x114B, 8, 0x1d53bbb19b07e2cdull},
    {0x11C3, 8, 0xec01573849d5e1a7ull}, {0x11FA, 8, 0x3e482953142b06fbull},
    {0x1200, 8, 0x95eb9c2619a8addcull}, {0x1217, 8, 0xbcba89ee76377fdfull},
    {0x125F, 8, 0x0776d515767301a5ull}, {0x127F, 7, 0x913f31054bd128b6ull},
    {0x1286, 7, 0x8c53eff038923148ull}, {0x128D, 8, 0x6757a88d0b2b4f12ull},
    {0x122A, 8, 0x49ba47f630ffde53ull}, {0x123E, 8, 0x8f3f2c780e7d3126ull},
    {0x132C, 8, 0x84453ca97f8bdbdfull}, {0x1334, 8, 0xca50fa188b6d6136ull},
    {0x133C, 8, 0x58713b0226490bdeull}, {0x1344, 8, 0xa0af46ac62aba8c8ull},
    {0x1455, 8, 0xe083e1ef91996623ull}, {0x17ED, 8, 0x57c88cdf8dc3fb21ull},
    {0x17FF, 8, 0xb7f850cd920e61d1ull},
    {0x14DD, 8, 0x8cd9845faa8aff89ull}, {0x14EB, 8, 0x424da3cfec90ee98ull},
    {0x1500, 8, 0xda1ca51284d5ed21ull},
};

// This table is used twice, for ENEMY4.COM and en/ENEMY4.COM, so the layouts found for both names
// have to give the same bytes at 00B2h, 029Dh and 0429h. The row at 050Dh shows why lengths vary:
// six bytes take it to 0512h, the last byte before the data gap at 0513h. A length of eight would
// reach two bytes into that gap and fail the `held` check.
const KtStatedHash enemy4_hashes[] = {
    {0x0016, 8, 0x4a37630b8ff83a17ull}, {0x0017, 8, 0xb7b5cf65f771e4b7ull},
    {0x001B, 8, 0x9c60c1a57f481f69ull}, {0x001F, 8, 0xf746471c9fbb880bull},
    {0x0023, 8, 0xa6b13043d853b723ull}, {0x0027, 7, 0xba21757bada6cbf1ull},
    {0x0028, 6, 0x5cfa3fb219640553ull}, {0x002D, 1, 0xaf647e4c8602ffd2ull},
    {0x0032, 8, 0xe0cd184feb6bd954ull}, {0x0037, 8, 0x84540565b20726b8ull},
    {0x0046, 8, 0x2e83e184935ee89dull}, {0x0051, 8, 0x3efc8c87a8bbd47bull},
    {0x0070, 8, 0xc5b85287640cc0a1ull}, {0x0081, 8, 0x8cf1ff87d4e3fedeull},
    {0x00A6, 5, 0x907b8198ea09bd79ull}, {0x00AB, 7, 0x0a67439a58d97fdaull},
    {0x00AE, 4, 0xabd74cfa1baeea31ull}, {0x00B2, 8, 0x36e77f34d0a3e677ull},
    {0x00F6, 4, 0xdb5fbd1814c3a2baull}, {0x00FE, 8, 0x656c46e18f5f25c4ull},
    {0x0105, 8, 0xdc8412318b23651eull}, {0x0107, 8, 0xc690055992e9907cull},
    {0x010D, 8, 0x04b3c9aa8fe91ec2ull}, {0x012C, 8, 0x3817f09df1bb6eddull},
    {0x012E, 8, 0xddb37847b08787dcull}, {0x0132, 8, 0x59c65a1a117bc7a4ull},
    {0x013C, 8, 0xe1e0c959dd9da0a2ull}, {0x013F, 8, 0xff1471fbdf411067ull},
    {0x014A, 8, 0x023ba289c8371f8dull}, {0x014E, 8, 0xdac9dd35cbce6e48ull},
    {0x0151, 8, 0x3bff3c3e79ddb0b0ull}, {0x0175, 8, 0xe6e6de548478659full},
    {0x01F4, 7, 0x12ed02c8f094d4a9ull}, {0x0203, 8, 0x5c022ad61ad6e282ull},
    {0x022A, 8, 0x33bfaf1b38b80d80ull}, {0x029D, 8, 0x4c898a528fe107a6ull},
    {0x02B2, 8, 0x5a722d06505c0af0ull}, {0x02D8, 8, 0x0910fdcc319bae59ull},
    {0x02DF, 6, 0x2072a90be5bc9a9cull}, {0x02F0, 8, 0xdc8421318b237e9bull},
    {0x02F2, 8, 0x36872659d22537e1ull}, {0x02F4, 8, 0x1d74d6e22312fa3cull},
    {0x02F6, 8, 0xcc8fc87d7a458fb5ull}, {0x02F8, 8, 0x04b3c9aa8fe91ec2ull},
    {0x02FC, 8, 0x622df1269683afb8ull}, {0x02FF, 8, 0x7214f44350037cc7ull},
    {0x0301, 8, 0x2e6753d8828aa560ull}, {0x030E, 8, 0xdd744e7781a16b8eull},
    {0x0325, 8, 0x3817f09df1bb6eddull}, {0x034C, 6, 0x71118a3f80218ed3ull},
    {0x0353, 8, 0xdbe7fa3ce58a8a86ull}, {0x0373, 8, 0x61329db7a22ee2b4ull},
    {0x0392, 8, 0xc8d106b9aec39b1aull}, {0x03B6, 8, 0xd9e29f97ca665323ull},
    {0x03CF, 1, 0xaf647e4c8602ffd2ull}, {0x03D0, 8, 0xc8d106b9aec39b1aull},
    {0x03EF, 8, 0xc05cfd12e70f5329ull}, {0x03FA, 7, 0xad9390a9eb0105b7ull},
    {0x03FF, 2, 0x0a719707b6d4a059ull}, {0x0404, 8, 0xe708e0fcd6103061ull},
    {0x040A, 8, 0x8e814037c48efa53ull}, {0x040F, 8, 0x36e93a08999ecb70ull},
    {0x0429, 8, 0xabe42b46c002262bull}, {0x0475, 8, 0xd052c0c9ab7ee33aull},
    {0x049F, 8, 0x09692b09a8fa96beull}, {0x04B2, 8, 0x02314843a7282148ull},
    {0x04B8, 8, 0x63a1dd2183213961ull}, {0x04C6, 8, 0x306621ce139d1de5ull},
    {0x0503, 8, 0xfc79e590dbe34d37ull}, {0x0508, 8, 0x98b70df42a611efdull},
    {0x050D, 6, 0x047dbe11b59f3727ull},
    {0x0581, 5, 0xbbcb669902928ceaull}, {0x058A, 8, 0xa2ad52a0ef9cadddull},
    {0x05EC, 8, 0xdce0535f82db4bbcull}, {0x0607, 8, 0x075e15f257681c49ull},
    {0x062A, 8, 0xcb48991ea480e8bfull}, {0x0652, 8, 0x27704128c0b02e42ull},
    {0x065F, 8, 0xe4cdedfc13ffbdb0ull}, {0x06CA, 8, 0x0a2a81061f886cfcull},
    {0x0740, 8, 0xcaa6361ea3f79236ull}, {0x074A, 8, 0xbea8d615c6f4b938ull},
    {0x074D, 8, 0x91d22593210ace02ull}, {0x07A1, 8, 0xf9287ba7d41eabb1ull},
    {0x07B2, 8, 0x00e8739dd9239c25ull}, {0x07C5, 3, 0xc554261a149f5b7eull},
    {0x0814, 8, 0xe7365bd382e5cae2ull}, {0x082D, 8, 0x93f61c1609425252ull},
    {0x083A, 8, 0xa71e072cd71d8a96ull}, {0x0847, 8, 0xde51653987d83d6bull},
    {0x0854, 8, 0x6e06ddc1bb605cd7ull}, {0x08A0, 8, 0xe1caed55e93c8268ull},
    {0x08D9, 8, 0x945f454976e2a6a9ull}, {0x08E7, 8, 0x816b13224766069cull},
    {0x093E, 8, 0xa0be8435df98e894ull}, {0x094D, 8, 0xc8405888ff8252edull},
    {0x096B, 8, 0xa0be8435df98e894ull}, {0x0999, 8, 0xa0c06a199c9c2a23ull},
    {0x09B8, 1, 0xaf64864c86030d6aull}, {0x09B9, 8, 0x693adc8202aae486ull},
    {0x09D2, 8, 0x0636bb4e62e022f4ull}, {0x09E8, 3, 0xe426ad1a24feafabull},
    {0x0A41, 8, 0x832b07bbef2d41a7ull}, {0x0A6C, 1, 0xaf64864c86030d6aull},
    {0x0A75, 8, 0xa6c218e18b24da20ull}, {0x0A86, 8, 0xc90e312c079543b2ull},
    {0x0ADC, 8, 0x642a39fd3f9f981aull}, {0x0AF6, 8, 0x57caeedf84fcd231ull},
    {0x0B00, 8, 0x51cb99001d4f702dull}, {0x0B10, 8, 0xa76ef0d9edd46bd4ull},
    {0x0B2A, 8, 0xdae1f4bbe2a45eb3ull}, {0x0B44, 8, 0xc0a65e2e5debfe57ull},
    {0x0B5D, 8, 0xcababa27931ef10dull}, {0x0B75, 8, 0xf60f8559840a938full},
    {0x0B8D, 8, 0x3631b42e6ea93e9eull}, {0x0BA5, 8, 0x5c08141f07abfb63ull},
    {0x0BBD, 8, 0x5f08e9e08637f0acull}, {0x0BD5, 8, 0x3af93a1893616979ull},
    {0x0BED, 8, 0x8f3693576492f963ull}, {0x0C04, 1, 0xaf647e4c8602ffd2ull},
    {0x0C05, 8, 0xf4b44ffd0065e396ull}, {0x0C1D, 8, 0x8f71674f658d8464ull},
    {0x0C36, 8, 0x1741844ce3f35356ull}, {0x0C40, 8, 0x6223f7b2628c6291ull},
    {0x0C4E, 8, 0xd6538d8195624df8ull}, {0x0C54, 8, 0x22e633f7561b7e26ull},
    {0x0C67, 8, 0x147e6527fbabd15dull}, {0x0C80, 1, 0xaf647e4c8602ffd2ull},
    {0x0C89, 7, 0xce6a10b954270afbull},
    {0x1090, 1, 0xaf64864c86030d6aull}, {0x1091, 8, 0x7d3dff1c4a6b5fbeull},
    {0x10AD, 8, 0xf335225a5c73e291ull}, {0x10E9, 8, 0x26721dbf861be2f9ull},
    {0x1100, 8, 0xbcc09f304cd573c8ull}, {0x114B, 8, 0x1d53bbb19b07e2cdull},
    {0x11C3, 8, 0xec01573849d5e1a7ull}, {0x11FA, 8, 0x3e482953142b06fbull},
    {0x1200, 8, 0x95eb9c2619a8addcull}, {0x125F, 8, 0x0776d515767301a5ull},
    {0x127F, 7, 0x913f31054bd128b6ull}, {0x1286, 7, 0x8c53eff038923148ull},
    {0x128D, 8, 0x6757a88d0b2b4f12ull},
    {0x122A, 8, 0x49ba47f630ffde53ull}, {0x123E, 8, 0x8f3f2c780e7d3126ull},
    {0x132C, 8, 0x84453ca97f8bdbdfull}, {0x1334, 8, 0xca50fa188b6d6136ull},
    {0x133C, 8, 0x58713b0226490bdeull}, {0x1344, 8, 0xa0af46ac62aba8c8ull},
    {0x1455, 8, 0xe083e1ef91996623ull}, {0x17ED, 8, 0x57c88cdf8dc3fb21ull},
    {0x17FF, 8, 0xb7f850cd920e61d1ull}, {0x1812, 8, 0xa1d0c7beea3f07bcull},
    {0x181C, 8, 0x34b96dbf3d5b9942ull},
    {0x14DD, 8, 0x8cd9845faa8aff89ull}, {0x14EB, 8, 0x424da3cfec90ee98ull},
    {0x14FD, 8, 0xfc0dd4fe8c26c7e1ull},
};

// Several rows here enter the same code at different points and end together: 0B6Fh with 6 bytes,
// 0B72h with 3 and 0B74h with 1 all stop before 0B75h. Other rows repeat a hash because the same
// bytes occur twice: 014Ah, 014Eh and 0151h match 026Fh, 0273h and 0276h, each pair 125h apart.
// Neither kind is a duplicate to be removed, as each row checks its own offset.
const KtStatedHash enemy5_hashes[] = {
    {0x0016, 8, 0x4a37630b8ff83a17ull}, {0x0017, 8, 0xb7b5cf65f771e4b7ull},
    {0x001B, 8, 0x9c60c1a57f481f69ull}, {0x001F, 8, 0xf746471c9fbb880bull},
    {0x0023, 8, 0xa6b13043d853b723ull}, {0x0027, 7, 0xba21757bada6cbf1ull},
    {0x0028, 6, 0x5cfa3fb219640553ull}, {0x002D, 1, 0xaf647e4c8602ffd2ull},
    {0x0032, 8, 0xe0cd184feb6bd954ull}, {0x0037, 8, 0x84540565b20726b8ull},
    {0x0046, 8, 0x2e83e184935ee89dull}, {0x0050, 1, 0xaf647e4c8602ffd2ull},
    {0x0051, 8, 0x3efc8c87a8bbd47bull}, {0x0055, 8, 0xf2bea81849642abbull},
    {0x0057, 8, 0x0c1a85c215855028ull}, {0x0070, 8, 0xc5b85287640cc0a1ull},
    {0x0081, 8, 0x8cf1ff87d4e3fedeull}, {0x009F, 8, 0x21e99b994dc96cd8ull},
    {0x00AB, 7, 0x0a67439a58d97fdaull}, {0x00B2, 8, 0x36e78634d0a3f25cull},
    {0x00BF, 8, 0xa84030808a151d97ull}, {0x00C2, 8, 0xb20d483897e2d6b5ull},
    {0x00F6, 4, 0xdb5fbd1814c3a2baull}, {0x00FA, 8, 0xe66ad66ed4f55a5bull},
    {0x00FE, 8, 0x656c46e18f5f25c4ull}, {0x0105, 8, 0xdc8412318b23651eull},
    {0x0107, 8, 0xc690055992e9907cull}, {0x0116, 8, 0x7ceebca3da158eadull},
    {0x012C, 8, 0x3817f09df1bb6eddull}, {0x0136, 8, 0xadc26c1ef382fa67ull},
    {0x0137, 8, 0x1c470066e5b076cdull}, {0x013C, 8, 0xe1e0c959dd9da0a2ull},
    {0x013F, 8, 0xff1471fbdf411067ull}, {0x014A, 8, 0x023ba289c8371f8dull},
    {0x014E, 8, 0xdac9dd35cbce6e48ull}, {0x0151, 8, 0x3bff3c3e79ddb0b0ull},
    {0x0171, 3, 0x810df61ba069d39full}, {0x0174, 1, 0xaf647e4c8602ffd2ull},
    {0x0175, 8, 0xe6e6de548478659full}, {0x0196, 8, 0x4c5469498b88ecd1ull},
    {0x01A2, 8, 0x244ad335b1965a46ull}, {0x01B0, 3, 0x7e8f431b9e4b5b92ull},
    {0x01E2, 8, 0xdc8745318b25f19eull}, {0x01F4, 7, 0x12ed02c8f094d4a9ull},
    {0x01FF, 8, 0xa51d351a3fff776aull}, {0x0203, 8, 0x5c022ad61ad6e282ull},
    {0x022A, 8, 0x33bfaf1b38b80d80ull}, {0x025F, 8, 0x83215234a9faffd8ull},
    {0x026F, 8, 0x023ba289c8371f8dull}, {0x0273, 8, 0xdac9dd35cbce6e48ull},
    {0x0276, 8, 0x3bff3c3e79ddb0b0ull}, {0x027E, 8, 0x0790210764d0266dull},
    {0x0288, 8, 0x83ef2757bfb08192ull}, {0x029D, 8, 0x4c89a3528fe13221ull},
    {0x02B2, 8, 0x5a722d06505c0af0ull}, {0x02D8, 8, 0x0910fdcc319bae59ull},
    {0x02F0, 8, 0xdc8421318b237e9bull}, {0x02F2, 8, 0x36872659d22537e1ull},
    {0x02F4, 8, 0x1d74d6e22312fa3cull}, {0x02F6, 8, 0xcc8fc87d7a458fb5ull},
    {0x02F8, 8, 0x04b3c9aa8fe91ec2ull}, {0x02FC, 8, 0x622df1269683afb8ull},
    {0x02FF, 8, 0x7214f44350037cc7ull}, {0x0301, 8, 0x2e6753d8828aa560ull},
    {0x0312, 8, 0x0ec21cf942b73c20ull}, {0x0316, 8, 0xe2a510d99838a51eull},
    {0x0325, 8, 0x3817f09df1bb6eddull}, {0x032B, 8, 0x5722121a0f3d362bull},
    {0x032F, 8, 0x79cf33ed1f666f3dull}, {0x034C, 6, 0x71118a3f80218ed3ull},
    {0x0353, 8, 0xdbe7fa3ce58a8a86ull}, {0x0373, 8, 0x61329db7a22ee2b4ull},
    {0x0375, 8, 0xaba3fd506472b7fbull}, {0x037E, 3, 0x85f05d1b1234e86cull},
    {0x0392, 8, 0xc8d106b9aec39b1aull}, {0x03D0, 8, 0xc8d106b9aec39b1aull},
    {0x03D4, 8, 0x18585f391a8c01bfull}, {0x03DA, 8, 0x4404cc95fb3c14c2ull},
    {0x03E6, 8, 0xc826dc5824392082ull}, {0x03EE, 8, 0xbd8f72e4013030cdull},
    {0x03FF, 2, 0x0a719707b6d4a059ull}, {0x0401, 3, 0xd40c811a1c388ed7ull},
    {0x0404, 8, 0xe708e0fcd6103061ull}, {0x0405, 8, 0x5021b70706882605ull},
    {0x040F, 8, 0x36e93a08999ecb70ull}, {0x0413, 8, 0x16e6b3e8613ccb4eull},
    {0x0429, 8, 0xdf1fd3519fc131efull}, {0x0475, 8, 0xd052c0c9ab7ee33aull},
    {0x049F, 8, 0x09692b09a8fa96beull}, {0x04B2, 8, 0x02314843a7282148ull},
    {0x04B8, 8, 0x63a1dd2183213961ull}, {0x04C6, 8, 0x306621ce139d1de5ull},
    {0x0581, 5, 0xbbcb669902928ceaull}, {0x058A, 8, 0xa2ad52a0ef9cadddull},
    {0x05EC, 8, 0xdce0535f82db4bbcull}, {0x0607, 8, 0x075e15f257681c49ull},
    {0x0615, 8, 0x4892f87f01bf9747ull}, {0x062A, 8, 0xcb48991ea480e8bfull},
    {0x0652, 8, 0x27704128c0b02e42ull}, {0x06CA, 8, 0x0a2a81061f886cfcull},
    {0x0740, 8, 0xcaa6361ea3f79236ull}, {0x074A, 8, 0xbea8d615c6f4b938ull},
    {0x074D, 8, 0x91d22593210ace02ull}, {0x07A1, 8, 0xf9287ba7d41eabb1ull},
    {0x07B2, 8, 0x00e8739dd9239c25ull}, {0x0814, 8, 0xe7365bd382e5cae2ull},
    {0x082D, 8, 0x93f61c1609425252ull}, {0x0847, 8, 0xde51653987d83d6bull},
    {0x0854, 8, 0x6e06ddc1bb605cd7ull}, {0x08A0, 8, 0xe1caed55e93c8268ull},
    {0x08E7, 8, 0x816b13224766069cull}, {0x08F8, 8, 0xa0be8435df98e894ull},
    {0x0900, 8, 0x6f1c3908bdb0c624ull}, {0x091F, 8, 0x861e046e2fd190e5ull},
    {0x0928, 8, 0xe406f61098623a38ull}, {0x093E, 8, 0xa0be8435df98e894ull},
    {0x094D, 8, 0xc8405888ff8252edull}, {0x096B, 8, 0xa0be8435df98e894ull},
    {0x0999, 8, 0xa0c06a199c9c2a23ull}, {0x09B8, 1, 0xaf64864c86030d6aull},
    {0x09B9, 8, 0x693adc8202aae486ull}, {0x09D2, 8, 0x0636bb4e62e022f4ull},
    {0x09E8, 3, 0xe426ad1a24feafabull}, {0x09EB, 8, 0xe32d86905b91ed71ull},
    {0x0A01, 3, 0xe426ad1a24feafabull}, {0x0A41, 8, 0x832b07bbef2d41a7ull},
    {0x0A6C, 1, 0xaf64864c86030d6aull}, {0x0A75, 8, 0xa6c218e18b24da20ull},
    {0x0A86, 8, 0xc90e312c079543b2ull}, {0x0ADC, 8, 0x642a39fd3f9f981aull},
    {0x0AE8, 8, 0xb863931b47344240ull}, {0x0AF6, 8, 0x57caeedf84fcd231ull},
    {0x0B10, 8, 0xa76ef0d9edd46bd4ull}, {0x0B2A, 8, 0xdae1f4bbe2a45eb3ull},
    {0x0B44, 8, 0xc0a65e2e5debfe57ull}, {0x0B5D, 8, 0xcababa27931ef10dull},
    {0x0B6F, 6, 0x6d0788a52b4dbfd5ull}, {0x0B72, 3, 0xe426a51a24fea213ull},
    {0x0B74, 1, 0xaf647e4c8602ffd2ull}, {0x0B75, 8, 0xf60f8559840a938full},
    {0x0B84, 8, 0x912a1bda450c30b6ull}, {0x0B87, 6, 0xab8a392a6f3bca4dull},
    {0x0B8D, 8, 0x3631b42e6ea93e9eull}, {0x0BA5, 8, 0x5c08141f07abfb63ull},
    {0x0BBD, 8, 0x5f08e9e08637f0acull}, {0x0BD5, 8, 0x3af93a1893616979ull},
    {0x0BED, 8, 0x8f3693576492f963ull}, {0x0C04, 1, 0xaf647e4c8602ffd2ull},
    {0x0C05, 8, 0xf4b44ffd0065e396ull}, {0x0C1D, 8, 0x8f71674f658d8464ull},
    {0x0C36, 8, 0x1741844ce3f35356ull}, {0x0C4E, 8, 0xd6538d8195624df8ull},
    {0x0C67, 8, 0x147e6527fbabd15dull}, {0x0C75, 8, 0xbff760e98e98e993ull},
    {0x0C80, 1, 0xaf647e4c8602ffd2ull}, {0x0C89, 7, 0xce6a10b954270afbull},
    {0x1090, 1, 0xaf64864c86030d6aull}, {0x1091, 8, 0x7d3dff1c4a6b5fbeull},
    {0x10AD, 8, 0xf335225a5c73e291ull}, {0x114B, 8, 0x1d53bbb19b07e2cdull},
    {0x11C3, 8, 0xec01573849d5e1a7ull}, {0x11FA, 8, 0x3e482953142b06fbull},
    {0x1200, 8, 0x95eb9c2619a8addcull}, {0x1206, 8, 0x608ecf3be0daa78full},
    {0x125F, 8, 0x0776d515767301a5ull}, {0x127F, 7, 0x913f31054bd128b6ull},
    {0x1286, 7, 0x8c53eff038923148ull}, {0x128D, 8, 0x6757a88d0b2b4f12ull},
    {0x122A, 8, 0x49ba47f630ffde53ull}, {0x123E, 8, 0x8f3f2c780e7d3126ull},
    {0x132C, 8, 0x84453ca97f8bdbdfull}, {0x1334, 8, 0xca50fa188b6d6136ull},
    {0x133C, 8, 0x58713b0226490bdeull}, {0x1344, 8, 0xa0af46ac62aba8c8ull},
    {0x1455, 8, 0xe083e1ef91996623ull}, {0x17ED, 8, 0x57c88cdf8dc3fb21ull},
    {0x17FF, 8, 0xb7f850cd920e61d1ull}, {0x1808, 8, 0xa1d0f3beea3f5280ull},
    {0x14DD, 8, 0x8cd9845faa8aff89ull}, {0x14EB, 8, 0x424da3cfec90ee98ull},
};

// None of these three rows reaches an immediate that an overlay sets, so they test the shared code
// whichever layout the name brings. Two are lone short jumps: 05FFh holds EB 04, which leads from
// 0601h, the next instruction, to 0605h.
const KtStatedHash en_enemy10_hashes[] = {
    {0x01BB, 8, 0x337a37cd113ce4d1ull}, {0x03FF, 2, 0x0a719707b6d4a059ull},
    {0x05FF, 2, 0x0a70e207b6d36ccaull},
};

// Joins an overlay's name to its table. The tables differ in length, so a row count goes with the
// pointer. Nothing is owned here: `rows` points at the constant arrays above, which last as long
// as the program.
struct StatedTable {
    // Serves both as the key that `layout_of` looks up and as the label in failure messages, so
    // its spelling decides which values are assembled, including the `en/` prefix.
    const char* name;
    const KtStatedHash* rows;
    // Counted by the compiler from the array, so a row added to a table is tested without any
    // other edit.
    size_t count;
};
// The count comes from dividing `sizeof` values, which works only when `rows` is the array itself.
// Given a pointer, it would divide the pointer's size by a row's size. The macro is dropped again
// after the list so that its short name does not reach further.
#define TABLE(name, rows) {name, rows, sizeof rows / sizeof rows[0]}
// A hash table is tested only if it is listed here. The same rows may stand under two names, and
// each name is then assembled at the layout found for it.
const StatedTable stated[] = {
    TABLE("ENEMY2.COM", enemy2_hashes),   TABLE("ENEMY3.COM", enemy3_hashes),
    TABLE("ENEMY4.COM", enemy4_hashes),   TABLE("en/ENEMY4.COM", enemy4_hashes),
    TABLE("ENEMY5.COM", enemy5_hashes),   TABLE("en/ENEMY10.COM", en_enemy10_hashes),
};
#undef TABLE

// Finds the values at which to assemble for an overlay name. The fallback lets a test name an
// overlay that has no layout of its own, which is enough where the bytes compared hold no overlay
// value. A row that covers 00B9h, 02A4h or 042Ah needs a name that `kt_enemy_layout` knows in
// exactly that spelling, or it is compared at the values of layout 0.
const EnemyLibLayout* layout_of(const char* name) {
    const EnemyLibLayout* layout = kt_enemy_layout(name);
    // Index 0 is also the base that the assemblies are compared with further down, so a name
    // without a layout gets that same code.
    return layout ? layout : kt_enemy_layout(0);
}

// The end of the stretch this listing holds from its start on (from 1090h
// it holds some routines).
const uint16_t HELD_END = 0x0C90;

// For each listed overlay the library is assembled at that overlay's values, then each row is
// tested in two steps: its bytes must be held by the listing, and their hash must be the stated
// one. Among the values, the hashes cover only the low bytes at 00B9h and 02A4h and the whole word
// at 042Ah. The immediates at 0194h and 0801h lie in no row, and
// AssembliesDifferOnlyInTheOverlaysValues checks those.
TEST(EnemyLibListing, ReproducesEveryStatedHashAtEachOverlaysValues) {
    for (const StatedTable& t : stated) {
        const KtEnemyLibrary& lib = kt_enemy_library(layout_of(t.name));
        // Fatal on purpose: the loops below index by the offsets in the rows without a bounds
        // check. With 1837h bytes the highest row, 181Ch with a length of 8, ends at 1823h and
        // fits.
        ASSERT_EQ(lib.bytes.size(), 0x1837u) << t.name;
        for (size_t i = 0; i < t.count; i++) {
            const KtStatedHash& r = t.rows[i];
            // Tested byte by byte, so a failure names the exact offset in the row that the listing
            // leaves open. A hash mismatch alone would not tell missing code from wrong code.
            for (int k = 0; k < r.len; k++)
                EXPECT_TRUE(lib.held[r.off + k]) << t.name << " " << std::hex << r.off << "+" << k;
            // The overlay's values enter here. At 00B2h the bytes are B8 11 00 E8 5E FF BB and
            // then the low byte of the section table plus 2: 6Bh for ENEMY2 and DFh for ENEMY3,
            // hence two different stated hashes for one routine.
            EXPECT_EQ(kt_enemy_code_hash(lib.bytes, r.off, r.len), r.hash)
                << t.name << " entry " << std::hex << r.off << " length " << r.len;
        }
    }
}

// Compares the `held` map with the gap list in both directions over the whole library. Code that
// drops out of the listing fails, and so does a listing that begins to claim a gap. After code is
// added for a gap, its row here has to shrink, split or go. Only the map for ENEMY1's name is gone
// through in full; for the overlays with stated hashes the test above looks at the bytes of their
// rows.
TEST(EnemyLibListing, HoldsTheCodeOfItsRangeAndLeavesTheRestGaps) {
    const KtEnemyLibrary& lib = kt_enemy_library(layout_of("ENEMY1.COM"));
    ASSERT_EQ(lib.bytes.size(), 0x1837u);
    // The header, the saved registers, the far pointer, the two record
    // numbers, the drop and outcome tables and the bytes that no row enters
    // and no stated offset places are data or unknown.
    struct Gap {
        // Half-open: `from` is the first byte of the gap and `to` the first byte of code after it.
        // The far pointer's row {002Eh, 0032h} thus covers the four bytes 002Eh to 0031h, and
        // 0032h is already an entry. A one-byte gap such as 0998h is written {0998h, 0999h}.
        uint16_t from, to;
    } gaps[] = {{0x0000, 0x0016}, {0x002E, 0x0032}, {0x036F, 0x0373}, {0x0513, 0x0579}, {0x0586, 0x058A},
                {0x05AA, 0x05B3}, {0x05C7, 0x05EC}, {0x0606, 0x0607}, {0x0762, 0x07A1}, {0x0888, 0x08A0},
                {0x0998, 0x0999}, {0x0A63, 0x0A64}, {0x0A6D, 0x0A75}, {0x0A85, 0x0A86}, {0x0AA2, 0x0ADC},
                {HELD_END, 0x1090}, {0x130C, 0x132C}, {0x1375, 0x1455}, {0x1592, 0x1593},
                {0x1638, 0x163D}};
    // The bound is the size asserted above, so the walk visits each byte of the library once and
    // the index into `held` stays in range.
    for (uint32_t off = 0; off < 0x1837; off++) {
        bool gap = false;
        // The tests are or-ed together, so the rows may stand in any order and touching rows would
        // do no harm. For offset 0031h the second row sets `gap`; for 0032h no row does, and the
        // byte must be held.
        for (const Gap& g : gaps) gap |= off >= g.from && off < g.to;
        // One equality covers both mistakes: `held` true inside a gap, and `held` false outside
        // all of them.
        EXPECT_EQ(lib.held[off], !gap) << std::hex << off;
    }
}

// Uses layout 0's assembly as the base and holds each stage overlay's assembly against it. The
// five immediates must carry the overlay's own values, and every other byte must equal the base.
// An overlay value that found its way into another instruction would show as a difference outside
// the five words, as soon as two layouts disagree on it.
TEST(EnemyLibListing, AssembliesDifferOnlyInTheOverlaysValues) {
    // MOV BX,section table + 2 at 00B8h and 0193h, MOV BX,section table at
    // 02A3h, MOV BP,type table at 0429h, MOV BX,per-type table at 0800h:
    // the immediates follow the opcode.
    const KtEnemyLibrary& base = kt_enemy_library(kt_enemy_layout(0));
    // Layout `i` and the name `kt_stage_overlays[i]` are taken by the same index, so the messages
    // name the right overlay only while both lists keep the same order. At index 0 the library is
    // compared with itself, and only the five values are really tested.
    for (int i = 0; i < KT_STAGE_OVERLAYS; i++) {
        const EnemyLibLayout* lay = kt_enemy_layout(i);
        const KtEnemyLibrary& lib = kt_enemy_library(lay);
        // Checked before the byte loop, which runs to this library's size and indexes the base
        // with the same offset. Equal sizes also mean that no value changed the length of an
        // instruction.
        ASSERT_EQ(lib.bytes.size(), base.bytes.size()) << kt_stage_overlays[i]->name;
        // `at` is the offset of the immediate's low byte, one past the opcode: MOV BX at 00B8h has
        // its word at 00B9h and 00BAh. The first two words hold the section table plus 2 and the
        // third the table itself. For ENEMY4, whose section table is 3EC9h, that makes 3ECBh,
        // 3ECBh and 3EC9h. The casts are needed because adding 2 gives an int, which braces do not
        // narrow to 16 bits by themselves.
        struct Value {
            uint16_t at, value;
        } values[] = {{0x00B9, (uint16_t)(lay->section_table + 2)},
                      {0x0194, (uint16_t)(lay->section_table + 2)},
                      {0x02A4, lay->section_table},
                      {0x042A, lay->type_table},
                      {0x0801, lay->value_table}};
        // The words are little-endian, and the shift binds tighter than the OR, so CBh at 00B9h
        // and 3Eh at 00BAh read as 3ECBh. This reads the high bytes too, which the stated hashes
        // leave out at 00BAh and 02A5h.
        for (const Value& v : values)
            EXPECT_EQ(lib.bytes[v.at] | lib.bytes[v.at + 1] << 8, v.value) << kt_stage_overlays[i]->name << " " << std::hex << v.at;
        // Goes over the gaps as well as the code, so whatever the assembly puts into a gap must
        // also be the same for each overlay.
        for (size_t off = 0; off < lib.bytes.size(); off++) {
            bool value = false;
            // Leaves out both bytes of each of the five words, ten offsets in all. The cast keeps
            // the sum in `size_t`, the type of `off`, so the comparison does not mix signed and
            // unsigned.
            for (const Value& v : values) value |= off == v.at || off == (size_t)v.at + 1;
            if (!value) {
                // Both libraries are read at the same offset, so inserted or removed code would
                // show as a long run of differences from that point on, while a wrong operand
                // shows as one or two.
                EXPECT_EQ(lib.bytes[off], base.bytes[off]) << kt_stage_overlays[i]->name << " " << std::hex << off;
            }
        }
    }
}

// Compares raw bytes where the other tests compare hashes, so a failure prints the code itself.
// The rows at 008Dh, 009Fh and 00A6h can be read in one go. A byte at [SI+15h] below 5 is set to 0
// and the jump goes to the RET at 00AAh; otherwise it is lowered by one, negated and halved. From
// 9 it becomes 8, then -8, then -4.
TEST(EnemyLibListing, FixedBytes) {
    // The bytes pin operands as well as opcodes. A near call counts from the instruction after it
    // and wraps at 64K: in the 00B2h row E8 5E FF is followed by 00B8h, and 00B8h + FF5Eh gives
    // 0016h. The calls in the rows 029Dh, 05ECh, 07B2h, 14EBh and 1500h lead to 0016h as well,
    // each with another displacement. Moving a routine or its target therefore changes these
    // bytes.
    struct Fixed {
        // Matters for the rows at 00B2h, 029Dh and 0429h, which appear once for ENEMY2 and once
        // for ENEMY3 with different values. At 0429h BD 37 31 loads 3137h into BP and BD 87 2D
        // loads 2D87h. For the other rows the bytes are shared code.
        const char* overlay;
        uint16_t off;
        // Its length sets how much is compared, from a lone RET up to the 18 bytes at 008Dh. A row
        // may stop in the middle of an instruction: the one at 00B2h ends after the low byte of
        // MOV BX's operand.
        KtBytes bytes;
    } fixed[] = {
        {"ENEMY1.COM", 0x0017, {0x2E, 0xA1, 0x0C, 0x00, 0x2E, 0xA3, 0x30, 0x00}},
        {"ENEMY1.COM", 0x0027, {0x58, 0x2E, 0xFF, 0x1E, 0x2E, 0x00, 0xC3}},
        {"ENEMY1.COM", 0x002D, {0xC3}},
        {"ENEMY1.COM", 0x00AA, {0xC3}},
        {"ENEMY3.COM", 0x006F, {0xC3}},
        {"ENEMY3.COM", 0x0080, {0xC3}},
        {"ENEMY2.COM", 0x00B2, {0xB8, 0x11, 0x00, 0xE8, 0x5E, 0xFF, 0xBB, 0x6B}},
        {"ENEMY3.COM", 0x00B2, {0xB8, 0x11, 0x00, 0xE8, 0x5E, 0xFF, 0xBB, 0xDF}},
        {"ENEMY2.COM", 0x029D, {0xB8, 0x11, 0x00, 0xE8, 0x73, 0xFD, 0xBB, 0x69}},
        {"ENEMY3.COM", 0x029D, {0xB8, 0x11, 0x00, 0xE8, 0x73, 0xFD, 0xBB, 0xDD}},
        {"ENEMY2.COM", 0x0429, {0xBD, 0x37, 0x31, 0x03, 0xE8, 0x2E, 0x8B, 0x6E}},
        {"ENEMY3.COM", 0x0429, {0xBD, 0x87, 0x2D, 0x03, 0xE8, 0x2E, 0x8B, 0x6E}},
        {"ENEMY1.COM", 0x00F8, {0xEB, 0x6F}},
        {"ENEMY1.COM", 0x01B0, {0xE9, 0xE6, 0x00}},
        {"ENEMY1.COM", 0x03FA, {0xBF, 0xFF, 0xFF, 0x58, 0x59, 0xEB, 0xC9}},
        {"ENEMY1.COM", 0x0401, {0x58, 0xEB, 0xA9}},
        {"ENEMY1.COM", 0x009F, {0xF6, 0xD8, 0xD0, 0xF8, 0x88, 0x44, 0x15, 0xC6}},
        {"ENEMY1.COM", 0x00A6, {0xC6, 0x44, 0x07, 0x00, 0xC3}},
        // The landing with a rebound: the byte lowered in memory, then AL.
        {"ENEMY1.COM", 0x008D, {0x80, 0x7C, 0x15, 0x05, 0x73, 0x06, 0xC6, 0x44, 0x15, 0x00, 0xEB, 0x11,
                                0xFE, 0x4C, 0x15, 0x8A, 0x44, 0x15}},
        // The tail: DI = FFFFh returns at the lone RET 0580h.
        {"ENEMY7.COM", 0x0579, {0x83, 0xFF, 0xFF, 0x74, 0x02, 0x88, 0x01, 0xC3}},
        {"ENEMY1.COM", 0x0581, {0xC6, 0x44, 0x02, 0x00, 0xC3}},
        {"ENEMY2.COM", 0x05B8, {0x8A, 0x54, 0x13, 0xF7, 0xE2, 0x29, 0x44, 0x2C}},
        // The face: AX = x from the load after service 0; the store of 64 and
        // the jump to the RET at 0605h.
        {"ENEMY1.COM", 0x05EC, {0xB8, 0x00, 0x00, 0xE8, 0x24, 0xFA, 0x8B, 0x44}},
        {"en/ENEMY10.COM", 0x05FF, {0xEB, 0x04}},
        {"ENEMY2.COM", 0x0607, {0x52, 0x8B, 0x4C, 0x2A, 0x8B, 0x54, 0x2E, 0xB8}},
        {"ENEMY5.COM", 0x0615, {0x8A, 0x44, 0x0A, 0x2A, 0xC2, 0x3C, 0x80, 0x72}},
        {"ENEMY1.COM", 0x062A, {0x8B, 0x4C, 0x2A, 0x8B, 0x54, 0x2E, 0xB8, 0x1C}},
        {"ENEMY10.COM", 0x0640, {0x8B, 0x4C, 0x2A, 0x8B, 0x54, 0x2E, 0xB8, 0x20}},
        // The band tests: CX the upper bound, BX the lower.
        {"ENEMY1.COM", 0x06CA, {0x8B, 0x4C, 0x2E, 0x8B, 0xD9, 0x03, 0xC8, 0x2B}},
        {"ENEMY2.COM", 0x06FC, {0x8B, 0x4C, 0x2E, 0x8B, 0xD9, 0x03, 0xC8, 0x2B}},
        {"ENEMY1.COM", 0x07A1, {0x8A, 0x44, 0x0F, 0x3C, 0xFF, 0x74, 0x56, 0x3C}},
        {"ENEMY1.COM", 0x07B2, {0xB6, 0x35, 0xB8, 0x17, 0x00, 0xE8, 0x5C, 0xF8}},
        // Both picks end at the one POP SI; the jump over the FDh pick.
        {"ENEMY4.COM", 0x07C5, {0x5E, 0xEB, 0x14}},
        {"ENEMY1.COM", 0x0854, {0x80, 0x7C, 0x06, 0x01, 0x74, 0x20, 0x8B, 0x4C}},
        // The vertical path of the reverse step.
        {"ENEMY3.COM", 0x0A44, {0x8A, 0x44, 0x0A, 0x24, 0x7F, 0x75, 0x19, 0x80}},
        {"ENEMY1.COM", 0x0A6C, {0xCB}},
        {"ENEMY3.COM", 0x09B8, {0xCB}},
        {"ENEMY3.COM", 0x0C04, {0xC3}},
        {"ENEMY1.COM", 0x0C80, {0xC3}},
        {"ENEMY1.COM", 0x0C89, {0xE8, 0xA6, 0xF3, 0xE8, 0x03, 0xF7, 0xCB}},
        {"ENEMY1.COM", 0x1090, {0xCB}},
        // The fall nudge keeps the speed on the stack around the landing;
        // no push around service 49; the timed fall's toggle is an XOR.
        {"ENEMY1.COM", 0x10AD, {0xE8, 0x82, 0xEF, 0x8A, 0x44, 0x15, 0x50, 0xE8}},
        {"ENEMY3.COM", 0x10E9, {0x05, 0x2F, 0x00, 0x3B, 0xD0, 0x77, 0x39, 0x8B}},
        {"ENEMY4.COM", 0x1100, {0x3B, 0xC8, 0x77, 0x25, 0x8B, 0x44, 0x2A, 0x2D}},
        {"ENEMY3.COM", 0x1217, {0x80, 0x74, 0x01, 0x80, 0x83, 0x7C, 0x20, 0x78}},
        {"ENEMY2.COM", 0x14DD, {0xE8, 0x52, 0xEB, 0x8B, 0x44, 0x20, 0x25, 0x07}},
        {"ENEMY3.COM", 0x14EB, {0xB6, 0x80, 0xB8, 0x17, 0x00, 0xE8, 0x23, 0xEB}},
        {"ENEMY3.COM", 0x1500, {0xB8, 0x17, 0x00, 0xE8, 0x10, 0xEB, 0x02, 0xFA}},
        {"ENEMY2.COM", 0x17FF, {0x83, 0xFF, 0xFF, 0x74, 0x03, 0x88, 0x7D, 0x15}},
        {"ENEMY1.COM", 0x1808, {0x83, 0x7C, 0x20, 0x01, 0x75, 0x03, 0xE8, 0xDB}},
        {"ENEMY2.COM", 0x1812, {0x83, 0x7C, 0x20, 0x01, 0x75, 0x03, 0xE8, 0x0F}},
        {"ENEMY2.COM", 0x181C, {0x83, 0x7C, 0x20, 0x01, 0x75, 0x14, 0xB6, 0x50}},
    };
    // Rows are independent of each other, and a mismatch does not stop the loop, so one run
    // reports each row that fails.
    for (const Fixed& f : fixed) {
        const KtEnemyLibrary& lib = kt_enemy_library(layout_of(f.overlay));
        // Takes as many bytes as the row lists, beginning at its offset. The row must end within
        // the library's 1837h bytes, since iterators are not checked; the furthest, 181Ch with
        // eight bytes, ends at 1823h.
        KtBytes got(lib.bytes.begin() + f.off, lib.bytes.begin() + f.off + f.bytes.size());
        EXPECT_EQ(got, f.bytes) << f.overlay << " " << std::hex << f.off;
    }
}

// Turns the checks round: it shows that the hashes and the assembly notice a wrong value, a
// flipped bit and shifted code. Without it, a hash that ignored its input or an assembly that
// ignored offsets could let the tests above pass for the wrong reason.
TEST(EnemyLibListing, AChangedByteValueOrOffsetShows) {
    // ENEMY2 gives the right answers in this test; ENEMY3 is the same code at other values, which
    // makes its bytes a natural wrong answer.
    const KtEnemyLibrary& e2 = kt_enemy_library(layout_of("ENEMY2.COM"));
    const KtEnemyLibrary& e3 = kt_enemy_library(layout_of("ENEMY3.COM"));
    // Another overlay's value in the hashed bytes of 00B2h, 029Dh, 0429h.
    for (uint16_t off : {0x00B2, 0x029D, 0x0429}) {
        // Stays 0 if ENEMY2's table has no row at this offset. The equality below then compares a
        // real hash with 0, so a lost row shows there before the inequality is relied on.
        uint64_t want = 0;
        for (const KtStatedHash& r : enemy2_hashes)
            if (r.off == off) want = r.hash;
        // The positive half has to come along: it proves that `want` is the hash of ENEMY2's own
        // bytes, so the inequality after it really comes from the other overlay's value.
        EXPECT_EQ(kt_enemy_code_hash(e2.bytes, off, 8), want);
        // At 00B2h and 029Dh a single byte differs between the two, 6Bh against DFh and 69h
        // against DDh. At 0429h both bytes of the word differ, 3137h against 2D87h.
        EXPECT_NE(kt_enemy_code_hash(e3.bytes, off, 8), want) << std::hex << off;
    }
    // One byte changed in the hashed bytes of 0081h.
    KtBytes changed = e2.bytes;
    // Works on a copy, so the library in `e2` stays as it was for the comparison below. 0087h is
    // the seventh of the eight bytes hashed from 0081h, and an XOR with 1 is sure to change it
    // whatever it holds.
    changed[0x0087] ^= 0x01;
    // Both checks hang on the ENEMY2 row at 0081h, so that row has to stay in the table for this
    // part to test something.
    for (const KtStatedHash& r : enemy2_hashes)
        if (r.off == 0x0081) {
            // Pairs the untouched bytes with the changed ones under the same offset and length,
            // which leaves the flipped bit as the only cause of the difference.
            EXPECT_EQ(kt_enemy_code_hash(e2.bytes, 0x0081, 8), r.hash);
            EXPECT_NE(kt_enemy_code_hash(changed, 0x0081, 8), r.hash);
        }
    // One instruction more: every `offset_is` behind it fails the assembly.
    std::string source = kt_enemy_library_source(layout_of("ENEMY2.COM"));
    // The search includes the line end, so it finds the label only where it stands alone on its
    // line. Renaming the label in the listing, or putting an instruction behind it, means changing
    // this string too.
    size_t at = source.find("fall_stop:\n");
    // Must be fatal: `insert` at `npos` would throw `std::out_of_range`.
    ASSERT_NE(at, std::string::npos);
    // Goes in front of the label, so `fall_stop` and all that follows it move up by one byte, the
    // size of a NOP.
    source.insert(at, "    nop\n");
    KtBytes out;
    std::string error;
    // Only the result counts; what ends up in `out` and `error` is not examined.
    EXPECT_FALSE(kt_nasm(source, &out, &error));
}

// Fills an image with data first and writes the library over it last. This order is the point of
// the test: the data can only be read back if `kt_enemy_put_library` leaves the gaps alone. Were
// the library written first, the data would be there whatever it had done to the gaps.
TEST(EnemyLibListing, TheBuilderWritesTheCodeAndKeepsTheImagesData) {
    KtEnemyImage im = kt_enemy_image("ENEMY4.COM", 7);
    // The five words differ from each other, so a header word that lands in another's place can be
    // told apart. The check below reads the first one back at 0000h.
    kt_enemy_header(im, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555);
    kt_enemy_drops(im, {0x21, 0x22}, {0x31});
    kt_enemy_direction(im, 1, 0x1234, -5);
    kt_enemy_word(im, ENEMY_MARKED_RECORD_NO, 0x0203);
    // Comes after all the data writes and before all the reads. It takes the image alone; the
    // expected bytes are fetched next through the image's own layout, so both sides use ENEMY4's
    // values.
    kt_enemy_put_library(im);
    const KtEnemyLibrary& lib = kt_enemy_library(im.layout);
    // Starts at the first code byte and stops at the end of the unbroken stretch, so the routines
    // from 1090h on are not compared here.
    for (uint16_t off = 0x0016; off < HELD_END; off++)
        if (lib.held[off]) {
            // Gap bytes are skipped by the test on `held`, because there the image rightly differs
            // from the assembly: it holds the header, tables and record numbers written above.
            EXPECT_EQ(kt_image_at(im.image, off), lib.bytes[off]) << std::hex << off;
        }
    // A byte of the first header word, 1111h. Together with the next check it marks the border:
    // data up to 0015h is kept and code from 0016h is written.
    EXPECT_EQ(kt_image_at(im.image, 0x0000), 0x11);
    EXPECT_EQ(kt_image_at(im.image, 0x0016), 0x50);  // PUSH AX
    // The low byte of 0203h, since words are stored low byte first; a swapped word would give 02h.
    EXPECT_EQ(kt_image_at(im.image, ENEMY_MARKED_RECORD_NO), 0x03);
    // The second of the two entries given for this table. Reading the entry at +1 shows that the
    // list is stored one byte after another and not just begun.
    EXPECT_EQ(kt_image_at(im.image, ENEMY_DROP_FE + 1), 0x22);
    // The other drop table has one entry, read at its start. Its 31h differs from the 21h and 22h
    // of the first table, so mixed-up tables would show.
    EXPECT_EQ(kt_image_at(im.image, ENEMY_DROP_FD), 0x31);
    // The low byte of 1234h, found 4 bytes into the table for direction 1.
    EXPECT_EQ(kt_image_at(im.image, ENEMY_DIRECTION_TABLE + 4), 0x34);
    // ENEMY4's own section table in the marked walk's MOV BX.
    EXPECT_EQ(kt_image_at(im.image, 0x02A4) | kt_image_at(im.image, 0x02A5) << 8, 0x3EC9);
}

}  // namespace

}  // namespace enemylib_listing_test
