// A download from the try-it page to the virtual terminal paced as a real line, through the
// test's stand-in for Web Serial (tests/web/serial_bridge.js), directly at 115200 bit/s: the
// time from the first byte out to the last reply in, against the line's own bound, and that
// time less the stand-in's own round trips (which a real port does not make).
//   node bench/web_download.js APPGEN-CLI SAMPLE.ATF PAGE.html RUNS
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { Bridge } = require('../tests/web/serial_bridge');

const [cli, atf, html, runsText] = process.argv.slice(2);
// The bytes of a direct download (handshake, 120 frames of 103 bytes, and every reply), ten
// bits each at 115200 bit/s.
const LineBytes = 12851;
const Bound = (LineBytes * 10) / 115200;

(async function () {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'appgen-web-download-'));
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.APPGEN_CHROMIUM || '/usr/bin/chromium',
    headless: true, userDataDir: path.join(work, 'profile'), args,
  });
  const bridge = new Bridge(cli);
  const page = await browser.newPage();
  await bridge.expose(page);
  // Every exchange of the download crosses the stand-in's bridge twice (the frame out, the
  // reply in), as a call of this exposed function does: the share of the time that a real
  // port does not take.
  await page.exposeFunction('benchRoundTrip', function () { return true; });
  let writes = 0;
  const write = bridge.write.bind(bridge);
  bridge.write = function (bytes) { writes++; return write(bytes); };
  await page.goto('file://' + html);
  await page.waitForSelector('body[data-ready="true"]');
  await page.click('#download-open');
  await page.waitForSelector('#download-dialog[open]');
  await page.select('#download-via', '1');
  await page.select('#download-speed', '0');
  const roundTrip = await page.evaluate(async function () {
    const calls = 200;
    const start = performance.now();
    for (let i = 0; i < calls; ++i) await window.benchRoundTrip([1, 2, 3, 4]);
    return (performance.now() - start) / calls / 1000;
  });
  const times = [];
  const bridged = [];
  for (let run = 0; run < Number(runsText || 5); ++run) {
    await bridge.start(path.join(work, 'port'), path.join(work, 'saved.img'), []);
    writes = 0;
    await page.click('#download-start');
    await page.waitForSelector('#download-message-buttons button[data-answer="Ok"]', { visible: true, timeout: 60000 });
    const seconds = (bridge.lastDelivery - bridge.firstWrite) / 1000;
    await page.click('#download-message-buttons button[data-answer="Ok"]');
    await page.waitForSelector('#download[data-state="idle"]');
    if (!bridge.saved()) throw new Error('the terminal saved no image: ' + bridge.stderr);
    await bridge.stop();
    times.push(seconds);
    bridged.push(seconds - writes * roundTrip);
    console.log(`run ${run + 1}: ${seconds.toFixed(4)} s, ${(seconds / Bound).toFixed(3)}x the line; ` +
                `less ${writes} of the bridge's round trips, ${(bridged[run] / Bound).toFixed(3)}x`);
  }
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
  times.sort(function (a, b) { return a - b; });
  const median = times[Math.floor(times.length / 2)];
  bridged.sort(function (a, b) { return a - b; });
  const withoutBridge = bridged[Math.floor(bridged.length / 2)];
  console.log(`median ${median.toFixed(4)} s against the line's ${Bound.toFixed(4)} s: ` +
              `${(median / Bound).toFixed(3)}x (goal at most 1.10x)`);
  console.log(`the stand-in's bridge: ${(roundTrip * 1000).toFixed(3)} ms a round trip; the ` +
              `median less those: ${withoutBridge.toFixed(4)} s, ${(withoutBridge / Bound).toFixed(3)}x`);
})().catch(function (e) {
  console.log('error: ' + (e && e.stack || e));
  process.exit(1);
});
