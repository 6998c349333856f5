#version 450
// The composed 640x400 picture into its rectangle of the window, with one of
// three filters: 0 nearest, 1 sharp, 2 sharp with scanlines.
layout(set = 2, binding = 0) uniform sampler2D picture;
layout(std140, set = 3, binding = 0) uniform Present {
    vec4 rect;    // x, y, width, height in window pixels
    vec4 source;  // 640, 400, filter, 0
};
layout(location = 0) out vec4 colour;

void main() {
    vec2 size = source.xy;
    vec2 p = (gl_FragCoord.xy - rect.xy) / rect.zw * size;
    int mode = int(source.z);
    vec3 c;
    if (mode == 0) {
        ivec2 t = clamp(ivec2(floor(p)), ivec2(0), ivec2(size) - 1);
        c = texelFetch(picture, t, 0).rgb;
    } else {
        // Nearest inside each source pixel; only a border of half a source
        // pixel divided by the scale blends with the neighbour.
        vec2 s = max(floor(rect.zw / size), vec2(1.0));
        vec2 f = fract(p) - 0.5;
        f = (f - clamp(f, 0.5 / s - 0.5, 0.5 - 0.5 / s)) * s + 0.5;
        c = texture(picture, (floor(p) + f) / size).rgb;
        if (mode == 2) {
            float k = abs(fract(p.y) - 0.5);
            c *= 1.0 - 1.4 * k * k;
        }
    }
    colour = vec4(c, 1.0);
}
