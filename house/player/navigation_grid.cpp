// Breadth-first search over the plan's cells; the grids are a few hundred cells, so a search
// per walk costs nothing next to the frames it plays.
#include "house/player/navigation_grid.h"

#include <cmath>
#include <cstdio>
#include <deque>

namespace hb {

namespace {

std::string where(glm::vec3 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}

}  // namespace

// An empty string means usable. The order matters: cell and rows are checked first, so once the
// count matches there is at least one row and cells.front() exists for the length check.
std::string NavigationGrid::problem() const {
  if (cell <= 0) return "its cell size is not above 0";
  if (rows <= 0 || bases.empty()) return "it has no storeys";
  if (cells.size() != static_cast<std::size_t>(rows) * bases.size()) {
    return "it holds " + std::to_string(cells.size()) + " rows for " + std::to_string(bases.size()) + " storeys of " +
           std::to_string(rows);
  }
  for (const std::string& row : cells) {
    if (row.size() != cells.front().size()) return "its rows differ in length";
  }
  return {};
}

std::optional<NavigationGrid::Cell> NavigationGrid::cell_at(glm::vec3 world) const {
  if (!problem().empty()) return std::nullopt;
  int storey = -1;
  // The last base that passes wins, so bases must rise. With floors at 0 and 3, a height of 2.4
  // gives storey 0 and 2.6 gives storey 1.
  for (std::size_t s = 0; s < bases.size(); ++s) {
    if (bases[s] <= world.y + 0.5f) storey = static_cast<int>(s);
  }
  const int col = static_cast<int>(std::floor(world.x / cell));
  // Row 0 is the northernmost but z grows northwards, hence the flip: with 10 rows of 1 metre, z
  // 0.5 is row 9 and z 9.5 is row 0. floor() turns -0.3 into -1, off the grid, where a plain cast
  // would give 0.
  const int row = rows - 1 - static_cast<int>(std::floor(world.z / cell));
  if (storey < 0 || col < 0 || col >= cols() || row < 0 || row >= rows) return std::nullopt;
  return Cell{storey, row, col};
}

// Takes cells outside the grid and answers false, which lets find_path probe neighbours past the
// edge without checks of its own.
bool NavigationGrid::walkable(const Cell& c) const {
  if (c.storey < 0 || c.storey >= static_cast<int>(bases.size()) || c.row < 0 || c.row >= rows || c.col < 0 ||
      c.col >= cols()) {
    return false;
  }
  return cells[static_cast<std::size_t>(c.storey * rows + c.row)][static_cast<std::size_t>(c.col)] == '.';
}

// Does not check the storey, so pass a cell from cell_at or one that is walkable.
glm::vec3 NavigationGrid::centre(const Cell& c) const {
  return {(static_cast<float>(c.col) + 0.5f) * cell, bases[static_cast<std::size_t>(c.storey)],
          (static_cast<float>(rows - 1 - c.row) + 0.5f) * cell};
}

// Each failure writes through why, so it must point at a string; success leaves that string alone.
std::optional<std::vector<glm::vec3>> NavigationGrid::find_path(glm::vec3 from, glm::vec3 to, std::string* why) const {
  if (std::string p = problem(); !p.empty()) {
    *why = "the navigation grid cannot be used: " + p;
    return std::nullopt;
  }
  const std::optional<Cell> start = cell_at(from);
  const std::optional<Cell> goal = cell_at(to);
  if (!start || !walkable(*start)) {
    *why = "the start " + where(from) + " is not on a walkable cell";
    return std::nullopt;
  }
  if (!goal || !walkable(*goal)) {
    *why = "the target " + where(to) + " is not on a walkable cell";
    return std::nullopt;
  }
  if (goal->storey != start->storey) {
    *why = "the target is on storey " + std::to_string(goal->storey + 1) + ", the walker on storey " +
           std::to_string(start->storey + 1) + " (take the lift first)";
    return std::nullopt;
  }
  const int width = cols();
  const auto index = [&](const Cell& c) { return static_cast<std::size_t>(c.row * width + c.col); };
  // For each cell of the one storey, the index it was reached from, or -1 while unvisited. The
  // start points at itself, which ends the walk back.
  std::vector<int> came(static_cast<std::size_t>(rows * width), -1);
  std::deque<Cell> queue{*start};
  came[index(*start)] = static_cast<int>(index(*start));
  while (!queue.empty() && !(queue.front() == *goal)) {
    const Cell c = queue.front();
    queue.pop_front();
    for (const auto& [dr, dc] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
      const Cell n{c.storey, c.row + dr, c.col + dc};
      if (!walkable(n) || came[index(n)] >= 0) continue;
      came[index(n)] = static_cast<int>(index(c));
      queue.push_back(n);
    }
  }
  if (came[index(*goal)] < 0) {
    *why = "no walkable way from " + where(from) + " to " + where(to);
    return std::nullopt;
  }
  std::vector<Cell> walk;
  // Follows the links from goal to start, inserting at the front to get walking order. With width
  // 10, index 23 is row 2, column 3.
  for (Cell c = *goal;;) {
    walk.insert(walk.begin(), c);
    const int previous = came[index(c)];
    if (previous == static_cast<int>(index(c))) break;
    c = Cell{c.storey, previous / width, previous % width};
  }
  std::vector<glm::vec3> corners{centre(walk.front())};
  // A cell is kept only if the step into it differs from the step out. When start and goal share a
  // cell, the result is that single centre.
  for (std::size_t i = 1; i + 1 < walk.size(); ++i) {
    const bool turns = (walk[i].row - walk[i - 1].row) != (walk[i + 1].row - walk[i].row) ||
                       (walk[i].col - walk[i - 1].col) != (walk[i + 1].col - walk[i].col);
    if (turns) corners.push_back(centre(walk[i]));
  }
  if (walk.size() > 1) corners.push_back(centre(walk.back()));
  return corners;
}

}  // namespace hb
