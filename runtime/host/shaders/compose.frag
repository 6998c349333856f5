#version 450
// The 640x400 PC-98 picture from the raw video state: the four planes of the
// displayed page through the two scroll areas and the palette, with the text
// layer drawn over it from text VRAM and the font image.

// 00000h-1FFFFh planes 0-3, 20000h text codes, 22000h text attributes.
layout(std430, set = 2, binding = 0) readonly buffer Vram { uint vram[]; };
layout(std430, set = 2, binding = 1) readonly buffer Font { uint font[]; };
layout(std140, set = 3, binding = 0) uniform Compose {
    vec4 palette[16];
    // area 1 start, area 2 start (bytes within a plane), area 1 lines
    // (0: the whole screen), flags (1: 400 lines, 2: graphics, 4: text,
    // bits 3-6: raster lines the text layer is raised by)
    uvec4 params;
};
layout(location = 0) out vec4 colour;

uint vram_byte(uint k) { return (vram[k >> 2] >> ((k & 3u) * 8u)) & 0xFFu; }
uint font_byte(uint k) { return (font[k >> 2] >> ((k & 3u) * 8u)) & 0xFFu; }

void main() {
    uint x = uint(gl_FragCoord.x);
    uint y = uint(gl_FragCoord.y);
    uint flags = params.w;
    vec3 c = vec3(0.0);

    if ((flags & 2u) != 0u) {
        bool lines_400 = (flags & 1u) != 0u;
        uint lines = lines_400 ? 400u : 200u;
        uint gy = lines_400 ? y : y / 2u;
        if (gy < lines) {
            uint len1 = params.z == 0u ? lines : params.z;
            uint line = gy < len1 ? (params.x + gy * 80u) & 0x7FFFu : (params.y + (gy - len1) * 80u) & 0x7FFFu;
            uint b = (line + x / 8u) & 0x7FFFu;
            uint bit = 7u - (x & 7u);
            uint index = 0u;
            for (uint p = 0u; p < 4u; p++) index |= ((vram_byte(p * 0x8000u + b) >> bit) & 1u) << p;
            c = palette[index].rgb;
        }
    }

    if ((flags & 4u) != 0u) {
        uint ty = y + ((flags >> 3) & 15u);
        uint cell = (ty / 16u) * 80u + x / 8u;
        uint c1 = vram_byte(0x20000u + 2u * cell);
        uint c2 = vram_byte(0x20001u + 2u * cell);
        uint a = vram_byte(0x22000u + 2u * cell);
        if ((a & 1u) != 0u) {
            uint n = ty & 15u;
            uint address = 0u;
            if (c2 == 0u) {
                address = 0x800u + c1 * 16u + n;
            } else {
                uint row = c1 & 0x7Fu;
                if (row == 0u)
                    address = 0x800u + c2 * 16u + n;
                else if (row <= 92u && c2 >= 0x20u && c2 <= 0x7Fu)
                    address = 0x1800u + ((row - 1u) * 96u + (c2 - 0x20u)) * 32u + ((c1 & 0x80u) != 0u ? 16u : 0u) + n;
            }
            uint g = address != 0u ? font_byte(address) : 0u;
            if ((a & 4u) != 0u) g = ~g & 0xFFu;
            if (((g >> (7u - (x & 7u))) & 1u) != 0u)
                c = vec3((a & 0x40u) != 0u ? 1.0 : 0.0, (a & 0x80u) != 0u ? 1.0 : 0.0, (a & 0x20u) != 0u ? 1.0 : 0.0);
        }
    }

    colour = vec4(c, 1.0);
}
