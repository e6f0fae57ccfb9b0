// Two tones: pass 0 turns the image into ink (`_Color`) on white by a luminance threshold;
// pass 1 gives the mid tones a diagonal hatching, to be laid over pass 0's image.
uniform vec4 _Color;

float Luminance(vec4 c) { return dot(c.rgb, vec3(0.2126, 0.7152, 0.0722)) + (1.0 - c.a); }

#pass
void main() {
  vec4 c = texture(_MainTex, vUv);
  float ink = step(Luminance(c), 0.45);
  fragColor = vec4(mix(vec3(1.0), _Color.rgb * 0.15, ink), 1.0);
}

#pass
void main() {
  vec4 c = texture(_MainTex, vUv);
  float l = Luminance(c);
  vec2 pixel = vUv * _MainTex_TexelSize.zw;
  float stripe = step(0.5, fract((pixel.x + pixel.y) / 6.0));
  float hatched = stripe * step(l, 0.7) * step(0.35, l);
  fragColor = vec4(mix(vec3(1.0), _Color.rgb * 0.35, hatched), 1.0);
}
