// Brightness, saturation and contrast of the camera's image (the tone step of the one-bit
// and drawing effects). Brightness scales the colour, saturation mixes it with its own
// luminance, contrast spreads it about middle grey; 1 leaves each unchanged.
uniform float _BrightnessAmount;
uniform float _SaturationAmount;
uniform float _ContrastAmount;

#pass
void main() {
  vec4 c = texture(_MainTex, vUv);
  vec3 rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);  // the image is premultiplied
  rgb *= _BrightnessAmount;
  float luminance = dot(rgb, vec3(0.2126, 0.7152, 0.0722));
  rgb = mix(vec3(luminance), rgb, _SaturationAmount);
  rgb = mix(vec3(0.5), rgb, _ContrastAmount);
  fragColor = vec4(clamp(rgb, 0.0, 1.0) * c.a, c.a);
}
