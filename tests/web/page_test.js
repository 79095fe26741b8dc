// The try-it page in a real browser: Debian's Chromium, headless, driven over the DevTools
// protocol by puppeteer-core. For each sample and each of its key scripts in
// tests/integration/samples_test.sh, the page's screen after every step equals what
// `appgen-cli simulate` prints for the same steps; the steps are played as clicks on the
// pictured keys, typed PC keys and the Scan input. The page fetches nothing, runs no script
// from a design's texts, and shows the live region and named keys to assistive technology.
//   node page_test.js APPGEN-CLI SAMPLES-FOLDER SAMPLES-TEST-SCRIPT WORK-FOLDER SHOTS-FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const lib = require('./page_lib');
const { asSimulateText, screen, openPage, clickKey, play, reportRoot } = lib;

const [cli, samplesDir, scriptFile, work, shots] = process.argv.slice(2);
const simulate = function (atf, words) { return lib.simulate(cli, atf, words); };
let failures = 0;
function fail(what) {
  failures++;
  console.log('FAIL: ' + what);
}

function checkQuiet(name, p) {
  return lib.checkQuiet(name, p, fail);
}

async function checkScripts(browser) {
  const scripts = lib.keyScripts(scriptFile);
  if (!scripts.length) fail('no key scripts found in ' + scriptFile);
  const pages = {};
  let shown = new Set();
  for (const script of scripts) {
    const atf = path.join(samplesDir, script.sample + '.ATF');
    if (!pages[script.sample]) {
      pages[script.sample] = path.join(work, script.sample + '.html');
      execFileSync(cli, ['page', atf, '-o', pages[script.sample]]);
      const size = fs.statSync(pages[script.sample]).size;
      if (size > 600 * 1024) fail(`${script.sample}: the page is ${size} bytes, above 600 KB`);
    }
    const p = await openPage(browser, pages[script.sample]);
    const keyboardOf = await p.page.$$eval('#keys button', function (buttons) {
      const map = {};
      for (const b of buttons) {
        const t = b.title.match(/\(([^)]+)\)$/);
        if (t) map[b.dataset.code] = t[1];
      }
      return map;
    });
    let said = '';
    const first = await screen(p.page);
    if (asSimulateText(first) !== simulate(atf, []))
      fail(`${script.name}: the first screen differs from simulate's`);
    for (let i = 0; i < script.words.length; ++i) {
      await play(p, script.words[i], i, keyboardOf);
      const s = await screen(p.page);
      for (const box of s.boxes) said += 'box: ' + box + '\n';
      for (const command of s.commands) said += 'command: ' + command + '\n';
      const expected = simulate(atf, script.words.slice(0, i + 1));
      const got = said + asSimulateText(s);
      if (got !== expected) {
        fail(`${script.name}: after ${script.words.slice(0, i + 1).join(' ')}:\n` +
             `--- simulate\n${expected}--- page\n${got}`);
        break;
      }
    }
    await checkQuiet(script.name, p);
    if (!shown.has(script.sample)) {
      shown.add(script.sample);
      await p.page.screenshot({ path: path.join(shots, `web-page-${script.sample.replace(/_/g, '-')}.png`) });
    }
    await p.page.close();
  }
}

// A design whose texts are markup: they show as text, and nothing of them runs.
async function checkHostileTexts(browser) {
  const sample = path.join(samplesDir, 'asset_check.ATF');
  const design = JSON.parse(execFileSync(cli, ['dump', sample], { encoding: 'utf8' }));
  const texts = {
    caption: '</script>"\'<b>x</b>',
    item0: '<script>alert(1)//',
    item1: '</style><i>y</i>',
    prompt: '"><svg onload=x>',
    field: "'<img src=x>",
  };
  design.userMenu.caption = texts.caption;
  design.userMenu.itemText[0] = texts.item0;
  design.userMenu.itemText[1] = texts.item1;
  design.forms[0].lines[0].prompt = texts.prompt;
  design.forms[0].lines[1].prompt = texts.field;
  const json = path.join(work, 'hostile.json');
  const atf = path.join(work, 'hostile.ATF');
  const html = path.join(work, 'hostile.html');
  fs.writeFileSync(json, JSON.stringify(design));
  execFileSync(cli, ['build', json, atf]);
  execFileSync(cli, ['page', atf, '-o', html]);
  const p = await openPage(browser, html);
  await p.page.evaluate(function () { window.testTimers.forEach(function (f) { f(); }); });
  const title = await p.page.$eval('h1', function (h) { return h.textContent; });
  if (title !== 'Application ' + texts.caption)
    fail(`hostile texts: the heading reads ${JSON.stringify(title)}`);
  const report = await reportRoot(p.page);
  const reportText = report ? await report.evaluate(function (root) {
    return root.textContent;
  }) : '';
  for (const [what, text] of Object.entries(texts))
    if (!reportText.includes(text.trimEnd())) fail(`hostile texts: the report lacks the ${what} ${text}`);
  const elements = await p.page.evaluate(function () {
    return document.querySelectorAll('script').length + ' ' + document.querySelectorAll('b, i, svg, img').length;
  });
  if (elements !== '4 0') fail(`hostile texts: the page holds elements of the design: ${elements}`);
  const reportElements = report ? await report.evaluate(function (root) {
    return root.querySelectorAll('script, b, i, svg, img').length;
  }) : -1;
  if (reportElements !== 0) fail(`hostile texts: the report holds ${reportElements} elements of the design`);
  await checkQuiet('hostile texts', p);
  await p.page.close();
}

// What assistive technology reads: the LCD as a polite live region, the keys as buttons named
// by their legends.
async function checkAccessibility(browser) {
  const p = await openPage(browser, path.join(work, 'inventory_count.html'));
  await clickKey(p, 1);
  const { nodes } = await p.cdp.send('Accessibility.getFullAXTree');
  const property = function (node, name) {
    const found = (node.properties || []).find(function (x) { return x.name === name; });
    return found && found.value.value;
  };
  const live = nodes.filter(function (n) { return property(n, 'live') === 'polite'; });
  const region = live.find(function (n) { return n.name && n.name.value === 'Terminal display'; });
  if (!region) fail('accessibility: no polite live region named "Terminal display"');
  const liveText = await p.page.$eval('#lcd-live', function (e) { return e.textContent; });
  if (!liveText.includes('1.Count')) fail(`accessibility: the live region reads ${JSON.stringify(liveText)}`);
  const buttons = nodes.filter(function (n) { return n.role && n.role.value === 'button'; })
    .map(function (n) { return n.name && n.name.value; });
  const wanted = ['1 SP', '2 ABC', '9 WXYZ', 'FN / ALPHA', '0 / *', 'Power', '- +$', 'Up', 'Down',
                  '%# \u2022', 'ESC', 'BS', 'Enter', 'Scan'];
  for (const name of wanted)
    if (!buttons.includes(name)) fail(`accessibility: no button named ${JSON.stringify(name)}`);
  if (buttons.filter(function (b) { return b === 'Enter'; }).length !== 2)
    fail('accessibility: the two side keys are not both named Enter');
  // Tab goes through the keys row by row: the side keys and the scan key first.
  const order = await p.page.$$eval('#keys button', function (b) {
    return b.slice(0, 3).map(function (x) { return x.getAttribute('aria-label'); }).join(',');
  });
  if (order !== 'Enter,Scan,Enter') fail(`accessibility: the keys begin ${order}`);
  await checkQuiet('accessibility', p);
  await p.page.close();
}

// The main menu's clock is shown, never said: a new minute leaves the live region as it was.
async function checkClockUnspoken(browser) {
  const p = await openPage(browser, path.join(work, 'inventory_count.html'));
  const said = function () {
    return p.page.$eval('#lcd-live', function (e) { return e.textContent; });
  };
  const before = await said();
  await p.page.evaluate(function () {
    window.testTime += 60 * 1000;
    for (let i = 0; i < 10; ++i) window.testTimers.forEach(function (f) { f(); });
  });
  const shown = (await screen(p.page)).text;
  if (!shown.includes('14:06')) fail(`clock: the display shows ${JSON.stringify(shown)}`);
  const after = await said();
  if (after !== before)
    fail(`clock: the live region read ${JSON.stringify(before)}, then ${JSON.stringify(after)}`);
  await checkQuiet('clock', p);
  await p.page.close();
}

// The Scan input offers the last scans, the latest first, as the desktop's does.
async function checkRecentScans(browser) {
  const p = await openPage(browser, path.join(work, 'inventory_count.html'));
  for (const [n, word] of ['scan:X1', 'scan:Y2', 'scan:X1', 'scan:Z3'].entries())
    await play(p, word, n, {});
  await p.page.keyboard.press('F3');
  await p.page.waitForSelector('#scan-dialog[open]');
  const offered = await p.page.$$eval('#scan-recent option', function (o) {
    return o.map(function (x) { return x.value; }).join(',');
  });
  if (offered !== 'Z3,X1,Y2') fail(`recent scans: the Scan input offers ${offered}`);
  await p.page.select('#scan-recent', 'Y2');
  const typed = await p.page.$eval('#scan-data', function (i) { return i.value; });
  if (typed !== 'Y2') fail(`recent scans: choosing Y2 puts ${JSON.stringify(typed)} in the input`);
  const label = await p.page.$eval('#scan-title', function (h) { return h.textContent; });
  if (label !== 'Scan') fail(`recent scans: the input is titled ${label}`);
  await p.page.keyboard.press('Escape');
  await checkQuiet('recent scans', p);
  await p.page.close();
}

(async function () {
  fs.mkdirSync(work, { recursive: true });
  fs.mkdirSync(shots, { recursive: true });
  const chromium = await lib.launchChromium(puppeteer);
  const browser = chromium.browser;
  try {
    await checkScripts(browser);
    await checkHostileTexts(browser);
    await checkAccessibility(browser);
    await checkClockUnspoken(browser);
    await checkRecentScans(browser);
  } finally {
    await chromium.close();
  }
  if (failures) process.exit(1);
  console.log('page tests passed');
})().catch(function (e) {
  console.log('FAIL: ' + (e && e.stack || e));
  process.exit(1);
});
