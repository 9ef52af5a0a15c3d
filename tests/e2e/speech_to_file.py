#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A speech-dispatcher output module that "speaks" by appending each text,
character and key name to a file, one line each: what a screen reader says,
for a test to read. It answers speech-dispatcher's output-module protocol
on its standard input and output (messages, characters, keys, sound icons,
settings, voices, stop, quit) and says at once that each message has begun
and ended. speech-dispatcher's own generic module did this through a shell
command, but the one of speech-dispatcher 0.12 (Debian 13) writes single
characters as garbage.

Usage (speechd.conf): AddModule "file" "/path/to/speech_to_file.py" "FILE"
where FILE holds one line, the path of the file to write to.
"""
import html
import re
import sys

TAG = re.compile(r"<[^>]*>")
# The commands followed by a block of settings: the reply to the command,
# and the reply once the block has come.
SETTINGS = {
    "AUDIO": ("207 OK RECEIVING AUDIO SETTINGS", "203 OK AUDIO INITIALIZED"),
    "LOGLEVEL": ("207 OK RECEIVING LOGLEVEL SETTINGS", "203 OK LOGLEVEL SET"),
    "SET": ("203 OK RECEIVING SETTINGS", "203 OK SETTINGS RECEIVED"),
}


def reply(*lines):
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
                output = open(config.readline().strip(), "a", encoding="utf-8")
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
            if text and output is not None:
                output.write(text + "\n")
                output.flush()
            reply("200 OK SPEAKING", "701 BEGIN", "702 END")
        elif command in ("STOP", "PAUSE"):
            pass  # asynchronous, no reply; every message has already ended
        elif command == "QUIT":
            reply("210 OK QUIT")
            return 0
        elif command:
            reply("300 ERR UNKNOWN COMMAND")
    return 0


if __name__ == "__main__":
    sys.exit(main())
