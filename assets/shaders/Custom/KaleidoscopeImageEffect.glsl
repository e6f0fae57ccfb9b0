// Kaleidoscope: the picture around the middle is folded into _sides wedges, each a mirror
// image of its neighbours so the seams meet; _angle turns the pattern, in degrees (the
// tuning slider runs to 360). With a = atan(p) + radians(_angle) and w = 2pi / _sides, the
// pixel at polar (r, a) reads the image at polar (r, min(a mod w, w - a mod w)). Reads
// beyond an edge take the edge's own colour, so no mirrored copies fill the corners.
uniform float _sides;
uniform float _angle;

#pass
void main() {
  float aspect = _MainTex_TexelSize.z * _MainTex_TexelSize.y;  // width / height
  vec2 p = (vUv - 0.5) * vec2(aspect, 1.0);
  float wedge = 6.2831853 / max(_sides, 1.0);
  float a = mod(atan(p.y, p.x) + radians(_angle), wedge);
  a = min(a, wedge - a);
  vec2 q = length(p) * vec2(cos(a), sin(a));
  fragColor = texture(_MainTex, clamp(q / vec2(aspect, 1.0) + 0.5, 0.0, 1.0));
}
