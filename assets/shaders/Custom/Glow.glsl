// Bloom: the bright parts of the image spread a soft halo that is screened over it,
//   c' = 1 - (1 - c)*(1 - 0.45*halo),
// which lightens without clipping into flat white. halo is a Gaussian-weighted average of
// bright(c) = c*smoothstep(0.9, 1, min(r, g, b)) over a disc: 32 taps on a golden-angle
// spiral. Only near-white parts (highlights, teeth, a collar) count as bright: a light warm
// background is bright by luminance too, but its blue stays low, so it neither glows nor
// is lightened.
// Pass 0 spreads over a small disc (0.4% of the image height), pass 1 over a wider one
// (1.2%), so highlights get a tight core and a broad soft glow at any resolution.
const float cThreshold = 0.9;  // on the weakest channel
const float cStrength = 0.45;
const int cTaps = 32;

vec2 Mirror(vec2 uv) {
  vec2 t = mod(uv, 2.0);
  return mix(t, 2.0 - t, step(1.0, t));
}

vec3 Bright(vec3 c) {
  return c * smoothstep(cThreshold, 1.0, min(min(c.r, c.g), c.b));
}

vec4 Glow(float radius) {
  vec2 reach = vec2(radius * _MainTex_TexelSize.w * _MainTex_TexelSize.x, radius);
  vec3 halo = vec3(0.0);
  float total = 0.0;
  for (int i = 0; i < cTaps; ++i) {
    float t = (float(i) + 0.5) / float(cTaps);  // share of the disc's area inside this tap
    float a = 2.3999632 * float(i);
    float w = exp(-3.0 * t);
    halo += w * Bright(texture(_MainTex, Mirror(vUv + sqrt(t) * vec2(cos(a), sin(a)) * reach)).rgb);
    total += w;
  }
  vec4 c = texture(_MainTex, vUv);
  return vec4(1.0 - (1.0 - c.rgb) * (1.0 - cStrength * halo / total), c.a);
}

#pass
void main() {
  fragColor = Glow(0.004);
}

#pass
void main() {
  fragColor = Glow(0.012);
}
