// Edge lines where the camera's depth or normals change (Roberts cross over the
// depth-and-normals texture): white paper with lines in a dark shade of `_Color`.
// `_Sensitivity` is (depth, normals, 1, normals); `_SampleDistance` is the line thickness
// in pixels (0: no lines).
uniform sampler2D _CameraDepthNormalsTexture;
uniform vec4 _Color;
uniform vec4 _Sensitivity;
uniform float _SampleDistance;

vec3 DepthNormal(vec2 uv) {
  vec4 e = texture(_CameraDepthNormalsTexture, uv);
  return vec3(e.rg * 2.0 - 1.0, e.b + e.a / 255.0);
}

float Same(vec3 a, vec3 b) {
  float normals = step(abs(a.x - b.x) + abs(a.y - b.y), 0.1 / max(_Sensitivity.y, 1e-4));
  float depth = step(abs(a.z - b.z) * _Sensitivity.x, 0.004 * a.z + 1e-4);
  return normals * depth;
}

#pass
void main() {
  vec2 d = _MainTex_TexelSize.xy * _SampleDistance;
  vec3 a = DepthNormal(vUv + d);
  vec3 b = DepthNormal(vUv - d);
  vec3 c = DepthNormal(vUv + vec2(d.x, -d.y));
  vec3 e = DepthNormal(vUv + vec2(-d.x, d.y));
  float edge = _SampleDistance > 0.0 ? 1.0 - Same(a, b) * Same(c, e) : 0.0;
  fragColor = vec4(mix(vec3(1.0), _Color.rgb * 0.1, edge), 1.0);
}
