// Slit scan: the image is cut into 96 horizontal slits, as though each had been scanned at
// its own moment of a moving subject. Within a slit, rows are pulled towards the slit's
// middle row (smearing it), and each slit slides sideways by its own amount; both grow
// with val3 (0.01 a hint, 0.1 marked, 0.2 strong). With m the slit's middle height:
//   v' = mix(v, m, min(4*val3, 0.85)),  u' = u + val3*(0.6*sin(19*m) + 0.4*sin(7*m + 1.3))
uniform float val3;

const float cSlits = 96.0;

vec2 Mirror(vec2 uv) {
  vec2 t = mod(uv, 2.0);
  return mix(t, 2.0 - t, step(1.0, t));
}

#pass
void main() {
  float m = (floor(vUv.y * cSlits) + 0.5) / cSlits;
  float v = mix(vUv.y, m, clamp(4.0 * val3, 0.0, 0.85));
  float u = vUv.x + val3 * (0.6 * sin(19.0 * m) + 0.4 * sin(7.0 * m + 1.3));
  fragColor = texture(_MainTex, Mirror(vec2(u, v)));
}
