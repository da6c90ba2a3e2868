"""Building blocks of the UI template scripts: scene nodes, rect transforms, labels and
buttons as the scene loader reads them. Imported by the Make*.py scripts under assets/UI."""


def rect(amin, amax, pivot, pos, size):
    return {"$type": "Engine.RectTransform", "_anchorMin": list(amin), "_anchorMax": list(amax), "_pivot": list(pivot),
            "_anchoredPosition": list(pos), "_sizeDelta": list(size)}


def node(name, components, children=None, active=True, rotation=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    if rotation is not None:
        n["transform"] = {"rotation": [0, 0, rotation]}
    n["components"] = components
    if children:
        n["children"] = children
    return n


def label(name, text, pos, size, font_size, color="#FFFFFF", bold=False, key=None, amin=(0.5, 1), amax=(0.5, 1),
          pivot=(0.5, 1), align=None, wrap=False):
    lab = {"$type": "Engine.Label", "_text": text, "_fontSize": font_size, "_color": color, "_raycastTarget": False, "_wrap": wrap}
    if bold:
        lab["_font"] = "Bold"
    if align:
        lab["_alignment"] = align
    comps = [rect(amin, amax, pivot, pos, size), lab]
    if key:
        comps.append({"$type": "Engine.LocalizedLabel", "_table": "Text Localization", "_key": key})
    return node(name, comps)


def button(name, pos, size, sprite, color, children, amin=(0.5, 0), amax=(0.5, 0), pivot=(0.5, 0), active=True, more=None):
    """A pressable atlas image that clicks."""
    comps = [rect(amin, amax, pivot, pos, size),
             {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:" + sprite, "_color": color},
             {"$type": "Engine.Button"},
             {"$type": "Game.AudioSystem.Test.AudioPlayer", "_key": "ButtonClick", "button": True}]
    if more:
        comps += more
    return node(name, comps, children, active)


def referrer(root):
    """ref(path) -> a reference to the node at root/path of the template."""
    return lambda path: {"$ref": root + "/" + path}
