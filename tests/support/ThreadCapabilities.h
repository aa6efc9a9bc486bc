#pragma once
// The calling thread's effective capabilities, for tests that must meet permission bits while they run
// as root. Linux keeps capabilities per thread: what one thread gives up from its effective set, the
// others keep, and the thread can take it back from its permitted set.

#include <linux/capability.h>

namespace kvtest {

// Bits (1u << CAP_...) of the capabilities that let root open a file past its permission bits.
constexpr unsigned WriteOverride = 1u << CAP_DAC_OVERRIDE;
constexpr unsigned PermissionOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Clears the bits from this thread's effective set and returns those of them that were set.
unsigned dropEffectiveCapabilities(unsigned bits);
// Sets the bits (those the thread is permitted) in its effective set again.
void restoreEffectiveCapabilities(unsigned bits);

} // namespace kvtest
