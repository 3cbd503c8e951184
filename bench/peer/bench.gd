# The same workloads as ours, in Godot 3.2 headless (godot3-server), run by scripts/bench-peer.sh:
#   idle nodes   N nodes whose _process counts frames: one frame, minus an empty tree's frame
#   timers       N coroutines each waiting 0.5 to 1.1 s on a scene-tree timer, in a loop
#   walk         10,000 walkers stepping along eight-point loops: move, turn by slerp, count down
#   rays         every ray of the shared ray world (bench/peer/ray_world.py), once
#   scene build  N nodes built in rooms of ten (a root and nine children), as our scene bench
# Prints one JSON line: {"name": microseconds, ...} plus the ray hits.
extends SceneTree

const FRAMES = 120

var results = {}
var world_file = ""
var only_rays = false

class Idle extends Node:
	var frames = 0
	func _process(_delta):
		frames += 1

class Walker extends Spatial:
	var path = []
	var count = 8
	var speed = 1.5
	func _process(delta):
		var target = path[path.size() - count]
		var to = target - translation
		var d = to.length()
		if d > 0.0:
			translation += to / d * min(speed * delta, d)
			var look = Transform().looking_at(to, Vector3.UP).basis
			transform.basis = Basis(Quat(transform.basis).slerp(Quat(look), delta))
		if d < 1.0:
			count -= 1
			if count == 0:
				count = path.size()

func _init():
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--world="):
			world_file = arg.substr(8, arg.length() - 8)
		if arg == "--only-rays":
			only_rays = true
	call_deferred("run_all")

func frame_us(frames):
	yield(self, "idle_frame")
	var start = OS.get_ticks_usec()
	for i in range(frames):
		yield(self, "idle_frame")
	return float(OS.get_ticks_usec() - start) / frames

func clear_root():
	for child in root.get_children():
		root.remove_child(child)
		child.free()

func waiter(wait):
	while true:
		yield(create_timer(wait), "timeout")

func run_all():
	if only_rays:
		yield(rays(), "completed")
		print(JSON.print(results))
		quit()
		return
	var empty = yield(frame_us(FRAMES), "completed")
	results["empty_frame"] = empty
	for n in [1000, 10000, 100000]:
		for i in range(n):
			root.add_child(Idle.new())
		var t = yield(frame_us(FRAMES), "completed")
		results["idle_nodes_%d" % n] = t - empty
		clear_root()
	var rng = RandomNumberGenerator.new()
	rng.seed = 7
	for n in [1000, 10000, 100000]:
		for i in range(n):
			waiter(rng.randf_range(0.5, 1.1))
		yield(frame_us(FRAMES), "completed")  # settle into the steady state
		var t = yield(frame_us(FRAMES), "completed")
		results["timers_%d" % n] = t - empty
		# The waiters never end; a fresh tree for the rest would be cleaner, but the later
		# workloads subtract the frame measured just before them instead.
		empty = yield(frame_us(FRAMES), "completed")
	var walkers = 10000
	for i in range(walkers):
		var w = Walker.new()
		var p = i % 16
		for k in range(8):
			var a = k * 0.785 + p
			w.path.append(Vector3(cos(a) * (10.0 + p), 0.0, sin(a) * (10.0 + p)))
		w.translation = w.path[i % 8] + Vector3(rng.randf_range(-1, 1), 0, rng.randf_range(-1, 1))
		root.add_child(w)
	var base = empty
	var walk = yield(frame_us(FRAMES), "completed")
	results["walk_10000"] = walk - base
	clear_root()
	empty = yield(frame_us(FRAMES), "completed")
	if world_file != "":
		yield(rays(), "completed")
	for n in [1000, 10000, 100000]:
		var start = OS.get_ticks_usec()
		for r in range(n / 10):
			var room = Spatial.new()
			room.name = "Room%d" % r
			room.translation = Vector3(r, 0, 0)
			for c in range(1, 10):
				var item = Spatial.new()
				item.name = "Item%d" % c
				room.add_child(item)
			root.add_child(room)
		results["scene_build_%d" % n] = float(OS.get_ticks_usec() - start)
		clear_root()
	print(JSON.print(results))
	quit()

func rays():
	var f = File.new()
	if f.open(world_file, File.READ) != OK:
		results["rays_error"] = "cannot open " + world_file
		return
	var doc = JSON.parse(f.get_as_text()).result
	f.close()
	var holder = Spatial.new()
	root.add_child(holder)
	for b in doc["boxes"]:
		var body = StaticBody.new()
		var shape = CollisionShape.new()
		shape.shape = BoxShape.new()
		shape.shape.extents = Vector3(b["size"][0], b["size"][1], b["size"][2]) / 2.0
		# Bullet grows each shape by its margin (4 cm by default): boxes would be hit that the
		# exact test misses. Ours casts against the exact boxes.
		shape.shape.margin = 0.001
		body.add_child(shape)
		body.translation = Vector3(b["at"][0], b["at"][1], b["at"][2])
		holder.add_child(body)
	for i in range(10):
		yield(self, "physics_frame")
	yield(self, "idle_frame")
	var space = root.get_world().direct_space_state
	var length = doc["ray_length"]
	var list = []
	for r in doc["rays"]:
		var o = Vector3(r["origin"][0], r["origin"][1], r["origin"][2])
		var d = Vector3(r["direction"][0], r["direction"][1], r["direction"][2])
		list.append([o, o + d * length])
	var rounds = 20
	var hits = 0
	var hit_list = []
	var start = OS.get_ticks_usec()
	for k in range(rounds):
		hits = 0
		for pair in list:
			if not space.intersect_ray(pair[0], pair[1]).empty():
				hits += 1
	results["rays_all"] = float(OS.get_ticks_usec() - start) / rounds
	if only_rays:
		for i in range(list.size()):
			if not space.intersect_ray(list[i][0], list[i][1]).empty():
				hit_list.append(i)
		results["rays_hit_list"] = hit_list
	results["rays_hits"] = hits
	results["rays_exact_hits"] = doc["exact_hits"]
	results["rays_count"] = list.size()
	clear_root()
