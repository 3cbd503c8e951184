// The "why was I caught" view: from the failed panel or the fail screen, plays the last 15
// seconds back from above the house. The player, the owner with his search radius and sight
// ray, the dogs and the cameras with their volumes are drawn as plain marks over the house,
// whose ceilings and upper storeys step aside; the moment of the catch is marked on the floor
// and on the time bar. BACK returns to the panel the player came from, as it was.
// May touch: its own panel and marks, the activity of the objects listed in hidden_during,
// the enabled flag of the canvases in covered_canvases,
// the MeshRenderers it switches off while it plays (switched on again when it ends).
#pragma once

#include <vector>

#include "house/replay/catch_recording.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace hb {



class CatchReplay : public Component {
 public:
  // ---- fields, from the scene
  Ref<Object> view_panel;           // the replay's own controls and labels
  std::vector<Ref<Object>> hidden_during;  // the panel it replaces; restored as it was
  // Screens drawn under it (the HUD, the level timer with its fail screen): switched off as
  // screens only, so their components and sequences run on behind the replay.
  std::vector<Ref<ui::Canvas>> covered_canvases;
  Ref<ui::Text> clock_label;        // seconds before the end of the recording
  Ref<ui::Text> caught_label;       // shown from the catch on
  Ref<ui::Image> progress_fill;     // the time bar
  Ref<ui::Image> catch_tick;        // where on the bar the catch falls
  float playback_seconds = 0.0f;    // where the playback is, from the oldest record
  bool playing = false;

  void update() override;

  // ---- operations (buttons)
  void Show_replay();
  void Hide_replay();
  void Restart_replay();

 private:
  struct Mark {
    Ref<Object> object;
    Ref<MeshRenderer> look;
  };
  Mark make_mark(const char* name, PrimitiveKind primitive, Color color);
  void build_marks();
  void hide_what_covers_the_floor(float cut_height);
  void show_frame(const FrameRecord& record);
  void show_labels(const FrameRecord& record);
  void show_trails(const FrameRecord& record);
  void place_camera();
  const FrameRecord& record_at(float seconds) const;
  void restore();

  std::vector<FrameRecord> frames_;
  std::vector<WatchVolume> dog_volumes_;
  std::vector<WatchVolume> camera_volumes_;
  std::optional<CatchMoment> catch_;
  std::vector<bool> hidden_was_active_;
  std::vector<Ref<ui::Canvas>> canvases_switched_off_;
  std::vector<Ref<MeshRenderer>> switched_off_;
  Ref<Object> marks_root_;
  Mark player_, player_nose_, catch_mark_;
  std::vector<Mark> owners_, owner_noses_, owner_reach_, owner_rays_;
  std::vector<Mark> dogs_, dog_reach_, cameras_;
  // Where the player and the first owner went: a dot every half second, up to the moment shown.
  std::vector<std::size_t> trail_records_;
  std::vector<Mark> player_trail_, owner_trail_;
  float mark_height_ = 2.0f;
  float hold_at_end_ = 0.0f;
};

}  // namespace hb
