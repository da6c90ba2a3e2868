#!/usr/bin/env python3
"""Writes MissionsDisplayer.json beside this script: the daily missions window ("tasks") with
its header, group tabs, countdown, rows, claim-all button and tooltip. Same bytes every run."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from uinodes import button, label, node, rect, referrer  # noqa: E402

ROOT = "MissionsDisplayer"
ref = referrer(ROOT)
GROUPS = ["[MissionsDay]", "[MissionsWeek]", "[MissionsMonth]"]


def image(name, sprite, pos, size, color="#FFFFFF", amin=(0.5, 0.5), amax=(0.5, 0.5), pivot=(0.5, 0.5), extra=None, active=True,
          children=None):
    img = {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:" + sprite, "_color": color, "_raycastTarget": False}
    if extra:
        img.update(extra)
    return node(name, [rect(amin, amax, pivot, pos, size), img], children, active)


def marker(pos):
    return image("Marker", "attention", pos, [44, 44], amin=(1, 1), amax=(1, 1), extra={"_preserveAspect": True}, active=False)


def tab(index, key):
    path = "Window/Tabs/Tab%d" % index
    return button("Tab%d" % index, [-320 + 320 * index, 0], [300, 96], "button_wide", "#2B3A55",
                  [label("Text", key, [0, 0], [0, 0], 38, bold=True, key=key, amin=(0, 0), amax=(1, 1), pivot=(0.5, 0.5)),
                   marker([-10, -10])],
                  amin=(0.5, 0.5), amax=(0.5, 0.5), pivot=(0.5, 0.5),
                  more=[{"$type": "Engine.Animation", "_clips": [{"name": "TabEnable", "length": 0.2, "loop": False},
                                                                 {"name": "TabDisable", "length": 0.2, "loop": False}]},
                        {"$type": "MissionSwitchButton", "_button": ref(path), "_animation": ref(path),
                         "_notTakenRewardsMarker": ref(path + "/Marker"),
                         "_enableAnimationName": "TabEnable", "_disableAnimationName": "TabDisable"}])


def row():
    path = "Window/Row"
    return node("Row", [rect((0, 1), (0, 1), (0, 1), [0, 0], [900, 150]),
                        {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:panel", "_color": "#2B3A55", "_raycastTarget": True},
                        {"$type": "Engine.Button"},
                        {"$type": "Engine.LayoutElement", "_preferredHeight": 150, "_minHeight": 150},
                        {"$type": "MissionView", "_misssionRewardText": ref(path + "/Reward/Amount"),
                         "_missionRewardImage": ref(path + "/Reward/Icon"),
                         "_missionDescriptionText": ref(path + "/Description"), "_missionProgressText": ref(path + "/Bar/Progress"),
                         "_missionProgressBarFill": ref(path + "/Bar/Fill"), "_claimRewardButton": ref(path + "/Claim"),
                         "_missionPassed": ref(path + "/Taken"), "_tooltipButton": ref(path)}],
                [label("Description", "", [24, -14], [-300, 60], 34, bold=True, amin=(0, 1), amax=(1, 1), pivot=(0, 1), align="Left"),
                 node("Bar", [rect((0, 0), (1, 0), (0, 0), [24, 20], [-300, 50])],
                      [image("Back", "bar_back", [0, 0], [0, 0], "#16223A", amin=(0, 0), amax=(1, 1)),
                       image("Fill", "bar_fill", [0, 0], [0, 0], "#3FA34D", amin=(0, 0), amax=(1, 1),
                             extra={"_type": "Filled", "_fillMethod": "Horizontal", "_fillAmount": 0}),
                       label("Progress", "", [0, 0], [0, 0], 30, bold=True, amin=(0, 0), amax=(1, 1), pivot=(0.5, 0.5))]),
                 node("Reward", [rect((1, 0.5), (1, 0.5), (1, 0.5), [-24, 0], [240, 110])],
                      [image("Icon", "coin", [10, 0], [70, 70], amin=(0, 0.5), amax=(0, 0.5), pivot=(0, 0.5), extra={"_preserveAspect": True}),
                       label("Amount", "", [90, 0], [-90, 70], 40, bold=True, amin=(0, 0.5), amax=(1, 0.5), pivot=(0, 0.5), align="Left")]),
                 button("Claim", [-24, 0], [240, 110], "button_wide", "#3FA34D",
                        [label("Text", "[Claim]", [0, 0], [0, 0], 40, bold=True, key="[Claim]", amin=(0, 0), amax=(1, 1),
                               pivot=(0.5, 0.5))],
                        amin=(1, 0.5), amax=(1, 0.5), pivot=(1, 0.5), active=False),
                 image("Taken", "checkmark", [-250, 0], [70, 70], "#3FA34D", amin=(1, 0.5), amax=(1, 0.5), pivot=(1, 0.5),
                       extra={"_preserveAspect": True}, active=False)], active=False)


def goal():
    path = "Window/Goal"
    return node("Goal", [rect((0, 1), (0, 1), (0, 1), [0, 0], [290, 130]),
                         {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:panel", "_color": "#2B3A55", "_raycastTarget": False},
                         {"$type": "Engine.LayoutElement", "_preferredHeight": 130, "_minHeight": 130},
                         {"$type": "MissionGoalView", "_goalTitleText": ref(path + "/Title"),
                          "_goalProgressText": ref(path + "/Bar/Progress"), "_goalProgressBarFill": ref(path + "/Bar/Fill"),
                          "_claimGoalButton": ref(path + "/Claim"), "_goalTaken": ref(path + "/Taken")}],
                [label("Title", "", [18, -10], [-36, 48], 32, "#F2C14E", True, amin=(0, 1), amax=(1, 1), pivot=(0, 1), align="Left"),
                 node("Bar", [rect((0, 0), (1, 0), (0, 0), [18, 16], [-150, 50])],
                      [image("Back", "bar_back", [0, 0], [0, 0], "#16223A", amin=(0, 0), amax=(1, 1)),
                       image("Fill", "bar_fill", [0, 0], [0, 0], "#F2C14E", amin=(0, 0), amax=(1, 1),
                             extra={"_type": "Filled", "_fillMethod": "Horizontal", "_fillAmount": 0}),
                       label("Progress", "", [0, 0], [0, 0], 28, bold=True, amin=(0, 0), amax=(1, 1), pivot=(0.5, 0.5))]),
                 button("Claim", [-14, 12], [118, 60], "button_wide", "#3FA34D",
                        [label("Text", "[Claim]", [0, 0], [0, 0], 28, bold=True, key="[Claim]", amin=(0, 0), amax=(1, 1),
                               pivot=(0.5, 0.5))],
                        amin=(1, 0), amax=(1, 0), pivot=(1, 0), active=False),
                 image("Taken", "checkmark", [-40, 16], [56, 56], "#3FA34D", amin=(1, 0), amax=(1, 0), pivot=(1, 0),
                       extra={"_preserveAspect": True}, active=False)], active=False)


def main():
    tooltip_path = "Window/Tooltip"
    window = node("Window", [rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), [0, 0], [1000, 1540]),
                             {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:panel_large", "_raycastTarget": True,
                              "_color": [0.106, 0.149, 0.22, 0.96]}], [
        label("Title", "[ToDoList]", [0, -36], [-200, 80], 56, "#F2C14E", True, amin=(0, 1), amax=(1, 1)),
        button("Close", [-24, -24], [90, 90], "button_round", "#E5484D",
               [image("Icon", "close", [0, 0], [-30, -30], amin=(0, 0), amax=(1, 1), extra={"_preserveAspect": True})],
               amin=(1, 1), amax=(1, 1), pivot=(1, 1)),
        node("Tabs", [rect((0.5, 1), (0.5, 1), (0.5, 1), [0, -140], [960, 100])], [tab(i, k) for i, k in enumerate(GROUPS)]),
        label("LeftTime", "", [0, -256], [-80, 56], 38, "#C9D3E0", amin=(0, 1), amax=(1, 1)),
        node("Content", [rect((0, 1), (1, 1), (0.5, 1), [0, -330], [-100, 840]),
                         {"$type": "Engine.VerticalLayoutGroup", "_spacing": 14, "_childControlWidth": True, "_childControlHeight": True,
                          "_childForceExpandWidth": True, "_childForceExpandHeight": False}]),
        row(),
        node("Goals", [rect((0, 1), (1, 1), (0.5, 1), [0, -1186], [-100, 130]),
                       {"$type": "Engine.HorizontalLayoutGroup", "_spacing": 14, "_childControlWidth": True, "_childControlHeight": True,
                        "_childForceExpandWidth": True, "_childForceExpandHeight": False}]),
        goal(),
        button("ClaimAll", [0, 40], [480, 120], "button_wide", "#3FA34D",
               [label("Text", "[ClaimAll]", [0, 0], [0, 0], 46, bold=True, key="[ClaimAll]", amin=(0, 0), amax=(1, 1),
                      pivot=(0.5, 0.5))], active=False),
        node("Tooltip", [rect((0.5, 0), (0.5, 0), (0.5, 0), [0, 180], [860, 110]),
                         {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:panel", "_color": "#0E1626F0", "_raycastTarget": False},
                         {"$type": "TooltipView", "_tooltipText": ref(tooltip_path + "/Text")}],
             [label("Text", "", [0, 0], [-40, 0], 34, amin=(0, 0), amax=(1, 1), pivot=(0.5, 0.5), wrap=True)], active=False),
    ])
    panel = node(ROOT, [rect((0, 0), (1, 1), (0.5, 0.5), [0, 0], [0, 0]),
                        {"$type": "Engine.Image", "_color": [0, 0, 0, 0.6], "_raycastTarget": True},
                        {"$type": "MissionsDisplayer",
                         "_texts": {"DailyMissionLeftTimeFormat": "{0}H {1}M {2}S", "WeeklyMissionLeftTimeFormat": "{0}D {1}H",
                                    "MonthlyMissionLeftTimeFormat": "{0}D {1}H"},
                         "_endsInLocalizationKey": "[EndsIn]", "_headerLocalizationKey": "[ToDoList]",
                         "_leftTime": ref("Window/LeftTime"), "_window": ref("Window"), "_tooltipView": ref(tooltip_path), "_content": ref("Window/Content"),
                         "_missionViewTemplate": ref("Window/Row"),
                         "_goalsContent": ref("Window/Goals"), "_goalViewTemplate": ref("Window/Goal"),
                         "_goalLocalizationKey": "[MissionGoal]", "_toDoText": ref("Window/Title"),
                         "_missionGroupsSwitchButtons": [ref("Window/Tabs/Tab%d" % i) for i in range(len(GROUPS))],
                         "_claimAllMissionRewardsButton": ref("Window/ClaimAll"), "_closeButtons": [ref("Window/Close")]}],
                 [window], active=False)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "MissionsDisplayer.json")
    with open(out, "w") as f:
        json.dump(panel, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
