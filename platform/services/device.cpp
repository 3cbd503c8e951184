/*
 * Reports the machine's memory and opens web links for the game. A link passes is_openable_link,
 * then in open_browser mode goes to start_browser, and is recorded only if both succeed; in record
 * mode it is recorded straight away. Each launched process id waits in children_ until
 * reap_children, run at the start of a frame and on destruction, finds it finished. Memory comes
 * from the override, else from a single cached reading of the system.
 */
#include "platform/services/device.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/core/world_driver.h"

// POSIX leaves this declaration to the program; start_browser passes it on so the child inherits
// the game's environment.
extern char** environ;

#ifdef __EMSCRIPTEN__
#include "platform/backend/web/browser.h"
#endif

namespace hb {
namespace {

constexpr std::size_t kMaxLinkLength = 2048;

bool starts_with_no_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    // tolower is undefined for negative values, which a plain char may hold, hence the casts.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// The length counts the "://", so the caller can cut straight to the host; 0 means neither scheme
// matched.
std::size_t scheme_length(std::string_view url) {
  if (starts_with_no_case(url, "https://")) return 8;
  if (starts_with_no_case(url, "http://")) return 7;
  return 0;
}

bool plain_character(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Printable ASCII only: no space, no control character, nothing a terminal or a desktop
  // handler might read as something else.
  return u > 0x20 && u < 0x7f && c != '\\';
}

}  // namespace

bool is_openable_link(std::string_view url) {
  if (url.empty() || url.size() > kMaxLinkLength) return false;
  const std::size_t scheme = scheme_length(url);
  if (scheme == 0) return false;
  if (!std::all_of(url.begin(), url.end(), plain_character)) return false;
  const std::string_view rest = url.substr(scheme);
  const std::size_t host_end = rest.find_first_of("/?#");
  return host_end != 0 && !rest.empty();
}

std::optional<std::int64_t> meminfo_total_mb(std::string_view text) {
  constexpr std::string_view kKey = "MemTotal:";
  std::size_t at = text.find(kKey);
  // Only at the start of a line, not inside another key's name.
  while (at != std::string_view::npos && at != 0 && text[at - 1] != '\n') at = text.find(kKey, at + 1);
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t pos = at + kKey.size();
  while (pos < text.size() && text[pos] == ' ') ++pos;
  std::int64_t kilobytes = 0;
  // from_chars does not skip leading blanks, so the loop above has to. It leaves end just past the
  // last digit, where the unit must follow.
  const auto [end, error] = std::from_chars(text.data() + pos, text.data() + text.size(), kilobytes);
  if (error != std::errc() || kilobytes <= 0) return std::nullopt;
  const std::string_view unit = text.substr(static_cast<std::size_t>(end - text.data()));
  if (unit.substr(0, 3) != " kB") return std::nullopt;
  // Whole megabytes, rounded down: 2000000 kB gives 1953.
  return kilobytes / 1024;
}

std::int64_t read_system_memory_mb() {
  std::ifstream in("/proc/meminfo");
  if (in) {
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (auto mb = meminfo_total_mb(text)) return *mb;
  }
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  // Widened before multiplying, since the product in bytes can exceed a 32-bit long.
  return static_cast<std::int64_t>(pages) * page_size / (1024 * 1024);
}

Device::~Device() { reap_children(); }

std::int64_t Device::system_memory_mb() const {
  if (memory_override_) return *memory_override_;
  // Read once and kept, even when the result is 0. An override leaves this cached value alone, so
  // clearing it brings the real figure back.
  if (!memory_read_) memory_read_ = read_system_memory_mb();
  return *memory_read_;
}

void Device::quit() { WorldDriver(world_).application_quit(); }

bool Device::open_link(std::string_view url) {
  if (!is_openable_link(url)) {
    // At most 200 bytes of a refused address are quoted, which bounds the log line.
    log::warning("refused to open the link \"" + std::string(url.substr(0, 200)) +
                 "\": only http:// and https:// addresses without spaces or control characters are opened");
    return false;
  }
  const std::string address(url);
  // The order matters: in record mode the first test fails and no process is started, and a failed
  // launch returns before the address is recorded.
  if (links_ == LinkOpening::open_browser && !start_browser(address)) return false;
  opened_links_.push_back(address);
  return true;
}

bool Device::start_browser(const std::string& url) {
#ifdef __EMSCRIPTEN__
  // In the browser build the game is a page: the link opens in a new tab.
  return web::open_link(url);
#else
  std::string program = "xdg-open";
  std::string argument = url;
  // argv needs writable char pointers, so the two strings are local copies that outlive the call.
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so errno is not consulted.
  const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    log::warning("could not start xdg-open for \"" + url + "\": " + std::strerror(error));
    return false;
  }
  children_.push_back(pid);
  return true;
#endif
}

void Device::begin_frame(World&) {
  if (!children_.empty()) reap_children();
}

void Device::reap_children() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    // With WNOHANG a child still running gives 0 and stays in the list. ECHILD means there is no
    // such child left to wait for, so its id is dropped as well.
    return done == pid || (done < 0 && errno == ECHILD);
  });
}

Device& install_device(World& world, LinkOpening links) {
  // An existing device is returned as it is, and the links argument is then ignored.
  if (Device* existing = world.service<Device>()) return *existing;
  return world.add_service<Device>(world, links);
}

}  // namespace hb
