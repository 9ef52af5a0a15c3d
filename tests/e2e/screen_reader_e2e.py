#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program heard through a real screen reader: Orca, speaking
Turkish through speech-dispatcher, whose output module writes every
utterance to a file instead of a sound card, each in the time espeak-ng
takes to say it, and cut off when Orca stops it, as a voice is: what the
file holds was heard to its end. The keyboard alone does the worked example
and an invalid count, as a blind student would, and the test checks what
was heard: the window's title at the start, each count field's name and
hint on Tab, the seven named results right after the press (once),
where-am-I repeating them, no old result once a count has changed, the
message box and the reset of the invalid count, each filled count read
whole when Tab comes back to it, flat review reading each result with its
name, and the frames' captions in flat review and in the reading of the
whole window, with no word said twice over. It prints the seconds of speech
of the steps a student hears most.

Usage: screen_reader_e2e.py PATH-TO-velkari [--print-speech] [--instant-speech]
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
COUNT_FIELDS = [c + " doğru sayısı" for c in COLUMNS] + [c + " yanlış sayısı" for c in COLUMNS]
WORKED_EXAMPLE = ["30", "20", "35", "25", "8", "4", "5", "10"]
SPOKEN_TITLE = "Velkari Programı, Hazırlayan Velkari geliştiricileri"
COUNT_HINT = "En çok 45, boşsa 0."
CLOSE_HINT = "Programı hemen kapatır, yazılan sayılar kaybolur."
PICTURES = [("Kronometre", "Kronometre tutan bir el çizimi"),
            ("Kep", "Sarı bir mezuniyet kepi çizimi")]
RESULTS = ("Netler, Matematik 28, Fen 19, Türkçe 33,75, Sosyal 22,5. Ham puanlar, "
           "Sayısal 226,94175, Sözel 234,853, Eşit Ağırlık 238,22525.")
# Doğru Matematik 50 in the worked example: reset to 0, the net is -2
# (speech-dispatcher says a minus before a number as "eksi").
RESET_RESULTS = ("Matematik doğru sayısı hatalıydı, 0 yapıldı. Netler, Matematik eksi 2, Fen 19, "
                 "Türkçe 33,75, Sosyal 22,5. Ham puanlar, Sayısal 177,08175, Sözel 183,613, "
                 "Eşit Ağırlık 224,51525.")
# The lines of raw scores and nets after the reset, as flat review reads them.
RESET_REVIEW = ["Ham Sayısal ham puanı 177,08175 Sözel ham puanı 183,613 Eşit Ağırlık ham puanı "
                "224,51525",
                "Net Matematik neti eksi 2 Fen neti 19 Türkçe neti 33,75 Sosyal neti 22,5"]
# The counts after the reset, as Tab comes back to each.
RESET_COUNTS = ["0", "20", "35", "25", "8", "4", "5", "10"]
# The frames' captions, and the warning under the second.
FRAME_CAPTIONS = ["Telif Hakkı", "Uyarı"]
WARNING = "Bu puanlar, bir dershanenin tahmini puan hesaplarmalarına göre hazırlanmıştır."
# What Orca says of a selection: a count read with its text selected, or
# the selection taken away as the focus leaves.
SELECTION_WORDS = ["seçil", "seçim"]
MESSAGE = "uyarı velkari. Yanlış Değer Girdiniz"
# Orca's Turkish for a button, a text field and a picture.
BUTTON, TEXT, PICTURE = "düğme", "metin", "resim"
# How long nothing more may be said before a sentence counts as said once.
QUIET_SECONDS = 2
# The longest a screen reader may take to say one step (the results take
# about twenty seconds at espeak-ng's speed, more on a loaded machine).
SPEAKING_DEADLINE = 90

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
        self.figures = []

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
        """Lets the screen reader finish what it is saying: nothing begun
        and not ended, and nothing more for a pause."""
        def hushed():
            entries = self.entries()
            if entries and entries[-1][0] == "begin":
                return False
            last = max([entry[2] for entry in entries if entry[0] != "begin"] or [0])
            return time.time() - last >= QUIET_SECONDS
        self.session.poll_for(hushed, SPEAKING_DEADLINE, "waiting for the screen reader to finish")
        time.sleep(0.2)

    def entries(self):
        """Every message of the speech module: ("begin", begin, None, text)
        as it begins, ("said" or "cut", begin, end, text) as it ends."""
        path = self.path + ".times"
        if not os.path.exists(path):
            return []
        found = []
        with open(path, encoding="utf-8", errors="replace") as times:
            for line in times:
                parts = line.rstrip("\n").split("\t")
                if parts[0] == "begin" and len(parts) == 3:
                    found.append(("begin", float(parts[1]), None, parts[2]))
                elif len(parts) == 4:
                    found.append((parts[0], float(parts[1]), float(parts[2]), parts[3]))
        return found

    def ended_since(self, moment):
        """The messages that ended after `moment`, said or cut off."""
        return [e for e in self.entries() if e[0] != "begin" and e[2] >= moment]

    def seconds_of_speech(self, since, what):
        """Records and returns how long the voice spoke since `since`."""
        seconds = sum(end - max(begin, since) for _, begin, end, _ in self.ended_since(since))
        self.figures.append((what, seconds))
        return seconds

    def report(self):
        for what, seconds in self.figures:
            print("speech  %6.1f s  %s" % (seconds, what), flush=True)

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
        out.write(speech + "\n" + ("" if session.instant_speech else "espeak-ng\n"))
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
        listener.quiet()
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
    pressed = time.time()
    keys.press("space")
    listener.heard("pressing Hesapla ", RESULTS)
    listener.quiet()
    session.check(listener.count_since(mark, RESULTS) == 1, "the results are said once")
    listener.seconds_of_speech(pressed, "the results after a press")

    keys.press("KP_Enter")
    listener.heard("where-am-I on Hesapla ", "Hesapla  " + BUTTON)
    listener.heard("where-am-I on Hesapla ", RESULTS)
    listener.quiet()
    # Orca's key for the title: its modifier (Insert) and KP_Enter.
    keys.press("Insert+KP_Enter")
    listener.heard("asking for the title", SPOKEN_TITLE)
    listener.quiet()


def heard_whole_count(session, listener, keys, field, value):
    """Tab into a filled count: its name, then its whole value, once, and
    nothing of a selection on the way in or out."""
    mark = len(listener.all())
    keys.press("Tab")
    listener.heard("Tab to %s" % field, "%s %s." % (field, TEXT))
    listener.heard("Tab to %s" % field, COUNT_HINT)
    listener.quiet()
    said = listener.all()[mark:]
    before_name = said[:said.find(field)]
    after_name = said[said.find(field) + len(field):said.rfind(COUNT_HINT)]
    session.check(re.fullmatch(r"\s*%s\.\s+%s\.?\s*" % (TEXT, re.escape(value)), after_name)
                  is not None and value not in before_name.replace("sekme", ""),
                  "Tab to %s: its whole value %r said once, after its name (heard %r)"
                  % (field, value, said))
    session.check(not any(word in said for word in SELECTION_WORDS),
                  "Tab to %s: nothing said of a selection (heard %r)" % (field, said))


def no_old_results(session, listener, since, what):
    said = listener.all()[since:]
    session.check(not any(word in said for word in (kNets, kScores)),
                  "%s: no old result heard (heard %r)" % (what, said))


kNets, kScores = "Netler", "Ham puanlar"


def walk_wrong_count(session, listener, keys):
    heard_whole_count(session, listener, keys, COUNT_FIELDS[0], WORKED_EXAMPLE[0])
    keys.press("ctrl+a", "BackSpace")
    keys.type("50")
    listener.heard("typing 50 into %s" % COUNT_FIELDS[0], "0")
    listener.quiet()
    # Once a count has changed, "Hesapla " says nothing of the last press,
    # by Tab back to it or asked where the focus is.
    mark = len(listener.all())
    keys.press("shift+Tab")
    listener.heard("Shift+Tab back to Hesapla after a change", "Hesapla  " + BUTTON)
    listener.quiet()
    keys.press("KP_Enter")
    listener.heard("where-am-I on Hesapla after a change", "Hesapla  " + BUTTON)
    listener.quiet()
    no_old_results(session, listener, mark, "Hesapla after a count changed")
    keys.press("Return")
    listener.heard("pressing Hesapla with a wrong count", MESSAGE)
    listener.heard("the message box's button", "Tamam " + BUTTON)
    listener.quiet()
    mark = len(listener.all())
    closed = time.time()
    keys.press("Return")
    listener.heard("closing the message box", "Hesapla  " + BUTTON)
    listener.heard("closing the message box", RESET_RESULTS)
    listener.quiet()
    session.check(listener.count_since(mark, RESET_RESULTS) == 1,
                  "the reset and the results are said once")
    ended = [e[2] for e in listener.ended_since(closed) if RESET_RESULTS.split(".")[0] in e[3]]
    if ended:
        listener.figures.append(("box closed, to the end of the reset and results",
                                 ended[0] - closed))

    # Flat review, line by line upwards from the buttons' line: each result
    # is read with its row and column.
    keys.press("KP_Up")
    listener.heard("flat review of the buttons' line", "Hesapla ÇIKIŞ")
    listener.quiet()
    keys.press("KP_Home")
    listener.heard("flat review of the raw scores' line", RESET_REVIEW[0])
    listener.quiet()
    keys.press("KP_Home")
    listener.quiet()
    keys.press("KP_Home")
    listener.heard("flat review of the nets' line", RESET_REVIEW[1])
    listener.quiet()
    # Down line by line (KP_Page_Up: the next line) to the bottom of the
    # window: each frame's caption is heard as a line of its own, the
    # warning after its caption.
    mark, lines = len(listener.all()), []
    for _ in range(14):
        since = time.time()
        keys.press("KP_Page_Up")
        listener.quiet()
        said = [e[3] for e in listener.ended_since(since) if e[0] == "said"]
        if lines and said == lines[-1:]:
            break  # the last line: flat review says it again
        lines += said
    reviewed = listener.all()[mark:]
    for caption in FRAME_CAPTIONS:
        session.check(any(line.startswith(caption) for line in lines),
                      "flat review down the window: the frame %r heard (heard %r)"
                      % (caption, lines))
    session.check(re.search(r"Uyarı\W+%s" % re.escape(WARNING[:20]), reviewed) is not None,
                  "flat review down the window: the warning after its caption (heard %r)"
                  % reviewed)
    check_no_doubled_word(session, lines, "flat review down the window")

    # Orca's reading of the whole window (its modifier-less KP_Add twice).
    since = time.time()
    keys.press("KP_Add", "KP_Add")
    listener.quiet()
    read = [e[3] for e in listener.ended_since(since)]
    for caption in FRAME_CAPTIONS:
        session.check(any(line.startswith(caption) for line in read),
                      "reading the whole window: the frame %r read (read %r)" % (caption, read))
    check_no_doubled_word(session, read, "reading the whole window")
    # Back from flat review to the focus.
    keys.press("KP_Subtract")
    listener.quiet()


def check_no_doubled_word(session, lines, what):
    doubled = [line for line in lines
               if re.search(r"(?<!\S)([^\W\d]+) \1(?!\S)", line, re.IGNORECASE)]
    session.check(not doubled, "%s: no word said twice over (%r)" % (what, doubled))


def close_by_keyboard(session, listener, keys):
    # Tab back through the filled counts: each read whole, once.
    since = time.time()
    for field, value in zip(COUNT_FIELDS, RESET_COUNTS):
        heard_whole_count(session, listener, keys, field, value)
    listener.seconds_of_speech(since, "a Tab through all eight counts")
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
    parser.add_argument("--instant-speech", action="store_true",
                        help="say each text at once, not in the time of a voice")
    args = parser.parse_args()

    with Session() as session:
        session.instant_speech = args.instant_speech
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
            listener.report()
            if args.print_speech or session.failures or sys.exc_info()[0] is not None:
                if os.path.exists(listener.path):
                    with open(listener.path, encoding="utf-8", errors="replace") as speech:
                        print("---- spoken ----\n%s---- end of spoken ----" % speech.read(),
                              flush=True)


if __name__ == "__main__":
    main()
