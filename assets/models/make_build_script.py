#!/usr/bin/python3
"""Writes tests/scripts/build_all_models.txt, the runner script that builds every model by
dragging each part onto its mark, from the model descriptions (so it follows their steps).

usage: make_build_script.py [OUT]
"""
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

PREVIEW_WAIT = 6.5   # seconds: the opening is at most about 5.3 s, then the first entrance
STEP_WAIT = 2.2      # vanishing 0.5 s, "leaving" 0.5 s, the next entrance under 1 s
LAST_WAIT = 2.0      # vanishing and the finished model's longer "leaving"


PROMPT_WAIT = 5.0333  # seconds: the preview's end, where a fresh install's like prompt opens
PROMPT_ANSWER = ["tap cancel", "wait 0.7", "tap cancel", "wait 0.7"]   # 2 + 42 + 2 + 42 frames


def build(out, module, start, first=False):
    model = importlib.import_module(module)
    out += [f"# {model.NAME}", start, "wait 1", f"screenshot {model.NAME}_preview.png"]
    if first:
        # Answered within the same 6.5 s, so every later frame stays where it was.
        out += [f"wait {PROMPT_WAIT}", f"screenshot {model.NAME}_like_prompt.png",
                "# The preview's end is a fresh install's first promotion moment: the like prompt, above the",
                "# first step. Thumbs down, then no to the note; the waits add up to the 7.5 s as before."]
        out += PROMPT_ANSWER
    else:
        out.append(f"wait {PREVIEW_WAIT}")
    for k, step in enumerate(model.STEPS):
        out.append(f"screenshot {model.NAME}_step{k + 1}.png")
        out += [f"drag part_{p} part_{p}_dest 0.4" for p in step]
        out.append(f"wait {LAST_WAIT if k == len(model.STEPS) - 1 else STEP_WAIT}")
    out.append(f"screenshot {model.NAME}_done.png")


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "tests", "scripts",
                                                                  "build_all_models.txt")
    out = ["# From a fresh data directory: builds the three models in the order they unlock, then",
           "# the five-into-one model, by dragging every part onto its mark; a screenshot of every",
           "# step and of each finished model. Written by assets/models/make_build_script.py.",
           "wait 3", "screenshot home.png", "tap menu_start", "wait 2", "screenshot choose_fresh.png"]
    build(out, "dino", "tap button_dino", first=True)
    out.append("expect newform_btn")
    build(out, "robot", "tap newform_btn")
    out.append("expect newform_btn")
    build(out, "plane", "tap newform_btn")
    out += ["# The sixth counted promotion call of a fresh install (this model's end) shows an",
            "# interstitial over the completion dialog; its cross closes it.",
            "tap cancel", "wait 0.7", "expect newform_btn"]
    out += ["tap newform_btn", "wait 3", "screenshot home_after.png"]
    build(out, "combined", "tap button_five2one")
    out += ["tap back_btn", "wait 3", "screenshot home_end.png",
            "# expect-setting assemble_completed_index 3", "# expect-setting is_assemble_completed 1"]
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
