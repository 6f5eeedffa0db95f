// Ez on scene nodes: pooled clones, node lists, position and rotation helpers.
#include <gtest/gtest.h>

#include "framework/RegisterFrameworkComponents.h"
#include "framework/components/IdComponent.h"
#include "framework/util/Ez.h"
#include "tests/support/HeadlessWorld.h"

using Lumo::Ez;
using Lumo::IdComponent;

namespace {

// These tests run the Ez node helpers on small trees of nodes that carry an ID component, in a
// world that is never stepped, so each result must be visible as soon as the call returns. The
// clone helpers treat a list of handles as a pool: an inactive element counts as free, and when
// none is free a copy is made and appended to the list. The other tests cover list building,
// coordinate setters and limited-rate turning.
class EzNodesTest : public ::testing::Test {
 protected:
  void SetUp() override { Lumo::RegisterFrameworkComponents(); }
  // Returns the component, not the node, because the pool lists hold handles to components. The
  // active flag decides whether the pool sees the element as free.
  IdComponent* Make(const char* name, int id, bool active, engine::Node* parent) {
    engine::Node* n = world->CreateNode(name, parent);
    auto* c = n->AddComponent<IdComponent>();
    c->ID = id;
    n->SetActive(active);
    return c;
  }
  testing_support::HeadlessWorld world;
};

}  // namespace

TEST_F(EzNodesTest, GetCloneReusesAnInactiveElementOrGrowsByACopyOfT) {
  engine::Node* pool = world->CreateNode("pool");
  engine::Node* other = world->CreateNode("other");
  std::vector<engine::Handle<IdComponent>> list{Make("a", 1, true, pool), Make("b", 2, false, pool)};

  // Index 0 does not choose the element to reuse: a is active, so the free element b is returned.
  // The index matters only when a copy has to be made.
  IdComponent* reused = Ez::GetClone(list, 0, other);
  EXPECT_EQ(reused, list[1].Get());
  EXPECT_EQ(reused->GetNode().Parent(), other);
  EXPECT_FALSE(reused->GetNode().ActiveSelf());  // left for the caller to activate
  // With b activated no element is free, so the next call has to grow the list.
  reused->GetNode().SetActive(true);

  IdComponent* grown = Ez::GetClone(list, 1);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(grown, list[2].Get());
  EXPECT_NE(grown, list[1].Get());
  EXPECT_EQ(grown->ID, 2);                      // a copy of element t
  // b was moved under other by the first call, so pool can only have come from the first element,
  // not from the one copied.
  EXPECT_EQ(grown->GetNode().Parent(), pool);   // default parent: the first element's
  EXPECT_TRUE(grown->GetNode().ActiveSelf());

  std::vector<engine::Handle<IdComponent>> empty;
  // An empty list holds nothing to copy, so the answer is null.
  EXPECT_EQ(Ez::GetClone(empty, 0), nullptr);
}

TEST_F(EzNodesTest, GetCloneByIdPicksFreeElementsOfThatIdAndCopiesTheLastOne) {
  engine::Node* pool = world->CreateNode("pool");
  std::vector<engine::Handle<IdComponent>> list{Make("a", 5, true, pool), Make("b", 6, false, pool),
                                                Make("c", 5, true, pool)};
  // a and c share ID 5, so the name is what shows which of them was copied.
  list[2]->GetNode().SetName("last-five");
  EXPECT_EQ(Ez::GetCloneByID(list, 6), list[1].Get());

  // Both elements with ID 5 are active, so the last of them is copied. The copy comes back
  // inactive although its source is active, and it stays free until the caller activates it.
  IdComponent* copy = Ez::GetCloneByID(list, 5);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(copy->ID, 5);
  EXPECT_EQ(copy->GetNode().Name(), "last-five");
  EXPECT_FALSE(copy->GetNode().ActiveSelf());
  EXPECT_EQ(Ez::GetCloneByID(list, 5), copy);  // now free, so reused

  // An unknown ID has no element to copy; the result is null and the list does not grow.
  EXPECT_EQ(Ez::GetCloneByID(list, 404), nullptr);
  EXPECT_EQ(list.size(), 4u);
}

TEST_F(EzNodesTest, RefreshDeactivatesAndAddChildrenListsDepthFirst) {
  engine::Node* root = world->CreateNode("root");
  engine::Node* a = world->CreateNode("a", root);
  engine::Node* a1 = world->CreateNode("a1", a);
  engine::Node* b = world->CreateNode("b", root);
  // b is in the list beforehand, which shows that AddChildren appends after existing entries,
  // includes the root itself and does not add b a second time.
  std::vector<engine::Handle<engine::Node>> list{b};
  Ez::AddChildren(list, root);
  std::vector<std::string> names;
  for (const auto& h : list) names.push_back(h->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"b", "root", "a", "a1"}));

  Ez::Refresh(list);
  for (engine::Node* n : {root, a, a1, b}) EXPECT_FALSE(n->ActiveSelf());
}

TEST_F(EzNodesTest, PositionHelpersSetOneCoordinateOrDepthFromHeight) {
  engine::Node* parent = world->CreateNode("parent");
  // The parent is shifted by 10 on x so that world and local coordinates differ and a mix-up
  // between them would show.
  parent->SetPosition({10, 0, 0});
  engine::Node* n = world->CreateNode("n", parent);
  n->SetLocalPosition({1, 2, 3});
  // World x becomes 5 while y and z stay, so the local x is now 5 - 10 = -5, as the next check
  // sees.
  Ez::PosX(n, 5);
  EXPECT_EQ(n->Position(), engine::Vec3(5, 2, 3));
  Ez::LposY(n, 7);
  EXPECT_EQ(n->LocalPosition(), engine::Vec3(-5, 7, 3));
  // Two coordinates are given, so the local z of 3 is kept.
  Ez::Lpos(n, {1, 1});
  EXPECT_EQ(n->LocalPosition(), engine::Vec3(1, 1, 3));
  // The 2D setters also write the height into z as depth: {4, 6} becomes (4, 6, 6).
  Ez::Pos2D(n, {4, 6});
  EXPECT_EQ(n->Position(), engine::Vec3(4, 6, 6));
  Ez::Lpos2D(n, {2, -3});
  EXPECT_EQ(n->LocalPosition(), engine::Vec3(2, -3, -3));
}

TEST_F(EzNodesTest, RotateToTurnsByAtMostTheRateThenSnaps) {
  engine::Node* me = world->CreateNode("me");
  const engine::Vec3 east{10, 0, 0};  // yaw 90 from the z axis
  // The target is 90 and each call turns by at most 30, giving 30, 60 and 90. The fourth call must
  // stay at 90 and not overshoot.
  Ez::RotateToY(me, east, 0, 30);
  EXPECT_NEAR(me->EulerAngles().y, 30, 1e-3);
  Ez::RotateToY(me, east, 0, 30);
  Ez::RotateToY(me, east, 0, 30);
  EXPECT_NEAR(me->EulerAngles().y, 90, 1e-3);
  Ez::RotateToY(me, east, 0, 30);
  EXPECT_NEAR(me->EulerAngles().y, 90, 1e-3);
  // The target is 90 - 100 = -10, which reads as 350. The short way from 90 is 100 degrees, within
  // the rate of 500, so one call gets there.
  Ez::RotateToY(me, east, -100, 500);  // offset, and the short way round
  EXPECT_NEAR(me->EulerAngles().y, 350, 1e-3);

  engine::Node* flat = world->CreateNode("flat");
  // The target angle is 90, so a single call at a rate of 45 goes half-way.
  Ez::RotateToZ(flat, {0, 5, 0}, 0, 45);  // angle 90 from the x axis
  EXPECT_NEAR(flat->EulerAngles().z, 45, 1e-3);
}
