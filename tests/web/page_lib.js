// What the browser tests of the try-it page share: `appgen-cli simulate`'s screens and the
// page's screens in the same words, the key scripts of tests/integration/samples_test.sh, the
// clock and timer the tests hold, and Debian's headless Chromium.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

const Now = '2027-01-03T14:05:00'; // what simulate shows without --now

function simulate(cli, atf, words) {
  return execFileSync(cli, ['simulate', atf, '--now', Now, ...words], { encoding: 'utf8' });
}

// The simulate output for what the page shows: the same lines, from the core's screen.
function asSimulateText(s) {
  let text = `state: ${s.state}\nscreen: ${s.screen}\nhighlight: ${s.highlight}\n` +
             `cursor: ${s.cursor[0]} ${s.cursor[1]}\nalpha: ${s.alpha ? 1 : 0}\npitch: ${s.pitch}\n`;
  s.rows.forEach(function (row, i) { text += `row ${i}: |${row}|\n`; });
  if (s.state === 'MainMenuState') text += `clock: |${s.clock}|\n`;
  if (s.pending !== null) text += `pending: |${s.pending}|\n`;
  return text;
}

// run "NAME" SAMPLE WORDS... <<END, continued lines joined.
function keyScripts(scriptFile) {
  const text = fs.readFileSync(scriptFile, 'utf8').replace(/\\\n\s*/g, ' ');
  const scripts = [];
  for (const m of text.matchAll(/^run "([^"]+)" (\S+) (.*?) <<END$/gm))
    scripts.push({ name: m[1], sample: m[2], words: m[3].trim().split(/\s+/) });
  return scripts;
}

// What the page does before its own script: a clock standing at `Now` and a 100 ms timer
// that runs only when the test says, as simulate's ticks do.
// The test may move the clock on (window.testTime).
function fakeTime() {
  const RealDate = Date;
  window.testTime = new RealDate(2027, 0, 3, 14, 5, 0).getTime();
  window.Date = class extends RealDate {
    constructor(...args) {
      if (args.length === 0) super(window.testTime); else super(...args);
    }
    static now() { return window.testTime; }
  };
  window.testTimers = [];
  window.setInterval = function (callback) { window.testTimers.push(callback); return 0; };
  window.testViolations = [];
  document.addEventListener('securitypolicyviolation', function (e) {
    window.testViolations.push(e.violatedDirective + ' ' + e.blockedURI);
  });
}

// Debian's Chromium, headless, with a profile of its own that `close` removes.
async function launchChromium(puppeteer) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'appgen-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--lang=en-US', '--font-render-hinting=none'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.APPGEN_CHROMIUM || '/usr/bin/chromium',
    headless: true, userDataDir: profile, args,
  });
  return {
    browser,
    close: async function () {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The page's screen now, as the core last gave it.
async function screen(page) {
  return page.evaluate(function () { return window.appgenTerminal.screen; });
}

const DomKeys = { Return: 'Enter', Esc: 'Escape', Up: 'ArrowUp', Down: 'ArrowDown' };

// A page opened on `file` in Chromium and ready, with what it requested, the dialogs it opened
// and its script errors; a desktop's window unless `viewport` says otherwise.
async function openPage(browser, file, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport || { width: 1100, height: 820 });
  const cdp = await page.createCDPSession();
  const requests = [];
  await cdp.send('Network.enable');
  cdp.on('Network.requestWillBeSent', function (e) { requests.push(e.request.url); });
  const dialogs = [];
  page.on('dialog', async function (d) { dialogs.push(d.message()); await d.dismiss(); });
  const errors = [];
  page.on('pageerror', function (e) { errors.push(String(e)); });
  await page.evaluateOnNewDocument(fakeTime);
  const url = 'file://' + file;
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 10000 });
  const layout = await page.evaluate(function () {
    const box = document.getElementById('terminal').getBoundingClientRect();
    return { left: box.left + window.scrollX, top: box.top + window.scrollY };
  });
  return { page, cdp, requests, dialogs, errors, url, origin: layout };
}

async function clickKey(p, code) {
  const box = await p.page.$eval(`#keys button[data-code="${code}"]`, function (b) {
    const r = b.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await p.page.mouse.click(box.x, box.y);
}

// Plays one word of a script; `n` chooses between the ways a key can be pressed.
async function play(p, word, n, keyboardOf) {
  if (word.startsWith('tick')) {
    const count = word === 'tick' ? 1 : Number(word.slice(5));
    await p.page.evaluate(function (c) {
      for (let i = 0; i < c; ++i) window.testTimers.forEach(function (f) { f(); });
    }, count);
    return;
  }
  if (word.startsWith('scan:')) {
    if (n % 2) await p.page.keyboard.press('F3'); else await clickKey(p, 100);
    await p.page.waitForSelector('#scan-dialog[open]');
    await p.page.keyboard.type(word.slice(5));
    await p.page.keyboard.press('Enter');
    await p.page.waitForSelector('#scan-dialog:not([open])');
    return;
  }
  const code = Number(word);
  const keyboard = keyboardOf[code];
  if (n % 2 && keyboard) await p.page.keyboard.press(DomKeys[keyboard] || keyboard);
  else await clickKey(p, code);
}

// No request but the page itself and its data: addresses, no dialog, no error, nothing the
// page's policy had to stop.
async function checkQuiet(name, p, fail) {
  for (const url of p.requests)
    if (url !== p.url && !url.startsWith('data:')) fail(`${name}: the page requested ${url}`);
  if (p.dialogs.length) fail(`${name}: the page opened dialogs: ${p.dialogs.join(', ')}`);
  if (p.errors.length) fail(`${name}: script errors: ${p.errors.join(', ')}`);
  const violations = await p.page.evaluate(function () { return window.testViolations; });
  if (violations.length) fail(`${name}: the page's policy stopped: ${violations.join(', ')}`);
}

// The report's own document inside the page (a handle on its root), or null.
async function reportRoot(page) {
  const root = await page.evaluateHandle(function () {
    return document.getElementById('report').shadowRoot;
  });
  return (await root.jsonValue()) === null ? null : root;
}

// Plays a script's words on the open page `p`, each key pressed by `pressKey(p, code)` and each
// scan typed into the Scan input, and compares every screen with simulate's; returns the first
// difference, or '' when there is none.
async function playAgainstSimulate(cli, atf, p, words, pressKey) {
  let said = '';
  for (let i = 0; i < words.length; ++i) {
    const word = words[i];
    if (word.startsWith('tick')) {
      await play(p, word, i, {});
    } else if (word.startsWith('scan:')) {
      await pressKey(p, 100);
      await p.page.waitForSelector('#scan-dialog[open]');
      await p.page.keyboard.type(word.slice(5));
      await p.page.keyboard.press('Enter');
      await p.page.waitForSelector('#scan-dialog:not([open])');
    } else {
      await pressKey(p, Number(word));
    }
    const s = await screen(p.page);
    for (const box of s.boxes) said += 'box: ' + box + '\n';
    for (const command of s.commands) said += 'command: ' + command + '\n';
    const expected = simulate(cli, atf, words.slice(0, i + 1));
    const got = said + asSimulateText(s);
    if (got !== expected)
      return `after ${words.slice(0, i + 1).join(' ')}:\n--- simulate\n${expected}--- page\n${got}`;
  }
  return '';
}

// The key script of samples_test.sh named `name`.
function keyScript(scriptFile, name) {
  const script = keyScripts(scriptFile).find(function (s) { return s.name === name; });
  if (!script) throw new Error(`no key script "${name}" in ${scriptFile}`);
  return script;
}

// A counter of failures that prints each one.
function failures() {
  const f = { count: 0 };
  f.fail = function (what) {
    f.count++;
    console.log('FAIL: ' + what);
  };
  return f;
}

module.exports = { Now, simulate, asSimulateText, keyScripts, fakeTime, launchChromium, screen,
                   openPage, clickKey, play, checkQuiet, reportRoot, playAgainstSimulate,
                   keyScript, failures };
