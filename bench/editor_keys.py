#!/usr/bin/python3
"""The line editor at a pseudo-terminal, measured as a user would meet it.

    python3 bench/editor_keys.py build/bench/console/quadratic
    python3 bench/editor_keys.py bash          # the same keys at bash's prompt

Runs the program (or `bash --norc --noprofile -i`) in an 80×24 pseudo-terminal
with TERM=xterm and prints: the bytes written for each of a few keys on a line
of 10,000 characters, and the resident memory after a 100 KB line and 250
Backspaces (each an undoable edit), against the memory at the prompt.
"""
import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time


def read_quiet(fd, quiet=0.3, bound=20.0):
    """Everything the program writes until it is quiet for `quiet` seconds."""
    out = b""
    end = time.monotonic() + bound
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            break
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
    return out


def memory_kib(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field):
                return int(line.split()[1])
    return 0


def start(program):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm"
        if program == "bash":
            os.environ["PS1"] = ": "
            os.execvp("bash", ["bash", "--norc", "--noprofile", "-i"])
        os.execv(program, [program])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    read_quiet(fd, 0.5)
    return pid, fd


def send(fd, data, quiet=0.3):
    out = b""
    for i in range(0, len(data), 4096):
        os.write(fd, data[i : i + 4096])
        out += read_quiet(fd, 0.02)
    return out + read_quiet(fd, quiet)


def main():
    program = sys.argv[1]
    pid, fd = start(program)
    send(fd, b"7" * 10000, 1.0)
    print(f"{program}: bytes written per key on a line of 10,000 characters")
    for name, key in [("Left", b"\x1b[D"), ("Left", b"\x1b[D"), ("Right", b"\x1b[C"), ("typed in the middle", b"8"),
                      ("Backspace", b"\x7f"), ("End", b"\x1b[F"), ("typed at the end", b"9"), ("Home", b"\x1b[H"),
                      ("Ctrl-F", b"\x06"), ("End", b"\x1b[F")]:
        print(f"  {name}: {len(send(fd, key))}")
    send(fd, b"\x15\x03" if program == "bash" else b"\x15")  # the line away
    before = memory_kib(pid, "VmRSS")
    send(fd, b"5" * 100000, 2.0)
    for _ in range(250):
        send(fd, b"\x7f", 0.01)
    read_quiet(fd, 1.0)
    print(f"{program}: resident memory at the prompt {before} KiB; after a 100 KB line and 250 Backspaces "
          f"{memory_kib(pid, 'VmRSS')} KiB (peak {memory_kib(pid, 'VmHWM')} KiB)")
    os.kill(pid, 9)


main()
