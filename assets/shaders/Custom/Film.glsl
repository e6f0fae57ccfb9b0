// Old film: grain, scanlines and an optional fade to grey.
//   grain: c += nIntensity*0.3*(h - 1/2), h a hash of the pixel and of `time` in 1/60 s
//          steps, so the grain changes every frame while time runs and stands still with it;
//   lines: c *= 1 - sIntensity*0.45*(1 - cos^2(pi*y/period)), y the pixel row's centre:
//          sCount dark lines over the height, each `period` = height/sCount pixels apart,
//          rounded to whole pixels so the lines fall on the same rows all down the screen
//          (a fractional period beats into moire), and never closer than cMinPeriod
//          pixels: where the height cannot show sCount lines it shows fewer, so phones of
//          every height see them;
//   grey:  c = mix(c, luminance, grayscale), grayscale from 0 (colour) to 1 (grey).
uniform float time;
uniform float nIntensity;
uniform float sIntensity;
uniform float sCount;
uniform float grayscale;

const float cMinPeriod = 3.0;  // pixels from one dark line to the next, at least

// Float arithmetic only: integer hashing is unreliable on some mobile and software GPUs.
float Hash(vec2 pixel, float t) {
  vec3 p = fract(vec3(pixel, mod(floor(t * 60.0), 4096.0)) * vec3(0.1213, 0.1471, 0.1693));
  p += dot(p, p.zxy + 23.17);
  return fract((p.x + p.z) * p.y);
}

#pass
void main() {
  vec4 c = texture(_MainTex, vUv);
  vec2 res = _MainTex_TexelSize.zw;
  vec3 col = c.rgb + nIntensity * 0.3 * (Hash(floor(vUv * res), time) - 0.5);
  float period = max(floor(res.y / max(sCount, 1.0) + 0.5), cMinPeriod);
  float wave = cos(3.1415927 * (floor(vUv.y * res.y) + 0.5) / period);
  col *= 1.0 - sIntensity * 0.45 * (1.0 - wave * wave);
  float luma = dot(col, vec3(0.299, 0.587, 0.114));
  col = mix(col, vec3(luma), clamp(grayscale, 0.0, 1.0));
  fragColor = vec4(clamp(col, 0.0, 1.0), c.a);
}
