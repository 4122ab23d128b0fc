#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the headless render from outside: runs the render program with no
display and no sound server, reads its WAV files back with Python's own wave
module and compares every sample with the harmonic sum worked out here.

Usage: check_render.py PROGRAM [ARGUMENT...]
The arguments, if any, come before the render's own (e.g. "Palvo --render").
"""
import math
import os
import resource
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
LOOP = 4410  # samples in the 0.1 s buffer


def seamless_length(frequency):
    """The fewest samples, at least LOOP, that hold a whole number of
    periods: searched for, one sample at a time."""
    length = LOOP
    while (length * abs(frequency)) % RATE != 0:
        length += 1
    return length


def expected_loop(sine, cosine, frequency, length=LOOP):
    """The buffer from the formula: each harmonic's term scaled by
    32767 / 8 before it is added, harmonics 1..8 in order, the sum rounded
    half to even and held within 16 bits."""
    loop = []
    for i in range(length):
        theta = frequency * (2 * math.pi) / RATE * i
        s = 0.0
        for n in range(1, 9):
            s = s + (math.sin(n * theta) * sine[n - 1] + math.cos(n * theta) * cosine[n - 1]) * 32767 / 8
        loop.append(max(-32768, min(32767, round(s))))
    return loop


def bare_environment(folder):
    """No display and no reachable sound server."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "PULSE_SERVER")}
    env["PULSE_SERVER"] = "unix:" + os.path.join(folder, "no-server")
    env["XDG_RUNTIME_DIR"] = folder
    env["QT_QPA_PLATFORM"] = "none-such"
    return env


failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def check_wave(path, loop, frames):
    with open(path, "rb") as f:
        raw = f.read()
    check(len(raw) == 44 + 2 * frames, f"{path}: {len(raw)} bytes")
    riff, riff_size, wave_id, fmt_id, fmt_size, tag, channels, rate, byte_rate, align, bits, data_id, data_size = \
        struct.unpack("<4sI4s4sIHHIIHH4sI", raw[:44])
    check((riff, wave_id, fmt_id, data_id) == (b"RIFF", b"WAVE", b"fmt ", b"data"), "chunk ids")
    check(riff_size == 36 + 2 * frames and data_size == 2 * frames, "chunk sizes")
    check((fmt_size, tag, channels, rate, byte_rate, align, bits) == (16, 1, 1, RATE, 2 * RATE, 2, 16),
          "format chunk")
    with wave.open(path, "rb") as w:
        check(w.getnchannels() == 1, "one channel")
        check(w.getsampwidth() == 2, "16-bit samples")
        check(w.getframerate() == RATE, "44 100 Hz")
        check(w.getcomptype() == "NONE", "plain PCM")
        check(w.getnframes() == frames, f"{w.getnframes()} frames, not {frames}")
        data = w.readframes(w.getnframes())
    samples = struct.unpack(f"<{len(data) // 2}h", data)
    expected = [loop[i % len(loop)] for i in range(frames)]
    mismatches = [i for i in range(min(len(samples), frames)) if samples[i] != expected[i]]
    check(len(samples) == frames and not mismatches,
          f"samples differ from the loop repeated, first at {mismatches[:1]}")


def special_files(folder, program, env):
    """What a name can lead to: a FIFO or a device is neither read nor
    replaced, names are bytes, and a file size limit is an error, not a death."""
    def run(*arguments, **options):
        return subprocess.run([*[os.fsencode(p) for p in program], *arguments], env=env,
                              capture_output=True, timeout=20, **options)

    def one_line(result):
        return result.stdout == b"" and result.stderr.count(b"\n") == 1 and result.stderr.endswith(b"\n")

    fifo = os.path.join(folder, "fifo")
    os.mkfifo(fifo)
    try:
        result = run(os.path.join(folder, "f.wav").encode(), fifo.encode())
        check(result.returncode == 1 and one_line(result)
              and b"ce n'est pas un fichier ordinaire" in result.stderr, f"FIFO setting: {result}")
    except subprocess.TimeoutExpired:
        check(False, "a FIFO as the setting blocks the render")
    for target in ["/dev/null", fifo]:
        result = run(target.encode(), "--seconds", "0.1")
        check(result.returncode == 1 and one_line(result), f"render to {target}: {result}")
    check(os.path.exists("/dev/null") and not os.path.isfile("/dev/null"), "/dev/null replaced")

    # Names that are not UTF-8 are written and read as the very bytes.
    bad_out = os.path.join(os.fsencode(folder), b"\xff.wav")
    other_out = os.path.join(os.fsencode(folder), b"\xfe.wav")
    for out in [bad_out, other_out]:
        result = run(out, "--seconds", "0.1")
        check(result.returncode == 0 and os.path.getsize(out) == 44 + 2 * LOOP, f"render to {out!r}: {result}")
    setting = os.path.join(os.fsencode(folder), b"\xe9t\xe9.palvos")
    with open(setting, "w") as f:
        f.write('{"format": "palvos", "version": 1, "frequency": 440, "sine": [1, 0, 0, 0, 0, 0, 0, 0], '
                '"cosine": [0, 0, 0, 0, 0, 0, 0, 0]}')
    result = run(bad_out, "--seconds", "0.1", setting)
    check(result.returncode == 0, f"setting named {setting!r}: {result}")
    result = run(bad_out, "--seconds", "0.1", setting + b"x")
    check(result.returncode == 1 and b"\\xe9t\\xe9.palvosx" in result.stderr, f"escaped name: {result}")

    # ulimit -f: the write fails with EFBIG, the old file stays, nothing is left.
    keep = os.path.join(folder, "keep.wav")
    check(run(keep.encode(), "--seconds", "0.1").returncode == 0, "render before the limit")
    before = open(keep, "rb").read()
    result = run(keep.encode(), "--seconds", "60",
                 preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (100 * 1024, resource.RLIM_INFINITY)))
    check(result.returncode == 1 and one_line(result)
          and b"le fichier d\xc3\xa9passe la taille permise" in result.stderr, f"file size limit: {result}")
    check(open(keep, "rb").read() == before, "the old file was not kept whole under the limit")
    hidden = [n for n in os.listdir(folder) if n.startswith(".")]
    check(hidden == [], f"temporary files left: {hidden}")


def main():
    program = sys.argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        env = bare_environment(folder)

        def render(*arguments):
            return subprocess.run([*program, *arguments], env=env, capture_output=True, text=True, timeout=120)

        # The start setting, 5 s by default.
        out = os.path.join(folder, "start.wav")
        run = render(out)
        check(run.returncode == 0 and run.stderr == "", f"start setting: {run.returncode} {run.stderr!r}")
        check_wave(out, expected_loop([2.0, 0, 0.6, 0, 0.44, 0, 0.42, 0], [0] * 8, 440), 5 * RATE)

        # A file's setting at 445 Hz (44.5 periods a loop: the loop, not a
        # continued wave, must be repeated), 0.3 s.
        sine = [0.1 + 0.2, 0, 1.5, 0, 0, 0.02, 0, 0]
        cosine = [0, 2.0, 0, 0, 0.44, 0, 0, 1.0]
        setting = os.path.join(folder, "lesson.palvos")
        with open(setting, "w") as f:
            f.write('{"format": "palvos", "version": 1, "frequency": 445, "sine": [%s], "cosine": [%s]}'
                    % (", ".join(repr(float(v)) for v in sine), ", ".join(repr(float(v)) for v in cosine)))
        out = os.path.join(folder, "lesson.wav")
        run = render(out, "--seconds", "0.3", setting)
        check(run.returncode == 0, f"file setting: {run.returncode} {run.stderr!r}")
        check_wave(out, expected_loop(sine, cosine, 445), 3 * LOOP)

        # The same file with --seamless: 89 whole periods in 8820 samples,
        # repeated, 0.5 s (the last repetition cut).
        out = os.path.join(folder, "seamless.wav")
        run = render(out, "--seconds", "0.5", "--seamless", setting)
        check(run.returncode == 0, f"seamless: {run.returncode} {run.stderr!r}")
        check(seamless_length(445) == 8820, "445 Hz loops in 8820 samples")
        check_wave(out, expected_loop(sine, cosine, 445, seamless_length(445)), 5 * LOOP)

        # Errors: one line on stderr, the status, and no file.
        for arguments, status in [(["--seconds", "x", "e1.wav"], 1),
                                  (["e2.wav", os.path.join(folder, "absent.palvos")], 1),
                                  ([], 2),
                                  (["e3.wav", "--louder"], 2)]:
            run = render(*[os.path.join(folder, a) if a.endswith(".wav") else a for a in arguments])
            check(run.returncode == status, f"{arguments}: status {run.returncode}, not {status}")
            check(run.stdout == "" and run.stderr.count("\n") == 1 and run.stderr.endswith("\n"),
                  f"{arguments}: stderr {run.stderr!r}")
        left = sorted(n for n in os.listdir(folder) if n.startswith("e") or n.startswith("."))
        check(left == [], f"left behind: {left}")

        special_files(folder, program, env)

    if failures:
        sys.exit(1)
    print("render checked")


main()
