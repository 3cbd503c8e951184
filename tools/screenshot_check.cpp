// Screenshot check for the window: runs the game under Xvfb with --screenshot, reads the PNG
// back and checks that it is a real picture (not one flat colour) and that chosen pixels
// show the colours they must (a HUD button, a lamp). Exit status: 0 good, 1 a check failed,
// 2 wrong use, 77 skipped because xvfb-run is not installed (ctest's SKIP_RETURN_CODE).
// May touch: the output PNG and data folder named, the environment of the game it starts.
//
//   hb_screenshot_check --exe PATH --scene FILE --out PNG --data-dir DIR
//                       [--after SECONDS] [--pixel FX,FY=R,G,B ...]
// FX and FY are fractions of the image's width and height (0,0 top-left).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb_image.h>

extern char** environ;

namespace {

constexpr int kSkipped = 77;
constexpr int kTolerance = 14;  // per channel: anti-aliasing and dithering, not a wrong colour

struct PixelCheck {
  double fx = 0, fy = 0;
  int r = 0, g = 0, b = 0;
};

struct Options {
  std::string exe, scene, out, data_dir, after = "1";
  std::vector<PixelCheck> pixels;
};

bool parse_pixel(const std::string& text, PixelCheck& p) {
  return std::sscanf(text.c_str(), "%lf,%lf=%d,%d,%d", &p.fx, &p.fy, &p.r, &p.g, &p.b) == 5 && p.fx >= 0 &&
         p.fx <= 1 && p.fy >= 0 && p.fy <= 1;
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--exe") o.exe = value;
    else if (key == "--scene") o.scene = value;
    else if (key == "--out") o.out = value;
    else if (key == "--data-dir") o.data_dir = value;
    else if (key == "--after") o.after = value;
    else if (key == "--pixel") {
      PixelCheck p;
      if (!parse_pixel(value, p)) return false;
      o.pixels.push_back(p);
    } else return false;
  }
  return argc % 2 == 1 && !o.exe.empty() && !o.scene.empty() && !o.out.empty() && !o.data_dir.empty();
}

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// Runs the game once; its error output goes through the file `log` into `errors`, and is echoed.
int run_game(const Options& o, const std::string& log, std::string& errors) {
  // No sound card is needed for a picture; the dummy driver keeps the mixer quiet.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // A sanitised build checks the window run for leaks too: LSAN_OPTIONS (set by CTest and
  // scripts/test.sh) carries the suppressions for the system libraries' own, and passes through.
  std::vector<std::string> words = {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", o.exe, "--scene", o.scene,
                                    "--screenshot", o.out, "--after", o.after, "--data-dir", o.data_dir};
  std::vector<char*> args;
  for (std::string& w : words) args.push_back(w.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "xvfb-run", &files, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    std::printf("FAIL: cannot start xvfb-run with its error output in %s: %s\n", log.c_str(), std::strerror(spawned));
    return -1;
  }
  int status = 0;
  const bool waited = waitpid(pid, &status, 0) >= 0;
  std::ifstream in(log);
  errors.assign(std::istreambuf_iterator<char>(in), {});
  std::fputs(errors.c_str(), stderr);
  if (!waited) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// LeakSanitizer's stop-the-world tracer sometimes crashes at exit on a busy machine while the
// driver's threads wind down. That is the checker failing, not a leak found: the run is worth
// one more try. A real leak report never carries these lines.
bool leak_checker_crashed(const std::string& errors) {
  return errors.find("Tracer caught signal") != std::string::npos &&
         errors.find("LeakSanitizer has encountered a fatal error") != std::string::npos;
}

bool not_flat(const unsigned char* rgb, int w, int h) {
  // A blank or cleared-only frame is one colour; a drawn one spreads its brightness.
  double sum = 0, sum2 = 0;
  const long long n = static_cast<long long>(w) * h;
  for (long long i = 0; i < n; ++i) {
    const double y = 0.299 * rgb[i * 3] + 0.587 * rgb[i * 3 + 1] + 0.114 * rgb[i * 3 + 2];
    sum += y;
    sum2 += y * y;
  }
  const double mean = sum / static_cast<double>(n);
  const double spread = std::sqrt(std::max(0.0, sum2 / static_cast<double>(n) - mean * mean));
  std::printf("brightness mean %.1f, spread %.1f\n", mean, spread);
  return spread > 8.0;
}

bool check_pixel(const unsigned char* rgb, int w, int h, const PixelCheck& p) {
  const int x = std::min(w - 1, static_cast<int>(p.fx * w));
  const int y = std::min(h - 1, static_cast<int>(p.fy * h));
  const unsigned char* px = rgb + (static_cast<long long>(y) * w + x) * 3;
  const bool ok = std::abs(px[0] - p.r) <= kTolerance && std::abs(px[1] - p.g) <= kTolerance &&
                  std::abs(px[2] - p.b) <= kTolerance;
  std::printf("%s pixel (%d, %d): found %d,%d,%d, expected %d,%d,%d\n", ok ? "ok" : "FAIL", x, y, px[0], px[1],
              px[2], p.r, p.g, p.b);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: hb_screenshot_check --exe PATH --scene FILE --out PNG --data-dir DIR "
                         "[--after SECONDS] [--pixel FX,FY=R,G,B ...]\n");
    return 2;
  }
  if (!on_path("xvfb-run")) {
    std::printf("skipped: xvfb-run is not installed (apt-get install xvfb xauth)\n");
    return kSkipped;
  }
  std::error_code ec;
  std::filesystem::remove(o.out, ec);
  // A fresh build tree has no folder for the picture yet; the game's error output is kept
  // beside it, and without the folder the game could not even be started.
  const std::filesystem::path folder = std::filesystem::path(o.out).parent_path();
  if (!folder.empty() && !std::filesystem::create_directories(folder, ec) && ec) {
    std::printf("FAIL: cannot make the folder %s for %s: %s\n", folder.c_str(), o.out.c_str(), ec.message().c_str());
    return 1;
  }
  const std::string log = o.out + ".stderr";
  std::string errors;
  int status = run_game(o, log, errors);
  if (status != 0 && leak_checker_crashed(errors)) {
    std::printf("the leak checker itself crashed as the game exited (not a leak); running the game once more\n");
    status = run_game(o, log, errors);
  }
  std::filesystem::remove(log, ec);
  if (status != 0) {
    std::printf("FAIL: the game exited with status %d\n", status);
    return 1;
  }
  int w = 0, h = 0, channels = 0;
  unsigned char* rgb = stbi_load(o.out.c_str(), &w, &h, &channels, 3);
  if (!rgb) {
    std::printf("FAIL: %s cannot be read back: %s\n", o.out.c_str(), stbi_failure_reason());
    return 1;
  }
  std::printf("%s: %dx%d\n", o.out.c_str(), w, h);
  bool ok = not_flat(rgb, w, h);
  if (!ok) std::printf("FAIL: the picture is one flat colour\n");
  for (const PixelCheck& p : o.pixels) ok = check_pixel(rgb, w, h, p) && ok;
  stbi_image_free(rgb);
  return ok ? 0 : 1;
}
