// stb_image's implementation, compiled here alone for the sprites (Sprites.cpp).

#include <cstddef>
#include <cstdlib>

#include "platform/render/Sprites.h"

namespace {

// The decoder believes the lengths a file's chunks claim and allocates them before it reads: every
// buffer it asks for is held to what the largest sprite needs (MaxSide a side, four 16-bit channels).
constexpr size_t MaxDecoderBuffer = size_t(fw::Sprites::MaxSide) * size_t(fw::Sprites::MaxSide) * 4 * 2;
void* DecoderAllocate(size_t size) { return size > MaxDecoderBuffer ? nullptr : std::malloc(size); }
void* DecoderReallocate(void* p, size_t size) { return size > MaxDecoderBuffer ? nullptr : std::realloc(p, size); }

}  // namespace

#define STBI_MALLOC(size) DecoderAllocate(size)
#define STBI_REALLOC(p, size) DecoderReallocate(p, size)
#define STBI_FREE(p) std::free(p)
// Sprites are PNG files; the other decoders are left out, and with them what they get wrong on damaged
// files (the JPEG decoder of this stb_image reads past a table on one).
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
