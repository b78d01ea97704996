#!/usr/bin/env python3
"""Writes the game's sounds to assets/sounds/ as 16-bit mono WAV files.

Every sound is synthesised here from sine, square and seeded noise voices, so the files are
ours and the same on every run. Run it again after changing a sound and check in the files.
"""
import math
import random
import struct
import wave
from pathlib import Path

RATE = 22050
OUT = Path(__file__).resolve().parent.parent / "assets" / "sounds"


def note(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


def envelope(i, n, attack=0.01, release=0.1):
    t, length = i / RATE, n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (length - t) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def tone(freq, seconds, volume=0.5, shape="sine", attack=0.01, release=0.1, slide_to=None):
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        f = freq if slide_to is None else freq + (slide_to - freq) * i / n
        phase += 2.0 * math.pi * f / RATE
        s = math.sin(phase) if shape == "sine" else (1.0 if math.sin(phase) >= 0 else -1.0) * 0.5
        out.append(s * volume * envelope(i, n, attack, release))
    return out


def noise(seconds, volume, seed, decay):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, low = [], 0.0
    for i in range(n):
        low += (rng.uniform(-1.0, 1.0) - low) * 0.35  # a soft, woody noise
        out.append(low * volume * math.exp(-decay * i / RATE) * envelope(i, n, 0.002, 0.02))
    return out


def mix(*parts):
    """Each part is (start seconds, samples)."""
    length = max(int(start * RATE) + len(samples) for start, samples in parts)
    out = [0.0] * length
    for start, samples in parts:
        offset = int(start * RATE)
        for i, s in enumerate(samples):
            out[offset + i] += s
    return out


def music():
    beat = 60.0 / 112.0
    melody = [0, 3, 7, 10, 12, 10, 7, 3, 5, 8, 12, 15, 12, 8, 5, 3]
    bass = [-24, -24, -19, -19, -21, -21, -16, -17]
    parts = []
    for bar in range(2):
        for i, step in enumerate(melody):
            parts.append(((bar * 16 + i) * beat / 2, tone(note(step), beat / 2, 0.16, "square", 0.005, 0.12)))
        for i, step in enumerate(bass):
            parts.append(((bar * 8 + i) * beat, tone(note(step), beat, 0.28, "sine", 0.01, 0.2)))
    loop = mix(*parts)
    return loop[: int(32 * beat / 2 * RATE)]  # a whole number of beats, so the loop closes


SOUNDS = {
    "music": music,
    "gate_grow": lambda: tone(note(0), 0.35, 0.45, "sine", 0.005, 0.1, slide_to=note(12)),
    "gate_shrink": lambda: tone(note(7), 0.35, 0.45, "sine", 0.005, 0.1, slide_to=note(-5)),
    "bite": lambda: mix((0.0, noise(0.07, 0.8, 1, 40.0)), (0.0, tone(note(-12), 0.06, 0.3, "sine", 0.001, 0.03))),
    "crumble": lambda: mix(*[(k * 0.06, noise(0.3, 0.7 - k * 0.1, 10 + k, 12.0)) for k in range(5)]),
    "win": lambda: mix(*[(k * 0.12, tone(note(s), 0.5, 0.3, "sine", 0.005, 0.3)) for k, s in enumerate([0, 4, 7, 12])]),
    "lose": lambda: mix(*[(k * 0.18, tone(note(s), 0.5, 0.3, "square", 0.005, 0.3)) for k, s in enumerate([0, -2, -5, -9])]),
    "click": lambda: mix((0.0, tone(note(15), 0.04, 0.5, "sine", 0.001, 0.03)), (0.0, noise(0.02, 0.3, 2, 80.0))),
}


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.95 / peak)
    with wave.open(str(OUT / f"{name}.wav"), "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(RATE)
        file.writeframes(b"".join(struct.pack("<h", int(round(s * scale * 32767))) for s in samples))


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, make in SOUNDS.items():
        write(name, make())
        print(f"assets/sounds/{name}.wav")


if __name__ == "__main__":
    main()
