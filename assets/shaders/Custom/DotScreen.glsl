// Halftone print: the image is redrawn as round dots on a square screen turned by `angle`
// (radians) around `center` (UV), on warm paper. The screen's pitch fits tSize cells across
// the image, on whichever of its two axes gives the coarser cells so dots stay round, and
// is multiplied by `scale`:
//   pitch = max(width / tSize.x, height / tSize.y)*scale pixels (at least 1.5)
// Each dot takes the colour of its cell's centre, with a radius from a quarter to three
// quarters of the pitch as the cell goes from white to black: r = pitch*(0.25 + 0.5*sqrt(dark)).
uniform vec4 tSize;
uniform vec4 center;
uniform float angle;
uniform float scale;

const vec3 cPaper = vec3(0.99, 0.97, 0.93);

vec2 Mirror(vec2 uv) {
  vec2 t = mod(uv, 2.0);
  return mix(t, 2.0 - t, step(1.0, t));
}

#pass
void main() {
  vec2 res = _MainTex_TexelSize.zw;
  vec2 cells = max(tSize.xy, vec2(1.0));
  float pitch = max(max(res.x / cells.x, res.y / cells.y) * scale, 1.5);
  float c = cos(angle);
  float s = sin(angle);
  mat2 toScreen = mat2(c, -s, s, c);  // turns by -angle
  vec2 g = toScreen * ((vUv - center.xy) * res) / pitch;
  vec2 cell = floor(g) + 0.5;
  vec2 cellUv = center.xy + transpose(toScreen) * (cell * pitch) / res;
  vec4 ink = texture(_MainTex, Mirror(cellUv));
  float dark = 1.0 - dot(ink.rgb, vec3(0.299, 0.587, 0.114));
  float radius = 0.25 + 0.5 * sqrt(clamp(dark, 0.0, 1.0));
  float edge = 0.75 / pitch;  // about one pixel of soft edge, in cells
  float onDot = 1.0 - smoothstep(radius - edge, radius + edge, length(g - cell));
  fragColor = vec4(mix(cPaper, ink.rgb, onDot), ink.a);
}
