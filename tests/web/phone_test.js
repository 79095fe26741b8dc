// The try-it page on a phone: a 390 x 844 touch screen in headless Chromium. The terminal is as
// wide as the screen with every key at least 44 x 44 CSS px, the head's facts each stay on one
// line, the hint speaks of tapping, and one sample's keys tapped give simulate's screens.
//   node phone_test.js APPGEN-CLI SAMPLES-FOLDER SAMPLES-TEST-SCRIPT WORK-FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const lib = require('./page_lib');

const [cli, samplesDir, scriptFile, work] = process.argv.slice(2);
const failures = lib.failures();
const fail = failures.fail;
const Phone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const MinKey = 44;

async function tapKey(p, code) {
  const box = await p.page.$eval(`#keys button[data-code="${code}"]`, function (b) {
    b.scrollIntoView({ block: 'center' });
    const r = b.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await p.page.touchscreen.tap(box.x, box.y);
}

(async function () {
  fs.mkdirSync(work, { recursive: true });
  const script = lib.keyScript(scriptFile, 'inventory: a location typed with letters');
  const atf = path.join(samplesDir, script.sample + '.ATF');
  const html = path.join(work, script.sample + '.html');
  execFileSync(cli, ['page', atf, '-o', html]);
  const chromium = await lib.launchChromium(puppeteer);
  try {
    const p = await lib.openPage(chromium.browser, html, Phone);
    const shown = await p.page.evaluate(function () {
      const terminal = document.getElementById('terminal').getBoundingClientRect();
      const keys = Array.from(document.querySelectorAll('#keys button'), function (b) {
        const r = b.getBoundingClientRect();
        return { name: b.getAttribute('aria-label'), width: r.width, height: r.height };
      });
      const facts = Array.from(document.querySelectorAll('.facts span'), function (s) {
        return { text: s.textContent, lines: s.getClientRects().length, height: s.offsetHeight };
      });
      const visible = function (selector) {
        return document.querySelector(selector).getClientRects().length > 0;
      };
      return {
        terminalWidth: terminal.width, pageWidth: document.documentElement.scrollWidth, keys, facts,
        lineHeight: parseFloat(getComputedStyle(document.querySelector('.facts')).lineHeight) ||
                    document.querySelector('.facts code').offsetHeight,
        touchHint: visible('.hint-touch'), pointerHint: visible('.hint-pointer'),
      };
    });
    if (shown.pageWidth > Phone.width) fail(`the page is ${shown.pageWidth} px wide on a ${Phone.width} px screen`);
    if (shown.terminalWidth < Phone.width * 0.9)
      fail(`the terminal is ${shown.terminalWidth} px wide on a ${Phone.width} px screen`);
    for (const key of shown.keys)
      if (key.width < MinKey || key.height < MinKey)
        fail(`the key ${key.name} is ${key.width.toFixed(1)} x ${key.height.toFixed(1)} px`);
    for (const fact of shown.facts)
      if (fact.lines !== 1 || fact.height > 1.5 * shown.lineHeight)
        fail(`"${fact.text}" takes ${fact.height} px (a line is ${shown.lineHeight})`);
    if (!shown.touchHint || shown.pointerHint)
      fail(`the hint of tapping is ${shown.touchHint ? '' : 'not '}shown, of typing ${shown.pointerHint ? '' : 'not '}`);
    const hint = await p.page.$eval('.hint-touch', function (e) { return e.textContent; });
    if (!/^Tap /.test(hint)) fail(`the touch screen's hint reads ${JSON.stringify(hint)}`);

    if (lib.asSimulateText(await lib.screen(p.page)) !== lib.simulate(cli, atf, []))
      fail('the first screen differs from simulate\'s');
    const difference = await lib.playAgainstSimulate(cli, atf, p, script.words, tapKey);
    if (difference) fail(`${script.name}, tapped: ${difference}`);
    await lib.checkQuiet('phone', p, fail);
    await p.page.close();
  } finally {
    await chromium.close();
  }
  if (failures.count) process.exit(1);
  console.log('phone tests passed');
})().catch(function (e) {
  console.log('FAIL: ' + (e && e.stack || e));
  process.exit(1);
});
