// The page's Download in Debian's Firefox ESR, headless, over WebDriver BiDi. Firefox's own
// Web Serial, with its testing preference, lends a mock port that echoes what it is sent: the
// page finds Web Serial, and its link opens the port at the download's speeds, sets the modem
// lines and closes it after the core's time-outs and on Cancel (each call logged on its way to
// Firefox's SerialPort). Skipped (exit 77), with what was missing, without firefox-esr or
// without its Web Serial or mock port.
//   node firefox_serial_test.js APPGEN-CLI SAMPLES-FOLDER WORK-FOLDER
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const lib = require('./page_lib');

const [cli, samplesDir, work] = process.argv.slice(2);
const Firefox = process.env.APPGEN_FIREFOX || '/usr/bin/firefox-esr';
const Skipped = 77; // ctest's SKIP_RETURN_CODE for this test
const NotTransferred = 1; // DownloadResult::NotTransferred
// Web Serial on, outside the add-on gate that sites need, with the testing interface and its
// mock device (an echoing port that the chooser picks by itself).
const Prefs = {
  'dom.webserial.enabled': true,
  'dom.webserial.gated': false,
  'dom.webserial.testing.enabled': true,
};
const failures = lib.failures();
const fail = failures.fail;

// A reason to skip, thrown so that the browser closes first.
class Skip extends Error {}
function skip(reason) {
  throw new Skip(reason);
}

// Before the page's scripts: every open, setSignals and close of Firefox's SerialPort logged,
// then passed on to it.
function logPortCalls() {
  window.testPortLog = [];
  const proto = window.SerialPort && SerialPort.prototype;
  if (!proto) return;
  const open = proto.open;
  const setSignals = proto.setSignals;
  const close = proto.close;
  proto.open = function (options) {
    window.testPortLog.push('open ' + options.baudRate);
    return open.call(this, options);
  };
  proto.setSignals = function (signals) {
    window.testPortLog.push('signals');
    return setSignals.call(this, signals);
  };
  proto.close = function () {
    window.testPortLog.push('close');
    return close.call(this);
  };
}

async function openPage(browser, html) {
  const page = await browser.newPage();
  const p = { page, errors: [] };
  page.on('pageerror', function (e) { p.errors.push(String(e)); });
  await page.evaluateOnNewDocument(logPortCalls);
  await page.goto('file://' + html);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 10000 });
  return p;
}

// What of Web Serial this Firefox lacks for the test, or null.
async function missingSerial(page) {
  return page.evaluate(function () {
    if (!('serial' in navigator) || !navigator.serial) return 'navigator.serial';
    if (typeof navigator.serial.requestPort !== 'function') return 'navigator.serial.requestPort';
    if (typeof navigator.serial.resetToDefaultMockDevices !== 'function')
      return 'the mock devices of dom.webserial.testing.enabled (navigator.serial.resetToDefaultMockDevices)';
    if (!window.SerialPort) return 'SerialPort';
    return null;
  });
}

async function state(page) {
  return page.evaluate(function () {
    const box = document.getElementById('download-message');
    const section = document.getElementById('download');
    return { message: box.hidden ? null : document.getElementById('download-message-text').textContent,
             buttons: Array.from(box.querySelectorAll('button')).map(function (b) { return b.dataset.answer; }),
             state: section.dataset.state, result: section.dataset.result,
             phase: section.dataset.phase || '',
             status: document.getElementById('download-status').textContent };
  });
}

// Starts a download (`via` as the Preferences' choice, at the first speed) and answers the core's messages with OK or
// No until it ends; `during` may act on each state seen. The result, the messages, the status.
async function runDownload(p, via, during) {
  if (!(await p.page.$('#download-dialog[open]'))) {
    await p.page.click('#download-open');
    await p.page.waitForSelector('#download-dialog[open]');
  }
  await p.page.select('#download-via', String(via));
  await p.page.select('#download-speed', '0');
  await p.page.click('#download-start');
  const texts = [];
  const deadline = Date.now() + 60000;
  for (;;) {
    if (Date.now() > deadline) throw new Error('the download did not end');
    const s = await state(p.page);
    if (s.state === 'idle' && s.result !== undefined)
      return { result: Number(s.result), texts, status: s.status };
    if (s.message !== null) {
      texts.push(s.message);
      const answer = s.buttons.includes('No') ? 'No' : 'Ok';
      await p.page.click(`#download-message-buttons button[data-answer="${answer}"]`);
      continue;
    }
    if (during && (await during(s))) during = null;
    await new Promise(function (r) { setTimeout(r, 20); });
  }
}

// The mock port, which echoes the handshake: directly, the core's time-outs; through the
// cradle, Cancel while it is probed. Either way the link opened at the first speed (and
// directly at the download's), set the lines, and closed every open.
async function checkMockPort(browser, html) {
  const cases = [
    { name: 'directly', via: 1, cancel: null, bps: 115200,
      texts: 'Terminal is not ready! | Failed to download, would you like to retry?' },
    { name: 'Cancel while the cradle is probed', via: 0, cancel: /^Configuring the cradle/,
      bps: null, texts: '' },
  ];
  for (const c of cases) {
    const p = await openPage(browser, html);
    const missing = await missingSerial(p.page);
    if (missing) skip(`Firefox ESR at ${Firefox} has no ${missing}`);
    const offered = await p.page.evaluate(function () {
      const button = document.getElementById('download-open');
      return { state: document.getElementById('download').dataset.state, disabled: button.disabled };
    });
    if (offered.state === 'unavailable' || offered.disabled)
      fail(`${c.name}: the page found no Web Serial`);
    let cancelled = false;
    const run = await runDownload(p, c.via, async function (s) {
      if (!c.cancel || !c.cancel.test(s.phase)) return false;
      await p.page.click('#download-cancel');
      cancelled = true;
      return true;
    });
    if (c.cancel && !cancelled) fail(`${c.name}: the phase was never shown`);
    if (run.result !== NotTransferred) fail(`${c.name}: the download ended with ${run.result}`);
    if (run.texts.join(' | ') !== c.texts) fail(`${c.name}: the messages were ${run.texts.join(' | ')}`);
    if (run.status !== 'Not downloaded.') fail(`${c.name}: the status reads ${run.status}`);
    const log = await p.page.evaluate(function () { return window.testPortLog.slice(); });
    const opens = log.filter(function (l) { return l.startsWith('open '); });
    const closes = log.filter(function (l) { return l === 'close'; }).length;
    if (opens[0] !== 'open 9600' || (c.bps && !opens.includes('open ' + c.bps)))
      fail(`${c.name}: the port was opened at ${opens.join(', ')}`);
    if (!log.includes('signals')) fail(`${c.name}: the modem lines were never set`);
    if (opens.length !== closes) fail(`${c.name}: ${opens.length} opens, ${closes} closes`);
    // Closed for Firefox too: the port opens again.
    const again = await p.page.evaluate(async function () {
      try {
        const [port] = await navigator.serial.getPorts();
        await port.open({ baudRate: 9600 });
        await port.close();
        return '';
      } catch (e) {
        return e.name + ': ' + e.message;
      }
    });
    if (again) fail(`${c.name}: the port does not open again: ${again}`);
    if (p.errors.length) fail(`${c.name}: script errors: ${p.errors.join(', ')}`);
    await p.page.close();
  }
}

(async function () {
  if (!fs.existsSync(Firefox)) skip(`no Firefox ESR at ${Firefox} (apt-get install firefox-esr)`);
  fs.mkdirSync(work, { recursive: true });
  const atf = path.join(samplesDir, 'inventory_count.ATF');
  const html = path.join(work, 'inventory_count.html');
  execFileSync(cli, ['page', atf, '-o', html]);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'appgen-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: Firefox, protocol: 'webDriverBiDi', headless: true,
    userDataDir: profile, extraPrefsFirefox: Prefs,
  });
  try {
    await checkMockPort(browser, html);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (failures.count) process.exit(1);
  console.log('Firefox download tests passed');
})().catch(function (e) {
  if (e instanceof Skip) {
    console.log('SKIP: ' + e.message);
    process.exit(Skipped);
  }
  console.log('FAIL: ' + (e && e.stack || e));
  process.exit(1);
});
