#version 450
// One triangle over the whole target, from the vertex index alone.
void main() {
    int i = gl_VertexIndex;
    vec2 uv = vec2(float((i * 2) & 2), float(i & 2));
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
