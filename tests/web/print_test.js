// The try-it page printed: headless Chromium prints each sample's page to an A4 PDF, and the
// PDF's text (pdftotext) holds the page's head, the terminal's heading and then every heading
// of the design's report as `appgen-cli report --html` writes it, in that order.
//   node print_test.js APPGEN-CLI SAMPLES-FOLDER WORK-FOLDER
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const lib = require('./page_lib');

const [cli, samplesDir, work] = process.argv.slice(2);
const failures = lib.failures();
const fail = failures.fail;

function unescapeHtml(text) {
  return text.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"')
    .replace(/&#39;/g, "'").replace(/&amp;/g, '&');
}

// The report's headings, in its order.
function reportHeadings(atf) {
  const html = path.join(work, path.basename(atf, '.ATF') + '-report.html');
  execFileSync(cli, ['report', atf, '--html', html]);
  const text = fs.readFileSync(html, 'utf8');
  return Array.from(text.matchAll(/<h[1-6][^>]*>([^<]*)<\/h[1-6]>/g), function (m) {
    return unescapeHtml(m[1]);
  });
}

(async function () {
  fs.mkdirSync(work, { recursive: true });
  const chromium = await lib.launchChromium(puppeteer);
  try {
    for (const file of fs.readdirSync(samplesDir).filter(function (f) { return f.endsWith('.ATF'); })) {
      const atf = path.join(samplesDir, file);
      const name = path.basename(file, '.ATF');
      const html = path.join(work, name + '.html');
      const pdf = path.join(work, name + '.pdf');
      execFileSync(cli, ['page', atf, '-o', html]);
      const p = await lib.openPage(chromium.browser, html);
      const title = await p.page.$eval('h1', function (h) { return h.textContent; });
      await p.page.pdf({ path: pdf, format: 'A4' });
      await p.page.close();
      const text = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' }).replace(/\s+/g, ' ');
      const wanted = [title, 'Try it', 'The design', ...reportHeadings(atf)];
      let at = 0;
      for (const heading of wanted) {
        const found = text.indexOf(heading, at);
        if (found < 0) {
          fail(`${name}: the printed page lacks "${heading}" after "${text.slice(Math.max(0, at - 60), at)}"`);
          break;
        }
        at = found + heading.length;
      }
      console.log(`${name}: ${wanted.length} headings printed in order`);
    }
  } finally {
    await chromium.close();
  }
  if (failures.count) process.exit(1);
  console.log('print tests passed');
})().catch(function (e) {
  console.log('FAIL: ' + (e && e.stack || e));
  process.exit(1);
});
