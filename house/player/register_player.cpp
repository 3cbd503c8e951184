// The house player's component types, their scene fields and their bound operations.
#include "house/player/register_player.h"

#include "house/opponents/neighbour_controller.h"
#include "house/outcomes/level_failed.h"
#include "house/player/active_switch.h"
#include "house/player/carry_loose_object.h"
#include "house/player/collectable_script.h"
#include "house/player/door.h"
#include "house/player/game_controller.h"
#include "house/player/gameplay_ui_controller.h"
#include "house/player/hidden_door_search.h"
#include "house/player/light_flash.h"
#include "house/player/light_flicker.h"
#include "house/player/progress_fill.h"
#include "house/player/tool_spot.h"
#include "house/player/offer_to_player.h"
#include "house/player/weapon_changer.h"
#include "platform/core/registry.h"

namespace hb {

namespace {

// The strings are case-sensitive keys, and some differ in case alone: pick_sound and Pick_sound
// are two fields, and run is a field while Run is an operation. Tidying the spelling would merge
// or lose entries. Other components share some of these fields: OfferToPlayer writes
// Object_ToEatOrKeyPicked, or Object_toPick together with rb_objecttoPick, and holds back while
// Picked_Up is set. A scene that presets Object_toPick should therefore preset the rigid body of
// the same object.
void register_game_controller(Registry& registry) {
  // Every field, the code-kept ones too: a scene may preset them (Object_toPick) and the
  // scenario runner and the inspector read them.
  registry.add<Game_controller>("Game_controller")
      .field("runBtnSprites", &Game_controller::runBtnSprites)
      .field("runBtnBtn", &Game_controller::runBtnBtn)
      .field("openDoorBtn", &Game_controller::openDoorBtn)
      .field("openLiftBtn", &Game_controller::openLiftBtn)
      .field("upperOpenLiftBtn", &Game_controller::upperOpenLiftBtn)
      .field("closeLiftBtn", &Game_controller::closeLiftBtn)
      .field("liftCabin", &Game_controller::liftCabin)
      .field("UpperLiftDoors", &Game_controller::UpperLiftDoors)
      .field("doorToOpen", &Game_controller::doorToOpen)
      .field("liftDoors", &Game_controller::liftDoors)
      .field("pick_sound", &Game_controller::pick_sound)
      .field("aGamePlay_UiController", &Game_controller::aGamePlay_UiController)
      .field("run", &Game_controller::run)
      .field("animator", &Game_controller::animator)
      .field("Failed_script", &Game_controller::Failed_script)
      .field("Neighbour_Controls", &Game_controller::Neighbour_Controls)
      .field("Gui_Controls", &Game_controller::Gui_Controls)
      .field("Pick_button", &Game_controller::Pick_button)
      .field("drop_button", &Game_controller::drop_button)
      .field("open_button", &Game_controller::open_button)
      .field("open_mainGateButton", &Game_controller::open_mainGateButton)
      .field("Peek_nutton", &Game_controller::Peek_nutton)
      .field("Eat_Button", &Game_controller::Eat_Button)
      .field("Pick_Key", &Game_controller::Pick_Key)
      .field("Open_Case", &Game_controller::Open_Case)
      .field("Pick_banana", &Game_controller::Pick_banana)
      .field("Pick_Explosive", &Game_controller::Pick_Explosive)
      .field("Pick_rope", &Game_controller::Pick_rope)
      .field("Drop_Rope", &Game_controller::Drop_Rope)
      .field("Objectto_peekthrough", &Game_controller::Objectto_peekthrough)
      .field("particle_effectsoverPeekpoint", &Game_controller::particle_effectsoverPeekpoint)
      .field("ParticleeffectOverOverKey", &Game_controller::ParticleeffectOverOverKey)
      .field("ParticleeffectOverOverKey2", &Game_controller::ParticleeffectOverOverKey2)
      .field("blood_particles", &Game_controller::blood_particles)
      .field("Object_toPick", &Game_controller::Object_toPick)
      .field("Object_ToEatOrKeyPicked", &Game_controller::Object_ToEatOrKeyPicked)
      .field("Door_toOpenClose", &Game_controller::Door_toOpenClose)
      .field("close_colliders", &Game_controller::close_colliders)
      .field("rb_objecttoPick", &Game_controller::rb_objecttoPick)
      .field("Picked_Up", &Game_controller::Picked_Up)
      .field("Pick_toEat", &Game_controller::Pick_toEat)
      .field("Rope_Picked", &Game_controller::Rope_Picked)
      .field("Door_opened", &Game_controller::Door_opened)
      .field("PlayertoOpen_mainDoor", &Game_controller::PlayertoOpen_mainDoor)
      .field("Eated_Food", &Game_controller::Eated_Food)
      .field("Key_Picked", &Game_controller::Key_Picked)
      .field("Eated_objectsCounter", &Game_controller::Eated_objectsCounter)
      .field("MustEatatleat_Count", &Game_controller::MustEatatleat_Count)
      .field("NeedtoPeek_first", &Game_controller::NeedtoPeek_first)
      .field("MissionAccomplished", &Game_controller::MissionAccomplished)
      .field("amount_of_force", &Game_controller::amount_of_force)
      .field("Sound_source", &Game_controller::Sound_source)
      .field("Cartoon_eatingPickandDropSoundsource", &Game_controller::Cartoon_eatingPickandDropSoundsource)
      .field("Door_open", &Game_controller::Door_open)
      .field("Door_close", &Game_controller::Door_close)
      .field("main_door_open", &Game_controller::main_door_open)
      .field("Scream_sound", &Game_controller::Scream_sound)
      .field("Pick_sound", &Game_controller::Pick_sound)
      .field("Drop_sound", &Game_controller::Drop_sound)
      .field("open_controller_0", &Game_controller::open_controller_0)
      .field("close_controller_0", &Game_controller::close_controller_0)
      .field("close_controller_1", &Game_controller::close_controller_1)
      .field("close_controller_2", &Game_controller::close_controller_2)
      .field("open_controllerdoor_3", &Game_controller::open_controllerdoor_3)
      .field("close_controller_3", &Game_controller::close_controller_3)
      .field("rb_player", &Game_controller::rb_player)
      .field("IstimeBasedfor_Clear", &Game_controller::IstimeBasedfor_Clear)
      .field("Totaltimefor_Level", &Game_controller::Totaltimefor_Level)
      .field("Timer", &Game_controller::Timer)
      .field("Time_text", &Game_controller::Time_text)
      .field("Numberof_KeysPicked", &Game_controller::Numberof_KeysPicked)
      .field("Case_Opened", &Game_controller::Case_Opened)
      .field("Explsion_Occured", &Game_controller::Explsion_Occured)
      .field("Neighbour_Tied", &Game_controller::Neighbour_Tied)
      .field("Door_Found", &Game_controller::Door_Found)
      .field("Dynamite_Explosion", &Game_controller::Dynamite_Explosion)
      .field("Dynamite", &Game_controller::Dynamite)
      .field("Rope_Tobetied", &Game_controller::Rope_Tobetied)
      .field("Oil_Object", &Game_controller::Oil_Object)
      .field("Banana_ObjectLevel13", &Game_controller::Banana_ObjectLevel13)
      .field("FoodAte_Text", &Game_controller::FoodAte_Text)
      .field("Time_Based", &Game_controller::Time_Based)
      .field("Main_doorOpened", &Game_controller::Main_doorOpened)
      .field("ExplosionAudioSource", &Game_controller::ExplosionAudioSource)
      .field("Box_OpeningAudiosource", &Game_controller::Box_OpeningAudiosource)
      .field("Hitted_HeadSoundSource", &Game_controller::Hitted_HeadSoundSource)
      .field("Player_On_Floor", &Game_controller::Player_On_Floor)
      .field("door_opening_sound", &Game_controller::door_opening_sound)
      .field("pick_lock", &Game_controller::pick_lock)
      .field("pick_lock_child", &Game_controller::pick_lock_child)
      .field("night_vision_btn", &Game_controller::night_vision_btn)
      .field("night_vision_child", &Game_controller::night_vision_child)
      .field("switch_weapons_btn", &Game_controller::switch_weapons_btn)
      .field("switch_weapons_child_sprite", &Game_controller::switch_weapons_child_sprite)
      .field("switch_weapons_child_sprites", &Game_controller::switch_weapons_child_sprites)
      .field("Weapons", &Game_controller::Weapons)
      .field("night_vision_bool", &Game_controller::night_vision_bool)
      .field("night_vision_color", &Game_controller::night_vision_color)
      .field("night_vision_off_color", &Game_controller::night_vision_off_color)
      .field("shopPanel", &Game_controller::shopPanel)
      .field("locked_door", &Game_controller::locked_door)
      .field("weapon_num", &Game_controller::weapon_num)
      .field("liftUp", &Game_controller::liftUp)
      .op("Togle_BtnClicked", &Game_controller::Togle_BtnClicked)
      .op("Run", &Game_controller::Run)
      .op("Idle", &Game_controller::Idle)
      .op("Pick", &Game_controller::Pick)
      .op("OnclickPick", &Game_controller::OnclickPick)
      .op("OnclickPdrop", &Game_controller::OnclickPdrop)
      .op("OnclickEat", &Game_controller::OnclickEat)
      .op("OnclickKeyPicked", &Game_controller::OnclickKeyPicked)
      .op("OnclickOpenCase", &Game_controller::OnclickOpenCase)
      .op("Open_Door", &Game_controller::Open_Door)
      .op("OnclickOpenDoor", &Game_controller::OnclickOpenDoor)
      .op("OnclickOpenDoor_Main", &Game_controller::OnclickOpenDoor_Main)
      .op("OpenLift", &Game_controller::OpenLift)
      .op("UpperOpenLift", &Game_controller::UpperOpenLift)
      .op("CloseLift", &Game_controller::CloseLift)
      .op("Switch_Weapon", &Game_controller::Switch_Weapon)
      .op("Activate_Night_Vision", &Game_controller::Activate_Night_Vision)
      .op("Open_door_using_pick_lock", &Game_controller::Open_door_using_pick_lock)
      .op("Purchase_Binoculors", &Game_controller::Purchase_Binoculors)
      .op("OnclickPeek_Button", &Game_controller::OnclickPeek_Button)
      .op("OnclickPick_banana", &Game_controller::OnclickPick_banana)
      .op("OnclickPick_Explosive", &Game_controller::OnclickPick_Explosive)
      .op("OnclickPick_Rope", &Game_controller::OnclickPick_Rope)
      .op("OnclickPdrop_Tie", &Game_controller::OnclickPdrop_Tie);
}

}  // namespace

// Registers the small types in place and hands the long list of Game_controller to its helper.
// Each add stands alone, and a type used by a scene of the house player has to be listed here
// before the registry can know it by name.
void register_player_types(Registry& registry) {
  // Game_controller answers for the whole set, though it is added near the end of the list. If its
  // name changes in the helper, change it here too: find() would no longer match, and a second
  // call would add Door and the rest again. New types go below this check for the same reason.
  if (registry.find("Game_controller")) return;  // the app and a test fixture may both ask
  // Both fields are state as well as scene settings, so a dump taken during play shows how the
  // door stands now, not necessarily how the scene placed it.
  registry.add<Door>("Door").field("opened", &Door::opened).field("locked", &Door::locked);
  // Data only: with no operation listed, a button cannot be bound to this component through the
  // registry.
  registry.add<CollectableScript>("CollectableScript")
      .field("itemNo", &CollectableScript::itemNo)
      .field("priceReward", &CollectableScript::priceReward);
  registry.add<weaponChanger>("weaponChanger")
      .field("weaponButton", &weaponChanger::weaponButton)
      .field("lockImage", &weaponChanger::lockImage)
      .field("lighter", &weaponChanger::lighter)
      .op("checkButtonStatus", &weaponChanger::checkButtonStatus)
      .op("lighterChange", &weaponChanger::lighterChange);
  // The reverse case, operations without fields: there is nothing for a scene to set, only calls
  // to bind.
  registry.add<ActiveSwitch>("ActiveSwitch").op("SetActive", &ActiveSwitch::SetActive).op("Toggle", &ActiveSwitch::Toggle);
  // found is public state and is listed, so it can be preset and inspected, while the private
  // shown_ is the component's own memory and stays out. looked_at() is a query for C++ callers, so
  // Search is the one operation. A scene that leaves reach unset keeps the header's 2 metres.
  registry.add<HiddenDoorSearch>("HiddenDoorSearch")
      .field("button", &HiddenDoorSearch::button)
      .field("reach", &HiddenDoorSearch::reach)
      .field("found", &HiddenDoorSearch::found)
      .op("Search", &HiddenDoorSearch::Search);
  registry.add<ToolSpot>("ToolSpot")
      .field("item", &ToolSpot::item)
      .field("button", &ToolSpot::button)
      .field("needs_rope", &ToolSpot::needs_rope);
  // Game seconds, to be set to the length of the work the bar stands for. At zero or below,
  // update() returns before it divides, so the bar stays empty as on_enable() left it.
  registry.add<ProgressFill>("ProgressFill").field("seconds", &ProgressFill::seconds);
  // Brightness is not a field here: start() reads it from the Light, and depth is a share of it.
  // With an intensity of 2 and a depth of 0.25, new levels fall between 1.5 and 2.5. rate does two
  // jobs: at 12, a frame of 0.02 seconds has a 0.24 chance of a new level and also closes 0.24 of
  // the gap to the current one. Raising it makes the flame both busier and sharper.
  registry.add<LightFlicker>("LightFlicker").field("depth", &LightFlicker::depth).field("rate", &LightFlicker::rate);
  // Named like ProgressFill's field but counted in real seconds, so a pause does not stretch it.
  // With 1.2 seconds, the light is at a quarter of its peak when 0.3 are left. At zero or below
  // the fade does not run and the light stays at its peak. The peak comes from the Light's own
  // intensity, so set the brightness there.
  registry.add<LightFlash>("LightFlash").field("seconds", &LightFlash::seconds);
  register_game_controller(registry);
  // carry decides which of the controller's fields the volume writes on entry: off, the food, key
  // or case; on, the loose object and its rigid body, and only while his hands are empty. An unset
  // offered falls back to the volume's parent, so a volume placed under its object needs no
  // reference. player_inside_ is not listed, because the trigger events alone keep it: a volume
  // starts out as not entered. Where volumes overlap, the one entered last wins, since each entry
  // overwrites the pointer.
  registry.add<OfferToPlayer>("OfferToPlayer")
      .field("offered", &OfferToPlayer::offered)
      .field("carry", &OfferToPlayer::carry);
  // carried is listed beside the button, so the inspector can show it, and Carry is the operation
  // a scene can bind.
  registry.add<CarryLooseObject>("CarryLooseObject")
      .field("carry_button", &CarryLooseObject::carry_button)
      .field("carried", &CarryLooseObject::carried)
      .op("Carry", &CarryLooseObject::Carry);
}

}  // namespace hb
