// The one definition of the stb image functions in the program (decoding for textures,
// PNG encoding for screenshots); other files include the headers for declarations only.
// Build tools that carry their own copy must make it static (STB_IMAGE_STATIC).
// Decoded images are kept and freed with free() (texture.cpp): the allocator stays malloc.
#define STB_IMAGE_IMPLEMENTATION
// PNG only: the game's images are PNG, and this stb_image's JPEG decoder trusts a damaged
// file's Huffman table sizes and writes past its tables.
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
