// What survives a scene change: the static flags keep their values, while the stored
// per-scene instances read null once their scene is gone, until the next scene's own
// component overwrites them.
#include <string>

#include <gtest/gtest.h>

#include "city/city_mode_level_selection.h"
#include "house/outcomes/time_manager.h"
#include "menu/menu_controller.h"
#include "menu/splash_script.h"
#include "state/common_info.h"
#include "state/template_holder.h"
#include "tests/platform/test_world.h"
#include "platform/core/world_driver.h"

namespace hb {
namespace {

void load_scene(test::TestWorld& tw, int build_index, bool with_holder) {
  tw.world.request_scene_load({build_index, "House"}, [with_holder](World& w) {
    if (with_holder) w.create_object("Templates").add_component<TemplateHolder>();
    return true;
  });
  tw.frames(1);
}

TEST(StoredInstance, TemplateHolderIsStaleBetweenScenesUntilTheNextOneIsCreated) {
  test::TestWorld tw;
  load_scene(tw, 1, true);
  TemplateHolder* first = tw.world.find_first<TemplateHolder>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TemplateHolder::Instance.get(), first);

  load_scene(tw, 2, false);  // a scene without a holder
  EXPECT_FALSE(TemplateHolder::Instance) << "must not point into the unloaded scene";

  load_scene(tw, 3, true);
  EXPECT_EQ(TemplateHolder::Instance.get(), tw.world.find_first<TemplateHolder>());
}

TEST(StoredInstance, StoredWhenCreatedEvenIfDisabled) {
  test::TestWorld tw;
  auto& holder = tw.world.create_object("Templates").add_component<TemplateHolder>();
  holder.set_enabled(false);
  auto& later = tw.world.create_object("Templates2").add_component<TemplateHolder>();
  later.set_enabled(false);
  EXPECT_EQ(TemplateHolder::Instance.get(), &later) << "the last one created wins";
  WorldDriver(tw.world).destroy_immediate(later.object());
  EXPECT_FALSE(TemplateHolder::Instance);
}

// The flags the HUD sets for the menu, and the city selection sets for the city scene, are
// read only after the load: a scene change must leave them as they were.
TEST(StaticFlags, KeepTheirValuesAcrossASceneChange) {
  test::TestWorld tw;
  splashScript::fromHome = true;
  MenuController::isNext = true;
  MenuController::Calledfrom_LevelsNext = true;
  TimeManager::is_failed = true;
  TimeManager::extraTime = true;
  CityModeLevelSelection::cityLevelNum = 4;
  CommonInfo::LEVEL_LOAD = 4;
  CommonInfo::MODE_NAME = "Street Crimes";

  load_scene(tw, 0, false);

  EXPECT_TRUE(splashScript::fromHome);
  EXPECT_TRUE(MenuController::isNext);
  EXPECT_TRUE(MenuController::Calledfrom_LevelsNext);
  EXPECT_TRUE(TimeManager::is_failed);
  EXPECT_TRUE(TimeManager::extraTime);
  EXPECT_EQ(CityModeLevelSelection::cityLevelNum, 4);
  EXPECT_EQ(CommonInfo::LEVEL_LOAD, 4);
  EXPECT_EQ(CommonInfo::MODE_NAME, "Street Crimes");
  EXPECT_EQ(CommonInfo::RECT_BOX, "RectBox");

  // Back to the process-start values for the tests that follow in this process.
  splashScript::fromHome = false;
  MenuController::isNext = false;
  MenuController::Calledfrom_LevelsNext = false;
  TimeManager::is_failed = false;
  TimeManager::extraTime = false;
  CityModeLevelSelection::cityLevelNum = 0;
  CommonInfo::LEVEL_LOAD = 0;
  CommonInfo::MODE_NAME.clear();
}

}  // namespace
}  // namespace hb
