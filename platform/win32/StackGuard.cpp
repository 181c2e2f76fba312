// The stack protector's guard and the two calls that end the program when a
// check fails, in place of libssp's. libssp seeds its guard through
// CryptAcquireContextA and CryptGenRandom, which load a cryptographic provider
// (rsaenh.dll and its own imports) before main, tens of milliseconds of every
// start under Wine. rand_s draws from the same RtlGenRandom without one, as
// MinGW-w64's runtime does itself from version 11 on. libssp still gives the
// checked string functions (__memcpy_chk and the like); they call __chk_fail
// below. Linked ahead of both libssp and the runtime (see CMakeLists.txt),
// these definitions leave theirs unlinked, and so no symbol twice.
#define _CRT_RAND_S
#include <cstdint>
#include <cstdlib>

#include <windows.h>

extern "C" {
// Read by every protected function as it starts and again as it returns.
std::uintptr_t __stack_chk_guard;
}

namespace {

// Priority 101, the first a program may take, runs before every C++ static
// initializer (65535). It is called from the runtime's start-up, whose frames
// open at that moment hold no copy of the guard (MinGW-w64's runtime is built
// without the stack protector) or never return to a check (the entry point
// ends in exit). Unprotected itself: its own check would compare with the
// guard it changes.
[[gnu::constructor(101), gnu::no_stack_protector]] void seedStackGuard()
{
    // rand_s fails only where RtlGenRandom is missing (before Windows XP);
    // the guard would then be zero: predictable, yet still stopping a string
    // copy.
    unsigned high = 0;
    unsigned low = 0;
    rand_s(&high);
    rand_s(&low);
    // The lowest byte zero, as glibc's: a string copied past its buffer ends
    // there instead of writing the guard back, and one read past its buffer
    // stops short of showing it.
    __stack_chk_guard = (std::uintptr_t{high} << 32 | low) & ~std::uintptr_t{0xff};
}

// Says why on the standard error, where there is one, and ends the process at
// once with STATUS_STACK_BUFFER_OVERRUN (__fastfail, Windows 8 and later):
// no exception handler or atexit function of the smashed process runs.
template<std::size_t N>
[[noreturn, gnu::no_stack_protector]] void failFast(const char (&message)[N], unsigned code)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), message, N - 1, &written, nullptr);
    asm volatile("int $0x29" : : "c"(code) : "memory");
    __builtin_unreachable();
}

} // namespace

extern "C" {

[[noreturn, gnu::no_stack_protector]] void __stack_chk_fail()
{
    failFast("*** stack smashing detected ***: terminated\n", FAST_FAIL_STACK_COOKIE_CHECK_FAILURE);
}

[[noreturn, gnu::no_stack_protector]] void __chk_fail()
{
    failFast("*** buffer overflow detected ***: terminated\n", FAST_FAIL_RANGE_CHECK_FAILURE);
}
}
