// The page's own serial link on a real port of the machine, without a person: Chromium runs
// with the managed policy SerialAllowAllPortsForUrls for file:///* (real_port_test.sh sets it
// in a private mount namespace), so navigator.serial.getPorts() offers the machine's ports
// without the chooser. The link opens a port at two speeds, as a download's speed change does,
// sets its modem lines, purges it and closes it; the port ends closed. Nothing is written.
//   node real_port_test.js APPGEN-CLI SAMPLE.ATF WORK-FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const os = require('os');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const [cli, atf, work] = process.argv.slice(2);

(async function () {
  fs.mkdirSync(work, { recursive: true });
  const html = path.join(work, 'real-port.html');
  execFileSync(cli, ['page', atf, '-o', html]);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'appgen-chromium-'));
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.APPGEN_CHROMIUM || '/usr/bin/chromium',
    headless: true, userDataDir: profile, args,
  });
  let outcome;
  try {
    const page = await browser.newPage();
    await page.goto('file://' + html);
    await page.waitForSelector('body[data-ready="true"]', { timeout: 10000 });
    outcome = await page.evaluate(async function () {
      const ports = await navigator.serial.getPorts();
      const tried = [];
      for (const port of ports) {
        const link = window.appgenSerialLink.make(port);
        if (!(await link.open(9600, 8, 0, 0, 0))) {
          tried.push('open: ' + link.openFailure().reason);
          continue;
        }
        await link.close();
        const reopened = await link.open(115200, 8, 0, 0, 0);
        const signals = reopened && (await link.setSignals(1, 1));
        if (reopened) await link.purge();
        await link.close();
        return { ports: ports.length, opened: reopened, signals: !!signals,
                 closed: !link.isOpen() && port.readable === null && port.writable === null };
      }
      return { ports: ports.length, tried: tried };
    });
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (!outcome.ports) {
    console.log('FAIL: Chromium offers no port despite the policy');
    process.exit(1);
  }
  if (!outcome.opened || !outcome.signals || !outcome.closed) {
    console.log('FAIL: the page\'s link on a real port: ' + JSON.stringify(outcome));
    process.exit(1);
  }
  console.log(`the page's link opened, set up and closed a real port (${outcome.ports} offered)`);
})().catch(function (e) {
  console.log('FAIL: ' + (e && e.stack || e));
  process.exit(1);
});
