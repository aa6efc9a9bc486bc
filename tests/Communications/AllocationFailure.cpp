/*
 * Replaces the global operator new and delete of the whole binary with malloc and free. Each
 * allocation asks allocate, which fails it only when the calling thread's FailAllocations has
 * armed that exact size. The counters are thread_local, so other threads and other sizes allocate
 * as usual.
 */
#include "tests/Communications/AllocationFailure.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t failingSize = 0;
thread_local int failuresLeft = 0;
thread_local int skipsLeft = 0;

void *allocate(std::size_t size)
{
    // The first skipsLeft allocations of the armed size go through, and the next failuresLeft
    // throw. After that, allocations of that size succeed again.
    if (failuresLeft > 0 && size == failingSize) {
        if (skipsLeft > 0) {
            --skipsLeft;
        } else {
            --failuresLeft;
            throw std::bad_alloc();
        }
    }
    // malloc(0) may return null, so a zero size asks for one byte; a null result then means a real
    // failure.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

namespace linktest {

FailAllocations::FailAllocations(std::size_t size, int skip, int count)
{
    failingSize = size;
    skipsLeft = skip;
    failuresLeft = count;
}

// Disarms the calling thread, so allocations after the scope are not failed.
FailAllocations::~FailAllocations()
{
    failingSize = 0;
    failuresLeft = 0;
    skipsLeft = 0;
}

} // namespace linktest

void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
// The nothrow forms turn thrown failures, injected ones included, into nullptr.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept { return operator new(size, tag); }
// Every new above uses malloc, so every delete form uses free.
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }
