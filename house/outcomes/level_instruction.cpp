// The city mode's mission panel. A level without a message is a fault of the scene data: it is
// logged with the panel and the level, and the panel types nothing rather than stopping.
#include "house/outcomes/level_instruction.h"

#include <string>

#include "house/outcomes/typewriter.h"
#include "platform/core/log.h"
#include "state/common_info.h"
#include "state/sound_rules.h"

namespace hb {

void LevelInstruction::start() {
  levelIndex = CommonInfo::LOADED_LEVEL;
  audios.clear();
  for (AudioSource* source : object().get_components<AudioSource>()) audios.emplace_back(source);
  Typewritersound_source = audios.empty() ? Ref<AudioSource>() : audios[0];
  if (levelIndex < 0 || levelIndex >= static_cast<int>(Char_array.size())) {
    log::error("LevelInstruction on \"" + object().path() + "\": no message for city level " +
               std::to_string(levelIndex) + " (Char_array holds " + std::to_string(Char_array.size()) +
               " messages)");
  }
  start_sequence(Display_Result());
  if (day_num) day_num->text = "Day # " + std::to_string(levelIndex);
}

const std::string& LevelInstruction::message() const {
  static const std::string kNone;
  if (levelIndex < 0 || levelIndex >= static_cast<int>(Char_array.size())) return kNone;
  return Char_array[static_cast<std::size_t>(levelIndex)];
}

void LevelInstruction::Skip() { character_index = utf8_length(message()); }

Sequence LevelInstruction::Display_Result() {
  for (;;) {
    co_await wait_real(speed);
    if (typewriter_step(message(), character_index, text_tobeDisplayed.get()) && sfx_on(prefs()) &&
        Typewritersound_source) {
      Typewritersound_source->play_one_shot(Typewritersound_source->clip);
    }
  }
}

}  // namespace hb
