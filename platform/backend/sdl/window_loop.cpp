#include "platform/backend/sdl/window_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/resource.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/audio/audio_service.h"
#include "platform/backend/ad_network/simulated_ad_network.h"
#include "platform/backend/sdl/advert_painter.h"
#include "platform/backend/sdl/mixer_output.h"
#include "platform/backend/sdl/overlays.h"
#include "platform/backend/sdl/scene_renderer.h"
#include "platform/backend/sdl/screenshot.h"
#include "platform/backend/sdl/sdl_events.h"
#include "platform/backend/sdl/sdl_window.h"
#include "platform/backend/sdl/ui_fonts.h"
#include "platform/backend/sdl/ui_painter.h"
#include "platform/input/input_mapper.h"
#include "platform/input/player_input.h"
#include "platform/input/player_controls.h"
#include "platform/input/player_settings.h"
#include "platform/core/log.h"
#include "platform/services/ads_sdk.h"
#include "platform/physics/physics.h"
#include "platform/render/scene_frame.h"
#include "platform/ui/ui_system.h"
#include "platform/core/world.h"
#include "platform/core/world_driver.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/backend/web/browser.h"
#endif

namespace hb::sdl {
namespace {

constexpr float kFixedStep = 1.0f / 60.0f;
// A longer stall (a debugger, a slow load) is played as this much, not as a leap.
constexpr float kMaxFrameTime = 0.1f;
constexpr double kMeasureWarmup = 0.5;  // seconds of frames not counted: first uploads
constexpr float kCrosshairReach = 100.0f;

// Dear ImGui's context, made before the fonts are added and gone after everything else.
struct ImGuiContextOwner {
  ImGuiContextOwner() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the player's files
  }
  ~ImGuiContextOwner() { ImGui::DestroyContext(); }
};

// Frame rate and time figures, over a short window so the overlay stays readable.
class FrameTimer {
 public:
  void add(float seconds) {
    sum_ += seconds;
    ++frames_;
    // Every half second; the first figure as soon as a few frames have passed.
    if (sum_ >= 0.5 || (fps_ == 0 && frames_ >= 5)) {
      fps_ = static_cast<float>(frames_ / sum_);
      ms_ = static_cast<float>(sum_ / frames_ * 1000.0);
      sum_ = 0;
      frames_ = 0;
    }
  }
  float fps() const { return fps_; }
  float ms() const { return ms_; }

 private:
  double sum_ = 0;
  int frames_ = 0;
  float fps_ = 0, ms_ = 0;
};

// Processor time of the whole process, every thread (the software rasteriser's too), so a
// measurement on a busy machine still says what a frame costs.
double process_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The software rasteriser and the X image of each frame take a few megabytes and give them
// back every frame; glibc would return that memory to the system at once and fault it back
// in, page by page, on the next frame (some 700 page faults a frame in house 1). A high trim
// threshold keeps it for the next frame.
void keep_freed_memory_between_frames() {
#ifdef __GLIBC__
  constexpr int kTrimThreshold = 64 * 1024 * 1024;
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

// One counted frame: how long it took from the last, and where the camera stood, so the
// slowest stretch of a route can be found again.
struct FrameSample {
  float seconds = 0;
  float game_time = 0;  // the world's unscaled time when it was drawn
  glm::vec3 camera{0.0f};
};

// Frames per stretch when the slowest stretch is looked for: a second of fixed steps.
constexpr std::size_t kStretchFrames = 60;

struct Measurement {
  double cpu_start = -1;
  double cpu_seconds = 0;
  double seconds = 0;
  long long frames = 0;
  double worst = 0;
  long long scene_calls = 0;
  long long ui_calls = 0;
  double scene_triangles = 0;
  double scene_fragments = 0;
  std::vector<FrameSample> samples;
};

// The frame time that 95 frames in 100 beat (nearest rank); 0 without frames.
double frame_time_95th(const std::vector<FrameSample>& samples) {
  if (samples.empty()) return 0;
  std::vector<float> times;
  times.reserve(samples.size());
  for (const FrameSample& f : samples) times.push_back(f.seconds);
  const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(times.size()))) - 1;
  std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(rank), times.end());
  return times[rank];
}

// The first frame of the slowest run of kStretchFrames frames (all of them when fewer).
std::size_t slowest_stretch(const std::vector<FrameSample>& samples, double& seconds) {
  const std::size_t length = std::min(kStretchFrames, samples.size());
  double sum = 0;
  for (std::size_t i = 0; i < length; ++i) sum += samples[i].seconds;
  std::size_t best = 0;
  seconds = sum;
  for (std::size_t i = length; i < samples.size(); ++i) {
    sum += samples[i].seconds - samples[i - length].seconds;
    if (sum > seconds) {
      seconds = sum;
      best = i - length + 1;
    }
  }
  return best;
}

bool is_mouse_event(Uint32 type) {
  return type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP || type == SDL_MOUSEMOTION || type == SDL_MOUSEWHEEL;
}

class Session {
 public:
  Session(World& world, SdlWindow& window, MixerOutput* mixer, const RunOptions& options, std::ostream& out);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  int run();
  // One frame; false when the run is over.
  bool frame();
  int finish();
  // A route's frame, played by the caller: draws it, shows it and times it; false once the
  // window is closed.
  bool present();

 private:
  void poll_events();
  void wait_in_background();
  void handle(const SDL_Event& e);
  void handle_window(const SDL_WindowEvent& e);
  void enter_background();
  void leave_background();
  void step(float dt);
  void window_actions(const std::vector<input::Action>& actions);
  void follow_text_focus();
  // Draws the frame; returns false when the run is over (a screenshot was taken).
  bool draw();
  void note_scene_stats(const gl::SceneDrawStats& drawn);
  void take_screenshot(glm::ivec2 size);
  void draw_panels();
  std::optional<gl::CrosshairHit> crosshair() const;
  float next_frame_time();
  bool measuring() const { return options_.measure_seconds || options_.route; }
  bool measuring_done();
  int run_route();
  void print_measurement() const;

  World& world_;
  SdlWindow& window_;
  MixerOutput* mixer_;
  RunOptions options_;
  std::ostream& out_;
  ImGuiContextOwner imgui_;
  gl::TextureCache textures_;
  gl::UiFonts fonts_;
  gl::SceneRenderer renderer_;
  gl::UiPainter painter_;
  EventTranslator translator_;
  PlayerControls controls_;
  SceneFrame scene_;
  gl::FrameStats stats_;
  FrameTimer timer_;
  Measurement measured_;
  Uint64 last_counter_ = 0;
  Uint64 started_counter_ = 0;
  bool quit_ = false;
  bool background_ = false;
  bool show_debug_ = false;
  bool show_settings_ = false;
  bool text_input_ = false;
  int exit_status_ = 0;
};

Session::Session(World& world, SdlWindow& window, MixerOutput* mixer, const RunOptions& options, std::ostream& out)
    : world_(world),
      window_(window),
      mixer_(mixer),
      options_(options),
      out_(out),
      renderer_(window.dialect()),
      painter_(
          [this](const ui::Sprite& sprite) {
            return reinterpret_cast<void*>(static_cast<std::uintptr_t>(textures_.get(&sprite, gl::Wrap::clamp)));
          },
          fonts_),
      controls_(world),
      show_debug_(options.show_debug) {
  ImGui_ImplSDL2_InitForOpenGL(window_.handle(), window_.context());
  ImGui_ImplOpenGL3_Init(window_.imgui_glsl_version());
  // Desktop SDL starts with text input on; it is only wanted while a field has the focus
  // (on a phone it raises the keyboard).
  SDL_StopTextInput();
  if (options_.screenshot || measuring()) window_.set_vsync(false);
}

Session::~Session() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
}

int Session::run() {
  started_counter_ = last_counter_ = SDL_GetPerformanceCounter();
  if (options_.route) return run_route();
#ifdef __EMSCRIPTEN__
  // The browser calls a frame at each of its display frames and this call never returns;
  // the session lives as long as the page.
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto* session = static_cast<Session*>(self);
        web::note_frame();
        if (!session->frame()) {
          session->finish();
          emscripten_cancel_main_loop();
        }
      },
      this, 0, true);
#endif
  while (frame()) {
  }
  return finish();
}

bool Session::frame() {
  poll_events();
  if (quit_) return false;
  if (background_) {
    wait_in_background();
    return true;
  }
  const float dt = next_frame_time();
  step(dt);
  if (world_.quit_requested()) return false;
  if (!draw()) return false;
  window_.swap();
  if (measuring_done()) {
    print_measurement();
    return false;
  }
  return true;
}

int Session::run_route() {
  const bool played = options_.route([this] { return present(); });
  if (!quit_ && played) print_measurement();
  else if (!played) exit_status_ = 1;
  return finish();
}

bool Session::present() {
  // The script plays the world: the window's keys and pointer would change the route.
  SDL_Event e;
  while (!quit_ && SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quit_ = true;
  }
  if (quit_) return false;
  if (ui::UiSystem* ui = world_.service<ui::UiSystem>()) ui->set_screen_size(glm::vec2{window_.drawable_size()});
  next_frame_time();
  draw();
  window_.swap();
  return true;
}

int Session::finish() {
  if (!world_.quit_requested()) WorldDriver(world_).application_quit();
  return exit_status_;
}

void Session::wait_in_background() {
#ifndef __EMSCRIPTEN__  // the browser's own loop waits for the next frame
  SDL_Event e;
  if (SDL_WaitEvent(&e)) handle(e);
#endif
}

float Session::next_frame_time() {
  const Uint64 now = SDL_GetPerformanceCounter();
  const double real = static_cast<double>(now - last_counter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  last_counter_ = now;
  timer_.add(static_cast<float>(real));
  if (measuring()) {
    const double since_start =
        static_cast<double>(now - started_counter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (since_start > kMeasureWarmup) {
      if (measured_.cpu_start < 0) measured_.cpu_start = process_cpu_seconds();
      measured_.cpu_seconds = process_cpu_seconds() - measured_.cpu_start;
      measured_.seconds += real;
      ++measured_.frames;
      measured_.worst = std::max(measured_.worst, real);
      measured_.samples.push_back({static_cast<float>(real), 0.0f, glm::vec3(0.0f)});
    }
  }
  if (options_.screenshot) return kFixedStep;
  return std::clamp(static_cast<float>(real), 0.0f, kMaxFrameTime);
}

void Session::poll_events() {
  SDL_Event e;
  while (!quit_ && SDL_PollEvent(&e)) handle(e);
}

void Session::handle(const SDL_Event& e) {
  ImGui_ImplSDL2_ProcessEvent(&e);
  switch (e.type) {
    case SDL_QUIT: quit_ = true; return;
    case SDL_WINDOWEVENT: handle_window(e.window); return;
    case SDL_APP_WILLENTERBACKGROUND: enter_background(); return;
    case SDL_APP_DIDENTERFOREGROUND: leave_background(); return;
    default: break;
  }
  // A full-screen advert takes every touch and key; any of them closes it (a rewarded video
  // pays only once its countdown is over).
  if (auto* network = world_.service<SimulatedAdNetwork>(); network && network->full_screen()) {
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN || e.type == SDL_KEYDOWN) {
      network->close_full_screen(false);
    }
    return;
  }
  const ImGuiIO& io = ImGui::GetIO();
  if (is_mouse_event(e.type) && io.WantCaptureMouse) return;  // on a debug or settings panel
  if ((e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT) && io.WantCaptureKeyboard) return;
  std::optional<input::InputEvent> event = translator_.translate(e, window_.window_size());
  if (!event) return;
  if (auto* p = std::get_if<input::PointerEvent>(&*event)) {
    // The UI lays out in drawable pixels, which a high-density screen has more of.
    const glm::vec2 window = window_.window_size();
    const glm::vec2 drawable{window_.drawable_size()};
    if (window.x > 0 && window.y > 0) p->position *= drawable / window;
  }
  controls_.handle(*event);
}

void Session::handle_window(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: enter_background(); break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: leave_background(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: controls_.release_all(); break;
    default: break;
  }
}

void Session::enter_background() {
  if (background_) return;
  background_ = true;
  controls_.release_all();
  WorldDriver(world_).set_background(true);
  if (mixer_) Mix_Pause(-1);  // every channel holds where it is
}

void Session::leave_background() {
  if (!background_) return;
  background_ = false;
  WorldDriver(world_).set_background(false);
  if (mixer_) Mix_Resume(-1);
  // The time spent away is not played.
  last_counter_ = SDL_GetPerformanceCounter();
}

void Session::step(float dt) {
  if (ui::UiSystem* ui = world_.service<ui::UiSystem>()) ui->set_screen_size(glm::vec2{window_.drawable_size()});
  window_actions(controls_.step(dt));
  step_world(world_, dt);
  follow_text_focus();
}

void Session::window_actions(const std::vector<input::Action>& actions) {
  for (input::Action a : actions) {
    switch (a) {
      case input::Action::toggle_fullscreen: window_.set_fullscreen(!window_.fullscreen()); break;
      case input::Action::toggle_debug: show_debug_ = !show_debug_; break;
      case input::Action::toggle_settings: show_settings_ = !show_settings_; break;
      default: break;
    }
  }
}

void Session::follow_text_focus() {
  const ui::UiSystem* ui = world_.service<ui::UiSystem>();
  const bool wanted = ui && ui->focused_field();
  if (wanted == text_input_) return;
  text_input_ = wanted;
  if (wanted) SDL_StartTextInput();
  else SDL_StopTextInput();
}

bool Session::draw() {
  const glm::ivec2 size = window_.drawable_size();
  const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
  build_scene_frame(world_, aspect, scene_);
  const gl::SceneDrawStats drawn = renderer_.draw(scene_, size, textures_);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  painter_.set_text_scale(static_cast<float>(controls_.settings().text_size) / 100.0f);
  stats_.ui_elements = painter_.paint(world_, *ImGui::GetBackgroundDrawList(), world_.time().real_time);
  note_scene_stats(drawn);
  draw_panels();
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  stats_.ui_draw_calls = 0;
  for (int i = 0; i < data->CmdListsCount; ++i) stats_.ui_draw_calls += data->CmdLists[i]->CmdBuffer.Size;
  ImGui_ImplOpenGL3_RenderDrawData(data);
  if (measuring() && measured_.frames > 0) {
    FrameSample& sample = measured_.samples.back();
    sample.game_time = static_cast<float>(world_.time().real_time);
    sample.camera = scene_.camera.position;
    measured_.scene_calls += drawn.draw_calls;
    measured_.ui_calls += stats_.ui_draw_calls;
    measured_.scene_triangles += static_cast<double>(drawn.triangles);
    measured_.scene_fragments += static_cast<double>(drawn.fragments);
  }
  if (options_.screenshot && world_.time().real_time + 1e-6 >= options_.screenshot_after) {
    take_screenshot(size);
    return false;
  }
  return true;
}

void Session::note_scene_stats(const gl::SceneDrawStats& drawn) {
  stats_.fps = timer_.fps();
  stats_.frame_ms = timer_.ms();
  stats_.objects = world_.object_count();
  stats_.meshes = scene_.mesh_objects;
  stats_.culled = scene_.culled_objects;
  stats_.lights = std::min(scene_.lights.size(), renderer_.max_lights()) + (scene_.sun ? 1 : 0);
  stats_.particles = drawn.particles;
  stats_.scene_draw_calls = drawn.draw_calls;
  stats_.scene_triangles = drawn.triangles;
  stats_.scene_fragments = drawn.fragments;
}

void Session::take_screenshot(glm::ivec2 size) {
  std::string error;
  if (gl::save_screenshot(*options_.screenshot, size, error)) {
    out_ << "screenshot " << options_.screenshot->string() << " (" << size.x << "x" << size.y << ")\n";
  } else {
    out_ << "housebreak: " << error << '\n';
    exit_status_ = 1;
  }
}

void Session::draw_panels() {
  const glm::vec2 screen{window_.drawable_size()};
  if (const auto* network = world_.service<SimulatedAdNetwork>()) gl::draw_adverts(*network, screen, fonts_.for_size(36));
  const PlayerSettings& settings = controls_.settings();
  if (settings.captions) {
    if (const Audio* audio = world_.service<Audio>()) {
      std::optional<gl::Listener> listener;
      if (scene_.has_camera) listener = gl::Listener{scene_.camera.position, scene_.camera.forward};
      gl::draw_captions(audio->heard_captions(), listener, screen, fonts_.for_size(36), settings.caption_size);
    }
  }
  if (show_debug_) {
    stats_.voices = 0;
    if (const Audio* audio = world_.service<Audio>()) stats_.voices = audio->output_voices();
    stats_.resident_mb = gl::resident_megabytes();
    const int pressed = gl::draw_debug_overlay(stats_, crosshair(), screen, fonts_.overlay(), options_.developer_actions);
    if (pressed >= 0) run_developer_action(world_, options_.developer_actions[static_cast<std::size_t>(pressed)]);
  }
  PlayerSettings edited = settings;
  if (show_settings_ && gl::draw_settings_panel(edited, fonts_.overlay())) save_player_settings(world_.prefs(), edited);
}

std::optional<gl::CrosshairHit> Session::crosshair() const {
  Physics* physics = world_.service<Physics>();
  if (!physics || !scene_.has_camera) return std::nullopt;
  const std::optional<RayHit> hit = physics->raycast(scene_.camera.position, scene_.camera.forward, kCrosshairReach);
  if (!hit || !hit->object) return std::nullopt;
  return gl::CrosshairHit{hit->object->path(), hit->object->tag(), hit->layer, hit->distance};
}

bool Session::measuring_done() {
  return options_.measure_seconds && measured_.seconds >= *options_.measure_seconds;
}

void Session::print_measurement() const {
  const double frames = static_cast<double>(std::max<long long>(1, measured_.frames));
  const double screen_pixels = static_cast<double>(window_.drawable_size().x) * window_.drawable_size().y;
  const double p95 = frame_time_95th(measured_.samples);
  char line[720];
  std::snprintf(line, sizeof line,
                "measured %.1f s at %dx%d: %lld frames, %.1f fps, frame time %.2f ms mean, "
                "%.2f ms 95th percentile (%.1f fps 5th percentile), %.2f ms worst, "
                "processor %.2f ms per frame (all threads); "
                "draw calls %.1f scene + %.1f ui per frame, %.0f triangles, %.0f pixels drawn (%.2f a screen pixel); %zu meshes drawn (%zu culled), %zu lights; "
                "resident %.0f MB\n",
                measured_.seconds, window_.drawable_size().x, window_.drawable_size().y, measured_.frames,
                static_cast<double>(measured_.frames) / std::max(measured_.seconds, 1e-9),
                measured_.seconds / frames * 1000.0, p95 * 1000.0, 1.0 / std::max(p95, 1e-9), measured_.worst * 1000.0,
                measured_.cpu_seconds / frames * 1000.0,
                static_cast<double>(measured_.scene_calls) / frames, static_cast<double>(measured_.ui_calls) / frames,
                measured_.scene_triangles / frames, measured_.scene_fragments / frames,
                measured_.scene_fragments / frames / std::max(1.0, screen_pixels),
                scene_.mesh_objects, scene_.culled_objects, stats_.lights,
                gl::resident_megabytes());
  out_ << line;
  if (measured_.samples.empty()) return;
  // Where to look: the slowest second of frames, with the time and the camera's place.
  double seconds = 0;
  const std::size_t first = slowest_stretch(measured_.samples, seconds);
  const std::size_t length = std::min(kStretchFrames, measured_.samples.size());
  const FrameSample& at = measured_.samples[first];
  std::snprintf(line, sizeof line,
                "slowest %zu frames: %.1f fps, from %.1f s of play, camera at (%.1f, %.1f, %.1f)\n", length,
                static_cast<double>(length) / std::max(seconds, 1e-9), static_cast<double>(at.game_time),
                static_cast<double>(at.camera.x), static_cast<double>(at.camera.y), static_cast<double>(at.camera.z));
  out_ << line;
}

}  // namespace

int run_window(World& world, SdlWindow& window, MixerOutput* mixer, const RunOptions& options, std::ostream& out) {
  try {
#ifdef __EMSCRIPTEN__
    // The browser's loop outlives this call (it never returns): the session is not on the stack.
    return (new Session(world, window, mixer, options, out))->run();
#else
    keep_freed_memory_between_frames();
    Session session(world, window, mixer, options, out);
    return session.run();
#endif
  } catch (const gl::ShaderError& e) {
    out << "housebreak: the renderer cannot start: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace hb::sdl
