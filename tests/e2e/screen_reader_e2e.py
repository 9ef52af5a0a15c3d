#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program heard through a real screen reader: Orca, speaking
Turkish through speech-dispatcher, whose output module writes every
utterance to a file instead of a sound card. The keyboard alone does the
worked example and a wrong count, as a blind student would, and the test
checks what was spoken: the window's title at the start, each count field's
name and hint on Tab, the seven named results right after the press (once),
where-am-I repeating them, the message box and the reset of a wrong count,
and flat review reading each result with its name.

Usage: screen_reader_e2e.py PATH-TO-velkari [--print-speech]
"""
import argparse
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from harness import START_DEADLINE, STEP_DEADLINE, Abort, Session  # noqa: E402
from window_e2e import CAPTION, Window  # noqa: E402

LOCALE = "tr_TR.UTF-8"
COLUMNS = ["Matematik", "Fen", "Türkçe", "Sosyal"]
COUNT_FIELDS = ["Doğru " + c for c in COLUMNS] + ["Yanlış " + c for c in COLUMNS]
WORKED_EXAMPLE = ["30", "20", "35", "25", "8", "4", "5", "10"]
SPOKEN_TITLE = "Velkari Programı, Hazırlayan Velkari geliştiricileri"
COUNT_HINT = "0 ile 45 arası bir sayı, boş bırakılırsa 0 sayılır."
CLOSE_HINT = "Programı hemen kapatır, yazılan sayılar kaybolur."
PICTURES = [("Kronometre", "Kronometre tutan bir el fotoğrafı"),
            ("Kep", "Sarı bir mezuniyet kepi çizimi")]
RESULTS = ("Netler, Matematik 28, Fen 19, Türkçe 33,75, Sosyal 22,5. Ham puanlar, "
           "Sayısal 226,94175, Sözel 234,853, Eşit Ağırlık 238,22525.")
# Doğru Matematik 50 in the worked example: reset to 0, the net is -2
# (speech-dispatcher says a minus before a number as "eksi").
RESET_RESULTS = ("Yanlış değer 0 yapıldı, Doğru Matematik. Netler, Matematik eksi 2, Fen 19, "
                 "Türkçe 33,75, Sosyal 22,5. Ham puanlar, Sayısal 177,08175, Sözel 183,613, "
                 "Eşit Ağırlık 224,51525.")
# The lines of raw scores and nets after the reset, as flat review reads them.
RESET_REVIEW = ["Ham Ham Sayısal 177,08175 Ham Sözel 183,613 Ham Eşit Ağırlık 224,51525",
                "Net Net Matematik eksi 2 Net Fen 19 Net Türkçe 33,75 Net Sosyal 22,5"]
MESSAGE = "uyarı velkari. Yanlış Değer Girdiniz"
# Orca's Turkish for a button, a text field and a picture.
BUTTON, TEXT, PICTURE = "düğme", "metin", "resim"
# How long nothing more may be said before a sentence counts as said once.
QUIET_SECONDS = 2

# speech-dispatcher with one output module, the test's own
# (speech_to_file.py), whose "synthesis" appends the text to a file; no
# sound, as the machine may have no sound card. The punctuation rules are
# the system's, as a user hears them.
SPEECHD_CONF = """\
LogLevel 3
LogDir "{work}"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "file" "{module}" "{module_conf}"
DefaultModule file
DefaultLanguage "tr"
SymbolsPreproc "char"
SymbolsPreprocFile "gender-neutral.dic"
SymbolsPreprocFile "font-variants.dic"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "emojis.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
"""


def normalised(text):
    return re.sub(r"\s+", " ", text).strip()


class Listener:
    """What the screen reader has said, read from the speech file; `heard`
    finds a phrase said after the last one found."""

    def __init__(self, session):
        self.session = session
        self.path = os.path.join(session.work, "speech.txt")
        self.heard_up_to = 0

    def all(self):
        if not os.path.exists(self.path):
            return ""
        with open(self.path, encoding="utf-8", errors="replace") as speech:
            return normalised(speech.read())

    def since(self):
        return self.all()[self.heard_up_to:]

    def heard(self, what, phrase):
        """Waits until `phrase` is said; a check naming `what`. Once a check
        has failed the run has its verdict, and the rest of the walk only
        shows what else is said: it waits no longer than a pause."""
        phrase = normalised(phrase)
        seconds = STEP_DEADLINE if not self.session.failures else QUIET_SECONDS * 2
        found = self.session.poll_for(lambda: phrase in self.since(), seconds,
                                      "%s: waiting to hear %r" % (what, phrase))
        if not self.session.check(bool(found), "%s: heard %r" % (what, phrase)):
            print("     said instead: %r" % self.since()[-600:], flush=True)
            return False
        self.heard_up_to += self.since().index(phrase) + len(phrase)
        return True

    def quiet(self):
        """Lets the screen reader finish what it is saying."""
        time.sleep(QUIET_SECONDS)

    def count_since(self, mark, phrase):
        return self.all()[mark:].count(normalised(phrase))


class Keyboard:
    def __init__(self, session):
        self.session = session

    def press(self, *keys):
        self.session.x("xdotool", "key", "--delay", "150", *keys)

    def type(self, text):
        self.session.x("xdotool", "type", "--delay", "80", "--", text)


def start_speech(session):
    """speech-dispatcher in the run's process group, answering on a socket of
    the run; Orca is sent to it, so nothing is spawned outside the run."""
    conf = os.path.join(session.work, "speechd")
    os.makedirs(os.path.join(conf, "modules"))
    speech = os.path.join(session.work, "speech.txt")
    module_conf = os.path.join(conf, "modules", "file.conf")
    with open(os.path.join(conf, "speechd.conf"), "w") as out:
        out.write(SPEECHD_CONF.format(work=session.work, module_conf=module_conf,
                                      module=os.path.join(HERE, "speech_to_file.py")))
    with open(module_conf, "w") as out:
        out.write(speech + "\n")
    socket = os.path.join(session.runtime, "speechd.sock")
    session.step("starting speech-dispatcher")
    dispatcher = session.start("speech-dispatcher", [
        "speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", conf,
        "--communication-method", "unix_socket", "--socket-path", socket,
        "--log-dir", session.work])
    session.wait_for("speech-dispatcher listens on its socket",
                     lambda: dispatcher.poll() is None and os.path.exists(socket),
                     START_DEADLINE)
    return "unix_socket:" + socket


def start_orca(session, speech_address, listener):
    prefs = os.path.join(session.work, "orca")
    os.mkdir(prefs)
    env = dict(session.env, SPEECHD_ADDRESS=speech_address, LANG=LOCALE, LC_ALL=LOCALE)
    session.step("starting Orca")
    orca = session.start("orca", [sys.executable, os.path.join(HERE, "orca_for_test.py"), prefs],
                         env=env)
    def first_words():
        if orca.poll() is not None:
            raise Abort("Orca ended with status %d before it spoke" % orca.returncode)
        return listener.all()

    # Orca says that it is on once it listens.
    session.wait_for("Orca speaks for the first time", first_words, START_DEADLINE)
    listener.quiet()
    listener.heard_up_to = len(listener.all())
    return orca


def walk_worked_example(session, listener, keys):
    listener.heard("the window opens", SPOKEN_TITLE)
    spoken = listener.all()
    session.check("tire" not in spoken and "nokta" not in spoken,
                  "the title is read without punctuation spoken as words")
    listener.heard("the window opens with the focus", "Hesapla  " + BUTTON)

    for field, count in zip(COUNT_FIELDS, WORKED_EXAMPLE):
        keys.press("Tab")
        listener.heard("Tab to %s" % field, "%s %s." % (field, TEXT))
        listener.heard("Tab to %s" % field, COUNT_HINT)
        keys.type(count)
        listener.heard("typing %s into %s" % (count, field), count[-1])
    keys.press("Tab")
    listener.heard("Tab to ÇIKIŞ", "ÇIKIŞ %s." % BUTTON)
    listener.heard("Tab to ÇIKIŞ", CLOSE_HINT)
    for name, description in PICTURES:
        keys.press("Tab")
        # Orca 43 puts a full stop after the role, Orca 48 does not.
        listener.heard("Tab to the picture %s" % name, "%s %s" % (name, PICTURE))
        listener.heard("Tab to the picture %s" % name, description)
    keys.press("Tab")
    listener.heard("Tab back to Hesapla", "Hesapla  " + BUTTON)
    listener.quiet()

    mark = len(listener.all())
    keys.press("space")
    listener.heard("pressing Hesapla ", RESULTS)
    listener.quiet()
    session.check(listener.count_since(mark, RESULTS) == 1, "the results are said once")

    keys.press("KP_Enter")
    listener.heard("where-am-I on Hesapla ", "Hesapla  " + BUTTON)
    listener.heard("where-am-I on Hesapla ", RESULTS)
    listener.quiet()
    # Orca's key for the title: its modifier (Insert) and KP_Enter.
    keys.press("Insert+KP_Enter")
    listener.heard("asking for the title", SPOKEN_TITLE)
    listener.quiet()


def walk_wrong_count(session, listener, keys):
    keys.press("Tab")
    listener.heard("Tab to Doğru Matematik", "Doğru Matematik %s." % TEXT)
    keys.press("ctrl+a", "BackSpace")
    keys.type("50")
    listener.heard("typing 50 into Doğru Matematik", "0")
    keys.press("shift+Tab")
    listener.heard("Shift+Tab back to Hesapla", "Hesapla  " + BUTTON)
    listener.quiet()
    keys.press("Return")
    listener.heard("pressing Hesapla with a wrong count", MESSAGE)
    listener.heard("the message box's button", "Tamam " + BUTTON)
    listener.quiet()
    mark = len(listener.all())
    keys.press("Return")
    listener.heard("closing the message box", "Hesapla  " + BUTTON)
    listener.heard("closing the message box", RESET_RESULTS)
    listener.quiet()
    session.check(listener.count_since(mark, RESET_RESULTS) == 1,
                  "the reset and the results are said once")

    # Flat review, line by line upwards from the buttons' line: each result
    # is read with its row and column.
    keys.press("KP_Up")
    listener.heard("flat review of the buttons' line", "Hesapla ÇIKIŞ")
    keys.press("KP_Home")
    listener.heard("flat review of the raw scores' line", RESET_REVIEW[0])
    keys.press("KP_Home", "KP_Home")
    listener.heard("flat review of the nets' line", RESET_REVIEW[1])
    listener.quiet()


def close_by_keyboard(session, listener, keys):
    for _ in range(len(COUNT_FIELDS) + 1):
        keys.press("Tab")
    listener.heard("Tab to ÇIKIŞ", "ÇIKIŞ %s." % BUTTON)
    keys.press("space")
    session.wait_for("the program ends after ÇIKIŞ",
                     lambda: session.program.poll() is not None, expect_exit=True)
    session.check(session.program.returncode == 0,
                  "ÇIKIŞ ends the program with status 0 (status %s)" % session.program.returncode)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--wm", help="a window manager to run, as a desktop does")
    parser.add_argument("--print-speech", action="store_true",
                        help="print every line spoken, also when the run passes")
    args = parser.parse_args()

    with Session() as session:
        if args.wm:
            session.start_window_manager(args.wm)
        listener = Listener(session)
        keys = Keyboard(session)
        try:
            address = start_speech(session)
            start_orca(session, address, listener)
            session.start_program([args.program], {"LC_ALL": LOCALE, "LANG": LOCALE})
            # Without a window there is nothing to hear: the walk would only
            # wait out each of its steps.
            window = Window(session, ".")
            session.wait_for("the window appears on the X server",
                             lambda: window.x_window(CAPTION), START_DEADLINE)
            walk_worked_example(session, listener, keys)
            walk_wrong_count(session, listener, keys)
            close_by_keyboard(session, listener, keys)
        finally:
            if args.print_speech or session.failures or sys.exc_info()[0] is not None:
                if os.path.exists(listener.path):
                    with open(listener.path, encoding="utf-8", errors="replace") as speech:
                        print("---- spoken ----\n%s---- end of spoken ----" % speech.read(),
                              flush=True)


if __name__ == "__main__":
    main()
