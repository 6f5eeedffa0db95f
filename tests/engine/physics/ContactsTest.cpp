// Contact and trigger callbacks: begin/stay/end order, stay per collider per step, who hears them.
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::ContactSpy;
using physics_test::PhysicsFixture;

namespace {

// Places boxes, spheres and capsules in a small physics world, steps it a fixed number of times
// and compares the callbacks that ContactSpy components recorded. The fixture's Steps runs one
// fixed step per frame, so call counts can be stated exactly. Solid pairs report to both sides,
// trigger pairs are followed through begin, stay and end, and later tests cover what silences a
// pair: no body, ignored layers, or a disabled receiver or collider. Spies are normally attached
// before stepping, because a spy holds just what it heard since it was added or last cleared.
class ContactsTest : public ::testing::Test, public PhysicsFixture {};

TEST_F(ContactsTest, ContactBeginsThenStaysThenEndsOnBothSides) {
  Node* floor = Floor();
  // The box is 1 high and centred at 0.6, so it starts 0.1 above the floor's top at y = 0 and has
  // to fall before the contact begins.
  Node* box = Box("Box", {0, 0.6f, 0}, {1, 1, 1});
  Body(box, 1);
  auto* boxSpy = box->AddComponent<ContactSpy>();
  auto* floorSpy = floor->AddComponent<ContactSpy>();
  Steps(30);
  ASSERT_FALSE(boxSpy->calls.empty());
  EXPECT_EQ(boxSpy->calls.front(), "ContactBegin:Floor");
  EXPECT_EQ(boxSpy->Count("ContactBegin:Floor"), 1u);
  EXPECT_EQ(boxSpy->calls.back(), "ContactStay:Floor");
  EXPECT_EQ(floorSpy->calls.front(), "ContactBegin:Box");
  // Equal totals show that each step's report reached both nodes, not just the one with the body.
  EXPECT_EQ(floorSpy->calls.size(), boxSpy->calls.size());

  // The box is told the floor pushes it up; the floor is told the opposite.
  const Collision& onBox = boxSpy->collisions.back();
  ASSERT_FALSE(onBox.contacts.empty());
  EXPECT_GT(onBox.contacts[0].normal.y, 0.99f);
  EXPECT_LT(floorSpy->collisions.back().contacts[0].normal.y, -0.99f);
  EXPECT_EQ(onBox.thisCollider, box->GetComponent<Collider>());
  // The rigidbody in a Collision belongs to the other side. The floor has none, so the box sees
  // null, while the floor sees the box's body.
  EXPECT_EQ(onBox.rigidbody, nullptr);
  EXPECT_EQ(floorSpy->collisions.back().rigidbody, box->GetComponent<Rigidbody>());

  boxSpy->Clear();
  // The jump lifts the box well clear of the floor, so the next step has to end the pair.
  box->SetPosition({0, 5, 0});
  Steps(1);
  EXPECT_EQ(boxSpy->calls, (std::vector<std::string>{"ContactEnd:Floor"}));
  // An end report carries no contact points, so a handler must not read contacts[0] there as it
  // can during a stay.
  EXPECT_TRUE(boxSpy->collisions.back().contacts.empty());
  Steps(1);
  // The end is sent once; a further step apart adds nothing.
  EXPECT_EQ(boxSpy->calls.size(), 1u);
}

TEST_F(ContactsTest, TriggerStayArrivesPerColliderPerStep) {
  Node* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* zoneSpy = zone->AddComponent<ContactSpy>();

  // One kinematic unit with two colliders of its own on child nodes.
  Node* unit = World().CreateNode("Unit");
  // The zone reaches from -2 to 2 on each axis, so at x = 10 the unit is outside it. Both child
  // colliders are placed at the same spot, so moving the unit later carries them in and out
  // together.
  unit->SetPosition({10, 0, 0});
  Body(unit, 1, true);
  auto* unitSpy = unit->AddComponent<ContactSpy>();
  Node* hitBox = Sphere("HitBox", {10, 0, 0}, 0.3f);
  hitBox->SetParent(unit);
  Node* capsule = Capsule("BodyCapsule", {10, 0, 0}, 0.5f, 2);
  capsule->SetParent(unit);

  Steps(1);
  EXPECT_TRUE(zoneSpy->calls.empty());

  unit->SetPosition({0, 0, 0});
  Steps(1);
  EXPECT_EQ(zoneSpy->Count("TriggerBegin:HitBox"), 1u);
  EXPECT_EQ(zoneSpy->Count("TriggerBegin:BodyCapsule"), 1u);
  // The step that reports the begin does not also report a stay; stays start with the next step.
  EXPECT_EQ(zoneSpy->Count("TriggerStay:HitBox"), 0u);
  // The body's node hears its colliders' triggers too, once per collider.
  EXPECT_EQ(unitSpy->Count("TriggerBegin:Zone"), 2u);

  zoneSpy->Clear();
  Steps(3);
  EXPECT_EQ(zoneSpy->Count("TriggerStay:HitBox"), 3u);
  EXPECT_EQ(zoneSpy->Count("TriggerStay:BodyCapsule"), 3u);
  // Three steps times two colliders gives six calls, so nothing besides the stays was recorded.
  EXPECT_EQ(zoneSpy->calls.size(), 6u);

  zoneSpy->Clear();
  unit->SetPosition({10, 0, 0});
  Steps(1);
  EXPECT_EQ(zoneSpy->Count("TriggerEnd:HitBox"), 1u);
  EXPECT_EQ(zoneSpy->Count("TriggerEnd:BodyCapsule"), 1u);
  EXPECT_EQ(zoneSpy->calls.size(), 2u);
}

TEST_F(ContactsTest, PairsWithoutABodyReportNothing) {
  Node* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* zoneSpy = zone->AddComponent<ContactSpy>();
  // Wall, Other and the zone all overlap near the origin, so the silence comes from the lack of a
  // Rigidbody and not from distance.
  auto* wallSpy = Box("Wall", {0, 0, 0}, {1, 1, 1})->AddComponent<ContactSpy>();
  auto* otherSpy = Box("Other", {0, 0.2f, 0}, {1, 1, 1})->AddComponent<ContactSpy>();
  Steps(5);
  EXPECT_TRUE(zoneSpy->calls.empty());
  EXPECT_TRUE(wallSpy->calls.empty());
  EXPECT_TRUE(otherSpy->calls.empty());
}

TEST_F(ContactsTest, LayerMatrixDecidesWhetherATriggerHears) {
  struct Case {
    const char* name;
    const char* bodyLayer;
    size_t begins;
  };
  // The shipped table lets PlayerTrigger hear the Player layer only.
  const Case cases[] = {{"colliding layers", "Player", 1}, {"ignored pair", "Ground", 0}, {"a crate's layer", "Default", 0},
                        {"a bot's layer", "Bot", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a world of its own, so a Thing from an earlier row cannot add to the count.
    // Everything in the loop must therefore go through f and not through the test's own fixture.
    PhysicsFixture f;
    Node* zone = f.Box("Zone", {0, 0, 0}, {4, 4, 4}, LayerMask::NameToLayer("PlayerTrigger"));
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    auto* spy = zone->AddComponent<ContactSpy>();
    // A kinematic body is not pulled down by gravity, so the sphere stays inside the zone for both
    // steps.
    f.Body(f.Sphere("Thing", {0, 0, 0}, 0.5f, LayerMask::NameToLayer(c.bodyLayer)), 1, true);
    f.Steps(2);
    EXPECT_EQ(spy->Count("TriggerBegin:Thing"), c.begins);
  }
}

TEST_F(ContactsTest, ColliderLayerOverridesItsNode) {
  Node* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, LayerMask::NameToLayer("PlayerTrigger"));
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* spy = zone->AddComponent<ContactSpy>();
  Node* thing = Sphere("Thing", {0, 0, 0}, 0.5f, LayerMask::NameToLayer("Player"));
  // The node's Player layer alone would be heard by PlayerTrigger. The collider's Ground layer is
  // ignored by it, so hearing nothing shows that the collider's layer is the one used.
  thing->GetComponent<SphereCollider>()->layer = LayerMask::NameToLayer("Ground");
  Body(thing, 1, true);
  Steps(2);
  EXPECT_TRUE(spy->calls.empty());
}

TEST_F(ContactsTest, DisabledReceiversAndCollidersGetNoCalls) {
  Node* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* spy = zone->AddComponent<ContactSpy>();
  auto* mutedSpy = zone->AddComponent<ContactSpy>();
  // Both spies sit on the same node, so the enabled flag is the only difference between them.
  mutedSpy->SetEnabled(false);
  Node* thing = Sphere("Thing", {0, 0, 0}, 0.5f);
  Body(thing, 1, true);
  Steps(2);
  EXPECT_EQ(spy->calls, (std::vector<std::string>{"TriggerBegin:Thing", "TriggerStay:Thing"}));
  EXPECT_TRUE(mutedSpy->calls.empty());

  // A collider leaving the simulation ends its pairs without a call.
  spy->Clear();
  thing->GetComponent<SphereCollider>()->SetEnabled(false);
  Steps(2);
  EXPECT_TRUE(spy->calls.empty());
  thing->GetComponent<SphereCollider>()->SetEnabled(true);
  Steps(1);
  // Enabling the collider again makes a new pair, which opens with a begin and not a stay. As the
  // earlier pair closed silently, begins and ends need not balance for a listener.
  EXPECT_EQ(spy->calls, (std::vector<std::string>{"TriggerBegin:Thing"}));
}

// Destroys whatever enters, from inside the callback.
struct Shredder : Component {
  int shredded = 0;
  void OnTriggerBegin(Collider& other) override {
    ++shredded;
    // The node is destroyed while callbacks are still being delivered, so `other` must not be
    // touched after this call.
    GetWorld().DestroyImmediate(&other.GetNode());
  }
};

TEST_F(ContactsTest, DestroyingTheOtherSideInsideACallbackIsSafe) {
  Node* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* shredder = zone->AddComponent<Shredder>();
  auto* spy = zone->AddComponent<ContactSpy>();
  // Centres at x = 0, 0.5 and 1 all lie inside the zone, so the three spheres enter on the same
  // step and each is destroyed while that step's other begins are being handled. With radius 0.4
  // the neighbours overlap one another too.
  for (int i = 0; i < 3; ++i) Body(Sphere("Thing" + std::to_string(i), {float(i) * 0.5f, 0, 0}, 0.4f), 1, true);
  Steps(3);
  EXPECT_EQ(shredder->shredded, 3);
  // The spy after the shredder on the same node never sees a destroyed collider.
  EXPECT_TRUE(spy->calls.empty());
  EXPECT_EQ(World().FindNode("Thing0"), nullptr);
}

TEST_F(ContactsTest, DynamicBodyEnteringAStaticTriggerIsReported) {
  Floor();
  Node* zone = Box("Zone", {0, 0.5f, 0}, {2, 1, 2});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* spy = zone->AddComponent<ContactSpy>();
  // The zone spans y = 0 to 1 and the crate's underside starts at 2.75, so it falls in from above.
  // A trigger does not hold it up: it comes to rest on the floor, still inside the zone, which is
  // why no end arrives.
  Body(Box("Crate", {0, 3, 0}, {0.5f, 0.5f, 0.5f}), 1);
  Steps(100);
  EXPECT_EQ(spy->Count("TriggerBegin:Crate"), 1u);
  EXPECT_EQ(spy->Count("TriggerEnd:Crate"), 0u);
  EXPECT_GT(spy->Count("TriggerStay:Crate"), 50u);
}

}  // namespace

namespace {

TEST_F(ContactsTest, PairsNobodyHearsAreStillTrackedSoALateListenerGetsStay) {
  Node* floor = Floor();
  Node* box = Box("Box", {0, 0.6f, 0}, {1, 1, 1});
  Body(box, 1);
  Steps(30);
  // The box has been stepped 30 times by now and is already touching the floor. A pair tracked
  // only while somebody listened would greet this spy with a begin.
  auto* late = floor->AddComponent<ContactSpy>();
  Steps(2);
  ASSERT_FALSE(late->calls.empty());
  EXPECT_EQ(late->Count("ContactBegin:Box"), 0u);
  EXPECT_EQ(late->calls.back(), "ContactStay:Box");
  EXPECT_EQ(late->collisions.back().rigidbody, box->GetComponent<Rigidbody>());
}

}  // namespace
