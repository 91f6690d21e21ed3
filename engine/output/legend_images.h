#pragma once
// The false-colour legend, compiled in as PNG files (drawn at build time by
// engine/output/tools/legend_images.cpp): the grey ramp ("gradient") and its labelled scale, each
// 3840 x 2160 RGBA8. The 4K and 8K names point at the 1K bytes: one legend serves every frame size.

extern const unsigned char velumbra_falsecolor_gradient_1K[];
extern const unsigned int velumbra_falsecolor_gradient_1K_len;
extern const unsigned char* const velumbra_falsecolor_gradient_4K;
extern const unsigned int velumbra_falsecolor_gradient_4K_len;
extern const unsigned char* const velumbra_falsecolor_gradient_8K;
extern const unsigned int velumbra_falsecolor_gradient_8K_len;

extern const unsigned char velumbra_falsecolor_scale_1K[];
extern const unsigned int velumbra_falsecolor_scale_1K_len;
extern const unsigned char* const velumbra_falsecolor_scale_4K;
extern const unsigned int velumbra_falsecolor_scale_4K_len;
extern const unsigned char* const velumbra_falsecolor_scale_8K;
extern const unsigned int velumbra_falsecolor_scale_8K_len;
