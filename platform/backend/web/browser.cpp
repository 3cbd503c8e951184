#include "platform/backend/web/browser.h"

#include <emscripten.h>

namespace hb::web {
namespace {

EM_JS(int, hb_page_width, (), { return window.innerWidth | 0; });
EM_JS(int, hb_page_height, (), { return window.innerHeight | 0; });

EM_JS(void, hb_note_frame, (), {
  if (!Module.hbFrames) Module.hbFirstFrame = performance.now();
  Module.hbFrames = (Module.hbFrames || 0) + 1;
});

// FS.syncfs must not overlap itself; one copy at a time, and one more if asked meanwhile.
EM_JS(void, hb_sync_storage, (), {
  var state = Module.hbStorage || (Module.hbStorage = {running: false, again: false, copies: 0});
  if (state.running) { state.again = true; return; }
  var run = function() {
    state.running = true;
    state.again = false;
    FS.syncfs(false, function(err) {
      state.running = false;
      state.copies++;
      if (err) console.error('housebreak: saving to the browser storage failed: ' + err);
      if (state.again) run();
    });
  };
  run();
});

EM_JS(int, hb_open_link, (const char* url), {
  var tab = window.open(UTF8ToString(url), '_blank');
  if (!tab) return 0;
  tab.opener = null;  // the page opened knows nothing of the game's
  return 1;
});

}  // namespace

bool open_link(const std::string& url) { return hb_open_link(url.c_str()) != 0; }

glm::ivec2 page_size() { return {hb_page_width(), hb_page_height()}; }

void note_frame() { hb_note_frame(); }

void persist_saved_state() { hb_sync_storage(); }

}  // namespace hb::web
