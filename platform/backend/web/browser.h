// What the game asks of the browser when it runs as WebAssembly: the page's size, counting
// frames, opening links, and keeping the saved state in the browser's persistent storage
// (IndexedDB, mounted at the data folder by pre.js before the game starts).
// Built only for the browser (__EMSCRIPTEN__). May touch: the page through emscripten.
#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace hb::web {

// The page's inner size in CSS pixels: the window the game opens fills it.
glm::ivec2 page_size();

// Counts the frames the page has run (Module.hbFrames) and notes the time of the first
// (Module.hbFirstFrame, milliseconds since the page began): start-up is measured by it.
void note_frame();

// Copies the data folder to IndexedDB. Called after every commit of the preference store;
// calls while a copy is running are folded into one more copy after it.
void persist_saved_state();

// Opens an address the game has already checked (http or https) in a new tab; false when the
// browser refused (a pop-up blocker).
bool open_link(const std::string& url);

}  // namespace hb::web
