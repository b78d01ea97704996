#!/usr/bin/env python3
"""Writes the game's sounds to assets/sounds/ as 16-bit mono PCM WAV files at 22,050 Hz.

Each sound is a piece of MIDI written here, note by note, rendered through FluidSynth with the
FluidR3 General MIDI sound font and shaped with SoX (mono, trimmed, levelled, faded). The
effects are short and layered (a bright voice over a percussive one); the music is a 32 s loop
at 120 beats a minute whose reverb tail is folded back onto its start, so the loop closes
without a click or a gap.

Debian's packages it needs: fluidsynth, fluid-soundfont-gm, sox. The build does not run it: run
it again after changing a sound and check in the files. The sound font's licence lies beside
the sounds (assets/sounds/FluidR3_GM-LICENSE.txt). A folder given as the one argument gets the
files in place of assets/sounds/.
"""
import shutil
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

RATE = 22050
TICKS = 480  # per beat
ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "sounds"
FONT = Path("/usr/share/sounds/sf2/FluidR3_GM.sf2")
FONT_LICENCE = Path("/usr/share/doc/fluid-soundfont-gm/copyright")
DRUMS = 9  # General MIDI's percussion channel

# General MIDI programs and drum keys used below.
CELESTA, GLOCKENSPIEL, VIBRAPHONE, MARIMBA = 8, 9, 11, 12
ELECTRIC_PIANO, PIZZICATO, TRUMPET, TROMBONE = 4, 45, 56, 57
SYNTH_BASS, SQUARE_LEAD, WOODBLOCK = 38, 80, 115
KICK, SIDE_STICK, SNARE, CLAP, CLOSED_HAT, OPEN_HAT = 36, 37, 38, 39, 42, 46
LOW_TOM, CRASH, TAMBOURINE, SPLASH = 41, 49, 54, 55
CLAVES, HIGH_WOOD, LOW_WOOD = 75, 76, 77


class Piece:
    """Notes in beats at a tempo, written as a type-0 MIDI file."""

    def __init__(self, bpm, programs):
        self.bpm = bpm
        self.programs = programs  # channel -> program
        self.notes = []  # (start beat, length beats, channel, key, velocity)
        self.end = 0.0

    def note(self, start, length, channel, key, velocity=100):
        self.notes.append((start, length, channel, key, velocity))
        self.end = max(self.end, start + length)

    def seconds(self, beats):
        return beats * 60.0 / self.bpm

    def midi(self, tail_beats):
        events = [(0, bytes([0xFF, 0x51, 0x03]) + (60_000_000 // self.bpm).to_bytes(3, "big"))]
        for channel, program in self.programs.items():
            events.append((0, bytes([0xC0 | channel, program])))
        for start, length, channel, key, velocity in self.notes:
            on = round(start * TICKS)
            off = max(on + 1, round((start + length) * TICKS) - 1)
            events.append((on, bytes([0x90 | channel, key, velocity])))
            events.append((off, bytes([0x80 | channel, key, 0])))
        # A silent controller at the end keeps the player running through the release and the reverb.
        events.append((round((self.end + tail_beats) * TICKS), bytes([0xB0, 0x07, 100])))
        events.sort(key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80))
        track, now = bytearray(), 0
        for tick, data in events:
            track += _varlen(tick - now) + data
            now = tick
        track += b"\x00\xFF\x2F\x00"
        return b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS) + b"MTrk" + struct.pack(">I", len(track)) + track


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def render(piece, work, name, tail_beats=2.0):
    """The piece through FluidSynth, as a mono 22,050 Hz file in `work`."""
    midi, stereo, mono = work / f"{name}.mid", work / f"{name}-stereo.wav", work / f"{name}-mono.wav"
    midi.write_bytes(piece.midi(tail_beats))
    subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.6", "-r", "44100", "-F", str(stereo), str(FONT), str(midi)],
                   check=True, stdout=subprocess.DEVNULL)
    sox(stereo, mono, "remix", "-", "rate", "-v", str(RATE))
    return mono


def sox(source, target, *effects):
    subprocess.run(["sox", "-V1", str(source), "-b", "16", "-e", "signed-integer", str(target), *effects], check=True)


def effect(piece, work, name, seconds, level_db=-1.0):
    """A short sound: from its first sound, `seconds` long, levelled to a peak and faded out."""
    mono = render(piece, work, name, tail_beats=seconds * piece.bpm / 60.0)
    sox(mono, OUT / f"{name}.wav", "silence", "1", "0.001", "0.2%", "trim", "0", f"{seconds}",
        "gain", "-n", f"{level_db}", "fade", "t", "0.002", f"{seconds}", f"{min(0.25, seconds / 3):.3f}")


# Chords of the loop, one a bar: C, G, A minor, F.
CHORDS = [(48, 52, 55), (43, 47, 50), (45, 48, 52), (41, 45, 48)]
# The lead, a bar at a time, in (key, eighths) steps; 0 is a rest.
PHRASE_A = [
    [(76, 1), (79, 1), (84, 2), (83, 1), (84, 1), (79, 2)],
    [(74, 1), (79, 1), (83, 2), (81, 1), (83, 1), (86, 2)],
    [(84, 1), (83, 1), (81, 2), (76, 1), (81, 1), (84, 2)],
    [(81, 1), (79, 1), (77, 1), (81, 1), (79, 4)],
]
PHRASE_B = [
    [(79, 2), (88, 2), (86, 1), (84, 1), (86, 2)],
    [(83, 2), (86, 2), (91, 1), (89, 1), (86, 2)],
    [(84, 2), (88, 2), (93, 1), (91, 1), (88, 2)],
    [(89, 1), (88, 1), (86, 1), (84, 1), (86, 2), (88, 1), (79, 1)],
]
PHRASE_END = PHRASE_A[:3] + [[(81, 1), (84, 1), (89, 1), (88, 1), (86, 2), (0, 1), (79, 1)]]


def music_piece():
    piece = Piece(120, {0: SQUARE_LEAD, 1: GLOCKENSPIEL, 2: ELECTRIC_PIANO, 3: SYNTH_BASS, 4: CELESTA})
    bars = 16
    lead = [None] * 4 + PHRASE_A + PHRASE_B + PHRASE_END
    for bar in range(bars):
        at = bar * 4.0
        chord = CHORDS[bar % 4]
        # Drums: four on the floor, a clap on the back beats, eighth hats with an open one to lift.
        for beat in range(4):
            piece.note(at + beat, 0.25, DRUMS, KICK, 110 if beat == 0 else 96)
            piece.note(at + beat + 0.5, 0.25, DRUMS, OPEN_HAT if beat == 3 and bar % 2 else CLOSED_HAT, 64)
            piece.note(at + beat, 0.25, DRUMS, CLOSED_HAT, 48)
            if beat in (1, 3):
                piece.note(at + beat, 0.25, DRUMS, CLAP, 90)
        if bar in (0, 4, 8, 12):
            piece.note(at, 1.0, DRUMS, CRASH, 80)
        if bar == bars - 1:
            for k in range(4):
                piece.note(at + 3.0 + k * 0.25, 0.25, DRUMS, SNARE, 70 + k * 10)
        # Bass: the root in bouncing octaves.
        for eighth in range(8):
            piece.note(at + eighth * 0.5, 0.45, 3, chord[0] - 12 + (12 if eighth % 2 else 0), 96)
        # Piano stabs on the off-beats.
        for beat in range(4):
            for key in chord:
                piece.note(at + beat + 0.5, 0.3, 2, key + 12, 70)
        # The celesta's arpeggio runs under everything; alone in the first four bars.
        for sixteenth in range(16):
            key = chord[sixteenth % 3] + 24 + (12 if sixteenth % 8 >= 6 else 0)
            piece.note(at + sixteenth * 0.25, 0.25, 4, key, 72 if lead[bar] is None else 44)
        if lead[bar] is not None:
            step = at
            for key, eighths in lead[bar]:
                if key:
                    piece.note(step, eighths * 0.5 - 0.05, 0, key, 84)
                    piece.note(step, min(eighths * 0.5, 0.5), 1, key + 12, 58)
                step += eighths * 0.5
    return piece, bars * 4.0


def make_music(work):
    piece, beats = music_piece()
    loop_seconds = piece.seconds(beats)
    mono = render(piece, work, "music", tail_beats=4.0)
    body, tail, folded = work / "body.wav", work / "tail.wav", work / "folded.wav"
    sox(mono, body, "trim", "0", f"{loop_seconds}")
    sox(mono, tail, "trim", f"{loop_seconds}")
    # The tail that rings past the loop's end sounds again under its start, as it would in play.
    subprocess.run(["sox", "-V1", "-m", "-v", "1", str(body), "-v", "1", str(tail), "-b", "16", str(folded),
                    "trim", "0", f"{loop_seconds}"], check=True)
    sox(folded, OUT / "music.wav", "gain", "-n", "-3")


def gate_grow():
    piece = Piece(120, {0: GLOCKENSPIEL, 1: SQUARE_LEAD, 2: VIBRAPHONE})
    for k, key in enumerate([72, 76, 79, 84, 88]):
        piece.note(k * 0.09, 0.4, 0, key + 12, 110)
        piece.note(k * 0.09, 0.09, 1, key, 70)
    piece.note(0.36, 0.5, 2, 96, 90)
    piece.note(0.0, 0.2, DRUMS, TAMBOURINE, 70)
    return piece


def gate_shrink():
    piece = Piece(120, {0: MARIMBA, 1: SQUARE_LEAD})
    for k, key in enumerate([79, 75, 72, 67]):
        piece.note(k * 0.11, 0.25, 0, key, 110)
        piece.note(k * 0.11, 0.1, 1, key - 12, 64)
    piece.note(0.0, 0.2, DRUMS, LOW_WOOD, 90)
    return piece


def bite():
    piece = Piece(120, {0: PIZZICATO})
    piece.note(0.0, 0.1, 0, 76, 110)
    piece.note(0.0, 0.1, DRUMS, HIGH_WOOD, 100)
    piece.note(0.0, 0.1, DRUMS, SIDE_STICK, 80)
    return piece


def crumble():
    piece = Piece(120, {0: WOODBLOCK, 1: MARIMBA})
    for k, (key, drum) in enumerate([(72, HIGH_WOOD), (67, LOW_WOOD), (64, HIGH_WOOD), (60, LOW_WOOD), (55, LOW_WOOD)]):
        piece.note(k * 0.12, 0.2, 0, key, 110 - k * 8)
        piece.note(k * 0.12, 0.2, DRUMS, drum, 100 - k * 10)
    piece.note(0.0, 0.5, DRUMS, LOW_TOM, 100)
    piece.note(0.0, 1.0, DRUMS, SPLASH, 60)
    piece.note(0.1, 0.3, 1, 48, 90)
    return piece


def win():
    piece = Piece(120, {0: TRUMPET, 1: GLOCKENSPIEL, 2: SQUARE_LEAD})
    fanfare = [(0.0, 0.3, 72), (0.33, 0.3, 76), (0.66, 0.3, 79), (1.0, 1.4, 84)]
    for start, length, key in fanfare:
        piece.note(start, length, 0, key, 110)
        piece.note(start, length, 0, key - 12 + (7 if key == 84 else 0), 80)
        piece.note(start, 0.5, 1, key + 12, 96)
    for k, key in enumerate([84, 88, 91, 96]):
        piece.note(1.0 + k * 0.125, 0.2, 2, key, 60)
    piece.note(1.0, 1.5, DRUMS, CRASH, 100)
    piece.note(1.0, 0.3, DRUMS, KICK, 110)
    return piece


def lose():
    piece = Piece(120, {0: TROMBONE, 1: VIBRAPHONE})
    for k, key in enumerate([58, 57, 56]):
        piece.note(k * 0.5, 0.45, 0, key, 100)
    piece.note(1.5, 1.2, 0, 55, 100)
    piece.note(1.5, 1.2, 1, 67, 70)
    piece.note(1.5, 0.3, DRUMS, LOW_TOM, 80)
    return piece


def click():
    piece = Piece(120, {0: CELESTA})
    piece.note(0.0, 0.1, 0, 96, 100)
    piece.note(0.0, 0.1, DRUMS, CLAVES, 90)
    return piece


# name -> (piece, length in seconds)
EFFECTS = {
    "gate_grow": (gate_grow, 0.6),
    "gate_shrink": (gate_shrink, 0.5),
    "bite": (bite, 0.08),
    "crumble": (crumble, 0.7),
    "win": (win, 1.9),
    "lose": (lose, 2.2),
    "click": (click, 0.06),
}


def main():
    for tool in ("fluidsynth", "sox"):
        if shutil.which(tool) is None:
            sys.exit(f"make_sounds.py: {tool} is not installed (apt-get install fluidsynth fluid-soundfont-gm sox)")
    if not FONT.exists():
        sys.exit(f"make_sounds.py: no sound font at {FONT} (apt-get install fluid-soundfont-gm)")
    global OUT
    if len(sys.argv) > 1:
        OUT = Path(sys.argv[1]).resolve()
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="midges-sounds-") as folder:
        work = Path(folder)
        make_music(work)
        print(OUT / "music.wav")
        for name, (make, seconds) in EFFECTS.items():
            effect(make(), work, name, seconds)
            print(OUT / f"{name}.wav")
    shutil.copyfile(FONT_LICENCE, OUT / "FluidR3_GM-LICENSE.txt")


if __name__ == "__main__":
    main()
