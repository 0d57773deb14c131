#include "calc/reach_diagram.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

// Not under the address sanitizer, which checks only the heap's arrays.
#if defined(__unix__) && !defined(__SANITIZE_ADDRESS__)
#define VELMARIN_MAPPED_ARRAYS 1
#include <sys/mman.h>
#endif

namespace {

// The bytes the build's own arrays hold on this thread, and the most they held.
struct BuildBytes {
  std::size_t now = 0;
  std::size_t most = 0;
  void Add(std::size_t bytes) {
    now += bytes;
    most = std::max(most, now);
  }
};
thread_local BuildBytes build_bytes;

// Large arrays straight from the system, so that they go back to it once let go of:
// the heap would keep the pages a wide level leaves behind for the next build.
constexpr std::size_t kMapped = std::size_t(1) << 22;
void* Take(std::size_t bytes) {
#ifdef VELMARIN_MAPPED_ARRAYS
  if (bytes >= kMapped) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
  }
#endif
  return ::operator new(bytes);
}
void Give(void* p, [[maybe_unused]] std::size_t bytes) {
#ifdef VELMARIN_MAPPED_ARRAYS
  if (bytes >= kMapped) {
    munmap(p, bytes);
    return;
  }
#endif
  ::operator delete(p);
}

template <class T>
struct Counted {
  using value_type = T;
  Counted() = default;
  template <class U>
  Counted(const Counted<U>&) {}  // NOLINT: converts as std::allocator does
  T* allocate(std::size_t n) {
    build_bytes.Add(n * sizeof(T));
    return static_cast<T*>(Take(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) {
    build_bytes.now -= n * sizeof(T);
    Give(p, n * sizeof(T));
  }
  template <class U>
  bool operator==(const Counted<U>&) const {
    return true;
  }
};
// An array of the build, counted in build_bytes.
template <class T>
using Array = std::vector<T, Counted<T>>;

constexpr int kFails = 0;
constexpr int kConnects = 1;
constexpr int kGoesOn = -1;

constexpr NodeSet Bit(int node) {
  return static_cast<NodeSet>(1u << node);
}

// Ten rows of ten bits, row n at bit 10n of half 0 for n < 6, at bit 10(n - 6) of half
// 1 for the rest: each operation works on all the rows of a half at once.
constexpr int kLowRows = 6;
constexpr std::uint64_t kRow = 0x3FF;

constexpr int HalfOf(int node) {
  return node < kLowRows ? 0 : 1;
}
constexpr int ShiftOf(int node) {
  return 10 * (node < kLowRows ? node : node - kLowRows);
}
// `value` in the row of every node of `set` in `half`.
constexpr std::uint64_t InRows(int half, unsigned set, std::uint64_t value) {
  std::uint64_t x = 0;
  for (int n = 0; n < kNodeCount; ++n)
    if (HalfOf(n) == half && ((set >> n) & 1)) x |= value << ShiftOf(n);
  return x;
}
constexpr unsigned kEvery = (1u << kNodeCount) - 1;
constexpr std::uint64_t kOnes[2] = {InRows(0, kEvery, 1), InRows(1, kEvery, 1)};
constexpr std::uint64_t kNines[2] = {InRows(0, kEvery, 0x1FF), InRows(1, kEvery, 0x1FF)};

struct Diagonal {
  std::uint64_t half[2] = {};
  constexpr Diagonal() {
    for (int n = 0; n < kNodeCount; ++n) half[HalfOf(n)] |= std::uint64_t(Bit(n)) << ShiftOf(n);
  }
};
constexpr Diagonal kDiagonal;  // row n holds node n

// Full rows for the nodes of a set, by the set's bits of each half.
struct FullRows {
  std::uint64_t low[1 << kLowRows] = {};
  std::uint64_t high[1 << (kNodeCount - kLowRows)] = {};
  constexpr FullRows() {
    for (unsigned s = 0; s < (1u << kLowRows); ++s) low[s] = InRows(0, s, kRow);
    for (unsigned s = 0; s < (1u << (kNodeCount - kLowRows)); ++s)
      high[s] = InRows(1, s << kLowRows, kRow);
  }
};
constexpr FullRows kFullRows;

// Every row of a half or-ed into one.
constexpr std::uint64_t Fold(std::uint64_t x) {
  return (x | x >> 10 | x >> 20 | x >> 30 | x >> 40 | x >> 50) & kRow;
}

// The nodes decided so far that still matter: row x (0 for a node that is down or done
// with) holds x and every such node x reaches over the elements decided up.
struct State {
  std::uint64_t half[2] = {0, 0};

  NodeSet Row(int node) const {
    return static_cast<NodeSet>((half[HalfOf(node)] >> ShiftOf(node)) & kRow);
  }
  void SetRow(int node, NodeSet row) {
    std::uint64_t& h = half[HalfOf(node)];
    h = (h & ~(kRow << ShiftOf(node))) | std::uint64_t(row) << ShiftOf(node);
  }
  // Every row that holds `from` gets the row of `to`.
  void AddStep(int from, int to) {
    const std::uint64_t row = Row(to);
    for (int k = 0; k < 2; ++k) half[k] |= ((half[k] >> from) & kOnes[k]) * row;
  }
  // The union of the rows of the nodes of `set`.
  NodeSet Union(NodeSet set) const {
    return static_cast<NodeSet>(Fold(half[0] & kFullRows.low[set & 0x3F]) |
                                Fold(half[1] & kFullRows.high[set >> kLowRows]));
  }
  // The nodes whose row is not empty.
  NodeSet Live() const {
    std::uint64_t live = 0;
    for (int k = 0; k < 2; ++k) {
      const std::uint64_t top = (((half[k] & kNines[k]) + kNines[k]) | half[k]) >> 9 & kOnes[k];
      live |= Fold(top * kRow & kDiagonal.half[k]);
    }
    return static_cast<NodeSet>(live);
  }
  // Each node x of `set` gets the row {x}; from the other rows `taken` is taken out.
  void Close(NodeSet set, NodeSet taken) {
    const std::uint64_t full[2] = {kFullRows.low[set & 0x3F], kFullRows.high[set >> kLowRows]};
    for (int k = 0; k < 2; ++k)
      half[k] = (full[k] & kDiagonal.half[k]) | (~full[k] & half[k] & ~(taken * kOnes[k]));
  }
  // Keeps in the rows but the start's only each row's own node and the nodes of `set`.
  void Keep(NodeSet set, int start) {
    for (int k = 0; k < 2; ++k) {
      const std::uint64_t start_row = HalfOf(start) == k ? kRow << ShiftOf(start) : 0;
      half[k] &= set * kOnes[k] | kDiagonal.half[k] | start_row;
    }
  }
  // Forgets the nodes of `set`: their rows, and them in every row.
  void Forget(NodeSet set) {
    half[0] &= ~(set * kOnes[0]) & ~kFullRows.low[set & 0x3F];
    half[1] &= ~(set * kOnes[1]) & ~kFullRows.high[set >> kLowRows];
  }
};

struct Key {
  std::uint64_t low;
  std::uint64_t high;
  bool operator==(const Key&) const = default;
};

Key KeyOf(const State& s) {
  return {s.half[0], s.half[1]};
}

State StateOf(const Key& key) {
  State s;
  s.half[0] = key.low;
  s.half[1] = key.high;
  return s;
}

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  return x;
}

std::size_t HashOf(const Key& k) {
  return Mix(k.low * 0x9E3779B97F4A7C15ull ^ k.high);
}

// A node before the reduction: its two children, an end or 2 + the index of a node of
// the next level.
struct RawNode {
  int lo;
  int hi;
  bool operator==(const RawNode&) const = default;
};

// A level before the reduction: each node's two children, child i (2n low, 2n + 1 high)
// at bit i * bits in as few bits as the largest child takes.
class Level {
 public:
  Level() = default;
  // `width` nodes, every child at most `most`.
  Level(std::size_t width, std::size_t most) : width_(width) {
    while (bits_ < 32 && (std::size_t(1) << bits_) <= most) ++bits_;
    mask_ = (std::uint64_t(1) << bits_) - 1;
    words_.assign((2 * width * bits_ + 63) / 64 + 1, 0);
  }
  std::size_t size() const { return width_; }
  int Child(std::size_t i) const {
    const std::size_t bit = i * bits_;
    const std::size_t w = bit >> 6;
    const unsigned at = bit & 63;
    std::uint64_t x = words_[w] >> at;
    if (at + bits_ > 64) x |= words_[w + 1] << (64 - at);
    return static_cast<int>(x & mask_);
  }
  // `child` at most the level's `most`.
  void SetChild(std::size_t i, int child) {
    const std::size_t bit = i * bits_;
    const std::size_t w = bit >> 6;
    const unsigned at = bit & 63;
    const auto v = static_cast<std::uint64_t>(child);
    words_[w] = (words_[w] & ~(mask_ << at)) | v << at;
    if (at + bits_ > 64) words_[w + 1] = (words_[w + 1] & ~(mask_ >> (64 - at))) | v >> (64 - at);
  }
  RawNode operator[](std::size_t n) const { return {Child(2 * n), Child(2 * n + 1)}; }
  void Set(std::size_t n, RawNode node) {
    SetChild(2 * n, node.lo);
    SetChild(2 * n + 1, node.hi);
  }
  void Release() {
    Array<std::uint64_t>().swap(words_);
    width_ = 0;
  }

 private:
  std::size_t width_ = 0;
  unsigned bits_ = 1;
  std::uint64_t mask_ = 1;
  Array<std::uint64_t> words_;
};

std::size_t HashOf(const RawNode& n) {
  return HashOf(Key{std::uint64_t(std::uint32_t(n.lo)) << 30 | std::uint32_t(n.hi), 0});
}

// The keys of a level in number order, in blocks, so that they grow without a copy and
// the keys already read can go a block at a time.
class KeyBlocks {
 public:
  std::size_t size() const { return size_; }
  const Key& operator[](std::size_t i) const { return blocks_[i >> kShift][i & kMask]; }
  void push_back(const Key& key) {
    if ((size_ & kMask) == 0) NewBlock();
    blocks_.back().push_back(key);
    ++size_;
  }
  // Lets go of the blocks wholly below key `end`.
  void Release(std::size_t end) {
    for (std::size_t b = 0; (b + 1) << kShift <= end && b < blocks_.size(); ++b)
      Array<Key>().swap(blocks_[b]);
  }
  void clear() {
    blocks_.clear();
    size_ = 0;
  }
  void swap(KeyBlocks& other) {
    blocks_.swap(other.blocks_);
    std::swap(size_, other.size_);
  }

 private:
  static constexpr int kShift = 16;
  static constexpr std::size_t kBlock = std::size_t(1) << kShift;
  static constexpr std::size_t kMask = kBlock - 1;
  [[gnu::noinline]] void NewBlock() {
    blocks_.emplace_back();
    if (size_) blocks_.back().reserve(kBlock);  // the first block grows as it fills
  }
  Array<Array<Key>> blocks_;
  std::size_t size_ = 0;
};

// Numbers the distinct keys of one level in the order met: open addressing over their
// numbers, the keys themselves the caller's in number order (keys[i] is number i). A slot
// holds 1 + the number in its low 26 bits and 6 bits of the key's hash above, so that a
// probe reads a key only when those agree. Cleared for each level, grown at half full.
class LevelIndex {
 public:
  void Reset(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < 2 * expected) capacity *= 2;
    Resize(capacity);
    count_ = 0;
  }
  void Prefetch(std::size_t hash) const { __builtin_prefetch(&slots_[hash & mask_]); }
  // Fetches ahead the key a probe of this hash reads first (its slot fetched before).
  template <class Keys>
  void PrefetchKey(std::size_t hash, const Keys& keys) const {
    const std::uint32_t s = slots_[hash & mask_];
    if ((s & ~kNumber) == Tag(hash) && s) __builtin_prefetch(&keys[(s & kNumber) - 1]);
  }
  // The number of the key of this hash, and whether it is new (then the caller adds it
  // to `keys` as that number).
  template <class Keys, class K>
  std::pair<int, bool> Find(const K& key, std::size_t hash, const Keys& keys) {
    if (2 * static_cast<std::size_t>(count_ + 1) > slots_.size()) Grow(keys);
    const std::uint32_t tag = Tag(hash);
    std::size_t slot = hash & mask_;
    for (; slots_[slot]; slot = (slot + 1) & mask_) {
      const std::uint32_t s = slots_[slot];
      if ((s & ~kNumber) == tag && keys[(s & kNumber) - 1] == key)
        return {static_cast<int>(s & kNumber) - 1, false};
    }
    if (count_ + 1 >= static_cast<int>(kNumber)) throw std::bad_alloc();
    slots_[slot] = tag | static_cast<std::uint32_t>(count_ + 1);
    return {count_++, true};
  }

 private:
  static constexpr std::uint32_t kNumber = (1u << 26) - 1;
  static std::uint32_t Tag(std::size_t hash) {
    return static_cast<std::uint32_t>(hash >> 58) << 26;
  }
  void Resize(std::size_t capacity) {
    mask_ = capacity - 1;
    slots_.assign(capacity, 0);
  }
  template <class Keys>
  void Grow(const Keys& keys) {
    Array<std::uint32_t>().swap(slots_);
    Resize(2 * (mask_ + 1));
    for (int i = 0; i < count_; ++i) {
      const std::size_t hash = HashOf(keys[static_cast<std::size_t>(i)]);
      std::size_t slot = hash & mask_;
      while (slots_[slot]) slot = (slot + 1) & mask_;
      slots_[slot] = Tag(hash) | static_cast<std::uint32_t>(i + 1);
    }
  }

  Array<std::uint32_t> slots_;  // 0: empty
  std::size_t mask_ = 0;
  int count_ = 0;
};

// One decision of the diagram: a node's element, or a link's.
struct Decision {
  int element;
  int node;  // the node decided, or -1 for a link
  int a;     // the link's ends
  int b;
};

// The decisions along a node order, and which nodes each later decision touches.
class Plan {
 public:
  // `end` >= 0 for a pair.
  Plan(const NetworkElements& net, int start, int end) : net_(net), start_(start), end_(end) {
    // Steps into the start, or out of the end of a pair, never help.
    for (int u = 0; u < kNodeCount; ++u) {
      for (int v = 0; v < kNodeCount; ++v) {
        step[u][v] = net.step[u][v];
        if (v == start || (end >= 0 && u == end)) step[u][v] = kNoStep;
      }
    }
    for (int u = 0; u < kNodeCount; ++u)
      for (int v = 0; v < kNodeCount; ++v)
        if (u != v && (step[u][v] == kSureStep || step[v][u] == kSureStep)) sure[v] |= Bit(u);
    Order();
    Decisions();
  }

  int step[kNodeCount][kNodeCount];
  NodeSet sure[kNodeCount] = {};  // the nodes with a step to or from node v that never fails
  std::vector<Decision> decisions;
  std::vector<NodeSet> in_after;       // nodes some later decision adds a step into
  std::vector<NodeSet> out_after;      // nodes some later decision adds a step out of
  std::vector<NodeSet> decided_after;  // nodes whose element is decided

 private:
  NodeSet Neighbours(int u) const {
    NodeSet n = 0;
    for (int v = 0; v < kNodeCount; ++v)
      if (step[u][v] != kNoStep || step[v][u] != kNoStep) n |= Bit(v);
    return n;
  }

  // The start, then each time the node that leaves the fewest decided nodes with
  // undecided neighbours.
  void Order() {
    NodeSet done = Bit(start_);
    order_.push_back(start_);
    const NodeSet all = net_.nodes;
    while ((done & all) != all) {
      int best = -1;
      int best_frontier = kNodeCount + 1;
      int best_ties = -1;
      int best_back = kNodeCount + 1;
      for (int v = 0; v < kNodeCount; ++v) {
        if (!(all & Bit(v)) || (done & Bit(v))) continue;
        const NodeSet next = done | Bit(v);
        int frontier = 0;
        for (int u = 0; u < kNodeCount; ++u)
          if ((next & Bit(u)) && (Neighbours(u) & all & ~next)) ++frontier;
        const int ties = __builtin_popcount(Neighbours(v) & done);
        // Then the fewest one-way steps into it from nodes still to come: a walk that
        // comes back to a decided node makes the decided nodes reach each other, and the
        // states multiply (a network of one-way steps all downward goes in that order).
        int back = 0;
        for (int w = 0; w < kNodeCount; ++w)
          if ((all & ~next & Bit(w)) && step[w][v] != kNoStep && step[v][w] == kNoStep) ++back;
        // On a tie the end of a pair comes later: once it is decided only the reach of
        // the start matters.
        const bool same = frontier == best_frontier && ties == best_ties;
        const bool tie = same && back == best_back;
        if (frontier < best_frontier || (frontier == best_frontier && ties > best_ties) ||
            (same && back < best_back) || (tie && best == end_)) {
          best = v;
          best_frontier = frontier;
          best_ties = ties;
          best_back = back;
        }
      }
      done |= Bit(best);
      order_.push_back(best);
    }
  }

  void Decisions() {
    std::vector<NodeSet> entered;  // nodes a decision adds a step into
    std::vector<NodeSet> left;     // nodes it adds a step out of
    NodeSet decided = 0;
    auto add = [&](int from, int to) {
      left.back() |= Bit(from);
      entered.back() |= Bit(to);
    };
    for (std::size_t i = 0; i < order_.size(); ++i) {
      const int v = order_[i];
      decided |= Bit(v);
      decisions.push_back({net_.node_element[v], v, -1, -1});
      entered.push_back(0);
      left.push_back(0);
      for (std::size_t j = 0; j < i; ++j) {
        const int u = order_[j];
        if (step[u][v] == kSureStep) add(u, v);
        if (step[v][u] == kSureStep) add(v, u);
      }
      decided_after.push_back(decided);
      // First the links from nodes with a step into v and no neighbour still to come:
      // those are let go of sooner.
      NodeSet later = 0;
      for (std::size_t j = i + 1; j < order_.size(); ++j) later |= Bit(order_[j]);
      std::vector<int> links(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(i));
      std::stable_partition(links.begin(), links.end(), [&](int u) {
        return !(Neighbours(u) & later) && step[u][v] != kNoStep;
      });
      for (int u : links) {
        const int e = net_.step[std::max(u, v)][std::min(u, v)];  // the link's element
        if (e < 0) continue;
        decisions.push_back({e, -1, u, v});
        entered.push_back(0);
        left.push_back(0);
        if (step[u][v] == e) add(u, v);
        if (step[v][u] == e) add(v, u);
        decided_after.push_back(decided);
      }
    }
    in_after.assign(decisions.size(), 0);
    out_after.assign(decisions.size(), 0);
    NodeSet in = 0;
    NodeSet out = 0;
    for (std::size_t p = decisions.size(); p-- > 0;) {
      in_after[p] = in;
      out_after[p] = out;
      in |= entered[p];
      out |= left[p];
    }
  }

  const NetworkElements& net_;
  int start_;
  int end_;
  std::vector<int> order_;
};

// The state after decision p, or kFails / kConnects when the rest cannot matter. A node
// reached from the start matters while a later step can leave it; one not reached while
// it can still be reached (a later step enters it or a node that reaches it) and is to
// be reached, or a later step enters or leaves it.
int Settle(State& s, const Plan& plan, std::size_t p, int start, NodeSet need) {
  const NodeSet reached = s.Row(start);
  if (!reached) return kFails;
  const NodeSet in = plan.in_after[p];
  const NodeSet out = plan.out_after[p];
  const NodeSet others = static_cast<NodeSet>(~Bit(start));
  // What a reached node reaches is reached, and an unreached node reaching a reached one
  // adds nothing: one form for the states that behave the same.
  s.Close(reached & others, reached);
  s.SetRow(start, reached);
  const NodeSet live = s.Live() & others;
  const NodeSet reachable = reached | s.Union(in);
  const NodeSet keep = (reached & out) | (~reached & reachable & (need | in | out));
  const NodeSet drop = live & static_cast<NodeSet>(~keep);
  if (drop & need & ~reached) return kFails;
  if (drop) s.Forget(drop);
  // A node that is not to be reached and that no later step leaves adds nothing to the
  // row of another node that reaches it: that row holds its row too.
  s.Keep(need | out, start);
  const NodeSet start_row = reached & static_cast<NodeSet>(~drop);
  const NodeSet pending = need & (live | Bit(start)) & static_cast<NodeSet>(~drop & ~start_row);
  const NodeSet future = need & static_cast<NodeSet>(~plan.decided_after[p]);
  if (!pending && !future) return kConnects;
  // Nothing more is reached once no later step leaves a reached node.
  if (!(start_row & out)) return kFails;
  return kGoesOn;
}

int Decide(State& s, const Plan& plan, std::size_t p, bool up, int start, NodeSet need) {
  const Decision& d = plan.decisions[p];
  if (d.node >= 0) {
    if (!up && (need & Bit(d.node))) return kFails;
    if (up) {
      s.SetRow(d.node, Bit(d.node));
      for (NodeSet sure = plan.sure[d.node]; sure; sure &= static_cast<NodeSet>(sure - 1)) {
        const int u = __builtin_ctz(sure);
        if (!s.Row(u)) continue;
        if (plan.step[u][d.node] == kSureStep) s.AddStep(u, d.node);
        if (plan.step[d.node][u] == kSureStep) s.AddStep(d.node, u);
      }
    }
  } else if (up && s.Row(d.a) && s.Row(d.b)) {
    if (plan.step[d.a][d.b] == d.element) s.AddStep(d.a, d.b);
    if (plan.step[d.b][d.a] == d.element) s.AddStep(d.b, d.a);
  }
  return Settle(s, plan, p, start, need);
}

}  // namespace

namespace {

// Level by level from the root: each state of the nodes decided so far once. A level
// settles its children a chunk at a time, then numbers them in order, the table's slot
// of a later child and then the key it points to fetched ahead; the parents' keys go a
// block at a time once read.
// False, and the levels incomplete, once they hold more than `most_states`.
bool Grow(const Plan& plan, int start, NodeSet need, const KeepGoing& keep_going,
          std::size_t most_states, std::vector<Level>& raw, std::vector<int>& level_element) {
  constexpr std::size_t kAhead = 8;
  constexpr std::size_t kChunk = 4096;  // children settled before they are numbered
  ProgressTicker ticker(keep_going, 4096);
  KeyBlocks level;
  level.push_back(KeyOf(State()));
  KeyBlocks next;
  Key keys[kChunk];            // each child's key, low then high of each node
  std::size_t hashes[kChunk];  // their hashes
  int settled[kChunk];         // kFails, kConnects or kGoesOn per child
  LevelIndex index;
  raw.reserve(plan.decisions.size());
  std::size_t states = 0;
  for (std::size_t p = 0; p < plan.decisions.size(); ++p) {
    level_element.push_back(plan.decisions[p].element);
    const std::size_t width = level.size();
    states += width;
    if (states > most_states) return false;
    Level nodes(width, 1 + 2 * width);  // the ends, or 2 + a number below 2 * width
    next.clear();
    index.Reset(width);
    for (std::size_t first = 0; first < 2 * width; first += kChunk) {
      const std::size_t count = std::min(kChunk, 2 * width - first);
      for (std::size_t c = 0; c < count; c += 2) {
        ticker.Tick();
        const State state = StateOf(level[(first + c) / 2]);
        for (std::size_t up = 0; up < 2; ++up) {
          State s = state;
          settled[c + up] = Decide(s, plan, p, up != 0, start, need);
          if (settled[c + up] == kGoesOn) {
            keys[c + up] = KeyOf(s);
            hashes[c + up] = HashOf(keys[c + up]);
          }
        }
      }
      level.Release((first + count) / 2);
      for (std::size_t c = 0; c < count; ++c) {
        if (c + 2 * kAhead < count && settled[c + 2 * kAhead] == kGoesOn)
          index.Prefetch(hashes[c + 2 * kAhead]);
        if (c + kAhead < count && settled[c + kAhead] == kGoesOn)
          index.PrefetchKey(hashes[c + kAhead], next);
        int child = settled[c];
        if (child == kGoesOn) {
          const auto [number, fresh] = index.Find(keys[c], hashes[c], next);
          if (fresh) next.push_back(keys[c]);
          child = 2 + number;
        }
        nodes.SetChild(first + c, child);
      }
    }
    raw.push_back(std::move(nodes));
    level.swap(next);
  }
  return true;
}

// Merges, from the last level up, the nodes of a level with the same two children,
// and a node whose two children are the same end by that end; each level before the
// reduction is let go once done.
void Reduce(std::vector<Level>& raw, ReachDiagram::Nodes& d) {
  constexpr std::size_t kAhead = 8;
  const int levels = static_cast<int>(raw.size());
  std::vector<Array<RawNode>> kept(levels);
  Array<int> below;  // the next level's images: an end, or 2 + index in the new level
  LevelIndex seen;
  for (int k = levels - 1; k >= 0; --k) {
    Level& level = raw[k];
    const std::size_t width = level.size();
    Array<int> image(width, -1);
    auto map = [&](int child) { return child < 2 ? child : below[child - 2]; };
    for (std::size_t n = 0; n < width; ++n) {
      const RawNode node = {map(level.Child(2 * n)), map(level.Child(2 * n + 1))};
      level.Set(n, node);
      if (node.lo == node.hi && node.lo < 2) image[n] = node.lo;
    }
    // Then each node numbered in order, the table's slot of a later one fetched ahead.
    seen.Reset(width);
    for (std::size_t n = 0; n < width; ++n) {
      if (n + kAhead < width && image[n + kAhead] < 0) seen.Prefetch(HashOf(level[n + kAhead]));
      if (image[n] >= 0) continue;
      const RawNode node = level[n];
      const auto [number, fresh] = seen.Find(node, HashOf(node), kept[k]);
      if (fresh) kept[k].push_back(node);
      image[n] = 2 + number;
    }
    level.Release();
    kept[k].shrink_to_fit();
    below.swap(image);
  }
  const int root_image = below.empty() ? 0 : below[0];
  std::vector<int> begin(levels + 1, 2);
  for (int k = 0; k < levels; ++k) begin[k + 1] = begin[k] + static_cast<int>(kept[k].size());
  d.low = {0, 1};
  d.high = {0, 1};
  d.low.reserve(static_cast<std::size_t>(begin[levels]));
  d.high.reserve(static_cast<std::size_t>(begin[levels]));
  build_bytes.Add(2 * d.low.capacity() * sizeof(int));  // held with the levels kept
  build_bytes.now -= 2 * d.low.capacity() * sizeof(int);
  for (int k = 0; k < levels; ++k) {
    const int offset = k + 1 < levels ? begin[k + 1] - 2 : 0;
    for (const RawNode& node : kept[k]) {
      d.low.push_back(node.lo < 2 ? node.lo : offset + node.lo);
      d.high.push_back(node.hi < 2 ? node.hi : offset + node.hi);
    }
    Array<RawNode>().swap(kept[k]);
  }
  d.level_begin = begin;
  d.root = root_image < 2 ? root_image : 2;
}

// The nodes the start reaches with every element up.
NodeSet Reachable(const NetworkElements& net, int start) {
  NodeSet reached = Bit(start);
  for (NodeSet todo = reached; todo;) {
    const int u = __builtin_ctz(todo);
    todo &= static_cast<NodeSet>(todo - 1);
    for (int v = 0; v < kNodeCount; ++v) {
      if (net.step[u][v] == kNoStep || (reached & Bit(v))) continue;
      reached |= Bit(v);
      todo |= Bit(v);
    }
  }
  return reached;
}

}  // namespace

bool ReachDiagram::BuildPair(const ConnMatrix& matrix, int start, int end,
                             const double (&rates)[kNodeCount], double link_intensity,
                             const KeepGoing& keep_going, std::size_t most_states) {
  PairElements(matrix, start, end, rates, link_intensity, network_);
  return Build(start, Bit(end), end, keep_going, most_states);
}

bool ReachDiagram::BuildTerminals(const ConnMatrix& matrix, int start, NodeSet terminals,
                                  const double (&rates)[kNodeCount], double link_intensity,
                                  const KeepGoing& keep_going, std::size_t most_states) {
  AllElements(matrix, rates, link_intensity, network_);
  return Build(start, terminals | Bit(start), -1, keep_going, most_states);
}

bool ReachDiagram::Build(int start, NodeSet need, int end, const KeepGoing& keep_going,
                         std::size_t most_states) {
  start_ = start;
  need_ = need;
  // The last diagram's arrays go before the new one is built.
  for (std::vector<int>* v : {&low_, &high_, &batch_low_, &batch_high_})
    std::vector<int>().swap(*v);
  for (std::vector<double>* v : {&forward_, &backward_, &batch_}) std::vector<double>().swap(*v);
  build_bytes = {};
  build_cost_ = {};
  low_.assign(2, 0);
  high_.assign(2, 0);
  high_[1] = low_[1] = 1;
  level_begin_.assign(1, 2);
  level_element_.clear();
  root_ = kFails;  // no path: the pair never connects
  built_ = false;
  // A node to reach that no walk reaches: it never connects (the states would only
  // multiply until the last level says so).
  if (network_.nodes && (Reachable(network_, start) & need) == need) {
    const Plan plan(network_, start, end);
    std::vector<Level> raw;
    Nodes d;
    const bool grown = Grow(plan, start, need, keep_going, most_states, raw, d.level_element);
    build_cost_.states = 0;
    for (const Level& level : raw) build_cost_.states += level.size();
    build_cost_.bytes = build_bytes.most;
    if (!grown) return false;
    Reduce(raw, d);
    low_.swap(d.low);
    high_.swap(d.high);
    level_begin_.swap(d.level_begin);
    level_element_.swap(d.level_element);
    root_ = d.root;
  }
  forward_.assign(low_.size(), 0.0);
  backward_.assign(low_.size(), 0.0);
  // The batch keeps two levels, each level's rows after the two ends' rows, in the
  // first or the second half by the level's parity; each node's children as offsets.
  widest_ = 0;
  for (std::size_t k = 0; k + 1 < level_begin_.size(); ++k)
    widest_ = std::max(widest_, level_begin_[k + 1] - level_begin_[k]);
  batch_.assign(static_cast<std::size_t>(2 + 2 * widest_) * kBatch, 0.0);
  batch_low_.assign(low_.size(), 0);
  batch_high_.assign(low_.size(), 0);
  const int levels = static_cast<int>(level_element_.size());
  auto offset = [&](int k, int child) {
    return child < 2 ? child * kBatch : BatchRow(k + 1) + (child - level_begin_[k + 1]) * kBatch;
  };
  for (int k = 0; k < levels; ++k) {
    for (int n = level_begin_[k]; n < level_begin_[k + 1]; ++n) {
      batch_low_[n] = offset(k, low_[n]);
      batch_high_[n] = offset(k, high_[n]);
    }
  }
  std::size_t own = 0;
  for (const std::vector<int>* v : {&low_, &high_, &batch_low_, &batch_high_})
    own += v->capacity() * sizeof(int);
  for (const std::vector<double>* v : {&forward_, &backward_, &batch_})
    own += v->capacity() * sizeof(double);
  build_cost_.bytes = std::max(build_bytes.most, own);
  return built_ = true;
}

// One pass from the ends up: the weight of "fails" and "connects" given.
double ReachDiagram::Weigh(const double* up, const double* down, double fails, double connects,
                           double* b) const {
  b[0] = fails;
  b[1] = connects;
  for (int k = static_cast<int>(level_element_.size()) - 1; k >= 0; --k) {
    const double u = up[level_element_[k]];
    const double d = down[level_element_[k]];
    for (int n = level_begin_[k]; n < level_begin_[k + 1]; ++n)
      b[n] = u * b[high_[n]] + d * b[low_[n]];
  }
  return b[root_];
}

double ReachDiagram::Probability(const double* up, const double* down) const {
  return Weigh(up, down, 0, 1, backward_.data());
}

double ReachDiagram::Failure(const double* up, const double* down) const {
  return Weigh(up, down, 1, 0, backward_.data());
}

double ReachDiagram::Conditioned(const double* up, const double* down, double* if_up,
                                 double* if_down) const {
  return Condition(up, down, 1, if_up, if_down, forward_.data(), backward_.data());
}

void ReachDiagram::ReserveBuffers(Buffers& buffers) const {
  buffers.forward.reserve(forward_.size());
  buffers.backward.reserve(backward_.size());
  buffers.batch.reserve(batch_.size());
}

double ReachDiagram::Conditioned(const double* up, const double* down, double* if_up,
                                 double* if_down, Buffers& buffers) const {
  buffers.forward.resize(forward_.size());
  buffers.backward.resize(backward_.size());
  return Condition(up, down, 1, if_up, if_down, buffers.forward.data(), buffers.backward.data());
}

double ReachDiagram::ConditionedFailure(const double* up, const double* down, double* if_up,
                                        double* if_down) const {
  return Condition(up, down, 0, if_up, if_down, forward_.data(), backward_.data());
}

// `outcome` is the terminal whose probability is conditioned: 1 connects, 0 fails;
// if_down null: only if_up, without the low children's weights.
double ReachDiagram::Condition(const double* up, const double* down, int outcome, double* if_up,
                               double* if_down, double* f, double* b) const {
  const double r = Weigh(up, down, outcome == 0 ? 1 : 0, outcome, b);
  for (int e = 0; e < element_count(); ++e) {
    if_up[e] = r;
    if (if_down) if_down[e] = r;
  }
  if (root_ < 2) return r;
  std::fill_n(f, forward_.size(), 0.0);
  f[root_] = 1;
  if (if_down)
    Forward<true>(up, down, outcome, if_up, if_down, f, b);
  else
    Forward<false>(up, down, outcome, if_up, nullptr, f, b);
  return r;
}

template <bool kDown>
void ReachDiagram::Forward(const double* up, const double* down, int outcome, double* if_up,
                           double* if_down, double* f, const double* b) const {
  const int levels = static_cast<int>(level_element_.size());
  for (int k = 0; k < levels; ++k) {
    const int e = level_element_[k];
    const double u = up[e];
    const double d = down[e];
    double with_up = f[outcome];  // reached the outcome above this level
    double with_down = f[outcome];
    for (int n = level_begin_[k]; n < level_begin_[k + 1]; ++n) {
      with_up += f[n] * b[high_[n]];
      if (kDown) with_down += f[n] * b[low_[n]];
      f[high_[n]] += u * f[n];
      f[low_[n]] += d * f[n];
    }
    if_up[e] = with_up;
    if (kDown) if_down[e] = with_down;
  }
}

namespace {

// to = u · hi + d · lo, lane by lane; `to` overlaps none of the others.
inline void WeighLanes(const double* __restrict u, const double* __restrict d,
                       const double* __restrict hi, const double* __restrict lo,
                       double* __restrict to) {
  for (int j = 0; j < ReachDiagram::kBatch; ++j) to[j] = u[j] * hi[j] + d[j] * lo[j];
}

// A level's rows from the next level's: `count` nodes, their children's rows at the
// offsets `high` and `low` into `v`. With AVX2 where the processor has it: the same
// products and sums, each rounded alone, so the same bits.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
__attribute__((target_clones("avx2", "default")))
#endif
void WeighLevel(const double* u, const double* d, const double* v, const int* high,
                const int* low, int count, double* to) {
  for (int n = 0; n < count; ++n, to += ReachDiagram::kBatch)
    WeighLanes(u, d, v + high[n], v + low[n], to);
}

}  // namespace

// kFree: a node whose child is "connects" leaves the elements of the levels below free,
// each weighing up + down.
template <bool kFree>
void ReachDiagram::Batch(const double (*up)[kBatch], const double (*down)[kBatch], double* out,
                         double* v) const {
  double free[kBatch];
  for (int j = 0; j < kBatch; ++j) {
    v[j] = 0;
    v[kBatch + j] = free[j] = 1;
  }
  for (int k = static_cast<int>(level_element_.size()) - 1; k >= 0; --k) {
    const double* u = up[level_element_[k]];
    const double* d = down[level_element_[k]];
    const int first = level_begin_[k];
    WeighLevel(u, d, v, batch_high_.data() + first, batch_low_.data() + first,
               level_begin_[k + 1] - first, v + BatchRow(k));
    if (kFree)
      for (int j = 0; j < kBatch; ++j) v[kBatch + j] = free[j] *= u[j] + d[j];
  }
  const double* root = v + (root_ < 2 ? root_ * kBatch : BatchRow(0));
  for (int j = 0; j < kBatch; ++j) out[j] = root[j];
}

void ReachDiagram::ProbabilityBatch(const double (*up)[kBatch], const double (*down)[kBatch],
                                    double* out) const {
  Batch<false>(up, down, out, batch_.data());
}

void ReachDiagram::ProbabilityBatch(const double (*up)[kBatch], const double (*down)[kBatch],
                                    double* out, Buffers& buffers) const {
  buffers.batch.resize(batch_.size());
  Batch<false>(up, down, out, buffers.batch.data());
}

void ReachDiagram::WeightBatch(const double (*up)[kBatch], const double (*down)[kBatch],
                               double* out) const {
  Batch<true>(up, down, out, batch_.data());
}

void ReachDiagram::WeightBatch(const double (*up)[kBatch], const double (*down)[kBatch],
                               double* out, Buffers& buffers) const {
  buffers.batch.resize(batch_.size());
  Batch<true>(up, down, out, buffers.batch.data());
}
