// The ambient scenery's component types, their scene fields and bound operations.
#include "ambient/register_ambient.h"

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "ambient/camera_viewer_manager.h"
#include "ambient/dino_movethrough_bridge.h"
#include "ambient/load_examples.h"
#include "ambient/move_and_rotate.h"
#include "ambient/particle_auto_destruction.h"
#include "ambient/plane_movement.h"
#include "ambient/rotate_to_target.h"
#include "ambient/shine_rotation.h"
#include "ambient/static_z_rot.h"
#include "ambient/vehicle.h"
#include "ambient/waypoint_system.h"
#include "platform/core/registry.h"

namespace hb {

namespace {

// Registers one follower type under its scene name with the three fields all followers inherit
// from PathFollower.
template <class F>
void add_follower(Registry& registry, const std::string& name) {
  // The word template is required because the type of this expression depends on F; without it the
  // < would be read as less-than.
  registry.add<F>(name)
      .template field<std::vector<glm::vec3>>("Dino_Path", &F::Dino_Path)
      .template field<float>("Speed", &F::Speed)
      .template field<int>("Count_Length", &F::Count_Length);
}

}  // namespace

void register_ambient_types(Registry& registry) {
  // Vehicle stands for the whole set: it is registered first below, so finding it means this
  // function has already run on this registry.
  if (registry.find("Vehicle")) return;  // the app and a test fixture may both ask
  add_follower<Vehicle>(registry, "Vehicle");
  add_follower<Plane_movement>(registry, "Plane_movement");
  add_follower<Dino_MovethroughBridge>(registry, "Dino_MovethroughBridge");
  using W = WaypointSystem;
  // num, dist and go are changed by update as it runs, so a scene value for them is only a
  // starting state.
  registry.add<W>("WaypointSystem")
      .field("dog", &W::dog)
      .field("Waypoints", &W::Waypoints)
      .field("num", &W::num)
      .field("minDist", &W::minDist)
      .field("Speed", &W::Speed)
      .field("dist", &W::dist)
      .field("rand", &W::rand)
      .field("go", &W::go)
      .field("noWaypointClip", &W::noWaypointClip);
  // This speed is in radians per second, while ShineRotation's field of the same name is in
  // degrees.
  registry.add<Rotate_ToTarget>("Rotate_ToTarget")
      .field("target", &Rotate_ToTarget::target)
      .field("speed", &Rotate_ToTarget::speed);
  registry.add<MoveAndRotate>("MoveAndRotate")
      .field("Self_Space", &MoveAndRotate::Self_Space)
      .field("Word_Space", &MoveAndRotate::Word_Space)
      .field("rotate", &MoveAndRotate::rotate)
      .field("rotation_Axis", &MoveAndRotate::rotation_Axis)
      .field("rotation_Speed", &MoveAndRotate::rotation_Speed);
  registry.add<ShineRotation>("ShineRotation").field("speed", &ShineRotation::speed);
  // Both limits are compared with a signed tilt, so ten degrees below level is written -10, not
  // 350.
  registry.add<StaticZRot>("StaticZRot")
      .field("maxAngle", &StaticZRot::maxAngle)
      .field("minAngle", &StaticZRot::minAngle);
  // No fields, as it finds its effects itself in start.
  registry.add<ParticleAutoDestruction>("ParticleAutoDestruction");
  // The type name and both op names must match the strings Manager::make_buttons looks up, or the
  // viewer's reset buttons lose their action.
  registry.add<Manager>("Manager")
      .field("CameraObj", &Manager::CameraObj)
      .field("camera", &Manager::camera)
      .field("left", &Manager::left)
      .field("right", &Manager::right)
      .field("cameraIn", &Manager::cameraIn)
      .field("cameraOut", &Manager::cameraOut)
      .op("ZoomReset", &Manager::ZoomReset)
      .op("CameraReset", &Manager::CameraReset);
  registry.add<LoadExamples>("LoadExamples").op("LoadExample", &LoadExamples::LoadExample);
}

}  // namespace hb
