#!/usr/bin/python3
"""Sound recipes: every sound of the game, synthesized with sox (MP3 through lame).

usage: recipes.py NAME OUT     NAME is the runtime file name, e.g. "pressed.mp3"
The output's extension picks the container: .wav stays WAV (16-bit mono 44.1 kHz); .mp3 and
.msp3 are MP3 data (the game's "enemy_hit.msp3" is MP3 data under an unusual extension).
"""
import os
import subprocess
import sys
import tempfile

RATE = "44100"
EFFECT_PEAK_DB = "-3"
MUSIC_PEAK_DB = "-6"


def sox(*args):
    subprocess.run(["sox", "-q", "-V1", *args], check=True)


SHAPING = ("lowpass", "highpass", "bandpass", "fade", "tremolo")


def gen(out, *effects):
    """One generated sound: sox's null input through the given synth/effects chain.

    A trailing "gain N" is applied right after the synth, before any filter, so that a
    filter's ringing never clips."""
    effects = list(effects)
    if len(effects) >= 2 and effects[-2] == "gain":
        gain = effects[-2:]
        del effects[-2:]
        at = next((i for i, e in enumerate(effects) if e in SHAPING), len(effects))
        effects[at:at] = gain
    sox("-n", "-r", RATE, "-c", "1", "-b", "16", out, *effects)


def mix(out, *parts):
    sox("-m", *parts, out)


def concat(out, *parts):
    sox(*parts, out)


def note_hz(name):
    """'C5' -> Hz (A4 = 440), sharps as 'C#5'."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]] + (1 if "#" in name else 0)
    octave = int(name[-1])
    return 440.0 * 2 ** ((semis + (octave - 4) * 12) / 12)


class Work:
    def __init__(self, tmp):
        self.tmp, self.n = tmp, 0

    def f(self):
        self.n += 1
        return os.path.join(self.tmp, f"part{self.n}.wav")


# --- effects -----------------------------------------------------------------------------

def pressed(w, out):
    # A bubbly "blip": a quick upward sine sweep with a soft click on top.
    a, b = w.f(), w.f()
    gen(a, "synth", "0.09", "sine", "520:1250", "fade", "q", "0.004", "0.09", "0.06", "gain", "-4")
    gen(b, "synth", "0.012", "pinknoise", "fade", "0", "0.012", "0.01", "gain", "-14")
    mix(out, a, b)


def put_down(w, out):
    # A toy part snapping into place: a wooden knock plus a bright little "click".
    knock, click = w.f(), w.f()
    gen(knock, "synth", "0.16", "sine", "240:110", "fade", "0", "0.16", "0.14", "gain", "-2")
    gen(click, "synth", "0.03", "square", "2200", "fade", "0", "0.03", "0.028", "gain", "-16")
    mix(out, knock, click)


def enemy_attack(w, out):
    # A grumbly robot chomp: low saw with a fast wobble, twice.
    bite = w.f()
    gen(bite, "synth", "0.18", "sawtooth", "140:80", "tremolo", "28", "80",
        "lowpass", "1200", "fade", "0", "0.18", "0.08", "gain", "-6")
    gap = w.f()
    gen(gap, "trim", "0", "0.05")
    concat(out, bite, gap, bite)


def select_assemble(w, out):
    # A happy rising arpeggio that ends on a bell-like ding: "let's build!"
    parts = []
    for n in ["C5", "E5", "G5"]:
        p = w.f()
        gen(p, "synth", "0.08", "pluck", f"{note_hz(n):.2f}", "fade", "0", "0.08", "0.03", "gain", "-5")
        parts.append(p)
    ding = w.f()
    gen(ding, "synth", "0.45", "sine", f"{note_hz('C6'):.2f}", "sine", f"{note_hz('C7'):.2f}",
        "fade", "0", "0.45", "0.4", "gain", "-6")
    concat(out, *parts, ding)


def select_game(w, out):
    # A little fanfare "ta-da-daaa" on square waves, softened.
    parts = []
    for n, d in [("G4", 0.09), ("C5", 0.09), ("E5", 0.09), ("G5", 0.4)]:
        p = w.f()
        gen(p, "synth", f"{d}", "square", f"{note_hz(n):.2f}", "lowpass", "2500",
            "fade", "0.005", f"{d}", f"{min(d * 0.6, 0.3):.2f}", "gain", "-12")
        parts.append(p)
    concat(out, *parts)


def counting(w, out):
    # The count-down tick: a wood-block "tock".
    a, b = w.f(), w.f()
    gen(a, "synth", "0.12", "sine", "1100", "fade", "0", "0.12", "0.115", "gain", "-5")
    gen(b, "synth", "0.02", "whitenoise", "bandpass", "1800", "400h", "fade", "0", "0.02", "0.018", "gain", "-10")
    mix(out, a, b)


def enemy_hit(w, out):
    # A cartoon "bonk": a falling tone over a short noise burst.
    a, b = w.f(), w.f()
    gen(a, "synth", "0.2", "sine", "420:150", "fade", "0", "0.2", "0.15", "gain", "-3")
    gen(b, "synth", "0.05", "brownnoise", "fade", "0", "0.05", "0.04", "gain", "-6")
    mix(out, a, b)


def fire(w, out):
    # A toy cannon "pew": square sweep down with a puff of noise.
    a, b = w.f(), w.f()
    gen(a, "synth", "0.16", "square", "1500:260", "lowpass", "3000", "fade", "0", "0.16", "0.12", "gain", "-12")
    gen(b, "synth", "0.08", "pinknoise", "highpass", "800", "fade", "0", "0.08", "0.07", "gain", "-12")
    mix(out, a, b)


# --- the battle's weapons and monsters (named in minigame1/minigame1.xml) -------------------

def battle_cannon(w, out):
    # The dinosaur's back cannon: a round, low "thoomp" with a puff.
    a, b = w.f(), w.f()
    gen(a, "synth", "0.22", "sine", "210:70", "fade", "0", "0.22", "0.16", "gain", "-2")
    gen(b, "synth", "0.1", "brownnoise", "lowpass", "900", "fade", "0", "0.1", "0.09", "gain", "-6")
    mix(out, a, b)


def battle_roar(w, out):
    # The dinosaur head's little "rawr": a wobbly saw that rises and falls.
    up, down = w.f(), w.f()
    gen(up, "synth", "0.12", "sawtooth", "260:420", "tremolo", "22", "40", "lowpass", "1600",
        "fade", "0.01", "0.12", "0", "gain", "-10")
    gen(down, "synth", "0.2", "sawtooth", "420:220", "tremolo", "22", "40", "lowpass", "1600",
        "fade", "0", "0.2", "0.15", "gain", "-10")
    concat(out, up, down)


def battle_claw(w, out):
    # The claw arm's "snap-zing": a click and a quick upward whistle.
    click, zing = w.f(), w.f()
    gen(click, "synth", "0.02", "square", "1900", "fade", "0", "0.02", "0.018", "gain", "-12")
    gen(zing, "synth", "0.12", "sine", "900:2100", "fade", "0", "0.12", "0.08", "gain", "-6")
    concat(out, click, zing)


def enemy_bug_hit(w, out):
    # The wind-up beetle tips over: a springy "boing".
    a = w.f()
    gen(a, "synth", "0.35", "sine", "620:210", "tremolo", "18", "60", "fade", "0", "0.35", "0.25", "gain", "-3")
    b = w.f()
    gen(b, "synth", "0.03", "square", "1400", "fade", "0", "0.03", "0.025", "gain", "-14")
    mix(out, a, b)


def enemy_bug_attack(w, out):
    # The beetle reaches the machine: a wind-up "brrrt".
    a = w.f()
    gen(a, "synth", "0.35", "sawtooth", "180:240", "tremolo", "34", "90", "lowpass", "1400",
        "fade", "0", "0.35", "0.1", "gain", "-8")
    concat(out, a)


def enemy_puff_hit(w, out):
    # The puffball bursts: a soft "poof" and a tiny high "pip".
    a, b = w.f(), w.f()
    gen(a, "synth", "0.3", "pinknoise", "bandpass", "900", "600h", "fade", "0", "0.3", "0.25", "gain", "-4")
    gen(b, "synth", "0.06", "sine", "1600:2400", "fade", "0", "0.06", "0.04", "gain", "-10")
    mix(out, a, b)


def reload(w, out):
    # sound03: "click-clack" of a toy gun being loaded.
    click = w.f()
    gen(click, "synth", "0.035", "square", "1800", "fade", "0", "0.035", "0.03", "gain", "-12")
    clack = w.f()
    gen(clack, "synth", "0.06", "square", "900", "lowpass", "2500", "fade", "0", "0.06", "0.05", "gain", "-10")
    gap = w.f()
    gen(gap, "trim", "0", "0.07")
    concat(out, click, gap, clack)


def target_hit(pitch):
    # sound04..07: a bright "plink" on a target; four pitches so hits do not get boring.
    def recipe(w, out):
        a, b = w.f(), w.f()
        gen(a, "synth", "0.22", "pluck", f"{note_hz(pitch):.2f}", "fade", "0", "0.22", "0.15", "gain", "-3")
        gen(b, "synth", "0.03", "whitenoise", "highpass", "3000", "fade", "0", "0.03", "0.025", "gain", "-12")
        mix(out, a, b)
    return recipe


def empty_gun(w, out):
    # sound08: a dull, muffled "dud": the gun is empty.
    gen(out, "synth", "0.12", "square", "180:120", "lowpass", "600", "fade", "0", "0.12", "0.1", "gain", "-8")


def bullseye(w, out):
    # sound10: a sparkly chime, three high notes quickly.
    parts = []
    for n in ["E6", "G6", "C7"]:
        p = w.f()
        gen(p, "synth", "0.07", "sine", f"{note_hz(n):.2f}", "fade", "0", "0.07", "0.02", "gain", "-6")
        parts.append(p)
    tail = w.f()
    gen(tail, "synth", "0.35", "sine", f"{note_hz('E7'):.2f}", "fade", "0", "0.35", "0.33", "gain", "-10")
    concat(out, *parts, tail)


def miss_whoosh(w, out):
    # sound13: a soft "whoosh" past the targets.
    gen(out, "synth", "0.3", "pinknoise", "bandpass", "1200", "900h", "fade", "q", "0.1", "0.3", "0.18", "gain", "-10")


def miss_thud(w, out):
    # sound14: a little "thup" into the wall.
    gen(out, "synth", "0.12", "sine", "160:90", "fade", "0", "0.12", "0.1", "gain", "-6")


def plane_shoot(w, out):
    # A short laser "pew" for the plane's quick fire.
    gen(out, "synth", "0.09", "square", "2400:700", "lowpass", "4000", "fade", "0", "0.09", "0.07", "gain", "-15")


def plane_exploded(w, out):
    # A round "boom": low noise with a falling thump, fading out.
    a, b = w.f(), w.f()
    gen(a, "synth", "0.7", "brownnoise", "lowpass", "900", "fade", "0", "0.7", "0.6", "gain", "-1")
    gen(b, "synth", "0.3", "sine", "120:40", "fade", "0", "0.3", "0.25", "gain", "-4")
    mix(out, a, b)


# --- music -------------------------------------------------------------------------------
# A bouncy 8-bar tune in C major at 132 beats a minute; lead, bass and a soft tick. Each
# voice lasts exactly the same number of beats, so the file loops without a seam.

BEAT = 60.0 / 132
LEAD = ("E5 1 G5 1 C6 1 G5 1 A5 1 G5 1 E5 2 "
        "F5 1 A5 1 G5 1 E5 1 D5 2 - 2 "
        "E5 1 G5 1 C6 1 G5 1 A5 1 C6 1 D6 2 "
        "C6 1 B5 1 A5 1 B5 1 C6 2 - 2")
BASS = ("C3 2 G3 2 C3 2 G3 2 F3 2 C3 2 G3 2 G3 2 "
        "C3 2 G3 2 A3 2 E3 2 F3 2 G3 2 C3 2 C3 2")


def voice(w, score, wave, gain, tail):
    parts = []
    tokens = score.split()
    for name, beats in zip(tokens[0::2], tokens[1::2]):
        d = BEAT * float(beats)
        p = w.f()
        if name == "-":
            gen(p, "trim", "0", f"{d:.5f}")
        else:
            gen(p, "synth", f"{d:.5f}", wave, f"{note_hz(name):.2f}",
                "fade", "0.005", f"{d:.5f}", f"{min(d * tail, d - 0.006):.5f}", "gain", gain)
        parts.append(p)
    out = w.f()
    concat(out, *parts)
    return out


def ticks(w, beats):
    parts = []
    for i in range(beats):
        p = w.f()
        vol = "-20" if i % 2 == 0 else "-26"
        gen(p, "synth", f"{BEAT:.5f}", "whitenoise", "highpass", "6000",
            "fade", "0", f"{BEAT:.5f}", f"{BEAT - 0.03:.5f}", "gain", vol)
        parts.append(p)
    out = w.f()
    concat(out, *parts)
    return out


def game_music(w, out):
    lead = voice(w, LEAD, "pluck", "-7", 0.5)
    bass = voice(w, BASS, "triangle", "-9", 0.4)
    tick = ticks(w, 32)
    mix(out, lead, bass, tick)


RECIPES = {
    "game_music.mp3": game_music,
    "pressed.mp3": pressed,
    "put_down.mp3": put_down,
    "enemy_attack.mp3": enemy_attack,
    "select_assemble.mp3": select_assemble,
    "select_game.mp3": select_game,
    "counting.mp3": counting,
    "enemy_hit.msp3": enemy_hit,
    "fire.mp3": fire,
    "sound03.wav": reload,
    "sound04.wav": target_hit("C6"),
    "sound05.wav": target_hit("E6"),
    "sound06.wav": target_hit("G6"),
    "sound07.wav": target_hit("A6"),
    "sound08.wav": empty_gun,
    "sound10.wav": bullseye,
    "sound13.wav": miss_whoosh,
    "sound14.wav": miss_thud,
    "sound_plane_shoot.wav": plane_shoot,
    "sound_plane_exploded.wav": plane_exploded,
    "battle_cannon.mp3": battle_cannon,
    "battle_roar.mp3": battle_roar,
    "battle_claw.mp3": battle_claw,
    "enemy_bug_hit.mp3": enemy_bug_hit,
    "enemy_bug_attack.mp3": enemy_bug_attack,
    "enemy_puff_hit.mp3": enemy_puff_hit,
}


def main(argv):
    if len(argv) == 2 and argv[1] == "--list":
        print("\n".join(RECIPES))
        return 0
    if len(argv) != 3 or argv[1] not in RECIPES:
        print(__doc__, file=sys.stderr)
        return 2
    name, out = argv[1], argv[2]
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        w = Work(tmp)
        wav = os.path.join(tmp, "result.wav")
        raw = os.path.join(tmp, "raw.wav")
        RECIPES[name](w, raw)
        # Every effect peaks at the same level so no sound startles; the music sits lower so
        # that the effects stay clear over it.
        sox(raw, wav, "gain", "-n", MUSIC_PEAK_DB if name == "game_music.mp3" else EFFECT_PEAK_DB)
        if name.endswith((".mp3", ".msp3")):
            subprocess.run(["lame", "--quiet", "-V", "4", wav, out + ".tmp"], check=True)
            os.replace(out + ".tmp", out)
        else:
            os.replace(wav, out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
