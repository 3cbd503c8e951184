// The plot of the two houses with a countdown (the professor's library and the fisherman's
// house): the owner sits reading; once he has spotted the player he stands; the dynamite's
// blast sends him on his rounds and starts a countdown; making him fall finishes the house,
// and the countdown running out first loses it. House 13's script adds to this one.
// May touch: the figures and label in its fields, the neighbour's flags, Level_failed.
#pragma once

#include "house/outcomes/levels/level_script.h"
#include "platform/ui/text.h"

namespace hb {

class CountdownPlot : public LevelScript {
 public:
  Ref<Object> Character_whenreading;
  Ref<Object> Character_whenidle;
  Ref<Object> Character_WhenSlipped;
  Ref<Object> Text_Failed;  // the warning shown with the countdown
  float Timer = 0;          // seconds left on the countdown
  Ref<ui::Text> Time_text;
  bool Start_Counter = false;
  bool Call_Once = false;          // spotted swap
  bool Call_onceSlip = false;      // fall and finish
  bool Call_Oneexplosion = false;  // explosion

  void start() override;
  void update() override;
  static void register_fields(Registry& registry);

 protected:
  virtual void on_spotted();
  virtual void on_fall();

  void show_only(const Ref<Object>& figure);

 private:
  void on_explosion();
  void count_down(float dt);
};

}  // namespace hb
