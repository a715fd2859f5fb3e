#!/usr/bin/env python3
"""Measures a recording of the game (16-bit mono WAV from --record-audio).

Prints the peak, the count of samples at full scale, the RMS of each window, and, given the
times of events from the run's log (--mark T:NAME, repeatable), the loudest window in the half
second from each event. --music-before/--music-after give two spans (A:B seconds) of music
alone, before and after the end sound; the events are set against the first, and the second
against the first.

Usage: measure_audio.py level.wav [--window 0.1] [--mark 31.2:cut ...]
                                  [--music-before A:B] [--music-after A:B] [--windows]
"""
import argparse
import array
import math
import sys
import wave


def read(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            sys.exit(f"{path}: expected 16-bit mono, got {8 * w.getsampwidth()}-bit x{w.getnchannels()}")
        rate = w.getframerate()
        data = array.array("h")
        data.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return rate, data


def rms(data, a, b):
    a, b = max(0, a), min(len(data), b)
    if b <= a:
        return 0.0
    return math.sqrt(sum(s * s for s in data[a:b]) / (b - a)) / 32768.0


def span(text):
    a, b = text.split(":")
    return float(a), float(b)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("wav")
    ap.add_argument("--window", type=float, default=0.1)
    ap.add_argument("--mark", action="append", default=[], help="T:NAME, game seconds of an event")
    ap.add_argument("--music-before", type=span)
    ap.add_argument("--music-after", type=span)
    ap.add_argument("--windows", action="store_true", help="print every window's RMS")
    o = ap.parse_args()

    rate, data = read(o.wav)
    n = int(rate * o.window)
    windows = [rms(data, i, i + n) for i in range(0, len(data), n)]
    peak = max((abs(s) for s in data), default=0) / 32768.0
    clipped = sum(1 for s in data if s >= 32767 or s <= -32768)
    silent = sum(1 for r in windows if r < 1e-4)
    print(f"length {len(data) / rate:.2f} s, peak {peak:.3f} ({20 * math.log10(max(peak, 1e-9)):.1f} dBFS), "
          f"clipped samples {clipped}, silent {o.window:g} s windows {silent} of {len(windows)}")
    if o.windows:
        for i, r in enumerate(windows):
            print(f"{i * o.window:8.2f} {r:.4f}")

    def span_rms(s):
        return rms(data, int(s[0] * rate), int(s[1] * rate)) if s else None

    music, after = span_rms(o.music_before), span_rms(o.music_after)
    if music:
        print(f"music before {o.music_before[0]:.1f}-{o.music_before[1]:.1f} s: RMS {music:.4f}")

    def at(t):
        return windows[min(len(windows) - 1, max(0, int(t / o.window)))]

    for m in o.mark:
        t, name = m.split(":", 1)
        t = float(t)
        near = max(at(t + k * o.window) for k in range(0, int(0.5 / o.window) + 1))
        line = f"{name} at {t:.2f} s: loudest window {near:.4f}"
        if music:
            line += f", {near / music:.1f}x the music"
        print(line)
    if music and after is not None:
        print(f"music after the end sound: RMS {after:.4f}, {after / music:.3f} of the music before")


if __name__ == "__main__":
    main()
