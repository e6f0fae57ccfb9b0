// Displacement map: each pixel is read from elsewhere by the map _DispTex. The map's red
// and green, read at the pixel's position times `scale` and centred on one half, give the
// offset d in -1..1, which moves the read by d*(vx, vy) in UV units:
//   c' = image(uv + (2*map(uv*scale).rg - 1)*map.a*(vx, vy))
// The map's alpha weighs the offset, so an unset map (transparent black) moves nothing.
// A small scale spreads a small part of the map over the screen (broad, smooth warps); 2
// repeats it twice across. The map and the image are mirrored at their edges, so repeats
// join without seams.
uniform float vx;
uniform float vy;
uniform float scale;
uniform sampler2D _DispTex;

vec2 Mirror(vec2 uv) {
  vec2 t = mod(uv, 2.0);
  return mix(t, 2.0 - t, step(1.0, t));
}

#pass
void main() {
  vec4 map = texture(_DispTex, Mirror(vUv * scale));
  vec2 d = (map.rg * 2.0 - 1.0) * map.a;
  fragColor = texture(_MainTex, Mirror(vUv + d * vec2(vx, vy)));
}
