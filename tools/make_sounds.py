#!/usr/bin/env python3
"""Makes the game's placeholder sounds (assets/Resources/Sound/) from plain
tones, so that they are reproducible and our own. Run from the repository
root: python3 tools/make_sounds.py"""
import math
import struct
import wave

RATE = 22050


def note(freq, seconds, volume):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        # A soft attack and a long decay keep the loop gentle.
        env = min(1.0, t / 0.02) * math.exp(-3.0 * t / seconds)
        out.append(volume * env * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)))
    return out


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    # Two bars of a I-vi-IV-V arpeggio, a quarter second a note: an 8 s loop.
    chords = [(261.63, 329.63, 392.00), (220.00, 261.63, 329.63), (174.61, 220.00, 261.63), (196.00, 246.94, 293.66)]
    bgm = []
    for chord in chords:
        for _ in range(2):
            for f in chord + (chord[1],):
                bgm += note(f, 0.25, 0.25)
    write("assets/Resources/Sound/BGM.wav", bgm)
    write("assets/Resources/Sound/Click.wav", note(880.0, 0.06, 0.5))
    for i, f in enumerate((987.77, 1174.66, 1318.51), start=1):
        write("assets/Resources/Sound/audio_coinsget%d.wav" % i, note(f, 0.15, 0.4))
    import sounds_battle  # the battle's own
    for name, samples in sounds_battle.sounds(RATE).items():
        write("assets/Resources/Sound/" + name, samples)


if __name__ == "__main__":
    main()
