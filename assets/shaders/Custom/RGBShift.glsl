// Colour-channel shift: red is read `amount` UV units away along `angle` (radians), blue
// as far the other way, green in place:
//   c' = (R(uv + o), G(uv), B(uv - o)), o = amount*(cos angle, sin angle)
// Unset, both are 0 and the image passes unchanged.
uniform float amount;
uniform float angle;

vec2 Mirror(vec2 uv) {
  vec2 t = mod(uv, 2.0);
  return mix(t, 2.0 - t, step(1.0, t));
}

#pass
void main() {
  vec2 o = amount * vec2(cos(angle), sin(angle));
  vec4 middle = texture(_MainTex, vUv);
  float red = texture(_MainTex, Mirror(vUv + o)).r;
  float blue = texture(_MainTex, Mirror(vUv - o)).b;
  fragColor = vec4(red, middle.g, blue, middle.a);
}
