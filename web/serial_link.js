// The page's serial link: a port the user chose through Web Serial, for the core's download
// (web/web_download.cpp). It only moves bytes and keeps the port's state; the download's rules
// are the core's. Web Serial sets the speed and the frame at open, so the core closes and
// opens the port for a new speed; the received bytes wait in a queue from which the core
// reads with a deadline.
'use strict';
window.appgenSerialLink = (function () {
  const Parities = ['none', 'odd', 'even'];       // the core's Parity; mark and space: none
  const Failure = { NotFound: 0, PermissionDenied: 1, Busy: 2, Other: 3 }; // OpenFailure::Kind

  // The browser's steady clock, on which the core's deadlines are; a sleep is a timer.
  const clock = {
    now: function () { return performance.now(); },
    sleepUntil: function (due) {
      return new Promise(function (resolve) {
        setTimeout(resolve, Math.max(0, due - performance.now()));
      });
    },
  };

  function reasonOf(error) {
    const message = String(error && error.message ? error.message : error);
    return message.replace(/\.$/, '');
  }

  // A read or write error after which the port is gone; the others (a framing, parity,
  // break or overrun error) only end the stream, which the port makes anew.
  function isLoss(error) {
    return !error || error.name === 'NetworkError' || error.name === 'UnknownError' ||
           error.name === 'InvalidStateError';
  }

  function make(port) {
    let opened = false;
    let reader = null;
    let reading = null;
    let writer = null;
    let chunks = [];
    let queued = 0;
    let lostReason = null;
    let failure = { kind: Failure.Other, reason: '' };
    let wake = null;

    function wakeReader() {
      if (wake) wake();
    }
    function markLost(reason) {
      if (lostReason === null) lostReason = reason;
      wakeReader();
    }
    port.addEventListener('disconnect', function () { markLost('the device was disconnected'); });

    async function readLoop(r) {
      try {
        for (;;) {
          const { value, done } = await r.read();
          if (done) return;
          if (value && value.length) {
            chunks.push(value);
            queued += value.length;
            wakeReader();
          }
        }
      } catch (error) {
        if (isLoss(error)) markLost(reasonOf(error));
        else if (r === reader) restartReader(r);
      }
    }
    function startReader() {
      if (!opened || lostReason !== null || !port.readable) return;
      reader = port.readable.getReader();
      reading = readLoop(reader);
    }
    function restartReader(r) {
      try { r.releaseLock(); } catch (e) { /* already released */ }
      reader = null;
      startReader();
    }
    async function stopReader() {
      if (!reader) return;
      const r = reader;
      reader = null;
      try { await r.cancel(); } catch (e) { /* a lost port's stream is gone already */ }
      try { await reading; } catch (e) { /* ended */ }
      try { r.releaseLock(); } catch (e) { /* released */ }
    }
    function take(count) {
      const out = new Uint8Array(count);
      let at = 0;
      while (at < count) {
        const first = chunks[0];
        const n = Math.min(first.length, count - at);
        out.set(first.subarray(0, n), at);
        at += n;
        if (n === first.length) chunks.shift(); else chunks[0] = first.subarray(n);
      }
      queued -= count;
      return out;
    }
    function waitForBytes(deadline) {
      return new Promise(function (resolve) {
        const timer = setTimeout(finish, Math.max(0, deadline - clock.now()));
        function finish() {
          clearTimeout(timer);
          wake = null;
          resolve();
        }
        wake = finish;
      });
    }

    return {
      port: port,
      // Opens at these settings: true, or false with the reason kept for openFailure.
      open: async function (bitsPerSecond, dataBits, parity, stopBits, hardwareFlow) {
        if (parity >= Parities.length || stopBits === 1) {
          failure = { kind: Failure.Other, reason: 'Web Serial offers no such frame' };
          return 0;
        }
        try {
          await port.open({
            baudRate: bitsPerSecond, dataBits: dataBits, parity: Parities[parity],
            stopBits: stopBits === 2 ? 2 : 1, flowControl: hardwareFlow ? 'hardware' : 'none',
          });
        } catch (error) {
          const kind = error && error.name === 'NotFoundError' ? Failure.NotFound
                     : error && error.name === 'SecurityError' ? Failure.PermissionDenied
                     : Failure.Other;
          failure = { kind: kind, reason: reasonOf(error) };
          return 0;
        }
        opened = true;
        lostReason = null;
        chunks = [];
        queued = 0;
        startReader();
        return 1;
      },
      openFailure: function () { return failure; },
      setSignals: async function (dtr, rts) {
        if (!opened || lostReason !== null) return 0;
        try {
          await port.setSignals({ dataTerminalReady: !!dtr, requestToSend: !!rts });
          return 1;
        } catch (error) {
          if (isLoss(error)) markLost(reasonOf(error));
          return lostReason === null ? 1 : 0;
        }
      },
      // True once every byte went to the device by `deadline`; else the write is aborted,
      // so that nothing of it goes out later.
      write: async function (bytes, deadline) {
        if (!opened || lostReason !== null || !port.writable) return 0;
        if (!writer) writer = port.writable.getWriter();
        const w = writer;
        let timer = null;
        const late = new Promise(function (resolve) {
          timer = setTimeout(function () { resolve(false); }, Math.max(0, deadline - clock.now()));
        });
        const sent = w.write(bytes).then(function () { return true; }, function (error) {
          if (isLoss(error)) markLost(reasonOf(error));
          return false;
        });
        const done = await Promise.race([sent, late]);
        clearTimeout(timer);
        if (!done) {
          writer = null;
          try { await w.abort(); } catch (e) { /* already errored */ }
          try { w.releaseLock(); } catch (e) { /* released */ }
        }
        return done ? 1 : 0;
      },
      // Up to `count` bytes: as soon as that many came, else what came by `deadline`, or at
      // once when the device is lost.
      read: async function (count, deadline) {
        while (queued < count && lostReason === null && clock.now() < deadline)
          await waitForBytes(deadline);
        return take(Math.min(count, queued));
      },
      // Drops every byte received and not read: the reader is cancelled, which empties the
      // browser's buffers, and a new one reads on.
      purge: async function () {
        await stopReader();
        chunks = [];
        queued = 0;
        startReader();
      },
      close: async function () {
        await stopReader();
        if (writer) {
          try { writer.releaseLock(); } catch (e) { /* released */ }
          writer = null;
        }
        chunks = [];
        queued = 0;
        if (!opened) return;
        opened = false;
        try { await port.close(); } catch (e) { /* a lost port closes by itself */ }
      },
      isOpen: function () { return opened; },
      lost: function () { return lostReason !== null; },
      lostReason: function () { return lostReason; },
    };
  }

  return { make: make, clock: clock };
})();
