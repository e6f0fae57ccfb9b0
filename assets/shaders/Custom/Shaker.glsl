// Directional blur: each pixel averages the image along the segment (blur_vec_x,
// blur_vec_y), in UV units, centred on it.
//
// The game asks for streaks up to 0.7 of the screen long, which a single pass of a few taps
// would break into ghost copies. So two passes of 16 taps make 256: pass 0 averages over a
// sixteenth of the segment, pass 1 samples sixteen such steps across all of it, with a
// gentle bell (weight 1 - 0.75*(2f)^2, f the tap's place from -1/2 to 1/2) so the streak's ends
// fade instead of cutting off. A zero vector reads every tap at the pixel itself, leaving
// the image unchanged. Reads beyond an edge mirror back inside.
uniform float blur_vec_x;
uniform float blur_vec_y;

const int cTaps = 16;

vec2 Mirror(vec2 uv) {
  vec2 t = mod(uv, 2.0);
  return mix(t, 2.0 - t, step(1.0, t));
}

vec4 Streak(vec2 span, float bell) {
  vec4 sum = vec4(0.0);
  float total = 0.0;
  for (int i = 0; i < cTaps; ++i) {
    float f = (float(i) + 0.5) / float(cTaps) - 0.5;
    float w = 1.0 - bell * 4.0 * f * f;
    sum += w * texture(_MainTex, Mirror(vUv + span * f));
    total += w;
  }
  return sum / total;
}

#pass
void main() {
  fragColor = Streak(vec2(blur_vec_x, blur_vec_y) / float(cTaps), 0.0);
}

#pass
void main() {
  fragColor = Streak(vec2(blur_vec_x, blur_vec_y), 0.75);
}
