// The stack protector's guard as the Windows programs get it from the layer
// (platform/win32/StackGuard.cpp): seeded before any static initializer, and
// a smashed stack or an overrun checked copy ends the process there and then
// with STATUS_STACK_BUFFER_OVERRUN and a line on the standard error. Each
// overrun runs in a process of its own (a death test).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>

extern "C" std::uintptr_t __stack_chk_guard;

namespace {

// The guard as this file's static initializers see it.
const std::uintptr_t guardAtStaticInitialization = __stack_chk_guard;

// How far the overruns write, read at run time: the compiler can neither
// decide the checks nor warn about the writes.
volatile std::size_t overrunLength = 64;

// The array's address, seen by the compiler as pointing anywhere: it can
// neither drop the writes through it nor bound a loop by the array's size.
char *escape(char *array)
{
    asm volatile("" : "+r"(array) : : "memory");
    return array;
}

// Writes past a local array byte by byte, as a loop of the program's would,
// which no fortified function sees: only the guard above the array does.
[[gnu::noinline]] void overrunLocalArray()
{
    char array[16];
    char *bytes = escape(array);
    for (std::size_t i = 0; i < overrunLength; ++i)
        bytes[i] = 'x';
}

// memcpy into a local array of a size the compiler knows: fortified, it goes
// to __memcpy_chk, which checks the length before copying.
[[gnu::noinline]] void overrunCheckedCopy()
{
    char source[64] = {};
    char array[16];
    std::memcpy(array, source, overrunLength);
    escape(array);
}

// Any other crash (libssp's failure call, an overwritten return address)
// ends the process with its exception code too, instead of waiting in Wine's
// debugger, so that the check fails at once on that code.
LONG WINAPI endWithExceptionCode(EXCEPTION_POINTERS *crash)
{
    TerminateProcess(GetCurrentProcess(), crash->ExceptionRecord->ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH;
}

struct Overrun {
    const char *name;
    void (*run)();
    const char *message;
};

const Overrun overruns[] = {
        {"a loop past a local array", overrunLocalArray, "stack smashing detected"},
        {"memcpy past a local array", overrunCheckedCopy, "buffer overflow detected"},
};

TEST(StackGuardTest, IsSeededBeforeStaticInitializers)
{
    EXPECT_NE(__stack_chk_guard, 0u);
    EXPECT_EQ(__stack_chk_guard & 0xff, 0u) << "the lowest byte stops string copies";
    EXPECT_EQ(guardAtStaticInitialization, __stack_chk_guard);
}

TEST(StackGuardTest, OverrunEndsTheProcess)
{
    for (const auto &overrun : overruns) {
        SCOPED_TRACE(overrun.name);
        EXPECT_EXIT(
                {
                    SetUnhandledExceptionFilter(endWithExceptionCode);
                    overrun.run();
                },
                testing::ExitedWithCode(static_cast<int>(STATUS_STACK_BUFFER_OVERRUN)),
                overrun.message);
    }
}

} // namespace
