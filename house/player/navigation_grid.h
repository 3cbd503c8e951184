// The walkable cells of a house drawn as a floor plan, written into the scene by the plan
// tool: one row of '.' (walkable) and '#' (not) per grid row, north row first, storey after
// storey, each storey standing at its base height. The scenario runner's walk-to finds its
// way over them; the game itself never reads them. May touch: nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace hb {

class NavigationGrid : public Component {
 public:
  float cell = 1.0f;                // metres per cell
  int rows = 0;                     // grid rows per storey
  std::vector<float> bases;         // each storey's floor height, ground first
  std::vector<std::string> cells;   // rows * bases.size() rows of equal length

  struct Cell {
    int storey = 0;
    int row = 0;
    int col = 0;
    bool operator==(const Cell&) const = default;
  };

  // Why the grid cannot be used (rows of the wrong count or length), or empty.
  std::string problem() const;
  // The cell a world position stands in: the highest storey whose floor is at most half a
  // metre above it; nullopt off the grid.
  std::optional<Cell> cell_at(glm::vec3 world) const;
  bool walkable(const Cell& c) const;
  // The cell's centre on its storey's floor.
  glm::vec3 centre(const Cell& c) const;
  // The shortest walk over walkable cells (side by side, not corner to corner, so the walk
  // keeps clear of wall corners) as the centres where it starts, turns and ends. nullopt with
  // *why set when either end is off the walkable cells, on another storey, or out of reach.
  std::optional<std::vector<glm::vec3>> find_path(glm::vec3 from, glm::vec3 to, std::string* why) const;

 private:
  int cols() const { return cells.empty() ? 0 : static_cast<int>(cells.front().size()); }
};

}  // namespace hb
