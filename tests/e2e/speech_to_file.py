#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A speech-dispatcher output module that "speaks" by appending each text,
character and key name to a file, one line each: what a screen reader says,
for a test to read. It answers speech-dispatcher's output-module protocol
on its standard input and output (messages, characters, keys, sound icons,
settings, voices, stop, quit). speech-dispatcher's own generic module did
this through a shell command, but the one of speech-dispatcher 0.12
(Debian 13) writes single characters as garbage.

It speaks in one of two ways, set by the configuration file:
- at once: each message begins and ends as soon as it comes;
- in the time of a voice ("espeak-ng" on the second line): each message
  takes as long as espeak-ng takes to say it in Turkish at its usual speed,
  and a stop cuts it off, as it cuts off a real voice. A text is written to
  the file only once it has been said to its end, so what the file holds is
  what a listener heard whole.
Either way every message is also logged to FILE.times, tab-separated: as it
begins ("begin", the time, the text) and as it ends ("said" or "cut", the
time it began, the time it ended, the text).

Usage (speechd.conf): AddModule "file" "/path/to/speech_to_file.py" "CONFIG"
where CONFIG holds the path of the file to write to on its first line, and
optionally "espeak-ng" on its second.
"""
import html
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
import wave

TAG = re.compile(r"<[^>]*>")
# The commands followed by a block of settings: the reply to the command,
# and the reply once the block has come.
SETTINGS = {
    "AUDIO": ("207 OK RECEIVING AUDIO SETTINGS", "203 OK AUDIO INITIALIZED"),
    "LOGLEVEL": ("207 OK RECEIVING LOGLEVEL SETTINGS", "203 OK LOGLEVEL SET"),
    "SET": ("203 OK RECEIVING SETTINGS", "203 OK SETTINGS RECEIVED"),
}
_replies = threading.Lock()


def reply(*lines):
    with _replies:
        sys.stdout.write("".join(line + "\n" for line in lines))
        sys.stdout.flush()


def read_block(stdin):
    """The lines up to the closing dot line, a leading extra dot removed."""
    lines = []
    for line in stdin:
        line = line.rstrip("\n")
        if line == ".":
            break
        lines.append(line[1:] if line.startswith("..") else line)
    return lines


def spoken(command, lines):
    """The words a message stands for: SSML without its markup for SPEAK,
    the character, key name or icon name itself otherwise."""
    text = "\n".join(lines)
    if command == "SPEAK":
        text = html.unescape(TAG.sub("", text))
    return " ".join(text.split())


def espeak_seconds(text, scratch):
    """How long espeak-ng takes to say `text` in Turkish at its usual speed."""
    subprocess.run(["espeak-ng", "-v", "tr", "-w", scratch, "--", text], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    with wave.open(scratch) as sound:
        return sound.getnframes() / sound.getframerate()


class Output:
    def __init__(self, path, timed):
        self.text_file = open(path, "a", encoding="utf-8")
        self.times_file = open(path + ".times", "a", encoding="utf-8")
        self.timed = timed
        self.scratch = os.path.join(tempfile.mkdtemp(prefix="speech-"), "said.wav")
        self.stop = threading.Event()
        self.voice = None  # the thread saying the current message

    def log(self, begin, end, how, text):
        self.times_file.write("%s\t%.3f\t%.3f\t%s\n" % (how, begin, end, text))
        self.times_file.flush()

    def log_begin(self, begin, text):
        self.times_file.write("begin\t%.3f\t%s\n" % (begin, text))
        self.times_file.flush()

    def said(self, text):
        self.text_file.write(text + "\n")
        self.text_file.flush()

    def speak(self, text):
        self.cut()
        if not self.timed:
            now = time.time()
            if text:
                self.said(text)
                self.log(now, now, "said", text)
            reply("701 BEGIN", "702 END")
            return
        self.stop.clear()
        self.voice = threading.Thread(target=self._say, args=(text,), daemon=True)
        self.voice.start()

    def _say(self, text):
        seconds = espeak_seconds(text, self.scratch) if text else 0
        begin = time.time()
        self.log_begin(begin, text)
        reply("701 BEGIN")
        if self.stop.wait(seconds):
            self.log(begin, time.time(), "cut", text)
            reply("703 STOP")
            return
        if text:
            self.said(text)
        self.log(begin, time.time(), "said", text)
        reply("702 END")

    def cut(self):
        """Stops the message being said, if any, and waits until it has."""
        if self.voice is not None:
            self.stop.set()
            self.voice.join()
            self.voice = None


def main():
    output = None
    stdin = sys.stdin
    for line in stdin:
        command = line.strip()
        if command == "INIT":
            if len(sys.argv) < 2:
                reply("399-no configuration file given", "399 ERR CANT INIT MODULE")
                continue
            with open(sys.argv[1], encoding="utf-8") as config:
                lines = [line.strip() for line in config]
            output = Output(lines[0], len(lines) > 1 and lines[1] == "espeak-ng")
            reply("299-speech_to_file: writing to a file", "299 OK LOADED SUCCESSFULLY")
        elif command in SETTINGS:
            # Taken and set aside: the file has no voice, rate or sound.
            receiving, received = SETTINGS[command]
            reply(receiving)
            read_block(stdin)
            reply(received)
        elif command == "DEBUG":
            reply("200 OK DEBUGGING ON")
        elif command == "LIST VOICES":
            reply("200-tr\ttr\tMALE1", "200 OK VOICE LIST SENT")
        elif command in ("SPEAK", "CHAR", "KEY", "SOUND_ICON"):
            reply("202 OK SEND DATA")
            text = spoken(command, read_block(stdin))
            reply("200 OK SPEAKING")
            if output is not None:
                output.speak(text)
            else:
                reply("701 BEGIN", "702 END")
        elif command in ("STOP", "PAUSE"):
            # Asynchronous, no reply of its own: the message being said ends
            # with "703 STOP".
            if output is not None:
                output.cut()
        elif command == "QUIT":
            if output is not None:
                output.cut()
            reply("210 OK QUIT")
            return 0
        elif command:
            reply("300 ERR UNKNOWN COMMAND")
    return 0


if __name__ == "__main__":
    sys.exit(main())
