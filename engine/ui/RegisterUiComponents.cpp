// Scene names and fields of the interface components.
#include "engine/ui/RegisterUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LinkHandlerForText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLookAtCam.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Fills the global component registry with the interface components, tying each name string to a
// C++ type and each field string to a pointer to that type's member. The strings are what scenes
// use, so a C++ member can be renamed freely while its string stays, but changing a string breaks
// scenes that contain it. Runtime state and event members such as onClick are not listed, so those
// are set up from code. A new interface component needs its own entry here to be found by name.
void RegisterUiComponents() {
  auto& r = ComponentRegistry::Global();
  // Canvas stands for the whole set: once it is found, a repeated call returns without registering
  // anything twice. Registering Canvas elsewhere beforehand would therefore skip every entry
  // below.
  if (r.Find("Canvas") != nullptr) return;
  r.Register<Canvas>("Canvas")
      .Field("scaleMode", &Canvas::scaleMode)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("matchByAspect", &Canvas::matchByAspect)
      .Field("scaleFactor", &Canvas::scaleFactor)
      .Field("sortOrder", &Canvas::sortOrder);
  r.Register<UiRect>("UiRect")
      .Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("pivot", &UiRect::pivot)
      .Field("sizeDelta", &UiRect::sizeDelta)
      .Field("anchoredPosition", &UiRect::anchoredPosition);
  r.Register<SafeArea>("SafeArea");
  // Binds the members themselves, not the setters, so the 0..1 clamp of SetFillAmount is not part
  // of this binding.
  r.Register<Image>("Image")
      .Field("color", &Image::color)
      .Field("raycastTarget", &Image::raycastTarget)
      .Field("sprite", &Image::sprite)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount);
  // Inherited members are named again for the derived type. The sprite and fill members of Image
  // are left out here, while camera is both a field and marked required.
  r.Register<CameraImage>("CameraImage")
      .Field("color", &CameraImage::color)
      .Field("raycastTarget", &CameraImage::raycastTarget)
      .Field("camera", &CameraImage::camera)
      .Required("camera", &CameraImage::camera);
  r.Register<Text>("Text")
      .Field("text", &Text::text)
      .Field("color", &Text::color)
      .Field("raycastTarget", &Text::raycastTarget)
      .Field("fontSize", &Text::fontSize)
      .Field("alignX", &Text::alignX)
      .Field("alignY", &Text::alignY)
      .Field("wrap", &Text::wrap)
      .Field("richText", &Text::richText)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("fontPath", &Text::fontPath);
  r.Register<AlphaGroup>("AlphaGroup")
      .Field("alpha", &AlphaGroup::alpha)
      .Field("interactable", &AlphaGroup::interactable)
      .Field("blocksInput", &AlphaGroup::blocksInput);
  // Padding is one four-part value in the order left, right, top, bottom, so 10, 20, 5, 0 means 10
  // on the left and 20 on the right.
  r.Register<LayoutGroup>("LayoutGroup")
      .Field("direction", &LayoutGroup::direction)
      .Field("padding", &LayoutGroup::padding)
      .Field("spacing", &LayoutGroup::spacing)
      .Field("childAlignment", &LayoutGroup::childAlignment)
      .Field("controlChildWidth", &LayoutGroup::controlChildWidth)
      .Field("controlChildHeight", &LayoutGroup::controlChildHeight)
      .Field("expandCross", &LayoutGroup::expandCross)
      .Field("fitWidth", &LayoutGroup::fitWidth)
      .Field("fitHeight", &LayoutGroup::fitHeight);
  // Both sizes start at -1, so a scene that sets only preferredHeight still leaves the width to
  // the child's content.
  r.Register<LayoutElement>("LayoutElement")
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("ignoreLayout", &LayoutElement::ignoreLayout);
  // Both fields come from Selectable.
  r.Register<Button>("Button").Field("interactable", &Button::interactable).Field("tint", &Button::tint);
  r.Register<Slider>("Slider")
      .Field("interactable", &Slider::interactable)
      .Field("tint", &Slider::tint)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("leftToRight", &Slider::leftToRight)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect);
  r.Register<Toggle>("Toggle")
      .Field("interactable", &Toggle::interactable)
      .Field("tint", &Toggle::tint)
      .Field("isOn", &Toggle::isOn)
      .Field("graphic", &Toggle::graphic);
  r.Register<TextInput>("TextInput")
      .Field("interactable", &TextInput::interactable)
      .Field("tint", &TextInput::tint)
      .Field("value", &TextInput::value)
      .Field("characterLimit", &TextInput::characterLimit)
      .Field("textComponent", &TextInput::textComponent)
      .Field("placeholder", &TextInput::placeholder);
  r.Register<LinkHandlerForText>("LinkHandlerForText");
  // No fields: its public members are events, which get their listeners from code, and held
  // changes only with presses and lifts.
  r.Register<DragArea>("DragArea");
  r.Register<TextLookAtCam>("TextLookAtCam").Field("mainCamera", &TextLookAtCam::mainCamera);
}

}  // namespace engine
