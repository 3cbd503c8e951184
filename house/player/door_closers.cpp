/*
 * Climbs from a closing volume to its door's group, then ranks the closers on both sides by their
 * distance to the opener's spot.
 */
#include "house/player/door_closers.h"

#include "state/object_names.h"

namespace hb {
namespace {

// The two sides of a door's group, as the plan tool lays them out.
bool is_side(const Object& group) { return group.name() == "Behind" || group.name() == "Before"; }

// Height is left out, so a volume's elevation cannot sway which one counts as nearer.
float ground_distance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2{a.x - b.x, a.z - b.z}); }

}  // namespace

bool closer_on_openers_side(const Object& closer, glm::vec3 opened_from) {
  const Object* side = closer.parent();
  const Object* door_group = side ? side->parent() : nullptr;
  if (!door_group || !is_side(*side)) return false;
  const Object* nearest = nullptr;
  int closers = 0;
  for (const Object* each_side : door_group->children()) {
    if (!is_side(*each_side)) continue;
    for (const Object* twin : each_side->children()) {
      // A twin awaiting destruction neither counts nor wins.
      if (names::door_closer_index(twin->name()) < 0 || twin->pending_destroy()) continue;
      ++closers;
      // Strictly nearer, so on a tie the first one visited stays.
      if (!nearest || ground_distance(twin->transform().position(), opened_from) <
                          ground_distance(nearest->transform().position(), opened_from)) {
        nearest = twin;
      }
    }
  }
  // With closers 1 m and 3 m away, only the first yields true; a lone closer is nearest yet yields
  // false.
  return closers > 1 && nearest == &closer;
}

}  // namespace hb
