// Lays `_Overlay` (the lines, or a paper texture) over the image, one pass per blend
// mode: 0 additive, 1 screen, 2 multiply, 3 overlay, 4 alpha blend. `_Intensity` mixes
// from the image alone (0) to the full blend (1); `_UV_Transform` (a, b, c, d) turns the
// overlay's coordinates by the matrix [a b; c d] about their middle.
uniform sampler2D _Overlay;
uniform vec4 _UV_Transform;
uniform float _Intensity;

vec4 Base() { return texture(_MainTex, vUv); }

vec4 Over() {
  vec2 p = vUv - 0.5;
  return texture(_Overlay, vec2(dot(_UV_Transform.xy, p), dot(_UV_Transform.zw, p)) + 0.5);
}

vec4 Mixed(vec4 base, vec3 blended) { return vec4(mix(base.rgb, clamp(blended, 0.0, 1.0), _Intensity), base.a); }

#pass
void main() {
  vec4 b = Base();
  fragColor = Mixed(b, b.rgb + Over().rgb);
}

#pass
void main() {
  vec4 b = Base();
  fragColor = Mixed(b, 1.0 - (1.0 - b.rgb) * (1.0 - Over().rgb));
}

#pass
void main() {
  vec4 b = Base();
  fragColor = Mixed(b, b.rgb * Over().rgb);
}

#pass
void main() {
  vec4 b = Base();
  vec3 o = Over().rgb;
  vec3 low = 2.0 * b.rgb * o;
  vec3 high = 1.0 - 2.0 * (1.0 - b.rgb) * (1.0 - o);
  fragColor = Mixed(b, mix(low, high, step(0.5, b.rgb)));
}

#pass
void main() {
  vec4 b = Base();
  vec4 o = Over();
  fragColor = Mixed(b, mix(b.rgb, o.rgb, o.a));
}
