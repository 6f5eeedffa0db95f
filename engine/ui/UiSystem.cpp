// Layout of all canvases, hit testing and pointer event routing with capture per pointer.
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/detail/UiLayout.h"

namespace engine {

// Lays out the canvases into one draw list, finds what each pointer hits in it, and turns queued
// samples into widget events. OnInput drives a frame: it lays out, runs each sample through
// Process with a new layout after it, then applies typing to the focused field. Process keeps a
// record per pointer id that remembers who took the press, so Up and Drag go to those nodes even
// after the pointer has left them. Nodes and the focused field are held by handles, since handlers
// may destroy them between events.
UiSystem::UiSystem(World& world) : world(world), parts(std::make_unique<UiPartsCache>()) {}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(World& world) { return world.GetSystem<UiSystem>(); }

void UiSystem::SetScreen(const UiScreen& value) { screen = value; }

void UiSystem::SetScreenSize(int width, int height) {
  screen.width = width;
  screen.height = height;
  screen.safeArea = {{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
}

const std::vector<UiDrawItem>& UiSystem::DrawList() {
  // A version mismatch means the raw graphic and canvas pointers in the list may be stale, so it
  // is rebuilt before anyone reads it.
  if (drawListVersion != world.StructureVersion()) Layout();
  return drawList;
}

void UiSystem::Layout() {
  drawList.clear();
  drawListVersion = world.StructureVersion();
  parts->Refresh(world);
  std::vector<Canvas*> canvases;
  for (Canvas* c : parts->Canvases()) {
    if (!c->IsActiveAndEnabled()) continue;
    // A canvas inside another is laid out as part of the outer one.
    Node* parent = c->GetNode().Parent();
    if (parent != nullptr && parent->GetComponentInParent<Canvas>() != nullptr) continue;
    canvases.push_back(c);
  }
  // The stable sort keeps canvases of equal order as they were listed: A, B, C with orders 1, 0, 1
  // become B, A, C.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  UiLayout layout(*parts, screen, drawList);
  for (Canvas* c : canvases) layout.LayoutCanvas(*c);
}

Node* UiSystem::HitTest(Vec2 point) {
  DrawList();
  // Walks backwards because what is drawn last lies on top; the first box that contains the point
  // wins.
  for (auto it = drawList.rbegin(); it != drawList.rend(); ++it) {
    if (!it->hittable) continue;
    const UiRect* r = it->graphic->Rect();
    if (r == nullptr || r->LaidOutCanvas() == nullptr) continue;
    // A rectangle scaled to nothing (a closed popup) covers no point, not even its pivot.
    const RectBox& box = r->CanvasRect();
    if (box.Width() <= 0 || box.Height() <= 0) continue;
    if (box.Contains(it->canvas->ToCanvas(point))) return &it->graphic->GetNode();
  }
  return nullptr;
}

// Climbs from the hit node to the nearest one with an enabled component that accepts this kind, so
// a press on a label inside a button reaches the button. Each kind is searched separately, so
// Down, Click and Drag may end up on different nodes.
Node* UiSystem::FindHandler(Node* from, PointerEventKind kind) {
  for (Node* n = from; n != nullptr; n = n->Parent()) {
    for (const auto& c : n->Components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (h != nullptr && c->IsActiveAndEnabled() && h->HandlesPointer(kind)) return n;
    }
  }
  return nullptr;
}

void UiSystem::Send(Node* node, PointerEventKind kind, const PointerRecord& p, int id, Vec2 delta) {
  if (node == nullptr) return;
  PointerEvent e;
  e.kind = kind;
  e.pointerId = id;
  e.position = p.position;
  e.delta = delta;
  e.pressPosition = p.pressPosition;
  e.hovered = p.hovered.Get();
  // Handlers may add, remove or destroy components; walk a snapshot of weak handles.
  std::vector<Handle<Component>> targets;
  for (const auto& c : node->Components()) targets.emplace_back(c.get());
  for (auto& t : targets) {
    Component* c = t.Get();
    if (c == nullptr || !c->IsActiveAndEnabled()) continue;
    auto* h = dynamic_cast<PointerHandler*>(c);
    if (h == nullptr || !h->HandlesPointer(kind)) continue;
    switch (kind) {
      case PointerEventKind::Down: h->OnPointerDown(e); break;
      case PointerEventKind::Up: h->OnPointerUp(e); break;
      case PointerEventKind::Click: h->OnPointerClick(e); break;
      case PointerEventKind::Enter: h->OnPointerEnter(e); break;
      case PointerEventKind::Exit: h->OnPointerExit(e); break;
      case PointerEventKind::Drag: h->OnDrag(e); break;
    }
  }
}

void UiSystem::UpdateHover(PointerRecord& p, int id, Node* now) {
  Node* before = p.hovered.Get();
  // Only the difference between the two ancestor chains gets events. Moving from C in A/B/C to D
  // in A/D exits C, then B, and enters D; A hears nothing, as the pointer never left it.
  if (before == now) return;
  std::vector<Node*> oldChain;
  for (Node* n = before; n != nullptr; n = n->Parent()) oldChain.push_back(n);
  std::vector<Node*> newChain;
  for (Node* n = now; n != nullptr; n = n->Parent()) newChain.push_back(n);
  p.hovered = now;
  // Exit what the pointer left (innermost first), then enter what it reached (outermost first).
  std::vector<Handle<Node>> exits;
  for (Node* n : oldChain) {
    if (std::find(newChain.begin(), newChain.end(), n) == newChain.end()) exits.emplace_back(n);
  }
  std::vector<Handle<Node>> enters;
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
    if (std::find(oldChain.begin(), oldChain.end(), *it) == oldChain.end()) enters.emplace_back(*it);
  }
  for (auto& n : exits) Send(n.Get(), PointerEventKind::Exit, p, id, {});
  for (auto& n : enters) Send(n.Get(), PointerEventKind::Enter, p, id, {});
}

void UiSystem::Process(const PointerSample& s) {
  PointerRecord& p = pointers[s.id];
  // Must be read before the position is overwritten. For a new pointer it is measured from (0,0),
  // which does no harm because only a pressed pointer uses it.
  Vec2 delta = s.position - p.position;
  bool moved = delta != Vec2(0);
  p.position = s.position;
  switch (s.phase) {
    case PointerPhase::Hover:
    case PointerPhase::Began: {
      if (p.pressed && s.phase == PointerPhase::Began) {
        // A press we never saw end: finish it quietly before the new one.
        Send(p.press.Get(), PointerEventKind::Up, p, s.id, {});
        p.pressed = false;
      }
      Node* hit = HitTest(s.position);
      UpdateHover(p, s.id, hit);
      if (s.phase == PointerPhase::Hover) break;
      p.pressed = true;
      p.pressPosition = s.position;
      Node* down = FindHandler(hit, PointerEventKind::Down);
      p.click = FindHandler(hit, PointerEventKind::Click);
      p.drag = FindHandler(hit, PointerEventKind::Drag);
      // Up goes to the node that took Down or, without one, to the click node.
      p.press = down != nullptr ? down : p.click.Get();
      TextInput* input = nullptr;
      // Takes the nearest text field at or above the hit node; a press outside any field leaves
      // this null and so clears the focus.
      for (Node* n = hit; n != nullptr && input == nullptr; n = n->Parent()) input = n->GetComponent<TextInput>();
      if (input != focused.Get()) Focus(input);
      Send(down, PointerEventKind::Down, p, s.id, {});
      break;
    }
    case PointerPhase::Moved:
    case PointerPhase::Stationary: {
      if (!p.pressed) break;
      UpdateHover(p, s.id, HitTest(s.position));
      if (moved) Send(p.drag.Get(), PointerEventKind::Drag, p, s.id, delta);
      break;
    }
    case PointerPhase::Ended:
    case PointerPhase::Canceled: {
      if (p.pressed) {
        // The last stretch of movement may arrive only with the lift: last seen at (10,0) and
        // ended at (14,0) still sends a drag of (4,0) before Up.
        if (moved) {
          UpdateHover(p, s.id, HitTest(s.position));
          Send(p.drag.Get(), PointerEventKind::Drag, p, s.id, delta);
        }
        Node* hit = HitTest(s.position);
        Send(p.press.Get(), PointerEventKind::Up, p, s.id, {});
        Node* clickNow = FindHandler(hit, PointerEventKind::Click);
        // A click needs the release to find the same click node as the press, so sliding off a
        // button before lifting cancels it. A Canceled sample sends Up but no Click.
        if (s.phase == PointerPhase::Ended && clickNow != nullptr && clickNow == p.click.Get()) {
          Send(clickNow, PointerEventKind::Click, p, s.id, {});
        }
      }
      // A lifted finger leaves whatever it was over.
      UpdateHover(p, s.id, nullptr);
      // Erasing destroys the record p refers to, so it has to come after the last use of p.
      pointers.erase(s.id);
      break;
    }
  }
}

void UiSystem::OnInput(World&) {
  Layout();
  // The queue is moved out first, so samples fed by a handler wait for the next input phase
  // instead of changing the vector being walked.
  std::vector<PointerSample> samples = std::move(pending);
  pending.clear();
  for (const PointerSample& s : samples) {
    Process(s);
    // A handler may have moved or hidden things; the next sample sees the new layout.
    Layout();
  }
  // Read after the pointers, so a field focused by this frame's press also gets this frame's
  // typing. Text goes in before keys: "ab" with a Backspace leaves "a". Without a focused field
  // both are dropped below.
  if (TextInput* input = focused.Get(); input != nullptr && input->IsActiveAndEnabled()) {
    if (!pendingText.empty()) input->TypeText(pendingText);
    for (UiKey k : pendingKeys) {
      if (k == UiKey::Backspace) input->Backspace();
      if (k == UiKey::Enter) input->Submit();
      if (k == UiKey::Escape) Focus(nullptr);
    }
  }
  pendingText.clear();
  pendingKeys.clear();
}

Node* UiSystem::HoveredBy(int pointerId) const {
  auto it = pointers.find(pointerId);
  return it == pointers.end() ? nullptr : it->second.hovered.Get();
}

bool UiSystem::IsPressed(int pointerId) const {
  auto it = pointers.find(pointerId);
  return it != pointers.end() && it->second.pressed;
}

TextInput* UiSystem::FocusedInput() const { return focused.Get(); }

void UiSystem::Focus(TextInput* input) {
  TextInput* old = focused.Get();
  if (old == input) return;
  // Stored before the callbacks, so code they run already sees the new focus.
  focused = input;
  if (old != nullptr) old->SetFocused(false);
  if (input != nullptr) input->SetFocused(true);
}

}  // namespace engine
