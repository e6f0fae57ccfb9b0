// Swirl around the middle of the image: hides a portrait until the players shake it clear.
//
// With p the pixel's offset from the middle in image heights (aspect kept), r = |p|,
// s = val3 / 0.1 and phase = 2pi*timer, the pixel is read from the middle plus p turned by
//   theta = 16 * s*|s| / (1 + (r/0.1)^2) * (1 + 0.4*sin(r / max(rand, 0.02) - phase))
//                                        * (1 + 0.5*val2*sin(2*phase))
// The angle grows with the square of val3 and halves 0.1 heights out: at the game's full
// distortion (val3 0.1) the middle turns two and a half times and the eyes and mouth,
// at different radii, shear apart; the game's floor (val3 0.0001) is a millionth of that,
// moving no pixel by even a hundredth of its width; val3 0 is the identity. rand sets the
// wavelength of ripples in the angle (finer as the distortion grows, since the game keeps
// rand = 0.15 - val3); timer makes the ripples travel and the strength breathe slowly (the
// game moves it by 0.08 per second). Reads beyond an edge take the edge's own colour (the
// camera's background), so the turned corners show no detached pieces of the picture.
uniform float rand;
uniform float timer;
uniform float val2;
uniform float val3;

const float cMaxAngle = 16.0;  // radians at the middle at val3 = cFullVal
const float cFullVal = 0.1;
const float cCore = 0.1;       // image heights: the radius at which the angle has halved

#pass
void main() {
  float aspect = _MainTex_TexelSize.z * _MainTex_TexelSize.y;  // width / height
  vec2 p = (vUv - 0.5) * vec2(aspect, 1.0);
  float r = length(p);
  float phase = 6.2831853 * timer;
  float s = val3 / cFullVal;
  float falloff = 1.0 / (1.0 + (r / cCore) * (r / cCore));
  float ripple = 1.0 + 0.4 * sin(r / max(rand, 0.02) - phase);
  float breathe = 1.0 + 0.5 * val2 * sin(2.0 * phase);
  float theta = cMaxAngle * s * abs(s) * falloff * ripple * breathe;
  float c = cos(theta);
  float n = sin(theta);
  vec2 q = vec2(c * p.x - n * p.y, n * p.x + c * p.y);
  fragColor = texture(_MainTex, clamp(q / vec2(aspect, 1.0) + 0.5, 0.0, 1.0));
}
