// A row of a connection matrix as a bit mask: bit v is set when entry v is 1.
#pragma once

#include "model/network.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Each comparison leaves all ones in a matching entry. The signed packs keep that as -1 down to
// one byte per entry, and movemask takes one bit from each. Ones at entries 0 and 8 give 0x101.
inline unsigned LinkMask(const int (&row)[kNodeCount]) {
#if defined(__SSE2__)
  static_assert(kNodeCount == 10, "the row is read as 4 + 4 + 2 entries");
  const __m128i one = _mm_set1_epi32(1);
  const auto* entries = reinterpret_cast<const __m128i*>(row);
  const __m128i low = _mm_cmpeq_epi32(_mm_loadu_si128(entries), one);
  const __m128i middle = _mm_cmpeq_epi32(_mm_loadu_si128(entries + 1), one);
  // Loads only the last two entries, so nothing past the row is read; the zeroed rest never equals
  // 1.
  const __m128i high = _mm_cmpeq_epi32(_mm_loadl_epi64(entries + 2), one);
  const __m128i words = _mm_packs_epi32(low, middle);
  const __m128i high_words = _mm_packs_epi32(high, _mm_setzero_si128());
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(words, high_words)));
#else
  unsigned mask = 0;
  for (int v = 0; v < kNodeCount; ++v) mask |= unsigned{row[v] == 1} << v;
  return mask;
#endif
}

inline void LinkMasks(const ConnMatrix& matrix, unsigned (&masks)[kNodeCount]) {
  for (int u = 0; u < kNodeCount; ++u) masks[u] = LinkMask(matrix[u]);
}
