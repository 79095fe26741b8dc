"""A speech server for Orca that speaks nothing and writes each utterance to a file, one line
each: the time (time.monotonic) and the text, tab-separated. The file is named by the
environment variable APPGEN_SPEECH_LOG."""
import os
import time

from orca import speechserver

_server = None


class SpeechServer(speechserver.SpeechServer):
    @staticmethod
    def getFactoryName():
        return "appgen speech log"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer._get()]

    @staticmethod
    def getSpeechServer(info=None):
        return SpeechServer._get()

    @staticmethod
    def shutdownActiveServers():
        global _server
        if _server:
            _server._log.close()
            _server = None

    @staticmethod
    def _get():
        global _server
        if _server is None:
            _server = SpeechServer()
        return _server

    def __init__(self):
        super().__init__()
        self._log = open(os.environ["APPGEN_SPEECH_LOG"], "a", encoding="utf-8", buffering=1)

    def _write(self, text):
        text = " ".join(str(text).split())
        if text:
            self._log.write("%.3f\t%s\n" % (time.monotonic(), text))

    def getInfo(self):
        return ["appgen speech log", "log"]

    def getVoiceFamilies(self):
        return []

    def speak(self, text=None, acss=None, interrupt=True):
        if text:
            self._write(text)

    def speakCharacter(self, character, acss=None):
        self._write(character)

    def speakKeyEvent(self, event, acss=None):
        name = event.getKeyName() if hasattr(event, "getKeyName") else event.event_string
        self._write(name)

    def sayAll(self, utteranceIterator, progressCallback):
        for context, acss in utteranceIterator:
            self._write(context.utterance)
            progressCallback(context, speechserver.SayAllContext.COMPLETED)

    def shutdown(self):
        pass
