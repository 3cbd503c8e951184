// A world with the UI service and small builders for canvases and laid-out elements, shared
// by the user-interface tests.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/register.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/test_world.h"

namespace hb::test {

// A target for bound calls: writes each call it receives into a shared journal.
class UiProbe : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  void Ping() { note("Ping"); }
  void Add(int n) { note("Add " + std::to_string(n)); }

 private:
  void note(const std::string& call) {
    if (journal) journal->push_back(object().name() + ":" + call);
  }
};

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    register_ui_types(Registry::instance());
    if (!Registry::instance().find("UiProbe")) {
      Registry::instance().add<UiProbe>("UiProbe").op("Ping", &UiProbe::Ping).op("Add", &UiProbe::Add);
    }
  }

  Object& make_canvas(const std::string& name, int sort_order = 0) {
    Object& o = world.create_object(name);
    o.add_component<ui::Canvas>().sort_order = sort_order;
    return o;
  }

  // An element whose edges sit at offset_min..offset_max from its anchors.
  Object& make_rect(const std::string& name, Object& parent, glm::vec2 anchor_min, glm::vec2 anchor_max,
                    glm::vec2 offset_min, glm::vec2 offset_max) {
    Object& o = world.create_object(name, &parent);
    auto& rect = o.add_component<ui::UiRect>();
    rect.anchor_min = anchor_min;
    rect.anchor_max = anchor_max;
    rect.offset_min = offset_min;
    rect.offset_max = offset_max;
    return o;
  }

  // A button covering [min, max) of a 1920x1080 canvas, with an image as a real one has.
  ui::Button& make_button(const std::string& name, Object& parent, glm::vec2 min, glm::vec2 max) {
    Object& o = make_rect(name, parent, {0, 0}, {0, 0}, min, max);
    o.add_component<ui::Image>();
    return o.add_component<ui::Button>();
  }

  UiProbe& make_probe(const std::string& name) {
    auto& probe = world.create_object(name).add_component<UiProbe>();
    probe.journal = &journal;
    return probe;
  }

  static BoundCall call(UiProbe& probe, const char* op, BoundArg arg = {}) {
    return BoundCall{&probe, Registry::instance().find("UiProbe")->op(op), std::move(arg)};
  }

  // A button that logs its own name when clicked.
  ui::Button& make_logging_button(const std::string& name, Object& parent, glm::vec2 min, glm::vec2 max) {
    ui::Button& button = make_button(name, parent, min, max);
    button.on_click.push_back(call(make_probe(name + "Probe"), "Ping"));
    return button;
  }

  TestWorld tw;
  World& world = tw.world;
  ui::UiSystem& ui = ui::install_ui(world);
  std::vector<std::string> journal;
};

}  // namespace hb::test
