// The page's Download in Debian's headless Chromium, through a stand-in for Web Serial bridged
// to `appgen-cli terminal` (serial_bridge.js): every sample directly and through the cradle,
// at two speeds, saves the image `appgen-cli image` makes; a terminal that hangs up, Cancel in
// each phase, a terminal that never answers and a download after a failed one end as the
// desktop's do, with the port closed. Without Web Serial the page says what to use instead.
//   node serial_test.js APPGEN-CLI SAMPLES-FOLDER WORK-FOLDER SHOTS-FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const { Bridge } = require('./serial_bridge');
const { launchChromium } = require('./page_lib');

const [cli, samplesDir, work, shots] = process.argv.slice(2);
const Result = { Transferred: 0, NotTransferred: 1, CradleNotAnswering: 3 };
let failures = 0;
function fail(what) {
  failures++;
  console.log('FAIL: ' + what);
}

// Time on the page running `factor` times as fast, for the waits of a terminal that never
// answers: the download's own time-outs, at a tenth of the wait.
function fastTime(factor) {
  const realNow = performance.now.bind(performance);
  const realTimeout = window.setTimeout.bind(window);
  const start = realNow();
  performance.now = function () { return start + (realNow() - start) * factor; };
  window.setTimeout = function (f, ms, ...rest) { return realTimeout(f, (ms || 0) / factor, ...rest); };
}

async function openPage(browser, file, options) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 900 });
  const p = { page, errors: [], dialogs: [] };
  page.on('pageerror', function (e) { p.errors.push(String(e)); });
  page.on('dialog', async function (d) { p.dialogs.push(d.message()); await d.dismiss(); });
  if (options.bridge) await options.bridge.expose(page);
  if (options.noSerial)
    await page.evaluateOnNewDocument(function () {
      delete Navigator.prototype.serial;
    });
  if (options.fast) await page.evaluateOnNewDocument(fastTime, options.fast);
  await page.goto('file://' + file);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 10000 });
  return p;
}

async function choose(p, via, speed) {
  if (!(await p.page.$('#download-dialog[open]'))) {
    await p.page.click('#download-open');
    await p.page.waitForSelector('#download-dialog[open]');
  }
  await p.page.select('#download-via', String(via));
  await p.page.select('#download-speed', String(speed));
}

// Answers the core's messages with `answers` (button names, in turn; then OK or No) until the
// download ends; returns the result and the messages' texts.
async function runDownload(p, answers, during) {
  await p.page.click('#download-start');
  const texts = [];
  const deadline = Date.now() + 40000;
  for (;;) {
    if (Date.now() > deadline) throw new Error('the download did not end');
    const state = await p.page.evaluate(function () {
      const box = document.getElementById('download-message');
      const section = document.getElementById('download');
      return { message: box.hidden ? null : document.getElementById('download-message-text').textContent,
               buttons: Array.from(box.querySelectorAll('button')).map(function (b) { return b.dataset.answer; }),
               state: section.dataset.state, result: section.dataset.result,
               phase: section.dataset.phase || '',
               live: document.getElementById('download-live').textContent };
    });
    if (state.state === 'idle' && state.result !== undefined) return { result: Number(state.result), texts };
    if (state.message !== null) {
      texts.push(state.message);
      const wanted = answers.length ? answers.shift() : (state.buttons.includes('No') ? 'No' : 'Ok');
      await p.page.click(`#download-message-buttons button[data-answer="${wanted}"]`);
      continue;
    }
    if (during && (await during(state))) during = null;
    await new Promise(function (r) { setTimeout(r, 5); });
  }
}

async function portLog(p) {
  return p.page.evaluate(function () { return window.testSerialLog.slice(); });
}

function checkClosed(name, log, bridge) {
  const opens = log.filter(function (l) { return l.startsWith('open'); }).length;
  const closes = log.filter(function (l) { return l === 'close'; }).length;
  if (opens === 0 || opens !== closes) fail(`${name}: the port was opened ${opens} and closed ${closes} times`);
  if (bridge.opens.length !== opens) fail(`${name}: stty ran ${bridge.opens.length} times for ${opens} opens`);
}

// Every sample, directly at the first speed and through the cradle at it and at another: the
// terminal saves what `appgen-cli image` makes.
async function checkSamples(browser, bridge) {
  const samples = fs.readdirSync(samplesDir).filter(function (f) { return f.endsWith('.ATF'); }).sort();
  if (!samples.length) fail('no samples in ' + samplesDir);
  const ways = [
    { name: 'direct', via: 1, speed: 0, args: ['--fast'], bps: 115200 },
    { name: 'cradle', via: 0, speed: 0, args: ['--cradle'], bps: 115200 },
    { name: 'cradle at 38400', via: 0, speed: 2, args: ['--fast', '--cradle'], bps: 38400 },
  ];
  let shot = false;
  for (const sample of samples) {
    const atf = path.join(samplesDir, sample);
    const html = path.join(work, sample.replace(/\.ATF$/, '.html'));
    execFileSync(cli, ['page', atf, '-o', html]);
    const expected = path.join(work, sample + '.img');
    execFileSync(cli, ['image', atf, expected]);
    const p = await openPage(browser, html, { bridge });
    for (const way of ways) {
      const name = `${sample} ${way.name}`;
      const saved = path.join(work, `${sample}-${way.speed}-${way.via}.img`);
      fs.rmSync(saved, { force: true });
      await bridge.start(path.join(work, 'port'), saved, way.args);
      await p.page.evaluate(function () { window.testSerialLog.length = 0; });
      await choose(p, way.via, way.speed);
      const phases = new Set();
      const spoken = new Set();
      const picture = !shot && way.via === 0;
      const run = await runDownload(p, [], async function (s) {
        phases.add(s.phase.replace(/\d+/g, 'N'));
        spoken.add(s.live.replace(/\d+/g, 'N'));
        // The guide's picture of the page downloading, from the first download by the cradle.
        if (picture && !shot && /^Sending block [2-9]\d /.test(s.phase)) {
          shot = true;
          await p.page.screenshot({ path: path.join(shots, 'web-page-download.png') });
        }
        return false;
      });
      const saidSaved = bridge.saved();
      await bridge.stop();
      if (run.result !== Result.Transferred) fail(`${name}: the download ended with ${run.result}: ${run.texts.join(' | ')}`);
      if (run.texts.join() !== 'Downloaded completely!') fail(`${name}: the messages were ${run.texts.join(' | ')}`);
      if (!saidSaved) fail(`${name}: the terminal saved no image: ${bridge.stderr}`);
      if (!fs.existsSync(saved) || !fs.readFileSync(saved).equals(fs.readFileSync(expected)))
        fail(`${name}: the saved image differs from appgen-cli image`);
      const log = await portLog(p);
      checkClosed(name, log, bridge);
      if (bridge.opens[bridge.opens.length - 1] !== way.bps)
        fail(`${name}: the port ended at ${bridge.opens.join(',')} bit/s`);
      if (way.via === 0 && !phases.has('Configuring the cradle at N bps...'))
        fail(`${name}: the cradle's phase was not shown`);
      if (!phases.has('Sending block N of N...')) fail(`${name}: the blocks' phase was not shown`);
      for (const phase of phases)
        if (phase && !spoken.has(phase)) fail(`${name}: the live region never said ${phase}`);
      const status = await p.page.$eval('#download-status', function (e) { return e.textContent; });
      if (status !== 'The application is on the terminal.') fail(`${name}: the status reads ${status}`);
    }
    if (p.errors.length) fail(`${sample}: script errors: ${p.errors.join(', ')}`);
    await p.page.close();
  }
}

// The terminal hangs up after 5 blocks: the page tells of the lost device and closes the port;
// the next download, to a terminal that stays, takes the template.
async function checkHangUpThenAgain(browser, bridge, html, atf) {
  const p = await openPage(browser, html, { bridge });
  const saved = path.join(work, 'hangup.img');
  await bridge.start(path.join(work, 'port'), saved, ['--fast', '--hang-up-after', '5']);
  await choose(p, 1, 0);
  const run = await runDownload(p, []);
  await bridge.stop();
  if (run.result !== Result.NotTransferred) fail(`hang-up: the download ended with ${run.result}`);
  // The core's message names the lost device and how far the transfer came.
  if (!/^Error on downloading!\nThe device .+ went away after block \d+ of 120\. \| Failed to download, would you like to retry\?$/
    .test(run.texts.join(' | ')))
    fail(`hang-up: the messages were ${run.texts.join(' | ')}`);
  const status = await p.page.$eval('#download-status', function (e) { return e.textContent; });
  if (!/^Not downloaded: the port was lost \(.+\)\.$/.test(status)) fail(`hang-up: the status reads ${status}`);
  checkClosed('hang-up', await portLog(p), bridge);

  const again = path.join(work, 'again.img');
  await bridge.start(path.join(work, 'port'), again, ['--fast']);
  const second = await runDownload(p, []);
  await bridge.stop();
  const expected = path.join(work, 'again-expected.img');
  execFileSync(cli, ['image', atf, expected]);
  if (second.result !== Result.Transferred || !fs.existsSync(again) ||
      !fs.readFileSync(again).equals(fs.readFileSync(expected)))
    fail(`download after a failed one: ended with ${second.result}: ${second.texts.join(' | ')}`);
  await p.page.close();
}

// Cancel while the cradle is probed, while the terminal is waited for, and while blocks go:
// no message but the retry question after a started transfer, and the port closed.
async function checkCancel(browser, bridge, html) {
  const cases = [
    { name: 'cradle', via: 0, args: null, phase: /^Configuring the cradle/, texts: '' },
    { name: 'handshake', via: 1, args: null, phase: /^Waiting for the terminal/, texts: 'Failed to download, would you like to retry?' },
    { name: 'blocks', via: 1, args: [], phase: /^Sending block ([3-9]|\d\d)/, texts: 'Failed to download, would you like to retry?' },
  ];
  for (const c of cases) {
    const p = await openPage(browser, html, { bridge });
    await bridge.start(path.join(work, 'port'), path.join(work, 'cancel.img'), c.args);
    await choose(p, c.via, 0);
    let pressed = false;
    const run = await runDownload(p, [], async function (s) {
      if (!c.phase.test(s.phase)) return false;
      await p.page.click('#download-cancel');
      pressed = true;
      return true;
    });
    await bridge.stop();
    const name = `Cancel while ${c.name}`;
    if (!pressed) fail(`${name}: the phase was never shown`);
    if (run.result !== Result.NotTransferred) fail(`${name}: the download ended with ${run.result}`);
    if (run.texts.join(' | ') !== c.texts) fail(`${name}: the messages were ${run.texts.join(' | ')}`);
    checkClosed(name, await portLog(p), bridge);
    await p.page.close();
  }
}

// A terminal that never answers, with time at ten times its pace: the desktop's messages after
// its time-outs, and the port closed.
async function checkSilence(browser, bridge, html) {
  const cases = [
    { name: 'directly', via: 1, result: Result.NotTransferred,
      texts: 'Terminal is not ready! | Failed to download, would you like to retry?' },
    { name: 'through the cradle', via: 0, result: Result.CradleNotAnswering,
      texts: /^Failed to configure IR device!\nUSB port 067B:2303: no cradle answered at 9600, 115200, 57600, 38400 or 19200 bps\.$/ },
  ];
  for (const c of cases) {
    const p = await openPage(browser, html, { bridge, fast: 10 });
    await bridge.start(path.join(work, 'port'), null, null);
    await choose(p, c.via, 0);
    const run = await runDownload(p, []);
    const name = `a silent terminal ${c.name}`;
    const texts = run.texts.join(' | ');
    if (run.result !== c.result) fail(`${name}: the download ended with ${run.result}`);
    if (typeof c.texts === 'string' ? texts !== c.texts : !c.texts.test(texts))
      fail(`${name}: the messages were ${JSON.stringify(texts)}`);
    checkClosed(name, await portLog(p), bridge);
    await p.page.close();
  }
}

// No port chosen: the help is shown, nothing opened. No Web Serial: the button says why and
// what to use instead, and nothing errs.
async function checkWithoutPort(browser, bridge, html) {
  let p = await openPage(browser, html, { bridge });
  await p.page.evaluate(function () { window.testNoPort = true; });
  await choose(p, 1, 0);
  await p.page.click('#download-start');
  await p.page.waitForFunction(function () {
    return document.getElementById('download-status').textContent !== '';
  });
  const help = await p.page.evaluate(function () {
    return { open: document.getElementById('download-help').open,
             text: document.getElementById('download-help').textContent,
             log: window.testSerialLog.length };
  });
  if (!help.open || help.log) fail('no port chosen: the help is not shown, or a port was opened');
  for (const word of ['dialout', 'ModemManager', 'brltty', 'Windows', 'driver', 'vanished'])
    if (!help.text.includes(word)) fail(`no port chosen: the help does not mention ${word}`);
  await p.page.close();

  p = await openPage(browser, html, { noSerial: true });
  const state = await p.page.evaluate(function () {
    const button = document.getElementById('download-open');
    const note = document.getElementById('download-unavailable');
    return { disabled: button.disabled, described: button.getAttribute('aria-describedby'),
             shown: !note.hidden, text: note.textContent };
  });
  if (!state.disabled || state.described !== 'download-unavailable' || !state.shown)
    fail('without Web Serial: the button is not disabled with its reason');
  for (const word of ['Web Serial', 'Chromium', 'Firefox', 'appgen', 'appgen-cli download'])
    if (!state.text.includes(word)) fail(`without Web Serial: the note does not mention ${word}`);
  if (p.errors.length) fail(`without Web Serial: script errors: ${p.errors.join(', ')}`);
  await p.page.close();
}

(async function () {
  fs.mkdirSync(work, { recursive: true });
  fs.mkdirSync(shots, { recursive: true });
  const chromium = await launchChromium(puppeteer);
  const browser = chromium.browser;
  const bridge = new Bridge(cli);
  const atf = path.join(samplesDir, 'inventory_count.ATF');
  const html = path.join(work, 'inventory_count.html');
  try {
    await checkSamples(browser, bridge);
    await checkHangUpThenAgain(browser, bridge, html, atf);
    await checkCancel(browser, bridge, html);
    await checkSilence(browser, bridge, html);
    await checkWithoutPort(browser, bridge, html);
  } finally {
    await bridge.stop();
    await chromium.close();
  }
  if (failures) process.exit(1);
  console.log('download tests passed');
})().catch(function (e) {
  console.log('FAIL: ' + (e && e.stack || e));
  process.exit(1);
});
