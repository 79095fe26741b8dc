// A stand-in for the browser's Web Serial, for the download tests and the benchmark: the page
// gets a `navigator.serial` whose one port passes its bytes (by puppeteer's exposeFunction) to
// `appgen-cli terminal --link` through the terminal's pseudo-terminal. The test holds one
// descriptor of the pseudo-terminal open for the whole run, so the terminal sees a hang-up
// only when it hangs up itself; each open of the port sets the speed with stty, as a real
// port's open sets the line's.
'use strict';
const fs = require('fs');
const tty = require('tty');
const { spawn, execFileSync } = require('child_process');

// Runs in the page before its scripts: the stand-in port, reached through the bridge's
// exposed functions. Web Serial's rules are kept where the page's link depends on them: the
// speed is set at open, a cancelled or aborted stream is made anew, a lost device errors the
// stream with NetworkError and fires `disconnect`.
function standInSerial() {
  const log = [];
  window.testSerialLog = log;
  class Port extends EventTarget {
    constructor() {
      super();
      this.opened = false;
      this.readStream = null;
      this.writeStream = null;
    }
    getInfo() { return { usbVendorId: 0x067b, usbProductId: 0x2303 }; }
    async open(options) {
      if (this.opened) throw new DOMException('The port is already open.', 'InvalidStateError');
      if (!(await window.serialBridgeOpen(options.baudRate)))
        throw new DOMException('Failed to open serial port.', 'NetworkError');
      this.opened = true;
      log.push('open ' + options.baudRate);
    }
    get readable() {
      if (!this.opened) return null;
      if (!this.readStream) {
        const port = this;
        let stream = null;
        stream = new ReadableStream({
          async pull(controller) {
            const got = await window.serialBridgePull();
            if (port.readStream !== stream) return;
            if (got === null) {
              port.readStream = null;
              controller.error(new DOMException('The device has been lost.', 'NetworkError'));
              port.dispatchEvent(new Event('disconnect'));
              return;
            }
            if (got.length) controller.enqueue(new Uint8Array(got));
          },
          // The bridge's calls keep their order: the drop reaches it before the next pull.
          cancel() {
            port.readStream = null;
            window.serialBridgeDrop();
          },
        });
        this.readStream = stream;
      }
      return this.readStream;
    }
    get writable() {
      if (!this.opened) return null;
      if (!this.writeStream) {
        const port = this;
        const stream = new WritableStream({
          async write(chunk) {
            if (!(await window.serialBridgeWrite(Array.from(chunk))))
              throw new DOMException('The device has been lost.', 'NetworkError');
          },
          abort() { if (port.writeStream === stream) port.writeStream = null; },
        });
        this.writeStream = stream;
      }
      return this.writeStream;
    }
    async setSignals(signals) {
      log.push('signals ' + (signals.dataTerminalReady ? 'DTR' : 'dtr') + ' ' +
               (signals.requestToSend ? 'RTS' : 'rts'));
    }
    async close() {
      if (!this.opened) throw new DOMException('The port is already closed.', 'InvalidStateError');
      if ((this.readStream && this.readStream.locked) || (this.writeStream && this.writeStream.locked))
        throw new TypeError('Cannot close a port whose streams are locked.');
      this.opened = false;
      this.readStream = null;
      this.writeStream = null;
      log.push('close');
      await window.serialBridgeClose();
    }
  }
  const port = new Port();
  window.testSerialPort = port;
  const serial = new EventTarget();
  serial.requestPort = async function () {
    if (window.testNoPort) throw new DOMException('No port selected by the user.', 'NotFoundError');
    return port;
  };
  serial.getPorts = async function () { return [port]; };
  Object.defineProperty(navigator, 'serial', { value: serial, configurable: true });
}

// The node side: one virtual terminal at a time behind the page's port.
class Bridge {
  constructor(cli) {
    this.cli = cli;
    this.terminal = null;
  }

  async expose(page) {
    await page.exposeFunction('serialBridgeOpen', (bps) => this.open(bps));
    await page.exposeFunction('serialBridgeWrite', (bytes) => this.write(bytes));
    await page.exposeFunction('serialBridgePull', () => this.pull());
    await page.exposeFunction('serialBridgeDrop', () => this.drop());
    await page.exposeFunction('serialBridgeClose', () => this.close());
    await page.evaluateOnNewDocument(standInSerial);
  }

  // Starts `appgen-cli terminal` with `args` on LINK and waits until it listens; with no
  // terminal (`args` null) the port leads nowhere: it takes every byte and never answers.
  async start(link, save, args) {
    this.link = link;
    this.queue = [];
    this.waiting = null;
    this.lostLine = false;
    this.opens = [];
    this.closes = 0;
    this.written = 0;
    this.firstWrite = null; // when the first byte went, and the last reply came (ms)
    this.lastDelivery = null;
    if (args === null) {
      this.fd = null;
      this.terminal = null;
      return;
    }
    const child = spawn(this.cli, ['terminal', '--link', link, '--save', save, ...args],
                        { stdio: ['ignore', 'pipe', 'pipe'] });
    this.terminal = child;
    this.stderr = '';
    this.stdout = '';
    child.stdout.on('data', (d) => { this.stdout += d; });
    this.exit = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
    await new Promise((resolve, reject) => {
      child.stderr.on('data', (d) => {
        this.stderr += d;
        if (this.stderr.includes('terminal waiting on')) resolve();
      });
      child.on('exit', () => reject(new Error('the terminal ended at once: ' + this.stderr)));
    });
    this.fd = fs.openSync(link, fs.constants.O_RDWR | fs.constants.O_NOCTTY);
    execFileSync('stty', ['-F', link, 'raw', '-echo', '9600']);
    this.input = new tty.ReadStream(this.fd);
    this.input.on('data', (d) => { this.queue.push(...d); this.deliver(); });
    const hungUp = () => { this.lostLine = true; this.deliver(); };
    this.input.on('error', hungUp);
    this.input.on('end', hungUp);
    this.input.on('close', hungUp);
  }

  deliver() {
    if (!this.waiting) return;
    if (!this.queue.length && !this.lostLine) return;
    const resolve = this.waiting;
    this.waiting = null;
    if (this.queue.length) {
      this.lastDelivery = performance.now();
      resolve(this.queue.splice(0));
    } else {
      resolve(null);
    }
  }

  open(bitsPerSecond) {
    this.opens.push(bitsPerSecond);
    if (this.fd !== null && !this.lostLine)
      execFileSync('stty', ['-F', this.link, String(bitsPerSecond)]);
    return true;
  }
  write(bytes) {
    if (this.lostLine) return false;
    if (this.firstWrite === null) this.firstWrite = performance.now();
    this.written += bytes.length;
    if (this.fd === null) return true;
    try {
      fs.writeSync(this.fd, Buffer.from(bytes));
      return true;
    } catch (e) {
      this.lostLine = true;
      return false;
    }
  }
  pull() {
    if (this.waiting) this.waiting([]);
    return new Promise((resolve) => { this.waiting = resolve; this.deliver(); });
  }
  drop() {
    this.queue = [];
    if (this.waiting) {
      const resolve = this.waiting;
      this.waiting = null;
      resolve([]);
    }
    return true;
  }
  close() {
    this.closes++;
    return true;
  }

  // True once the terminal said it saved a whole image: it then only waits for the line to
  // fall quiet, which it never does while the test holds the pseudo-terminal.
  saved() {
    return /^received \d+ bytes in 120 blocks, every checksum held; saved to /m.test(this.stdout);
  }

  // Ends the terminal (when it still runs) and lets go of the pseudo-terminal; the terminal's
  // exit status, null when it had to be stopped.
  async stop() {
    if (this.terminal && this.terminal.exitCode === null && this.terminal.signalCode === null) {
      this.terminal.kill('SIGTERM');
    }
    const code = this.terminal ? await this.exit : null;
    if (this.input) this.input.destroy();
    this.input = null;
    if (this.fd !== null) {
      try { fs.closeSync(this.fd); } catch (e) { /* closed with the stream */ }
    }
    this.fd = null;
    this.terminal = null;
    return code;
  }
}

module.exports = { Bridge, standInSerial };
