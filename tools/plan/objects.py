"""Scene-object builders shared by every part of the tool: objects, meshes, colliders, boxes and
lights, with numbers rounded so the written scene is stable. May touch: nothing."""

def num(x):
    """Rounds to 4 decimals and writes whole numbers without a fraction, so output is stable."""
    if isinstance(x, bool) or not isinstance(x, (int, float)):
        return x
    r = round(float(x), 4)
    if r == 0:
        return 0
    return int(r) if r == int(r) else r


def vec(*xs):
    return [num(x) for x in xs]




def obj(name, position=None, scale=None, rotation=None, components_=None, children=None, **props):
    o = {"name": name}
    for k in ("tag", "layer", "active"):
        if k in props:
            o[k] = props.pop(k)
    if props:
        raise TypeError(f"unknown object properties {sorted(props)}")
    if position is not None:
        o["position"] = vec(*position)
    if rotation is not None and any(abs(a) > 1e-9 for a in rotation):
        o["rotation"] = vec(*rotation)
    if scale is not None:
        o["scale"] = vec(*scale)
    if components_:
        o["components"] = components_
    if children is not None:
        o["children"] = children
    return o


def mesh(colour, primitive="box", emissive=False):
    fields = {}
    if primitive != "box":
        fields["primitive"] = primitive
    fields["color"] = vec(*colour, 1)
    if emissive:
        fields["emissive"] = True
    return {"type": "MeshRenderer", "fields": fields}


def box_collider(trigger=False, size=None, center=None):
    fields = {}
    if trigger:
        fields["is_trigger"] = True
    if size is not None:
        fields["size"] = vec(*size)
    if center is not None:
        fields["center"] = vec(*center)
    c = {"type": "BoxCollider"}
    if fields:
        c["fields"] = fields
    return c


def solid_box(name, x0, x1, y0, y1, z0, z1, colour, collide=True, emissive=False):
    """An axis-aligned box from its extents: a scaled unit box with a matching collider."""
    comps = [mesh(colour, emissive=emissive)]
    if collide:
        comps.append(box_collider())
    return obj(name, position=((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2),
               scale=(x1 - x0, y1 - y0, z1 - z0), components_=comps)


def light(kind, colour, intensity, range_=None):
    fields = {"kind": kind, "color": vec(*colour, 1), "intensity": num(intensity)}
    if range_ is not None:
        fields["range"] = num(range_)
    return {"type": "Light", "fields": fields}


