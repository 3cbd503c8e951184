/*
 * Gives the registry the user-interface component types, each under a string name with its fields
 * and operations bound by member pointer. One call adds the whole set behind a single guard. The
 * strings are the names scenes use, separate from the C++ member names, so a member can be renamed
 * freely while changing a string breaks the scenes that use it.
 */
#include "platform/ui/register.h"

#include <typeindex>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/colour_cue.h"
#include "platform/ui/handed_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace hb {

void register_ui_types(Registry& registry) {
  using namespace ui;
  // Canvas stands for the whole set: once it is found, nothing below is added. Canvas must
  // therefore not be registered elsewhere first, or the other types would be missing.
  if (registry.find(std::type_index(typeid(Canvas)))) return;
  registry.add<ColourCue>("ColourCue").field("cue", &ColourCue::cue);
  registry.add<HandedLayout>("HandedLayout").field("rects", &HandedLayout::rects);
  registry.add<Canvas>("Canvas")
      .field("sort_order", &Canvas::sort_order)
      .field("reference_resolution", &Canvas::reference_resolution)
      .field("match_width_or_height", &Canvas::match_width_or_height);
  registry.add<UiRect>("UiRect")
      .field("anchor_min", &UiRect::anchor_min)
      .field("anchor_max", &UiRect::anchor_max)
      .field("pivot", &UiRect::pivot)
      .field("offset_min", &UiRect::offset_min)
      .field("offset_max", &UiRect::offset_max);
  registry.add<Image>("Image")
      .field("color", &Image::color)
      .field("sprite", &Image::sprite)
      .field("fill_method", &Image::fill_method)
      .field("fill_amount", &Image::fill_amount)
      .field("raycast_target", &Image::raycast_target);
  registry.add<Text>("Text")
      .field("text", &Text::text)
      .field("font_size", &Text::font_size)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .field("raycast_target", &Text::raycast_target);
  registry.add<Button>("Button")
      .field("interactable", &Button::interactable)
      .field("on_click", &Button::on_click)
      .field("normal_color", &Button::normal_color)
      .field("pressed_color", &Button::pressed_color)
      .field("disabled_color", &Button::disabled_color)
      .field("pressed_sprite", &Button::pressed_sprite)
      .field("disabled_sprite", &Button::disabled_sprite)
      .op("click", &Button::click);
  // Only set_text and end_edit are offered as operations; append, erase_last and the focus flag
  // are driven by UiSystem as the player types.
  registry.add<InputField>("InputField")
      .field("text", &InputField::text)
      .field("character_limit", &InputField::character_limit)
      .field("text_component", &InputField::text_component)
      .field("placeholder", &InputField::placeholder)
      .field("on_end_edit", &InputField::on_end_edit)
      .op("set_text", &InputField::set_text)
      .op("end_edit", &InputField::end_edit);
}

}  // namespace hb
