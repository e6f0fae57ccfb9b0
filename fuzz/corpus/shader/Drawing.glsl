// The combined pass of the simple drawing effect: the brightness flattened into `_Step`
// steps with a little brush noise (`_TextureNoise`), shown with `_TextureV` of paint
// (0: white paper only), and edge lines from the camera's depth and normals in
// `_LineColor`, `_SampleDistance` pixels thick (0: no lines), their positions wobbling by
// `_LineNoise`. `_Color` tints the paint.
uniform sampler2D _CameraDepthNormalsTexture;
uniform vec4 _Color;
uniform vec4 _LineColor;
uniform vec4 _Sensitivity;
uniform float _SampleDistance;
uniform float _Step;
uniform float _LineNoise;
uniform float _TextureNoise;
uniform float _TextureV;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float Noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}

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
  vec2 pixel = vUv * _MainTex_TexelSize.zw;
  vec4 c = texture(_MainTex, vUv);
  vec3 rgb = clamp(c.rgb + (1.0 - c.a), 0.0, 1.0);  // on white where the image is see-through
  // The brightness is flattened into steps, the hue kept; the brush noise moves the step
  // borders a little, as uneven strokes would.
  float steps = max(_Step, 1.0);
  float value = max(max(rgb.r, rgb.g), rgb.b);
  float brush = (Noise(pixel / 9.0) - 0.5) * _TextureNoise * 0.5;
  float stepped = clamp(floor((value + brush) * steps + 0.5) / steps, 0.0, 1.0);
  vec3 flat_ = value > 0.0 ? rgb * (stepped / value) : vec3(0.0);
  vec3 paint = mix(vec3(1.0), clamp(flat_, 0.0, 1.0) * _Color.rgb, _TextureV);

  vec2 wobble = (vec2(Noise(pixel / 23.0), Noise(pixel / 23.0 + 17.0)) - 0.5) * _LineNoise * 4.0;
  vec2 uv = vUv + wobble * _MainTex_TexelSize.xy;
  vec2 d = _MainTex_TexelSize.xy * _SampleDistance;
  float edge = 0.0;
  if (_SampleDistance > 0.0) {
    edge = 1.0 - Same(DepthNormal(uv + d), DepthNormal(uv - d)) *
                     Same(DepthNormal(uv + vec2(d.x, -d.y)), DepthNormal(uv + vec2(-d.x, d.y)));
  }
  fragColor = vec4(mix(paint, _LineColor.rgb, edge * _LineColor.a), 1.0);
}
