#include "stats/png_image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

// The encoder's encoder. stb_image_write does not check every allocation: its growing buffers
// (stbiw__sbgrowf) go on writing after a failed realloc, and other failures return without freeing
// what is held. So no allocation fails back into it: the allocator below throws std::bad_alloc out
// through the encoder's frames instead (its C code is compiled here as C++, and keeps nothing that
// needs unwinding), and EncodePng then frees every block of that encoding, each linked to the
// others through a header of its own. One encoding at a time: courier encodes on one thread.
namespace {

union BlockHeader {
  struct {
    BlockHeader* previous;
    BlockHeader* next;
  } links;
  std::max_align_t alignment;  // the block after the header aligned as malloc's would be
};

struct EncoderMemory {
  BlockHeader* first = nullptr;  // the blocks of the encoding under way
  PngEncoderMemory counts;
};

EncoderMemory encoder;

void Link(BlockHeader* header) {
  header->links.previous = nullptr;
  header->links.next = encoder.first;
  if (encoder.first != nullptr) {
    encoder.first->links.previous = header;
  }
  encoder.first = header;
}

void Unlink(BlockHeader* header) {
  if (header->links.previous != nullptr) {
    header->links.previous->links.next = header->links.next;
  } else {
    encoder.first = header->links.next;
  }
  if (header->links.next != nullptr) {
    header->links.next->links.previous = header->links.previous;
  }
}

// The whole block's size for size bytes of the encoder's; throws when there is no such size, or
// when a test has made this allocation fail.
std::size_t BlockSize(std::size_t size) {
  ++encoder.counts.made;
  if (encoder.counts.made == encoder.counts.failing || size > SIZE_MAX - sizeof(BlockHeader)) {
    throw std::bad_alloc();
  }
  return sizeof(BlockHeader) + size;
}

void* EncoderAllocate(std::size_t size) {
  auto* header = static_cast<BlockHeader*>(std::malloc(BlockSize(size)));
  if (header == nullptr) {
    throw std::bad_alloc();
  }
  Link(header);
  ++encoder.counts.held;
  return header + 1;
}

void* EncoderReallocate(void* block, std::size_t size) {
  if (block == nullptr) {
    return EncoderAllocate(size);
  }
  auto* header = static_cast<BlockHeader*>(block) - 1;
  const std::size_t bytes = BlockSize(size);
  // Unlinked while it may move; a failed realloc leaves it where it was, linked again.
  Unlink(header);
  auto* moved = static_cast<BlockHeader*>(std::realloc(header, bytes));
  if (moved == nullptr) {
    Link(header);
    throw std::bad_alloc();
  }
  Link(moved);
  return moved + 1;
}

void EncoderFree(void* block) {
  if (block == nullptr) {
    return;
  }
  auto* header = static_cast<BlockHeader*>(block) - 1;
  Unlink(header);
  --encoder.counts.held;
  std::free(header);
}

// One encoding's memory: whatever the encoder still holds when it ends (by an exception) is freed.
class EncodingScope {
 public:
  EncodingScope() { encoder.counts.made = 0; }
  EncodingScope(const EncodingScope&) = delete;
  EncodingScope& operator=(const EncodingScope&) = delete;
  ~EncodingScope() {
    while (encoder.first != nullptr) {
      EncoderFree(encoder.first + 1);
    }
  }
};

}  // namespace

// stb_image_write, from Debian's libstb-dev: compiled here alone, its functions static to this file
// and without those that write files themselves. Debian 11's release of it calls sprintf in its HDR
// writer without including stdio.h once its file functions are left out. Its allocator macros are
// those of every release since 1.0x: STBIW_MALLOC, STBIW_REALLOC (or STBIW_REALLOC_SIZED) and
// STBIW_FREE, all defined or none.
#include <cstdio>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#define STBIW_MALLOC(size) EncoderAllocate(size)
#define STBIW_REALLOC(block, size) EncoderReallocate(block, size)
#define STBIW_REALLOC_SIZED(block, oldSize, size) EncoderReallocate(block, size)
#define STBIW_FREE(block) EncoderFree(block)
#include <stb_image_write.h>

namespace {

// The encoder hands over the whole file at once; a failed append throws out of the encoder too.
void AppendPng(void* context, void* data, int size) {
  if (size > 0) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
  }
}

}  // namespace

bool EncodePng(const unsigned char* rgba, uint32_t width, uint32_t height, std::string* png) {
  png->clear();
  if (rgba == nullptr || width == 0 || height == 0 || width > kPngMaxSide || height > kPngMaxSide) {
    return false;
  }
  // Within kPngMaxSide every size the encoder computes (a row's 4 * width bytes, the filtered
  // image's (4 * width + 1) * height) fits its int.
  const int columns = static_cast<int>(width);
  const int rows = static_cast<int>(height);
  int written = 0;
  try {
    const EncodingScope scope;
    written = stbi_write_png_to_func(AppendPng, png, columns, rows, 4, rgba, columns * 4);
  } catch (const std::bad_alloc&) {
    png->clear();
    throw;
  }
  if (written == 0) {
    png->clear();
    return false;
  }
  return true;
}

PngEncoderMemory& PngEncoderMemoryForTests() { return encoder.counts; }
