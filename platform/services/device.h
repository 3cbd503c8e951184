// Device services: whether the network is reachable, vibration, the machine's memory size,
// opening a web link and quitting. Headless runs keep everything in the process: links and
// vibrations are recorded for tests and the scenario runner to read, and reachability is a
// setting (reachable unless told otherwise). On the desktop a link opens in the browser,
// started directly with the address as its only argument, never through a shell, and only
// http and https addresses are accepted. May touch: /proc/meminfo, child processes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/core/world.h"

namespace hb {

enum class LinkOpening { record, open_browser };

class Device : public Service {
 public:
  explicit Device(World& world, LinkOpening links = LinkOpening::record) : world_(world), links_(links) {}
  ~Device() override;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  bool network_reachable() const { return network_reachable_; }
  void set_network_reachable(bool reachable) { network_reachable_ = reachable; }

  void vibrate() { ++vibrations_; }
  int vibration_count() const { return vibrations_; }

  // Megabytes of memory the machine has (not what is free).
  std::int64_t system_memory_mb() const;
  // Stands in for another machine (a small phone in the advert tests); nullopt reads the real one.
  void set_system_memory_mb(std::optional<std::int64_t> megabytes) { memory_override_ = megabytes; }

  // Returns false, opening nothing, for anything but a well-formed http or https address.
  bool open_link(std::string_view url);
  // Every address accepted so far, in order.
  const std::vector<std::string>& opened_links() const { return opened_links_; }

  // Asks the world to quit: the components hear it and the main loop ends after this frame.
  void quit();

  // Collects browser launchers that have finished, so none lingers as a zombie.
  void begin_frame(World& world) override;

 private:
  bool start_browser(const std::string& url);
  void reap_children();

  World& world_;
  LinkOpening links_;
  bool network_reachable_ = true;
  int vibrations_ = 0;
  std::optional<std::int64_t> memory_override_;
  mutable std::optional<std::int64_t> memory_read_;
  std::vector<std::string> opened_links_;
  std::vector<pid_t> children_;
};

// Adds the device service to a world once and returns it.
Device& install_device(World& world, LinkOpening links = LinkOpening::record);

// An http or https address with a host, printable ASCII without spaces or backslashes, at
// most 2048 characters.
bool is_openable_link(std::string_view url);
// MemTotal of a /proc/meminfo text in megabytes, when the text has a readable one.
std::optional<std::int64_t> meminfo_total_mb(std::string_view meminfo_text);
// From /proc/meminfo, else from the page count; 0 when neither can be read.
std::int64_t read_system_memory_mb();

}  // namespace hb
