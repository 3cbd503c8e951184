// The watchers' component types. The code-kept fields are listed too, so the scenario runner
// and the inspector can read them and a scene may preset them.
#include "house/opponents/register_watchers.h"

#include "house/opponents/cat.h"
#include "house/opponents/cctv_detector.h"
#include "house/opponents/dog.h"
#include "house/opponents/dog_lookaround.h"
#include "house/opponents/dog_trigger_handler.h"
#include "house/opponents/out_side_house.h"
#include "house/opponents/turn_dog.h"
#include "platform/core/registry.h"

namespace hb {

void register_watcher_types(Registry& registry) {
  if (registry.find("Dog")) return;  // the app and a test fixture may both ask
  registry.add<Dog>("Dog")
      .field("move", &Dog::move)
      .field("turn_left", &Dog::turn_left)
      .field("turn_right", &Dog::turn_right)
      .field("Bark_clip", &Dog::Bark_clip)
      .field("Dog_turners", &Dog::Dog_turners);
  registry.add<turnDog>("turnDog").field("left", &turnDog::left);
  registry.add<dogTriggerHandler>("dogTriggerHandler").field("dog", &dogTriggerHandler::dog);
  registry.add<Dog_Lookaround>("Dog_Lookaround").field("Player_obj", &Dog_Lookaround::Player_obj);
  registry.add<cctvDetector>("cctvDetector").op("OffAlarm", &cctvDetector::OffAlarm);
  registry.add<OutSideHouse>("OutSideHouse")
      .field("DontRepeat", &OutSideHouse::DontRepeat)
      .field("Counting_objects", &OutSideHouse::Counting_objects)
      .field("Objectsto_ThrowText", &OutSideHouse::Objectsto_ThrowText)
      .field("Number_Objectstothrow", &OutSideHouse::Number_Objectstothrow);
  registry.add<Cat>("Cat")
      .field("Walk", &Cat::Walk)
      .field("idle", &Cat::idle)
      .field("Enimation", &Cat::Enimation)
      .field("Dino_Path", &Cat::Dino_Path)
      .field("Speed", &Cat::Speed)
      .field("Count_Length", &Cat::Count_Length)
      .field("IsCat", &Cat::IsCat);
}

}  // namespace hb
