// Clip assets: how tracks interpolate, and what a broken clip file is told.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animation.h"
#include "platform/core/transform.h"

namespace hb {
namespace {

using ::testing::HasSubstr;

// Parses inline JSON as if it came from the given path, which is what the broken-clip cases look
// for in the error text. An AssetError from the parser passes straight through to the caller.
std::shared_ptr<AnimationClip> clip(const std::string& json) {
  return parse_animation_clip(Json::parse(json), "c", "content/animation/clips/c.json");
}

TEST(AnimationClipTest, PositionInterpolatesLinearlyAndHoldsOutsideTheKeys) {
  auto c = clip(R"({"tracks": [{"path": "A", "property": "position", "keys": [
      {"time": 0.5, "value": [0, 0, 0]}, {"time": 1.0, "value": [2, 4, -2]}, {"time": 2.0, "value": [2, 0, -2]}]}]})");
  // Refers into the clip's own track list, so the clip must outlive it.
  const AnimationTrack& t = c->tracks[0];
  struct Case {
    float time;
    glm::vec3 expected;
  };
  // Covers each position a time can have: before the first key holds that key, 0.75 is half-way
  // between the first two, 1.0 falls exactly on a key, 1.5 is half-way down from y = 4 to 0, and 9
  // holds the last key.
  for (const Case& k : {Case{0.0f, {0, 0, 0}}, Case{0.75f, {1, 2, -1}}, Case{1.0f, {2, 4, -2}},
                        Case{1.5f, {2, 2, -2}}, Case{9.0f, {2, 0, -2}}}) {
    const glm::vec3 v = t.sample_vector(k.time);
    EXPECT_NEAR(glm::distance(v, k.expected), 0.0f, 1e-5f) << "at " << k.time;
  }
  EXPECT_FLOAT_EQ(c->length, 2.0f) << "the length defaults to the last key";
}

TEST(AnimationClipTest, EulerKeysInterpolateAsAnglesSoLargeTurnsGoTheLongWay) {
  auto c = clip(R"({"tracks": [{"path": "", "property": "rotation", "keys": [
      {"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 270, 0]}]}]})");
  // Three numbers per key are Euler angles in degrees, blended before they become a quaternion:
  // half of 270 is 135. Blending the quaternions by the shortest arc would turn the other way and
  // give -45.
  const glm::quat mid = c->tracks[0].sample_rotation(0.5f);
  const glm::quat expected = euler_degrees_to_quat({0, 135, 0});
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(mid, expected)), 1.0f, 1e-5f);
}

TEST(AnimationClipTest, QuaternionKeysTakeTheShortestArc) {
  // [x, y, z, w]: identity, then 90 degrees about Y written with a negative w.
  const float s = std::sqrt(0.5f);
  // Both y and w are negated, which is the same 90 degree turn with the opposite sign.
  // Interpolation has to flip that sign first; otherwise it would take the 270 degree way round
  // and be at -135 half-way instead of 45. The text form keeps six decimals, hence the looser
  // tolerance below.
  auto c = clip(R"({"tracks": [{"path": "", "property": "rotation", "keys": [
      {"time": 0, "value": [0, 0, 0, 1]}, {"time": 1, "value": [0, )" + std::to_string(-s) + ", 0, " +
                std::to_string(-s) + R"(]}]}]})");
  // The number of values in a key decides how it is read: four make a quaternion, three make
  // angles.
  EXPECT_FALSE(c->tracks[0].euler);
  const glm::quat mid = c->tracks[0].sample_rotation(0.5f);
  EXPECT_NEAR(std::abs(glm::dot(mid, euler_degrees_to_quat({0, 45, 0}))), 1.0f, 1e-4f);
}

TEST(AnimationClipTest, ExplicitLengthAndLoopAreRead) {
  auto c = clip(R"({"length": 3, "loop": true, "tracks": [{"path": "A", "property": "scale",
      "keys": [{"time": 0, "value": [1, 1, 1]}]}]})");
  EXPECT_FLOAT_EQ(c->length, 3.0f);
  EXPECT_TRUE(c->loop);
  // The lookup needs both path and property to match. It returns a pointer to the clip's own
  // track, not a copy, and null when there is no match.
  EXPECT_EQ(c->track("A", TrackProperty::scale), &c->tracks[0]);
  EXPECT_EQ(c->track("A", TrackProperty::position), nullptr);
}

// Each broken clip names the file, where in it, and what is wrong.
struct BadClip {
  // Becomes the end of the test's name, so it must be unique and use only letters, digits and
  // underscores, as GoogleTest requires.
  const char* label;
  const char* json;
  // The place inside the JSON, written as a slash-separated path with array indices counted from
  // 0. It is matched as a substring of the message.
  const char* where;
  // A fragment of the explanation, also matched as a substring, so the wording around it can
  // change freely.
  const char* what;
};

class BadClipTest : public ::testing::TestWithParam<BadClip> {
 protected:
  void SetUp() override { register_animation_types(Registry::instance()); }  // for the event cases
};

// Runs once for each row of the table. Only an AssetError is caught; any other exception leaves
// the body and GoogleTest reports the case as failed.
TEST_P(BadClipTest, IsRefusedWithFileWhereAndWhat) {
  const BadClip& bad = GetParam();
  try {
    clip(bad.json);
    // Reached only if parsing did not throw.
    FAIL() << "loaded a broken clip";
  } catch (const AssetError& e) {
    const std::string message = e.what();
    EXPECT_THAT(message, HasSubstr("content/animation/clips/c.json"));
    EXPECT_THAT(message, HasSubstr(bad.where));
    EXPECT_THAT(message, HasSubstr(bad.what));
  }
}

// An ordering error is blamed on the later key, so 0.8 followed by 0.5 points at keys/1, and equal
// times are refused too. With mixed rotation widths the first key sets the width the others must
// follow. The "misspelt_key" row also lacks a property and has no keys, yet expects the complaint
// about the unknown name, so names have to be checked before contents. The event rows rely on
// Animator being registered; otherwise they would all stop at the unknown component.
const BadClip kBadClips[] = {
    {"unsorted_keys",
     R"({"tracks": [{"path": "A", "property": "position", "keys": [
         {"time": 0.8, "value": [0, 0, 0]}, {"time": 0.5, "value": [1, 0, 0]}]}]})",
     "/tracks/0/keys/1/time", "key times must increase"},
    {"repeated_key_time",
     R"({"tracks": [{"path": "A", "property": "position", "keys": [
         {"time": 0.5, "value": [0, 0, 0]}, {"time": 0.5, "value": [1, 0, 0]}]}]})",
     "/tracks/0/keys/1/time", "key times must increase"},
    {"unknown_property",
     R"({"tracks": [{"path": "A", "property": "colour", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})",
     "/tracks/0/property", "unknown property \"colour\""},
    {"misspelt_key", R"({"tracks": [{"path": "A", "propery": "position", "keys": []}]})", "/tracks/0",
     "unknown key \"propery\""},
    {"misspelt_top_key", R"({"lenght": 2})", "/", "unknown key \"lenght\""},
    {"no_keys", R"({"tracks": [{"path": "A", "property": "scale", "keys": []}]})", "/tracks/0/keys",
     "at least one key"},
    {"short_vector",
     R"({"tracks": [{"path": "A", "property": "position", "keys": [{"time": 0, "value": [0, 0]}]}]})",
     "/tracks/0/keys/0/value", "3 numbers"},
    {"mixed_rotation_widths",
     R"({"tracks": [{"path": "A", "property": "rotation", "keys": [
         {"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 0, 1]}]}]})",
     "/tracks/0/keys/1/value", "3 numbers"},
    {"zero_quaternion",
     R"({"tracks": [{"path": "A", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0, 0]}]}]})",
     "/tracks/0/keys/0/value", "cannot be zero"},
    {"negative_time",
     R"({"tracks": [{"path": "A", "property": "scale", "keys": [{"time": -1, "value": [1, 1, 1]}]}]})",
     "/tracks/0/keys/0/time", "negative"},
    {"text_time",
     R"({"tracks": [{"path": "A", "property": "scale", "keys": [{"time": "0", "value": [1, 1, 1]}]}]})",
     "/tracks/0/keys/0/time", "expected a number"},
    {"length_before_last_key",
     R"({"length": 0.5, "tracks": [{"path": "A", "property": "scale", "keys": [
         {"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [2, 2, 2]}]}]})",
     "/length", "shorter than the last key"},
    {"duplicate_track",
     R"({"tracks": [{"path": "A", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}]},
                    {"path": "A", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}]}]})",
     "/tracks/1", "second track for the same path \"A\""},
    {"loop_without_length", R"({"loop": true})", "/loop", "needs a length"},
    {"event_unknown_component", R"({"length": 1, "events": [{"time": 0, "component": "NoSuchThing", "op": "X"}]})",
     "/events/0/component", "unknown component type \"NoSuchThing\""},
    {"event_unknown_op", R"({"length": 1, "events": [{"time": 0, "component": "Animator", "op": "Plya"}]})",
     "/events/0/op", "\"Animator\" has no operation \"Plya\""},
    {"event_wrong_arg", R"({"length": 1, "events": [{"time": 0, "component": "Animator", "op": "Play", "arg": 3}]})",
     "/events/0/arg", "Animator.Play takes"},
    {"event_after_end",
     R"({"length": 1, "events": [{"time": 2, "component": "Animator", "op": "Play", "arg": "Idle"}]})",
     "/events/0/time", "within the clip"},
};

// The label replaces the default numeric suffix, so a failure reads as "no_keys" and not as an
// index that shifts when a row is inserted.
INSTANTIATE_TEST_SUITE_P(Files, BadClipTest, ::testing::ValuesIn(kBadClips),
                         [](const ::testing::TestParamInfo<BadClip>& param) { return std::string(param.param.label); });

class ClipEventTest : public ::testing::Test {
 protected:
  // Event component and operation names are looked up while the clip is parsed, so the types have
  // to be registered before a test loads one.
  ClipEventTest() { register_animation_types(Registry::instance()); }
};

// The events are written with 1.5 s before 0.5 s on purpose: finding Play at index 0 shows that
// loading sorts them by time, where keys in the wrong order are refused.
TEST_F(ClipEventTest, EventsResolveTheirOperationAndArgumentAtLoadInTimeOrder) {
  auto c = clip(R"({"length": 2, "events": [
      {"time": 1.5, "component": "Animator", "op": "SetTrigger", "arg": "Hit"},
      {"time": 0.5, "component": "Animator", "op": "Play", "arg": "Idle"}]})");
  ASSERT_EQ(c->events.size(), 2u);
  EXPECT_FLOAT_EQ(c->events[0].time, 0.5f);
  EXPECT_EQ(c->events[0].op->name, "Play");
  // The argument is held in a variant; this get throws if loading stored anything other than a
  // string.
  EXPECT_EQ(std::get<std::string>(c->events[0].arg), "Idle");
  EXPECT_EQ(c->events[1].component->name, "Animator");
}

}  // namespace
}  // namespace hb
