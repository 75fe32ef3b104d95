// The end of a program that ran out of memory, the same on every platform.
#include "platform/out_of_memory.h"

#include <cstdio>
#include <cstdlib>
#include <new>

// Under AddressSanitizer its own allocation functions stay, which tell a delete
// from a free.
#if defined(__SANITIZE_ADDRESS__)
#define RALLYPLAN_OWN_ALLOCATION 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RALLYPLAN_OWN_ALLOCATION 0
#endif
#endif
#ifndef RALLYPLAN_OWN_ALLOCATION
#define RALLYPLAN_OWN_ALLOCATION 1
#endif

namespace {

const char* g_program = "";

// Called where the allocation failed: nothing is unwound, nothing more allocated.
void OutOfMemory() { EndOutOfMemory(); }

#if RALLYPLAN_OWN_ALLOCATION
void* Allocate(std::size_t size) {
  if (size == 0) size = 1;
  for (;;) {
    if (void* memory = std::malloc(size)) return memory;
    const std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}
#endif

}  // namespace

#if RALLYPLAN_OWN_ALLOCATION
// The program's own allocation functions: an allocator library's own (mimalloc's)
// aborts instead of calling the handler. They take memory from malloc, the
// allocator's, so they free what it gives.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
#endif

void EndWhenOutOfMemory(const char* program) {
  g_program = program;
  std::set_new_handler(OutOfMemory);
}

void EndOutOfMemory() {
  fflush(stdout);
  fputs(g_program, stderr);
  fputs(": out of memory\n", stderr);
  fflush(stderr);
  std::_Exit(1);
}
