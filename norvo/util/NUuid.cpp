// Version 4 UUIDs from buffered kernel randomness.
#include "norvo/util/NUuid.h"

#include <pthread.h>
#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>

namespace norvo {
namespace {

// A forked child must not hand out the UUIDs its parent's buffers still hold.
std::atomic<uint32_t> forkGeneration{0};
void AfterFork() { forkGeneration.fetch_add(1, std::memory_order_relaxed); }
const int registerFork = pthread_atfork(nullptr, nullptr, AfterFork);

void FillRandom(unsigned char* buffer, size_t size) {
  size_t filled = 0;
  while (filled < size) {
    const ssize_t got = getrandom(buffer + filled, size - filled, 0);
    if (got > 0) {
      filled += static_cast<size_t>(got);
    } else if (got < 0 && errno != EINTR) {
      // No getrandom (an old kernel): the standard library's device reads the same source.
      std::random_device device;
      for (; filled < size; ++filled) buffer[filled] = static_cast<unsigned char>(device());
    }
  }
}

struct RandomBytes {
  static constexpr size_t kSize = 4096;  // 256 UUIDs per refill
  unsigned char bytes[kSize];
  size_t used = kSize;
  uint32_t generation = 0;

  const unsigned char* Take16() {
    const uint32_t now = forkGeneration.load(std::memory_order_relaxed);
    if (used + 16 > kSize || generation != now) {
      FillRandom(bytes, kSize);
      used = 0;
      generation = now;
    }
    const unsigned char* p = bytes + used;
    used += 16;
    return p;
  }
};

}  // namespace

void NUuid::AppendV4(std::string& out) {
  (void)registerFork;
  thread_local RandomBytes random;
  unsigned char id[16];
  std::memcpy(id, random.Take16(), 16);
  // Wipe the bytes handed out, so nothing later can read them from the buffer.
  std::memset(random.bytes + random.used - 16, 0, 16);
  id[6] = static_cast<unsigned char>((id[6] & 0x0F) | 0x40);  // version 4
  id[8] = static_cast<unsigned char>((id[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  char text[36];
  char* p = text;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) *p++ = '-';
    *p++ = kHex[id[i] >> 4];
    *p++ = kHex[id[i] & 15];
  }
  out.append(text, sizeof text);
}

std::string NUuid::NewV4() {
  std::string text;
  text.reserve(36);
  AppendV4(text);
  return text;
}

}  // namespace norvo
