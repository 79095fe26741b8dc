// The try-it page's inputs in headless Chromium: after a click into the design's report the PC
// keyboard still works the terminal (screens as simulate's), and the Scan input says where a
// scan goes, or why it is ignored, in the desktop Scan input's words, also to a screen reader.
//   node input_test.js APPGEN-CLI SAMPLES-FOLDER SAMPLES-TEST-SCRIPT WORK-FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const lib = require('./page_lib');

const [cli, samplesDir, scriptFile, work] = process.argv.slice(2);
const failures = lib.failures();
const fail = failures.fail;

// The PC key of each pictured key, as the key buttons' titles name them.
async function keyboardKeys(page) {
  return page.$$eval('#keys button', function (buttons) {
    const map = {};
    for (const b of buttons) {
      const t = b.title.match(/\(([^)]+)\)$/);
      if (t) map[b.dataset.code] = t[1];
    }
    return map;
  });
}

// A click on the report's text (its first table's cell, else its first heading).
async function clickIntoReport(page) {
  const at = await page.evaluate(function () {
    const root = document.getElementById('report').shadowRoot;
    const target = root.querySelector('td') || root.querySelector('h2');
    target.scrollIntoView({ block: 'center' });
    const r = target.getBoundingClientRect();
    return { x: r.left + 4, y: r.top + r.height / 2 };
  });
  await page.mouse.click(at.x, at.y);
}

async function checkKeysAfterReportClick(browser, atf, html) {
  const script = lib.keyScript(scriptFile, 'goods receiving: item and quantity after the order');
  const p = await lib.openPage(browser, html);
  const keyboardOf = await keyboardKeys(p.page);
  const DomKeys = { Return: 'Enter', Esc: 'Escape', Up: 'ArrowUp', Down: 'ArrowDown' };
  const typeKey = async function (q, code) {
    await clickIntoReport(q.page);
    await q.page.keyboard.press(DomKeys[keyboardOf[code]] || keyboardOf[code]);
  };
  const difference = await lib.playAgainstSimulate(cli, atf, p, script.words, typeKey);
  if (difference) fail(`typed after a click into the report: ${difference}`);
  await lib.checkQuiet('report click', p, fail);
  await p.page.close();
}

async function checkScanTargets(browser, html) {
  const cases = [
    { keys: [], target: 'No form is being filled in: the scan is ignored.' },
    { keys: [1], target: 'Form 1, line 2 ("ORDER:") takes the keypad only: the scan is ignored.' },
    { keys: [1, 7, 7, 1, 2, 19], target: 'Goes to form 2, line 2: "ID:"' },
    { keys: [1, 7, 7, 1, 2, 19, 3, 3, 19],
      target: 'Form 2, line 3 ("QTY:") takes the keypad only: the scan is ignored.' },
  ];
  for (const c of cases) {
    const p = await lib.openPage(browser, html);
    for (const code of c.keys) await lib.clickKey(p, code);
    await lib.clickKey(p, 100);
    await p.page.waitForSelector('#scan-dialog[open]');
    const shown = await p.page.$eval('#scan-target', function (e) { return e.textContent; });
    if (shown !== c.target) fail(`after ${c.keys.join(' ')}: the Scan input says ${JSON.stringify(shown)}`);
    const { nodes } = await p.cdp.send('Accessibility.getFullAXTree');
    const input = nodes.find(function (n) {
      return n.role && n.role.value === 'textbox' && n.name && n.name.value === 'Barcode data:';
    });
    const description = input && input.description && input.description.value;
    if (description !== c.target)
      fail(`after ${c.keys.join(' ')}: the data's description is ${JSON.stringify(description)}`);
    await p.page.keyboard.press('Escape');
    await lib.checkQuiet('scan target', p, fail);
    await p.page.close();
  }
}

(async function () {
  fs.mkdirSync(work, { recursive: true });
  const atf = path.join(samplesDir, 'goods_receiving.ATF');
  const html = path.join(work, 'goods_receiving.html');
  execFileSync(cli, ['page', atf, '-o', html]);
  const chromium = await lib.launchChromium(puppeteer);
  try {
    await checkKeysAfterReportClick(chromium.browser, atf, html);
    await checkScanTargets(chromium.browser, html);
  } finally {
    await chromium.close();
  }
  if (failures.count) process.exit(1);
  console.log('input tests passed');
})().catch(function (e) {
  console.log('FAIL: ' + (e && e.stack || e));
  process.exit(1);
});
