// Directional blur: each pixel averages the image along the segment (blur_vec_x,
// blur_vec_y), in UV units, centred on it.
//
// The game asks for streaks up to 0.7 of the screen long (over 1,300 pixels on a phone).
// Taps further apart than a pixel or two show as a fine wavy texture across the streaks,
// so two passes share the work: pass 1 samples `outer` steps across the whole segment, and
// pass 0, before it, averages `inner` taps over one such step. Together they read a grid
// of inner*outer points at most cSpacing pixels apart, for any length up to
// cMaxTaps^2*cSpacing pixels (longer streaks space their taps evenly further apart); each
// pass reads at most cMaxTaps taps, and a short streak reads fewer. Pass 1 weighs its steps
// by a gentle bell (1 - 0.75*(2f)^2, f the step's place from -1/2 to 1/2) so the streak's
// ends fade instead of cutting off. A zero vector reads the pixel itself, leaving the
// image unchanged. Reads beyond an edge mirror back inside.
uniform float blur_vec_x;
uniform float blur_vec_y;

const int cMaxTaps = 32;
const float cSpacing = 1.25;  // pixels between neighbouring points of the grid

vec2 Mirror(vec2 uv) {
  vec2 t = mod(uv, 2.0);
  return mix(t, 2.0 - t, step(1.0, t));
}

// The taps of pass 1 (x) and of pass 0 (y) for this streak; both passes work them out
// alike, so their grids meet.
ivec2 Taps(vec2 span) {
  float points = length(span * _MainTex_TexelSize.zw) / cSpacing;
  float outer = clamp(ceil(sqrt(points)), 1.0, float(cMaxTaps));
  float inner = clamp(ceil(points / outer), 1.0, float(cMaxTaps));
  return ivec2(outer, inner);
}

vec4 Streak(vec2 span, int taps, float bell) {
  vec4 sum = vec4(0.0);
  float total = 0.0;
  for (int i = 0; i < cMaxTaps; ++i) {
    if (i >= taps) break;
    float f = (float(i) + 0.5) / float(taps) - 0.5;
    float w = 1.0 - bell * 4.0 * f * f;
    sum += w * texture(_MainTex, Mirror(vUv + span * f));
    total += w;
  }
  return sum / total;
}

#pass
void main() {
  vec2 span = vec2(blur_vec_x, blur_vec_y);
  ivec2 taps = Taps(span);
  fragColor = Streak(span / float(taps.x), taps.y, 0.0);
}

#pass
void main() {
  vec2 span = vec2(blur_vec_x, blur_vec_y);
  fragColor = Streak(span, Taps(span).x, 0.75);
}
