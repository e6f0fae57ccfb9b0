// Wavy swirl, like liquid sloshing in a glass: rings around the middle turn back and forth
// by an angle that follows a sine of the radius, travelling outwards as timer grows, and
// the radius itself breathes a little. With p the offset from the middle in image heights
// (aspect kept), r = |p| and f = max(1 - r/0.75, 0):
//   theta = 0.9*f^2*sin(2pi*(frequency*3r - timer + rand))
//   r'    = r*(1 + 0.04*f*cos(2pi*(frequency*2r - timer + rand)))
// rand shifts the waves' phase; frequency sets how many ripples fit between middle and edge.
uniform float rand;
uniform float timer;
uniform float frequency;

const float cRadius = 0.75;

vec2 Mirror(vec2 uv) {
  vec2 t = mod(uv, 2.0);
  return mix(t, 2.0 - t, step(1.0, t));
}

#pass
void main() {
  float aspect = _MainTex_TexelSize.z * _MainTex_TexelSize.y;  // width / height
  vec2 p = (vUv - 0.5) * vec2(aspect, 1.0);
  float r = length(p);
  float f = max(1.0 - r / cRadius, 0.0);
  float theta = 0.9 * f * f * sin(6.2831853 * (frequency * 3.0 * r - timer + rand));
  float stretch = 1.0 + 0.04 * f * cos(6.2831853 * (frequency * 2.0 * r - timer + rand));
  float c = cos(theta);
  float s = sin(theta);
  vec2 q = stretch * vec2(c * p.x - s * p.y, s * p.x + c * p.y);
  fragColor = texture(_MainTex, Mirror(q / vec2(aspect, 1.0) + 0.5));
}
