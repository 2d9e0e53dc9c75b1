"""The battle's placeholder sounds, for tools/make_sounds.py: the units'
attack sounds and engine loops (the soldier rows' AtkSound and IdleSound)
and the two explosions of the blasting projectiles. sounds(rate) maps a file
name under assets/Resources/Sound/ to its samples (-1 to 1)."""
import math
import random


def _burst(rate, seconds, volume, tone, noise, decay, seed):
    """A short hit: a falling tone mixed with noise, fading fast."""
    rng = random.Random(seed)
    out = []
    for i in range(int(rate * seconds)):
        t = i / rate
        env = min(1.0, t / 0.003) * math.exp(-decay * t)
        f = tone * (1 - 0.5 * t / seconds)
        out.append(volume * env * ((1 - noise) * math.sin(2 * math.pi * f * t) + noise * rng.uniform(-1, 1)))
    return out


def _loop(rate, seconds, volume, hum, seed):
    """An engine or wheels loop: a low hum with a flutter, whole cycles long."""
    rng = random.Random(seed)
    out = []
    for i in range(int(rate * seconds)):
        t = i / rate
        flutter = 0.6 + 0.4 * math.sin(2 * math.pi * 8 * t)
        out.append(volume * flutter * (math.sin(2 * math.pi * hum * t) + 0.2 * rng.uniform(-1, 1)))
    return out


def sounds(rate):
    hits = {
        # name: (seconds, volume, tone, noise share, decay)
        "audio_shot_rifle": (0.12, 0.35, 900, 0.7, 40),
        "audio_shot_burst": (0.1, 0.3, 1000, 0.7, 45),
        "audio_shot_shotgun": (0.18, 0.4, 500, 0.85, 25),
        "audio_shot_rocket": (0.3, 0.35, 300, 0.6, 10),
        "audio_shot_cannon": (0.35, 0.45, 120, 0.6, 9),
        "audio_shot_mortar": (0.3, 0.4, 160, 0.5, 10),
        "audio_shot_catapult": (0.25, 0.35, 200, 0.4, 12),
        "audio_shot_bow": (0.12, 0.25, 1400, 0.3, 30),
        "audio_throw": (0.15, 0.2, 700, 0.5, 25),
        "audio_hit_fist": (0.08, 0.35, 220, 0.4, 50),
        "audio_hit_sword": (0.12, 0.3, 2000, 0.3, 35),
        "audio_hit_axe": (0.12, 0.35, 1200, 0.5, 35),
        "audio_hit_club": (0.1, 0.35, 180, 0.5, 45),
        "audio_hit_claw": (0.1, 0.3, 1600, 0.6, 40),
        "爆炸": (0.5, 0.5, 90, 0.8, 7),
        "炮弹爆炸": (0.6, 0.55, 70, 0.75, 6),
    }
    out = {}
    for k, (name, (seconds, volume, tone, noise, decay)) in enumerate(sorted(hits.items())):
        out[name + ".wav"] = _burst(rate, seconds, volume, tone, noise, decay, k)
    out["audio_engine_loop.wav"] = _loop(rate, 1.0, 0.12, 55, 101)
    out["audio_wheels_loop.wav"] = _loop(rate, 1.0, 0.1, 80, 102)
    return out
