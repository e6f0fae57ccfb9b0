// Comic print: ink outlines (as Custom/Outline) over colours lightened a little, with
// halftone shading in the shadows. The shading is a square screen of round dots turned by
// `angle` (radians) around `center` (UV), one dot per pitch = 6*scale pixels per 1080 of
// image height (at least 1.5); a dot's radius grows from 0 at luminance 0.65 and above to
// 0.7 pitch at black, and inside it the colour is darkened to 70%:
//   c' = mix(mix(mix(c, white, 0.12), 0.7*c, dot), ink, edge)
uniform vec4 center;
uniform float angle;
uniform float scale;

const vec3 cInk = vec3(0.16, 0.12, 0.18);

float Luma(vec3 c) {
  return dot(c, vec3(0.299, 0.587, 0.114));
}

float LumaAt(vec2 uv) {
  return Luma(texture(_MainTex, uv).rgb);
}

#pass
void main() {
  vec2 res = _MainTex_TexelSize.zw;
  vec2 d = _MainTex_TexelSize.xy * max(res.y / 720.0, 1.0);
  float tl = LumaAt(vUv + vec2(-d.x, d.y));
  float t = LumaAt(vUv + vec2(0.0, d.y));
  float tr = LumaAt(vUv + d);
  float l = LumaAt(vUv - vec2(d.x, 0.0));
  float r = LumaAt(vUv + vec2(d.x, 0.0));
  float bl = LumaAt(vUv - d);
  float b = LumaAt(vUv - vec2(0.0, d.y));
  float br = LumaAt(vUv + vec2(d.x, -d.y));
  float gx = (tr + 2.0 * r + br) - (tl + 2.0 * l + bl);
  float gy = (tl + 2.0 * t + tr) - (bl + 2.0 * b + br);
  float edge = smoothstep(0.15, 0.6, length(vec2(gx, gy)));

  vec4 c = texture(_MainTex, vUv);
  float pitch = max(6.0 * scale * res.y / 1080.0, 1.5);
  float cs = cos(angle);
  float sn = sin(angle);
  vec2 g = mat2(cs, -sn, sn, cs) * ((vUv - center.xy) * res) / pitch;
  float shade = clamp((0.65 - Luma(c.rgb)) / 0.65, 0.0, 1.0);
  float radius = 0.7 * sqrt(shade);
  float soft = 0.75 / pitch;
  float onDot = 1.0 - smoothstep(radius - soft, radius + soft, length(g - floor(g) - 0.5));
  vec3 col = mix(mix(c.rgb, vec3(1.0), 0.12), 0.7 * c.rgb, onDot);
  fragColor = vec4(mix(col, cInk, edge), c.a);
}
