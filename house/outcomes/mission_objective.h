// The house's mission panel: a "Day # n" heading and the day's task typed out character by
// character with a typewriter click; the skip button shows the whole text at once.
// May touch: its texts, the audio sources on its object, the Prefs ("SFX").
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/ui/text.h"

namespace hb {

class Mission_objective : public Component {
 public:
  Ref<ui::Text> text_tobeDisplayed;
  std::string Char_array;  // the message
  float speed = 0;         // seconds of real time per character
  int character_index = 0;  // characters to show at the next step
  std::vector<Ref<AudioSource>> audios;  // taken from the panel when the scene starts
  Ref<AudioSource> Typewritersound_source;  // audios[1]
  Ref<ui::Text> day_num;

  void start() override;

  // The next step shows the whole message.
  void Skip();

  Sequence Display_Result();
};

}  // namespace hb
