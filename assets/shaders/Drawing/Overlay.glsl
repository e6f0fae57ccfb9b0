// Lays `_Overlay` (the lines, or a paper texture) over the image, one pass per blend
// mode: 0 additive, 1 screen, 2 multiply, 3 overlay, 4 alpha blend. `_Intensity` mixes
// from the image alone (0) to the full blend (1); `_UV_Transform` (a, b, c, d) turns the
// overlay's coordinates by the matrix [a b; c d] about the image's middle.
//
// The overlay is laid pixel for pixel: one of its texels on one pixel of the image,
// repeated across it where it is smaller (a paper texture keeps its grain's own size on
// every screen) and exactly in register where it has the image's size (the lines).
//
// Overlay (pass 3) is keyed on the image, as the mode is defined: white and black in the
// image stay as they are and the mid tones take the overlay's contrast. The shipped
// scenes lay lines and paper with Multiply, which shows both on a white image.
uniform sampler2D _Overlay;
uniform vec4 _UV_Transform;
uniform float _Intensity;

vec4 Base() { return texture(_MainTex, vUv); }

vec4 Over() {
  vec2 size = _MainTex_TexelSize.zw;
  vec2 p = vUv * size - 0.5 * size;
  vec2 turned = vec2(dot(_UV_Transform.xy, p), dot(_UV_Transform.zw, p)) + 0.5 * size;
  ivec2 tile = textureSize(_Overlay, 0);
  return texelFetch(_Overlay, ivec2(mod(floor(turned), vec2(tile))), 0);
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
