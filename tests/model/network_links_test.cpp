// Node pairs of the connection matrix: what a pair holds and the two-way toggle.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "model/network_links.h"

namespace {

// Each row writes the two mirrored entries of one pair, then says which kind they read as, whether
// the toggle acts and what both entries hold afterwards. In these rows only 0/0 and 1/1 toggle:
// 0/0 becomes 1/1, while 1/0 makes ToggleLink return false and stays 1/0.
struct PairCase {
  const char* name;
  int ab;  // entry [2][7]
  int ba;  // entry [7][2]
  LinkKind kind;
  bool toggles;
  int ab_after;
  int ba_after;
  friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
};

const PairCase kPairCases[] = {
    {"NoLinkBecomesTwoWay", 0, 0, LinkKind::kNone, true, 1, 1},
    {"TwoWayGoes", 1, 1, LinkKind::kTwoWay, true, 0, 0},
    {"OneWayForwardKept", 1, 0, LinkKind::kForward, false, 1, 0},
    {"OneWayBackwardKept", 0, 1, LinkKind::kBackward, false, 0, 1},
    {"TwoKept", 2, 0, LinkKind::kOther, false, 2, 0},
    {"MinusOneBesideOneKept", 1, -1, LinkKind::kOther, false, 1, -1},
    {"MinusOneKept", 0, -1, LinkKind::kOther, false, 0, -1},
};

class PairTest : public testing::TestWithParam<PairCase> {};

TEST_P(PairTest, KindAndToggle) {
  const PairCase& c = GetParam();
  ConnMatrix m = {};
  m[2][7] = c.ab;
  m[7][2] = c.ba;
  // This one lies outside the pair and must survive the toggle. It is the constant 1 in the
  // expected sum below, so the row 2/0 expects 1 + 2 + 0 = 3.
  m[3][3] = 1;
  EXPECT_EQ(KindOf(m, 2, 7), c.kind);
  EXPECT_EQ(ToggleLink(m, 7, 2), c.toggles);  // either order of the pair
  EXPECT_EQ(m[2][7], c.ab_after);
  EXPECT_EQ(m[7][2], c.ba_after);
  int others = 0;
  for (int r = 0; r < kNodeCount; ++r)
    for (int col = 0; col < kNodeCount; ++col) others += m[r][col];
  EXPECT_EQ(others, 1 + c.ab_after + c.ba_after) << "no other entry changes";
}

INSTANTIATE_TEST_SUITE_P(Pairs, PairTest, testing::ValuesIn(kPairCases),
                         [](const auto& info) { return info.param.name; });

TEST(PairsTest, SeenFromTheOtherEndTheDirectionTurns) {
  ConnMatrix m = {};
  m[4][1] = 1;
  EXPECT_EQ(KindOf(m, 4, 1), LinkKind::kForward);
  EXPECT_EQ(KindOf(m, 1, 4), LinkKind::kBackward);
}

TEST(PairsTest, EveryUnorderedPairOnceInRowOrder) {
  std::set<std::pair<int, int>> seen;
  // (-1, -1) sorts below every valid pair, so the first pair passes the order check without a
  // special case.
  NodePair previous{-1, -1};
  for (int i = 0; i < kPairCount; ++i) {
    const NodePair p = PairAt(i);
    ASSERT_LT(p.a, p.b) << i;
    ASSERT_GE(p.a, 0);
    ASSERT_LT(p.b, kNodeCount);
    EXPECT_TRUE(p.a > previous.a || (p.a == previous.a && p.b > previous.b)) << i;
    seen.insert({p.a, p.b});
    previous = p;
  }
  // Ten nodes give 10 * 9 / 2 = 45 unordered pairs. The set drops duplicates, so a repeated pair
  // would make it smaller.
  EXPECT_EQ(seen.size(), 45u);
  EXPECT_EQ(PairAt(0).b, 1);
  EXPECT_EQ(PairAt(kPairCount - 1).a, 8);
}

}  // namespace
