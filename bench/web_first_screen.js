// How long the try-it page takes to show its first screen in headless Chromium, against an
// empty page loaded the same way: from navigation start to the page's "appgen-first-screen"
// mark (the first LCD drawn by the core), and to the empty page's load event. Prints the
// medians, their ratio and the goal (at most twice the empty page), and the medians of the
// page's steps it marks on the way (its script, its pictures, its core); it never fails on time.
//   node bench/web_first_screen.js PAGE.html [RUNS]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const page = path.resolve(process.argv[2] || '');
const runs = Number(process.argv[3] || 15);
const Goal = 2; // the first screen against an empty page's load
const Steps = [['appgen-script', 'script starts'], ['appgen-pictures', 'pictures ready'],
               ['appgen-core', 'core ready']];
if (!fs.existsSync(page)) {
  console.error('usage: node bench/web_first_screen.js PAGE.html [RUNS]');
  process.exit(2);
}

function median(values) {
  const sorted = values.slice().sort(function (a, b) { return a - b; });
  return sorted[Math.floor(sorted.length / 2)];
}

(async function () {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'appgen-bench-'));
  const empty = path.join(work, 'empty.html');
  fs.writeFileSync(empty, '<!DOCTYPE html><html lang="en"><title>empty</title><p>empty</p></html>');
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.APPGEN_CHROMIUM || '/usr/bin/chromium',
    headless: true, userDataDir: path.join(work, 'profile'), args,
  });
  const times = { empty: [], page: [] };
  const steps = {};
  try {
    for (let i = 0; i < runs; ++i) {
      for (const [kind, file] of [['empty', empty], ['page', page]]) {
        const tab = await browser.newPage();
        await tab.goto('file://' + file, { waitUntil: 'load' });
        if (kind === 'page') await tab.waitForSelector('body[data-ready="true"]');
        times[kind].push(await tab.evaluate(function (k) {
          if (k === 'page') return performance.getEntriesByName('appgen-first-screen')[0].startTime;
          return performance.getEntriesByType('navigation')[0].loadEventEnd;
        }, kind));
        if (kind === 'page') {
          const marks = await tab.evaluate(function () {
            return performance.getEntriesByType('mark').map(function (m) {
              return [m.name, m.startTime];
            });
          });
          for (const [name, time] of marks) (steps[name] = steps[name] || []).push(time);
        }
        await tab.close();
      }
    }
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  const e = median(times.empty), p = median(times.page);
  console.log(`runs: ${runs}`);
  console.log(`empty page, load event: ${e.toFixed(1)} ms (median)`);
  for (const [name, what] of Steps)
    if (steps[name]) console.log(`  ${what}: ${median(steps[name]).toFixed(1)} ms (median)`);
  console.log(`try-it page, first screen: ${p.toFixed(1)} ms (median)`);
  const ratio = p / e;
  console.log(`difference: ${(p - e).toFixed(1)} ms; ratio ${ratio.toFixed(2)}x, goal <= ${Goal}x: ` +
              (ratio <= Goal ? 'met' : `missed by ${(100 * (ratio / Goal - 1)).toFixed(0)} %`));
})().catch(function (error) {
  console.error(error);
  process.exit(1);
});
