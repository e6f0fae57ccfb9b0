// Ink outlines: a Sobel filter on luminance finds edges, which are drawn as soft dark
// lines over the image; flat areas keep their colour:
//   c' = mix(c, ink, smoothstep(0.15, 0.6, |grad luminance|))
// The filter's step is one pixel per 720 of image height (at least one), so lines keep
// their weight on large screens.
const vec3 cInk = vec3(0.16, 0.12, 0.18);

float Luma(vec2 uv) {
  return dot(texture(_MainTex, uv).rgb, vec3(0.299, 0.587, 0.114));
}

#pass
void main() {
  vec2 d = _MainTex_TexelSize.xy * max(_MainTex_TexelSize.w / 720.0, 1.0);
  float tl = Luma(vUv + vec2(-d.x, d.y));
  float t = Luma(vUv + vec2(0.0, d.y));
  float tr = Luma(vUv + d);
  float l = Luma(vUv - vec2(d.x, 0.0));
  float r = Luma(vUv + vec2(d.x, 0.0));
  float bl = Luma(vUv - d);
  float b = Luma(vUv - vec2(0.0, d.y));
  float br = Luma(vUv + vec2(d.x, -d.y));
  float gx = (tr + 2.0 * r + br) - (tl + 2.0 * l + bl);
  float gy = (tl + 2.0 * t + tr) - (bl + 2.0 * b + br);
  vec4 c = texture(_MainTex, vUv);
  float edge = smoothstep(0.15, 0.6, length(vec2(gx, gy)));
  fragColor = vec4(mix(c.rgb, cInk, edge), c.a);
}
