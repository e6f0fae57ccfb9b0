// Lifts each colour channel towards white by its own amount: c' = c + rise*(1 - c).
// A rise of 0 keeps the channel, 1 makes it white, a negative one lowers it (never below
// black); white stays white, so the tint stays soft.
uniform float riseR;
uniform float riseG;
uniform float riseB;

#pass
void main() {
  vec4 c = texture(_MainTex, vUv);
  vec3 rise = vec3(riseR, riseG, riseB);
  fragColor = vec4(clamp(c.rgb + rise * (1.0 - c.rgb), 0.0, 1.0), c.a);
}
