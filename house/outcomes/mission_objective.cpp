// The house's mission panel. The typewriter counts real time, so the text keeps typing while
// the panel's game is held back (the panel shows before play starts).
#include "house/outcomes/mission_objective.h"

#include <string>

#include "house/outcomes/typewriter.h"
#include "state/sound_rules.h"

namespace hb {

void Mission_objective::start() {
  audios.clear();
  for (AudioSource* source : object().get_components<AudioSource>()) audios.emplace_back(source);
  // The panel's second source is the click; a panel built without one types silently.
  Typewritersound_source = audios.size() > 1 ? audios[1] : Ref<AudioSource>();
  start_sequence(Display_Result());
  if (day_num) day_num->text = "Day # " + std::to_string(world().scene().build_index);
}

void Mission_objective::Skip() { character_index = utf8_length(Char_array); }

Sequence Mission_objective::Display_Result() {
  for (;;) {
    co_await wait_real(speed);
    if (typewriter_step(Char_array, character_index, text_tobeDisplayed.get()) && sfx_on(prefs()) &&
        Typewritersound_source) {
      Typewritersound_source->play_one_shot(Typewritersound_source->clip);
    }
  }
}

}  // namespace hb
