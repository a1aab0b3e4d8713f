// The page in headless Chromium, driven by playwright-core (scripts/tests.d/60-web.sh installs it
// and runs this): the site served from this machine, "Run" clicked as a viewer would.
//   node page_test.js SITE CAPTURE HASHES   (build-web/site, the x86-64 harvela-capture and its
//   --hashes of the whole show at 60 fps)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');
const { PNG } = require('pngjs');

const [site, capture, hashes] = process.argv.slice(2);
const browserPath = process.env.HARVELA_CHROMIUM || '/usr/bin/chromium';
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.ogg': 'audio/ogg' };

// The site over HTTP on a free loopback port; hideMusic answers 404 for Harvela.ogg.
function serve(hideMusic) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(site, path.basename(name));
    if ((hideMusic && name === 'Harvela.ogg') || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A fresh browser and page; errors collects what the page logs as an error.
async function open(server, query) {
  const browser = await chromium.launch({
    executablePath: browserPath,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html${query}`);
  await page.waitForFunction(() => window.harvela && window.harvela.state === 'start', null, { timeout: 30000 });
  return { browser, page, errors };
}

const lastFrame = (page) => page.evaluate(() => window.harvela.lastFrame);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The music clock against the wall clock over the given time, each read at a frame.
async function clockDrift(page, ms) {
  const a = await lastFrame(page);
  await sleep(ms);
  const b = await lastFrame(page);
  return { music: b.ms - a.ms, wall: b.wall - a.wall };
}

test('the page, the music clock, Escape, and Run again from the start', async () => {
  const server = await serve(false);
  const { browser, page, errors } = await open(server, '');
  try {
    await page.click('#run');
    await page.waitForFunction(() => window.harvela.lastFrame && window.harvela.lastFrame.ms > 500, null,
                               { timeout: 15000 });
    assert.strictEqual(await page.evaluate(() => window.harvela.music), 'playing');
    assert.ok(await page.isVisible('#screen'));
    assert.ok(!(await page.isVisible('#start')));
    const d = await clockDrift(page, 10000);
    console.log(`music clock: ${d.music} ms in ${d.wall.toFixed(1)} ms of wall clock`);
    assert.ok(Math.abs(d.music - d.wall) <= 50, `music ${d.music} ms against wall ${d.wall} ms`);
    const times = (await page.evaluate(() => window.harvela.frameTimes)).sort((x, y) => x - y);
    console.log(`frame time in the page: median ${times[times.length >> 1].toFixed(2)} ms, ` +
                `95th percentile ${times[Math.floor(times.length * 0.95)].toFixed(2)} ms over ${times.length} frames`);

    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.harvela.state === 'start', null, { timeout: 5000 });
    assert.ok(await page.isVisible('#start'));
    assert.ok(!(await page.isVisible('#screen')));

    await page.click('#run');
    await page.waitForFunction(() => window.harvela.runs === 2 && window.harvela.lastFrame, null, { timeout: 15000 });
    const again = await lastFrame(page);
    assert.ok(again.ms < 2000, `the second run starts at ${again.ms} ms`);
    assert.deepStrictEqual(errors, []);
  } finally {
    await browser.close();
    server.close();
  }
});

test('the show ends by itself at its end and returns to the start screen', async () => {
  const server = await serve(false);
  const { browser, page, errors } = await open(server, '?from=251000');
  try {
    await page.click('#run');
    await page.waitForFunction(() => window.harvela.lastFrame, null, { timeout: 15000 });
    await page.waitForFunction(() => window.harvela.state === 'start', null, { timeout: 10000 });
    const last = await lastFrame(page);
    assert.ok(last.ms >= 253000 && last.ms < 253200, `last frame at ${last.ms} ms`);
    assert.ok(await page.isVisible('#start'));
    assert.deepStrictEqual(errors, []);
  } finally {
    await browser.close();
    server.close();
  }
});

test('without Harvela.ogg: one line says so and the show runs on the clock', async () => {
  const server = await serve(true);
  const { browser, page, errors } = await open(server, '');
  try {
    await page.click('#run');
    await page.waitForFunction(() => window.harvela.lastFrame && window.harvela.lastFrame.ms > 500, null,
                               { timeout: 15000 });
    const notice = await page.textContent('#notice');
    assert.strictEqual(notice, 'Harvela.ogg could not be loaded: the show runs without music, on the clock.');
    assert.ok(await page.isVisible('#notice'));
    const d = await clockDrift(page, 3000);
    assert.ok(Math.abs(d.music - d.wall) <= 50, `clock ${d.music} ms against wall ${d.wall} ms`);
    // The one thing logged is the browser's own line about the missing file.
    assert.ok(errors.every((e) => /404/.test(e)), errors.join('\n'));
  } finally {
    await browser.close();
    server.close();
  }
});

test('on the capture clock the canvas shows the capture tool\'s frames, hash and pixels', async () => {
  const server = await serve(false);
  // Eight frames per animation frame (the last one shown): the show passes in about half a minute.
  const { browser, page, errors } = await open(server, '?fps=60&step=8');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'harvela-page-'));
  try {
    await page.click('#run');
    const shots = [];
    for (const at of [30000, 120000, 230000]) {
      await page.waitForFunction((t) => window.harvela.lastFrame && window.harvela.lastFrame.ms >= t, at,
                                 { timeout: 120000 });
      // One evaluate: no frame is drawn between reading the canvas and hashing the frame.
      shots.push(await page.evaluate(() => {
        const c = document.getElementById('screen');
        const rgba = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let s = '';
        for (let i = 0; i < rgba.length; i += 4096) s += String.fromCharCode.apply(null, rgba.subarray(i, i + 4096));
        return { ms: window.harvela.lastFrame.ms, hash: window.harvela.frameHash(), pixels: btoa(s) };
      }));
    }
    // The capture tool's hashes and stills of the same music times.
    const hashOf = new Map(fs.readFileSync(hashes, 'utf8').trim().split('\n').map((l) => {
      const [, ms, h] = l.split(' ');
      return [Number(ms), h];
    }));
    const args = [];
    shots.forEach((s, i) => args.push('--at', String(s.ms), '--out', path.join(dir, `${i}.png`)));
    execFileSync(capture, args, { stdio: ['ignore', 'ignore', 'pipe'] });
    shots.forEach((s, i) => {
      assert.strictEqual(s.hash, hashOf.get(s.ms), `the frame's hash at ${s.ms} ms`);
      const still = PNG.sync.read(fs.readFileSync(path.join(dir, `${i}.png`)));
      const canvas = Buffer.from(s.pixels, 'base64');
      assert.strictEqual(canvas.length, still.data.length);
      let differ = 0;
      for (let p = 0; p < canvas.length; p += 4)
        if (canvas[p] !== still.data[p] || canvas[p + 1] !== still.data[p + 1] || canvas[p + 2] !== still.data[p + 2]) ++differ;
      assert.strictEqual(differ, 0, `${differ} canvas pixels differ from the still at ${s.ms} ms`);
      console.log(`frame at ${s.ms} ms: hash ${s.hash} and every canvas pixel equal the capture tool's`);
    });
    const times = (await page.evaluate(() => window.harvela.frameTimes)).sort((x, y) => x - y);
    console.log(`frame time over the show: median ${times[times.length >> 1].toFixed(2)} ms, ` +
                `95th percentile ${times[Math.floor(times.length * 0.95)].toFixed(2)} ms`);
    assert.deepStrictEqual(errors, []);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
