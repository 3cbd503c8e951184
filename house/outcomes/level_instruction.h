// The city mode's mission panel: like the house's, but one scene serves every city level, so
// the message is picked from a list by the loaded city level.
// May touch: its texts, the audio sources on its object, the Prefs ("SFX"), the log.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/ui/text.h"

namespace hb {

class LevelInstruction : public Component {
 public:
  Ref<ui::Text> text_tobeDisplayed;
  std::vector<std::string> Char_array;  // one message per city level
  float speed = 0;                      // seconds of real time per character
  int character_index = 0;
  std::vector<Ref<AudioSource>> audios;
  Ref<AudioSource> Typewritersound_source;  // audios[0]
  Ref<ui::Text> day_num;
  int levelIndex = 0;

  void start() override;

  void Skip();

  Sequence Display_Result();

 private:
  const std::string& message() const;
};

}  // namespace hb
