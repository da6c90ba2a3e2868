#!/usr/bin/env python3
"""Writes FlagQuizPopUp.json beside this script: the flag quiz's pop-up with its header,
start, quiz and result screens. Same bytes every run."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from uinodes import button, label, node, rect, referrer  # noqa: E402

ROOT = "FlagQuizPopUp"
ref = referrer(ROOT)


def caption(key):
    return label("Text", key, [0, 0], [0, 0], 50, bold=True, key=key, amin=(0, 0), amax=(1, 1), pivot=(0.5, 0.5))


def reward(path, y):
    # A coin with the reward's amount beside it.
    name = path.split("/")[-1]
    return node(name, [rect([0.5, 1], [0.5, 1], [0.5, 1], [0, y], [600, 130]),
                       {"$type": "TQ.UI.RewardElement", "_rewardImage": ref("Window/" + path + "/Icon"),
                        "_text": ref("Window/" + path + "/Amount")}],
                [node("Icon", [rect([0, 0.5], [0, 0.5], [0, 0.5], [40, 0], [110, 110]),
                               {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:coin", "_raycastTarget": False, "_preserveAspect": True}]),
                 label("Amount", "", [170, 0], [-190, 110], 84, bold=True, amin=(0, 0), amax=(1, 1), pivot=(0, 0.5))])


def main():
    hearts = [node("Heart%d" % i, [rect([1, 1], [1, 1], [1, 1], [-130 - 80 * (2 - i), -40], [70, 70]),
                                   {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:heart", "_color": "#E5484D",
                                    "_raycastTarget": False, "_preserveAspect": True}]) for i in range(3)]
    header = [label("Level", "", [60, -40], [400, 70], 52, "#F2C14E", True, amin=(0, 1), amax=(0, 1), pivot=(0, 1))] + hearts

    start = node("Start", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])], [
        label("Title", "[FlagQuiz]", [0, -140], [-80, 80], 60, "#F2C14E", True, "[FlagQuiz]", amin=(0, 1), amax=(1, 1)),
        label("Hint", "[FlagQuizHint]", [0, -230], [-80, 60], 36, "#C9D3E0", key="[FlagQuizHint]", amin=(0, 1), amax=(1, 1)),
        reward("Start/StartReward", -320),
        label("AttemptsCaption", "[FlagQuizAttempts]", [-170, -500], [360, 56], 36, "#C9D3E0", key="[FlagQuizAttempts]"),
        label("Attempts", "", [-170, -560], [360, 70], 56, bold=True),
        label("TimerCaption", "[FlagQuizRenew]", [170, -500], [360, 56], 36, "#C9D3E0", key="[FlagQuizRenew]"),
        label("Timer", "", [170, -560], [360, 70], 56, bold=True),
        button("Play", [0, 60], [500, 130], "button_wide", "#3FA34D", [
            caption("[Play]"),
            node("Ad", [rect([1, 1], [1, 1], [0.5, 0.5], [-10, -10], [70, 70]),
                        {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:ad", "_raycastTarget": False, "_preserveAspect": True}])]),
    ])
    answers = []
    for i in range(4):
        x = -190 if i % 2 == 0 else 190
        y = -380 if i < 2 else -640
        answers.append(node("Answer%d" % i, [rect([0.5, 1], [0.5, 1], [0.5, 0.5], [x, y], [340, 230]),
                                              {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:flag_unknown", "_preserveAspect": False},
                                              {"$type": "Engine.Button"},
                                              {"$type": "Game.AudioSystem.Test.AudioPlayer", "_key": "ButtonClick", "button": True}]))
    masks = [node(name, [rect([0.5, 1], [0.5, 1], [0.5, 0.5], [0, -380], [150, 150]),
                         {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:" + sprite, "_color": color, "_raycastTarget": False,
                          "_preserveAspect": True}], active=False)
             for name, sprite, color in (("Correct", "checkmark", "#3FE06B"), ("Wrong", "no", "#FF4D4F"))]
    quiz = node("Quiz", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                         {"$type": "Engine.Animator", "_controller": "FlagQuizQuestion"}], [
        label("Left", "", [0, -120], [300, 60], 44, "#C9D3E0", True, amin=(0.5, 1), amax=(0.5, 1)),
        label("Country", "", [0, -160], [-80, 80], 60, bold=True, amin=(0, 1), amax=(1, 1)),
    ] + answers + masks + [
        node("BarBack", [rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 80], [760, 44]),
                         {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:bar_back", "_color": "#2E3B52", "_raycastTarget": False}], [
            node("Fill", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-8, -8]),
                          {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:bar_fill", "_type": "Filled", "_fillMethod": "Horizontal",
                           "_fillAmount": 1, "_raycastTarget": False}])]),
    ], active=False)
    result = node("Result", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])], [
        node("Win", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])], [
            label("Title", "[FlagQuizWin]", [0, -150], [-80, 90], 72, "#F2C14E", True, "[FlagQuizWin]", amin=(0, 1), amax=(1, 1)),
            reward("Result/Win/WinReward", -300),
            button("Next", [0, 60], [500, 130], "button_wide", "#3FA34D", [caption("[NextLevel]")]),
        ]),
        node("Loose", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])], [
            label("Title", "[FlagQuizLose]", [0, -150], [-80, 90], 72, "#FF6B6B", True, "[FlagQuizLose]", amin=(0, 1), amax=(1, 1)),
            node("Icon", [rect([0.5, 1], [0.5, 1], [0.5, 1], [0, -290], [220, 220]),
                          {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:defeat", "_raycastTarget": False, "_preserveAspect": True}]),
            button("Restart", [0, 60], [500, 130], "button_wide", "#3F7FD9", [
                caption("[TryAgain]"),
                node("Ad", [rect([1, 1], [1, 1], [0.5, 0.5], [-10, -10], [70, 70]),
                            {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:ad", "_raycastTarget": False, "_preserveAspect": True}])]),
        ], active=False),
    ], active=False)
    quit_button = button("Quit", [-20, -20], [76, 76], "button_round", "#2E3B52", [
        node("Icon", [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-32, -32]),
                      {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:close", "_raycastTarget": False, "_preserveAspect": True}])],
        amin=(1, 1), amax=(1, 1), pivot=(1, 1))
    window = node("Window", [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [900, 1000]),
                             {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:panel_large", "_color": [0.106, 0.149, 0.22, 0.98]}],
                  header + [start, quiz, result, quit_button])
    answer_refs = [ref("Window/Quiz/Answer%d" % i) for i in range(4)]
    popup = {"$type": "FlagQuizPopUp",
             "_hearts": [ref("Window/Heart%d" % i) for i in range(3)], "_levelText": ref("Window/Level"), "_levelKey": "[Level]",
             "_startScreenContainer": ref("Window/Start"), "_rewardUI": ref("Window/Start/StartReward"),
             "_attemptsLeftText": ref("Window/Start/Attempts"), "_newAttemptTimerText": ref("Window/Start/Timer"),
             "_playButton": ref("Window/Start/Play"), "_adPlayButtonMarker": ref("Window/Start/Play/Ad"),
             "_quizScreenContainer": ref("Window/Quiz"), "_questionAnswerButtons": answer_refs,
             "_flagText": ref("Window/Quiz/Country"), "_questionsLeftText": ref("Window/Quiz/Left"),
             "_gradient": [[0.898, 0.282, 0.302, 1], [0.949, 0.757, 0.306, 1], [0.247, 0.878, 0.42, 1]],
             "_progressLine": ref("Window/Quiz/BarBack/Fill"), "_questionAnimator": ref("Window/Quiz"),
             "_correctMask": ref("Window/Quiz/Correct"), "_wrongMask": ref("Window/Quiz/Wrong"),
             "_winLooseScreenContainer": ref("Window/Result"), "_winScreen": ref("Window/Result/Win"),
             "_looseScreen": ref("Window/Result/Loose"), "_looseRestartButton": ref("Window/Result/Loose/Restart"),
             "_winRewardElement": ref("Window/Result/Win/WinReward"), "_winNextevelButton": ref("Window/Result/Win/Next"),
             "_quitButton": ref("Window/Quit")}
    root = node(ROOT, [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                       {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:white", "_color": [0, 0, 0, 0.6]}, popup], [window], active=False)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), ROOT + ".json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(root, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
