// LED panel: the image becomes a grid of round lamps `spacing` pixels apart, each lit with
// the colour at its centre, on a dark panel. `size` is a lamp's radius and `blur` the width
// of its soft rim, both in pixels:
//   c' = mix(panel, lamp, 1 - smoothstep(size - blur/2, size + blur/2, distance to the lamp))
// Lamps are lit a little brighter than the image to make up for the dark gaps.
uniform float spacing;
uniform float size;
uniform float blur;

const vec3 cPanel = vec3(0.07, 0.06, 0.09);
const float cLampGain = 1.15;

#pass
void main() {
  vec2 res = _MainTex_TexelSize.zw;
  float pitch = max(spacing, 1.0);
  vec2 pix = vUv * res;
  vec2 lampCentre = (floor(pix / pitch) + 0.5) * pitch;
  vec4 lamp = texture(_MainTex, min(lampCentre, res - 0.5) / res);
  float rim = max(blur, 0.01) * 0.5;
  float lit = 1.0 - smoothstep(size - rim, size + rim, length(pix - lampCentre));
  fragColor = vec4(mix(cPanel, min(lamp.rgb * cLampGain, 1.0), lit), lamp.a);
}
