#pragma once

// Whether the kernels use their x86 vector paths (SSE2, and AVX2 where the processor has it).
// Elsewhere (phones, the browser) the portable paths run; a build with FP_PORTABLE_KERNELS runs
// them on x86 too, so that the same tests prove them byte for byte.
#if defined(__SSE2__) && !defined(FP_PORTABLE_KERNELS)
#define FP_PAINT_X86_VECTORS 1
#else
#define FP_PAINT_X86_VECTORS 0
#endif
