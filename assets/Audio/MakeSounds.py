# Synthesises the game's sounds into assets/Audio/*.wav (22,050 Hz, mono, 16-bit).
# Run from anywhere: python3 assets/Audio/MakeSounds.py [OUT_DIR] (pure Python, no packages needed).
# The same bytes come out on every run: the noise comes from a fixed-seed generator of our own.
#
# Battle loops are built on a ring: every hit and the noise bed wrap their tails around the
# end back to the start, so the last sample runs into the first without a click. Music loops
# start and end in silence instead, because songs also follow one another.
import math, os, struct, sys, wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
TAU = 2.0 * math.pi


class Noise:
    """xorshift32: white noise in [-1, 1], the same on every machine."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s / 2147483647.5 - 1.0

    def block(self, n):
        return [self.next() for _ in range(n)]


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def lowpass(xs, cutoff, ring=False):
    """One-pole low-pass. On a ring the filter runs twice so its state at the start is the one the end leaves."""
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    y = 0.0
    if ring:
        for x in xs:
            y += a * (x - y)
    out = []
    for x in xs:
        y += a * (x - y)
        out.append(y)
    return out


def highpass(xs, cutoff, ring=False):
    lp = lowpass(xs, cutoff, ring)
    return [x - l for x, l in zip(xs, lp)]


def envelope(n, attack, decay_rate, release=0.005):
    """Short attack, exponential decay (1/s), a linear release into the last samples: no clicks at either end."""
    na = max(1, int(attack * RATE))
    nr = max(1, int(release * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        g = min(1.0, i / na) * math.exp(-decay_rate * t)
        if i >= n - nr:
            g *= (n - 1 - i) / nr
        out.append(g)
    return out


def tone(freq, seconds, partials=((1, 1.0),), attack=0.005, decay=4.0, sweep_to=None, release=0.01):
    """Additive tone with an envelope; with sweep_to the pitch glides exponentially to that frequency."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay, release)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq if sweep_to is None else freq * (sweep_to / freq) ** (i / n)
        phase += TAU * f / RATE
        s = 0.0
        for k, amp in partials:
            s += amp * math.sin(k * phase)
        out.append(s * env[i])
    return out


def noise_burst(noise, seconds, lo=None, hi=None, attack=0.001, decay=30.0):
    n = int(seconds * RATE)
    xs = noise.block(n)
    if hi is not None:
        xs = lowpass(lowpass(xs, hi), hi)
    if lo is not None:
        xs = highpass(xs, lo)
    env = envelope(n, attack, decay)
    return [x * e for x, e in zip(xs, env)]


def mix_into(buf, sound, at, gain=1.0, ring=False):
    n = len(buf)
    start = int(round(at * RATE))
    for i, s in enumerate(sound):
        j = start + i
        if ring:
            j %= n
        elif j >= n:
            break
        buf[j] += s * gain


def normalise(xs, peak):
    m = max(abs(x) for x in xs) or 1.0
    return [x * peak / m for x in xs]


def write(out_dir, name, xs):
    frames = bytearray()
    for x in xs:
        v = int(round(max(-1.0, min(1.0, x)) * 32767))
        frames += struct.pack("<h", v)
    path = os.path.join(out_dir, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


# ---- interface

def button_click():
    n = Noise(11)
    buf = silence(0.07)
    mix_into(buf, tone(1900, 0.05, ((1, 1.0), (2, 0.3)), attack=0.0008, decay=90), 0)
    mix_into(buf, noise_burst(n, 0.02, lo=1500, decay=250), 0, 0.5)
    return normalise(buf, 0.6)


def zoom_tick():
    n = Noise(12)
    buf = silence(0.04)
    mix_into(buf, tone(3100, 0.03, ((1, 1.0),), attack=0.0005, decay=160), 0)
    mix_into(buf, noise_burst(n, 0.012, lo=3000, decay=400), 0, 0.3)
    return normalise(buf, 0.4)


# ---- battle

def drum(noise, freq, seconds=0.45):
    body = tone(freq, seconds, ((1, 1.0), (1.5, 0.25)), attack=0.002, decay=9, sweep_to=freq * 0.55)
    skin = noise_burst(noise, 0.05, lo=200, hi=3000, decay=60)
    mix_into(body, skin, 0, 0.35)
    return body


def clash(noise, freq, seconds=0.5):
    """Metal on metal: inharmonic partials that die at different rates, over a bright noise hit."""
    n = int(seconds * RATE)
    ratios = ((1.0, 1.0, 10), (2.76, 0.6, 14), (5.40, 0.4, 20), (8.93, 0.25, 28))
    out = [0.0] * n
    for r, amp, rate in ratios:
        part = tone(freq * r, seconds, ((1, amp),), attack=0.001, decay=rate)
        for i in range(n):
            out[i] += part[i]
    mix_into(out, noise_burst(noise, 0.04, lo=2500, decay=90), 0, 0.6)
    return out


def boom(noise, seconds=1.2):
    body = tone(70, seconds, ((1, 1.0), (2, 0.2)), attack=0.004, decay=3.5, sweep_to=32)
    blast = noise_burst(noise, seconds, hi=500, attack=0.003, decay=4.5)
    mix_into(body, blast, 0, 0.8)
    return body


def rumble_bed(noise, seconds, cutoff, level):
    bed = noise.block(int(seconds * RATE))
    bed = lowpass(lowpass(bed, cutoff, ring=True), cutoff, ring=True)
    return normalise(bed, level)


def battle_loop_1():
    """Skirmish: war drums at 120 bpm, blades clashing, a low rumble."""
    n = Noise(21)
    length = 4.0
    buf = rumble_bed(n, length, 180, 0.25)
    beat = 0.5
    pattern = [(0, 1.0), (1, 0.6), (2, 0.9), (2.5, 0.5), (3, 0.6), (4, 1.0), (5, 0.6), (6, 0.9), (6.75, 0.45), (7, 0.7)]
    for b, g in pattern:
        mix_into(buf, drum(n, 95 if g > 0.8 else 130), b * beat, g, ring=True)
    for at, f, g in ((0.37, 820, 0.5), (1.21, 1040, 0.4), (1.9, 760, 0.45), (2.62, 930, 0.5), (3.3, 1120, 0.35), (3.71, 880, 0.3)):
        mix_into(buf, clash(n, f), at, g, ring=True)
    return normalise(buf, 0.7)


def battle_loop_2():
    """Cannonade: heavy booms, musket crackle, a deeper rumble."""
    n = Noise(22)
    length = 4.0
    buf = rumble_bed(n, length, 110, 0.3)
    for at, g in ((0.0, 1.0), (1.45, 0.7), (2.3, 0.85), (3.4, 0.6)):
        mix_into(buf, boom(n), at, g, ring=True)
    crack = Noise(23)
    t = 0.1
    while t < length:
        mix_into(buf, noise_burst(n, 0.03, lo=1200, hi=6000, decay=120), t, 0.25 + 0.2 * abs(crack.next()), ring=True)
        t += 0.11 + 0.35 * abs(crack.next())
    return normalise(buf, 0.7)


# ---- hits on orblings

def hit_1():
    n = Noise(31)
    buf = silence(0.22)
    mix_into(buf, tone(160, 0.2, ((1, 1.0), (2, 0.15)), attack=0.001, decay=18, sweep_to=55), 0)
    mix_into(buf, noise_burst(n, 0.03, hi=2500, decay=120), 0, 0.5)
    return normalise(buf, 0.8)


def hit_2():
    n = Noise(32)
    buf = silence(0.18)
    mix_into(buf, noise_burst(n, 0.12, lo=400, hi=4000, decay=35), 0, 1.0)
    mix_into(buf, tone(300, 0.12, ((1, 1.0),), attack=0.001, decay=30, sweep_to=110), 0, 0.7)
    return normalise(buf, 0.75)


def hit_3():
    n = Noise(33)
    buf = silence(0.26)
    for at, g in ((0.0, 1.0), (0.018, 0.6), (0.041, 0.4)):
        mix_into(buf, noise_burst(n, 0.06, lo=250, hi=3000, decay=55), at, g)
    mix_into(buf, tone(90, 0.24, ((1, 1.0), (3, 0.1)), attack=0.002, decay=14, sweep_to=50), 0, 0.9)
    return normalise(buf, 0.8)


# ---- rewards

BRASS = ((1, 1.0), (2, 0.55), (3, 0.35), (4, 0.2), (5, 0.1))


def conquest_fanfare():
    """A rising C major call, then the held chord."""
    buf = silence(2.2)
    for at, note in ((0.0, 60), (0.16, 64), (0.32, 67)):
        mix_into(buf, tone(midi(note), 0.3, BRASS, attack=0.012, decay=5), at, 0.55)
    for note in (60, 64, 67, 72):
        mix_into(buf, tone(midi(note), 1.7, BRASS, attack=0.03, decay=1.6, release=0.3), 0.5, 0.4)
    mix_into(buf, tone(midi(48), 1.7, ((1, 1.0), (2, 0.3)), attack=0.03, decay=1.6, release=0.3), 0.5, 0.35)
    return normalise(buf, 0.8)


def coin():
    bell = ((1, 1.0), (2, 0.25), (3, 0.12))
    buf = silence(0.4)
    mix_into(buf, tone(midi(83), 0.08, bell, attack=0.001, decay=12), 0.0, 0.6)
    mix_into(buf, tone(midi(88), 0.32, bell, attack=0.001, decay=9), 0.07, 0.7)
    return normalise(buf, 0.6)


# ---- music

def pad(freq, seconds):
    """A soft chord voice: slow attack and release, slight detune for width."""
    n = int(seconds * RATE)
    attack, release = 0.35, 0.6
    out = []
    for i in range(n):
        t = i / RATE
        g = min(1.0, t / attack) * min(1.0, (seconds - t) / release)
        s = math.sin(TAU * freq * t) + 0.5 * math.sin(TAU * freq * 1.003 * t) + 0.15 * math.sin(TAU * 2 * freq * t)
        out.append(s * g)
    return out


def pluck(freq, seconds, bright=0.4):
    return tone(freq, seconds, ((1, 1.0), (2, bright), (3, bright * 0.4)), attack=0.004, decay=6, release=0.05)


def bass(freq, seconds):
    return tone(freq, seconds, ((1, 1.0), (2, 0.35), (3, 0.1)), attack=0.01, decay=2.2, release=0.08)


def song(chords, beats_per_bar, bpm, arpeggio, melody):
    """Chords as lists of MIDI notes (root first); the arpeggio walks chord tones an octave up.
    Every note ends by the last sample, so the song starts and ends in silence: it loops, and it
    follows another song, without a click; the pads breathe at the seam like at a phrase end."""
    beat = 60.0 / bpm
    bar = beats_per_bar * beat
    total = len(chords) * bar
    buf = silence(total)

    def place(make, at, seconds, gain):
        seconds = min(seconds, total - at)
        if seconds > 0.02:
            mix_into(buf, make(seconds), at, gain)

    for i, chord in enumerate(chords):
        start = i * bar
        for note in chord:
            place(lambda d, f=midi(note): pad(f, d), start, bar + 0.6, 0.12)
        root = midi(chord[0] - 12)
        place(lambda d: bass(root, d), start, bar * 0.5, 0.45)
        place(lambda d: bass(root, d), start + bar * 0.5, bar * 0.5, 0.3)
        steps = int(beats_per_bar * 2)
        for s in range(steps):
            f = midi(chord[arpeggio[s % len(arpeggio)] % len(chord)] + 12)
            place(lambda d, f=f: pluck(f, d), start + s * beat / 2, 0.6, 0.16 if s % 2 == 0 else 0.1)
    for at, note, held in melody:
        place(lambda d, f=midi(note): pluck(f, d, bright=0.25), at * beat, held * beat + 0.4, 0.22)
    return buf


def music_1():
    """A minor, four bars of four at 96 bpm: 10 s."""
    chords = [[57, 60, 64], [53, 57, 60], [48, 52, 55], [55, 59, 62]]
    melody = [(0, 76, 1.5), (2, 74, 0.5), (3, 72, 1), (4, 72, 2), (6, 69, 2), (8, 71, 1.5), (10, 72, 1), (11, 74, 1),
              (12, 71, 3)]
    return normalise(song(chords, 4, 96, [0, 1, 2, 1], melody), 0.6)


def music_2():
    """E minor waltz, four bars of three at 72 bpm: 10 s."""
    chords = [[52, 55, 59], [48, 52, 55], [55, 59, 62], [50, 54, 57]]
    melody = [(0, 71, 2), (2, 72, 1), (3, 74, 2), (5, 71, 1), (6, 67, 3), (9, 69, 2), (11, 66, 1)]
    return normalise(song(chords, 3, 72, [0, 2, 1], melody), 0.6)


SOUNDS = [
    ("ButtonClick", button_click),
    ("ZoomTick", zoom_tick),
    ("BattleLoop1", battle_loop_1),
    ("BattleLoop2", battle_loop_2),
    ("Hit1", hit_1),
    ("Hit2", hit_2),
    ("Hit3", hit_3),
    ("ConquestFanfare", conquest_fanfare),
    ("Coin", coin),
    ("Music1", music_1),
    ("Music2", music_2),
]


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else HERE
    os.makedirs(out_dir, exist_ok=True)
    for name, make in SOUNDS:
        write(out_dir, name, make())


if __name__ == "__main__":
    main()
