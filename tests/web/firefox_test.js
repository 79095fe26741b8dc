// The try-it page in the other browser: Debian's Firefox ESR, headless, driven over WebDriver
// BiDi by puppeteer-core. The page starts, and one sample's key script, clicked on the pictured
// keys, gives simulate's screens. Without firefox-esr it says so and is skipped.
//   node firefox_test.js APPGEN-CLI SAMPLES-FOLDER SAMPLES-TEST-SCRIPT WORK-FOLDER
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const lib = require('./page_lib');

const [cli, samplesDir, scriptFile, work] = process.argv.slice(2);
const Firefox = process.env.APPGEN_FIREFOX || '/usr/bin/firefox-esr';
const Skipped = 77; // ctest's SKIP_RETURN_CODE for this test
const failures = lib.failures();
const fail = failures.fail;

async function clickKey(p, code) {
  const box = await p.page.$eval(`#keys button[data-code="${code}"]`, function (b) {
    const r = b.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await p.page.mouse.click(box.x, box.y);
}

(async function () {
  if (!fs.existsSync(Firefox)) {
    console.log(`SKIP: no Firefox ESR at ${Firefox} (apt-get install firefox-esr)`);
    process.exit(Skipped);
  }
  fs.mkdirSync(work, { recursive: true });
  const script = lib.keyScript(scriptFile, 'asset check: a tag, then a digit where Y or N belongs');
  const atf = path.join(samplesDir, script.sample + '.ATF');
  const html = path.join(work, script.sample + '.html');
  execFileSync(cli, ['page', atf, '-o', html]);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'appgen-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: Firefox, protocol: 'webDriverBiDi', headless: true,
    userDataDir: profile,
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1100, height: 820 });
    const errors = [];
    page.on('pageerror', function (e) { errors.push(String(e)); });
    await page.evaluateOnNewDocument(lib.fakeTime);
    await page.goto('file://' + html);
    await page.waitForSelector('body[data-ready="true"]', { timeout: 10000 });
    const p = { page };
    if (lib.asSimulateText(await lib.screen(page)) !== lib.simulate(cli, atf, []))
      fail('the first screen differs from simulate\'s');
    const difference = await lib.playAgainstSimulate(cli, atf, p, script.words, clickKey);
    if (difference) fail(`${script.name}: ${difference}`);
    if (errors.length) fail(`script errors: ${errors.join(', ')}`);
    const violations = await page.evaluate(function () { return window.testViolations; });
    if (violations.length) fail(`the page's policy stopped: ${violations.join(', ')}`);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (failures.count) process.exit(1);
  console.log('Firefox tests passed');
})().catch(function (e) {
  console.log('FAIL: ' + (e && e.stack || e));
  process.exit(1);
});
