// Checks of how callers use the engine, in debug builds (NDEBUG not
// defined): a failed check logs which rule was broken and how to mend it,
// then stops the program. Release builds check nothing and go on as their
// code says (a null child is ignored, and so on).
#pragma once

namespace pe {

[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace pe

#ifdef NDEBUG
#define PE_ASSERT(condition, message) ((void)0)
#else
#define PE_ASSERT(condition, message) \
    ((condition) ? (void)0 : ::pe::assertFailed(#condition, message, __FILE__, __LINE__))
#endif
